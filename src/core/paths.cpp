#include "core/paths.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "core/program_folder.h"

namespace zorv {
namespace {

// The shops' install tree, which is the program's folder here.
constexpr std::string_view kWindowsHome = "C:\\Zorv\\ZorvECF";

bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

bool HasDrive(const std::string& path) {
    return path.size() >= 3 && std::isalpha(static_cast<unsigned char>(path[0])) &&
           path[1] == ':' && IsSeparator(path[2]);
}

std::string Slashes(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

// Whether `path` starts with the install tree (any case, either separator), followed by
// its end or a separator.
bool UnderWindowsHome(const std::string& path) {
    if (path.size() < kWindowsHome.size()) return false;
    for (size_t i = 0; i < kWindowsHome.size(); ++i) {
        char a = path[i], b = kWindowsHome[i];
        if (IsSeparator(a) && IsSeparator(b)) continue;
        if (std::tolower(static_cast<unsigned char>(a)) !=
            std::tolower(static_cast<unsigned char>(b)))
            return false;
    }
    return path.size() == kWindowsHome.size() || IsSeparator(path[kWindowsHome.size()]);
}

std::string StripTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

}  // namespace

std::string ProgramFolder() {
    const char* home = std::getenv("ZORVECF_HOME");
    if (home && *home) return StripTrailingSlashes(home);
    return StripTrailingSlashes(ExecutableFolder());
}

std::string TranslatePath(const std::string& path) {
    if (!HasDrive(path)) return path;
    if (UnderWindowsHome(path)) {
        std::string rest = Slashes(path.substr(kWindowsHome.size()));
        while (!rest.empty() && rest.front() == '/') rest.erase(0, 1);
        return rest.empty() ? ProgramFolder() : ProgramFolder() + "/" + rest;
    }
    return Slashes(path.substr(2));
}

std::string ResolveProgramFile(const std::string& name) {
    if (name.find(":\\") != std::string::npos || HasDrive(name) ||
        (!name.empty() && name[0] == '/'))
        return TranslatePath(name);
    return ProgramFolder() + "/" + Slashes(name);
}

}  // namespace zorv
