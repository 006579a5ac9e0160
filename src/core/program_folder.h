// The operating-system side of the program's folder: the folder of the running executable
// and whether the program may write there. One implementation per platform
// (program_folder_posix.cpp here).
#pragma once

#include <string>

namespace zorv {

// The folder holding the running executable, without a trailing separator; "." when the
// system cannot tell.
std::string ExecutableFolder();

// Whether this user may create files in `folder` (an installed program's folder is not).
bool FolderIsWritable(const std::string& folder);

// Whether this user may write the existing file `file` (false on a read-only file system too).
bool FileIsWritable(const std::string& file);

}  // namespace zorv
