// zorvecf-ecf against the printer emulator over a pseudo-terminal: a coupon whose paper
// shows items, discount, payments and footer; the Z data after a reduction; the program a
// technician starts, with its exit status.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

#include "core/clock.h"
#include "ecf-emulator/emulator_thread.h"
#include "support/manual_clock.h"
#include "support/scratch_dir.h"
#include "tools/zorvecf-ecf/cli_execucao.h"

namespace zorv::cli {
namespace {

// An emulated printer on a pseudo-terminal, its paper in a scratch folder.
class ZorvecfEcf : public ::testing::Test {
  protected:
    // The clock stands at half a day past 14/12/2026, so the printer reads 12:00:00 on that date
    // however long a test runs; the data-hora check and the December fiscal memory period rely on
    // it. The paths go into opcoes before the emulator is built from them, and DevicePath is asked
    // last because it needs a living emulator.
    ZorvecfEcf() : relogio(TDateTime(EncodeDate(2026, 12, 14).value + 0.5)) {
        opcoes.state = dir.File("estado.json");
        opcoes.paper = dir.File("papel.txt");
        opcoes.control = dir.File("controle");
        // Zero lets a print end at once. The timeout test is the one that puts a large value here,
        // and it has to build a new emulator for it to count.
        opcoes.printMs = 0;
        emulador = std::make_unique<emulator::EmulatorThread>(opcoes, relogio);
        porta = emulador->DevicePath();
    }
    // Puts the port and the log ahead of the caller's arguments and runs the command line inside
    // the test process. Since porta is read at each call, a test that replaces the emulator must
    // also refresh porta. The clock stays null except where a test has to control the passing of
    // time.
    Execucao Ecf(std::vector<std::string> args, const MonotonicClock* relogioMonotonico = nullptr) {
        args.insert(args.begin(), {"--porta", porta, "--log", dir.File("ecf.log")});
        return Roda(args, relogioMonotonico);
    }
    std::string Papel() const { return dir.Read("papel.txt"); }

    // Declaration order matters: members are destroyed in reverse, so the emulator goes before the
    // clock and the scratch folder it was built with.
    test::ScratchDir dir;
    FixedClock relogio;
    emulator::EmulatorOptions opcoes;
    std::unique_ptr<emulator::EmulatorThread> emulador;
    std::string porta;
};

// The sums: 2 x 21,90 = 43,80, plus 8,40 makes 52,20 gross; less the 2,20 discount it is 50,00,
// which the payments of 30,00 and 20,00 cover exactly.
TEST_F(ZorvecfEcf, CouponFromTheCommandLineIsPrintedWithItsFooterAndZDataShowItsTotals) {
    Execucao e =
        Ecf({"cupom", "--cpf", "12345678909", "--nome", "JOSE DA SILVA", "--item",
             "7891000100103;ARROZ TIPO 1 5KG;01;2;21,90;UN", "--item",
             "7891000200205;FEIJÃO CARIOCA 1KG;FF;1;8,40", "--desconto", "2,20", "--pagamento",
             "01:30,00", "--pagamento", "02:20,00", "--mensagem", "Obrigado|Volte sempre"});
    ASSERT_EQ(e.codigo, 0) << e.erro;
    EXPECT_NE(e.saida.find("Cupom fiscal emitido. COO: "), std::string::npos) << e.saida;
    EXPECT_NE(e.saida.find("Total: R$ 50,00"), std::string::npos) << e.saida;

    std::string papel = Papel();
    // FEIJÃO is searched for only by the rest of its description, so the check does not hang on
    // how the paper writes the accented letter.
    for (const char* trecho :
         {"ARROZ TIPO 1 5KG", "CARIOCA 1KG", "43,80", "8,40", "-2,20", "Dinheiro", "30,00", "20,00",
          "Obrigado", "Volte sempre", "12345678909", "JOSE DA SILVA"})
        EXPECT_NE(papel.find(trecho), std::string::npos) << trecho << "\n" << papel;

    // The consumer reaches the paper, never the log in the clear.
    const std::string log = dir.Read("ecf.log");
    EXPECT_EQ(log.find("12345678909"), std::string::npos);
    EXPECT_EQ(log.find("JOSE"), std::string::npos);
    // The masks keep the length: eight asterisks and the last three digits for the 11-digit CPF,
    // and the initial of each word for the name.
    EXPECT_NE(log.find("********909"), std::string::npos) << log;
    EXPECT_NE(log.find("J*** D* S****"), std::string::npos) << log;

    // The reduction has to come after the sale and before dados-ultima-z, which reports the last
    // reduction made.
    Execucao z = Ecf({"reducao-z"});
    ASSERT_EQ(z.codigo, 0) << z.erro;
    EXPECT_EQ(z.saida, "Redução Z impressa.\n");

    Execucao dados = Ecf({"dados-ultima-z"});
    ASSERT_EQ(dados.codigo, 0) << dados.erro;
    // The grand total grows by the gross sale, 52,20, and not by the net 50,00 left after the
    // discount.
    for (const char* linha : {"[ECF]", "VendaBruta = 52,20", "TotalDescontos = 2,20",
                              "VendaLiquida = 50,00", "GrandeTotal = 52,20"})
        EXPECT_NE(dados.saida.find(linha), std::string::npos) << linha << "\n" << dados.saida;
}

TEST_F(ZorvecfEcf, ArgumentsThePrinterWouldRefuseAreRefusedBeforeTheCouponOpens) {
    struct Caso {
        std::vector<std::string> args;
        const char* mensagem;
    };
    const std::string pagamento = "01:10,00";
    // The near misses fix where each limit lies. A quantity of 0,0001 is refused like zero, while
    // 0,001 passes that check and fails on the total: 0,001 x 9,99 = 0,00999, which is under a
    // cent even though it would round to one. Index ZZ is no valid form at all; 09 is well formed,
    // becomes T09 and fails because the printer has no such rate.
    const Caso casos[] = {
        {{"--item", "1;ARROZ;01;0;10,00"}, "Quantidade deve ser superior a 0."},
        {{"--item", "1;ARROZ;01;-1;10,00"}, "Quantidade deve ser superior a 0."},
        {{"--item", "1;ARROZ;01;0,0001;10,00"}, "Quantidade deve ser superior a 0."},
        {{"--item", "1;ARROZ;01;1e308;10,00"}, "excede o máximo da impressora"},
        {{"--item", "1;ARROZ;01;1;-10,00"}, "Valor Unitario deve ser superior a 0."},
        {{"--item", "1;ARROZ;01;1;1234567,89"}, "Valor Unitario 1234567,89 excede o máximo"},
        {{"--item", "1;ARROZ;01;1;0,001"}, "Valor total do item (1 x 0,001) é inferior a R$ 0,01."},
        {{"--item", "1;ARROZ;01;0,001;9,99"}, "é inferior a R$ 0,01."},
        {{"--item", "1;ARROZ;ZZ;1;10,00"}, "Aliquota inválida: ZZ"},
        {{"--item", "1;ARROZ;09;1;10,00"}, "Alíquota não programada na impressora: T09"},
        {{"--item", "1;ARROZ;01;1;10,00", "--pagamento", "99:10,00"},
         "Forma de Pagamento: 99 inválida"},
        {{"--item", "1;ARROZ;01;1;10,00", "--pagamento", "02:0"}, "Valor do pagamento deve ser"},
        {{"--item", "1;ARROZ;01;1;10,00", "--cpf", "abc\xF0\x9F\x98\x80"}, "CPF/CNPJ inválido"},
        {{"--item", "1;ARROZ;01;1;10,00", "--cpf", "123"}, "CPF/CNPJ inválido"},
    };
    for (const Caso& c : casos) {
        // The valid payment comes first and the case's arguments follow, so a case with its own
        // --pagamento sells with two payments and only the second one is bad.
        std::vector<std::string> args = {"cupom", "--pagamento", pagamento};
        args.insert(args.end(), c.args.begin(), c.args.end());
        Execucao e = Ecf(args);
        // Status 1, not 2: the line itself could be read, and the refusal comes when the command
        // is carried out.
        EXPECT_EQ(e.codigo, 1) << c.mensagem;
        EXPECT_NE(e.erro.find(c.mensagem), std::string::npos) << e.erro;
        // Advice to cancel would be wrong here, since no coupon was opened.
        EXPECT_EQ(e.erro.find("cancela-cupom"), std::string::npos) << e.erro;
    }
    // Nothing reached the fiscal memory: no document, no coupon left to cancel.
    EXPECT_EQ(emulador->emulator().printer().state().counters.coo, 0);
    // All the cases ran against this one printer, so a coupon left open by an earlier one would
    // still show here.
    EXPECT_EQ(Ecf({"estado"}).saida, "Estado: Livre (estLivre)\n");
}

TEST_F(ZorvecfEcf, TextsReachThePrinterWithoutControlCharactersAndCutToTheirField) {
    const std::string longa(300, 'X');
    // The items add up to 10,00 + 1,00 = 11,00, the exact payment, so the sale closes and the
    // whole paper can be examined.
    Execucao e = Ecf({"cupom", "--cpf", "111.444.777-35", "--nome", "JOSE\a\tSILVA", "--item",
                      "1;ARROZ\n\tTIPO\x07 1;01;1;10,00", "--item", "2;" + longa + ";01;1;1,00",
                      "--pagamento", "01:11,00", "--mensagem", "Volte\x1b sempre"});
    ASSERT_EQ(e.codigo, 0) << e.erro;
    const std::string papel = Papel();
    // Control characters are dropped and not turned into spaces: ARROZ, line feed, tab, TIPO
    // becomes ARROZTIPO, while the real space before the 1 stays. The CPF loses its dots and dash.
    for (const char* trecho : {"ARROZTIPO 1", "11144477735", "JOSESILVA", "Volte sempre"})
        EXPECT_NE(papel.find(trecho), std::string::npos) << trecho << "\n" << papel;
    // A run of 29 found and a run of 30 not found together fix the cut of the 300-letter
    // description at exactly 29.
    EXPECT_NE(papel.find(std::string(29, 'X')), std::string::npos) << papel;
    EXPECT_EQ(papel.find(std::string(30, 'X')), std::string::npos) << papel;
    // The character goes into the failure message as a number, because printing it would show
    // nothing readable.
    for (char c : {'\a', '\t', '\x1b'}) EXPECT_EQ(papel.find(c), std::string::npos) << int(c);
}

// Counts the frames of an undisturbed sale, then repeats the sale on a new printer for each of the
// last frames with that one reply delayed. Where the coupon was issued and the tool still failed,
// the message must say it was issued and must not advise cancelling.
TEST_F(ZorvecfEcf, AfterAFailureOnTheCloseTheAdviceIsWhatThePrinterSays) {
    const std::vector<std::string> cupom = {
        "cupom", "--timeout", "1", "--item", "1;ARROZ;01;1;10,00", "--pagamento", "01:10,00"};
    // The frames of a clean sale on a printer of its own.
    long long quadros;
    {
        test::ScratchDir outro;
        emulator::EmulatorOptions o;
        o.state = outro.File("estado.json");
        o.printMs = 0;
        emulator::EmulatorThread limpo(o, relogio);
        // Roda is called directly because Ecf would put the fixture's own printer on the line.
        std::vector<std::string> a = {"--porta", limpo.DevicePath()};
        a.insert(a.end(), cupom.begin(), cupom.end());
        // The ASSERT leaves the test on failure, so quadros is not read below without a value.
        ASSERT_EQ(Roda(a).codigo, 0);
        quadros = limpo.faults().frames();
    }
    // The reply of each of the last frames lost after the printer carried the frame out.
    int emitidosComErro = 0;
    // Goes back from the last frame over at most eight: for a sale of 40 frames, k runs from 40
    // down to 33. The k > 0 test covers a sale shorter than that.
    for (long long k = quadros; k > quadros - 8 && k > 0; --k) {
        test::ScratchDir d;
        emulator::EmulatorOptions o;
        o.state = d.File("estado.json");
        o.printMs = 0;
        emulator::EmulatorThread p(o, relogio);
        // The delay of 1500 outlasts the one second of --timeout 1, so the tool gives up on a
        // command the printer has already carried out. The printer is new, so frame k here is
        // frame k of the clean sale.
        p.faults().Apply("at " + std::to_string(k) + " late 1500");
        std::vector<std::string> a = {"--porta", p.DevicePath()};
        a.insert(a.end(), cupom.begin(), cupom.end());
        Execucao e = Roda(a);
        const auto* aberto = p.emulator().printer().OpenDocument();
        // The printer's own state decides: no document open and a COO of 1, as this printer has
        // seen a single coupon.
        const bool emitido = !aberto && p.emulator().printer().state().counters.coo == 1;
        // Skips the rounds in which the tool got over the lost reply and those in which the coupon
        // had not been closed; the advice checked below fits neither.
        if (e.codigo == 0 || !emitido) continue;
        ++emitidosComErro;
        EXPECT_NE(e.erro.find("O cupom foi emitido (COO 000001)"), std::string::npos) << e.erro;
        EXPECT_EQ(e.erro.find("cancela-cupom"), std::string::npos) << e.erro;
    }
    // Without this the test would pass with nothing checked if the loop skipped every round.
    EXPECT_GT(emitidosComErro, 0);
}

TEST_F(ZorvecfEcf, ADoneCouponWhoseNumberCannotBeReadEndsDoneWithAWarning) {
    const std::vector<std::string> cupom = {"cupom", "--item", "1;ARROZ;01;1;5,00", "--pagamento",
                                            "01:5,00"};
    // The first coupon of the day reads less; from the second on a sale takes the same frames.
    ASSERT_EQ(Ecf(cupom).codigo, 0);
    // The frame counter runs on for the life of the emulator, so one sale is the difference
    // between two readings.
    const long long antes = emulador->faults().frames();
    ASSERT_EQ(Ecf(cupom).codigo, 0);
    const long long quadros = emulador->faults().frames() - antes;
    // The same sale again, the reply to its last command (the COO read) cut.
    emulador->faults().Apply("at " + std::to_string(quadros) + " cut");
    // The fault was placed at the frame count of one sale, not at the running total, so it counts
    // from the moment it was applied and falls on the last frame of this sale.
    Execucao e = Ecf(cupom);
    EXPECT_EQ(e.codigo, 0) << e.erro;
    // The whole output is compared: the first line ends without a COO, and the total is still
    // given.
    EXPECT_EQ(e.saida, "Cupom fiscal emitido.\nTotal: R$ 5,00\n");
    EXPECT_NE(e.erro.find("Aviso: o cupom foi emitido, mas a impressora não informou o número"),
              std::string::npos)
        << e.erro;
    // Three sales, three numbers: the failed reading did not make the tool sell again.
    EXPECT_EQ(emulador->emulator().printer().state().counters.coo, 3);
}

TEST_F(ZorvecfEcf, CancelNamesTheCouponAndAnIssuedOneNeedsConfirmation) {
    // A payment short of the total: the printer refuses the close and the coupon stays open.
    Execucao e = Ecf({"cupom", "--item", "1;ARROZ;01;1;10,00", "--pagamento", "01:5,00"});
    EXPECT_EQ(e.codigo, 1);
    EXPECT_NE(e.erro.find("O cupom ficou aberto na impressora (COO 000001)"), std::string::npos)
        << e.erro;
    // An open coupon is cancelled without --confirmar; the issued one further down is refused
    // without it.
    Execucao aberto = Ecf({"cancela-cupom"});
    EXPECT_EQ(aberto.codigo, 0) << aberto.erro;
    EXPECT_NE(aberto.saida.find("Cancelando o cupom aberto: COO 000001, total R$ 10,00"),
              std::string::npos)
        << aberto.saida;

    ASSERT_EQ(Ecf({"cupom", "--item", "1;ARROZ;01;1;10,00", "--pagamento", "01:10,00"}).codigo, 0);
    // Read after the first cancellation, so the checks below measure only what the two later
    // commands change.
    const int cancelados = emulador->emulator().printer().state().counters.cfc;
    Execucao recusado = Ecf({"cancela-cupom"});
    EXPECT_EQ(recusado.codigo, 1);
    EXPECT_NE(recusado.erro.find("--confirmar"), std::string::npos) << recusado.erro;
    // Five zeros leave the last digit of the number open, so the check does not depend on how many
    // numbers the steps above used up.
    EXPECT_NE(recusado.erro.find("COO 00000"), std::string::npos) << recusado.erro;
    // The refusal must come before anything is cancelled on the printer.
    EXPECT_EQ(emulador->emulator().printer().state().counters.cfc, cancelados);
    Execucao confirmado = Ecf({"cancela-cupom", "--confirmar"});
    EXPECT_EQ(confirmado.codigo, 0) << confirmado.erro;
    EXPECT_NE(confirmado.saida.find("Cancelando o último cupom emitido: COO "), std::string::npos);
    EXPECT_EQ(emulador->emulator().printer().state().counters.cfc, cancelados + 1);
}

TEST_F(ZorvecfEcf, ReadingsAndTables) {
    Execucao info = Ecf({"info"});
    ASSERT_EQ(info.codigo, 0) << info.erro;
    EXPECT_NE(info.saida.find("Número de série: "), std::string::npos);
    EXPECT_NE(info.saida.find("Grande total: R$ "), std::string::npos);

    Execucao aliquotas = Ecf({"aliquotas"});
    ASSERT_EQ(aliquotas.codigo, 0) << aliquotas.erro;
    EXPECT_NE(aliquotas.saida.find("18,00%"), std::string::npos) << aliquotas.saida;

    Execucao formas = Ecf({"formas-pagamento"});
    ASSERT_EQ(formas.codigo, 0) << formas.erro;
    EXPECT_NE(formas.saida.find("Dinheiro"), std::string::npos) << formas.saida;

    Execucao data = Ecf({"data-hora"});
    // Noon is the half day that the fixture adds to its date.
    EXPECT_EQ(data.saida, "Data e hora da impressora: 14/12/2026 12:00:00\n");

    Execucao x = Ecf({"leitura-x"});
    EXPECT_EQ(x.codigo, 0) << x.erro;
    EXPECT_NE(Papel().find("LEITURA X"), std::string::npos);
}

TEST_F(ZorvecfEcf, FiscalMemoryIntoAFileAndTheSignedMirror) {
    // The period has to include 14/12/2026, the date of the fixed clock.
    Execucao lmf = Ecf({"lmf-serial", "01/12/2026", "31/12/2026", dir.File("lmf.txt")});
    ASSERT_EQ(lmf.codigo, 0) << lmf.erro;
    EXPECT_NE(dir.Read("lmf.txt").find("LEITURA DA MEMÓRIA FISCAL"), std::string::npos);

    // Makes a key pair for this run, so the openssl program must be on the path. The && hands on a
    // failure of either step, and the ASSERT stops there because everything below needs both
    // files.
    ASSERT_EQ(std::system(("openssl genrsa -out '" + dir.File("chave.pem") +
                           "' 1024 >/dev/null 2>&1 && openssl rsa -in '" + dir.File("chave.pem") +
                           "' -pubout -out '" + dir.File("pub.pem") + "' >/dev/null 2>&1")
                              .c_str()),
              0);
    Execucao espelho = Ecf({"--chave", dir.File("chave.pem"), "espelho-lmf", dir.File("LMFC.txt"),
                            "01/12/2026", "31/12/2026"});
    ASSERT_EQ(espelho.codigo, 0) << espelho.erro;
    // openssl confirms the signature line over everything before it.
    std::string assinado = dir.Read("LMFC.txt");
    // The signature is the last line and has no line break after it. With one, linha would point
    // at the end of the text and the EAD check would fail.
    size_t linha = assinado.rfind('\n') + 1;
    ASSERT_EQ(assinado.compare(linha, 3, "EAD"), 0);
    std::string binario;
    // After the three letters each pair of hex digits is one byte of the signature, so 4A becomes
    // the byte 74. The i + 1 test keeps substr from taking half a pair at the end.
    for (size_t i = linha + 3; i + 1 < assinado.size(); i += 2)
        binario += static_cast<char>(std::stoi(assinado.substr(i, 2), nullptr, 16));
    // The signed text includes the line break just before EAD; one byte more or less and the
    // verification fails.
    dir.Write("dados.txt", assinado.substr(0, linha));
    dir.Write("assinatura.bin", binario);
    // openssl exits with 0 only when the signature matches, so its status is the result.
    EXPECT_EQ(std::system(("openssl dgst -md5 -verify '" + dir.File("pub.pem") + "' -signature '" +
                           dir.File("assinatura.bin") + "' '" + dir.File("dados.txt") +
                           "' >/dev/null 2>&1")
                              .c_str()),
              0);
}

// The program itself, as a technician runs it: exit status and streams.
std::string Programa() {
    // The build root: given by the test runner, else two levels above this test program.
    if (const char* dir = std::getenv("ZORVECF_BUILD_DIR"))
        return std::string(dir) + "/zorvecf-ecf";
    char self[4096];
    // readlink writes no terminating zero, so the string is built from the length it returns; a
    // failure gives an empty path.
    ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    std::string path(self, n > 0 ? static_cast<size_t>(n) : 0);
    // Drops the file name first and then its folder: /b/tests/prova becomes /b/tests and then /b.
    for (int up = 0; up < 2; ++up) path = path.substr(0, path.rfind('/'));
    return path + "/zorvecf-ecf";
}

// Goes through the shell, so callers must quote the paths they put in args. Each run overwrites
// out and err, which is why they are read back before returning.
Execucao RodaPrograma(const std::string& args, const test::ScratchDir& dir) {
    std::string comando =
        "'" + Programa() + "' " + args + " >'" + dir.File("out") + "' 2>'" + dir.File("err") + "'";
    int status = std::system(comando.c_str());
    Execucao e;
    // -1 cannot be taken for an exit status, as those run from 0 to 255.
    e.codigo = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    e.saida = dir.Read("out");
    e.erro = dir.Read("err");
    return e;
}

// --timeout bounds each command as a whole: a Z reduction whose printing never ends fails
// within about that time, print wait included, instead of its own 30 to 40 seconds.
TEST_F(ZorvecfEcf, TimeOutBoundsTheWholeCommandPrintWaitIncluded) {
    // The old emulator must be gone before another one takes over the same state, paper and
    // control files. The new one has its own pseudo-terminal, so porta is read again.
    emulador.reset();
    opcoes.printMs = 120000;
    emulador = std::make_unique<emulator::EmulatorThread>(opcoes, relogio);
    porta = emulador->DevicePath();
    // The time measured is that of this clock, which moves 100 ms at each reading, so the test
    // does not sit through the two minutes of printing.
    test::ManualClockScope manual(std::chrono::milliseconds(100));
    const MonoTime inicio = manual.clock.Now();
    Execucao z = Ecf({"--timeout", "2", "reducao-z"}, &manual.clock);
    const auto duracao = manual.clock.Now() - inicio;
    EXPECT_EQ(z.codigo, 1);
    EXPECT_NE(z.erro.find("Erro: Impressora Bematech não está respondendo"), std::string::npos)
        << z.erro;
    // Activation and the command take about 2 s each, and every reading moves the clock by
    // 0.1 s on top; without the bound the print wait alone would take 30 to 40 s.
    EXPECT_LT(duracao, std::chrono::seconds(20));
}

TEST_F(ZorvecfEcf, ProgramExitsWithTheComponentsMessage) {
    // The emulator runs in this process and the program in another; they meet only at the
    // pseudo-terminal.
    Execucao estado = RodaPrograma("--porta '" + porta + "' estado", dir);
    EXPECT_EQ(estado.codigo, 0) << estado.erro;
    EXPECT_EQ(estado.saida, "Estado: Livre (estLivre)\n");

    Execucao falha = RodaPrograma("--porta '" + dir.File("nao-existe") + "' estado", dir);
    EXPECT_EQ(falha.codigo, 1);
    // rfind with position 0 looks only at the start of the text, so this asks whether the message
    // begins with the prefix.
    EXPECT_EQ(falha.erro.rfind("Erro: ", 0), 0u) << falha.erro;

    Execucao ajuda = RodaPrograma("--help", dir);
    EXPECT_EQ(ajuda.codigo, 0);
    EXPECT_EQ(ajuda.saida.rfind("Uso: zorvecf-ecf", 0), 0u);
    // A coupon with no items is a wrong command line, hence 2, while the port that does not exist
    // above gives 1.
    EXPECT_EQ(RodaPrograma("cupom", dir).codigo, 2);
}

// The day of a shop on each printer variant: the extended thermal printer, and the plain one
// that refuses the registers of newer firmware with its status bytes alone.
class ZorvecfEcfModelos : public ZorvecfEcf, public ::testing::WithParamInterface<const char*> {
  protected:
    // The base constructor has already started a printer of the default model; it is replaced
    // because the model has to be in opcoes when the emulator is built.
    ZorvecfEcfModelos() {
        emulador.reset();
        opcoes.model = GetParam();
        emulador = std::make_unique<emulator::EmulatorThread>(opcoes, relogio);
        porta = emulador->DevicePath();
    }
    // The parameter is a char pointer, and comparing it directly would compare addresses instead
    // of text.
    bool Plana() const { return std::string(GetParam()) == "mp20"; }
};

TEST_P(ZorvecfEcfModelos, InfoCouponReadingsAndZData) {
    Execucao info = Ecf({"info"});
    ASSERT_EQ(info.codigo, 0) << info.erro;
    EXPECT_NE(info.saida.find(Plana() ? "Versão: 0320" : "Versão: 010300"), std::string::npos)
        << info.saida;
    // The plain printer has the serial number in register 0 (15 bytes), the extended one in
    // register 40.
    EXPECT_NE(info.saida.find(Plana() ? "Número de série: BE0912101000112\n"
                                      : "Número de série: BE091210100011200001\n"),
              std::string::npos)
        << info.saida;

    // No discount this time: 43,80 + 8,40 = 52,20 is both the coupon's total and the gross sale of
    // the reduction below, and the 60,00 paid leaves 7,80 of change.
    Execucao cupom =
        Ecf({"cupom", "--item", "7891000100103;ARROZ TIPO 1 5KG;01;2;21,90;UN", "--item",
             "7891000200205;FEIJÃO CARIOCA 1KG;FF;1;8,40", "--pagamento", "01:60,00"});
    ASSERT_EQ(cupom.codigo, 0) << cupom.erro;
    EXPECT_NE(cupom.saida.find("Total: R$ 52,20"), std::string::npos) << cupom.saida;
    EXPECT_NE(Papel().find("ARROZ TIPO 1"), std::string::npos);

    Execucao x = Ecf({"leitura-x"});
    ASSERT_EQ(x.codigo, 0) << x.erro;
    EXPECT_NE(Papel().find("LEITURA X"), std::string::npos);

    Execucao z = Ecf({"reducao-z"});
    ASSERT_EQ(z.codigo, 0) << z.erro;
    EXPECT_EQ(z.saida, "Redução Z impressa.\n");

    Execucao dados = Ecf({"dados-ultima-z"});
    ASSERT_EQ(dados.codigo, 0) << dados.erro;
    for (const char* linha : {"VendaBruta = 52,20", "GrandeTotal = 52,20"})
        EXPECT_NE(dados.saida.find(linha), std::string::npos) << linha << "\n" << dados.saida;
}

// Each name goes to opcoes.model through GetParam, and the whole test runs once for each with a
// fixture of its own.
INSTANTIATE_TEST_SUITE_P(Impressoras, ZorvecfEcfModelos, ::testing::Values("mp4000", "mp20"));

}  // namespace
}  // namespace zorv::cli
