// Reading a settings file the way a person checks it: the keys of one section, in file order.
#pragma once

#include <string>
#include <vector>

namespace zorv::test {

std::vector<std::string> KeysOfSection(const std::string& content, const std::string& section);

}  // namespace zorv::test
