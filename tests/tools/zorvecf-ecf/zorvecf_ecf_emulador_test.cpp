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
#include "support/scratch_dir.h"
#include "tools/zorvecf-ecf/cli_execucao.h"

namespace zorv::cli {
namespace {

// An emulated printer on a pseudo-terminal, its paper in a scratch folder.
class ZorvecfEcf : public ::testing::Test {
  protected:
    ZorvecfEcf() : relogio(TDateTime(EncodeDate(2026, 12, 14).value + 0.5)) {
        opcoes.state = dir.File("estado.json");
        opcoes.paper = dir.File("papel.txt");
        opcoes.control = dir.File("controle");
        opcoes.printMs = 0;
        emulador = std::make_unique<emulator::EmulatorThread>(opcoes, relogio);
        porta = emulador->DevicePath();
    }
    Execucao Ecf(std::vector<std::string> args) {
        args.insert(args.begin(), {"--porta", porta, "--log", dir.File("ecf.log")});
        return Roda(args);
    }
    std::string Papel() const { return dir.Read("papel.txt"); }

    test::ScratchDir dir;
    FixedClock relogio;
    emulator::EmulatorOptions opcoes;
    std::unique_ptr<emulator::EmulatorThread> emulador;
    std::string porta;
};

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
    for (const char* trecho :
         {"ARROZ TIPO 1 5KG", "CARIOCA 1KG", "43,80", "8,40", "-2,20", "Dinheiro", "30,00", "20,00",
          "Obrigado", "Volte sempre", "12345678909", "JOSE DA SILVA"})
        EXPECT_NE(papel.find(trecho), std::string::npos) << trecho << "\n" << papel;

    // The consumer reaches the paper, never the log in the clear.
    const std::string log = dir.Read("ecf.log");
    EXPECT_EQ(log.find("12345678909"), std::string::npos);
    EXPECT_EQ(log.find("JOSE"), std::string::npos);
    EXPECT_NE(log.find("********909"), std::string::npos) << log;
    EXPECT_NE(log.find("J*** D* S****"), std::string::npos) << log;

    Execucao z = Ecf({"reducao-z"});
    ASSERT_EQ(z.codigo, 0) << z.erro;
    EXPECT_EQ(z.saida, "Redução Z impressa.\n");

    Execucao dados = Ecf({"dados-ultima-z"});
    ASSERT_EQ(dados.codigo, 0) << dados.erro;
    for (const char* linha : {"[ECF]", "VendaBruta = 52,20", "TotalDescontos = 2,20",
                              "VendaLiquida = 50,00", "GrandeTotal = 52,20"})
        EXPECT_NE(dados.saida.find(linha), std::string::npos) << linha << "\n" << dados.saida;
}

TEST_F(ZorvecfEcf, PrinterRefusalEndsWithItsMessageAndTheCouponHint) {
    Execucao e = Ecf({"cupom", "--item", "1;ARROZ;01;1;10,00", "--pagamento", "99:10,00"});
    EXPECT_EQ(e.codigo, 1);
    EXPECT_NE(e.erro.find("Erro: Forma de Pagamento: 99 inválida"), std::string::npos) << e.erro;
    EXPECT_NE(e.erro.find("cancela-cupom"), std::string::npos);

    Execucao c = Ecf({"cancela-cupom"});
    EXPECT_EQ(c.codigo, 0) << c.erro;
    EXPECT_EQ(Ecf({"estado"}).saida, "Estado: Livre (estLivre)\n");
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
    EXPECT_EQ(data.saida, "Data e hora da impressora: 14/12/2026 12:00:00\n");

    Execucao x = Ecf({"leitura-x"});
    EXPECT_EQ(x.codigo, 0) << x.erro;
    EXPECT_NE(Papel().find("LEITURA X"), std::string::npos);
}

TEST_F(ZorvecfEcf, FiscalMemoryIntoAFileAndTheSignedMirror) {
    Execucao lmf = Ecf({"lmf-serial", "01/12/2026", "31/12/2026", dir.File("lmf.txt")});
    ASSERT_EQ(lmf.codigo, 0) << lmf.erro;
    EXPECT_NE(dir.Read("lmf.txt").find("LEITURA DA MEMÓRIA FISCAL"), std::string::npos);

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
    size_t linha = assinado.rfind('\n') + 1;
    ASSERT_EQ(assinado.compare(linha, 3, "EAD"), 0);
    std::string binario;
    for (size_t i = linha + 3; i + 1 < assinado.size(); i += 2)
        binario += static_cast<char>(std::stoi(assinado.substr(i, 2), nullptr, 16));
    dir.Write("dados.txt", assinado.substr(0, linha));
    dir.Write("assinatura.bin", binario);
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
    ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    std::string path(self, n > 0 ? static_cast<size_t>(n) : 0);
    for (int up = 0; up < 2; ++up) path = path.substr(0, path.rfind('/'));
    return path + "/zorvecf-ecf";
}

Execucao RodaPrograma(const std::string& args, const test::ScratchDir& dir) {
    std::string comando =
        "'" + Programa() + "' " + args + " >'" + dir.File("out") + "' 2>'" + dir.File("err") + "'";
    int status = std::system(comando.c_str());
    Execucao e;
    e.codigo = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    e.saida = dir.Read("out");
    e.erro = dir.Read("err");
    return e;
}

// --timeout bounds each command as a whole: a Z reduction whose printing never ends fails
// within about that time, print wait included, instead of its own 30 to 40 seconds.
TEST_F(ZorvecfEcf, TimeOutBoundsTheWholeCommandPrintWaitIncluded) {
    emulador.reset();
    opcoes.printMs = 120000;
    emulador = std::make_unique<emulator::EmulatorThread>(opcoes, relogio);
    porta = emulador->DevicePath();
    const auto inicio = std::chrono::steady_clock::now();
    Execucao z = Ecf({"--timeout", "2", "reducao-z"});
    const auto duracao = std::chrono::steady_clock::now() - inicio;
    EXPECT_EQ(z.codigo, 1);
    EXPECT_NE(z.erro.find("Erro: Impressora Bematech não está respondendo"), std::string::npos)
        << z.erro;
    EXPECT_LT(duracao, std::chrono::seconds(8));  // activation and the command, ~2 s each
}

TEST_F(ZorvecfEcf, ProgramExitsWithTheComponentsMessage) {
    Execucao estado = RodaPrograma("--porta '" + porta + "' estado", dir);
    EXPECT_EQ(estado.codigo, 0) << estado.erro;
    EXPECT_EQ(estado.saida, "Estado: Livre (estLivre)\n");

    Execucao falha = RodaPrograma("--porta '" + dir.File("nao-existe") + "' estado", dir);
    EXPECT_EQ(falha.codigo, 1);
    EXPECT_EQ(falha.erro.rfind("Erro: ", 0), 0u) << falha.erro;

    Execucao ajuda = RodaPrograma("--help", dir);
    EXPECT_EQ(ajuda.codigo, 0);
    EXPECT_EQ(ajuda.saida.rfind("Uso: zorvecf-ecf", 0), 0u);
    EXPECT_EQ(RodaPrograma("cupom", dir).codigo, 2);
}

}  // namespace
}  // namespace zorv::cli
