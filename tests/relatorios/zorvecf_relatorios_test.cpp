// zorvecf-relatorios run as the accountant runs it: a child process reading the program's
// folder.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>

#include "core/config_store.h"
#include "dados/data_fixture.h"
#include "relatorios/semana_vendas.h"

namespace zorv::test {
namespace {

// codigo stays -1 when the pipe could not be opened or the child did not exit normally, for
// example when a signal ended it.
struct Saida {
    int codigo = -1;
    std::string texto, erro;  // standard output and error
};

// Runs the command through the shell. The pipe from popen carries standard output only, so
// standard error goes to a file in a scratch folder and is read back after the child ends. The
// arguments reach the shell as given, so a caller must put its own quotes around a path.
Saida Rodar(const std::string& argumentos) {
    const char* build = std::getenv("ZORVECF_BUILD_DIR");
    std::string programa = std::string(build ? build : ".") + "/zorvecf-relatorios";
    ScratchDir pasta;
    std::string comando = "'" + programa + "' " + argumentos + " 2>'" + pasta.File("erro") + "'";
    Saida saida;
    FILE* f = popen(comando.c_str(), "r");
    if (!f) return saida;
    char bloco[4096];
    while (size_t n = fread(bloco, 1, sizeof bloco, f)) saida.texto.append(bloco, n);
    // Waits for the child to end, so its error file is complete before it is read below.
    int status = pclose(f);
    saida.codigo = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    saida.erro = pasta.Read("erro");
    return saida;
}

// Each test starts from a week of sales already stored and an ini file naming the database that
// holds it. The child process shares no memory with the test, so these files are the only way to
// hand it data.
class ZorvecfRelatoriosTest : public NosDoisMotores<DataTest> {
  protected:
    void SetUp() override {
        auto dm = NewDM1();
        dm->AbrirProdutosEClientes();
        GravarSemana(dm->ABSDatabase1.Motor());
        // The value comes before the key name in this call.
        GravarConfiguracao(IniFile(), "Config", DatabaseFile(), "FonteDados");
    }
};
ZORV_NOS_DOIS_MOTORES(ZorvecfRelatoriosTest);

TEST_P(ZorvecfRelatoriosTest, PrintsTheTotalsFirstAndWritesTheFiles) {
    std::string csv = home_.File("saida/semana.csv"), pdf = home_.File("saida/semana.pdf");
    Saida s = Rodar("--de 07/12/2026 --ate 13/12/2026 --csv '" + csv + "' --pdf '" + pdf + "'");
    EXPECT_EQ(s.codigo, 0) << s.texto;
    // Compares everything before "Total bruto" exactly, so an extra or reordered line at the start
    // fails the test, while the later lines are free to change.
    EXPECT_EQ(s.texto.substr(0, s.texto.find("Total bruto")),
              "Vendas: 7\nItens: 11\nTotal líquido: R$ 188,40\n");
    EXPECT_NE(s.texto.find("  01- DINHEIRO: 3 venda(s), R$ 134,40\n"), std::string::npos);
    // The CSV amount has a decimal comma and no "R$", and the row ends in CR LF.
    EXPECT_NE(ReadFile(csv).find("Total líquido;188,40\r\n"), std::string::npos);
    EXPECT_EQ(ReadFile(pdf).substr(0, 5), "%PDF-");
}

TEST_P(ZorvecfRelatoriosTest, BadCommandLinesAreRefusedInPortuguese) {
    struct Caso {
        const char* argumentos;
        int codigo;
        const char* mensagem;
    };
    // In order: a day that does not exist, an end one day before the start, a missing --ate, an
    // --ate with no value after it, and an unknown option.
    const Caso casos[] = {
        {"--de 32/12/2026 --ate 13/12/2026", 1, "Data inicial inválida: \"32/12/2026\""},
        {"--de 07/12/2026 --ate 06/12/2026", 1, "A data final (06/12/2026) é anterior"},
        {"--de 07/12/2026", 1, "Informe o período com --de e --ate."},
        {"--de 07/12/2026 --ate", 1, "Falta o valor de --ate"},
        {"--ano 2026", 1, "Opção desconhecida: --ano"},
    };
    for (const auto& c : casos) {
        Saida s = Rodar(c.argumentos);
        EXPECT_EQ(s.codigo, c.codigo) << c.argumentos;
        EXPECT_NE(s.erro.find(c.mensagem), std::string::npos) << s.erro;
        EXPECT_NE(s.erro.find("Uso: zorvecf-relatorios"), std::string::npos) << s.erro;
        // Nothing may reach standard output on a refusal; both the message and the usage text
        // belong on standard error.
        EXPECT_EQ(s.texto, "");
    }
}

// Without a fiscal printer in the settings there is nothing to check: said after the totals.
TEST_P(ZorvecfRelatoriosTest, CheckingWithoutAFiscalPrinterSaysSo) {
    GravarConfiguracao(IniFile(), "Config", "N", "UtilizaImpressoraFiscal");
    Saida s = Rodar("--de 07/12/2026 --ate 13/12/2026 --conferir");
    EXPECT_EQ(s.codigo, 2);
    // The totals are still printed in full although the run ends with code 2.
    EXPECT_EQ(s.texto.substr(0, s.texto.find("Total bruto")),
              "Vendas: 7\nItens: 11\nTotal líquido: R$ 188,40\n");
    EXPECT_NE(s.erro.find("O programa não usa impressora fiscal"), std::string::npos) << s.erro;
}

TEST_F(DataTest, ZorvecfRelatoriosWithoutTheDatabaseFileSaysSoAndCreatesNothing) {
    GravarConfiguracao(IniFile(), "Config", DatabaseFile(), "FonteDados");
    Saida s = Rodar("--de 07/12/2026 --ate 13/12/2026");
    EXPECT_EQ(s.codigo, 2);
    EXPECT_NE(s.erro.find("Banco de dados não encontrado: " + DatabaseFile()), std::string::npos)
        << s.erro;
    // A failed run must not leave a new database behind, which a later run would take for a real
    // one without sales.
    EXPECT_FALSE(home_.Exists("Dados/ZorvECF.abs"));
}

}  // namespace
}  // namespace zorv::test
