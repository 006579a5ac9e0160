// The per-user key that protects secrets in settings files: 32 random bytes in a file only
// its owner may read, created on first use. One implementation per platform.
#pragma once

#include <string>

namespace zorv {

constexpr size_t kSecretKeyBytes = 32;

// $ZORVECF_KEY_FILE, else $XDG_CONFIG_HOME/zorvecf/secret.key, else
// ~/.config/zorvecf/secret.key.
std::string SecretKeyFilePath();

// The key (kSecretKeyBytes bytes), creating the file (mode 0600) when missing. Raises
// std::runtime_error when the file cannot be read or created, or belongs to someone else.
std::string LoadOrCreateSecretKey();

}  // namespace zorv
