/*
 * Turns the command-line words into an EmulatorOptions and holds the usage text. One pass over the
 * arguments fills the fields; the checks that span two options, or need the fault parser or the
 * model table, then run on the result. Refusals are thrown as std::invalid_argument, so a caller
 * that gets a value back has a known model and well-formed faults.
 */
#include "ecf-emulator/emulator_options.h"

#include <stdexcept>

#include "ecf-emulator/faults.h"
#include "ecf-emulator/printer_model.h"

namespace zorv::emulator {

const char* const kUsage =
    "Uso: zorv-ecf-emulator [opções]\n"
    "Emulador de impressora fiscal Bematech (pseudo-terminal ou TCP).\n"
    "  --link CAMINHO      cria um link CAMINHO para o pseudo-terminal (removido ao sair)\n"
    "  --tcp [HOST:]PORTA  escuta em TCP em vez do pseudo-terminal (HOST padrão 127.0.0.1)\n"
    "  --model MODELO      mp4000 (padrão: protocolo estendido, MFD, térmica) ou mp20\n"
    "  --state ARQUIVO     memória fiscal em JSON (criada com valores padrão se não existir)\n"
    "  --paper ARQUIVO     acrescenta tudo o que é impresso a este arquivo de texto\n"
    "  --print-ms N        tempo de impressão em milissegundos (padrão 200)\n"
    "  --control ARQUIVO   arquivo de controle lido entre os quadros e removido após a leitura\n"
    "  --nak N             responde NAK aos próximos N quadros\n"
    "  --ignore N          ignora os próximos N quadros\n"
    "  --garbage N         envia um byte inválido em vez do ACK nos próximos N quadros\n"
    "  --cut N             corta pela metade a resposta dos próximos N quadros\n"
    "  --paper-low         sinaliza pouco papel\n"
    "  --paper-out         sinaliza fim de papel\n"
    "  --slow MS           atrasa cada resposta em MS milissegundos\n"
    "  --at \"K FALHA\"      arma uma falha para o K-ésimo quadro (1 = o próximo): nak,\n"
    "                      garbage, ignore, cut, \"late MS\", \"paper out\", die-before\n"
    "                      (para antes de executar o quadro) ou die-after (executa o\n"
    "                      quadro e para de responder); repita para armar várias\n"
    "  --verbose           mostra cada quadro recebido e cada resposta enviada\n"
    "  --help              mostra esta ajuda\n";

namespace {

// Accepts digits only, so a sign, a space or a decimal point is refused. The limit of nine digits
// keeps the largest value, 999999999, within a 32-bit int, so std::stoi cannot overflow: "0200"
// gives 200, while "-1" and "1000000000" are refused.
int Number(const std::string& option, const std::string& value) {
    bool ok = !value.empty() && value.size() <= 9 &&
              value.find_first_not_of("0123456789") == std::string::npos;
    if (!ok)
        throw std::invalid_argument("Valor inválido para " + option + ": \"" + value +
                                    "\" (esperado um número inteiro não negativo)");
    return std::stoi(value);
}

}  // namespace

// A repeated option replaces its earlier value, except --at, which adds to a list. --help does not
// end the parsing, so a wrong option beside it is still refused.
EmulatorOptions ParseOptions(const std::vector<std::string>& args) {
    EmulatorOptions o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves i onto the option's value, so the loop's own increment then passes over it. The
        // word is taken as it stands, even if it begins with dashes. `a` was bound before the move
        // and goes on naming the option in the messages.
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw std::invalid_argument("Falta o valor de " + a);
            return args[++i];
        };
        if (a == "--link")
            o.link = value();
        else if (a == "--tcp")
            o.tcp = value();
        else if (a == "--model")
            o.model = value();
        else if (a == "--state")
            o.state = value();
        else if (a == "--paper")
            o.paper = value();
        else if (a == "--control")
            o.control = value();
        else if (a == "--print-ms")
            o.printMs = Number(a, value());
        else if (a == "--nak")
            o.nak = Number(a, value());
        else if (a == "--ignore")
            o.ignore = Number(a, value());
        else if (a == "--garbage")
            o.garbage = Number(a, value());
        else if (a == "--cut")
            o.cut = Number(a, value());
        else if (a == "--slow")
            o.slowMs = Number(a, value());
        else if (a == "--at")
            o.at.push_back(value());
        else if (a == "--paper-low")
            o.paperLow = true;
        else if (a == "--paper-out")
            o.paperOut = true;
        else if (a == "--verbose")
            o.verbose = true;
        else if (a == "--help" || a == "-h")
            o.help = true;
        else
            throw std::invalid_argument("Opção desconhecida: " + a);
    }
    if (!o.link.empty() && !o.tcp.empty())
        throw std::invalid_argument("Use --link ou --tcp, não os dois");
    // The "at " prefix gives the same line a control file would hold, so both share one grammar:
    // "2 late 500" becomes "at 2 late 500". The scratch object is thrown away with the fault it
    // took.
    for (const std::string& falha : o.at) {
        Faults teste;  // refused here rather than when the emulator starts
        teste.Apply("at " + falha);
    }
    if (!FindModel(o.model))
        throw std::invalid_argument("Modelo desconhecido: " + o.model + " (use mp4000 ou mp20)");
    return o;
}

}  // namespace zorv::emulator
