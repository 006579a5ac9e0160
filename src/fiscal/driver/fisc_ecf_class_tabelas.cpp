// The printer's tables in the model driver base: loading on first use, the look-ups by index
// and description, and the aliquot code rules that turn what the operator typed ("FF", "T05",
// "18", "5,5S") into the printer's index.
#include <cctype>

#include "core/accents.h"
#include "core/number_format.h"
#include "core/rounding.h"
#include "core/text_codec.h"
#include "core/trim.h"
#include "fiscal/driver/fisc_ecf_class.h"
#include "fiscal/driver/fisc_ecf_dono.h"
#include "fiscal/driver/listas_ecf.h"

namespace zorv {
namespace {

// The number of a non-taxed totaliser code: the digit clamped to 1..3, 1 when no digit.
char NumeroTotalizador(const std::string& codigo, size_t pos) {
    // With pos 1, "F" and "F0" give '1', "F2" gives '2' and "F7" gives '3'. The cast is needed
    // because isdigit is undefined for a negative char, which an accented byte can be.
    if (pos >= codigo.size() || !std::isdigit(static_cast<unsigned char>(codigo[pos]))) return '1';
    char c = codigo[pos];
    return c < '1' ? '1' : c > '3' ? '3' : c;
}

// Linear search in table order, so the earliest of several matches wins. The result points into
// the list, which keeps ownership, and is null when nothing matches.
template <class Lista, class Pred>
auto* Primeiro(Lista& lista, Pred pred) {
    using T = std::remove_reference_t<decltype(Item(lista, 0))>;
    for (int i = 0; i < Quantos(lista); ++i)
        if (pred(Item(lista, i))) return &Item(lista, i);
    // The cast gives both returns the same deduced type; a bare nullptr would not compile with
    // auto*.
    return static_cast<T*>(nullptr);
}

// The description comparison shared by payment forms, reports and vouchers.
template <class Lista>
auto* AchaDescricao(Lista& lista, const std::string& Descricao, bool BuscaExata, bool IgnorarCase,
                    bool IgnorarAcentos) {
    auto trata = [&](std::string s) {
        if (IgnorarAcentos) s = RemoveAcentos(s);
        if (IgnorarCase) s = Utf8Upper(s);
        return s;
    };
    // Trailing blanks are dropped on both sides, so a description padded to a fixed width still
    // matches.
    std::string procurada = TrimDireita(Descricao);
    // Measured in characters and before trata, because the item's description is also cut before
    // trata. With BuscaExata off, "Cart" has length 4 and matches "Cartão" by its first four
    // characters; an empty search text has length 0 and matches the first item of the list.
    size_t tamanho = Utf8Length(procurada);
    procurada = trata(procurada);
    return Primeiro(lista, [&](auto& item) {
        std::string desc = TrimDireita(item.Descricao);
        if (!BuscaExata) desc = Utf8Left(desc, tamanho);
        return trata(desc) == procurada;
    });
}

}  // namespace

// --- lists, loaded through the component on first use

TFiscECFAliquotas& TFiscECFClass::Aliquotas() {
    // An exception from the load goes to the caller. If the load returns without having set a
    // list, the next line puts an empty one in place, so the reference is valid and later calls do
    // not load again. The other list getters below follow the same pattern.
    if (!fpAliquotas) ECF()->CarregaAliquotas();
    if (!fpAliquotas) fpAliquotas = std::make_unique<TFiscECFAliquotas>();
    return *fpAliquotas;
}

TFiscECFTotalizadoresNaoTributados& TFiscECFClass::TotalizadoresNaoTributados() {
    if (!fpTotalizadoresNaoTributados) ECF()->CarregaTotalizadoresNaoTributados();
    if (!fpTotalizadoresNaoTributados)
        fpTotalizadoresNaoTributados = std::make_unique<TFiscECFTotalizadoresNaoTributados>();
    return *fpTotalizadoresNaoTributados;
}

TFiscECFFormasPagamento& TFiscECFClass::FormasPagamento() {
    if (!fpFormasPagamento) ECF()->CarregaFormasPagamento();
    if (!fpFormasPagamento) fpFormasPagamento = std::make_unique<TFiscECFFormasPagamento>();
    return *fpFormasPagamento;
}

TFiscECFRelatoriosGerenciais& TFiscECFClass::RelatoriosGerenciais() {
    if (!fpRelatoriosGerenciais) ECF()->CarregaRelatoriosGerenciais();
    if (!fpRelatoriosGerenciais)
        fpRelatoriosGerenciais = std::make_unique<TFiscECFRelatoriosGerenciais>();
    return *fpRelatoriosGerenciais;
}

TFiscECFComprovantesNaoFiscais& TFiscECFClass::ComprovantesNaoFiscais() {
    if (!fpComprovantesNaoFiscais) ECF()->CarregaComprovantesNaoFiscais();
    if (!fpComprovantesNaoFiscais)
        fpComprovantesNaoFiscais = std::make_unique<TFiscECFComprovantesNaoFiscais>();
    return *fpComprovantesNaoFiscais;
}

TFiscECFUnidadesMedida& TFiscECFClass::UnidadesMedida() {
    if (!fpUnidadesMedida) ECF()->CarregaUnidadesMedida();
    if (!fpUnidadesMedida) fpUnidadesMedida = std::make_unique<TFiscECFUnidadesMedida>();
    return *fpUnidadesMedida;
}

// The base version knows no aliquots and only installs an empty list. Replacing the list destroys
// the old one, so a pointer obtained earlier from a search must not be used after a load; the same
// holds for the loads below.
void TFiscECFClass::CarregaAliquotas() {
    fpAliquotas = std::make_unique<TFiscECFAliquotas>();
}

void TFiscECFClass::CarregaFormasPagamento() {
    fpFormasPagamento = std::make_unique<TFiscECFFormasPagamento>();
}

void TFiscECFClass::CarregaRelatoriosGerenciais() {
    fpRelatoriosGerenciais = std::make_unique<TFiscECFRelatoriosGerenciais>();
}

void TFiscECFClass::CarregaComprovantesNaoFiscais() {
    fpComprovantesNaoFiscais = std::make_unique<TFiscECFComprovantesNaoFiscais>();
}

void TFiscECFClass::CarregaUnidadesMedida() {
    fpUnidadesMedida = std::make_unique<TFiscECFUnidadesMedida>();
}

void TFiscECFClass::CarregaTotalizadoresNaoTributados() {
    // Built aside and moved in at the end, so an exception on the way leaves the previous table
    // untouched.
    auto lista = std::make_unique<TFiscECFTotalizadoresNaoTributados>();
    struct Totalizador {
        const char* indice;
        char tipo;
        bool soMFD;
    };
    static constexpr Totalizador kTotalizadores[] = {
        {"F1", 'T', false}, {"I1", 'T', false}, {"N1", 'T', false},
        {"FS1", 'S', true}, {"IS1", 'S', true}, {"NS1", 'S', true},
    };
    for (const auto& t : kTotalizadores) {
        // Without MFD the table holds only F1, I1 and N1; with it, the three 'S' entries follow.
        if (t.soMFD && !MFD) continue;
        auto& novo = Novo(*lista);
        novo.Indice = t.indice;
        DefineTipo(novo, t.tipo);
    }
    fpTotalizadoresNaoTributados = std::move(lista);
}

void TFiscECFClass::LerTotaisTotalizadoresNaoTributados() {
    TotalizadoresNaoTributados();
    struct Leitura {
        const char* indice;
        double (TFiscECFClass::*total)();
    };
    static constexpr Leitura kLeituras[] = {
        {"F1", &TFiscECFClass::TotalSubstituicaoTributaria},
        {"I1", &TFiscECFClass::TotalIsencao},
        {"N1", &TFiscECFClass::TotalNaoTributado},
        {"FS1", &TFiscECFClass::TotalSubstituicaoTributariaISSQN},
        {"IS1", &TFiscECFClass::TotalIsencaoISSQN},
        {"NS1", &TFiscECFClass::TotalNaoTributadoISSQN},
    };
    // A code missing from the table is skipped without calling its getter, so the ISSQN totals are
    // not read when MFD is off. An exception stops the loop and leaves the totals set so far.
    for (const auto& l : kLeituras)
        if (auto* t = AchaTotalizadorNaoTributadoIndice(l.indice)) t->Total = (this->*l.total)();
}

// Adds up the totals already stored in the table and reads none itself, so
// LerTotaisTotalizadoresNaoTributados has to run first for current values.
double TFiscECFClass::SomaTotalizadorNaoTributado(const std::string& Prefixo) {
    std::string prefixo = Utf8Upper(Prefixo);
    double soma = 0;
    auto& lista = TotalizadoresNaoTributados();
    for (int i = 0; i < Quantos(lista); ++i) {
        auto& t = Item(lista, i);
        std::string indice = Utf8Upper(t.Indice);
        if (!ComecaCom(indice, prefixo)) continue;
        // What follows the prefix must be a number above 0, which keeps the two families apart:
        // for "F", "F1" counts, but "FS1" leaves "S1", which becomes 0 and is left out. "FS" picks
        // up "FS1".
        if (StrToIntDef(indice.substr(prefixo.size()), 0) > 0) soma += t.Total;
    }
    return RoundHalfAwayFromZero(soma, 2);
}

// --- aliquots

TFiscECFAliquota* TFiscECFClass::AchaICMSAliquota(double Aliquota, char Tipo) {
    Tipo = static_cast<char>(std::toupper(static_cast<unsigned char>(Tipo)));
    // A type other than S or T becomes a blank, which matches aliquots of either type.
    if (Tipo != 'S' && Tipo != 'T') Tipo = ' ';
    // Both sides are rounded to two decimals so that small binary differences between doubles do
    // not hide a match.
    double procurada = RoundHalfAwayFromZero(Aliquota, 2);
    return Primeiro(Aliquotas(), [&](auto& a) {
        return RoundHalfAwayFromZero(a.Aliquota, 2) == procurada &&
               (Tipo == ' ' || TipoDe(a) == Tipo);
    });
}

// Aliquota is also an output: it is rewritten with the printer's index or totaliser code. A null
// result is not always an error, since a non-taxed code has no aliquot record. An unknown index
// also returns null, with Aliquota holding that index, while an unknown rate or totaliser throws
// EFiscECFCMDInvalido.
TFiscECFAliquota* TFiscECFClass::AchaICMSAliquota(std::string& Aliquota) {
    Aliquotas();
    const std::string original = Aliquota;
    // "FF" arrives here as "F1", because its second character is no digit. Aliquota is changed
    // before the check, so it holds the completed code even when this throws.
    auto exigeTotalizador = [&](const std::string& codigo) {
        Aliquota = codigo;
        if (!AchaTotalizadorNaoTributadoIndice(codigo))
            throw EFiscECFCMDInvalido("Aliquota inválida: " + codigo);
        return static_cast<TFiscECFAliquota*>(nullptr);
    };
    // "T05" searches for "05". The search ignores case, so on a match Aliquota takes the spelling
    // of the table.
    auto porIndice = [&](const std::string& indice) {
        Aliquota = indice;
        TFiscECFAliquota* a = AchaICMSIndice(indice);
        if (a) Aliquota = a->Indice;
        return a;
    };

    char primeiro = Aliquota.empty() ? '\0' : Aliquota[0];
    switch (primeiro) {
        case 'F':
        case 'I':
        case 'N':
            if (Aliquota.size() > 1 && Aliquota[1] == 'S')
                return exigeTotalizador(Aliquota.substr(0, 2) + NumeroTotalizador(Aliquota, 2));
            return exigeTotalizador(std::string(1, primeiro) + NumeroTotalizador(Aliquota, 1));
        // S before I, N or F is the swapped spelling of an ISSQN totaliser: "SI" becomes "IS1" and
        // "SF2" becomes "FS2". Otherwise the rest is an index, as in "S03".
        case 'S':
            if (Aliquota.size() > 1 &&
                (Aliquota[1] == 'I' || Aliquota[1] == 'N' || Aliquota[1] == 'F'))
                return exigeTotalizador(std::string(1, Aliquota[1]) + "S" +
                                        NumeroTotalizador(Aliquota, 2));
            return porIndice(Aliquota.substr(1));
        case 'T':
            return porIndice(Aliquota.substr(1));
        default:
            break;
    }

    // A rate, with an optional type letter at the end.
    std::string taxa = Aliquota;
    // The blank means either type, so "18" finds the first aliquot at 18, whereas "5,5S" searches
    // for 5.5 among type S only.
    char tipo = ' ';
    if (!taxa.empty() && (taxa.back() == 'S' || taxa.back() == 'T')) {
        tipo = taxa.back();
        taxa.pop_back();
    }
    double valor;
    // An empty Aliquota, or a lone type letter, ends here as invalid.
    if (taxa.empty() || !TryStrToFloat(taxa, valor))
        throw EFiscECFCMDInvalido("Aliquota inválida: " + original);
    TFiscECFAliquota* a = AchaICMSAliquota(valor, tipo);
    if (!a) throw EFiscECFCMDInvalido("Aliquota não encontrada: " + original);
    Aliquota = a->Indice;
    return a;
}

TFiscECFAliquota* TFiscECFClass::AchaICMSIndice(const std::string& Indice) {
    return Primeiro(Aliquotas(), [&](auto& a) { return IgualSemCase(a.Indice, Indice); });
}

TFiscECFTotalizadorNaoTributado* TFiscECFClass::AchaTotalizadorNaoTributadoIndice(
    const std::string& Indice) {
    return Primeiro(TotalizadoresNaoTributados(),
                    [&](auto& t) { return IgualSemCase(t.Indice, Indice); });
}

// --- payment forms, reports, vouchers, units

TFiscECFFormaPagamento* TFiscECFClass::AchaFPGDescricao(const std::string& Descricao,
                                                        bool BuscaExata, bool IgnorarCase,
                                                        bool IgnorarAcentos) {
    return AchaDescricao(FormasPagamento(), Descricao, BuscaExata, IgnorarCase, IgnorarAcentos);
}

TFiscECFFormaPagamento* TFiscECFClass::AchaFPGIndice(const std::string& Indice) {
    // Payment form indexes are compared exactly, case included, unlike the aliquot and totaliser
    // indexes.
    return Primeiro(FormasPagamento(), [&](auto& f) { return f.Indice == Indice; });
}

TFiscECFRelatorioGerencial* TFiscECFClass::AchaRGDescricao(const std::string& Descricao,
                                                           bool BuscaExata, bool IgnorarCase) {
    // Reports and vouchers give the caller no accent option: accents always count.
    return AchaDescricao(RelatoriosGerenciais(), Descricao, BuscaExata, IgnorarCase, false);
}

TFiscECFRelatorioGerencial* TFiscECFClass::AchaRGIndice(const std::string& Indice) {
    return Primeiro(RelatoriosGerenciais(), [&](auto& r) { return r.Indice == Indice; });
}

TFiscECFComprovanteNaoFiscal* TFiscECFClass::AchaCNFDescricao(const std::string& Descricao,
                                                              bool BuscaExata, bool IgnorarCase) {
    return AchaDescricao(ComprovantesNaoFiscais(), Descricao, BuscaExata, IgnorarCase, false);
}

TFiscECFComprovanteNaoFiscal* TFiscECFClass::AchaCNFIndice(const std::string& Indice) {
    return Primeiro(ComprovantesNaoFiscais(), [&](auto& c) { return c.Indice == Indice; });
}

TFiscECFComprovanteNaoFiscal* TFiscECFClass::AchaCNFFormaPagamento(const std::string& CodFPG) {
    return Primeiro(ComprovantesNaoFiscais(), [&](auto& c) { return c.FormaPagamento == CodFPG; });
}

TFiscECFUnidadeMedida* TFiscECFClass::AchaUMDDescricao(const std::string& Descricao) {
    // Units are matched whole and without regard to case, with blanks trimmed at both ends.
    std::string procurada = Trim(Descricao);
    return Primeiro(UnidadesMedida(),
                    [&](auto& u) { return IgualSemCase(Trim(u.Descricao), procurada); });
}

TFiscECFUnidadeMedida* TFiscECFClass::AchaUMDIndice(const std::string& Indice) {
    return Primeiro(UnidadesMedida(), [&](auto& u) { return u.Indice == Indice; });
}

}  // namespace zorv
