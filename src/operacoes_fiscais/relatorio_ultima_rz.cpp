/*
 * Turns a Z data record and the printer's raw answer into a flat list of text lines. A small
 * collector appends lines in call order, so the sequence of calls in the report function is the
 * layout of the report. Scalar values are picked by key from the record's own field table, which
 * supplies both the label and the member to read, while the lists of aliquots, non-fiscal totals,
 * managerial reports and payment forms are walked directly.
 */
#include "operacoes_fiscais/relatorio_ultima_rz.h"

#include <type_traits>
#include <variant>

#include "core/text_lines.h"
#include "core/number_format.h"
#include "fiscal/ecf.h"

namespace zorv {

bool NenhumaReducaoZ(const TFiscECFDadosRZ& rz) {
    return rz.NumCRZ <= 0;
}

namespace {

std::string Data(TDateTime d) {
    return DateToStr(d);
}
std::string Contador(int n) {
    return std::to_string(n);
}
// Groups thousands and keeps two decimals, with at least one digit before the decimal mark.
std::string Valor(double v) {
    return FormatFloat("###,##0.00", v);
}
std::string Taxa(double v) {
    return FormatFloat("0.00", v);
}

// Collects the report: calling the object with a label alone adds a heading, and with a value it
// adds label and value joined as they are, so any spacing must already be in the label.
class Relatorio {
  public:
    void operator()(const std::string& rotulo, const std::string& valor = "") {
        linhas.push_back(rotulo + valor);
    }
    void Vazia() { linhas.emplace_back(); }
    // The fields named, each under its label of the report, unknown values as they are.
    void Campos(const TFiscECFDadosRZ& rz, std::initializer_list<const char*> chaves) {
        for (const char* chave : chaves) {
            const TCampoDadosRZ& campo = TFiscECFDadosRZ::Campo(chave);
            // The field table holds pointers to members of different types in one variant; the
            // visitor is compiled once per type, and each instance keeps just the branch that
            // fits.
            std::visit(
                [&](auto membro) {
                    const auto& valor = rz.*membro;
                    using Tipo = std::decay_t<decltype(valor)>;
                    // The decay is needed because decltype gives a const reference, which would
                    // match none of the tests. Whatever is not int, double or TDateTime falls to
                    // the last branch and must convert to std::string.
                    if constexpr (std::is_same_v<Tipo, int>)
                        (*this)(campo.Rotulo, Contador(valor));
                    else if constexpr (std::is_same_v<Tipo, double>)
                        (*this)(campo.Rotulo, Valor(valor));
                    else if constexpr (std::is_same_v<Tipo, TDateTime>)
                        (*this)(campo.Rotulo, Data(valor));
                    else
                        (*this)(campo.Rotulo, valor);
                },
                campo.Membro);
        }
    }
    // Writes four lines per aliquot, in list order, and nothing for an empty list. The pointers
    // are only read here.
    void Aliquotas(const std::vector<TFiscECFAliquota*>& lista) {
        for (const TFiscECFAliquota* a : lista) {
            (*this)("Indice    : ", a->Indice);
            (*this)("Tipo      : ", std::string(1, a->Tipo()));
            (*this)("Aliquota  : ", Taxa(a->Aliquota));
            (*this)("Total     : ", Valor(a->Total));
        }
    }
    std::vector<std::string> linhas;
};

}  // namespace

std::vector<std::string> RelatorioUltimaReducaoZ(const TFiscECFDadosRZ& rz,
                                                 const std::string& retorno) {
    Relatorio r;
    r.Campos(rz, {"DataECF", "NumSerie", "NumSerieMFD", "NumECF", "NumLoja", "NumCOOInicial"});
    r("{ REDUÇÃO Z }");
    r.Campos(rz, {"DataMovimento"});
    r.Vazia();

    r("{ CONTADORES }");
    r.Campos(rz, {"NumCOO", "NumGNF", "NumCRO", "NumCRZ", "NumCCF", "NumCFD", "NumCDC", "NumGRG",
                  "NumGNFC", "NumCFC", "NumNCN", "NumCCDC"});
    r.Vazia();

    r("{ TOTALIZADORES }");
    r.Campos(rz, {"GrandeTotal", "VendaBruta", "TotalCancelamentos", "TotalDescontos",
                  "TotalCancelamentosISSQN", "TotalDescontosISSQN", "TotalCancelamentosOPNF",
                  "TotalDescontosOPNF", "VendaLiquida", "TotalAcrescimos", "TotalAcrescimosISSQN",
                  "TotalAcrescimosOPNF"});
    r.Vazia();

    r("{ ICMS }");
    r.Aliquotas(rz.ICMS);
    r.Campos(rz, {"TotalICMS", "TotalSubstituicaoTributaria", "TotalIsencao", "TotalNaoTributado"});
    r.Vazia();

    r("{ ISSQN }");
    r.Aliquotas(rz.ISSQN);
    r.Campos(rz, {"TotalISSQN", "TotalSubstituicaoTributariaISSQN", "TotalIsencaoISSQN",
                  "TotalNaoTributadoISSQN"});
    r.Vazia();

    r("{ TOTALIZADORES NÃO FISCAIS }");
    // With no entries the section still shows its heading and the total below.
    for (int i = 0; i < rz.NaoFiscais.Count(); ++i) {
        const auto& cnf = rz.NaoFiscais[i];
        r("Indice     : ", cnf.Indice);
        r("Descrição  : ", cnf.Descricao);
        r("Forma Pagto: ", cnf.FormaPagamento);
        r("Total      : ", Valor(cnf.Total));
    }
    r.Campos(rz, {"TotalNaoFiscal"});
    r.Vazia();

    r("{ RELATÓRIO GERENCIAL }");
    for (int i = 0; i < rz.RelatoriosGerenciais.Count(); ++i) {
        r("Indice     : ", rz.RelatoriosGerenciais[i].Indice);
        r("Descrição  : ", rz.RelatoriosGerenciais[i].Descricao);
    }
    r.Vazia();

    r("{ MEIOS DE PAGAMENTO }");
    for (int i = 0; i < rz.MeiosDePagamento.Count(); ++i) {
        const auto& forma = rz.MeiosDePagamento[i];
        r("Indice     : ", forma.Indice);
        r("Descrição  : ", forma.Descricao);
        r("Total      : ", Valor(forma.Total));
    }
    r.Campos(rz, {"TotalTroco"});
    r("********  Retorno sem tratamento INICIO  ********");
    // The answer's lines go in without label or formatting, moved rather than copied because the
    // split result is not used again.
    for (std::string& linha : QuebrarLinhas(retorno)) r.linhas.push_back(std::move(linha));
    r("********  Retorno sem tratamento FIM  ********");
    return r.linhas;
}

}  // namespace zorv
