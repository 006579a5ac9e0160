// The report's files: the CSV read back as a spreadsheet would, and the PDF rendered page
// by page.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "core/number_format.h"
#include "dados/data_fixture.h"
#include "relatorios/arquivos_relatorio.h"
#include "relatorios/csv_relatorio.h"
#include "relatorios/semana_vendas.h"
#include "ui/pdf_relatorio.h"

namespace zorv::test {
namespace {

// Each test gets a fresh database with the known week and a report over all seven days of it,
// computed before the test body runs.
class ArquivosRelatorioTest : public DataTest {
  protected:
    void SetUp() override {
        dm_ = NewDM1();
        dm_->AbrirProdutosEClientes();
        GravarSemana(dm_->ABSDatabase1.Motor());
        relatorio_ = GerarRelatorioVendas(dm_->ABSDatabase1.Motor(),
                                          PeriodoDasDatas("07/12/2026", "13/12/2026"));
    }
    std::unique_ptr<TDM1> dm_;
    TRelatorioVendas relatorio_;
};

TEST_F(ArquivosRelatorioTest, CsvReadsBackWithTheReportsFigures) {
    std::string arquivo = home_.File("semana.csv");
    // Filled in by hand instead of through ConciliarDia, so this test depends only on how the day
    // is written out.
    TConciliacaoDia dia;
    dia.Dia = EncodeDate(2026, 12, 10);
    dia.Impressora.VendaBruta = 45.90;
    dia.VendaBrutaGravada = 40.90;
    dia.DiferencaVendaBruta = 5;
    dia.Diferencas.push_back({});
    // The semicolon and the quotes are there to force quoting; written bare, the text would split
    // into two fields.
    dia.Diferencas.back().Descricao = "Cupom impresso e não gravado: CCF 10; \"teste\"";
    GravarArquivoRelatorio(arquivo, CsvRelatorio(relatorio_, {dia}));

    std::string texto = ReadFile(arquivo);
    // The UTF-8 byte order mark is cut off before parsing, or it would become part of the first
    // field.
    ASSERT_EQ(texto.substr(0, 3), "\xEF\xBB\xBF");
    std::vector<LinhaCsv> linhas = LerCsv(texto.substr(3));

    std::map<std::string, std::string> totais;
    // The title line has three fields, so reading starts after it. The totals are the two-field
    // lines that follow, and the first line of another width ends them, which keeps two-field rows
    // of later sections out of the map.
    for (size_t i = 1; i < linhas.size() && linhas[i].size() == 2; ++i)
        totais[linhas[i][0]] = linhas[i][1];
    EXPECT_EQ(linhas[0], (LinhaCsv{"Relatório de vendas", "07/12/2026", "13/12/2026"}));
    EXPECT_EQ(totais["Vendas"], "7");
    EXPECT_EQ(totais["Itens"], "11");
    // The figures hang together: 191,00 − 2,60 = 188,40, and 188,40 / 7 sales = 26,91. The
    // cancelled sale is in none of them and is counted apart.
    EXPECT_EQ(totais["Total bruto"], "191,00");
    EXPECT_EQ(totais["Descontos"], "2,60");
    EXPECT_EQ(totais["Total líquido"], "188,40");
    EXPECT_EQ(totais["Ticket médio"], "26,91");
    EXPECT_EQ(totais["Vendas canceladas"], "1");
    EXPECT_EQ(totais["Total cancelado"], "31,80");

    // Each section: its heading, then its rows; the amounts add up to the net total.
    auto secao = [&](const std::string& titulo) {
        std::vector<LinhaCsv> corpo;
        auto it = std::find_if(linhas.begin(), linhas.end(),
                               [&](const LinhaCsv& l) { return l[0] == titulo; });
        EXPECT_NE(it, linhas.end()) << titulo;
        // The first step skips the heading, so at(0) is the first row below it. A blank line reads
        // back from LerCsv as one empty field, and that ends the section.
        for (++it; it != linhas.end() && !(it->size() == 1 && it->at(0).empty()); ++it)
            corpo.push_back(*it);
        return corpo;
    };
    for (const char* titulo : {"Hora", "Dia", "Forma de pagamento", "Operador"}) {
        double soma = 0;
        // The third field is the amount. Every section splits the same seven sales, so one
        // dropped, counted twice or taken from the cancelled ones breaks the sum.
        for (const auto& l : secao(titulo)) soma += StrToFloat(l.at(2));
        EXPECT_NEAR(soma, 188.40, 1e-9) << titulo;
    }
    EXPECT_EQ(secao("Hora").at(0), (LinhaCsv{"09", "2", "93,50"}));
    // A sale without a payment method gets a row of its own; leaving it out would make this
    // section fall short of the net total by 16,90.
    EXPECT_EQ(secao("Forma de pagamento").at(3), (LinhaCsv{"NÃO INFORMADA", "1", "16,90"}));
    // Rank, code, name, quantity with three decimals, and amount: 6 units at 4,20 make 25,20.
    EXPECT_EQ(secao("Mais vendidos por quantidade").at(0),
              (LinhaCsv{"1", "004", "AÇÚCAR 1KG", "6,000", "25,20"}));
    std::vector<LinhaCsv> conferencia = secao("Conferência com a impressora");
    ASSERT_EQ(conferencia.size(), 4u);
    EXPECT_EQ(conferencia[1], (LinhaCsv{"Venda bruta", "45,90", "40,90", "5,00"}));
    EXPECT_EQ(conferencia[3],
              (LinhaCsv{"Diferença", "Cupom impresso e não gravado: CCF 10; \"teste\""}));
}

TEST_F(ArquivosRelatorioTest, CsvToAFolderThatCannotBeMadeSaysSo) {
    // A plain file takes the name the folder would need, so creating the folder fails whatever the
    // user's permissions are.
    home_.Write("arquivo", "x");
    try {
        GravarArquivoRelatorio(home_.File("arquivo/semana.csv"), "x");
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        // Only the fixed part of the message is compared.
        EXPECT_NE(std::string(e.what()).find("Não foi possível gravar o arquivo "),
                  std::string::npos);
    }
}

TEST_F(ArquivosRelatorioTest, PdfHasTablesChartsAndDaysOnDrawnA4Pages) {
    std::string arquivo = home_.File("semana.pdf");
    GerarPdfRelatorio(relatorio_, arquivo);
    // PaginasDesenhadas picks up every .pgm in the folder it is given, so the pages get a folder
    // to themselves.
    ScratchDir paginas;
    // The vector's length checks the page count as well; a blank page would give false in its
    // place.
    EXPECT_EQ(PaginasDesenhadas(arquivo, paginas.path()), (std::vector<bool>{true, true, true}));
    std::string texto = ReadFile(arquivo);
    EXPECT_EQ(texto.substr(0, 5), "%PDF-");
}

// A word of a PDF page with its box, in points.
struct PalavraPdf {
    std::string texto;
    // y grows downwards from the top of the page, so a word on a lower row has the larger yMin.
    double xMin, yMin, xMax, yMax;
};

// The words of the first page of `pdf`, as pdftotext places them.
std::vector<PalavraPdf> PalavrasPrimeiraPagina(const std::string& pdf, const std::string& html) {
    // With -bbox each word comes out as an element carrying its coordinates; -f and -l limit the
    // output to page 1.
    std::string comando = "pdftotext -bbox -f 1 -l 1 '" + pdf + "' '" + html + "'";
    EXPECT_EQ(std::system(comando.c_str()), 0);
    std::ifstream in(html);
    std::string texto((std::istreambuf_iterator<char>(in)), {});
    // Groups 1 to 4 are the box and group 5 the text. The raw string needs its own delimiter
    // because the pattern itself contains a parenthesis followed by a quote.
    static const std::regex palavra(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    std::vector<PalavraPdf> palavras;
    for (std::sregex_iterator it(texto.begin(), texto.end(), palavra), fim; it != fim; ++it)
        palavras.push_back({(*it)[5], std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]),
                            std::stod((*it)[4])});
    return palavras;
}

// 210 mm at 72 points to the inch: 210 / 25,4 × 72.
constexpr double kLarguraA4Pontos = 595.28;

// The headings of the number columns end where the numbers below them end.
TEST_F(ArquivosRelatorioTest, PdfNumberHeadingsAlignWithTheirNumbers) {
    std::string arquivo = home_.File("semana.pdf");
    GerarPdfRelatorio(relatorio_, arquivo);
    const std::vector<PalavraPdf> palavras =
        PalavrasPrimeiraPagina(arquivo, home_.File("semana.html"));
    // The decimal comma is required, so plain counts such as "7" are not taken for amounts or
    // quantities.
    static const std::regex numero(R"re([\d.]+,\d+)re");
    int titulos = 0;
    for (const PalavraPdf& titulo : palavras) {
        // Headings of number columns, right of the first column (where "Total líquido" is
        // the totals' label).
        if (titulo.texto != "Quantidade" && titulo.texto != "líquido") continue;
        // Anything starting left of about 198 points belongs to the first column.
        if (titulo.xMin < kLarguraA4Pontos / 3) continue;
        ++titulos;
        SCOPED_TRACE(titulo.texto + " at " + std::to_string(titulo.yMin));
        // The number on the next row whose end is nearest to the heading's.
        const double altura = titulo.yMax - titulo.yMin;
        // Stays this large when no number is found below the heading, so a missing row fails the
        // check instead of passing it.
        double distancia = 1e9;
        // Only words starting within one heading height below the heading are considered. Right
        // edges are compared because the columns are right-aligned, and the minimum picks the
        // heading's own column among the numbers of that row.
        for (const PalavraPdf& p : palavras)
            if (p.yMin > titulo.yMax && p.yMin < titulo.yMax + altura &&
                std::regex_match(p.texto, numero))
                distancia = std::min(distancia, std::abs(p.xMax - titulo.xMax));
        EXPECT_LT(distancia, 1.5);
    }
    // Without this count, a page on which no heading was recognised would pass with nothing
    // compared.
    EXPECT_EQ(titulos, 4);  // two payment/operator tables and two product tables
}

TEST_F(ArquivosRelatorioTest, PdfToAFolderThatCannotBeMadeSaysSo) {
    home_.Write("arquivo", "x");
    EXPECT_THROW(GerarPdfRelatorio(relatorio_, home_.File("arquivo/semana.pdf")),
                 std::runtime_error);
}

}  // namespace
}  // namespace zorv::test
