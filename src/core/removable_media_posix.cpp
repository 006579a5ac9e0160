/*
 * Tries the folder named after $USER under two mount roots, /media first, then falls back to $HOME
 * and finally to the root folder.
 */
#include <cstdlib>
#include <filesystem>

#include "core/removable_media.h"

namespace zorv {

std::string RemovableMediaFolder() {
    const char* user = std::getenv("USER");
    if (user && *user) {
        for (const char* base : {"/media/", "/run/media/"}) {
            const std::string pasta = std::string(base) + user;
            std::error_code erro;
            // With an error_code, a path that cannot be examined counts as false instead of
            // throwing.
            if (std::filesystem::is_directory(pasta, erro)) return pasta;
        }
    }
    const char* home = std::getenv("HOME");
    return home && *home ? home : "/";
}

}  // namespace zorv
