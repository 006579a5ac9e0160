/*
 * Reads a file's modification time with stat and converts it to local calendar fields, in whole
 * seconds.
 */
#include <sys/stat.h>

#include <cerrno>
#include <ctime>
#include <system_error>

#include "core/file_time.h"

namespace zorv {

TDateTime FileModifiedLocal(const std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0)
        throw std::system_error(errno, std::generic_category(), path);
    std::tm local{};
    localtime_r(&info.st_mtime, &local);
    // tm counts years from 1900 and months from 0.
    return EncodeDateTime({local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                           local.tm_min, local.tm_sec, 0});
}

}  // namespace zorv
