// The bulk actions on the registries and the product window's rules, on a real database
// file: the register 75 import, deleting and counting, the recoding, storing a product new
// or altered, and the aliquot index check.
#include <fstream>
#include <optional>

#include "cadastros/cadastro_produtos.h"
#include "cadastros/manutencao_cadastros.h"
#include "dados/pesquisa_nome.h"
#include "engines/sql_statement.h"
#include "dados/data_fixture.h"
#include "dados/indice_nomes_teste.h"

namespace zorv::test {
namespace {

// A register 75 line: the name at columns 41–93 and the unit at 94–99, cp1252 bytes.
std::string Registro75(const std::string& nome, const std::string& unidade) {
    // The parts add up to 2 + 38 + 53 + 6 + 27 = 126 characters. A name may have at most 53 bytes
    // and a unit at most 6, because the subtractions below are unsigned and would wrap to a huge
    // length.
    std::string linha = "75" + std::string(38, '0');
    linha += nome + std::string(53 - nome.size(), ' ');
    linha += unidade + std::string(6 - unidade.size(), ' ');
    return linha + std::string(27, '0');
}

// Fixture for the import, deletion, recoding and storing tests: it writes the input file, adds
// products through the table and reads them back as plain values to compare.
class ManutencaoTest : public DataTest {
  protected:
    // Writes the lines with CRLF ends into one fixed file, so a second call in the same test
    // replaces the first file. Binary mode keeps the cp1252 bytes and the line ends as given, and
    // the stream is closed on return, before the importer opens the file.
    std::string Arquivo(const std::vector<std::string>& linhas) {
        std::string caminho = home_.File("sintegra.txt");
        std::ofstream out(caminho, std::ios::binary);
        for (const std::string& linha : linhas) out << linha << "\r\n";
        return caminho;
    }

    // The defaulted comparison lets whole lists be compared at once, so a missing, extra or
    // reordered product fails too.
    struct Produto {
        std::string codigo1, nome, unidade, aliquota;
        bool operator==(const Produto&) const = default;
    };
    // Reads the products in the order the table gives them. The cursor is left past the last
    // record, so a test that wants a field afterwards calls First() again.
    std::vector<Produto> Produtos() {
        std::vector<Produto> produtos;
        TTable& pr = dm_->TbProdutos;
        pr.Open();
        for (pr.First(); !pr.Eof(); pr.Next())
            produtos.push_back(
                {pr.FieldByName("CODIGO1").AsString(), pr.FieldByName("NOME").AsString(),
                 pr.FieldByName("UNIDADE").AsString(), pr.FieldByName("ALIQ_ECF").AsString()});
        return produtos;
    }

    // CODIGO2 is derived from codigo1 with an "X" in front, which lets the recoding test see that
    // the second code stays as it was.
    void Add(const std::string& nome, const std::string& codigo1,
             const std::string& aliquota = "II") {
        TTable& pr = dm_->TbProdutos;
        pr.Open();
        pr.Append();
        pr.FieldByName("NOME").SetAsString(nome);
        pr.FieldByName("CODIGO1").SetAsString(codigo1);
        pr.FieldByName("CODIGO2").SetAsString("X" + codigo1);
        pr.FieldByName("ALIQ_ECF").SetAsString(aliquota);
        pr.Post();
    }

    // The counter is also moved by code that does not go through this table object, so the row is
    // refreshed before it is read.
    int64_t Counter() {
        dm_->TbProximosCodigos.Refresh();
        return dm_->TbProximosCodigos.FieldByName("CODIGO_PRODUTO").AsInteger();
    }

    std::unique_ptr<TDM1> dm_ = NewDM1();
};

using ManutencaoMotoresTest = NosDoisMotores<ManutencaoTest>;
// Tests written with TEST_P on this suite run once for each engine parameter, those with TEST_F on
// ManutencaoTest run once. Where the engines need different statements, a test asks NoServidor().
ZORV_NOS_DOIS_MOTORES(ManutencaoMotoresTest);

TEST_P(ManutencaoMotoresTest, ImportTakesRegister75NamesOnceWithNewCodes) {
    // The imported lines carry no index of their own; the products below are expected with this
    // default as their ALIQ_ECF.
    dm_->Configuracao.AliqPadrECF = "01";
    // Eight lines: two new names, one repeated name and five that are no whole register 75, so 2 +
    // 1 + 5 = 8. The literal with \xDA is split because the hex escape would otherwise take the C
    // and the A of "CAR" as further digits.
    std::string arquivo = Arquivo({
        "10123456780001XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX",
        Registro75("ARROZ TIPO 1", "KG"),
        Registro75("ARROZ TIPO 1", "SC"),  // the same name again
        "50000000000000000000",
        Registro75("P\xC3O DE A\xC7\xDA"
                   "CAR",
                   "UN"),  // cp1252 bytes
        "75short line",
        Registro75("FEIJ\xC3O", "KG").substr(0, 98),  // cut short: no register 75
        "90",
    });
    std::vector<std::pair<int64_t, int64_t>> progresso;
    ResultadoImportacao r = ImportarRegistro75(*dm_, arquivo, [&](int64_t feitas, int64_t total) {
        progresso.emplace_back(feitas, total);
    });
    EXPECT_EQ(r.linhas, 8);
    EXPECT_EQ(r.importados, 2);
    EXPECT_EQ(r.ignorados, 1);  // the name seen earlier in the file
    EXPECT_EQ(r.linhasIgnoradas, 5);
    EXPECT_EQ(r.primeirasIgnoradas, (std::vector<int64_t>{1, 4, 6, 7, 8}));
    // A code is 789, the counter in nine digits and the EAN-13 check digit. For counter 1 the
    // weighted sum is 7 + 8×3 + 9 + 1×3 = 43, so the digit is 7; for counter 2 it is 46, so 4. The
    // repeated name used up no code.
    std::vector<Produto> esperados = {
        {"7890000000017", "ARROZ TIPO 1", "KG", "01"},
        {"7890000000024", "PÃO DE AÇÚCAR", "UN", "01"},
    };
    EXPECT_EQ(Produtos(), esperados);
    TTable& pr = dm_->TbProdutos;
    pr.First();
    EXPECT_EQ(pr.FieldByName("PRCO_VSTA").AsString(), "0");
    EXPECT_EQ(pr.FieldByName("IMPRIME").AsString(), "");
    // The second code is left null, not stored as an empty text.
    EXPECT_TRUE(pr.FieldByName("CODIGO2").IsNull());
    ASSERT_FALSE(progresso.empty());
    // The last report counts the skipped lines as well, so it reaches the total of 8 though just
    // two products came in.
    EXPECT_EQ(progresso.back(), std::make_pair(int64_t{8}, int64_t{8}));

    r = ImportarRegistro75(*dm_, arquivo);  // a second import adds nothing
    EXPECT_EQ(r.importados, 0);
    // Both "ARROZ TIPO 1" lines and the "PÃO DE AÇÚCAR" line now meet a name that is already in
    // the table.
    EXPECT_EQ(r.ignorados, 3);
    EXPECT_EQ(Produtos(), esperados);
}

// Only whole register 75 lines become products: a line of another length, or whose name or
// unit holds a control character, is skipped and counted with its number; units lose their
// blanks. An empty or binary file ends with the count too.
TEST_F(ManutencaoTest, ImportSkipsLinesThatAreNoWholeRegister75Product) {
    // A whole line has 126 characters, so the cut to 125 and the added blank below miss the length
    // by exactly one on either side.
    const std::string valida = Registro75("ARROZ", "KG");
    struct Caso {
        const char* descricao;
        // A std::string and not a char pointer, so that the row with a NUL inside the name keeps
        // its full length.
        std::string linha;
        std::optional<Produto> produto;  // what the line becomes; nothing: ignored
    } casos[] = {
        {"valid", valida, Produto{"", "ARROZ", "KG", "II"}},
        {"unit with blanks around", Registro75("FEIJAO", "  UN"),
         Produto{"", "FEIJAO", "UN", "II"}},
        {"one character short", valida.substr(0, 125), std::nullopt},
        {"one character long", valida + " ", std::nullopt},
        {"300 characters of junk", "75" + std::string(298, 'Z'), std::nullopt},
        {"NUL in the name", Registro75(std::string("MI\0LHO", 6), "UN"), std::nullopt},
        {"control in the name", Registro75("MI\x01LHO", "UN"), std::nullopt},
        {"DEL in the name", Registro75("MI\x7FLHO", "UN"), std::nullopt},
        {"tab in the unit", Registro75("MILHO", "U\tN"), std::nullopt},
        {"blank name", Registro75("", "UN"), std::nullopt},
        {"another register", "50" + valida.substr(2), std::nullopt},
    };
    std::vector<std::string> linhas;
    std::vector<int64_t> ignoradas;
    std::vector<Produto> esperados;
    for (const Caso& c : casos) {
        linhas.push_back(c.linha);
        if (c.produto)
            esperados.push_back(*c.produto);
        else
            ignoradas.push_back(static_cast<int64_t>(linhas.size()));
    }
    const ResultadoImportacao r = ImportarRegistro75(*dm_, Arquivo(linhas));
    EXPECT_EQ(r.importados, static_cast<int64_t>(esperados.size()));
    EXPECT_EQ(r.linhasIgnoradas, static_cast<int64_t>(ignoradas.size()));
    EXPECT_EQ(r.primeirasIgnoradas, ignoradas);
    std::vector<Produto> produtos = Produtos();
    // The codes come from the counter and are not the subject here; the expected products carry an
    // empty codigo1, so it is cleared before comparing.
    for (Produto& p : produtos) p.codigo1.clear();
    EXPECT_EQ(produtos, esperados);

    // Only the first ignored lines are listed; all are counted.
    linhas.assign(25, "lixo");
    // Arquivo overwrites the file of the first import, so these 25 lines are the whole input.
    const ResultadoImportacao muitas = ImportarRegistro75(*dm_, Arquivo(linhas));
    EXPECT_EQ(muitas.linhasIgnoradas, 25);
    EXPECT_EQ(muitas.primeirasIgnoradas.size(), ResultadoImportacao::kIgnoradasListadas);
}

TEST_F(ManutencaoTest, AnEmptyOrBinaryFileImportsNothingAndSaysHowManyLines) {
    const std::string vazio = home_.File("vazio.txt");
    // Opening the stream is enough to create the file; nothing is written, so it has zero bytes.
    std::ofstream(vazio, std::ios::binary).flush();
    ResultadoImportacao r = ImportarRegistro75(*dm_, vazio);
    EXPECT_EQ(r.importados, 0);
    // A file without bytes has no line at all, not one empty line that would count as ignored.
    EXPECT_EQ(r.linhasIgnoradas, 0);

    const std::string binario = home_.File("binario.bin");
    {
        std::ofstream out(binario, std::ios::binary);
        // 7919 is odd, so each run of 256 bytes holds every byte value once, in scrambled order.
        // The 4096 bytes thus contain 16 line feeds as well as NULs and other control characters,
        // which gives several lines. The block closes the stream before the import reads the file.
        for (int i = 0; i < 4096; ++i) out.put(static_cast<char>((i * 7919) % 256));
    }
    r = ImportarRegistro75(*dm_, binario);
    EXPECT_EQ(r.importados, 0);
    EXPECT_EQ(r.linhasIgnoradas, r.linhas);
    EXPECT_GT(r.linhas, 1);
    EXPECT_EQ(dm_->TbProdutos.RecordCount(), 0);
}

TEST_F(ManutencaoTest, MissingFileStopsTheImportWithTheReason) {
    try {
        // FAIL() is reached when the import returns normally. It records the failure and returns
        // without throwing, so the handler below cannot hide it.
        ImportarRegistro75(*dm_, home_.File("nao-existe.txt"));
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("nao-existe.txt"), std::string::npos);
    }
}

TEST_P(ManutencaoMotoresTest, FailingRowStopsTheImportAndKeepsTheRowsBefore) {
    // The engine refuses a product of the second batch.
    const int falha = kLinhasPorLote + 299;
    std::vector<std::string> linhas;
    for (int i = 0; i < falha + 200; ++i)
        linhas.push_back(Registro75("PRODUTO " + std::to_string(i), "UN"));
    const std::string recusado = "PRODUTO " + std::to_string(falha);
    dm_->ABSDatabase1.Open();  // the program makes its tables
    // Both triggers refuse the one name, but the engines react differently: RAISE(ABORT) in SQLite
    // undoes the statement and leaves the transaction usable, while an error in PostgreSQL spoils
    // the whole transaction unless a savepoint is rolled back to. The expectations below are the
    // same for both.
    if (NoServidor())
        banco_->Executar(
            "CREATE FUNCTION recusa() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
            "IF NEW.nome = '" +
            recusado +
            "' THEN RAISE EXCEPTION 'recusado'; END IF; "
            "RETURN NEW; END $$; CREATE TRIGGER recusa BEFORE INSERT ON pr FOR EACH ROW "
            "EXECUTE FUNCTION recusa()");
    else
        sql::Exec(dm_->ABSDatabase1.Handle(),
                  "CREATE TRIGGER RECUSA BEFORE INSERT ON PR WHEN NEW.NOME = '" + recusado +
                      "' BEGIN SELECT RAISE(ABORT, 'recusado'); END");
    int64_t avisos = 0;
    EXPECT_THROW(ImportarRegistro75(*dm_, Arquivo(linhas), [&](int64_t, int64_t) { ++avisos; }),
                 EDatabaseError);
    // The error must not leave a transaction open, or later work on this connection would fall
    // into it.
    EXPECT_FALSE(dm_->ABSDatabase1.InTransaction());
    // The rows of the unfinished batch stay too: the count is falha, not just kLinhasPorLote.
    EXPECT_EQ(dm_->TbProdutos.RecordCount(), falha);
    EXPECT_EQ(Produtos().back().nome, "PRODUTO " + std::to_string(falha - 1));
    // The division rounds down, so the stretch cut off by the failure adds no report, and neither
    // does an end that was never reached.
    EXPECT_EQ(avisos, 1 + falha / kLinhasPorAviso);  // the start, then every few hundred lines
    if (!NoServidor()) EsperarIndiceIgualAReconstrucao(dm_->ABSDatabase1.Handle());
}

// The import leaves the name index to its end and indexes its rows in one pass: the index
// is then what a rebuild writes, and a product registered afterwards is kept row by row.
TEST_F(ManutencaoTest, ImportAndDeleteAllLeaveTheNameIndexEqualToARebuild) {
    // A row indexed before the import must still be in the index after the bulk pass.
    Add("AÇÚCAR ANTES", "1");
    std::vector<std::string> linhas;
    // Odd numbers become "AÇÚCAR n" and even ones "FEIJÃO n", 750 of each; the searches below
    // count on this split.
    for (int i = 0; i < 1500; ++i)
        linhas.push_back(Registro75(std::string(i % 2 ? "A\xC7\xDA"
                                                        "CAR "
                                                      : "FEIJ\xC3O ") +
                                        std::to_string(i),
                                    "UN"));
    ImportarRegistro75(*dm_, Arquivo(linhas));
    sqlite3* db = dm_->ABSDatabase1.Handle();
    EsperarIndiceIgualAReconstrucao(db);
    Add("AÇÚCAR DEPOIS", "2");
    EsperarIndiceEmDia(dm_->ABSDatabase1);
    const SteadyMonotonicClock relogio;
    TPesquisaNome pesquisa(dm_->ABSDatabase1, relogio);
    // Typed without accents and in lower case, the text still has to find "AÇÚCAR". The even
    // numbers from 1490 to 1498 belong to "FEIJÃO" and do not match.
    pesquisa.Abrir("acucar 149", true);
    pesquisa.CarregarTudo();
    EXPECT_EQ(pesquisa.Carregadas(), 6);  // 149 and 1491 .. 1499, odd ones
    // Without this check the six matches could have come from a plain scan of the names and would
    // say nothing about the index.
    EXPECT_TRUE(pesquisa.UsaIndicePedacos());

    ApagarTodosRegistros(*dm_, dm_->TbProdutos);
    EXPECT_EQ(ContarNoBanco(db, "SELECT count(*) FROM PR_PEDACOS"), 0);
    EsperarIndiceIgualAReconstrucao(db);
    Add("FEIJÃO NOVO", "3");
    EsperarIndiceEmDia(dm_->ABSDatabase1);
    pesquisa.Abrir("feijao", true);
    // Just the product added after the deletion is found; a leftover of the 750 imported "FEIJÃO"
    // rows would raise the count.
    EXPECT_EQ(pesquisa.Carregadas(), 1);
}

TEST_P(ManutencaoMotoresTest, DeleteAllLeavesACountOfZero) {
    Add("A", "1");
    Add("B", "2");
    // A client stands beside the products to show that ApagarTodosRegistros empties the table it
    // is given and leaves the other alone.
    dm_->TbClientes.Open();
    dm_->TbClientes.Append();
    dm_->TbClientes.FieldByName("CNPJ_CPF").SetAsString("11144477735");
    dm_->TbClientes.Post();
    EXPECT_EQ(MensagemContagemProdutos(ContarProdutos(*dm_)), "Itens cadastrados até agora: 2");
    ApagarTodosRegistros(*dm_, dm_->TbProdutos);
    EXPECT_EQ(MensagemContagemProdutos(ContarProdutos(*dm_)), "Itens cadastrados até agora: 0");
    EXPECT_EQ(dm_->TbClientes.RecordCount(), 1);
    ApagarTodosRegistros(*dm_, dm_->TbClientes);
    EXPECT_EQ(dm_->TbClientes.RecordCount(), 0);
}

TEST_P(ManutencaoMotoresTest, RecodingNumbersEveryProductFromTheStartSkippingCheckDigitTen) {
    for (int i = 0; i < 14; ++i) Add("P" + std::to_string(i), "OLD" + std::to_string(i));
    dm_->PrepararProximosCodigos();
    // Taking a code moves the counter off its start, so the codes expected below prove that the
    // recoding begins again at 1.
    dm_->CalcularCodigo();  // the counter is somewhere else before
    RecodificarProdutos(*dm_);
    std::vector<Produto> produtos = Produtos();
    EXPECT_EQ(produtos[0].codigo1, "7890000000017");
    EXPECT_EQ(produtos[1].codigo1, "7890000000024");
    EXPECT_EQ(produtos[2].codigo1, "7890000000031");
    // For counter 13 the sum is 7 + 24 + 9 + 1×1 + 3×3 = 50, which leaves a check digit of 10 - 0
    // = 10, not a single digit. The thirteenth product therefore takes counter 14, whose sum 53
    // gives 7.
    EXPECT_EQ(produtos[12].codigo1, "7890000000147");  // counter 13 is skipped
    // Fourteen products and one skipped number: the last code used counter 15.
    EXPECT_EQ(Counter(), 15);
    dm_->TbProdutos.First();
    // The recoding replaces CODIGO1 and leaves the second code untouched.
    EXPECT_EQ(dm_->TbProdutos.FieldByName("CODIGO2").AsString(), "XOLD0");
}

TEST_P(ManutencaoMotoresTest, RecodingThreeProductsLeavesTheCounterAtThree) {
    // The three products share one code, so the recoding cannot tell them apart by it and must
    // still give each its own.
    for (int i = 0; i < 3; ++i) Add("P" + std::to_string(i), "OLD");
    RecodificarProdutos(*dm_);
    std::vector<std::string> codigos;
    for (const Produto& p : Produtos()) codigos.push_back(p.codigo1);
    EXPECT_EQ(codigos,
              (std::vector<std::string>{"7890000000017", "7890000000024", "7890000000031"}));
    EXPECT_EQ(Counter(), 3);
}

TEST_P(ManutencaoMotoresTest, AlterationEditsTheSameCodesAndAChangedCodeAddsAProduct) {
    // The apostrophe in the name would break a statement that pasted the value in without quoting
    // it.
    DadosProduto dados{"D'ÁGUA", "123", "9", "UN", "01 - Alíquota: 18", 2.5, 2.75, 18};
    GravarProduto(*dm_, dados, false);
    dados.PRCO_VSTA = 3;
    // With true the product is looked up by its codes; they are unchanged, so the row is edited in
    // place and the count stays at one.
    GravarProduto(*dm_, dados, true);
    ASSERT_EQ(Produtos().size(), 1u);
    dm_->TbProdutos.First();
    EXPECT_EQ(dm_->TbProdutos.FieldByName("PRCO_VSTA").AsFloat(), 3);
    dados.CODIGO1 = "124";
    // No row has the code "124", so the alteration adds one, and the product with "123" remains.
    GravarProduto(*dm_, dados, true);
    EXPECT_EQ(Produtos().size(), 2u);
    // Both products share the name and the second code, so the result of 1 shows that CODIGO1 has
    // to match as well.
    EXPECT_EQ(dm_->ApagarProduto("D'ÁGUA", "123", "9"), 1);
    EXPECT_EQ(Produtos().size(), 1u);
}

TEST_F(ManutencaoTest, IndexCheckUsesThePlainSubstringTestOfTheValidList) {
    std::string semImpressora = IndicesDaLista(ListaAliquotasSemImpressora());
    EXPECT_EQ(semImpressora, "01, 02, 03, 04, 05, 06, 07, 08, 09, II, NN, FF");
    struct Caso {
        const char* aliquota;
        bool valido;
    } casos[] = {{"01", true},         {"09 - Alíquota: 7", true},   {"10", false},
                 {"II- Isento", true}, {"SI - Isento ISSQN", false}, {"", false},
                 {"ii", false}};
    // A longer text such as "09 - Alíquota: 7" passes by the index it starts with, since the whole
    // text is not in the list. Case counts, and an empty index is invalid although an empty text
    // is a substring of anything.
    for (const Caso& caso : casos)
        EXPECT_EQ(IndiceAliquotaValido(caso.aliquota, semImpressora), caso.valido) << caso.aliquota;

    std::vector<LinhaProduto> linhas(3);
    linhas[0] = {1, "111", "", "ARROZ", "UN", "01"};
    linhas[1] = {2, "222", "", "FEIJÃO", "KG", "10"};
    linhas[2] = {3, "333", "", "SAL", "UN", ""};
    // The row with a valid index is left out, and the one without an index is listed with nothing
    // after "Índice: ".
    EXPECT_EQ(VerificarIndicesProdutos(linhas, semImpressora),
              "Alguns produtos não possuem alíquota/índice\ninformado corretamente, são eles:\n"
              "222 - FEIJÃO - Índice: 10\n333 - SAL - Índice: \n");
    EXPECT_EQ(VerificarIndicesProdutos(linhas, ""),  // an empty valid list reports every row
              "Alguns produtos não possuem alíquota/índice\ninformado corretamente, são eles:\n"
              "111 - ARROZ - Índice: 01\n222 - FEIJÃO - Índice: 10\n333 - SAL - Índice: \n");
    // With no rows there is nothing to report, so the answer is the good message.
    EXPECT_EQ(VerificarIndicesProdutos({}, semImpressora),
              "Todos os produtos possuem alíquota cadastrada corretamente.");
}

}  // namespace
}  // namespace zorv::test
