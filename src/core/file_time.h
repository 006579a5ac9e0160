// The last-modification time of a file as local wall-clock time. One implementation per
// platform (file_time_posix.cpp here).
#pragma once

#include <string>

#include "core/date_time.h"

namespace zorv {

// Raises std::system_error when the file cannot be examined.
TDateTime FileModifiedLocal(const std::string& path);

}  // namespace zorv
