#include "core/ui_services.h"

namespace zorv {
namespace {

// Answers without showing anything: used before the program installs its windows.
class SilentUIServices final : public UIServices {
  public:
    MsgAnswer MessageBox(const std::string&, MsgIcon, MsgButtons buttons,
                         const std::string&) override {
        return ClosedBoxAnswer(buttons);
    }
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

SilentUIServices gSilent;
UIServices* gCurrent = &gSilent;

}  // namespace

MsgAnswer ClosedBoxAnswer(MsgButtons buttons) {
    switch (buttons) {
        case MsgButtons::OK:
            return MsgAnswer::OK;
        case MsgButtons::YesNo:
            return MsgAnswer::No;
        default:
            return MsgAnswer::Cancel;
    }
}

UIServices& UI() {
    return *gCurrent;
}

void SetUI(UIServices* services) {
    gCurrent = services ? services : &gSilent;
}

}  // namespace zorv
