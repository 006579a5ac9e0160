// Format("...%s...%d...", args) in the manner of the program's message texts: %s takes a
// text, %d a whole number, %% a percent sign; a placeholder without argument raises.
#pragma once

#include <string>
#include <variant>
#include <vector>

namespace zorv {

using FormatArg = std::variant<std::string, long long, double>;

std::string Format(const std::string& pattern, const std::vector<FormatArg>& args);

// Format() that returns the pattern unchanged when it does not fit the arguments.
std::string FormatOuTexto(const std::string& pattern, const std::vector<FormatArg>& args);

}  // namespace zorv
