// The folder this library was loaded from, where its INI file lives. One implementation per
// platform (pasta_biblioteca_posix.cpp here).
#pragma once

#include <string>

namespace zorv::bemafi {

// With its final separator; "./" when the system cannot tell.
std::string PastaDaBiblioteca();

}  // namespace zorv::bemafi
