// UI services for tests: records every box shown and answers from queues, so no test ever
// waits on a modal window. An empty queue answers with the box's default.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/ui_services.h"

namespace zorv::test {

struct ShownMessage {
    std::string text;
    MsgIcon icon;
    MsgButtons buttons;
    std::string caption;
    std::optional<MsgAnswer> defaultButton;  // none given: the first button
};

struct ShownInput {
    std::string caption, prompt, proposed;
};

class ScriptedUIServices final : public UIServices {
  public:
    // Answers, consumed in order.
    std::deque<MsgAnswer> answers;
    std::deque<std::optional<std::string>> inputs;  // nullopt = the box is cancelled
    std::deque<std::optional<std::string>> files;   // file and folder dialogs

    // Keys "pressed" in a running wait window: one is delivered at each ProcessMessages.
    std::deque<int> waitWindowKeys;
    // Runs at each ProcessMessages, standing for whatever the user does while the program
    // pumps its messages.
    std::function<void()> onProcessMessages;

    // What happened.
    std::vector<ShownMessage> messages;
    std::vector<ShownInput> inputBoxes;
    std::vector<std::string> pleaseWaitCaptions;
    std::vector<std::string> waitWindowTexts;
    std::string clipboard;
    int hourglassOn = 0, hourglassOff = 0, processMessagesCalls = 0, waitWindowRuns = 0;
    int waitWindowHides = 0;
    bool hourglass = false, pleaseWaitVisible = false, mainWindow = true;

  private:
    std::function<void(int)> waitWindowOnKey_;

  public:
    std::vector<std::string> MessageTexts() const;
    std::string LastMessage() const { return messages.empty() ? "" : messages.back().text; }

    MsgAnswer MessageBox(const std::string& text, MsgIcon icon, MsgButtons buttons = MsgButtons::OK,
                         const std::string& caption = "",
                         std::optional<MsgAnswer> defaultButton = std::nullopt) override;
    std::string InputBox(const std::string& caption, const std::string& prompt,
                         const std::string& proposed) override;
    bool InputQuery(const std::string& caption, const std::string& prompt,
                    std::string& value) override;
    std::optional<std::string> OpenFileDialog(const std::string& title, const std::string& filter,
                                              const std::string& initialDir) override;
    std::optional<std::string> BrowseFolder(const std::string& title,
                                            const std::string& initialDir) override;
    void SetHourglass(bool on) override;
    void ProcessMessages() override;
    void ShowPleaseWait(const std::string& caption) override;
    void ClosePleaseWait() override { pleaseWaitVisible = false; }
    void RunInWaitWindow(const std::function<void()>& procedure, bool modal,
                         const std::function<void(int key)>& onKey) override;
    void PaintWaitWindow(const std::string& text) override { waitWindowTexts.push_back(text); }
    void HideWaitWindow() override { ++waitWindowHides; }
    bool HasMainWindow() const override { return mainWindow; }
    void SetClipboardText(const std::string& text) override { clipboard = text; }
};

}  // namespace zorv::test
