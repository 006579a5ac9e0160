/*
 * Scans the text once, line by line, remembering whether the last header was the wanted one;
 * repeated keys are kept.
 */
#include "support/ini_keys.h"

#include <sstream>

namespace zorv::test {

std::vector<std::string> KeysOfSection(const std::string& content, const std::string& section) {
    std::vector<std::string> keys;
    std::istringstream lines(content);
    std::string line;
    bool inSection = false;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line.front() == '[') {
            // The header must match exactly, including case and any trailing spaces.
            inSection = line == "[" + section + "]";
            continue;
        }
        size_t eq = line.find('=');
        if (inSection && eq != std::string::npos) keys.push_back(line.substr(0, eq));
    }
    return keys;
}

}  // namespace zorv::test
