/*
 * Builds the text listing of a Z reduction record as a vector of lines, one label and value per
 * line, in a fixed section order: identification, counters, totals, ICMS, ISSQN, non-fiscal
 * totals, management reports and payment forms. The caller's raw return text closes the listing
 * between two marker lines. A small local collector gathers the lines, and formatting helpers turn
 * dates, counters, amounts and rates into text before they reach it. Nothing here talks to the
 * printer or shows a window.
 */
#include "settings/relatorio_ultima_rz.h"

#include "core/linhas_texto.h"
#include "core/number_format.h"
#include "fiscal/ecf.h"

namespace zorv {

// The reduction counter decides: zero or a negative number means that no reduction is recorded,
// while 1 is already a valid first one. RelatorioUltimaReducaoZ does not test this itself.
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
// The mask groups thousands and keeps two decimals, so a zero total still shows a digit before the
// decimals instead of a blank.
std::string Valor(double v) {
    return FormatFloat("###,##0.00", v);
}
std::string Taxa(double v) {
    return FormatFloat("0.00", v);
}

// Collects the report in calling order. Label and value are joined as they are, without padding,
// so the columns line up only through the spaces typed inside each label.
class Relatorio {
  public:
    void operator()(const std::string& rotulo, const std::string& valor = "") {
        linhas.push_back(rotulo + valor);
    }
    void Vazia() { linhas.emplace_back(); }
    // Writes four lines per aliquot with no blank line between entries. An empty list adds
    // nothing, which leaves the section with its heading and totals only. The pointers are
    // followed directly, so the list must not hold a null one.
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
    r("Data Impressora    : ", Data(rz.DataECF));
    r("Numero Série       : ", rz.NumSerie);
    r("Numero Série MFD   : ", rz.NumSerieMFD);
    r("Numero ECF         : ", rz.NumECF);
    r("Numero Loja        : ", rz.NumLoja);
    r("Numero COO Inicial : ", rz.NumCOOInicial);
    // Headings use the same call with the value left at its empty default.
    r("{ REDUÇÃO Z }");
    r("Data Movimento  : ", Data(rz.DataMovimento()));
    r.Vazia();

    r("{ CONTADORES }");
    r("COO  : ", Contador(rz.NumCOO));
    r("GNF  : ", Contador(rz.NumGNF));
    r("CRO  : ", Contador(rz.NumCRO));
    r("CRZ  : ", Contador(rz.NumCRZ));
    r("CCF  : ", Contador(rz.NumCCF));
    r("CFD  : ", Contador(rz.NumCFD));
    r("CDC  : ", Contador(rz.NumCDC));
    r("GRG  : ", Contador(rz.NumGRG));
    r("GNFC : ", Contador(rz.NumGNFC));
    r("CFC  : ", Contador(rz.NumCFC));
    r("NCN  : ", Contador(rz.NumNCN));
    r("CCDC : ", Contador(rz.NumCCDC));
    r.Vazia();

    r("{ TOTALIZADORES }");
    r("Grande Total      : ", Valor(rz.GrandeTotal));
    r("VendaBruta        : ", Valor(rz.VendaBruta));
    r("CancelamentoICMS  : ", Valor(rz.TotalCancelamentos));
    r("DescontoICMS      : ", Valor(rz.TotalDescontos));
    r("CancelamentoISSQN : ", Valor(rz.TotalCancelamentosISSQN));
    r("DescontoISSQN     : ", Valor(rz.TotalDescontosISSQN));
    r("CancelamentoOPNF  : ", Valor(rz.TotalCancelamentosOPNF));
    r("DescontoOPNF      : ", Valor(rz.TotalDescontosOPNF));
    r("VendaLiquida      : ", Valor(rz.VendaLiquida));
    r("AcrescimoICMS     : ", Valor(rz.TotalAcrescimos));
    r("AcrescimoISSQN    : ", Valor(rz.TotalAcrescimosISSQN));
    r("AcrescimoOPNF     : ", Valor(rz.TotalAcrescimosOPNF));
    r.Vazia();

    r("{ ICMS }");
    r.Aliquotas(rz.ICMS);
    r("TotalICMS         : ", Valor(rz.TotalICMS));
    r("SubstituicaoTributariaICMS: ", Valor(rz.TotalSubstituicaoTributaria));
    r("IsentoICMS                : ", Valor(rz.TotalIsencao));
    r("NaoTributadoICMS          : ", Valor(rz.TotalNaoTributado));
    r.Vazia();

    r("{ ISSQN }");
    r.Aliquotas(rz.ISSQN);
    r("TotalISSQN        : ", Valor(rz.TotalISSQN));
    r("SubstituicaoTributariaISSQN: ", Valor(rz.TotalSubstituicaoTributariaISSQN));
    r("IsentoISSQN                : ", Valor(rz.TotalIsencaoISSQN));
    r("NaoTributadoISSQN          : ", Valor(rz.TotalNaoTributadoISSQN));
    r.Vazia();

    r("{ TOTALIZADORES NÃO FISCAIS }");
    // With no entries the loop is skipped, but the section's total below is still written.
    for (int i = 0; i < rz.NaoFiscais.Count(); ++i) {
        const auto& cnf = rz.NaoFiscais[i];
        r("Indice     : ", cnf.Indice);
        r("Descrição  : ", cnf.Descricao);
        r("Forma Pagto: ", cnf.FormaPagamento);
        r("Total      : ", Valor(cnf.Total));
    }
    r("TotalOperacaoNaoFiscal : ", Valor(rz.TotalNaoFiscal));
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
    r("Total Troco : ", Valor(rz.TotalTroco));
    r("********  Retorno sem tratamento INICIO  ********");
    // The raw lines go straight into the collector because they carry no label. Each is moved, as
    // the split result is a temporary that lasts only for this loop.
    for (std::string& linha : QuebrarLinhas(retorno)) r.linhas.push_back(std::move(linha));
    r("********  Retorno sem tratamento FIM  ********");
    return r.linhas;
}

}  // namespace zorv
