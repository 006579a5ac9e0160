// The day-end duties of the settings window against the printer emulator on a
// pseudo-terminal: the Z reduction and its questions, the X reading, aliquot programming, the
// proposed period, the copy to a pen drive, the signed mirror, the e-mail offer and the
// dispatch of "Outras opções".
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "core/config_store.h"
#include "fiscal/bematech/driver_fixture.h"
#include "fiscal/bematech/emulator_run.h"
#include "fiscal/ecf.h"
#include "operacoes_fiscais/operacoes_fiscais.h"
#include "operacoes_fiscais/periodo_fiscal.h"
#include "support/test_clocks.h"

namespace zorv::test {
namespace {

namespace fs = std::filesystem;

// Runs the settings window's fiscal operations through scripted dialogs and an emulated printer,
// then checks what each left behind. A test queues its answers, typed inputs and chosen folders in
// ui before the call. The operation consumes them while it talks to the printer through ecf. The
// results are read back from the messages ui recorded, the emulator's paper, the aliquots reread
// from the printer and the files in a scratch folder. Messages and paper accumulate within a test,
// so checks that something is absent come before the step that produces it.
TEST(PeriodoProposto, IsTheMonthBeforeToday) {
    // The dates cover a plain February of 28 days, the step from January back into the previous
    // year, and the 31st, a day the previous month lacks: 31/03/2024 must still give 01/02 to
    // 29/02 of the leap year.
    struct Caso {
        TDateTime hoje;
        const char *inicial, *final;
    } casos[] = {
        {EncodeDate(2026, 3, 15), "01/02/2026", "28/02/2026"},
        {EncodeDate(2026, 1, 10), "01/12/2025", "31/12/2025"},
        {EncodeDate(2024, 3, 31), "01/02/2024", "29/02/2024"},
    };
    for (const Caso& c : casos) {
        for (const TPeriodoTexto& p : {PeriodoProposto(c.hoje), PeriodoPropostoCopia(c.hoje)}) {
            EXPECT_EQ(p.Inicial, c.inicial) << DateToStr(c.hoje);
            EXPECT_EQ(p.Final, c.final) << DateToStr(c.hoje);
        }
    }
}

// Sets a file's last change to a local date and time.
void Alterado(const std::string& arquivo, int ano, int mes, int dia, int hora) {
    // Zeroed first, so minutes and seconds are 0 and the file's time falls exactly on the hour.
    std::tm local{};
    // std::tm counts years from 1900 and months from 0: February 2026 is stored as 126 and 1.
    local.tm_year = ano - 1900, local.tm_mon = mes - 1, local.tm_mday = dia, local.tm_hour = hora;
    // -1 lets mktime work out daylight saving for that date; a wrong fixed value would move the
    // time by an hour, enough to push a midnight file into the previous day.
    local.tm_isdst = -1;
    const std::time_t t = std::mktime(&local);
    utimbuf tempos{t, t};
    // A failed ASSERT returns from this helper alone; the calling test is marked failed but runs
    // on.
    ASSERT_EQ(utime(arquivo.c_str(), &tempos), 0);
}

// Shared setup for the tests of the operations. Members are built in declaration order, so ui,
// run, hoje and pasta must stay above the objects whose constructors receive them.
class OperacoesFiscais : public ::testing::Test {
  protected:
    OperacoesFiscais() {
        ui.mainWindow = false;
        PreparaECF(ecf, run.Porta());
        // The port and the timeout are set before Ativar opens the conversation with the printer.
        ecf.SetTimeOut(2);
        ecf.Ativar();
        SetClock(&hoje);
        operacoes.Empresa = [] {
            return TEmpresaEmail{"MERCADO BOM PRECO", "RUA A, 1", "CENTRO",
                                 "SAO PAULO",         "SP",       "1133334444"};
        };
    }
    // The constructor handed out a pointer to the member hoje. It is withdrawn here, before the
    // members are destroyed, so that the next test does not read a dead clock.
    ~OperacoesFiscais() override { SetClock(nullptr); }

    TFiscECFBematech& driver() { return Bematech(ecf); }
    // Sells one complete coupon in the order open, item, subtotal, payment, close. The item is 2 x
    // 1.5 = 3, which the payment of 3 covers exactly.
    void VendeCupom() {
        driver().AbreCupom();
        driver().VendeItem("789001", "ARROZ", "01", 2, 1.5, 0, "UN", "%", "D");
        driver().SubtotalizaCupom(0);
        driver().EfetuaPagamento("01", 3);
        driver().FechaCupom("");
    }
    // Searches all the paper printed since the test began, so a text once printed stays found.
    bool Impresso(const std::string& texto) const {
        return run.Papel().find(texto) != std::string::npos;
    }
    // Replaces the whole queue: answers left over from an earlier step are dropped, while
    // ui.messages keeps growing.
    void Responde(std::initializer_list<MsgAnswer> respostas) { ui.answers = respostas; }

    ScriptedUIServices ui;
    EmulatorRun run{"mp4000"};
    TFiscECF ecf{ui, TestClock(), TestMonotonicClock()};
    // The program's day. The proposed period follows from it, 01/02/2026 to 28/02/2026; the
    // emulated printer keeps its own date in run.clock.
    FixedClock hoje{EncodeDateTime({2026, 3, 15, 9, 0, 0})};
    ScratchDir pasta;
    // Declared last because its constructor arguments use ecf, ui, hoje and pasta. The ini file
    // and the generated files all go under the scratch folder.
    TOperacoesFiscais operacoes{ecf, ui, hoje, pasta.File("ZorvECF.ini"), pasta.path()};
};

TEST_F(OperacoesFiscais, ReducaoZAsksTwiceUnlessTheDayIsPending) {
    // No to either question issues nothing.
    for (auto respostas :
         {std::initializer_list<MsgAnswer>{MsgAnswer::No}, {MsgAnswer::Yes, MsgAnswer::Cancel}}) {
        Responde(respostas);
        operacoes.ReducaoZ();
        EXPECT_FALSE(Impresso("REDUÇÃO Z"));
    }
    // The first pass stops at one question and the second reaches two, 1 + 2 = 3. Index 0 is
    // therefore the first question and index 2 the second one.
    ASSERT_EQ(ui.messages.size(), 3u);
    EXPECT_EQ(ui.messages[0].text,
              "A Redução Z pode Bloquear o seu ECF até meia noite\n\nContinua assim mesmo?");
    EXPECT_EQ(ui.messages[0].icon, MsgIcon::Warning);
    EXPECT_EQ(ui.messages[0].buttons, MsgButtons::YesNoCancel);
    EXPECT_EQ(ui.messages[2].text, "Você tem certeza?");
    // The default must be No on each question, so that accepting the default does not issue a
    // reduction.
    for (const ShownMessage& m : ui.messages) EXPECT_EQ(m.defaultButton, MsgAnswer::No) << m.text;

    Responde({MsgAnswer::Yes, MsgAnswer::Yes});
    operacoes.ReducaoZ();
    EXPECT_TRUE(Impresso("REDUÇÃO Z"));
    // The printer is now blocked for the day, which is what the first question warned about.
    EXPECT_EQ(ecf.Estado(), estBloqueada);
}

TEST_F(OperacoesFiscais, ReducaoZOfAnEarlierDayRunsWithoutAQuestion) {
    VendeCupom();
    // The clock moves after the sale, so the coupon's day is over but still has no reduction.
    // Setting it before the sale would leave nothing pending.
    run.clock.Set(EncodeDateTime({2024, 3, 12, 8, 0, 0}));
    operacoes.ReducaoZ();
    EXPECT_TRUE(ui.messages.empty()) << ui.LastMessage();
    EXPECT_TRUE(Impresso("REDUÇÃO Z"));
}

TEST_F(OperacoesFiscais, LeituraXPrintsOnlyOnYes) {
    // The refusal is tested first: once the X reading is on the paper, the check for its absence
    // could no longer pass.
    Responde({MsgAnswer::No});
    operacoes.LeituraX();
    EXPECT_FALSE(Impresso("LEITURA X"));
    Responde({MsgAnswer::Yes});
    operacoes.LeituraX();
    EXPECT_TRUE(Impresso("LEITURA X"));
    EXPECT_EQ(ui.messages.back().text, "Confirma execução de Leitura X ?");
}

TEST_F(OperacoesFiscais, AliquotProgrammingTakesAPointAsTheCommaAndIgnoresZero) {
    ecf.CarregaAliquotas();
    // The count before programming is also the index the new aliquot will get, since the list
    // starts at 0.
    const int antes = ecf.Aliquotas().Count();
    // Text that is not a number ends like a zero: the operation returns before asking anything.
    for (const char* resposta : {"0", "abc", "0,00"}) {
        ui.inputs = {std::string(resposta)};
        operacoes.ProgramarAliquotaECF();
        EXPECT_TRUE(ui.messages.empty()) << resposta;
    }
    ui.inputs = {std::nullopt};  // cancelled
    operacoes.ProgramarAliquotaECF();
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(ui.inputBoxes.back().proposed, "18,00");

    // Typed with a point, asked back as 17,5 and stored as 17.5. The first answer, No, turns the
    // type from ICMS into ISS, hence the S in the question.
    ui.inputs = {std::string("17.5")};
    Responde({MsgAnswer::No, MsgAnswer::Yes});  // ISS, then confirmed
    operacoes.ProgramarAliquotaECF();
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[1].text,
              "A aliquota: [17,5] do Tipo: [S] será programada.\n\n"
              "Cuidado !! A programação de Aliquotas é irreversivel\nConfirma a operação ?");
    EXPECT_EQ(ui.messages[1].defaultButton, MsgAnswer::No);
    // Reads the list from the printer again, so the new entry is proved to be in the printer and
    // not merely in memory.
    ecf.CarregaAliquotas();
    ASSERT_EQ(ecf.Aliquotas().Count(), antes + 1);
    const TFiscECFAliquota& nova = ecf.Aliquotas()[antes];
    EXPECT_DOUBLE_EQ(nova.Aliquota, 17.5);
    EXPECT_EQ(nova.Tipo(), 'S');
}

TEST_F(OperacoesFiscais, CopyTakesThePeriodFromFirstDayToFinalDayAtMidnight) {
    const std::string origem = pasta.File("Arquivos");
    // A subfolder lies among the files to show that it is neither copied nor counted.
    fs::create_directories(origem + "/subpasta");
    ScratchDir pendrive;
    for (const char* nome : {"primeiro.txt", "final.txt", "antes.txt", "preso.txt"})
        pasta.Write(std::string("Arquivos/") + nome, nome);
    // The final day counts as its midnight, so the limits are 01/02 00:00 and 28/02 00:00. A file
    // changed exactly at the first limit goes; one from 10:00 on the 28th is already past the
    // second, and one from 23:00 on 31/01 is too early.
    Alterado(origem + "/primeiro.txt", 2026, 2, 1, 0);
    Alterado(origem + "/final.txt", 2026, 2, 28, 10);
    Alterado(origem + "/antes.txt", 2026, 1, 31, 23);
    Alterado(origem + "/preso.txt", 2026, 2, 10, 12);
    // A folder that already has the file's name blocks the copy whatever rights the user running
    // the test has.
    fs::create_directory(pendrive.File("preso.txt"));  // the copy of this one must fail

    // A date that is not a date stops before any file is copied.
    ui.files = {pendrive.path()};
    // February has no 31st, so the text has the form of a date but must be refused.
    ui.inputs = {std::string("31/02/2026"), std::nullopt};
    operacoes.CopiarArquivosPendrive();
    EXPECT_EQ(ui.LastMessage(), "'31/02/2026' não é uma data válida");
    EXPECT_FALSE(pendrive.Exists("primeiro.txt"));

    ui.files = {pendrive.path()};
    ui.inputs = {std::nullopt, std::nullopt};  // the proposed 01/02/2026 and 28/02/2026
    operacoes.CopiarArquivosPendrive();
    EXPECT_EQ(ui.inputBoxes.back().caption, "Cópia dos arquivos ECF - NF Paulista");
    EXPECT_EQ(ui.inputBoxes.back().proposed, "28/02/2026");
    EXPECT_EQ(pendrive.Read("primeiro.txt"), "primeiro.txt");
    EXPECT_FALSE(pendrive.Exists("final.txt"));
    EXPECT_FALSE(pendrive.Exists("antes.txt"));
    // Only the file that went is counted; the one that did not is named with the reason.
    ASSERT_GE(ui.messages.size(), 2u);
    // The count comes next to last because the failure report follows it: preso.txt fell inside
    // the period but is not in the total.
    EXPECT_EQ(ui.messages[ui.messages.size() - 2].text, "1 arquivo copiado.");
    EXPECT_NE(ui.LastMessage().find(origem + "/preso.txt ("), std::string::npos)
        << ui.LastMessage();
    // The clipboard receives the source path of the copied file, ended by a line feed, and leaves
    // out the one that failed.
    EXPECT_EQ(ui.clipboard, origem + "/primeiro.txt\n");

    ui.files = {std::nullopt};  // the folder browser cancelled
    // Remembered so that a cancelled folder choice can be shown to add no message.
    const size_t mensagens = ui.messages.size();
    operacoes.CopiarArquivosPendrive();
    EXPECT_EQ(ui.messages.size(), mensagens);
}

// Turns each pair of hex digits into one byte, so "0AFF" gives 0x0A and 0xFF. A single character
// left at the end is skipped; a pair without any hex digit makes std::stoi throw, which fails the
// test.
std::string Hex2Bin(const std::string& hex) {
    std::string bin;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bin += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return bin;
}

TEST_F(OperacoesFiscais, MirrorIsWrittenForTheFinalDayAndItsSignatureVerifies) {
    // Without a key the option stops before the printer is read and writes nothing.
    Responde({MsgAnswer::Yes});
    operacoes.GerarEspelhoLMF();
    EXPECT_NE(ui.LastMessage().find("[Assinatura] ChavePrivada"), std::string::npos);
    EXPECT_FALSE(pasta.Exists("Arquivos/LMFC/LMFC_2026_02_28.txt"));

    const std::string chave = pasta.File("chave.pem"), publica = pasta.File("publica.pem");
    // Makes a key pair with the openssl command, which must be installed: the private half signs,
    // the public half checks the result independently of the program's own signing code.
    ASSERT_EQ(
        std::system(("openssl genrsa -out '" + chave + "' 1024 2>/dev/null && " +
                     "openssl rsa -in '" + chave + "' -pubout -out '" + publica + "' 2>/dev/null")
                        .c_str()),
        0);
    ecf.ArquivoChaveRSA = chave;
    // Cleared so that the three messages counted below belong to the signed run alone.
    ui.messages.clear();
    Responde({MsgAnswer::Yes, MsgAnswer::OK, MsgAnswer::No});  // confirm, success, no e-mail
    operacoes.GerarEspelhoLMF();
    const std::string arquivo = pasta.File("Arquivos/LMFC/LMFC_2026_02_28.txt");
    ASSERT_EQ(ui.messages.size(), 3u) << ui.LastMessage();
    EXPECT_EQ(ui.messages[1].text, "Arquivos gerados com sucesso em:\r\n \"" + arquivo + "\"");
    EXPECT_EQ(ui.pleaseWaitCaptions.back(), "Espelho da Leitura da Memória Fiscal...");
    EXPECT_FALSE(ui.pleaseWaitVisible);
    EXPECT_EQ(ui.inputBoxes.back().caption, "Espelho da LMF");

    const std::string conteudo = pasta.Read("Arquivos/LMFC/LMFC_2026_02_28.txt");
    // The signature line starts a line; its hexadecimal digits may hold "EAD" themselves.
    const size_t quebra = conteudo.rfind("\nEAD");
    ASSERT_NE(quebra, std::string::npos);
    const size_t ead = quebra + 1;
    // The signed text includes the line feed before EAD; cutting one byte earlier would make the
    // verification fail.
    pasta.Write("assinado.txt", conteudo.substr(0, ead));
    pasta.Write("assinatura.bin", Hex2Bin(conteudo.substr(ead + 3)));
    // The signature is RSA over an MD5 digest. openssl exits with 0 when it matches the signed
    // text.
    EXPECT_EQ(std::system(("openssl dgst -md5 -verify '" + publica + "' -signature '" +
                           pasta.File("assinatura.bin") + "' '" + pasta.File("assinado.txt") +
                           "' >/dev/null")
                              .c_str()),
              0);
}

TEST_F(OperacoesFiscais, TheEmailOfferRemembersTheRecipientAndSendsTheFile) {
    const std::string ini = pasta.File("ZorvECF.ini");
    // The value comes before the key name in these calls. Host and port share one entry and are
    // split at the colon, and the port keeps its letter suffix: "465x".
    GravarConfiguracao(ini, "Email", "smtp.contador.com.br:465x", "SMTP");
    GravarConfiguracao(ini, "Email", "loja@contador.com.br", "Conta");
    GravarSenhaConfiguracao(ini, "Email", "s3nha", "Senha");
    std::vector<TEmailArquivo> enviados;
    // Stands in for the real sending and keeps each message in enviados, so nothing leaves the
    // machine.
    operacoes.EnviarEmail = [&](const TEmailArquivo& e) { enviados.push_back(e); };

    Responde({MsgAnswer::Yes});
    ui.inputs = {std::string("contador@escritorio.com.br")};
    OferecerEnvioEmail(ui, TArquivoEnviado::EspelhoLMF, "/tmp/LMFC.txt", operacoes.Empresa(), ini,
                       operacoes.EnviarEmail);
    EXPECT_EQ(ui.inputBoxes.back().proposed, "");  // no one by default
    EXPECT_EQ(LerConfiguracao(ini, "Email", "", "UltmEmailEnviado"), "contador@escritorio.com.br");
    ASSERT_EQ(enviados.size(), 1u);
    const TEmailArquivo& e = enviados[0];
    EXPECT_EQ(e.Host, "smtp.contador.com.br");
    EXPECT_EQ(e.Porta, "465x");
    EXPECT_EQ(e.Conta, "loja@contador.com.br");
    EXPECT_EQ(e.Senha, "s3nha");
    EXPECT_EQ(e.Assunto, "Arquivos ECF");
    EXPECT_EQ(e.Anexo, "/tmp/LMFC.txt");
    // rfind with position 0 returns 0 only for a prefix: the body must begin with this text, and
    // whatever follows is left open.
    EXPECT_EQ(e.Corpo.rfind("Segue anexo o arquivo espelho da Leitura da Memória Fiscal, extraído "
                            "da impressora fiscal do contribuinte abaixo identificado:<br><br>"
                            "Nome: MERCADO BOM PRECO<br>Endereço: RUA A, 1<br>Bairro: CENTRO<br>"
                            "Cidade/Estado: SAO PAULO/SP<br>Telefone: 1133334444<br><br><br><br>"
                            "<br>Arquivo gerado pelo aplicativo ZorvECF<br>",
                            0),
              0u);
    EXPECT_EQ(ui.LastMessage(), "Processo concluído.");

    // The next offer proposes the address typed; No sends nothing.
    Responde({MsgAnswer::No});
    OferecerEnvioEmail(ui, TArquivoEnviado::Cotepe1704, "/tmp/C.txt", {}, ini,
                       operacoes.EnviarEmail);
    EXPECT_EQ(enviados.size(), 1u);
    EXPECT_EQ(DestinatarioProposto(ini), "contador@escritorio.com.br");

    // Once the shop set its accountant, that is the address offered.
    GravarConfiguracao(ini, "Email", "fiscal@contabil.com.br", "EmailContador");
    // The accountant's address takes precedence over the last recipient, which is still stored.
    EXPECT_EQ(DestinatarioProposto(ini), "fiscal@contabil.com.br");

    // No address typed: nothing is sent, and the operator is told.
    GravarConfiguracao(ini, "Email", "", "EmailContador");
    // Both sources of a proposal are emptied; with either one left, the offer would still have an
    // address to propose.
    GravarConfiguracao(ini, "Email", "", "UltmEmailEnviado");
    Responde({MsgAnswer::Yes});
    ui.inputs = {std::nullopt};
    OferecerEnvioEmail(ui, TArquivoEnviado::Cotepe1704, "/tmp/C.txt", {}, ini,
                       operacoes.EnviarEmail);
    EXPECT_EQ(enviados.size(), 1u);
    EXPECT_EQ(ui.LastMessage(), kMsgSemDestinatario);
}

TEST_F(OperacoesFiscais, FilesOfTheMakersLibraryReportItsFailureWithoutSuccess) {
    Responde({MsgAnswer::Yes});
    operacoes.GerarCAT52();
    // The destination folder is created even though the generation then fails.
    EXPECT_TRUE(fs::is_directory(pasta.File("Arquivos/CAT52")));
    EXPECT_EQ(ui.pleaseWaitCaptions.back(), "Gerando arquivos CAT52...");
    // The wait window must be closed on the failure path too.
    EXPECT_FALSE(ui.pleaseWaitVisible);
    EXPECT_EQ(ui.messages.back().icon, MsgIcon::Error);
    EXPECT_EQ(ui.LastMessage().find("sucesso"), std::string::npos);
}

TEST_F(OperacoesFiscais, CotepeFileIsNamedForTheFinalDayAndSigned) {
    const char* build = std::getenv("ZORVECF_BUILD_DIR");
    ASSERT_NE(build, nullptr) << "run through ctest";
    fs::create_directory(pasta.File("biblioteca"));
    // The library is linked into a folder of its own because PathDLL names the folder, not the
    // file.
    fs::create_symlink(std::string(build) + "/bemafi/libbemafi32.so",
                       pasta.File("biblioteca/libbemafi32.so"));
    ecf.PathDLL = pasta.File("biblioteca");
    ASSERT_EQ(
        std::system(
            ("openssl genrsa -out '" + pasta.File("chave.pem") + "' 1024 2>/dev/null").c_str()),
        0);
    ecf.ArquivoChaveRSA = pasta.File("chave.pem");
    VendeCupom();

    // The dates are typed because the proposed February 2026 would miss the coupon, which carries
    // the emulator's date.
    ui.inputs = {std::string("11/03/2024"), std::string("11/03/2024")};
    Responde({MsgAnswer::Yes, MsgAnswer::OK, MsgAnswer::No});
    operacoes.GerarCotepe1704();
    const std::string arquivo = pasta.File("Arquivos/Cotepe1704/Cotepe_2024_03_11.txt");
    ASSERT_EQ(ui.messages.size(), 3u) << ui.LastMessage();
    EXPECT_EQ(ui.messages[1].text, "Arquivos gerados com sucesso em:\r\n \"" + arquivo + "\"");
    EXPECT_EQ(ui.pleaseWaitCaptions.back(), "Gerando arquivos Ato Cotepe...");
    EXPECT_EQ(ui.inputBoxes.front().caption, "Geração arquivo ECF - Ato Cotepe 17/04");
    const std::string conteudo = pasta.Read("Arquivos/Cotepe1704/Cotepe_2024_03_11.txt");
    EXPECT_NE(conteudo.find("E14"), std::string::npos);  // the coupon sold
    EXPECT_NE(conteudo.rfind("\r\nEAD"), std::string::npos);
}

TEST_F(OperacoesFiscais, FazerRunsOnlyTheOptionOfThatExactText) {
    int abertas = 0;
    // Replaces the window that would open with a counter, so the dispatch can be observed.
    operacoes.AbrirUltimaReducaoZ = [&] { ++abertas; };
    EXPECT_FALSE(operacoes.Fazer(kOutrasOpcoes[6].texto));  // the separator
    // Lacks the final " Z" of the real option: a mere beginning of the text must not match.
    EXPECT_FALSE(operacoes.Fazer("Consultar dados da última redução"));
    EXPECT_EQ(abertas, 0);
    EXPECT_TRUE(operacoes.Fazer("Consultar dados da última redução Z"));
    EXPECT_EQ(abertas, 1);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_TRUE(ui.inputBoxes.empty());
    EXPECT_STREQ(kOutrasOpcoes[kOutraOpcaoInicial].texto,
                 "Gerar arquivo Ato Cotepe 17/04 - ECF com MFD (data inicial e data final)");
}

}  // namespace
}  // namespace zorv::test
