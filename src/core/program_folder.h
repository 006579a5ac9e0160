// The operating-system side of the program's folder: the folder of the running executable.
// One implementation per platform (program_folder_posix.cpp here).
#pragma once

#include <string>

namespace zorv {

// The folder holding the running executable, without a trailing separator; "." when the
// system cannot tell.
std::string ExecutableFolder();

}  // namespace zorv
