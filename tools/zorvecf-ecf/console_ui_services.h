// The window services of the command-line tool: messages of the printer layer (paper low,
// retry questions) are written to the error stream and answered with their default, so a
// run never waits for a person.
#pragma once

#include <ostream>

#include "core/ui_services.h"

namespace zorv::cli {

class ConsoleUIServices final : public SilentUIServices {
  public:
    explicit ConsoleUIServices(std::ostream& err) : err_(err) {}

    MsgAnswer MessageBox(const std::string& text, MsgIcon icon, MsgButtons buttons = MsgButtons::OK,
                         const std::string& caption = "",
                         std::optional<MsgAnswer> defaultButton = std::nullopt) override;

  private:
    std::ostream& err_;
};

}  // namespace zorv::cli
