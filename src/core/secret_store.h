// Protection of secrets kept in settings files: AES-256-GCM under a per-user key file
// readable by its owner only. A protected value is text ("ENC1:" + base64).
#pragma once

#include <string>

namespace zorv {

std::string ProtectSecret(const std::string& plain);

// The secret behind a protected value; a value that is not protected is returned as it is.
// Raises std::runtime_error when a protected value cannot be opened (other user's key).
std::string UnprotectSecret(const std::string& stored);

bool IsProtectedSecret(const std::string& stored);

}  // namespace zorv
