// The last Z-reduction report: every row in order with its label width, the number forms
// with Brazilian separators, the reset values of a record the printer did not fill, and the
// printer's raw answer at the end.
#include <gtest/gtest.h>

#include <memory>

#include "fiscal/ecf.h"
#include "operacoes_fiscais/relatorio_ultima_rz.h"
#include "support/dados_rz_preenchido.h"

namespace zorv::test {
namespace {

// Checks the text report of the last Z reduction as a vector of lines. Labels such as "Indice"
// recur in several sections, so this helper finds the first line with a given beginning, usually a
// heading, and the tests reach the rest by offsets from it. One test uses an untouched record, one
// sets a few chosen values, and the last compares a complete report. The raw answer is passed
// separately from the record and closes the report.
size_t Linha(const std::vector<std::string>& linhas, const std::string& inicio) {
    for (size_t i = 0; i < linhas.size(); ++i)
        if (linhas[i].rfind(inicio, 0) == 0) return i;
    ADD_FAILURE() << "sem a linha " << inicio;
    return 0;
}

TEST(RelatorioUltimaRZ, AnUnknownRecordShowsItsResetValuesUnderLabelsOfTheirWidths) {
    // Left as constructed: the dates print as 30/12/1899, day zero of TDateTime, the numbers as -1
    // and the texts as nothing.
    TFiscECFDadosRZ rz;
    const auto linhas = RelatorioUltimaReducaoZ(rz, "");
    // Each label with the length it must have, the final space included, and the reset value.
    const struct {
        // Serves both to find the line and as the first part of its expected text.
        const char* rotulo;
        // Counted in bytes, which equals the characters here because these labels are plain ASCII.
        // It catches a space lost or added when a label above is edited.
        size_t largura;
        const char* valor;
    } casos[] = {
        {"Data Impressora    : ", 21, "30/12/1899"},
        {"Numero COO Inicial : ", 21, ""},
        {"Data Movimento  : ", 18, "30/12/1899"},
        {"COO  : ", 7, "-1"},
        {"CCDC : ", 7, "-1"},
        {"Grande Total      : ", 20, "-1,00"},
        {"AcrescimoOPNF     : ", 20, "-1,00"},
        {"TotalICMS         : ", 20, "-1,00"},
        {"SubstituicaoTributariaICMS: ", 28, "-1,00"},
        {"NaoTributadoICMS          : ", 28, "-1,00"},
        {"TotalISSQN        : ", 20, "-1,00"},
        {"SubstituicaoTributariaISSQN: ", 29, "-1,00"},
        {"NaoTributadoISSQN          : ", 29, "-1,00"},
        {"TotalOperacaoNaoFiscal : ", 25, "-1,00"},
        {"Total Troco : ", 14, "-1,00"},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(std::string(c.rotulo).size(), c.largura) << c.rotulo;
        EXPECT_EQ(linhas[Linha(linhas, c.rotulo)], std::string(c.rotulo) + c.valor);
    }
    // Empty lists: each heading is followed directly by its summary lines.
    EXPECT_EQ(linhas[Linha(linhas, "{ ICMS }") + 1], "TotalICMS         : -1,00");
    EXPECT_EQ(linhas[Linha(linhas, "{ ISSQN }") + 1], "TotalISSQN        : -1,00");
    EXPECT_EQ(linhas[Linha(linhas, "{ RELATÓRIO GERENCIAL }") + 1], "");
    EXPECT_EQ(linhas.front(), "Data Impressora    : 30/12/1899");
    EXPECT_EQ(linhas[6], "{ REDUÇÃO Z }");
    EXPECT_EQ(linhas[8], "");
    // By section: 9 lines up to the first blank, 14 counters, 14 totals, 6 ICMS, 6 ISSQN, 3
    // non-fiscal, 2 managerial, 2 payments and 2 raw-answer marks, blank lines and headings
    // included, make 58.
    EXPECT_EQ(linhas.size(), 64u - 6u);  // five empty lists and an empty raw answer
    EXPECT_EQ(linhas.back(), "********  Retorno sem tratamento FIM  ********");
}

TEST(RelatorioUltimaRZ, ListsValuesAndTheRawAnswer) {
    TFiscECFDadosRZ rz;
    // Three decimals go in and two come out, with points between the thousands: 1.234.567,89.
    rz.GrandeTotal = 1234567.891;
    rz.NumCRZ = 12;
    // The report shows the date alone; the 18:30 must not appear.
    rz.DataECF = EncodeDateTime({2026, 3, 15, 18, 30, 0});
    auto icms = std::make_unique<TFiscECFAliquota>();
    // No type is set, so the aliquot keeps its default and is printed as T under ICMS.
    icms->Indice = "01", icms->Aliquota = 18, icms->Total = 1000.5;
    // Ownership passes to rz, so icms must be filled before this call and not touched after it.
    rz.AdicionaAliquota(std::move(icms));
    auto iss = std::make_unique<TFiscECFAliquota>();
    // The type S is what sends this aliquot to the ISSQN section.
    iss->Indice = "04", iss->SetTipo('S'), iss->Aliquota = 5, iss->Total = 10;
    rz.AdicionaAliquota(std::move(iss));
    // New adds the entry to the list and returns a reference to it, so the fields are filled in
    // place.
    auto& forma = rz.MeiosDePagamento.New();
    forma.Indice = "01", forma.Descricao = "Dinheiro", forma.Total = 25;
    auto& cnf = rz.NaoFiscais.New();
    cnf.Indice = "01", cnf.Descricao = "SANGRIA", cnf.FormaPagamento = "01", cnf.Total = 3;
    auto& rg = rz.RelatoriosGerenciais.New();
    rg.Indice = "01", rg.Descricao = "GERAL";

    // The raw answer ends with a line break, which must not produce an empty line before the
    // closing mark.
    const auto linhas = RelatorioUltimaReducaoZ(rz, "[ECF]\r\nNumCRZ=12\r\n");
    EXPECT_EQ(linhas[0], "Data Impressora    : 15/03/2026");
    EXPECT_EQ(linhas[Linha(linhas, "Grande Total")], "Grande Total      : 1.234.567,89");
    EXPECT_EQ(linhas[Linha(linhas, "CRZ  : ")], "CRZ  : 12");
    const size_t i = Linha(linhas, "{ ICMS }");
    // The end of the range is exclusive: i + 1 up to i + 5 takes the four lines of the single
    // aliquot.
    EXPECT_EQ(std::vector<std::string>(linhas.begin() + i + 1, linhas.begin() + i + 5),
              (std::vector<std::string>{"Indice    : 01", "Tipo      : T", "Aliquota  : 18,00",
                                        "Total     : 1.000,50"}));
    EXPECT_EQ(linhas[Linha(linhas, "{ ISSQN }") + 2], "Tipo      : S");
    const size_t n = Linha(linhas, "{ TOTALIZADORES NÃO FISCAIS }");
    // Offset 1 is the index, 2 the description and 3 the form of payment.
    EXPECT_EQ(linhas[n + 3], "Forma Pagto: 01");
    EXPECT_EQ(linhas[Linha(linhas, "{ RELATÓRIO GERENCIAL }") + 2], "Descrição  : GERAL");
    const size_t m = Linha(linhas, "{ MEIOS DE PAGAMENTO }");
    EXPECT_EQ(linhas[m + 3], "Total      : 25,00");
    const size_t bruto = Linha(linhas, "********  Retorno sem tratamento INICIO");
    // Runs to the end of the report, so a line after the closing mark would also fail.
    EXPECT_EQ(std::vector<std::string>(linhas.begin() + bruto + 1, linhas.end()),
              (std::vector<std::string>{"[ECF]", "NumCRZ=12",
                                        "********  Retorno sem tratamento FIM  ********"}));
}

}  // namespace
}  // namespace zorv::test

namespace zorv::test {
namespace {

// The whole report of a filled record, line by line.
TEST(RelatorioUltimaRZ, AFilledRecordGivesExactlyTheseLines) {
    TFiscECFDadosRZ rz;
    // The totals printed below all differ, 1.000,01 to 22.000,22, as do the counters 101 to 112,
    // so two fields swapped in the report cannot go unnoticed.
    PreencheDadosRZ(rz);
    // Here the raw answer has no final line break, and its last line must still come out.
    const auto linhas = RelatorioUltimaReducaoZ(rz, "bruto 1\r\nbruto 2");
    // Indices appear as stored, "1" beside "02", without padding. Aliquots are grouped by type and
    // not by index: 01 and 03 stand under ICMS, 02 under ISSQN.
    const std::vector<std::string> esperadas = {
        "Data Impressora    : 15/03/2026",
        "Numero Série       : ZV0001",
        "Numero Série MFD   : MFD0002",
        "Numero ECF         : 007",
        "Numero Loja        : 03",
        "Numero COO Inicial : 000900",
        "{ REDUÇÃO Z }",
        "Data Movimento  : 14/03/2026",
        "",
        "{ CONTADORES }",
        "COO  : 101",
        "GNF  : 107",
        "CRO  : 104",
        "CRZ  : 105",
        "CCF  : 109",
        "CFD  : 102",
        "CDC  : 110",
        "GRG  : 106",
        "GNFC : 103",
        "CFC  : 108",
        "NCN  : 112",
        "CCDC : 111",
        "",
        "{ TOTALIZADORES }",
        "Grande Total      : 6.000,06",
        "VendaBruta        : 2.000,02",
        "CancelamentoICMS  : 16.000,16",
        "DescontoICMS      : 4.000,04",
        "CancelamentoISSQN : 1.000,01",
        "DescontoISSQN     : 12.000,12",
        "CancelamentoOPNF  : 13.000,13",
        "DescontoOPNF      : 15.000,15",
        "VendaLiquida      : 19.000,19",
        "AcrescimoICMS     : 3.000,03",
        "AcrescimoISSQN    : 7.000,07",
        "AcrescimoOPNF     : 14.000,14",
        "",
        "{ ICMS }",
        "Indice    : 01",
        "Tipo      : T",
        "Aliquota  : 18,00",
        "Total     : 125,40",
        "Indice    : 03",
        "Tipo      : T",
        "Aliquota  : 7,50",
        "Total     : 0,50",
        "TotalICMS         : 21.000,21",
        "SubstituicaoTributariaICMS: 10.000,10",
        "IsentoICMS                : 9.000,09",
        "NaoTributadoICMS          : 5.000,05",
        "",
        "{ ISSQN }",
        "Indice    : 02",
        "Tipo      : S",
        "Aliquota  : 5,00",
        "Total     : 30,00",
        "TotalISSQN        : 20.000,20",
        "SubstituicaoTributariaISSQN: 18.000,18",
        "IsentoISSQN                : 17.000,17",
        "NaoTributadoISSQN          : 8.000,08",
        "",
        "{ TOTALIZADORES NÃO FISCAIS }",
        "Indice     : 1",
        "Descrição  : SANGRIA",
        "Forma Pagto: 01",
        "Total      : 40,00",
        "Indice     : 02",
        "Descrição  : SUPRIMENTO",
        "Forma Pagto: 02",
        "Total      : 1.234,50",
        "TotalOperacaoNaoFiscal : 11.000,11",
        "",
        "{ RELATÓRIO GERENCIAL }",
        "Indice     : 01",
        "Descrição  : GERAL",
        "",
        "{ MEIOS DE PAGAMENTO }",
        "Indice     : 01",
        "Descrição  : Dinheiro",
        "Total      : 2.500,75",
        "Indice     : 2",
        "Descrição  : Cartao",
        "Total      : 99,90",
        "Total Troco : 22.000,22",
        "********  Retorno sem tratamento INICIO  ********",
        "bruto 1",
        "bruto 2",
        "********  Retorno sem tratamento FIM  ********",
    };
    // Compares length, order and text at once. The 58 lines of an empty report grow by 8 + 4 for
    // aliquots, 8 non-fiscal, 2 managerial, 6 payment and 2 raw lines, 88 in all.
    EXPECT_EQ(linhas, esperadas);
}

}  // namespace
}  // namespace zorv::test
