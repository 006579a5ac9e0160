/*
 * Builds a function that looks a port name up as a key of the section each time it is called.
 */
#include "configuracao/secao_portas.h"

namespace zorv {

std::function<std::string(const std::string& nome, const std::string& padrao)> PortasConfiguradas(
    const TConfiguracao& ini) {
    // `ini` is captured by copy, so the function does not depend on the caller's reference.
    return [ini](const std::string& nome, const std::string& padrao) {
        return ini.Ler({chaves::kSecaoPortas, nome.c_str(), padrao.c_str(), TConversao::Texto});
    };
}

}  // namespace zorv
