// zorvecf-ecf's command line: wrong lines refused with the reason and status 2, items,
// payments and numbers read, and the help naming everything.
#include <gtest/gtest.h>

#include <unistd.h>

#include "support/scratch_dir.h"
#include "tools/zorvecf-ecf/cli_execucao.h"
#include "zorvecf-ecf/cli_opcoes.h"
#include "zorvecf-ecf/porta.h"

namespace zorv::cli {
namespace {

// Each line goes through Roda with no printer behind it, so the reason has to come from reading
// the arguments alone.
TEST(ZorvecfEcfLinha, WrongCommandLinesAreRefusedWithTheReason) {
    struct Caso {
        std::vector<std::string> args;
        const char* mensagem;
    };
    // Each case breaks one rule and keeps the others it would meet first: the coupon without items
    // has a payment, and the one without payments has an item. 31/02/2026 has the right shape but
    // is no day of the calendar. The item with four fields is one short, since five are required
    // and only the sixth, the unit, may be left out.
    const Caso casos[] = {
        {{}, "Informe o comando"},
        {{"imprime"}, "Comando desconhecido: imprime"},
        {{"--velocidade", "9600", "estado"}, "Opção desconhecida: --velocidade"},
        {{"estado", "--porta"}, "Falta o valor de --porta"},
        {{"estado", "--porta", ""}, "Porta não informada"},
        {{"lmf", "01/03/2026"}, "O comando lmf espera 2 argumento(s)"},
        {{"lmf", "31/02/2026", "01/03/2026"}, "Data inválida: \"31/02/2026\""},
        {{"lmf", "02/03/2026", "01/03/2026"}, "A data final é anterior à data inicial"},
        {{"lmf-serial", "01/03/2026", "02/03/2026", "x.txt", "--simplificada"},
         "--simplificada só vale para o comando lmf"},
        {{"espelho-lmf", "x.txt", "01/03/2026", "02/03/2026"}, "--chave ARQUIVO.pem"},
        {{"programa-aliquota", "18", "X"}, "Tipo da alíquota deve ser T (ICMS) ou S (ISS)"},
        {{"programa-aliquota", "dezoito", "T"}, "Alíquota: número inválido \"dezoito\""},
        {{"cupom", "--pagamento", "01:10"}, "Informe ao menos um item"},
        {{"cupom", "--item", "1;ARROZ;01;1;10"}, "Informe ao menos um pagamento"},
        {{"cupom", "--item", "1;ARROZ;01;1"}, "Item inválido"},
        {{"cupom", "--item", "1;ARROZ;01;um;10"}, "Quantidade: número inválido \"um\""},
        {{"cupom", "--item", "1;A;01;1;10", "--pagamento", "10"}, "Pagamento inválido"},
        {{"estado", "--item", "1;A;01;1;10"}, "As opções de venda só valem para o comando cupom"},
        {{"--modelo", "ecfXYZ", "estado"}, "Modelo desconhecido: ecfXYZ"},
        {{"--timeout", "0", "estado"}, "Tempo de espera deve estar entre 1 e 3600 segundos"},
    };
    for (const Caso& c : casos) {
        Execucao e = Roda(c.args);
        // Status 2 is for a line that cannot be read; a command that was understood and then
        // failed ends with 1.
        EXPECT_EQ(e.codigo, 2) << c.mensagem;
        EXPECT_NE(e.erro.find(c.mensagem), std::string::npos) << e.erro;
        // The reason goes to the error stream only, so a script reading the output gets nothing by
        // mistake.
        EXPECT_EQ(e.saida, "");
    }
}

TEST(ZorvecfEcfLinha, ItemsPaymentsAndNumbersWithCommaOrPoint) {
    // Covers both ways of writing a number, 21,90 and 1.5, and options placed before and after the
    // command. --item and --pagamento may be repeated, and each use adds an entry in the order
    // given.
    OpcoesCLI o = LeOpcoes({"--porta",
                            "tcp:127.0.0.1:9100",
                            "--timeout",
                            "10",
                            "cupom",
                            "--cpf",
                            "12345678909",
                            "--nome",
                            "JOSE",
                            "--item",
                            "7891000100103;ARROZ TIPO 1 5KG;01;2;21,90;UN",
                            "--item",
                            "2;FEIJAO;FF;1.5;8.40",
                            "--desconto",
                            "1,80",
                            "--pagamento",
                            "01:50,00",
                            "--pagamento",
                            "02:10.5",
                            "--mensagem",
                            "Obrigado|Volte"});
    EXPECT_EQ(o.Porta, "tcp:127.0.0.1:9100");
    EXPECT_EQ(o.TimeOut, 10);
    EXPECT_EQ(o.Comando, "cupom");
    ASSERT_EQ(o.Itens.size(), 2u);
    EXPECT_EQ(o.Itens[0].Descricao, "ARROZ TIPO 1 5KG");
    EXPECT_DOUBLE_EQ(o.Itens[0].Preco, 21.90);
    EXPECT_EQ(o.Itens[0].Unidade, "UN");
    EXPECT_EQ(o.Itens[0].Aliquota, "T01");  // the printer's index
    // FF passes unchanged; only the numeric index 01 gained a T.
    EXPECT_EQ(o.Itens[1].Aliquota, "FF");
    EXPECT_DOUBLE_EQ(o.Itens[1].Qtd, 1.5);
    // The second item stops after its fifth field, so the unit stays empty and no default is
    // filled in.
    EXPECT_EQ(o.Itens[1].Unidade, "");
    EXPECT_DOUBLE_EQ(o.Desconto, 1.80);
    ASSERT_EQ(o.Pagamentos.size(), 2u);
    // The code stays text, so its leading zero is kept; the colon parts it from the value.
    EXPECT_EQ(o.Pagamentos[1].Codigo, "02");
    EXPECT_DOUBLE_EQ(o.Pagamentos[1].Valor, 10.5);

    // A line without --porta is accepted here, although an empty --porta is refused. The option
    // may also follow the command's own arguments.
    OpcoesCLI lmf = LeOpcoes({"lmf", "01/03/2026", "31/03/2026", "--simplificada"});
    EXPECT_TRUE(lmf.Simplificada);
    EXPECT_EQ(DateToStr(lmf.DataFinal), "31/03/2026");
    OpcoesCLI aliq = LeOpcoes({"programa-aliquota", "4,5", "s"});
    EXPECT_DOUBLE_EQ(aliq.Taxa, 4.5);
    // The type is given in lower case and stored in upper case.
    EXPECT_EQ(aliq.TipoAliquota, 'S');
}

TEST(ZorvecfEcfLinha, HelpNamesEveryCommandAndOption) {
    // Help needs no command and is a success, so its text comes on the output with status 0.
    Execucao e = Roda({"--help"});
    EXPECT_EQ(e.codigo, 0);
    // The space after lmf keeps lmf-serial and espelho-lmf from satisfying the check for the plain
    // lmf command.
    for (const char* palavra : {"estado",
                                "data-hora",
                                "info",
                                "aliquotas",
                                "programa-aliquota",
                                "formas-pagamento",
                                "leitura-x",
                                "reducao-z",
                                "lmf ",
                                "lmf-serial",
                                "espelho-lmf",
                                "dados-ultima-z",
                                "gaveta",
                                "cancela-cupom",
                                "cupom",
                                "--porta",
                                "--modelo",
                                "--timeout",
                                "--log",
                                "--simplificada",
                                "--cpf",
                                "--nome",
                                "--item",
                                "--desconto",
                                "--pagamento",
                                "--mensagem",
                                "dd/mm/aaaa"})
        EXPECT_NE(e.saida.find(palavra), std::string::npos) << palavra;
}

TEST(ZorvecfEcfLinha, LinkToASerialDeviceIsFollowed) {
    test::ScratchDir dir;
    // /dev/null stands in for a serial device because it is a character device found without any
    // hardware. The link is what the caller names, and its target is what must come back.
    ASSERT_EQ(::symlink("/dev/null", dir.File("ttyECF").c_str()), 0);  // a character device
    EXPECT_EQ(ResolvePorta(dir.File("ttyECF")), "/dev/null");
    // These names come back just as given. The test does not create the devices, so the result
    // must not depend on the machine having them.
    for (const char* porta : {"COM1", "/dev/ttyS0", "/dev/ttyUSB7"})
        EXPECT_EQ(ResolvePorta(porta), porta);
}

// Each port that cannot be a printer's says what is wrong with it, instead of the model's
// "requires a serial port".
TEST(ZorvecfEcfLinha, BadPortsSayWhatIsWrong) {
    test::ScratchDir dir;
    dir.Write("arquivo.txt", "");
    // The fields are strings and not char pointers because the texts are put together from the
    // scratch folder's path and would otherwise point into temporaries already gone.
    const struct {
        std::string porta, mensagem;
    } casos[] = {
        {"", "Porta não informada"},
        {dir.File("nao-existe"), "A porta " + dir.File("nao-existe") + " não existe"},
        {dir.File(""), dir.File("") + " é um diretório"},
        {dir.File("arquivo.txt"), dir.File("arquivo.txt") + " não é uma porta serial"},
        {"tcp:127.0.0.1:1", "Conexão recusada em 127.0.0.1:1"},
    };
    // An empty name given to File yields the scratch folder itself, which serves as the directory
    // case. The tcp case expects a refused connection, so ResolvePorta does try to connect, and
    // nothing may be listening on port 1 of the local machine.
    for (const auto& c : casos) {
        try {
            ResolvePorta(c.porta);
            // Reached only when ResolvePorta accepts the port, which would otherwise pass
            // unnoticed.
            ADD_FAILURE() << c.porta;
        } catch (const std::runtime_error& e) {
            // The whole message is compared, not a part of it; since one side is a std::string,
            // the texts are compared and not the pointers.
            EXPECT_EQ(e.what(), c.mensagem);
        }
    }
}

}  // namespace
}  // namespace zorv::cli
