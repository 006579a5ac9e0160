// The program's window-system services seen from code without Qt: message and input
// boxes, file and folder dialogs, hourglass, message pump, wait windows and clipboard.
// The Qt implementation lives in app/; tests install a scripted one (tests/support).
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace zorv {

enum class MsgIcon { Information, Warning, Error, Confirmation };
enum class MsgButtons { OK, OKCancel, YesNo, YesCancel, YesNoCancel };
enum class MsgAnswer { OK, Yes, No, Cancel };

// The answer of a box closed without pressing a button: Cancel, or No when there is no
// Cancel button, or OK for a lone OK button.
MsgAnswer ClosedBoxAnswer(MsgButtons buttons);

class UIServices {
  public:
    virtual ~UIServices() = default;

    // A modal message box; returns the button pressed (closing it: ClosedBoxAnswer).
    // `defaultButton` is the one Enter presses (none given: the first); an irreversible
    // action asks with No as the default.
    virtual MsgAnswer MessageBox(const std::string& text, MsgIcon icon,
                                 MsgButtons buttons = MsgButtons::OK,
                                 const std::string& caption = "",
                                 std::optional<MsgAnswer> defaultButton = std::nullopt) = 0;

    // An input box; returns the typed text, or `proposed` when the box is cancelled.
    virtual std::string InputBox(const std::string& caption, const std::string& prompt,
                                 const std::string& proposed) = 0;

    // An input box that tells whether it was confirmed; `value` is changed only then.
    virtual bool InputQuery(const std::string& caption, const std::string& prompt,
                            std::string& value) = 0;

    // File-open dialog; `filter` as "Texto (*.txt)". Empty when cancelled.
    virtual std::optional<std::string> OpenFileDialog(const std::string& title,
                                                      const std::string& filter,
                                                      const std::string& initialDir) = 0;

    // Folder browser. Empty when cancelled.
    virtual std::optional<std::string> BrowseFolder(const std::string& title,
                                                    const std::string& initialDir) = 0;

    // Hourglass cursor over the whole application, on or off.
    virtual void SetHourglass(bool on) = 0;

    // Lets pending window messages (paint, input) run once.
    virtual void ProcessMessages() = 0;

    // The please-wait window of long operations of the program, with the operation's
    // name as caption: shown without being modal and repainted before the work starts.
    virtual void ShowPleaseWait(const std::string& caption) = 0;
    virtual void ClosePleaseWait() = 0;

    // The stay-on-top wait window of the printer's command cycle. `procedure` runs while
    // the window exists (modal when `modal`), key presses reach `onKey` first; the call
    // returns when the procedure ends. `PaintWaitWindow` changes the text shown.
    virtual void RunInWaitWindow(const std::function<void()>& procedure, bool modal,
                                 const std::function<void(int key)>& onKey) = 0;
    virtual void PaintWaitWindow(const std::string& text) = 0;
    // Shrinks the wait window out of sight (size 0 x 0) while a question box is shown; the
    // next PaintWaitWindow brings it back.
    virtual void HideWaitWindow() {}

    // Whether the application shows a main window (wait windows need one).
    virtual bool HasMainWindow() const = 0;

    virtual void SetClipboardText(const std::string& text) = 0;
};

// Answers every box with its default and shows nothing: the services before the program
// installs its windows, and the base of services that run without a person (command line).
class SilentUIServices : public UIServices {
  public:
    MsgAnswer MessageBox(const std::string& text, MsgIcon icon, MsgButtons buttons = MsgButtons::OK,
                         const std::string& caption = "",
                         std::optional<MsgAnswer> defaultButton = std::nullopt) override;
    std::string InputBox(const std::string&, const std::string&,
                         const std::string& proposed) override {
        return proposed;
    }
    bool InputQuery(const std::string&, const std::string&, std::string&) override { return false; }
    std::optional<std::string> OpenFileDialog(const std::string&, const std::string&,
                                              const std::string&) override {
        return std::nullopt;
    }
    std::optional<std::string> BrowseFolder(const std::string&, const std::string&) override {
        return std::nullopt;
    }
    void SetHourglass(bool) override {}
    void ProcessMessages() override {}
    void ShowPleaseWait(const std::string&) override {}
    void ClosePleaseWait() override {}
    void RunInWaitWindow(const std::function<void()>& procedure, bool,
                         const std::function<void(int)>&) override {
        procedure();
    }
    void PaintWaitWindow(const std::string&) override {}
    bool HasMainWindow() const override { return false; }
    void SetClipboardText(const std::string&) override {}
};


}  // namespace zorv
