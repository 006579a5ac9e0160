// A week of a shop's sales made at the till on the printer emulator, each at its own moment
// of the week: fiscal coupons and "ORÇAMENTO" receipts, one coupon cancelled by F8, two
// operators, three payment forms, the printer's Z issued at the end of each day. Every figure
// of the report, the CSV read back, the PDF rendered, and each day checked against its Z.
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "core/config_store.h"
#include "core/number_format.h"
#include "relatorios/arquivos_relatorio.h"
#include "relatorios/conciliacao_ecf.h"
#include "relatorios/csv_relatorio.h"
#include "relatorios/relatorio_vendas.h"
#include "venda/resolucao_vendas.h"
#include "venda/venda_em_curso.h"
#include "support/caixa_ecf_teste.h"
#include "ui/pdf_relatorio.h"
#include "zorvecf-relatorios/executa_relatorios.h"

namespace zorv::test {
namespace {

// Values are text as the till shows them, with a decimal comma and three decimals in the quantity.
// The total is given and not worked out, so it must be changed together with quantity or price.
struct ItemCaixa {
    const char* codigo;
    const char* nome;
    const char* qtde;
    const char* preco;
    const char* total;
};
constexpr ItemCaixa kArroz{"001", "ARROZ 5KG", "1,000", "25,00", "25,00"};
constexpr ItemCaixa kArroz2{"001", "ARROZ 5KG", "2,000", "25,00", "50,00"};
constexpr ItemCaixa kFeijao{"002", "FEIJAO 1KG", "1,000", "8,50", "8,50"};
constexpr ItemCaixa kFeijao2{"002", "FEIJAO 1KG", "2,000", "8,50", "17,00"};
constexpr ItemCaixa kCafe{"003", "CAFE 500G", "1,000", "15,90", "15,90"};
constexpr ItemCaixa kCafe2{"003", "CAFE 500G", "2,000", "15,90", "31,80"};
constexpr ItemCaixa kAcucar2{"004", "AÇÚCAR 1KG", "2,000", "4,20", "8,40"};
constexpr ItemCaixa kAcucar3{"004", "AÇÚCAR 1KG", "3,000", "4,20", "12,60"};

// These texts go into the sale whole, code included, and come back as the group keys of
// PorFormaPagamento.
constexpr char kDinheiro[] = "01- DINHEIRO";
constexpr char kCredito[] = "02- CARTÃO CRÉDITO";
constexpr char kDebito[] = "03- CARTÃO DÉBITO";

// A sale with fiscal false is made as an "ORÇAMENTO" receipt: it counts in the report but not in
// the printer's Z. Rows are filled by position, so the order of the fields matters.
struct VendaCaixa {
    int dia, hora, minuto;  // of December 2026
    const char* operador;
    const char* forma;
    bool fiscal;
    const char* desconto;
    const char* pago;
    bool cancelarComF8;
    std::vector<ItemCaixa> itens;
};

// Monday 07/12 to Sunday 13/12. Not cancelled: 6 sales, 9 items, gross 178,30, discounts
// 2,60, net 175,70; cancelled: 1 of 31,80.
const std::vector<VendaCaixa> kSemana = {
    {7, 9, 15, "ANA", kDinheiro, true, "0,00", "60,00", false, {kArroz2, kFeijao}},
    {7, 10, 40, "BETO", kCredito, true, "0,00", "15,90", false, {kCafe}},
    {8, 9, 5, "ANA", kDinheiro, true, "2,60", "35,00", false, {kAcucar3, kArroz}},
    {8, 15, 30, "BETO", kDebito, false, "0,00", "17,00", false, {kFeijao2}},
    {9, 10, 10, "ANA", kCredito, true, "0,00", "31,80", true, {kCafe2}},
    {10, 15, 45, "BETO", kDinheiro, true, "0,00", "50,00", false, {kArroz, kCafe}},
    {12, 10, 20, "ANA", kDebito, false, "0,00", "8,40", false, {kAcucar2}},
};

// What each day's Z reports: gross sales and cancellations.
const std::map<int, std::pair<double, double>> kZPorDia = {
    {7, {74.40, 0}}, {8, {37.60, 0}}, {9, {31.80, 31.80}}, {10, {40.90, 0}}};

class SemanaCaixaECF : public CaixaECFTeste {
  protected:
    // Code that asks for the current time gets the test's clock, so each sale and each Z is
    // stamped with its moment of the week.
    SemanaCaixaECF() { SetClock(&relogio_); }
    // The destructor's body runs before the base class is taken down, so the clock is unset while
    // relogio_ still exists.
    ~SemanaCaixaECF() override { SetClock(nullptr); }

    void Momento(int dia, int hora, int minuto) {
        relogio_.Definir(EncodeDateTime({2026, 12, dia, hora, minuto}));
    }

    // Makes one sale the way the till does: set the moment, fill the sale, print through the
    // button's own handler, then cancel if the row asks for it. The ASSERT inside ends only this
    // method, so the caller wraps the call in ASSERT_NO_FATAL_FAILURE.
    void Vender(Caixa& caixa, const VendaCaixa& v) {
        Momento(v.dia, v.hora, v.minuto);
        TVendaEmCurso venda;
        for (const ItemCaixa& i : v.itens)
            venda.Adicionar({i.codigo, i.nome, "UN", i.qtde, i.preco, i.total, "II"});
        venda.Totais.Desconto = ValorDoTexto(v.desconto);
        // The net follows from the discount, so it is worked out after it: 37,60 - 2,60 = 35,00
        // for the first sale of the 8th.
        venda.Totais.RecalcularLiquido();
        venda.Totais.VlrPago = ValorDoTexto(v.pago);
        // A copy, so that choosing coupon or receipt for this sale leaves the fixture's settings
        // alone.
        TMainSettings settings = settings_;
        settings.UtilizaImpressoraFiscal = v.fiscal;
        // The answer has to be queued before the click, which asks the question while it runs.
        ui_.answers.push_back(MsgAnswer::Yes);  // "Confirma a impressão?"
        TVendaNaTela tela{venda, "", "", v.forma, false, nullptr};
        ASSERT_EQ(BitBtnImprimeCupomClick(
                      *caixa.dm, ui_, relogio_, settings, v.operador, tela, *caixa.ecf,
                      [&](const TOrcamento& orcamento, bool) { orcamentos_.push_back(orcamento); }),
                  TResultadoImpressao::Concluida)
            << ui_.LastMessage();
        // Comes directly after its own sale, while that coupon is still the latest one on the
        // printer.
        if (v.cancelarComF8) CancelarCupomERegistro(ui_, *caixa.dm, *caixa.ecf);
    }

    // The day's Z at 22:00, then its figures as the printer stored them, checked against the
    // stored coupons of that day.
    TConciliacaoDia FecharDia(Caixa& caixa, int dia) {
        Momento(dia, 22, 0);
        TFiscECF& f = *caixa.fisc;
        // The Z must be issued first, since the next line reads the figures of the last one.
        f.ReducaoZ();
        return ConciliarDia(caixa.dm->ABSDatabase1.Motor(), DadosDaUltimaReducaoZ(f));
    }

    std::vector<TOrcamento> orcamentos_;
};

// Totals become text with two decimals, so the tiny errors of adding doubles do not break the
// comparisons.
std::vector<std::pair<std::string, std::pair<long long, std::string>>> Linhas(
    const std::vector<TLinhaAgrupada>& grupo) {
    std::vector<std::pair<std::string, std::pair<long long, std::string>>> linhas;
    for (const auto& l : grupo)
        linhas.push_back({l.Chave, {l.Vendas, FormatFloat("0.00", l.Total)}});
    return linhas;
}

TEST_F(SemanaCaixaECF, ReportsAndDaysAgainstTheZOfAWeekSoldAtTheTill) {
    std::unique_ptr<Caixa> caixa = AbrirCaixa();
    std::vector<TConciliacaoDia> conciliacoes;
    for (size_t i = 0; i < kSemana.size(); ++i) {
        ASSERT_NO_FATAL_FAILURE(Vender(*caixa, kSemana[i]));
        const int dia = kSemana[i].dia;
        // The first test keeps the second from reading past the end. The list must stay in order
        // of day: with two sales on the 7th, only the second one closes the day.
        const bool ultimaDoDia = i + 1 == kSemana.size() || kSemana[i + 1].dia != dia;
        // The 12th has only a receipt and no entry in kZPorDia, so its day stays open on the
        // printer. The command line check at the end relies on that.
        if (ultimaDoDia && kZPorDia.count(dia)) conciliacoes.push_back(FecharDia(*caixa, dia));
    }

    // Each day with coupons agrees with its Z.
    ASSERT_EQ(conciliacoes.size(), kZPorDia.size());
    for (const TConciliacaoDia& c : conciliacoes) {
        SCOPED_TRACE(DateToStr(c.Dia));
        const auto& [bruta, canceladas] = kZPorDia.at(DecodeDateTime(c.Dia).day);
        // The Z's gross is before discounts and cancellations and leaves receipts out. The 8th
        // gives 37,60 without the receipt of 17,00, and the 9th gives 31,80 both as sold and as
        // cancelled.
        EXPECT_NEAR(c.Impressora.VendaBruta, bruta, 0.005);
        EXPECT_NEAR(c.Impressora.TotalCancelamentos, canceladas, 0.005);
        EXPECT_NEAR(c.VendaBrutaGravada, bruta, 0.005);
        EXPECT_TRUE(c.Confere());
        EXPECT_TRUE(c.Diferencas.empty());
    }
    // Only the receipts of the 8th and the 12th reach the callback; the coupons go to the printer.
    EXPECT_EQ(orcamentos_.size(), 2u);

    // The report joins what the Zs keep apart: their gross of 184,70, less 31,80 cancelled, plus
    // receipts of 17,00 and 8,40, makes 178,30.
    TRelatorioVendas r = GerarRelatorioVendas(caixa->dm->ABSDatabase1.Motor(),
                                              PeriodoDasDatas("07/12/2026", "13/12/2026"));
    EXPECT_EQ(r.Totais.Vendas, 6);
    EXPECT_EQ(r.Totais.Itens, 9);
    EXPECT_NEAR(r.Totais.TotalBruto, 178.30, 1e-9);
    EXPECT_NEAR(r.Totais.Descontos, 2.60, 1e-9);
    EXPECT_NEAR(r.Totais.TotalLiquido, 175.70, 1e-9);
    EXPECT_NEAR(r.Totais.TicketMedio, 29.28, 1e-9);  // to the cent
    EXPECT_EQ(r.Totais.Canceladas, 1);
    EXPECT_NEAR(r.Totais.TotalCancelado, 31.80, 1e-9);

    using L = std::vector<std::pair<std::string, std::pair<long long, std::string>>>;
    // The cancelled coupon was sold at 10:10, so hour 10 holds only 15,90 + 8,40 = 24,30.
    EXPECT_EQ(Linhas(r.PorHora),
              (L{{"09", {2, "93,50"}}, {"10", {2, "24,30"}}, {"15", {2, "57,90"}}}));
    EXPECT_EQ(Linhas(r.PorDia), (L{{"07/12/2026", {2, "74,40"}},
                                   {"08/12/2026", {2, "52,00"}},
                                   {"09/12/2026", {0, "0,00"}},
                                   {"10/12/2026", {1, "40,90"}},
                                   {"11/12/2026", {0, "0,00"}},
                                   {"12/12/2026", {1, "8,40"}},
                                   {"13/12/2026", {0, "0,00"}}}));
    // Ordered by total, which puts debit ahead of credit. Counting the cancelled coupon would
    // raise credit to 47,70 and swap the two.
    EXPECT_EQ(Linhas(r.PorFormaPagamento),
              (L{{kDinheiro, {3, "134,40"}}, {kDebito, {2, "25,40"}}, {kCredito, {1, "15,90"}}}));
    EXPECT_EQ(Linhas(r.PorOperador), (L{{"ANA", {3, "101,90"}}, {"BETO", {3, "73,80"}}}));
    std::vector<std::string> porValor, porQuantidade;
    for (const auto& p : r.ProdutosPorValor)
        porValor.push_back(p.Nome + " " + FormatFloat("0.00", p.Total));
    for (const auto& p : r.ProdutosPorQuantidade)
        porQuantidade.push_back(p.Nome + " " + FormatFloat("0.000", p.Quantidade));
    // The two rankings differ on purpose: sugar is last by value with 21,00 but first by quantity
    // with 5.
    EXPECT_EQ(porValor, (std::vector<std::string>{"ARROZ 5KG 100,00", "CAFE 500G 31,80",
                                                  "FEIJAO 1KG 25,50", "AÇÚCAR 1KG 21,00"}));
    EXPECT_EQ(porQuantidade, (std::vector<std::string>{"AÇÚCAR 1KG 5,000", "ARROZ 5KG 4,000",
                                                       "FEIJAO 1KG 3,000", "CAFE 500G 2,000"}));

    // The CSV read back carries the same totals and the four days' checks.
    const std::string csv = home_.File("semana.csv");
    GravarArquivoRelatorio(csv, CsvRelatorio(r, conciliacoes));
    const std::string texto = ReadFile(csv);
    // The file opens with the UTF-8 byte order mark. It is cut off before parsing, or it would
    // stick to the first field.
    ASSERT_EQ(texto.substr(0, 3), "\xEF\xBB\xBF");
    std::map<std::string, std::string> totais;
    int conferencias = 0;
    for (const LinhaCsv& l : LerCsv(texto.substr(3))) {
        // The first two-column row with a given label wins, so a later row with the same label
        // cannot replace a total.
        if (l.size() == 2 && !totais.count(l[0])) totais[l[0]] = l[1];
        // Each checked day adds one four-column row with this label, so counting them counts the
        // days.
        if (l.size() == 4 && l[0] == "Venda bruta") ++conferencias;
    }
    EXPECT_EQ(totais["Vendas"], "6");
    EXPECT_EQ(totais["Itens"], "9");
    EXPECT_EQ(totais["Total bruto"], "178,30");
    EXPECT_EQ(totais["Descontos"], "2,60");
    EXPECT_EQ(totais["Total líquido"], "175,70");
    EXPECT_EQ(totais["Ticket médio"], "29,28");
    EXPECT_EQ(totais["Total cancelado"], "31,80");
    EXPECT_EQ(conferencias, 4);

    // The PDF: every page drawn on A4.
    const std::string pdf = home_.File("semana.pdf");
    GerarPdfRelatorio(r, pdf);
    ScratchDir paginas;
    const std::vector<bool> desenhadas = PaginasDesenhadas(pdf, paginas.path());
    // Also guards the next check, since all_of is true for an empty list.
    EXPECT_GE(desenhadas.size(), 2u);
    EXPECT_TRUE(std::all_of(desenhadas.begin(), desenhadas.end(), [](bool d) { return d; }));

    // The command line prints the same totals first, then checks the printer's days.
    caixa.reset();  // the till lets go of the printer
    // The command line run takes its printer settings from the ini file, not from the fixture's
    // settings_, so they are written before it starts.
    for (const auto& [chave, valor] : {std::pair{"UtilizaImpressoraFiscal", "S"},
                                       {"ImprFiscal", "ecfBematech"},
                                       {"ECF_Porta", "1"}})
        GravarConfiguracao(IniFile(), "Config", valor, chave);
    std::ostringstream out, err;
    ASSERT_EQ(relatorios_cli::Executa({"--de", "07/12/2026", "--ate", "13/12/2026", "--conferir"},
                                      out, err, {}),
              0)
        << err.str();
    const std::string saida = out.str();
    // Cuts the output at the end of the line holding "líquido", which leaves exactly the first
    // three lines to compare.
    EXPECT_EQ(saida.substr(0, saida.find("\n", saida.find("líquido"))),
              "Vendas: 6\nItens: 9\nTotal líquido: R$ 175,70");
    // The printer's open day (12/12, no coupons) and the day of its last Z (10/12).
    EXPECT_NE(saida.find("Conferência com a impressora\nDia 12/12/2026\n"), std::string::npos);
    EXPECT_NE(saida.find("Dia 10/12/2026\nVenda bruta: impressora R$ 40,90, gravado R$ 40,90"),
              std::string::npos);
    EXPECT_EQ(saida.find("NÃO confere"), std::string::npos);
    // Only the printer's days within the period are checked.
    std::ostringstream outDias, errDias;
    ASSERT_EQ(relatorios_cli::Executa({"--de", "08/12/2026", "--ate", "11/12/2026", "--conferir"},
                                      outDias, errDias, {}),
              0)
        << errDias.str();
    const std::string dias = outDias.str();
    // The 10th lies inside 08/12 to 11/12; the open day, the 12th, comes after the end and must
    // not appear.
    EXPECT_NE(dias.find("Dia 10/12/2026"), std::string::npos);
    EXPECT_EQ(dias.find("Dia 12/12/2026"), std::string::npos);
}

}  // namespace
}  // namespace zorv::test
