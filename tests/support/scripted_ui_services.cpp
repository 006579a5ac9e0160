/*
 * Stands in for the user: each box is recorded and then answered from the front of a queue the
 * test filled beforehand. Message boxes, text inputs and file dialogs have separate queues, so
 * their answers need ordering only within each kind. Keys for a wait window are delivered while
 * the running procedure pumps messages.
 */
#include "support/scripted_ui_services.h"

namespace zorv::test {

std::vector<std::string> ScriptedUIServices::MessageTexts() const {
    std::vector<std::string> texts;
    for (const auto& m : messages) texts.push_back(m.text);
    return texts;
}

MsgAnswer ScriptedUIServices::MessageBox(const std::string& text, MsgIcon icon, MsgButtons buttons,
                                         const std::string& caption,
                                         std::optional<MsgAnswer> defaultButton) {
    messages.push_back({text, icon, buttons, caption, defaultButton});
    if (!answers.empty()) {
        MsgAnswer a = answers.front();
        answers.pop_front();
        return a;
    }
    return ClosedBoxAnswer(buttons);
}

// Goes through InputQuery, so it is recorded and answered from the same queue; a cancelled box or
// an empty queue returns the proposed text.
std::string ScriptedUIServices::InputBox(const std::string& caption, const std::string& prompt,
                                         const std::string& proposed) {
    std::string value = proposed;
    InputQuery(caption, prompt, value);
    return value;
}

bool ScriptedUIServices::InputQuery(const std::string& caption, const std::string& prompt,
                                    std::string& value) {
    // Recorded before the answer overwrites value, so the entry keeps the proposed text.
    inputBoxes.push_back({caption, prompt, value});
    if (inputs.empty()) return false;
    std::optional<std::string> answer = inputs.front();
    inputs.pop_front();
    // A nullopt is consumed like other answers but leaves value untouched.
    if (!answer) return false;
    value = *answer;
    return true;
}

std::optional<std::string> ScriptedUIServices::OpenFileDialog(const std::string&,
                                                              const std::string&,
                                                              const std::string&) {
    if (files.empty()) return std::nullopt;
    auto f = files.front();
    files.pop_front();
    return f;
}

std::optional<std::string> ScriptedUIServices::BrowseFolder(const std::string& title,
                                                            const std::string& initialDir) {
    // Folder choices come from the same queue as file choices, so a test must queue both in the
    // order they are asked for.
    return OpenFileDialog(title, "", initialDir);
}

void ScriptedUIServices::SetHourglass(bool on) {
    hourglass = on;
    // Counts switching on and off separately, so a test can check that the two balance.
    ++(on ? hourglassOn : hourglassOff);
}

void ScriptedUIServices::ShowPleaseWait(const std::string& caption) {
    pleaseWaitCaptions.push_back(caption);
    pleaseWaitVisible = true;
}

void ScriptedUIServices::RunInWaitWindow(const std::function<void()>& procedure, bool,
                                         const std::function<void(int)>& onKey) {
    ++waitWindowRuns;
    // Kept so that a wait window opened inside another gives the outer one its key handler back,
    // also when the procedure throws.
    auto previous = waitWindowOnKey_;
    waitWindowOnKey_ = onKey;
    try {
        procedure();
    } catch (...) {
        waitWindowOnKey_ = previous;
        throw;
    }
    waitWindowOnKey_ = previous;
}

void ScriptedUIServices::ProcessMessages() {
    ++processMessagesCalls;
    // Without a running wait window that has a key handler, the keys stay queued for a later one.
    if (waitWindowOnKey_ && !waitWindowKeys.empty()) {
        int key = waitWindowKeys.front();
        // Removed before the handler runs, so a handler that pumps messages itself gets the next
        // key, not this one again.
        waitWindowKeys.pop_front();
        waitWindowOnKey_(key);
    }
    if (onProcessMessages) onProcessMessages();
}

}  // namespace zorv::test
