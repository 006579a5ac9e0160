// The reason of a failed file operation in the program's language: the operating system's
// error number turned into Portuguese text for the messages the operator reads.
#pragma once

#include <string>

namespace zorv {

// "Permissão negada" for EACCES, and so on; an error without a translation gets the
// system's own text.
std::string SystemErrorText(int error);

}  // namespace zorv
