/*
 * Picks the folder that holds the program's files and turns file names into paths below it.
 * ProgramFolder gathers the environment variables and the executable's folder, and
 * ProgramFolderFor chooses among them, asking the system nothing except through `writable`. The
 * result is not kept: each call works it out again, so a changed variable or folder permission can
 * move the answer during a run.
 */
#include "core/paths.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "core/program_folder.h"
#include "core/system_error_text.h"

namespace zorv {
namespace {

// The shops' install tree, which is the program's folder here.
constexpr std::string_view kWindowsHome = "C:\\Zorv\\ZorvECF";

#ifndef ZORV_PACKAGE_LIBRARY_SUBDIR
#define ZORV_PACKAGE_LIBRARY_SUBDIR "lib/zorvecf"
#endif
// The package's library folder below the installation prefix, set by the build.
constexpr char kPackageLibrarySubdir[] = ZORV_PACKAGE_LIBRARY_SUBDIR;

// The program's folder's name inside the user's data folder.
constexpr char kFolderName[] = "ZorvECF";

// An unset variable and an empty one both give "", so an empty ZORVECF_HOME counts as not set.
std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

// The separator is required, so "C:file" does not count as a drive path. The size test comes first
// because path[2] is read.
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
    // Without this boundary test "C:\Zorv\ZorvECF2\x" would be taken for a path inside the install
    // tree.
    return path.size() == kWindowsHome.size() || IsSeparator(path[kWindowsHome.size()]);
}

// A lone "/" is kept, since removing it would turn the root into an empty path.
std::string StripTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

}  // namespace

std::string UserDataFolder(const FolderInputs& inputs) {
    if (!inputs.xdgDataHome.empty() && inputs.xdgDataHome.front() == '/')
        return StripTrailingSlashes(inputs.xdgDataHome) + "/" + kFolderName;
    std::string home = inputs.home.empty() ? "." : StripTrailingSlashes(inputs.home);
    // Cleared so that the join below gives "/.local/share" rather than a path starting with two
    // slashes.
    if (home == "/") home.clear();
    return home + "/.local/share/" + kFolderName;
}

std::string ProgramFolderFor(const FolderInputs& inputs,
                             const std::function<bool(const std::string&)>& writable) {
    if (!inputs.zorvecfHome.empty()) return StripTrailingSlashes(inputs.zorvecfHome);
    std::string executable = StripTrailingSlashes(inputs.executableFolder);
    if (writable(executable)) return executable;
    return UserDataFolder(inputs);
}

std::string ProgramFolder() {
    FolderInputs inputs;
    inputs.zorvecfHome = Environment("ZORVECF_HOME");
    // ProgramFolderFor returns zorvecfHome before looking at the other inputs, so they are
    // gathered only when it is empty.
    if (inputs.zorvecfHome.empty()) {
        inputs.executableFolder = ExecutableFolder();
        inputs.xdgDataHome = Environment("XDG_DATA_HOME");
        inputs.home = Environment("HOME");
    }
    return ProgramFolderFor(inputs, FolderIsWritable);
}

std::string PackageLibraryFolder() {
    // The package installs the program in <prefix>/bin and its library in
    // <prefix>/<ZORV_PACKAGE_LIBRARY_SUBDIR>.
    std::filesystem::path folder =
        std::filesystem::path(ExecutableFolder()).parent_path() / kPackageLibrarySubdir;
    // With an error code, a missing or unreadable folder yields false and so "", not an exception.
    std::error_code ec;
    return std::filesystem::is_directory(folder, ec) ? folder.lexically_normal().string() : "";
}

void CreateProgramFolders() {
    const std::string folder = ProgramFolder();
    for (const char* sub : kProgramSubfolders) {
        std::error_code ec;
        std::filesystem::create_directories(folder + "/" + sub, ec);
        if (ec)
            throw std::runtime_error("Não foi possível criar a pasta " + folder + "/" + sub + ": " +
                                     SystemErrorText(ec.value()));
    }
}

std::string TranslatePath(const std::string& path) {
    if (!HasDrive(path)) return path;
    if (UnderWindowsHome(path)) {
        // The rest still begins with its separator, which is removed because the join adds one:
        // "c:/zorv/zorvecf/Dados\x" leaves "Dados/x".
        std::string rest = Slashes(path.substr(kWindowsHome.size()));
        while (!rest.empty() && rest.front() == '/') rest.erase(0, 1);
        return rest.empty() ? ProgramFolder() : ProgramFolder() + "/" + rest;
    }
    // Only the letter and colon go, so the result stays absolute: "D:\Notas\a.xml" becomes
    // "/Notas/a.xml".
    return Slashes(path.substr(2));
}

std::string ResolveProgramFile(const std::string& name) {
    if (name.find(":\\") != std::string::npos || HasDrive(name) ||
        (!name.empty() && name[0] == '/'))
        return TranslatePath(name);
    return ProgramFolder() + "/" + Slashes(name);
}

}  // namespace zorv
