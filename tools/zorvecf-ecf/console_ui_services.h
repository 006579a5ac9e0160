// The window services of the command-line tool: messages of the printer layer (paper low,
// retry questions) are written to the error stream and answered with their default, so a
// run never waits for a person.
#pragma once

#include <ostream>

#include "core/ui_services.h"

namespace zorv::cli {

class ConsoleUIServices final : public UIServices {
  public:
    explicit ConsoleUIServices(std::ostream& err) : err_(err) {}

    MsgAnswer MessageBox(const std::string& text, MsgIcon icon, MsgButtons buttons,
                         const std::string& caption) override;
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

  private:
    std::ostream& err_;
};

// Installs the services for the lifetime of the object and restores the default after.
class UsaConsoleUI {
  public:
    explicit UsaConsoleUI(std::ostream& err) : ui_(err) { SetUI(&ui_); }
    ~UsaConsoleUI() { SetUI(nullptr); }
    UsaConsoleUI(const UsaConsoleUI&) = delete;
    UsaConsoleUI& operator=(const UsaConsoleUI&) = delete;

  private:
    ConsoleUIServices ui_;
};

}  // namespace zorv::cli
