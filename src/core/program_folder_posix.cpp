/*
 * Finds the running executable through Linux's /proc and asks the kernel about write permission,
 * without creating a trial file.
 */
#include "core/program_folder.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>

namespace zorv {

std::string ExecutableFolder() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) return ".";
    return exe.parent_path().string();
}

bool FolderIsWritable(const std::string& folder) {
    // Creating an entry in a directory needs search permission as well as write permission.
    return !folder.empty() && ::access(folder.c_str(), W_OK | X_OK) == 0;
}

bool FileIsWritable(const std::string& file) {
    return !file.empty() && ::access(file.c_str(), W_OK) == 0;
}

}  // namespace zorv
