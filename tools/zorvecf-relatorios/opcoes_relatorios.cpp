/*
 * Turns the argument list into a TOpcoes: the loop gathers raw values by option name, then the
 * period is required and parsed. Refusals are std::invalid_argument texts ending in kUso, which
 * Executa prints before returning 1.
 */
#include "zorvecf-relatorios/opcoes_relatorios.h"

#include <map>
#include <stdexcept>

namespace zorv::relatorios_cli {

TOpcoes LerOpcoes(const std::vector<std::string>& args) {
    std::map<std::string, std::string> valores;
    bool conferir = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& nome = args[i];
        if (nome == "--conferir") {
            conferir = true;
            continue;
        }
        if (nome != "--de" && nome != "--ate" && nome != "--csv" && nome != "--pdf")
            throw std::invalid_argument("Opção desconhecida: " + nome + "\n" + kUso);
        if (i + 1 >= args.size() || args[i + 1].empty())
            throw std::invalid_argument("Falta o valor de " + nome + "\n" + kUso);
        // The ++i skips the value, so it is not read as an option name. A repeated option keeps
        // its last value.
        valores[nome] = args[++i];
    }
    if (!valores.count("--de") || !valores.count("--ate"))
        throw std::invalid_argument(std::string("Informe o período com --de e --ate.\n") + kUso);
    TOpcoes opcoes;
    try {
        opcoes.Periodo = PeriodoDasDatas(valores["--de"], valores["--ate"]);
    } catch (const std::invalid_argument& e) {
        throw std::invalid_argument(std::string(e.what()) + "\n" + kUso);
    }
    // An option not given yields an empty string here, which Executa takes as no file to write.
    opcoes.ArquivoCsv = valores["--csv"];
    opcoes.ArquivoPdf = valores["--pdf"];
    opcoes.Conferir = conferir;
    return opcoes;
}

}  // namespace zorv::relatorios_cli
