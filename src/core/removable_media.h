// Where this platform mounts the user's removable drives (pen drives), so a folder browser
// can open there. One implementation per platform (removable_media_posix.cpp here).
#pragma once

#include <string>

namespace zorv {

// /media/$USER or /run/media/$USER when one exists, else the home folder.
std::string RemovableMediaFolder();

}  // namespace zorv
