// The base's neutral values, its not-implemented error, and the composite operations built on
// the primitive ones: state repair, the can-open test, whole non-fiscal vouchers, reports
// with copies, cash withdrawal, line-by-line printing and the values parsed from readings.
#include <gtest/gtest.h>

#include "core/clock.h"
#include "fiscal/device/fisc_device.h"
#include "fiscal/fisc_ecf.h"
#include "support/manual_clock.h"
#include "support/scripted_ui_services.h"
#include "support/test_clocks.h"

namespace zorv::test {
namespace {

// A printer whose state the test sets; every operation is recorded and moves the state the
// way a printer would.
class TDriverEstado : public TFiscECFClass {
  public:
    // The model name turns up in the texts checked below, as in "A impressora Estado requer
    // Leitura X".
    explicit TDriverEstado(TFiscECF* owner) : TFiscECFClass(owner) { fpModeloStr = "Estado"; }

    TFiscECFEstado estado = estLivre;
    std::vector<std::string> chamadas;
    // How many of the next ReducaoZ calls fail. The count goes on below zero, which also means
    // success.
    int falhasReducaoZ = 0;
    // Compared with the whole recorded text, arguments included, so a failing payment is set as
    // "EfetuaPagamento 01" and not as "EfetuaPagamento".
    std::string falhaEm;  // operation that raises
    TFiscECFLinhas leitura;

    // Records before it throws, so a failed operation still shows in chamadas.
    void Registra(const std::string& nome) {
        chamadas.push_back(nome);
        if (nome == falhaEm) throw EFiscECFErro("falha em " + nome);
    }
    TFiscECFEstado Estado() override { return estado; }
    void FechaRelatorio() override {
        Registra("FechaRelatorio");
        estado = estLivre;
    }
    // Does not go through Registra, so falhaEm has no effect here; failures are counted by
    // falhasReducaoZ. A failed call is recorded and leaves the state as it was.
    void ReducaoZ(TDateTime) override {
        chamadas.push_back("ReducaoZ");
        if (falhasReducaoZ-- > 0) throw EFiscECFErro("cupom aberto");
        estado = estLivre;
    }
    // A pending Z outlasts the cancelled coupon, so the state repair has to print the Z again
    // after this call.
    void CancelaCupom() override {
        Registra("CancelaCupom");
        if (estado != estRequerZ) estado = estLivre;
    }
    void LeituraX() override {
        Registra("LeituraX");
        estado = estLivre;
    }
    void CancelaNaoFiscal() override { Registra("CancelaNaoFiscal"); }
    void FechaNaoFiscal(const std::string&, int) override { Registra("FechaNaoFiscal"); }
    void AbreNaoFiscal(const std::string&, const std::string&, const std::string&) override {
        Registra("AbreNaoFiscal");
    }
    // The value is recorded without its decimals: 10 gives "10", and 10.9 would too.
    void RegistraItemNaoFiscal(const std::string& cnf, double valor, const std::string&) override {
        Registra("RegistraItemNaoFiscal " + cnf + " " + std::to_string(static_cast<int>(valor)));
    }
    void SubtotalizaCupom(double, const std::string&) override { Registra("Subtotaliza"); }
    void EfetuaPagamento(const std::string& fpg, double, const std::string&, bool, int) override {
        Registra("EfetuaPagamento " + fpg);
    }
    void FechaCupom(const std::string&, int) override { Registra("FechaCupom"); }
    void LinhaRelatorioGerencial(const std::string& linha, int) override {
        Registra("Linha " + linha);
    }
    void LinhaCupomVinculado(const std::string& linha) override { Registra("Vinculado " + linha); }
    void PulaLinhas(int n) override { Registra("PulaLinhas " + std::to_string(n)); }
    void CortaPapel(bool) override { Registra("CortaPapel"); }
    // Adds the voucher SA, "Sangria", to what the base class loads. Together with the payment form
    // 01, "Dinheiro", below, it gives the lookups by description something to find.
    void CarregaComprovantesNaoFiscais() override {
        TFiscECFClass::CarregaComprovantesNaoFiscais();
        auto& c = fpComprovantesNaoFiscais->New();
        c.Indice = "SA";
        c.Descricao = "Sangria";
    }
    void CarregaFormasPagamento() override {
        TFiscECFClass::CarregaFormasPagamento();
        auto& f = fpFormasPagamento->New();
        f.Indice = "01";
        f.Descricao = "Dinheiro";
    }
    // Both serial readings return the text the test put in leitura, whatever range is asked for.
    void LeituraXSerial(TFiscECFLinhas& linhas) override { linhas = leitura; }
    void LeituraMemoriaFiscalSerial(int, int, TFiscECFLinhas& linhas, bool) override {
        linhas = leitura;
    }
};

class Compostos : public ::testing::Test {
  protected:
    // The factory must be in place before SetModelo, as driver() casts to TDriverEstado without a
    // check. The pause is set to 0 so that reports with copies do not wait between them. The
    // component is not activated: the state comes from the test driver's field.
    void SetUp() override {
        ecf.FabricaDriver = [](TFiscECFModelo, TFiscECF& o) -> std::unique_ptr<TFiscECFClass> {
            return std::make_unique<TDriverEstado>(&o);
        };
        ecf.SetModelo(ecfDaruma);
        ecf.SetPausaRelatorio(0);
    }
    TDriverEstado& driver() { return static_cast<TDriverEstado&>(ecf.Driver()); }
    using Chamadas = std::vector<std::string>;

    ScriptedUIServices ui;
    TFiscECF ecf{ui, TestClock(), TestMonotonicClock()};
};

TEST(DriverBase, NeutralValuesAndNotImplementedError) {
    ScriptedUIServices ui;
    TFiscECF ecf{ui, TestClock(), TestMonotonicClock()};  // plain base, model ecfNenhum
    TFiscECFClass& base = ecf.Driver();
    EXPECT_EQ(base.ModeloStr(), "Não Definido");
    EXPECT_EQ(base.NumECF(), "001");
    EXPECT_EQ(base.NumCRO(), "001");
    EXPECT_EQ(base.NumCRZ(), "00000");
    EXPECT_EQ(base.NumCupom(), "");
    EXPECT_TRUE(base.ChequePronto());
    EXPECT_FALSE(base.PermiteISS());
    EXPECT_EQ(base.TipoUltimoDocumento(), kDocumentoNenhum);
    EXPECT_EQ(base.Estado(), estNaoInicializada);
    EXPECT_DOUBLE_EQ(base.TotalNaoFiscal(), 0);  // its reading is not implemented

    try {
        base.LeituraX();
        FAIL();
    } catch (const EFiscECFCMDInvalido& e) {
        std::string m = e.what();
        // rfind with position 0 looks only at the start of the text, so this is a test for the
        // prefix; the advice that follows it is checked by one word.
        EXPECT_EQ(m.rfind("Procedure: LeituraX \r\n não implementada para a Impressora: "
                          "Não Definido\n\n",
                          0),
                  0u)
            << m;
        EXPECT_NE(m.find("fórum"), std::string::npos);
    }
    EXPECT_THROW(base.ProgramaAliquota(18), EFiscECFCMDInvalido);
    try {
        base.AbreGaveta();
        FAIL();
    } catch (const EFiscECFCMDInvalido& e) {
        EXPECT_STREQ(e.what(), "A Impressora Não Definido não manipula Gavetas");
    }

    // A handler set for the base errors receives them instead.
    std::vector<std::string> recebidos;
    // The handler replaces the throw, so the failing method returns to its caller as if it had
    // worked. An override that relies on the exception to stop would go on.
    base.OnErroBase = [&](const EFiscECFErro& e) { recebidos.push_back(e.what()); };
    EXPECT_NO_THROW(base.ImpactoAgulhas(2));
    EXPECT_NO_THROW(base.LeituraCMC7());
    ASSERT_EQ(recebidos.size(), 2u);
    EXPECT_EQ(recebidos[0], "A Impressora Não Definido não permite ajustar o Impacto das Agulhas");
}

// It is the owner that is checked, not who calls the constructor: tests further down build drivers
// directly on a component and are accepted.
TEST(DriverBase, OnlyTheComponentCreatesDrivers) {
    try {
        TFiscECFClass driver(nullptr);
        FAIL();
    } catch (const EFiscECFErro& e) {
        EXPECT_STREQ(e.what(), "Essa Classe deve ser instanciada por TFiscECF");
    }
}

// With false, ReducaoZ must not appear among the calls, although the state asks for it. The other
// ways of closing a document are tried instead, and FechaRelatorio is the one that sets this
// driver to estLivre.
TEST_F(Compostos, CorrigeEstadoErroLeavesAPendingZAloneWhenNotAllowed) {
    driver().estado = estRequerZ;
    ecf.CorrigeEstadoErro(false);
    EXPECT_EQ(driver().chamadas,
              (Chamadas{"FechaNaoFiscal", "CancelaNaoFiscal", "FechaRelatorio"}));
}

TEST_F(Compostos, CorrigeEstadoErroPrintsAPendingZ) {
    driver().estado = estRequerZ;
    ecf.CorrigeEstadoErro(true);
    EXPECT_EQ(driver().chamadas, Chamadas{"ReducaoZ"});
    EXPECT_EQ(driver().estado, estLivre);
}

// The first Z fails, the coupon is cancelled, the state is still estRequerZ, and the second Z
// frees the printer. That makes three calls from one repair.
TEST_F(Compostos, CorrigeEstadoErroCancelsAnOldCouponBlockingTheZ) {
    driver().estado = estRequerZ;
    driver().falhasReducaoZ = 1;
    ecf.CorrigeEstadoErro(true);
    EXPECT_EQ(driver().chamadas, (Chamadas{"ReducaoZ", "CancelaCupom", "ReducaoZ"}));
}

// Each state goes with the operations that must bring the printer back to estLivre; a free printer
// gets none. For estBloqueada there is no such operation, so the repair raises an error.
TEST_F(Compostos, CorrigeEstadoErroByState) {
    const std::pair<TFiscECFEstado, Chamadas> casos[] = {
        {estRelatorio, {"FechaRelatorio"}},
        {estRequerX, {"LeituraX"}},
        {estVenda, {"CancelaCupom"}},
        {estPagamento, {"CancelaCupom"}},
        {estLivre, {}},
    };
    for (const auto& [estado, esperadas] : casos) {
        SCOPED_TRACE(EstadoNome(estado));
        // The same driver serves all the rounds, so the calls of the previous state have to go
        // first.
        driver().chamadas.clear();
        driver().estado = estado;
        ecf.CorrigeEstadoErro();
        EXPECT_EQ(driver().chamadas, esperadas);
    }
    driver().estado = estBloqueada;
    EXPECT_THROW(ecf.CorrigeEstadoErro(), EFiscECFCMDInvalido);
}

TEST_F(Compostos, TestaPodeAbrirCupomTellsWhy) {
    const std::pair<TFiscECFEstado, const char*> casos[] = {
        {estNaoInicializada, "Impressora nao foi Inicializada (Ativo = false)"},
        {estVenda, "Cupom Fiscal aberto"},
        {estBloqueada, "Reduçao Z de hoje já emitida, ECF bloqueado até as 00:00"},
        {estRequerZ,
         "Redução Z de dia anterior não emitida.\n Imprima uma Redução Z para poder vender"},
        {estRequerX,
         "A impressora Estado requer Leitura X todo inicio de dia.\n Imprima uma Leitura X para "
         "poder vender"},
        {estRelatorio, "Estado da impressora Estado  é \r\n estRelatorio (não é Livre) "},
    };
    for (const auto& [estado, mensagem] : casos) {
        driver().estado = estado;
        try {
            ecf.TestaPodeAbrirCupom();
            // ADD_FAILURE lets the loop go on to the remaining states, where FAIL would leave the
            // test at once.
            ADD_FAILURE() << mensagem;
        } catch (const EFiscECFCMDInvalido& e) {
            EXPECT_STREQ(e.what(), mensagem);
        }
    }
    driver().estado = estLivre;
    EXPECT_TRUE(ecf.TestaPodeAbrirCupom());
}

TEST_F(Compostos, NaoFiscalCompletoRunsTheWholeVoucher) {
    driver().NaoFiscalCompleto("SA", 10, "01", "obs");
    EXPECT_EQ(driver().chamadas, (Chamadas{"AbreNaoFiscal", "RegistraItemNaoFiscal SA 10",
                                           "Subtotaliza", "EfetuaPagamento 01", "FechaNaoFiscal"}));
}

// The payment fails with the voucher already open, so the voucher must be cancelled. The caller
// still has to see the payment's error, even though another operation ran after it.
TEST_F(Compostos, NaoFiscalCompletoCancelsAndReportsTheFirstError) {
    driver().falhaEm = "EfetuaPagamento 01";
    try {
        driver().NaoFiscalCompleto("SA", 10, "01");
        FAIL();
    } catch (const EFiscECFErro& e) {
        EXPECT_STREQ(e.what(), "falha em EfetuaPagamento 01");
    }
    EXPECT_EQ(driver().chamadas.back(), "CancelaNaoFiscal");
}

// The first call has an unknown voucher and the second an unknown payment form, so each lookup
// fails on its own and gives its own text.
TEST_F(Compostos, SangriaNeedsKnownDescriptions) {
    try {
        driver().Sangria(5, "", "Troco", "Dinheiro");
        FAIL();
    } catch (const EFiscECFErro& e) {
        EXPECT_STREQ(e.what(),
                     "Não existe nenhum Comprovante Não Fiscal cadastrado como: \"Troco\" ");
    }
    try {
        driver().Suprimento(5, "", "SANGRIA", "Cheque");
        FAIL();
    } catch (const EFiscECFErro& e) {
        EXPECT_STREQ(e.what(),
                     "Não existe nenhuma Forma de Pagamento cadastrada como: \"Cheque\" ");
    }
    // Both lookups come before the first operation, so a wrong description never leaves a voucher
    // open on the printer.
    EXPECT_TRUE(driver().chamadas.empty());
    // Case does not count: "SANGRIA" finds "Sangria", and its index SA is what gets registered.
    // Entry 0 is AbreNaoFiscal, so the item is entry 1.
    driver().Sangria(5, "", "SANGRIA", "DINHEIRO");
    EXPECT_EQ(driver().chamadas[1], "RegistraItemNaoFiscal SA 5");
}

// The lines of a copy go out in one call, each ended by "\n". Feeding and cutting come only
// between copies, so two copies give one cut, and the last is followed by FechaRelatorio.
TEST_F(Compostos, ReportWithCopiesCutsAndPausesBetweenThem) {
    std::vector<std::string> avisos;
    ecf.SetOnMsgAguarde([&](const std::string& m) {
        // Empty messages are left out; they mark the end of a wait and would break up the list of
        // texts.
        if (!m.empty()) avisos.push_back(m);
    });
    driver().RelatorioGerencial({"linha 1", "linha 2"}, 2);
    EXPECT_EQ(driver().chamadas, (Chamadas{"Linha linha 1\nlinha 2\n", "PulaLinhas 0", "CortaPapel",
                                           "Linha linha 1\nlinha 2\n", "FechaRelatorio"}));
    EXPECT_EQ(avisos, (std::vector<std::string>{"Imprimindo Relatório Gerencial  1ª Via ",
                                                "Imprimindo Relatório Gerencial  2ª Via ",
                                                "Fechando Relatório Gerencial"}));
}

// With a single copy there is nothing to separate, so neither PulaLinhas nor CortaPapel is called.
// The text goes through LinhaCupomVinculado, but the document is closed by the same FechaRelatorio
// as a report.
TEST_F(Compostos, LinkedCouponWithOneCopyIsClosedAfterItsText) {
    std::vector<std::string> avisos;
    ecf.SetOnMsgAguarde([&](const std::string& m) {
        if (!m.empty()) avisos.push_back(m);
    });
    driver().CupomVinculado({"comprovante"});
    EXPECT_EQ(driver().chamadas, (Chamadas{"Vinculado comprovante\n", "FechaRelatorio"}));
    EXPECT_EQ(avisos, (std::vector<std::string>{"Imprimindo Cupom Vinculado  1ª Via ",
                                                "Fechando Cupom Vinculado"}));
}

TEST_F(Compostos, ReportPauseEndsEarlyOnEnter) {
    ecf.SetPausaRelatorio(5);
    // The window is given an Enter, which must end the five-second pause before one second has
    // gone by on the manual clock. Without it the pause would run its full length.
    ui.waitWindowKeys = {'\r'};
    ManualClockScope manual(std::chrono::milliseconds(100));
    const MonoTime inicio = manual.clock.Now();
    driver().PausaRelatorioTimer(1);
    EXPECT_LT(manual.clock.Now() - inicio, std::chrono::seconds(1));
    EXPECT_EQ(driver().FormMsgEstado(), 1);
    ASSERT_FALSE(ui.waitWindowTexts.empty());
    EXPECT_EQ(ui.waitWindowTexts[0], "Destaque a 1ª via, <ENTER> proxima, 5 seg.");
}

TEST_F(Compostos, RemainingReductionsFromTheXReading) {
    // The thousands dot and the spaces around the number are dropped, so "1.987 " gives "1987". A
    // reading without that line gives an empty text and no error.
    driver().leitura = {"LEITURA X", "Reduções restantes:           1.987 ", "rodapé"};
    EXPECT_EQ(driver().NumReducoesZRestantes(), "1987");
    driver().leitura = {"LEITURA X"};
    EXPECT_EQ(driver().NumReducoesZRestantes(), "");
}

TEST_F(Compostos, BasicSoftwareDateFromTheFiscalMemoryReading) {
    // The expected date is on the second version line, the last one before the blank line. The
    // 2020 line comes after the blank and must not be read as a version. Dates are day first:
    // 05/06/2012 is the 5th of June.
    driver().leitura = {"MEMORIA FISCAL",
                        "SOFTWARE BÁSICO:",
                        "  VERSÃO    GRAVAÇÃO",
                        " 01.00.01   02/03/2010 10:20:30",
                        " 01.01.00   05/06/2012 11:12:13",
                        "",
                        " 09.09.09   01/01/2020 00:00:00"};
    DateParts p = DecodeDateTime(driver().DataHoraSB());
    EXPECT_EQ(p.year, 2012);
    EXPECT_EQ(p.month, 6);
    EXPECT_EQ(p.day, 5);
    EXPECT_EQ(p.hour, 11);
    EXPECT_EQ(p.second, 13);
    driver().leitura = {"nada"};
    // A reading without the software block gives a date of value 0.
    EXPECT_EQ(driver().DataHoraSB().value, 0);
}

TEST_F(Compostos, Cat52FilesOnePerDayNamedByMakeSerialAndDate) {
    class TDriverCat52 : public TFiscECFClass {
      public:
        explicit TDriverCat52(TFiscECF* o) : TFiscECFClass(o) { CodigoMarca = "BE"; }
        std::vector<std::string> arquivos;
        std::string NumSerie() override { return "BE0123456789045678 "; }
        void ArquivoMFD_DLL(TDateTime, TDateTime, const std::string& nome, TFiscECFTipoDocumentoSet,
                            int finalidade) override {
            // Checked for each file, so the purpose code must be the same on all the days of the
            // range.
            EXPECT_EQ(finalidade, 6);
            arquivos.push_back(nome);
        }
    };
    TDriverCat52 cat(&ecf);
    cat.ArquivosCAT52_DLL("/tmp/", EncodeDate(2026, 12, 14), EncodeDate(2026, 12, 15));
    // The names end in 45678, the last five digits of the serial number once its trailing space is
    // gone. The extension holds day, month and year, with letters from 10 on: 14 is E, 12 is C and
    // 26 is Q, so 14/12/26 gives ECQ and the next day FCQ.
    EXPECT_EQ(cat.arquivos, (std::vector<std::string>{"/tmp/BE145678.ECQ", "/tmp/BE145678.FCQ"}));
    cat.arquivos.clear();
    // The end lies before the start, and still one file is made, for the start date. Values below
    // 10 stay digits, so 3 March 2026 gives 33Q.
    cat.ArquivosCAT52_DLL("", EncodeDate(2026, 3, 3), EncodeDate(2026, 3, 1));
    EXPECT_EQ(cat.arquivos, std::vector<std::string>{"BE145678.33Q"});
}

TEST_F(Compostos, LineByLinePrintingPadsAndCutsToTheColumns) {
    class TDriverLinhas : public TFiscECFClass {
      public:
        explicit TDriverLinhas(TFiscECF* o) : TFiscECFClass(o) {
            Colunas = 10;
            Termica = true;
        }
        std::vector<std::string> enviados;
        // Keeps the command and sends nothing, so each entry in enviados is one printed line with
        // its prefix.
        std::string EnviaComando_ECF(const std::string& cmd) override {
            enviados.push_back(cmd);
            return "";
        }
    };
    ecf.SetPorta("USB");  // hooks: nothing to open, always on line
    TDriverLinhas linhas(&ecf);
    linhas.Ativar();
    // The prefix does not count towards the ten columns. "abc" gets seven spaces, and the 13
    // characters of the second line become ten plus "ABC", which is padded as well.
    linhas.ImprimirLinhaALinha("abc\n0123456789ABC", ">");
    EXPECT_EQ(linhas.enviados,
              (std::vector<std::string>{">abc       ", ">0123456789", ">ABC       "}));
    linhas.enviados.clear();
    // Empty text still prints one line, made of ten spaces.
    linhas.ImprimirLinhaALinha("", ">");
    EXPECT_EQ(linhas.enviados, std::vector<std::string>{">          "});
    linhas.enviados.clear();
    // A plain cut at column ten would fall inside "</n>", which takes places 9 to 12. The piece
    // therefore keeps the whole tag and runs to 12 characters, and x starts a new padded line.
    linhas.ImprimirLinhaALinha("12345678</n>x", "");  // the tag is not split
    EXPECT_EQ(linhas.enviados, (std::vector<std::string>{"12345678</n>", "x         "}));
}

}  // namespace
}  // namespace zorv::test

namespace zorv::test {
namespace {

TEST(DriverBase, ZReductionDataFromTheGettersSkippingWhatFails) {
    class TDriverRZ : public TFiscECFClass {
      public:
        explicit TDriverRZ(TFiscECF* o) : TFiscECFClass(o) {}
        std::string NumCupom() override { return "000123"; }
        std::string NumCRZ() override { return "0042"; }
        // Stands for a getter that gets no answer. The data must still be put together: the text
        // leaves this entry out, and the field keeps -1, which tells an unread total from a total
        // of zero.
        double GrandeTotal() override { throw EFiscECFTimeOut("sem resposta"); }
        double VendaBruta() override { return 150; }
        void CarregaAliquotas() override {
            TFiscECFClass::CarregaAliquotas();
            auto& a = fpAliquotas->New();
            a.Indice = "01";
            a.Aliquota = 18;
            a.Total = 125.4;
        }
        // Does nothing, so the total of 125.4 given when the rates are loaded is the one that
        // reaches the text.
        void LerTotaisAliquota() override {}
    };
    ScriptedUIServices ui;
    TFiscECF ecf{ui, TestClock(), TestMonotonicClock()};
    ecf.FabricaDriver = [](TFiscECFModelo, TFiscECF& o) -> std::unique_ptr<TFiscECFClass> {
        return std::make_unique<TDriverRZ>(&o);
    };
    ecf.SetModelo(ecfDaruma);
    TFiscECFClass& driver = ecf.Driver();
    std::string texto = driver.DadosReducaoZ();
    EXPECT_NE(texto.find("NumCOO = 000123\r\n"), std::string::npos) << texto;
    // The counter is brought to six digits, "0042" to 000042, and values are written with a
    // decimal comma and two places.
    EXPECT_NE(texto.find("NumCRZ = 000042\r\n"), std::string::npos);
    EXPECT_NE(texto.find("VendaBruta = 150,00\r\n"), std::string::npos);
    EXPECT_EQ(texto.find("GrandeTotal"), std::string::npos);
    // The key starts with the index 01 and ends with the rate in hundredths, 18 becoming 1800.
    EXPECT_NE(texto.find("01T1800 = 125,40"), std::string::npos);
    // DadosReducaoZ has filled this record along with the text, so it has to be called first; here
    // the coupon number is an integer without leading zeros.
    EXPECT_EQ(driver.DadosRZ().NumCOO, 123);
    EXPECT_EQ(driver.DadosRZ().GrandeTotal, -1);
}

}  // namespace
}  // namespace zorv::test
