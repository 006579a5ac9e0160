/*
 * Holds the data of one Z reduction, fills in the totals that were not reported and writes the
 * record as sectioned text. A single table of member pointers drives clearing, lookup by name and
 * the writing of single values, so a field has to have its row there to take part. Aliquots are
 * owned by one list, while two further lists point into it, split by tax. The expected order is to
 * fill the record, derive the missing totals once the lists are complete, and then build the text,
 * which leaves the record unchanged.
 */
#include "fiscal/driver/dados_rz.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <type_traits>

#include "core/money.h"
#include "core/number_format.h"

namespace zorv {

namespace {

constexpr const char* kFimLinha = "\r\n";

// Unknown amounts are stored as -1, so a reported 0 counts as known and can take part in the
// derived totals.
bool Conhecido(double valor) {
    return valor > -1;
}

// Sums of money in exact units, so derived totals never drift by a cent.
Money Dinheiro(double valor) {
    return Money::FromDouble(valor);
}

std::string Valor(double valor) {
    return FormatFloat("0.00", valor);
}

// Pads with leading zeros up to the width but never cuts: 42 at width 6 gives 000042, while
// 1234567 at width 6 keeps its seven digits. The buffer bounds the width to 31 characters.
std::string Digitos(long long valor, int largura) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%0*lld", largura, valor);
    return buffer;
}

// Pads on the right, so index "1" becomes "1" and a space, and the underscore that follows lines
// up with that of two-character indexes. Longer indexes pass whole.
std::string IndiceLargura2(const std::string& indice) {
    return indice.size() >= 2 ? indice : indice + std::string(2 - indice.size(), ' ');
}

// Gathers the text line by line; fields that hold no known value add nothing, so callers can list
// them without testing first.
class Texto {
  public:
    void Linha(const std::string& linha) { texto_ += linha + kFimLinha; }
    // The empty line comes before the heading, which is why the first section of a text is written
    // with Linha instead.
    void Secao(const std::string& nome) {
        Linha("");
        Linha("[" + nome + "]");
    }
    // The known values of the fields named, each under its key.
    void Campos(const TFiscECFDadosRZ& rz, std::initializer_list<const char*> chaves) {
        for (const char* chave : chaves) Campo(rz, chave, chave);
    }
    // The field named `nome` under the key `chave`, when known.
    void Campo(const TFiscECFDadosRZ& rz, const char* chave, const char* nome) {
        const TCampoDadosRZ& campo = TFiscECFDadosRZ::Campo(nome);
        // The variant in the table row tells the member's type, and visit instantiates the lambda
        // once for each type; if constexpr then compiles just the branch that fits.
        std::visit(
            [&](auto membro) {
                const auto& valor = rz.*membro;
                using Tipo = std::decay_t<decltype(valor)>;
                std::string texto;
                if constexpr (std::is_same_v<Tipo, int>) {
                    // Zero is a real counter value and is written as 000000; a negative one leaves
                    // texto empty, and the line is dropped below.
                    if (valor >= 0) texto = Digitos(valor, 6);
                } else if constexpr (std::is_same_v<Tipo, double>) {
                    if (valor >= 0) texto = Valor(valor);
                } else if constexpr (std::is_same_v<Tipo, TDateTime>) {
                    // FormatoData is null by default, so a date's row in the table has to give a
                    // format before the date can be written here.
                    if (valor.value != 0) texto = FormatDateTime(campo.FormatoData, valor);
                } else {
                    texto = valor;
                }
                if (!texto.empty()) Linha(std::string(chave) + " = " + texto);
            },
            campo.Membro);
    }
    const std::string& Resultado() const { return texto_; }

  private:
    std::string texto_;
};

}  // namespace

// The time is cut off before comparing, so two moments of the same day store the same value.
void TFiscECFDadosRZ::SetDataMovimento(TDateTime value) {
    const TDateTime dia = DateOf(value);
    if (dia != dataMovimento_) dataMovimento_ = dia;
}

const std::vector<TCampoDadosRZ>& TFiscECFDadosRZ::Campos() {
    using R = TFiscECFDadosRZ;
    // Built once, on the first call. A new counter or amount needs a row here: the constructor
    // relies on Limpar, which walks this table, so a number without a row would start
    // uninitialised. Keys must match the names used in MontaDadosReducaoZ, because Campo looks
    // them up at run time.
    static const std::vector<TCampoDadosRZ> campos = {
        // Identification.
        {"DataECF", "Data Impressora    : ", &R::DataECF, "dd/mm/yy"},
        {"DataMovimento", "Data Movimento  : ", &R::dataMovimento_, "dd/mm/yy"},
        {"DataHoraEmissao", "", &R::DataHoraEmissao, "dd/mm/yy hh:nn:ss"},
        {"NumSerie", "Numero Série       : ", &R::NumSerie},
        {"NumSerieMFD", "Numero Série MFD   : ", &R::NumSerieMFD},
        {"NumECF", "Numero ECF         : ", &R::NumECF},
        {"NumLoja", "Numero Loja        : ", &R::NumLoja},
        {"NumCOOInicial", "Numero COO Inicial : ", &R::NumCOOInicial},
        // Counters.
        {"NumCOO", "COO  : ", &R::NumCOO},
        {"NumGNF", "GNF  : ", &R::NumGNF},
        {"NumCRO", "CRO  : ", &R::NumCRO},
        {"NumCRZ", "CRZ  : ", &R::NumCRZ},
        {"NumCCF", "CCF  : ", &R::NumCCF},
        {"NumCFD", "CFD  : ", &R::NumCFD},
        {"NumCDC", "CDC  : ", &R::NumCDC},
        {"NumGRG", "GRG  : ", &R::NumGRG},
        {"NumGNFC", "GNFC : ", &R::NumGNFC},
        {"NumCFC", "CFC  : ", &R::NumCFC},
        {"NumNCN", "NCN  : ", &R::NumNCN},
        {"NumCCDC", "CCDC : ", &R::NumCCDC},
        // Totals.
        {"GrandeTotal", "Grande Total      : ", &R::GrandeTotal},
        {"VendaBruta", "VendaBruta        : ", &R::VendaBruta},
        {"TotalCancelamentos", "CancelamentoICMS  : ", &R::TotalCancelamentos},
        {"TotalDescontos", "DescontoICMS      : ", &R::TotalDescontos},
        {"TotalCancelamentosISSQN", "CancelamentoISSQN : ", &R::TotalCancelamentosISSQN},
        {"TotalDescontosISSQN", "DescontoISSQN     : ", &R::TotalDescontosISSQN},
        {"TotalCancelamentosOPNF", "CancelamentoOPNF  : ", &R::TotalCancelamentosOPNF},
        {"TotalDescontosOPNF", "DescontoOPNF      : ", &R::TotalDescontosOPNF},
        {"VendaLiquida", "VendaLiquida      : ", &R::VendaLiquida},
        {"TotalAcrescimos", "AcrescimoICMS     : ", &R::TotalAcrescimos},
        {"TotalAcrescimosISSQN", "AcrescimoISSQN    : ", &R::TotalAcrescimosISSQN},
        {"TotalAcrescimosOPNF", "AcrescimoOPNF     : ", &R::TotalAcrescimosOPNF},
        {"TotalICMS", "TotalICMS         : ", &R::TotalICMS},
        {"TotalSubstituicaoTributaria",
         "SubstituicaoTributariaICMS: ", &R::TotalSubstituicaoTributaria},
        {"TotalIsencao", "IsentoICMS                : ", &R::TotalIsencao},
        {"TotalNaoTributado", "NaoTributadoICMS          : ", &R::TotalNaoTributado},
        {"TotalISSQN", "TotalISSQN        : ", &R::TotalISSQN},
        {"TotalSubstituicaoTributariaISSQN",
         "SubstituicaoTributariaISSQN: ", &R::TotalSubstituicaoTributariaISSQN},
        {"TotalIsencaoISSQN", "IsentoISSQN                : ", &R::TotalIsencaoISSQN},
        {"TotalNaoTributadoISSQN", "NaoTributadoISSQN          : ", &R::TotalNaoTributadoISSQN},
        {"TotalNaoFiscal", "TotalOperacaoNaoFiscal : ", &R::TotalNaoFiscal},
        {"TotalTroco", "Total Troco : ", &R::TotalTroco},
    };
    return campos;
}

const TCampoDadosRZ& TFiscECFDadosRZ::Campo(std::string_view Chave) {
    // Compares the text of the keys, not their addresses, and is case-sensitive. A linear search
    // is enough for a table this short.
    for (const TCampoDadosRZ& campo : Campos())
        if (Chave == campo.Chave) return campo;
    throw std::logic_error("Campo desconhecido dos dados da Redução Z: " + std::string(Chave));
}

void TFiscECFDadosRZ::Limpar() {
    for (const TCampoDadosRZ& campo : Campos()) {
        std::visit(
            [this](auto membro) {
                auto& valor = this->*membro;
                using Tipo = std::decay_t<decltype(valor)>;
                // Counters and amounts are the arithmetic types and get -1; dates and texts take
                // their default value, zero or empty.
                if constexpr (std::is_arithmetic_v<Tipo>)
                    valor = -1;
                else
                    valor = Tipo();
            },
            campo.Membro);
    }
    // The two pointer lists are emptied ahead of TodasAliquotas, so they never point at aliquots
    // already destroyed.
    ICMS.clear();
    ISSQN.clear();
    NaoFiscais.Clear();
    TodasAliquotas.Clear();
    RelatoriosGerenciais.Clear();
    MeiosDePagamento.Clear();
}

TFiscECFAliquota& TFiscECFDadosRZ::AdicionaAliquota(std::unique_ptr<TFiscECFAliquota> aliquota) {
    // The reference is taken from the owning list after the move, since the parameter is empty by
    // then.
    TFiscECFAliquota& added = TodasAliquotas.Add(std::move(aliquota));
    (added.Tipo() == 'S' ? ISSQN : ICMS).push_back(&added);
    return added;
}

// Run this after the lists are filled: a total derived here is no longer negative, so a second
// call keeps it even if more records were added. The order of the steps matters too, as the net
// sale needs both TotalISSQN and VendaBruta.
void TFiscECFDadosRZ::CalculaValoresVirtuais() {
    if (TotalNaoFiscal < 0) {
        Money soma;
        for (const auto& comprovante : NaoFiscais) soma += Dinheiro(comprovante.Total);
        // An empty list leaves the total unknown instead of claiming a sum of zero.
        TotalNaoFiscal = NaoFiscais.Empty() ? -1 : soma.ToDouble();
    }
    auto somaAliquotas = [](const std::vector<TFiscECFAliquota*>& lista) {
        Money soma;
        for (const TFiscECFAliquota* a : lista) soma += Dinheiro(a->Total);
        return lista.empty() ? -1.0 : soma.ToDouble();
    };
    if (TotalICMS < 0) TotalICMS = somaAliquotas(ICMS);
    if (TotalISSQN < 0) TotalISSQN = somaAliquotas(ISSQN);

    // Gross sale is rebuilt from its parts. With aliquots of 100.00 for ICMS and 50.00 for ISSQN,
    // an exemption of 10.00 and a discount of 5.00 under ICMS, it comes to 165.00.
    if (VendaBruta < 0) {
        Money soma;
        for (double parcela :
             {TotalIsencao, TotalNaoTributado, TotalSubstituicaoTributaria, TotalDescontos,
              TotalCancelamentos, TotalIsencaoISSQN, TotalNaoTributadoISSQN,
              TotalSubstituicaoTributariaISSQN, TotalDescontosISSQN, TotalCancelamentosISSQN})
            if (Conhecido(parcela)) soma += Dinheiro(parcela);
        for (const auto& aliquota : TodasAliquotas) soma += Dinheiro(aliquota.Total);
        // A sum of zero leaves VendaBruta unknown, and then the net sale is not derived either.
        if (soma > Money()) VendaBruta = soma.ToDouble();
    }

    // Carrying on the same figures, 165.00 less the 5.00 discount and the 50.00 of TotalISSQN
    // gives 110.00; the ICMS exemption is not deducted.
    if (VendaLiquida < 0 && Conhecido(VendaBruta)) {
        Money liquida = Dinheiro(VendaBruta);
        for (double deducao :
             {TotalCancelamentos, TotalDescontos, TotalISSQN, TotalCancelamentosISSQN,
              TotalDescontosISSQN, TotalSubstituicaoTributariaISSQN, TotalNaoTributadoISSQN,
              TotalIsencaoISSQN})
            if (Conhecido(deducao)) liquida -= Dinheiro(deducao);
        VendaLiquida = liquida.ToDouble();
    }
}

std::string TFiscECFDadosRZ::MontaDadosReducaoZ() const {
    Texto t;
    t.Linha("[ECF]");
    t.Campos(*this, {"DataECF", "DataMovimento", "DataHoraEmissao", "NumSerie", "NumSerieMFD",
                     "NumECF", "NumLoja", "NumCOOInicial", "NumCOO", "NumCRZ", "NumCRO", "NumGNF",
                     "NumCCF", "NumCFD", "NumCDC", "NumGRG"});
    t.Campo(*this, "NumNFC", "NumGNFC");  // the same counter under both keys
    t.Campos(*this, {"NumGNFC", "NumCFC", "NumNCN", "NumCCDC"});

    t.Secao("Totalizadores");
    t.Campos(*this,
             {"VendaBruta", "VendaLiquida", "GrandeTotal", "TotalDescontos", "TotalCancelamentos",
              "TotalAcrescimos", "TotalDescontosISSQN", "TotalCancelamentosISSQN",
              "TotalAcrescimosISSQN", "TotalNaoFiscal", "TotalDescontosOPNF",
              "TotalCancelamentosOPNF", "TotalAcrescimosOPNF", "TotalTroco"});

    if (!TodasAliquotas.Empty()) {
        t.Secao("Aliquotas");
        int posicao = 0;
        // Position, type and rate in hundredths form the key: the first aliquot, type T at 18%,
        // starts its line with 01T1800. Rounding matters because 4.35 * 100 falls just below 435
        // in binary and would be cut to 434.
        for (const auto& a : TodasAliquotas)
            t.Linha(Digitos(++posicao, 2) + a.Tipo() + Digitos(std::llround(a.Aliquota * 100), 4) +
                    " = " + Valor(a.Total));
    }

    t.Secao("OutrasICMS");
    t.Campos(*this, {"TotalICMS", "TotalISSQN", "TotalSubstituicaoTributaria", "TotalNaoTributado",
                     "TotalIsencao", "TotalSubstituicaoTributariaISSQN", "TotalNaoTributadoISSQN",
                     "TotalIsencaoISSQN"});

    if (!NaoFiscais.Empty()) {
        t.Secao("NaoFiscais");
        for (const auto& c : NaoFiscais)
            t.Linha(IndiceLargura2(c.Indice) + "_" + c.Descricao + " = " + Valor(c.Total));
        // A second pass, so the counters follow as a block after all the totals, told apart by the
        // CON_ prefix.
        for (const auto& c : NaoFiscais)
            t.Linha("CON_" + c.Descricao + " = " + Digitos(c.Contador, 4));
        t.Linha("");
    }

    if (!RelatoriosGerenciais.Empty()) {
        t.Secao("RelatoriosGerenciais");
        for (const auto& r : RelatoriosGerenciais)
            t.Linha(IndiceLargura2(r.Indice) + "_" + r.Descricao + " = " + Digitos(r.Contador, 4));
    }

    if (!MeiosDePagamento.Empty()) {
        t.Secao("MeiosDePagamento");
        for (const auto& f : MeiosDePagamento)
            t.Linha(IndiceLargura2(f.Indice) + "_" + f.Descricao + " = " + Valor(f.Total));
    }
    return t.Resultado();
}

}  // namespace zorv
