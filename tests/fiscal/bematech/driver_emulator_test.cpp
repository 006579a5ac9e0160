// The driver end to end against the printer emulator, for the extended thermal model with a
// detail-tape memory (mp4000) and the old plain one (mp20): activation, registers, tables,
// a whole coupon, cancellation, the day's readings and the Z data read back, and faults.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>

#include "fiscal/bematech/driver_fixture.h"
#include "fiscal/bematech/emulator_run.h"
#include "fiscal/device/fisc_device.h"
#include "fiscal/device/port_names.h"
#include "fiscal/driver/dados_rz.h"
#include "fiscal/driver/records_aliquota.h"
#include "fiscal/driver/records_comprovante_nao_fiscal.h"
#include "fiscal/driver/records_consumidor.h"
#include "fiscal/driver/records_forma_pagamento.h"
#include "support/manual_clock.h"
#include "support/pty_pair.h"
#include "support/scripted_ui_services.h"
#include "support/test_clocks.h"

namespace zorv {
namespace {

// One emulator model and whether it is the extended variant, the switch the tests use to choose
// their expectations.
struct Modelo {
    const char* nome;
    bool estendido;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Modelo; it prints the model's name in failures.
void PrintTo(const Modelo& m, std::ostream* os) {
    *os << m.nome;
}

// Ground shared by the tests of both models and those of the thermal printer alone: it starts an
// emulator, activates the component on its port and offers a standard coupon.
class EmuladorBase : public ::testing::Test {
  protected:
    // The order matters: the emulator must be running before its port can be given to the
    // component, and the port and timeout must be set before activation.
    void Liga(const char* modelo) {
        ui.mainWindow = false;
        run = std::make_unique<test::EmulatorRun>(modelo);
        test::PreparaECF(ecf, run->Porta());
        ecf.SetTimeOut(2);
        ecf.Ativar();
    }
    TFiscECFBematech& driver() { return test::Bematech(ecf); }

    // A coupon of three items in different aliquots, a discount on the subtotal and two
    // payments; returns the total paid in cents.
    void VendeCupom() {
        // The customer is given before the coupon is opened, and the test of the full day looks
        // for the CPF on the paper.
        driver().Consumidor().AtribuiConsumidor("123.456.789-09", "ANA SILVA", "RUA A, 1");
        driver().AbreCupom();
        driver().VendeItem("789001", "ARROZ", "01", 2, 1.5, 0, "UN", "%", "D");    // 3,00
        driver().VendeItem("789002", "FEIJAO", "02", 1.5, 4, 0, "KG", "%", "D");   // 6,00
        driver().VendeItem("789003", "CONSERTO", "04", 1, 10, 0, "UN", "%", "D");  // 10,00 ISS
        // The items add up to 19 and the discount of 1 leaves 18, which the payments of 10 and 8
        // settle exactly.
        driver().SubtotalizaCupom(-1);
        driver().EfetuaPagamento("01", 10);
        driver().EfetuaPagamento("02", 8);
        driver().FechaCupom("Volte sempre!");
    }

    test::ScriptedUIServices ui;
    std::unique_ptr<test::EmulatorRun> run;
    // Declared last so that it is destroyed first, while the emulator and the UI services it works
    // with still exist.
    TFiscECF ecf{ui, test::TestClock(), test::TestMonotonicClock()};
};

class BematechEmulador : public EmuladorBase, public ::testing::WithParamInterface<Modelo> {
  protected:
    void SetUp() override { Liga(GetParam().nome); }
    bool Estendido() const { return GetParam().estendido; }
};

// The thermal printer with a detail-tape memory only.
class BematechMfd : public EmuladorBase {
  protected:
    void SetUp() override { Liga("mp4000"); }
};

TEST_P(BematechEmulador, ActivationFindsTheVariant) {
    // Activation is given no model, so these values come from what the printer answered.
    EXPECT_EQ(driver().ModoST3(), Estendido());
    EXPECT_EQ(ecf.MFD(), Estendido());
    EXPECT_EQ(ecf.Termica(), Estendido());
    EXPECT_EQ(driver().NumVersao(), Estendido() ? "010300" : "0320");
    EXPECT_EQ(driver().SubModeloECF(), Estendido() ? "MP-4000 TH FI" : "");
    EXPECT_EQ(driver().Estado(), estLivre);
}

TEST_P(BematechEmulador, RegistersTheDriverReads) {
    EXPECT_EQ(driver().NumSerie(), Estendido() ? "BE091210100011200001" : "4708060010012");
    EXPECT_EQ(driver().CNPJ(), "12.345.678/0001-95");
    if (Estendido()) {
        EXPECT_EQ(driver().IE(), "123.456.789.110");
        EXPECT_EQ(driver().IM(), "1234567");
        EXPECT_EQ(driver().NumSerieMFD(), "BE091210100011200001");
    }
    // The printer's time is compared with the clock that drives the emulator, not with the
    // machine's.
    EXPECT_EQ(driver().DataHora(), run->clock.Now());
    EXPECT_EQ(driver().NumCupom(), "000000");
    EXPECT_DOUBLE_EQ(driver().GrandeTotal(), 0);
    EXPECT_DOUBLE_EQ(driver().VendaBruta(), 0);
    EXPECT_FALSE(driver().HorarioVerao());
    EXPECT_FALSE(driver().GavetaAberta());
    if (Estendido()) {
        // These exist on the extended model; here and in the longer list below the reads only have
        // to finish without an error, and their values are not checked.
        EXPECT_NO_THROW({
            driver().NumCFD();
            driver().NumNCN();
            driver().NumGNFC();
        });
    }
    EXPECT_NO_THROW({
        driver().NumECF();
        driver().NumLoja();
        driver().NumCRO();
        driver().NumCRZ();
        driver().NumGNF();
        driver().NumCFC();
        driver().NumCCF();
        driver().NumGRG();
        driver().NumCDC();
        driver().NumUltimoItem();
        driver().UsuarioAtual();
        driver().Cliche();
        driver().Arredonda();
        driver().TotalPago();
        driver().TotalAcrescimos();
        driver().TotalCancelamentos();
        driver().TotalDescontos();
        driver().TotalIsencao();
        driver().TotalNaoTributado();
        driver().TotalSubstituicaoTributaria();
        driver().TotalTroco();
        driver().DataMovimento();
        driver().DataHoraUltimaReducaoZ();
        driver().NumCOOInicial();
        driver().PermiteISS();
    });
}

TEST_P(BematechEmulador, AliquotsWithTheirServiceBindings) {
    driver().CarregaAliquotas();
    auto& a = driver().Aliquotas();
    // The emulator starts with five aliquots, the fourth of them a service one.
    ASSERT_EQ(a.Count(), 5);
    EXPECT_EQ(a[0].Indice, "01");
    EXPECT_DOUBLE_EQ(a[0].Aliquota, 18);
    EXPECT_EQ(a[0].Tipo(), 'T');
    EXPECT_EQ(a[3].Tipo(), 'S');  // 5 % ISS
    EXPECT_DOUBLE_EQ(a[4].Aliquota, 25);

    driver().ProgramaAliquota(3, 'S');
    // The test does not load the list again, so programming an aliquot has to leave the new entry
    // in it.
    ASSERT_EQ(driver().Aliquotas().Count(), 6);
    EXPECT_EQ(driver().Aliquotas()[5].Indice, "06");
    EXPECT_DOUBLE_EQ(driver().Aliquotas()[5].Aliquota, 3);
    EXPECT_EQ(driver().Aliquotas()[5].Tipo(), 'S');
}

// The first two vouchers are the fixed ones, SA for cash withdrawals and SU for cash supplies; the
// shop's own follow them.
TEST_P(BematechEmulador, PaymentFormsAndVouchers) {
    driver().CarregaFormasPagamento();
    auto& f = driver().FormasPagamento();
    ASSERT_GE(f.Count(), 4);
    EXPECT_EQ(f[0].Indice, "01");
    EXPECT_EQ(f[0].Descricao, "Dinheiro");
    EXPECT_EQ(f[1].Descricao, "Cartao Credito");
    driver().CarregaComprovantesNaoFiscais();
    auto& c = driver().ComprovantesNaoFiscais();
    ASSERT_GE(c.Count(), 3);
    EXPECT_EQ(c[0].Indice, "SA");
    EXPECT_EQ(c[1].Indice, "SU");
    EXPECT_EQ(c[2].Descricao, "Recebimento");
}

TEST_P(BematechEmulador, AFullCouponAndTheZReductionReadBack) {
    VendeCupom();
    EXPECT_EQ(driver().NumCupom(), "000001");
    // The grand total keeps the gross 19; the discount is counted apart, in its own total.
    EXPECT_DOUBLE_EQ(driver().GrandeTotal(), 19);
    EXPECT_DOUBLE_EQ(driver().TotalDescontos(), 1);
    EXPECT_EQ(driver().Estado(), estLivre);
    driver().LerTotaisFormaPagamento();
    auto& formas = driver().FormasPagamento();
    ASSERT_GE(formas.Count(), 2);
    EXPECT_DOUBLE_EQ(formas[0].Total, 10);
    EXPECT_DOUBLE_EQ(formas[1].Total, 8);
    // Cash does not allow a linked voucher, while the credit card does.
    EXPECT_FALSE(formas[0].PermiteVinculado);
    EXPECT_TRUE(formas[1].PermiteVinculado);
    driver().LerTotaisAliquota();
    double aliquotas = 0;
    for (const auto& a : driver().Aliquotas()) aliquotas += a.Total;
    // The aliquot totals are net: 19 sold less the discount of 1. The tolerance allows for cents
    // lost in adding doubles.
    EXPECT_NEAR(aliquotas, 18, 0.005);

    driver().LeituraX();
    driver().ReducaoZ();
    // This call reads the reduction back and fills DadosRZ, so it has to come before the checks of
    // rz.
    const std::string texto = driver().DadosUltimaReducaoZ();
    EXPECT_FALSE(texto.empty());
    const TFiscECFDadosRZ& rz = driver().DadosRZ();
    EXPECT_DOUBLE_EQ(rz.GrandeTotal, 19);
    // The detail-tape layout keeps the ISS discounts apart.
    EXPECT_NEAR(rz.TotalDescontos + (Estendido() ? rz.TotalDescontosISSQN : 0), 1, 0.001);
    EXPECT_EQ(rz.NumCRZ, 1);
    // The coupon took number 1, and the X reading and the reduction came after it.
    EXPECT_GE(rz.NumCOO, 2);
    EXPECT_EQ(rz.DataMovimento(), EncodeDate(2024, 3, 11));
    // The old printer's block has no coupon counter: it stays unknown.
    if (!Estendido()) {
        EXPECT_EQ(rz.NumCCF, -1);
    }
    ASSERT_GE(rz.TodasAliquotas.Count(), 4);
    // What each aliquot got: its items less its share of the subtotal discount.
    double vendido = 0;
    for (const auto& a : rz.TodasAliquotas) vendido += a.Total;
    EXPECT_NEAR(vendido, 18, 0.005);
    // Entries 0 and 3 are the aliquots of ARROZ and of the service item CONSERTO, so a sale of
    // each kind reached the Z data.
    EXPECT_GT(rz.TodasAliquotas[0].Total, 0);
    EXPECT_GT(rz.TodasAliquotas[3].Total, 0);
    EXPECT_EQ(rz.TodasAliquotas[3].Tipo(), 'S');

    // The paper is the last witness: it shows that the customer, items, message and both reports
    // were printed and not merely counted.
    const std::string papel = run->Papel();
    for (const char* esperado : {"CUPOM FISCAL", "ARROZ", "FEIJAO", "CONSERTO", "123.456.789-09",
                                 "Volte sempre!", "Dinheiro", "LEITURA X", "REDUÇÃO Z"})
        EXPECT_NE(papel.find(esperado), std::string::npos) << esperado;
    EXPECT_EQ(driver().Estado(), estBloqueada);  // the day ends with its reduction
}

TEST_F(BematechMfd, CashVouchersReachTheZData) {
    // The supply is made first, yet the voucher list has the withdrawal first, since its order is
    // fixed: 20 under SA and 50 under SU.
    driver().Suprimento(50, "", "Suprimento", "Dinheiro");
    driver().Sangria(20, "", "Sangria", "Dinheiro");
    driver().CarregaComprovantesNaoFiscais();
    EXPECT_DOUBLE_EQ(driver().ComprovantesNaoFiscais()[0].Total, 20);
    EXPECT_DOUBLE_EQ(driver().ComprovantesNaoFiscais()[1].Total, 50);
    driver().ReducaoZ();
    // Fills DadosRZ from the reduction just made; the list read on the next line depends on it.
    driver().DadosUltimaReducaoZ();
    const auto& cnf = driver().DadosRZ().NaoFiscais;
    ASSERT_GE(cnf.Count(), 2);
    EXPECT_EQ(cnf[0].Indice, "SA");
    EXPECT_DOUBLE_EQ(cnf[0].Total, 20);
    EXPECT_EQ(cnf[0].Contador, 1);
    EXPECT_EQ(cnf[1].Indice, "SU");
    EXPECT_DOUBLE_EQ(cnf[1].Total, 50);
}

// Picks prices and options that lead the driver to different sale commands: with and without item
// rounding on the extended model, and on the old one a two-decimal price, a three-decimal price
// and a surcharge.
TEST_P(BematechEmulador, EachSaleFormOfThePrinter) {
    driver().AbreCupom();
    if (Estendido()) {
        ecf.SetArredondaItemMFD(true);
        driver().VendeItem("1", "FORMA A", "01", 1, 2.345, 0, "UN", "%", "D");  // 62 "I"
        // Selling an item must leave the rounding option as it was set.
        EXPECT_TRUE(ecf.ArredondaItemMFD());
        ecf.SetArredondaItemMFD(false);
        driver().VendeItem("2", "FORMA B", "01", 1, 1, 0, "UN", "%", "D");
    } else {
        driver().VendeItem("2", "FORMA C", "01", 1, 1, 0, "UN", "%", "D");
        driver().VendeItem("3", "FORMA C TRES CASAS", "01", 1, 1.235, 0, "UN", "%", "D");
        // The "$" and "A" make the 0.5 a surcharge in money, not a percentage discount.
        driver().VendeItem("4", "FORMA B ACRESCIMO", "01", 1, 1, 0.5, "UN", "$", "A");
    }
    driver().SubtotalizaCupom(0);
    // Well above the items' sum, so the coupon is fully paid whatever way the printer rounds them.
    driver().EfetuaPagamento("01", 100);
    driver().FechaCupom();
    EXPECT_EQ(driver().Estado(), estLivre);
    const std::string papel = run->Papel();
    EXPECT_NE(papel.find(Estendido() ? "FORMA A" : "FORMA C TRES CASAS"), std::string::npos);
}

TEST_P(BematechEmulador, CancellingTheOpenCoupon) {
    driver().AbreCupom();
    EXPECT_EQ(driver().Estado(), estVenda);
    driver().CancelaCupom();  // empty: the old printer gets a placeholder item first
    EXPECT_EQ(driver().Estado(), estLivre);

    driver().AbreCupom();
    // The second coupon has items of 5 and 7, and one is cancelled before the whole coupon is, so
    // both kinds of cancellation meet in one document.
    driver().VendeItem("1", "ITEM", "01", 1, 5, 0, "UN", "%", "D");
    driver().VendeItem("2", "OUTRO", "01", 1, 7, 0, "UN", "%", "D");
    driver().CancelaItemVendido(2);
    driver().CancelaCupom();
    EXPECT_EQ(driver().Estado(), estLivre);
    // The first coupon was empty or held a placeholder, so the check asks just for a positive
    // total that suits both models.
    EXPECT_GT(driver().TotalCancelamentos(), 0);
}

TEST_P(BematechEmulador, FaultsOfTheLine) {
    // Two refusals have to be absorbed by the driver's own retries, without an error reaching the
    // caller.
    run->Faults().SetNak(2);  // refused twice, then taken
    EXPECT_NO_THROW(driver().AbreGaveta());

    run->Faults().SetPaperOut(true);
    EXPECT_THROW(driver().LeituraX(), EFiscECFSemPapel);
    // The fault lasts until it is cleared, and the steps below need a printer that can answer.
    run->Faults().SetPaperOut(false);

    // A printer that stops answering is let go: activating again brings it back.
    {
        test::ManualClockScope manual(std::chrono::milliseconds(100));
        run->Faults().SetCut(1);
        // Measured on the manual clock, the same one the waits run on, so a slow machine does not
        // upset the limit of four seconds.
        MonoTime inicio = manual.clock.Now();
        // An answer cut short is a timeout, while a command with no acknowledge at all, further
        // down, is a printer not responding; callers can tell the two by the exception's type.
        EXPECT_THROW(driver().NumCupom(), EFiscECFTimeOut);
        EXPECT_LT(manual.clock.Now() - inicio, std::chrono::seconds(4));
        // The failure itself deactivated the component, so it has to be activated again before
        // another command can be tried.
        EXPECT_FALSE(ecf.Ativo());
        ecf.Ativar();

        run->Faults().SetIgnore(1);  // the acknowledge wait uses up the command's deadline
        inicio = manual.clock.Now();
        // The bound below shows that the two waits share one deadline and do not add up.
        EXPECT_THROW(driver().NumCupom(), EFiscECFSemResposta);
        EXPECT_LT(manual.clock.Now() - inicio, std::chrono::seconds(4));
        EXPECT_FALSE(ecf.Ativo());
    }
    ecf.Ativar();

    EXPECT_NO_THROW(driver().NumCupom());  // the line is good again
}

// Runs each TEST_P above once per model; the last argument puts the model's name in the test's
// name, so a single model can be filtered.
INSTANTIATE_TEST_SUITE_P(Modelos, BematechEmulador,
                         ::testing::Values(Modelo{"mp4000", true}, Modelo{"mp20", false}),
                         [](const auto& info) { return std::string(info.param.nome); });

}  // namespace
}  // namespace zorv

namespace zorv {
namespace {

// A printer switched off and on again: the command that finds it gone lets it go, and the
// next activation follows the link to the new pseudo-terminal.
TEST(BematechReligada, PrinterSwitchedOffIsLetGoAndFoundAgain) {
    // The settings folder, the clock and the options come before the emulator because it is built
    // from them, and the second emulator uses the same ones.
    test::ScriptedUIServices ui;
    ui.mainWindow = false;
    test::ScratchHome dir;  // COM1 goes through [Portas] of its ZorvECF.ini
    FixedClock relogio(EncodeDateTime(DateParts{2024, 3, 11, 10, 0, 0}));
    emulator::EmulatorOptions opcoes;
    opcoes.link = dir.File("ttyECF");
    // Both emulators share this state file and link, so the second one stands for the same printer
    // switched on again.
    opcoes.state = dir.File("state.json");
    opcoes.printMs = 20;
    // Held by pointer so that the test can destroy it, which is the switching off, and build
    // another in its place.
    auto impressora = std::make_unique<emulator::EmulatorThread>(opcoes, relogio);
    dir.Write("ZorvECF.ini", "[Portas]\nCOM1=" + opcoes.link + "\n");

    TFiscECF ecf{ui, test::TestClock(), test::TestMonotonicClock()};
    test::PreparaECF(ecf, "COM1");
    ecf.Ativar();
    EXPECT_NO_THROW(ecf.NumCupom());

    impressora.reset();  // switched off
    try {
        ecf.NumCupom();
        // Reached if the command did not throw; a printer that is gone must not yield a coupon
        // number.
        ADD_FAILURE();
    } catch (const std::exception& e) {
        const std::string m = e.what();
        // The loss can be noticed at different points of the exchange, so one of three texts is
        // accepted.
        EXPECT_TRUE(m.find("desconectada") != std::string::npos ||
                    m.find("não está respondendo") != std::string::npos ||
                    m.find("não responde") != std::string::npos)
            << m;
    }
    EXPECT_FALSE(ecf.Ativo());
    // The device has to be closed as well as the component: a handle kept on the vanished terminal
    // would stand in the way of the next opening.
    EXPECT_FALSE(ecf.Device().Ativo());
    // A one-byte command with code 19. While inactive it is refused at once and does not reopen
    // the port by itself.
    EXPECT_THROW(ecf.Driver().EnviaComando(std::string(1, 19)), EFiscECFNaoInicializado);

    impressora = std::make_unique<emulator::EmulatorThread>(opcoes, relogio);  // on again
    // COM1 still leads to the same link, which now points to the new pseudo-terminal.
    ecf.Ativar();
    EXPECT_TRUE(ecf.Ativo());
    EXPECT_NO_THROW(ecf.NumCupom());
}

}  // namespace
}  // namespace zorv

namespace zorv {
namespace {

// A printer that is off leaves its port free: the port opens and not one byte comes back,
// which is said as a printer disconnected or off, at every try, and the port is let go; only
// a port another program holds is "em uso".
TEST(BematechDesligada, APortThatOpensButDoesNotAnswerIsAPrinterOffNotABusyPort) {
    test::ScriptedUIServices ui;
    ui.mainWindow = false;
    test::ScratchHome dir;  // the ports go through [Portas] of its ZorvECF.ini
    FixedClock relogio(EncodeDateTime(DateParts{2024, 3, 11, 10, 0, 0}));
    emulator::EmulatorOptions parada;  // started, then stopped: it takes frames, answers none
    parada.link = dir.File("ttyECF");
    parada.state = dir.File("state.json");
    parada.at = {"1 die-before"};
    emulator::EmulatorThread emulador(parada, relogio);
    test::PtyPair semNinguem;  // the cable is there, nothing on the other end
    dir.Write("ZorvECF.ini",
              "[Portas]\nCOM1=" + parada.link + "\nCOM2=" + semNinguem.SlavePath() + "\n");

    // The two silent ports differ: behind COM1 is an emulator that has stopped, behind COM2 a bare
    // terminal. The user must get the same message for both.
    for (const char* porta : {"COM1", "COM2"}) {
        // Built from the same settings the component reads, so the messages below can be compared
        // word for word.
        const std::string descricao =
            SerialPortDescription(porta, PortasConfiguradas(TConfiguracao()));
        test::ManualClockScope manual(std::chrono::milliseconds(50));
        TFiscECF ecf{ui, test::TestClock(), test::TestMonotonicClock()};
        test::PreparaECF(ecf, porta);
        // The second try would fail as a busy port if the first had not let it go.
        for (int tentativa = 1; tentativa <= 2; ++tentativa) {
            try {
                ecf.Ativar();
                ADD_FAILURE() << porta;
            } catch (const EFiscECFSemResposta& e) {
                const std::string m = e.what();
                // Finding the text at position 0 checks the beginning of the message; what follows
                // the line break is left free.
                EXPECT_EQ(m.rfind("Impressora Bematech desconectada ou desligada: não respondeu "
                                  "na porta " +
                                      descricao + "\r\n",
                                  0),
                          0u)
                    << m;
                EXPECT_EQ(m.find("em uso"), std::string::npos) << m;
            }
            EXPECT_FALSE(ecf.Ativo());
            EXPECT_FALSE(ecf.Device().Ativo());
        }
        // Opening succeeds only if the failed tries released the port. This device then stays open
        // until the end of the loop body, and so plays the other program in the check below.
        TFiscDevice outro{
            ui,
            test::TestMonotonicClock()};  // the port is free for the next try or another program
        // Without these settings the device could not turn COM1 or COM2 into a path.
        outro.SetPortasConfiguradas(PortasConfiguradas(TConfiguracao()));
        outro.SetPorta(porta);
        EXPECT_NO_THROW(outro.Ativar()) << porta;

        try {
            // The port is now held by the device above, so the failure comes from opening it and
            // not from a silent printer.
            ecf.Ativar();
            ADD_FAILURE() << porta;
        } catch (const EFiscDeviceErro& e) {
            // The different exception type and the EBUSY code let callers tell a busy port from a
            // printer that is off.
            EXPECT_EQ(e.Codigo(), EBUSY);
            EXPECT_EQ(std::string(e.what()),
                      "Erro ao abrir a porta " + descricao + ": porta em uso por outro programa");
        }
    }
}

}  // namespace
}  // namespace zorv
