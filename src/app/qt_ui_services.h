// The window-system services of the running program on Qt: message and input boxes with
// Portuguese buttons, dialogs, hourglass, message pump, the please-wait window, the printer's
// wait window and the clipboard. Installed by the application before the first window.
#pragma once

#include <QString>
#include <memory>

#include "core/ui_services.h"

class QWidget;

namespace zorv {

class TFrmAguarde;
class TWaitWindow;

class QtUIServices final : public UIServices {
  public:
    QtUIServices();
    ~QtUIServices() override;

    // The main window (wait windows are centred on it) and the please-wait window; both may
    // be set after construction, as the instances come into being.
    void SetMainWindow(QWidget* mainWindow) { mainWindow_ = mainWindow; }
    void SetPleaseWaitWindow(TFrmAguarde* window) { pleaseWait_ = window; }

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
    void ClosePleaseWait() override;
    void RunInWaitWindow(const std::function<void()>& procedure, bool modal,
                         const std::function<void(int key)>& onKey) override;
    void PaintWaitWindow(const std::string& text) override;
    void HideWaitWindow() override;
    bool HasMainWindow() const override;
    void SetClipboardText(const std::string& text) override;

    // The printer's wait window while it exists, else nullptr (for tests).
    TWaitWindow* WaitWindow() const { return waitWindow_.get(); }

  private:
    // The window boxes and dialogs belong to: the modal window in front, else the main one.
    QWidget* Dono() const;

    QWidget* mainWindow_ = nullptr;
    TFrmAguarde* pleaseWait_ = nullptr;
    std::unique_ptr<TWaitWindow> waitWindow_;
    bool hourglass_ = false;
};

// Caption of a message box shown without one, by its icon kind.
QString DefaultMessageCaption(MsgIcon icon);

}  // namespace zorv
