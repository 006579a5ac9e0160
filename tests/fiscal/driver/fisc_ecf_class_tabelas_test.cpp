// The driver's tables: the aliquot code rules, the look-ups by description and index, the
// non-taxed totalisers and their sums, all over a driver whose tables the test fills.
#include <gtest/gtest.h>

#include "fiscal/fisc_ecf.h"
#include "support/scripted_ui_services.h"
#include "support/test_clocks.h"

namespace zorv::test {
namespace {

// Fake driver whose loaders fill the tables with fixed rows, so no printer is needed. Each loader
// calls the base version first, which leaves a fresh list, then appends. That is why a second load
// still ends with 6 aliquots and not 12.
class TDriverTabelas : public TFiscECFClass {
  public:
    explicit TDriverTabelas(TFiscECF* owner) : TFiscECFClass(owner) { fpModeloStr = "Tabelas"; }
    int cargasAliquotas = 0;

    void CarregaAliquotas() override {
        ++cargasAliquotas;
        TFiscECFClass::CarregaAliquotas();
        // The rows are picked for their clashes. Rate 18 is there as T and as S, with the T row
        // first, so a search without a type finds "01". Rate 7 exists only as S and 12 only as T,
        // and "TA" shows that an index need not be a number.
        struct {
            const char* indice;
            double taxa;
            char tipo;
        } const kTabela[] = {{"01", 18, 'T'}, {"02", 18, 'S'}, {"03", 5.5, 'T'},
                             {"04", 12, 'T'}, {"05", 7, 'S'},  {"TA", 25, 'T'}};
        for (const auto& t : kTabela) {
            auto& a = fpAliquotas->New();
            a.Indice = t.indice;
            a.Aliquota = t.taxa;
            a.SetTipo(t.tipo);
        }
    }
    void CarregaTotalizadoresNaoTributados() override {
        TFiscECFClass::CarregaTotalizadoresNaoTributados();
        // F1 comes from the base loader, so the F group runs from F1 to F3.
        for (const char* extra : {"F2", "F3"}) fpTotalizadoresNaoTributados->New().Indice = extra;
    }
    void CarregaFormasPagamento() override {
        TFiscECFClass::CarregaFormasPagamento();
        for (auto [indice, descricao] :
             {std::pair{"01", "DINHEIRO"}, {"02", "CHEQUE"}, {"03", "Cartão Crédito  "}}) {
            auto& f = fpFormasPagamento->New();
            f.Indice = indice;
            f.Descricao = descricao;
        }
    }
    // Fixed amounts that the totaliser test later finds in its sums: 10.5 lands in F1 and 4 in
    // IS1.
    double TotalSubstituicaoTributaria() override { return 10.5; }
    double TotalIsencao() override { return 2; }
    double TotalIsencaoISSQN() override { return 4; }
};

class Tabelas : public ::testing::Test {
  protected:
    void SetUp() override {
        // The factory is set before the model is chosen, so that the driver made for the component
        // is a TDriverTabelas whatever the model. The unchecked cast in driver() relies on this.
        ecf.FabricaDriver = [](TFiscECFModelo, TFiscECF& o) -> std::unique_ptr<TFiscECFClass> {
            return std::make_unique<TDriverTabelas>(&o);
        };
        ecf.SetModelo(ecfDaruma);
    }
    TDriverTabelas& driver() { return static_cast<TDriverTabelas&>(ecf.Driver()); }

    ScriptedUIServices ui;
    TFiscECF ecf{ui, TestClock(), TestMonotonicClock()};
};

struct CasoAliquota {
    const char* digitado;
    bool mfd;
    const char* codigo;    // the code afterwards
    const char* aliquota;  // index of the aliquot found; "" none
    const char* erro;      // message raised; "" none
};

// AchaICMSAliquota rewrites the code it is given, so each row checks both the code left behind and
// the aliquot found. F4 ends at F3 and F0 at F1, the two ends of the F group. A T or S in front of
// an index is only a marker: "T05" finds "05" although that row is of type S. After a rate the
// letter does filter, so "18S" gives "02" and "7T" fails.
TEST_F(Tabelas, AliquotCodeRules) {
    const CasoAliquota casos[] = {
        {"FF", false, "F1", "", ""},
        {"F", false, "F1", "", ""},
        {"F4", false, "F3", "", ""},
        {"F0", false, "F1", "", ""},
        {"I", false, "I1", "", ""},
        {"NN", false, "N1", "", ""},
        {"SI", true, "IS1", "", ""},
        {"SI", false, "IS1", "", "Aliquota inválida: IS1"},
        {"SF", true, "FS1", "", ""},
        {"FS", true, "FS1", "", ""},
        {"T05", false, "05", "05", ""},
        {"T99", false, "99", "", ""},
        {"S02", false, "02", "02", ""},
        {"TTA", false, "TA", "TA", ""},
        {"18", false, "01", "01", ""},
        {"18S", false, "02", "02", ""},
        {"18T", false, "01", "01", ""},
        {"5,5", false, "03", "03", ""},
        {"5.5", false, "03", "03", ""},
        {"7T", false, "7T", "", "Aliquota não encontrada: 7T"},
        {"ABC", false, "ABC", "", "Aliquota inválida: ABC"},
        {"", false, "", "", "Aliquota inválida: "},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.digitado);
        driver().MFD = c.mfd;
        // The table has to be loaded again after MFD changes, because IS1 is listed only when MFD
        // is true.
        ecf.CarregaTotalizadoresNaoTributados();
        std::string codigo = c.digitado;
        try {
            TFiscECFAliquota* a = driver().AchaICMSAliquota(codigo);
            // Reaching this line means nothing was raised, so a row that expects a message fails
            // here. For such a row the catch compares the message alone, which already carries the
            // rewritten code, as in "SI" giving IS1.
            EXPECT_STREQ(c.erro, "");
            // A null result is a valid outcome: "T99" leaves the code "99" with no aliquot and no
            // error.
            EXPECT_EQ(a ? a->Indice : "", c.aliquota);
            EXPECT_EQ(codigo, c.codigo);
        } catch (const EFiscECFCMDInvalido& e) {
            EXPECT_STREQ(e.what(), c.erro);
        }
    }
}

TEST_F(Tabelas, AliquotByRateRoundsAndFiltersByType) {
    // 17.999 is rounded before the comparison and so matches 18. The blank type accepts both rows
    // with that rate, and the first one wins.
    EXPECT_EQ(driver().AchaICMSAliquota(17.999, ' ')->Indice, "01");
    EXPECT_EQ(driver().AchaICMSAliquota(18, 's')->Indice, "02");
    EXPECT_EQ(driver().AchaICMSAliquota(18, 'X')->Indice, "01");  // anything else: any type
    // The only 12 in the table is of type T, so asking for S gives null and raises nothing.
    EXPECT_EQ(driver().AchaICMSAliquota(12, 'S'), nullptr);
    EXPECT_EQ(driver().AchaICMSIndice("ta")->Indice, "TA");
}

TEST_F(Tabelas, TablesLoadOnceThroughTheComponent) {
    // The first use loads the table and the index search after it reuses the list, so the counter
    // stays at 1. The command name in ComandoLOG shows that this implicit load also passed through
    // the component.
    driver().Aliquotas();
    driver().AchaICMSIndice("01");
    EXPECT_EQ(driver().cargasAliquotas, 1);
    EXPECT_EQ(ecf.ComandoLOG(), "CarregaAliquotas");
    ecf.CarregaAliquotas();  // loading again replaces the list
    EXPECT_EQ(driver().cargasAliquotas, 2);
    EXPECT_EQ(driver().Aliquotas().Count(), 6);
}

TEST_F(Tabelas, PaymentFormByDescription) {
    // By default the start of the description is enough, so "DINH" finds DINHEIRO. The second
    // argument asks for the whole text, the third ignores case and the fourth ignores accents.
    EXPECT_EQ(driver().AchaFPGDescricao("DINH")->Descricao, "DINHEIRO");
    EXPECT_EQ(driver().AchaFPGDescricao("DINH", true), nullptr);
    // Trailing blanks don't count, in the text searched for or in the table: "Cartão Crédito  " is
    // found below without them.
    EXPECT_EQ(driver().AchaFPGDescricao("dinheiro  ", true)->Indice, "01");
    EXPECT_EQ(driver().AchaFPGDescricao("dinheiro", true, false), nullptr);
    EXPECT_EQ(driver().AchaFPGDescricao("CARTAO CREDITO", true, true, false), nullptr);
    EXPECT_EQ(driver().AchaFPGDescricao("CARTAO CREDITO", true, true, true)->Indice, "03");
    EXPECT_EQ(driver().AchaFPGIndice("02")->Descricao, "CHEQUE");
    // The index is compared as text, so "2" is not "02".
    EXPECT_EQ(driver().AchaFPGIndice("2"), nullptr);
}

TEST_F(Tabelas, NonTaxedTotalisersAndTheirSums) {
    driver().MFD = false;
    ecf.CarregaTotalizadoresNaoTributados();
    EXPECT_EQ(driver().AchaTotalizadorNaoTributadoIndice("IS1"), nullptr);
    driver().MFD = true;
    ecf.CarregaTotalizadoresNaoTributados();
    ASSERT_NE(driver().AchaTotalizadorNaoTributadoIndice("is1"), nullptr);
    EXPECT_EQ(driver().AchaTotalizadorNaoTributadoIndice("IS1")->Tipo(), 'S');
    EXPECT_EQ(driver().AchaTotalizadorNaoTributadoIndice("F1")->Tipo(), 'T');

    // Reading the totals puts 10.5 in F1, and F2 is then set to 1 by hand. The sum for "f" is 10.5
    // + 1 = 11.5, which shows that case is ignored.
    driver().LerTotaisTotalizadoresNaoTributados();
    driver().AchaTotalizadorNaoTributadoIndice("F2")->Total = 1;
    EXPECT_DOUBLE_EQ(driver().SomaTotalizadorNaoTributado("f"), 11.5);  // F1 + F2, not FS1
    EXPECT_DOUBLE_EQ(driver().SomaTotalizadorNaoTributado("IS"), 4);
    EXPECT_DOUBLE_EQ(driver().SomaTotalizadorNaoTributado("N"), 0);
}

}  // namespace
}  // namespace zorv::test
