#include <sys/stat.h>

#include <climits>
#include <cstdlib>

#include "zorvecf-ecf/porta.h"

namespace zorv::cli {

std::string ResolvePorta(const std::string& porta) {
    if (porta.empty() || porta[0] != '/' || porta.rfind("/dev/", 0) == 0) return porta;
    struct stat st {};
    if (::stat(porta.c_str(), &st) != 0 || !S_ISCHR(st.st_mode)) return porta;
    char caminho[PATH_MAX];
    if (!::realpath(porta.c_str(), caminho)) return porta;
    return caminho;
}

}  // namespace zorv::cli
