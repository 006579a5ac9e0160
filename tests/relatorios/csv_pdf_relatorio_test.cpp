// The report's files: the CSV read back as a spreadsheet would, and the PDF rendered page
// by page.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "core/number_format.h"
#include "data/data_fixture.h"
#include "relatorios/csv_relatorio.h"
#include "relatorios/semana_vendas.h"
#include "ui/pdf_relatorio.h"

namespace zorv::test {
namespace {

using LinhaCsv = std::vector<std::string>;

// A minimal reader of the file's dialect: ";" fields, quoted fields with doubled quotes,
// CR LF lines.
std::vector<LinhaCsv> LerCsv(const std::string& texto) {
    std::vector<LinhaCsv> linhas(1, LinhaCsv(1));
    bool aspas = false;
    for (size_t i = 0; i < texto.size(); ++i) {
        char c = texto[i];
        if (aspas) {
            if (c == '"' && i + 1 < texto.size() && texto[i + 1] == '"') {
                linhas.back().back() += '"';
                ++i;
            } else if (c == '"') {
                aspas = false;
            } else {
                linhas.back().back() += c;
            }
        } else if (c == '"') {
            aspas = true;
        } else if (c == ';') {
            linhas.back().emplace_back();
        } else if (c == '\r' && i + 1 < texto.size() && texto[i + 1] == '\n') {
            linhas.emplace_back(1);
            ++i;
        } else {
            linhas.back().back() += c;
        }
    }
    if (linhas.back() == LinhaCsv(1)) linhas.pop_back();
    return linhas;
}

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
    TConciliacaoDia dia;
    dia.Dia = EncodeDate(2026, 12, 10);
    dia.Impressora.VendaBruta = 45.90;
    dia.VendaBrutaGravada = 40.90;
    dia.DiferencaVendaBruta = 5;
    dia.Diferencas.push_back({});
    dia.Diferencas.back().Descricao = "Cupom impresso e não gravado: CCF 10; \"teste\"";
    GravarArquivoRelatorio(arquivo, CsvRelatorio(relatorio_, {dia}));

    std::string texto = ReadFile(arquivo);
    ASSERT_EQ(texto.substr(0, 3), "\xEF\xBB\xBF");
    std::vector<LinhaCsv> linhas = LerCsv(texto.substr(3));

    std::map<std::string, std::string> totais;
    for (size_t i = 1; i < linhas.size() && linhas[i].size() == 2; ++i)
        totais[linhas[i][0]] = linhas[i][1];
    EXPECT_EQ(linhas[0], (LinhaCsv{"Relatório de vendas", "07/12/2026", "13/12/2026"}));
    EXPECT_EQ(totais["Vendas"], "7");
    EXPECT_EQ(totais["Itens"], "11");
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
        for (++it; it != linhas.end() && !(it->size() == 1 && it->at(0).empty()); ++it)
            corpo.push_back(*it);
        return corpo;
    };
    for (const char* titulo : {"Hora", "Dia", "Forma de pagamento", "Operador"}) {
        double soma = 0;
        for (const auto& l : secao(titulo)) soma += StrToFloat(l.at(2));
        EXPECT_NEAR(soma, 188.40, 1e-9) << titulo;
    }
    EXPECT_EQ(secao("Hora").at(0), (LinhaCsv{"09", "2", "93,50"}));
    EXPECT_EQ(secao("Forma de pagamento").at(3), (LinhaCsv{"NÃO INFORMADA", "1", "16,90"}));
    EXPECT_EQ(secao("Mais vendidos por quantidade").at(0),
              (LinhaCsv{"1", "004", "AÇÚCAR 1KG", "6,000", "25,20"}));
    std::vector<LinhaCsv> conferencia = secao("Conferência com a impressora");
    ASSERT_EQ(conferencia.size(), 4u);
    EXPECT_EQ(conferencia[1], (LinhaCsv{"Venda bruta", "45,90", "40,90", "5,00"}));
    EXPECT_EQ(conferencia[3],
              (LinhaCsv{"Diferença", "Cupom impresso e não gravado: CCF 10; \"teste\""}));
}

TEST_F(ArquivosRelatorioTest, CsvToAFolderThatCannotBeMadeSaysSo) {
    home_.Write("arquivo", "x");
    try {
        GravarArquivoRelatorio(home_.File("arquivo/semana.csv"), "x");
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("Não foi possível gravar o arquivo "),
                  std::string::npos);
    }
}

// Renders each page of `pdf` with pdftoppm and returns, per page, whether it has any
// non-white pixel.
std::vector<bool> PaginasDesenhadas(const std::string& pdf, const std::string& pasta) {
    std::string comando = "pdftoppm -r 20 -gray '" + pdf + "' '" + pasta + "/pg'";
    EXPECT_EQ(std::system(comando.c_str()), 0);
    std::vector<std::string> imagens;
    for (const auto& e : std::filesystem::directory_iterator(pasta))
        if (e.path().extension() == ".pgm") imagens.push_back(e.path().string());
    std::sort(imagens.begin(), imagens.end());
    std::vector<bool> desenhadas;
    for (const auto& imagem : imagens) {
        std::ifstream in(imagem, std::ios::binary);
        std::string magica;
        int largura = 0, altura = 0, maximo = 0;
        in >> magica >> largura >> altura >> maximo;
        in.get();
        std::string pixels((std::istreambuf_iterator<char>(in)), {});
        EXPECT_EQ(magica, "P5");
        EXPECT_EQ(pixels.size(), static_cast<size_t>(largura * altura));
        // A4 portrait.
        EXPECT_NEAR(double(altura) / largura, 297.0 / 210.0, 0.02);
        desenhadas.push_back(std::any_of(pixels.begin(), pixels.end(), [](char p) {
            return static_cast<unsigned char>(p) < 128;
        }));
    }
    return desenhadas;
}

TEST_F(ArquivosRelatorioTest, PdfHasTablesChartsAndDaysOnDrawnA4Pages) {
    std::string arquivo = home_.File("semana.pdf");
    GerarPdfRelatorio(relatorio_, arquivo);
    ScratchDir paginas;
    EXPECT_EQ(PaginasDesenhadas(arquivo, paginas.path()), (std::vector<bool>{true, true, true}));
    std::string texto = ReadFile(arquivo);
    EXPECT_EQ(texto.substr(0, 5), "%PDF-");
}

TEST_F(ArquivosRelatorioTest, PdfToAFolderThatCannotBeMadeSaysSo) {
    home_.Write("arquivo", "x");
    EXPECT_THROW(GerarPdfRelatorio(relatorio_, home_.File("arquivo/semana.pdf")),
                 std::runtime_error);
}

}  // namespace
}  // namespace zorv::test
