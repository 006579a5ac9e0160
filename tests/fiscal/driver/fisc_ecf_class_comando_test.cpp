// The command cycle end to end: a test driver talking to a pseudo-terminal the test plays,
// with the log file, the busy flag, time-outs and retries, paper warnings and the port.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>

#include "core/clock.h"
#include "fiscal/device/fisc_device.h"
#include "fiscal/driver/driver_teste.h"
#include "fiscal/driver/impressora_pty.h"
#include "support/manual_clock.h"
#include "support/scratch_dir.h"
#include "support/scripted_ui_services.h"
#include "support/test_clocks.h"

namespace zorv::test {
namespace {

// Splits at each "\r\n" and drops whatever follows the last one, so "a\r\nb" gives just {"a"}.
// Blank lines are kept as empty strings, which matters to the tests that count back from the end
// of the log.
std::vector<std::string> Linhas(const std::string& texto) {
    std::vector<std::string> linhas;
    size_t inicio = 0, fim;
    while ((fim = texto.find("\r\n", inicio)) != std::string::npos) {
        linhas.push_back(texto.substr(inicio, fim - inicio));
        inicio = fim + 2;
    }
    return linhas;
}

class CicloComando : public ::testing::Test {
  protected:
    // FabricaDriver is set before SetModelo so that the driver chosen for the model comes from
    // FabricaTeste. The port is left closed: each test calls Ativar itself, after any setting it
    // needs in place by then.
    void SetUp() override {
        ecf.FabricaDriver = FabricaTeste;
        ecf.SetModelo(ecfDaruma);
        ecf.SetPorta(impressora.Porta());
        ecf.SetTimeOut(1);
        ecf.SetArqLOG(dir.File("ecf.log"));
    }

    // The cast is unchecked and holds only while FabricaDriver is FabricaTeste, as SetUp leaves
    // it.
    TDriverTeste& driver() { return static_cast<TDriverTeste&>(ecf.Driver()); }
    // Reads the file anew at each call, so a test must take it after the commands whose lines it
    // wants to see.
    std::vector<std::string> Log() { return Linhas(dir.Read("ecf.log")); }

    // The printer's answers; the pty thread reads these flags.
    std::atomic<bool> silenciosa{false};
    std::atomic<int> comandos{0};
    // Called for each command the pty receives, outside the test's own thread. An empty result
    // stands for a printer that stays silent. The default reply carries bytes 0x02 and 0xC8 on
    // purpose: the log must show them as [STX] and [200].
    std::string Responde(const std::string& cmd) {
        ++comandos;
        if (silenciosa) return "";
        if (cmd == "EST\x03") return "LIVRE\x03";
        if (cmd == "PAPEL\x03") return "POUCO\x03";
        if (cmd == "FIM\x03") return "SEMPAPEL\x03";
        return "OK \x02\xC8\x03";
    }

    ScriptedUIServices ui;
    ScratchDir dir;
    // The clock stands still, so each log line carries the same stamp and the tests can compare
    // whole lines.
    FixedClock relogio{EncodeDateTime({2026, 12, 16, 10, 11, 12, 345})};
    // Declaration order matters here. The flags that Responde reads come before the pty and so
    // outlive it, and ecf comes last and so is destroyed first, while the printer, clock and ui it
    // was given still exist.
    ImpressoraPty impressora{[this](const std::string& c) { return Responde(c); }};
    TFiscECF ecf{ui, relogio, TestMonotonicClock()};
};

// The lines are taken from the end because Ativar has already written its own. The "resposta
// completa" line comes from the test driver once LerResposta returns, so its place before RX shows
// that the reply is logged after EnviaComando_ECF is done.
TEST_F(CicloComando, LogShowsOperationThenSentThenReceivedLines) {
    ecf.Ativar();
    ecf.Estado();

    auto log = Log();
    // Stops the test on a short log; otherwise n - 4 would wrap around, size_t being unsigned, and
    // index far outside the vector.
    ASSERT_GE(log.size(), 4u);
    const size_t n = log.size();
    EXPECT_EQ(log[n - 4], "-- 16/12 10:11:12:345 Estado");
    EXPECT_EQ(log[n - 3], "-- 16/12 10:11:12:345                 TX -> EST[ETX]");
    EXPECT_EQ(log[n - 2], "-- 16/12 10:11:12:345         resposta completa");
    EXPECT_EQ(log[n - 1], "-- 16/12 10:11:12:345     RX <- LIVRE[ETX]");
    // The operation name is used up by the first command that logs it, which is why a later
    // command shows a bare time stamp.
    EXPECT_TRUE(ecf.ComandoLOG().empty());
}

// The banner is searched as one block, so its line order, line ends and both 80-dash rules are
// checked together.
TEST_F(CicloComando, ActivationBannerNamesModelPortAndDevice) {
    ecf.Ativar();
    std::string log = dir.Read("ecf.log");
    std::string traco(80, '-');
    EXPECT_NE(log.find("-- 16/12 10:11:12:345 \r\n" + traco +
                       "\r\nATIVAR - 16/12/26 10:11:12:345"
                       " - Modelo: Teste - Porta: " +
                       impressora.Porta() +
                       " - TimeOut: 1\r\n"
                       "         Device: BAUD=9600 DATA=8 PARITY=N STOP=1 HANDSHAKE= "
                       "MAXBANDWIDTH=0\r\n" +
                       traco + "\r\n"),
              std::string::npos)
        << log;
}

TEST_F(CicloComando, LaterCommandsOfAnOperationLogOnlyTheTimeStamp) {
    ecf.Ativar();
    ecf.SetComandoLOG("Operacao( 1 )");
    driver().EnviaComando("A\x03");
    driver().EnviaComando("B\x03");
    auto log = Log();
    const size_t n = log.size();
    // A command writes four lines: stamp, TX, the test driver's own line and RX. Two commands make
    // eight, so n - 8 is the stamp of A and n - 4 the stamp of B, which has nothing after its
    // final space.
    EXPECT_EQ(log[n - 8], "-- 16/12 10:11:12:345 Operacao( 1 )");
    EXPECT_EQ(log[n - 4], "-- 16/12 10:11:12:345 ");
    EXPECT_EQ(log[n - 1], "-- 16/12 10:11:12:345     RX <- OK [STX][200][ETX]");
}

// The hook runs inside the read loop of A, so X is sent while A still waits for its reply. The
// exception is caught within the hook; if it escaped, it would end A's read as well.
TEST_F(CicloComando, NestedCommandIsRefusedAndTheFirstGoesOnUndisturbed) {
    ecf.Ativar();
    std::vector<bool> ocupadoNoEvento;
    // Records the busy flag at each change. The expected {true, false} means the refused X neither
    // raised nor lowered it.
    driver().Config.OnAguardandoRespostaChange = [&] {
        ocupadoNoEvento.push_back(driver().AguardandoResposta());
    };
    std::string erro;
    bool tentou = false;
    driver().AoVerificarFimLeitura = [&] {
        if (tentou) return;
        // Set before the nested call, because the hook runs at each check of the reply and must
        // try X just once.
        tentou = true;
        try {
            driver().EnviaComando("X\x03");
        } catch (const EFiscECFOcupado& e) {
            erro = e.what();
        }
        // The refusal of X must not clear the flag that belongs to A, or a third command could get
        // in during the same wait.
        EXPECT_TRUE(driver().AguardandoResposta());
    };

    std::string resposta = driver().EnviaComando("A\x03");

    EXPECT_EQ(erro, "Componente FiscECF ocupado\r\nAguardando resposta do comando anterior");
    EXPECT_EQ(resposta, "OK \x02\xC8\x03");
    EXPECT_FALSE(driver().AguardandoResposta());
    EXPECT_EQ(ocupadoNoEvento, (std::vector<bool>{true, false}));
    EXPECT_EQ(impressora.Recebidos().back(), "A\x03");  // X never reached the printer
    EXPECT_NE(dir.Read("ecf.log").find("----------------- ERRO -----------------\r\n"
                                       "Componente FiscECF ocupado"),
              std::string::npos);
}

TEST_F(CicloComando, SilentPrinterWithoutReTentarTimesOutWithoutAsking) {
    ecf.Ativar();
    ecf.SetReTentar(false);
    silenciosa = true;
    ManualClockScope manual(std::chrono::milliseconds(50));
    // Both readings come from the manual clock, so the limits of one and two seconds are in its
    // time and not in the time the test takes to run.
    const MonoTime inicio = manual.clock.Now();
    try {
        driver().EnviaComando("A\x03");
        FAIL() << "esperava EFiscECFTimeOut";
    } catch (const EFiscECFTimeOut& e) {
        EXPECT_STREQ(e.what(), "Impressora Teste não está respondendo");
    }
    const auto duracao = manual.clock.Now() - inicio;  // the one-second time-out, no more
    EXPECT_GE(duracao, std::chrono::seconds(1));
    EXPECT_LT(duracao, std::chrono::seconds(2));
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_FALSE(driver().AguardandoResposta());
    EXPECT_NE(dir.Read("ecf.log").find("Impressora Teste não está respondendo\r\n"
                                       "----------------------------------------"),
              std::string::npos);
}

TEST_F(CicloComando, SilentPrinterWithReTentarAsksUntilTheUserGivesUp) {
    ecf.Ativar();
    silenciosa = true;
    ManualClockScope manual(std::chrono::milliseconds(100));
    // One answer per time-out: Yes starts another wait, and No after the second time-out raises
    // the exception, hence two questions.
    ui.answers = {MsgAnswer::Yes, MsgAnswer::No};
    EXPECT_THROW(driver().EnviaComando("A\x03"), EFiscECFTimeOut);
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[0].text,
              "A impressora Teste não está respondendo.\n\nDeseja tentar novamente ?");
    EXPECT_EQ(ui.messages[0].icon, MsgIcon::Confirmation);
    EXPECT_EQ(ui.messages[0].buttons, MsgButtons::YesNo);
}

TEST_F(CicloComando, RetryAfterTimeOutReadsTheLateReply) {
    ecf.Ativar();
    silenciosa = true;
    ManualClockScope manual(std::chrono::milliseconds(100));
    std::vector<std::string> situacoes;
    // With this handler set, the question goes to it and not to the user, so ui.messages stays
    // empty. It writes the reply before answering true, so the renewed read finds it. The printer
    // is still silent, so the reply can come from nowhere else.
    ecf.SetOnMsgRetentar([&](const std::string&, const std::string& situacao, bool& result) {
        situacoes.push_back(situacao);
        impressora.Escreve("ATRASADO\x03");
        result = true;
    });
    EXPECT_EQ(driver().EnviaComando("A\x03"), "ATRASADO\x03");
    EXPECT_EQ(situacoes, std::vector<std::string>{"LerResposta"});
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(CicloComando, PrinterNotOnLine) {
    ecf.Ativar();
    ecf.SetReTentar(false);
    // Queued after Ativar, so that the answer is there for the check made by the command. Once the
    // queue is empty, EmLinha falls back to the base class.
    driver().RespostasEmLinha = {false};
    try {
        driver().EnviaComando("A\x03");
        FAIL();
    } catch (const EFiscECFSemResposta& e) {
        EXPECT_STREQ(e.what(), "Impressora Teste não está em linha");
    }
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_FALSE(ecf.Ativo());  // let go: the next activation opens the port again
    ecf.Ativar();

    ecf.SetReTentar(true);
    // The first check takes false and leads to the question; after Yes the second check takes true
    // and the command goes out, so one question is expected.
    driver().RespostasEmLinha = {false, true};
    ui.answers = {MsgAnswer::Yes};
    EXPECT_EQ(driver().EnviaComando("A\x03"), "OK \x02\xC8\x03");
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text,
              "A impressora Teste não está pronta.\n\nDeseja tentar novamente ?");
}

// The reply to FIM contains SEMPAPEL, so the test driver reports the lack of paper only once the
// reply is complete. Without a handler that ends in an exception.
TEST_F(CicloComando, PaperOutRaisesUnlessHandledOrDuringTheStateQuery) {
    ecf.Ativar();
    try {
        driver().EnviaComando("FIM\x03");
        FAIL();
    } catch (const EFiscECFSemPapel& e) {
        EXPECT_STREQ(e.what(), "FIM DE PAPEL");
    }

    // The state query suppresses the error for its own command only.
    driver().SetPapelErroSuprimido(true);
    EXPECT_NO_THROW(driver().EnviaComando("FIM\x03"));
    EXPECT_FALSE(driver().PapelErroSuprimido());
    EXPECT_THROW(driver().EnviaComando("FIM\x03"), EFiscECFSemPapel);

    int avisos = 0;
    // A handler takes the place of the exception, so the command ends normally and its reply still
    // reaches the caller.
    ecf.SetOnErrorSemPapel([&] { ++avisos; });
    EXPECT_EQ(driver().EnviaComando("FIM\x03"), "SEMPAPEL\x03");
    EXPECT_EQ(avisos, 1);
}

TEST_F(CicloComando, ControlePortaOpensAndClosesThePortAroundEachCommand) {
    ecf.Ativar();
    ecf.SetControlePorta(true);
    driver().EnviaComando("A\x03");
    EXPECT_FALSE(ecf.Device().Ativo());
    driver().EnviaComando("B\x03");
    EXPECT_FALSE(ecf.Device().Ativo());

    // The first closing must come before the first logged opening, since the port was already open
    // when port control was switched on. That opening must in turn come before B is sent.
    std::string log = dir.Read("ecf.log");
    size_t fecha = log.find("-- Desativando a porta: " + impressora.Porta());
    size_t abre = log.find("-- Ativando a porta: " + impressora.Porta());
    ASSERT_NE(fecha, std::string::npos);
    ASSERT_NE(abre, std::string::npos);
    EXPECT_LT(fecha, abre);
    EXPECT_LT(abre, log.find("TX -> B[ETX]"));
    EXPECT_EQ(impressora.Recebidos().back(), "B\x03");
}

TEST_F(CicloComando, LongerTimeOutHoldsForOneCommandOnly) {
    ecf.Ativar();
    // Read before the command because the fixture sets no value for it; the test needs only that
    // the same value is back afterwards.
    int tempoInicio = ecf.TempoInicioMsg();
    driver().EnviaComando("A\x03", 5, 4);
    EXPECT_EQ(ecf.TimeOut(), 1);
    EXPECT_EQ(ecf.TempoInicioMsg(), tempoInicio);
}

TEST_F(CicloComando, WaitWindowCountsDownWhileThePrinterIsSlow) {
    ecf.SetTimeOut(3);
    ecf.SetTempoInicioMsg(0);
    ecf.Ativar();
    // The printer answers once the countdown is down to its last second.
    std::vector<std::string> avisos;
    // Writes the reply the first time the one-second text appears. The search of avisos must come
    // before push_back, or the text would find itself there and the printer would never answer.
    ecf.SetOnMsgAguarde([&](const std::string& m) {
        if (m == "Aguardando a resposta da Impressora: 1 segundos" &&
            std::find(avisos.begin(), avisos.end(), m) == avisos.end())
            impressora.Escreve("OK\x03");
        avisos.push_back(m);
    });
    silenciosa = true;
    ManualClockScope manual(std::chrono::milliseconds(50));
    // Taken just before the command, so a window shown by the activation would not be counted.
    const int janelas = ui.waitWindowRuns;
    driver().EnviaComando("A\x03");

    EXPECT_EQ(ui.waitWindowRuns, janelas + 1);
    ASSERT_FALSE(ui.waitWindowTexts.empty());
    EXPECT_NE(std::find(ui.waitWindowTexts.begin(), ui.waitWindowTexts.end(),
                        "Aguardando a resposta da Impressora: 1 segundos"),
              ui.waitWindowTexts.end());
    ASSERT_FALSE(avisos.empty());
    EXPECT_EQ(avisos.back(), "");  // the wait is over
}

}  // namespace
}  // namespace zorv::test

namespace zorv::test {
namespace {

// The device's hook kind of port lets a test fail a transmission at will.
TEST(CicloGanchos, FailedTransmissionIsRetriedOnlyWhenTheUserAsks) {
    ScriptedUIServices ui;
    TFiscECF ecf{ui, TestClock(), TestMonotonicClock()};
    ecf.FabricaDriver = FabricaTeste;
    ecf.SetModelo(ecfDaruma);
    ecf.SetPorta("DLL");
    ecf.SetTimeOut(1);
    int falhas = 1;
    std::string resposta;
    ecf.Device().SetHookEnviaString([&](const std::string&) {
        // With falhas at 1 the first call throws and leaves 0; the next finds 0 > 0 false and
        // prepares the reply.
        if (falhas-- > 0) throw std::runtime_error("porta fechada");
        resposta = "OK\x03";
    });
    // Hands over the reply once and empties it, so a later read cannot take the reply of an
    // earlier command for its own.
    ecf.Device().SetHookLeString([&](int, int, std::string& r) {
        r = resposta;
        resposta.clear();
    });
    ecf.Driver().Ativar();

    std::vector<std::string> perguntas;
    ecf.SetOnMsgRetentar([&](const std::string& msg, const std::string& situacao, bool& r) {
        perguntas.push_back(situacao + ": " + msg);
        r = true;
    });
    // The handler's true makes TransmitirComando return false, and the loop in the driver's
    // EnviaComando_ECF then sends the command again.
    EXPECT_EQ(ecf.Driver().EnviaComando("A\x03"), "OK\x03");
    EXPECT_EQ(perguntas,
              std::vector<std::string>{"TransmitirComando: Comandos não estão sendo enviados para "
                                       "Impressora Teste "});

    ecf.SetOnMsgRetentar(nullptr);
    ecf.SetReTentar(false);
    // The counter is below zero after the first part and must be set again. With no handler and
    // ReTentar off, the first failure goes straight to the caller as an exception.
    falhas = 1;
    try {
        ecf.Driver().EnviaComando("A\x03");
        FAIL();
    } catch (const EFiscECFSemResposta& e) {
        EXPECT_STREQ(e.what(), "Erro ao enviar comandos para a Impressora Teste ");
    }
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_FALSE(ecf.Driver().AguardandoResposta());
}

// No factory is set, so this is the library's own driver. The busy flag must be down after the
// refusal, or the next command would be taken for a nested one.
TEST(CicloGanchos, CommandWhileTheDeviceIsClosedIsRefused) {
    ScriptedUIServices ui;
    TFiscECF ecf{ui, TestClock(), TestMonotonicClock()};
    ecf.SetPorta("");
    try {
        ecf.Driver().EnviaComando("A\x03");
        FAIL();
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Porta não definida");  // opening the port is tried first
    }
    EXPECT_FALSE(ecf.Driver().AguardandoResposta());
}

}  // namespace
}  // namespace zorv::test
