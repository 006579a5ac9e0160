// Runs a piece of a test as a user who may not open a device file, so an open fails with
// EACCES for real: as root, in a child process that became the user "nobody"; otherwise
// with the file's permissions removed for the time of the call.
#pragma once

#include <functional>
#include <string>

namespace zorv::test {

// The text `acao` returns, run without the right to open `dispositivo`. Folders the action
// reads must be readable by everyone (a child as "nobody" reads them too).
std::string SemPermissao(const std::string& dispositivo, const std::function<std::string()>& acao);

}  // namespace zorv::test
