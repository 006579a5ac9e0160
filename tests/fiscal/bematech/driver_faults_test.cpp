// The driver's status evaluation and the faults of the line, against a scripted printer on a
// pseudo-terminal: error texts, paper, refusals, silence, cut and variable replies.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "core/monotonic_clock.h"
#include "fiscal/bematech/fake_fixture.h"
#include "support/manual_clock.h"

namespace zorv {
namespace {

using test::Bytes;
using test::FakeBematech;
using test::ManualClockScope;
using test::RespostaFake;

using BematechFaults = test::BematechFake;

TEST_F(BematechFaults, ErrorStatusBecomesTheListedMessages) {
    Ativa(false);
    fake->st1 = 0x81;
    fake->st2 = 0x10;
    try {
        driver().AbreGaveta();
        ADD_FAILURE();
    } catch (const EFiscECFSemResposta& e) {
        EXPECT_STREQ(e.what(),
                     "Erro retornado pela Impressora: Bematech\r\n\r\n"
                     "Número de parâmetros de CMD inválido\r\n"
                     "Alíquota não programada\r\n"
                     "Fim de papel\r\n");
    }
    EXPECT_EQ(driver().ST1(), 0x81);
    EXPECT_EQ(driver().TamanhoResposta(), 0);
}

TEST_F(BematechFaults, PaperOutAloneIsThePaperError) {
    Ativa(false);
    fake->st1 = 0x80;
    EXPECT_THROW(driver().AbreGaveta(), EFiscECFSemPapel);
    try {
        driver().AbreGaveta();
    } catch (const EFiscECFSemPapel& e) {
        EXPECT_STREQ(e.what(), "FIM DE PAPEL");
    }
    // A handler takes it and the command goes on.
    int avisos = 0;
    ecf.SetOnErrorSemPapel([&] { ++avisos; });
    EXPECT_NO_THROW(driver().AbreGaveta());
    EXPECT_EQ(avisos, 1);
}

TEST_F(BematechFaults, PaperLowOnlyWarns) {
    Ativa(false);
    fake->st1 = 0x40;
    int avisos = 0;
    ecf.SetOnMsgPoucoPapel([&] { ++avisos; });
    EXPECT_NO_THROW(driver().AbreGaveta());
    EXPECT_EQ(avisos, 1);
    EXPECT_TRUE(driver().PoucoPapel());
}

TEST_F(BematechFaults, CouponOpenIsNoErrorForTheStatusRequestOnly) {
    Ativa(false);
    fake->st1 = 0x02;
    EXPECT_NO_THROW(driver().EnviaComando(std::string(1, 19)));
    EXPECT_THROW(driver().AbreGaveta(), EFiscECFSemResposta);
}

TEST_F(BematechFaults, ExtendedStatusUsesTheST3Text) {
    Ativa(true);
    fake->st1 = 0x01;
    fake->st3 = 14;
    try {
        driver().AbreGaveta();
        ADD_FAILURE();
    } catch (const EFiscECFSemResposta& e) {
        EXPECT_STREQ(e.what(),
                     "Erro retornado pela Impressora: Bematech\r\n\r\nAlíquota não programada\r\n");
    }
    fake->st3 = 0;  // ST1 set but code 0: no error
    EXPECT_NO_THROW(driver().AbreGaveta());
}

TEST_F(BematechFaults, TwoRefusalsAreRetriedSilently) {
    Ativa(false);
    int naks = 0;
    fake->script = [&](const std::string&, bool) -> std::optional<RespostaFake> {
        if (naks < 2) {
            ++naks;
            return RespostaFake{"\x15", "", 0};
        }
        return std::nullopt;
    };
    EXPECT_NO_THROW(driver().AbreGaveta());
    EXPECT_EQ(fake->Frames().size(), 3u);
    EXPECT_EQ(driver().ACK(), 6);
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(BematechFaults, ThirdFailureAsksTheOperatorWithTheLongMessage) {
    Ativa(false);
    ecf.SetReTentar(true);
    fake->script = [&](const std::string&, bool) { return RespostaFake{"\x15", "", 0}; };
    ui.answers = {MsgAnswer::Yes, MsgAnswer::No};
    try {
        driver().AbreGaveta();
        ADD_FAILURE();
    } catch (const EFiscECFSemResposta& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Impressora Bematech não reconheceu o Comando\r\n (ACK = 21)\r\n\r\n"
                  "Se o problema persistir, verifique os cabos, ou\r\n"
                  "experimente desligar a impressora durante 5 seg,\r\n"
                  "liga-la novamente, e repetir a operação...");
    }
    // Three tries, a question, a fourth try and the second question.
    EXPECT_EQ(fake->Frames().size(), 4u);
    EXPECT_EQ(ui.messages.size(), 2u);
}

TEST_F(BematechFaults, SilenceIsNoAnswer) {
    Ativa(false);
    fake->script = [](const std::string&, bool) { return RespostaFake{"", "", 0}; };
    ManualClockScope manual(std::chrono::milliseconds(100));
    try {
        driver().AbreGaveta();
        ADD_FAILURE();
    } catch (const EFiscECFSemResposta& e) {
        EXPECT_EQ(std::string(e.what()).rfind("Impressora Bematech não responde (ACK = 0)", 0), 0u);
    }
}

TEST_F(BematechFaults, RefusalWithTheStatusAloneIsReadAsTheRefusal) {
    // A register the firmware does not have: acknowledged, then the status bytes alone.
    struct Caso {
        bool estendida;
        std::string status;
        const char* mensagem;
    };
    const Caso casos[] = {
        {false, Bytes("\x00\x80"), "Tipo de parâmetro de CMD inválido\r\n"},
        {true, Bytes("\x00\x80\x04\x00"), "Tipo de parâmetro inválido\r\n"},
    };
    for (const Caso& c : casos) {
        Ativa(c.estendida);
        fake->script = [&](const std::string& cmd, bool) -> std::optional<RespostaFake> {
            if (cmd != "#\x37") return std::nullopt;  // register 55
            return RespostaFake{"\x06", c.status, 0};
        };
        ManualClockScope manual(std::chrono::milliseconds(100));
        const MonoTime inicio = manual.clock.Now();
        try {
            driver().RetornaInfoECF("55");
            ADD_FAILURE();
        } catch (const EFiscECFSemResposta& e) {
            EXPECT_EQ(std::string(e.what()),
                      std::string("Erro retornado pela Impressora: Bematech\r\n\r\n") + c.mensagem);
        }
        EXPECT_TRUE(driver().RecusouComando());
        EXPECT_EQ(driver().ST2(), 0x80);
        // Ended by a quiet second, not by the command's deadline and its question.
        EXPECT_LT(manual.clock.Now() - inicio, std::chrono::seconds(2));
        EXPECT_TRUE(ecf.Ativo());
        EXPECT_TRUE(ui.messages.empty());
        ecf.Desativar();
    }
}

TEST_F(BematechFaults, RefusedExtendedRegistersFallBackOnBothVariants) {
    // An extended printer of older firmware refuses register 40: the serial number comes
    // from register 0.
    Liga(true);
    fake->registradores[0] = "SERIE-ANTIGA";
    fake->script = [&](const std::string& cmd, bool) -> std::optional<RespostaFake> {
        if (cmd != "#\x28") return std::nullopt;
        return RespostaFake{"\x06", Bytes("\x00\x80\x04\x00"), 0};
    };
    ecf.Ativar();
    EXPECT_TRUE(driver().ModoST3());
    EXPECT_EQ(driver().NumSerie(), "SERIE-ANTIGA");

    // The plain printer refuses register 41 at activation: the version is register 1's.
    ecf.Desativar();
    Ativa(false);
    EXPECT_FALSE(driver().ModoST3());
    EXPECT_FALSE(ecf.MFD());
    EXPECT_EQ(driver().NumVersao(), "0250");
}

TEST_F(BematechFaults, StatusAloneWithoutAnErrorIsACutReply) {
    // Two bytes that report nothing wrong are no refusal: a value cut after its first bytes.
    Ativa(false);
    fake->script = [&](const std::string& cmd, bool) -> std::optional<RespostaFake> {
        if (cmd[0] != 30) return std::nullopt;
        return RespostaFake{"\x06", Bytes("\x00\x00"), 0};
    };
    ManualClockScope manual(std::chrono::milliseconds(100));
    EXPECT_THROW(driver().NumCupom(), EFiscECFTimeOut);
}

TEST_F(BematechFaults, CutReplyTimesOutInsteadOfHanging) {
    Ativa(false);
    fake->script = [&](const std::string& cmd, bool) -> std::optional<RespostaFake> {
        if (cmd[0] != 30) return std::nullopt;
        return RespostaFake{"\x06", Bytes("\x00\x01\x02"), 0};  // 3 of the 5 bytes
    };
    ManualClockScope manual(std::chrono::milliseconds(100));
    const MonoTime inicio = manual.clock.Now();
    EXPECT_THROW(driver().NumCupom(), EFiscECFTimeOut);
    EXPECT_LT(manual.clock.Now() - inicio, std::chrono::seconds(5));
    // The printer was let go; once activated again the driver is free for the next command.
    EXPECT_FALSE(ecf.Ativo());
    fake->script = nullptr;
    ecf.Ativar();
    EXPECT_NO_THROW(driver().AbreGaveta());
}

TEST_F(BematechFaults, VariableReplyEndsAfterAQuietSecond) {
    Ativa(false);
    fake->script = [&](const std::string& cmd, bool fs) -> std::optional<RespostaFake> {
        if (cmd != "E") return std::nullopt;
        return RespostaFake{"\x06", fake->Variavel("LEITURA X\r\nREDUCOES RESTANTES: 10", fs), 0};
    };
    TFiscECFLinhas linhas;
    ManualClockScope manual(std::chrono::milliseconds(100));
    const MonoTime inicio = manual.clock.Now();
    driver().LeituraXSerial(linhas);
    EXPECT_GE(manual.clock.Now() - inicio, std::chrono::seconds(1));
    EXPECT_EQ(linhas, (TFiscECFLinhas{"LEITURA X", "REDUCOES RESTANTES: 10"}));
}

TEST_F(BematechFaults, VariableReplyWithErrorStatusEndsAtOnce) {
    Ativa(false);
    fake->script = [&](const std::string& cmd, bool) -> std::optional<RespostaFake> {
        if (cmd != "E") return std::nullopt;
        return RespostaFake{"\x06", Bytes("\x00\x01"), 0};
    };
    TFiscECFLinhas linhas;
    ManualClockScope manual(std::chrono::milliseconds(10));
    const MonoTime inicio = manual.clock.Now();
    EXPECT_THROW(driver().LeituraXSerial(linhas), EFiscECFSemResposta);
    EXPECT_LT(manual.clock.Now() - inicio, std::chrono::seconds(1));  // no quiet second
}

TEST_F(BematechFaults, PrintingCommandPollsTheStatusUntilThePrinterAnswers) {
    Ativa(false);
    std::vector<std::string> log;
    ecf.SetOnGravarLog([&](const std::string& linha, bool&) { log.push_back(linha); });
    driver().LeituraX();
    const auto c = Comandos();
    ASSERT_GE(c.size(), 2u);
    EXPECT_EQ(c[0], "\x06");
    EXPECT_EQ(c[1], "\x13");
    const bool ack = std::any_of(log.begin(), log.end(), [](const std::string& l) {
        return l.find(" RX <- ACK = 6 Falha: 0") != std::string::npos;
    });
    EXPECT_TRUE(ack);
    const bool pediu = std::any_of(log.begin(), log.end(), [](const std::string& l) {
        return l.find("VerificaFimImpressao: Pedindo o Status (19)") != std::string::npos;
    });
    EXPECT_TRUE(pediu);
}

}  // namespace
}  // namespace zorv

namespace zorv {
namespace {

using test::RespostaFake;
using BematechPrazo = test::BematechFake;

struct Pergunta {
    std::string mensagem, situacao;
    MonoTime quando;
};

// A printer that acknowledges every frame but never finishes: the command's one deadline,
// read on a clock the test drives (every reading moves it a little, so the waits end after a
// few slices), brings the retry question; "Sim" buys exactly one more period and "Não" fails
// the command.

TEST_F(BematechPrazo, AcknowledgedButSilentPrinterGetsTheQuestionAtTheDeadline) {
    Ativa(false);
    ecf.SetTimeOut(2);
    ecf.SetReTentar(true);
    fake->script = [](const std::string&, bool) { return RespostaFake{"\x06", "", 0}; };
    test::ManualClockScope manual(std::chrono::milliseconds(100));
    std::vector<Pergunta> perguntas;
    ecf.SetOnMsgRetentar([&](const std::string& m, const std::string& s, bool& sim) {
        perguntas.push_back({m, s, manual.clock.Now()});
        sim = perguntas.size() == 1;  // "Sim" once, then "Não"
    });
    const MonoTime inicio = manual.clock.Now();
    try {
        driver().AbreGaveta();
        ADD_FAILURE();
    } catch (const EFiscECFTimeOut& e) {
        EXPECT_STREQ(e.what(), "Impressora Bematech não está respondendo");
    }
    ASSERT_EQ(perguntas.size(), 2u);
    EXPECT_EQ(perguntas[0].mensagem, "A impressora Bematech não está respondendo.");
    EXPECT_EQ(perguntas[0].situacao, "LerResposta");
    EXPECT_GE(perguntas[0].quando - inicio, std::chrono::seconds(2));
    EXPECT_LT(perguntas[0].quando - inicio, std::chrono::seconds(3));
    EXPECT_GE(perguntas[1].quando - perguntas[0].quando, std::chrono::seconds(2));
    EXPECT_LT(perguntas[1].quando - perguntas[0].quando, std::chrono::seconds(3));
    EXPECT_FALSE(ecf.Ativo());  // let go, as a printer that does not answer
}

// A print that never ends: every status poll is acknowledged but never answered. The polls
// no longer buy time, and the bound of the whole command holds over its own longer wait.
TEST_F(BematechPrazo, EndlessPrintIsBoundByTheCommandsDeadline) {
    Ativa(false);
    ecf.SetTimeOutMaximo(5);  // LeituraX asks for 40 s
    ecf.SetReTentar(true);
    fake->script = [this](const std::string& cmd, bool fs) -> std::optional<RespostaFake> {
        if (cmd == std::string(1, 19)) return RespostaFake{"\x06", "", 0};
        return RespostaFake{"\x06", fake->Fixa("", fs), 0};
    };
    test::ManualClockScope manual(std::chrono::milliseconds(100));
    std::vector<MonoTime> perguntas;
    ecf.SetOnMsgRetentar([&](const std::string&, const std::string&, bool& sim) {
        perguntas.push_back(manual.clock.Now());
        sim = false;
    });
    const MonoTime inicio = manual.clock.Now();
    EXPECT_THROW(driver().LeituraX(), EFiscECFTimeOut);
    ASSERT_EQ(perguntas.size(), 1u);
    EXPECT_GE(perguntas[0] - inicio, std::chrono::seconds(5));
    EXPECT_LT(perguntas[0] - inicio, std::chrono::seconds(7));
    const auto comandos = fake->Comandos();
    EXPECT_GE(std::count(comandos.begin(), comandos.end(), std::string(1, 19)), 1);  // it polled
}

}  // namespace
}  // namespace zorv
