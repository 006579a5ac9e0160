/*
 * Turns the model and state enumerations into their names for messages, by using the value as an
 * index into a table of texts. A value outside the table comes back as its number, so 99 gives
 * "99".
 */
#include "fiscal/driver/fisc_ecf_tipos.h"

namespace zorv {
namespace {

// Must stay in the order of TFiscECFModelo; a name out of place would label another model.
constexpr const char* kNomesModelos[kQuantidadeModelos] = {
    "ecfNenhum",  "ecfNaoFiscal", "ecfBematech",  "ecfSweda",    "ecfDaruma", "ecfSchalter",
    "ecfMecaf",   "ecfYanco",     "ecfDataRegis", "ecfUrano",    "ecfICash",  "ecfQuattro",
    "ecfFiscNET", "ecfEpson",     "ecfNCR",       "ecfSwedaSTX", "ecfEscECF", "ecfECFVirtual",
};

constexpr const char* kNomesEstados[] = {
    "estNaoInicializada", "estDesconhecido", "estLivre",   "estVenda",   "estPagamento",
    "estRelatorio",       "estBloqueada",    "estRequerZ", "estRequerX", "estNaoFiscal",
};

}  // namespace

std::string ModeloNome(TFiscECFModelo modelo) {
    int i = static_cast<int>(modelo);
    return i >= 0 && i < kQuantidadeModelos ? kNomesModelos[i] : std::to_string(i);
}

std::string EstadoNome(TFiscECFEstado estado) {
    int i = static_cast<int>(estado);
    constexpr int n = sizeof(kNomesEstados) / sizeof(kNomesEstados[0]);
    return i >= 0 && i < n ? kNomesEstados[i] : std::to_string(i);
}

}  // namespace zorv
