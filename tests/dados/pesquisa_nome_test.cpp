// The paged name search on a real database file: both modes, accents and case ignored, the
// piece index against the plain folded scan on random texts (also while the index is being
// built), the index kept in step with PR and built in the background for an existing file,
// and the page by page reading.
#include <random>
#include <set>
#include <thread>

#include "core/monotonic_clock.h"
#include "core/text_codec.h"
#include "dados/construtor_indice_nomes.h"
#include "dados/indice_nomes.h"
#include "dados/pesquisa_nome.h"
#include "dados/schema.h"
#include "engines/sql_statement.h"
#include "engines/text_functions.h"
#include "dados/data_fixture.h"
#include "dados/indice_nomes_teste.h"

namespace zorv::test {
namespace {

// The clock of the searches whose time is not the point of the test.
const SteadyMonotonicClock kRelogio;

// A scan of the rows not indexed yet that is never cut short, however slow the machine.
constexpr std::chrono::milliseconds kSemPrazo = std::chrono::hours(1);

// The row ids of the plain folded scan: every name folded and compared with the folded
// pattern, with the engine's own functions.
std::vector<int64_t> VarreduraDobrada(TDatabase& db, const std::string& padrao) {
    auto s = db.Motor().Preparar(
        "SELECT rowid FROM PR WHERE DOBRA(NOME) LIKE DOBRA(?) ORDER BY NOME, rowid");
    s->BindText(1, padrao);
    std::vector<int64_t> ids;
    while (s->Step()) ids.push_back(s->ColumnInt(0));
    return ids;
}

class PesquisaNomeTest : public DataTest {
  protected:
    void Add(const std::string& nome, const std::string& codigo1 = "") {
        dm_->TbProdutos.Open();
        dm_->TbProdutos.Append();
        dm_->TbProdutos.FieldByName("NOME").SetAsString(nome);
        dm_->TbProdutos.FieldByName("CODIGO1").SetAsString(codigo1.empty() ? nome : codigo1);
        dm_->TbProdutos.Post();
    }

    std::vector<std::string> Nomes(TPesquisaNome& pesquisa) {
        pesquisa.CarregarTudo();
        std::vector<std::string> nomes;
        for (const LinhaProduto& linha : pesquisa.Linhas()) nomes.push_back(linha.NOME);
        return nomes;
    }

    std::vector<int64_t> Varredura(const std::string& padrao) {
        return VarreduraDobrada(dm_->ABSDatabase1, padrao);
    }

    std::vector<int64_t> Ids(TPesquisaNome& pesquisa) {
        pesquisa.CarregarTudo();
        std::vector<int64_t> ids;
        for (const LinhaProduto& linha : pesquisa.Linhas()) ids.push_back(linha.Id);
        return ids;
    }

    int64_t Contar(const std::string& sql) {
        sql::Statement s(dm_->ABSDatabase1.Handle(), sql);
        s.Step();
        return s.ColumnInt(0);
    }

    std::unique_ptr<TDM1> dm_ = NewDM1();
    TPesquisaNome pesquisa_{dm_->ABSDatabase1, kRelogio, {.esperaPendentes = kSemPrazo}};
};

using PesquisaNomeMotoresTest = NosDoisMotores<PesquisaNomeTest>;
ZORV_NOS_DOIS_MOTORES(PesquisaNomeMotoresTest);

TEST_P(PesquisaNomeMotoresTest, BothModesFindTheSameRowsWhateverTheCaseTyped) {
    for (const char* nome :
         {"PO DE CAFE", "CAFE", "CAFEZINHO", "AÇÚCAR CRISTAL", "COPO D'ÁGUA", "MEIO 1\\2"})
        Add(nome);
    struct Caso {
        const char* texto;
        bool qualquerParte;
        std::vector<std::string> esperados;
    } casos[] = {
        {"CAF", false, {"CAFE", "CAFEZINHO"}},
        {"caf", false, {"CAFE", "CAFEZINHO"}},
        {"CAF", true, {"CAFE", "CAFEZINHO", "PO DE CAFE"}},
        {"açú", true, {"AÇÚCAR CRISTAL"}},
        // Typed without accents, or with other ones: the names keep their own.
        {"acucar", true, {"AÇÚCAR CRISTAL"}},
        {"AÇÚC", false, {"AÇÚCAR CRISTAL"}},
        {"AcÚcÀr", false, {"AÇÚCAR CRISTAL"}},
        {"agua", true, {"COPO D'ÁGUA"}},
        {"a", false, {"AÇÚCAR CRISTAL"}},
        {"cafe", true, {"CAFE", "CAFEZINHO", "PO DE CAFE"}},
        {"C_FE", false, {"CAFE", "CAFEZINHO"}},
        {"DE%FE", true, {"PO DE CAFE"}},
        {"XYZ", true, {}},
        // Typed apostrophes and backslashes are plain characters of the name.
        {"d'á", true, {"COPO D'ÁGUA"}},
        {"d'a", true, {"COPO D'ÁGUA"}},
        {"1\\2", true, {"MEIO 1\\2"}},
        {"1\\%", true, {"MEIO 1\\2"}},
        {"\\_", true, {"MEIO 1\\2"}},
    };
    for (const Caso& caso : casos) {
        pesquisa_.Abrir(caso.texto, caso.qualquerParte);
        EXPECT_TRUE(pesquisa_.Aberta()) << caso.texto;
        EXPECT_EQ(Nomes(pesquisa_), caso.esperados) << caso.texto << " " << caso.qualquerParte;
    }
}

TEST_P(PesquisaNomeMotoresTest, EmptyTextLeavesTheSearchClosedWithoutRunningAnything) {
    Add("CAFE");
    pesquisa_.Abrir("CAF", true);
    pesquisa_.Abrir("", true);
    EXPECT_FALSE(pesquisa_.Aberta());
    EXPECT_EQ(pesquisa_.Carregadas(), 0);
    EXPECT_FALSE(pesquisa_.TemMais());
}

// Names from a small alphabet so that pieces repeat, with accents, ç and the apostrophe;
// texts of one to five characters, typed with or without accents, many with no match.
class TextosAleatorios {
  public:
    std::string Texto(int tamanho) {
        static const char* kLetras[] = {"A", "B", "Ã", "ç", "É", "'", " ", "O",
                                        "s", "D", "a", "C", "e", "Ó", "x", "ª"};
        std::string t;
        for (int i = 0; i < tamanho; ++i) t += kLetras[random_() % std::size(kLetras)];
        return t;
    }
    int Ate(int n) { return static_cast<int>(random_() % n); }

  private:
    std::mt19937 random_{7};
};

TEST_P(PesquisaNomeMotoresTest, RandomTextsGiveThePlainFoldedScansRowsInItsOrder) {
    TextosAleatorios aleatorio;
    dm_->ABSDatabase1.StartTransaction();
    for (int i = 0; i < 600; ++i) Add(aleatorio.Texto(3 + aleatorio.Ate(12)), std::to_string(i));
    Add("D'ÁGUA", "dagua");
    Add("d'água", "dagua2");
    dm_->ABSDatabase1.Commit();

    // On the file, the three ways: the rarest piece, the name order within its budget, and
    // past the budget the rarest piece after all.
    // Rows written a moment ago may still wait for the index: they are read whatever the time.
    std::vector<LimitesPesquisaNome> limites = {{.esperaPendentes = kSemPrazo}};
    if (!NoServidor())
        limites = {
            {.esperaPendentes = kSemPrazo}, {0, 1'000'000, 40, kSemPrazo}, {0, 1, 40, kSemPrazo}};
    for (const LimitesPesquisaNome& limite : limites) {
        TPesquisaNome pesquisa(dm_->ABSDatabase1, kRelogio, limite);
        int pelosPedacos = 0;
        for (int i = 0; i < 300; ++i) {
            std::string digitado = i == 0 ? "d'a" : aleatorio.Texto(1 + aleatorio.Ate(5));
            bool qualquerParte = aleatorio.Ate(2);
            pesquisa.Abrir(digitado, qualquerParte);
            EXPECT_EQ(Ids(pesquisa), Varredura((qualquerParte ? "%" : "") + digitado + "%"))
                << "'" << digitado << "' " << qualquerParte << " " << limite.pedacoRaro << "/"
                << limite.orcamentoVarredura;
            pelosPedacos += pesquisa.UsaIndicePedacos();
        }
        // Each way was taken by a good part of the texts.
        if (NoServidor() || limite.orcamentoVarredura == 1'000'000)
            EXPECT_EQ(pelosPedacos, 0);
        else
            EXPECT_GT(pelosPedacos, 100);
    }
}

// A file written by another tool gets its index batch by batch; at every stage the search
// gives the scan's rows, the indexed rows read by their pieces and the others scanned.
TEST_F(PesquisaNomeTest, RandomTextsGiveTheScansRowsWhileTheIndexIsBeingBuilt) {
    std::string arquivo = home_.File("Dados/outro.abs");
    CriarBancoDeDados(arquivo, "senha", false);
    TextosAleatorios aleatorio;
    {
        sql::Connection outro(sql::OpenKeyed(arquivo, "senha", false));
        sql::Exec(outro.get(), "BEGIN");
        sql::Statement inserir(outro.get(), "INSERT INTO PR (NOME, CODIGO1) VALUES (?, ?)");
        for (int i = 0; i < 3000; ++i) {
            inserir.BindText(1, aleatorio.Texto(3 + aleatorio.Ate(12)));
            inserir.BindText(2, std::to_string(i));
            inserir.Step();
            inserir.Reset();
        }
        sql::Exec(outro.get(), "COMMIT");
    }
    sql::Connection construtor(sql::OpenKeyed(arquivo, "senha", false));
    RegisterTextFunctions(construtor.get());
    CriarIndiceNomes(construtor.get());
    TDatabase db;
    db.SetDatabaseFileName(arquivo);
    db.SetPassword("senha");
    db.ConstruirIndiceNomes = false;  // the batches below are the build
    auto varredura = [&db](const std::string& padrao) { return VarreduraDobrada(db, padrao); };
    // A scan of the rows not indexed yet that runs out of time gives the rows found so far,
    // in order, and says the result is partial.
    {
        ManualMonotonicClock relogio(std::chrono::hours(1));
        TPesquisaNome pesquisa(db, relogio);
        pesquisa.Abrir("a", true);
        std::vector<int64_t> ids = Ids(pesquisa), todos = varredura("%a%");
        EXPECT_TRUE(pesquisa.Parcial());
        EXPECT_LT(ids.size(), todos.size());
        std::set<int64_t> achados(ids.begin(), ids.end());
        std::erase_if(todos, [&](int64_t id) { return !achados.count(id); });
        EXPECT_EQ(ids, todos);
    }
    // Nothing indexed, a part, and the whole file.
    for (int lotes : {0, 2, 100}) {
        for (int i = 0; i < lotes; ++i) IndexarProximoLote(construtor.get(), 500);
        for (const LimitesPesquisaNome& limite : {LimitesPesquisaNome{.esperaPendentes = kSemPrazo},
                                                  LimitesPesquisaNome{0, 1, 40, kSemPrazo}}) {
            TPesquisaNome pesquisa(db, kRelogio, limite);
            for (int i = 0; i < 60; ++i) {
                std::string digitado = aleatorio.Texto(1 + aleatorio.Ate(4));
                pesquisa.Abrir(digitado, true);
                EXPECT_EQ(Ids(pesquisa), varredura("%" + digitado + "%"))
                    << "'" << digitado << "' " << lotes << " lotes";
            }
        }
    }
    EsperarIndiceIgualAReconstrucao(construtor.get());
}

// A slice of 6 to 10 characters of `nome`, often across a space, as a cashier types part of it.
std::string Trecho(const std::string& nome, TextosAleatorios& aleatorio) {
    std::vector<std::string> letras;
    for (size_t pos = 0; pos < nome.size();) {
        size_t inicio = pos;
        NextUtf8CodePoint(nome, pos);
        letras.push_back(nome.substr(inicio, pos - inicio));
    }
    const size_t tamanho = std::min(letras.size(), static_cast<size_t>(6 + aleatorio.Ate(5)));
    const size_t inicio = aleatorio.Ate(static_cast<int>(letras.size() - tamanho) + 1);
    std::string trecho;
    for (size_t i = inicio; i < inicio + tamanho; ++i) trecho += letras[i];
    return trecho;
}

// Names of few frequent words: every piece of a longer text is frequent, so past the name
// order's budget the text is read by a pair of its pieces, also while rows wait for the index
// or were renamed since, and gives the scan's rows.
TEST_F(PesquisaNomeTest, LongTextsOfFrequentPiecesReadByAPairOfPiecesGiveTheScansRows) {
    static const char* kPalavras[] = {"ÁGUA", "SAL", "ARROZ", "AÇÚCAR", "agua", "SAL'", "A"};
    TextosAleatorios aleatorio;
    std::vector<std::string> nomes;
    auto novoNome = [&] {
        std::string nome;
        for (int p = 1 + aleatorio.Ate(4); p > 0; --p)
            nome +=
                std::string(kPalavras[aleatorio.Ate(std::size(kPalavras))]) + (p > 1 ? " " : "");
        nomes.push_back(nome);
        return nome;
    };
    dm_->ABSDatabase1.StartTransaction();
    for (int i = 0; i < 1500; ++i) Add(novoNome(), std::to_string(i));
    dm_->ABSDatabase1.Commit();
    EsperarIndiceEmDia(dm_->ABSDatabase1);
    dm_->ABSDatabase1.ConstruirIndiceNomes = false;  // the rows written below stay noted
    dm_->ABSDatabase1.StartTransaction();
    for (int i = 0; i < 40; ++i) Add(novoNome(), "n" + std::to_string(i));
    dm_->ABSDatabase1.Commit();
    sql::Exec(dm_->ABSDatabase1.Handle(),
              "UPDATE PR SET NOME = 'AGUA SAL ARROZ' WHERE rowid % 97 = 0");
    nomes.push_back("AGUA SAL ARROZ");

    TPesquisaNome pesquisa(dm_->ABSDatabase1, kRelogio, {0, 1, 40, kSemPrazo});
    int porPar = 0;
    for (int i = 0; i < 150; ++i) {
        std::string digitado =
            Trecho(nomes[aleatorio.Ate(static_cast<int>(nomes.size()))], aleatorio);
        if (i % 5 == 0) digitado += aleatorio.Texto(1);  // seldom or never there
        const bool qualquerParte = i % 3 != 0;
        pesquisa.Abrir(digitado, qualquerParte);
        EXPECT_EQ(Ids(pesquisa), Varredura((qualquerParte ? "%" : "") + digitado + "%"))
            << "'" << digitado << "' " << qualquerParte;
        porPar += pesquisa.UsaParDePedacos();
    }
    EXPECT_GT(porPar, 100);
}

// Another program's connection: the key applied through the engine's own calls, none of
// this program's functions registered. Every statement must succeed on it.
class ConexaoAlheia {
  public:
    ConexaoAlheia(const std::string& arquivo, const std::string& senha) {
        EXPECT_EQ(sqlite3_open_v2(arquivo.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr),
                  SQLITE_OK);
        EXPECT_EQ(sqlite3_key(db_, senha.data(), static_cast<int>(senha.size())), SQLITE_OK);
    }
    ~ConexaoAlheia() { sqlite3_close(db_); }
    void Exec(const std::string& sql) {
        char* erro = nullptr;
        EXPECT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &erro), SQLITE_OK)
            << sql << ": " << (erro ? erro : "");
        sqlite3_free(erro);
    }
    std::string Texto(const std::string& t) {
        std::string quoted = "'";
        for (char c : t) quoted += c == '\'' ? std::string("''") : std::string(1, c);
        return quoted + "'";
    }

  private:
    sqlite3* db_ = nullptr;
};

// Inserts (among the indexed row ids and after them), renames, new row ids and deletions by
// another program, as one writes them.
void EscreverComoOutroPrograma(ConexaoAlheia& outro, TextosAleatorios& aleatorio, int64_t maiorId,
                               int linhas) {
    outro.Exec("BEGIN");
    for (int i = 0; i < linhas; ++i)
        outro.Exec("INSERT INTO PR (NOME, CODIGO1) VALUES (" +
                   outro.Texto(aleatorio.Texto(3 + aleatorio.Ate(12))) + ", 'novo')");
    for (int i = 0; i < linhas; ++i)
        outro.Exec("UPDATE PR SET NOME = " + outro.Texto(aleatorio.Texto(3 + aleatorio.Ate(12))) +
                   " WHERE rowid = " + std::to_string(1 + aleatorio.Ate(maiorId)));
    for (int i = 0; i < linhas / 10; ++i)
        outro.Exec("UPDATE PR SET rowid = rowid + 100000, NOME = NOME || 'Á' WHERE rowid = " +
                   std::to_string(1 + aleatorio.Ate(maiorId)));
    for (int i = 0; i < linhas; ++i)
        outro.Exec("DELETE FROM PR WHERE rowid = " + std::to_string(1 + aleatorio.Ate(maiorId)));
    outro.Exec("COMMIT");
}

// A shop's own script or a plain shell writes PR on a file whose name index is complete:
// its statements succeed without the program's functions, the program's search gives the
// scan's rows at once (reading the rows written since by themselves), and indexing them
// again leaves the index equal to a rebuild.
TEST_F(PesquisaNomeTest, AnotherProgramWritesPRAndTheSearchFollowsAtOnce) {
    const std::string arquivo = home_.File("Dados/outro.abs");
    CriarBancoDeDados(arquivo, "senha", true);
    TextosAleatorios aleatorio;
    ConexaoAlheia outro(arquivo, "senha");
    outro.Exec("BEGIN");
    for (int i = 0; i < 3000; ++i)
        outro.Exec("INSERT INTO PR (NOME, CODIGO1) VALUES (" +
                   outro.Texto(aleatorio.Texto(3 + aleatorio.Ate(12))) + ", " + std::to_string(i) +
                   ")");
    outro.Exec("COMMIT");
    sql::Connection programa(sql::OpenKeyed(arquivo, "senha", false));
    RegisterTextFunctions(programa.get());
    GarantirIndiceNomes(programa.get());

    TDatabase db;
    db.SetDatabaseFileName(arquivo);
    db.SetPassword("senha");
    db.ConstruirIndiceNomes = false;  // the rows written stay noted for the checks below
    auto varredura = [&db](const std::string& padrao) { return VarreduraDobrada(db, padrao); };
    auto conferir = [&](const char* quando) {
        for (const LimitesPesquisaNome& limite : {LimitesPesquisaNome{.esperaPendentes = kSemPrazo},
                                                  LimitesPesquisaNome{0, 1, 40, kSemPrazo}}) {
            TPesquisaNome pesquisa(db, kRelogio, limite);
            for (int i = 0; i < 60; ++i) {
                std::string digitado = aleatorio.Texto(1 + aleatorio.Ate(4));
                bool qualquerParte = aleatorio.Ate(2);
                pesquisa.Abrir(digitado, qualquerParte);
                EXPECT_EQ(Ids(pesquisa), varredura((qualquerParte ? "%" : "") + digitado + "%"))
                    << "'" << digitado << "' " << quando;
                EXPECT_FALSE(pesquisa.Parcial());
            }
        }
    };

    EscreverComoOutroPrograma(outro, aleatorio, 3000, 300);
    const EstadoIndiceNomes estado = LerEstadoIndiceNomes(db.Handle());
    EXPECT_GT(estado.sujas, 500);
    EXPECT_LT(estado.ate, estado.maiorId);  // new row ids after the indexed ones too
    conferir("escritas alheias");

    // Half of the noted rows indexed again, then all of them and the new ones.
    IndexarSujas(programa.get(), 300);
    conferir("metade reindexada");
    GarantirIndiceNomes(programa.get());
    EsperarIndiceIgualAReconstrucao(programa.get());
    conferir("reindexado");
}

// While the program is connected, the rows another program writes are indexed again in the
// background once a search sees them.
TEST_F(PesquisaNomeTest, RowsAnotherProgramWritesWhileConnectedAreIndexedInTheBackground) {
    for (int i = 0; i < 50; ++i) Add("ARROZ " + std::to_string(i));
    EsperarIndiceEmDia(dm_->ABSDatabase1);
    TextosAleatorios aleatorio;
    ConexaoAlheia outro(dm_->ABSDatabase1.DatabaseFileName(), dm_->ABSDatabase1.Password());
    EscreverComoOutroPrograma(outro, aleatorio, 50, 20);
    outro.Exec("UPDATE PR SET NOME = 'FEIJÃO CARIOCA' WHERE rowid = (SELECT min(rowid) FROM PR)");
    pesquisa_.Abrir("feijao carioca", true);
    EXPECT_EQ(Nomes(pesquisa_), std::vector<std::string>{"FEIJÃO CARIOCA"});
    ConstrutorIndiceNomes* construtor = dm_->ABSDatabase1.ConstrucaoIndiceNomes();
    ASSERT_NE(construtor, nullptr);  // started by the search
    EsperarIndiceEmDia(dm_->ABSDatabase1);
    pesquisa_.Abrir("feijao carioca", true);
    EXPECT_TRUE(pesquisa_.UsaIndicePedacos());
    EXPECT_EQ(Nomes(pesquisa_), std::vector<std::string>{"FEIJÃO CARIOCA"});
}

// A file of an earlier form, whose pieces were kept without the piece three characters on:
// the index is made anew in the present form, and other programs may then write PR.
TEST_F(PesquisaNomeTest, EarlierIndexFormIsMadeAnewAndOtherProgramsCanWriteThen) {
    for (int i = 0; i < 50; ++i) Add("LEITE " + std::to_string(i));
    EsperarIndiceEmDia(dm_->ABSDatabase1);
    const std::string arquivo = dm_->ABSDatabase1.DatabaseFileName();
    const std::string senha = dm_->ABSDatabase1.Password();
    dm_->ABSDatabase1.Close();
    {
        sql::Connection antigo(sql::OpenKeyed(arquivo, senha, false));
        sql::Exec(antigo.get(),
                  "DROP TABLE PR_PEDACOS; CREATE TABLE PR_PEDACOS (B INTEGER NOT NULL, T TEXT "
                  "NOT NULL, ID INTEGER NOT NULL, PRIMARY KEY (B, T, ID)) WITHOUT ROWID; INSERT "
                  "INTO PR_PEDACOS SELECT rowid >> 12, 'LEI', rowid FROM PR; UPDATE "
                  "PR_PEDACOS_ESTADO SET VERSAO = 3");
    }
    sql::Connection programa(sql::OpenKeyed(arquivo, senha, false));
    RegisterTextFunctions(programa.get());
    EXPECT_FALSE(LerEstadoIndiceNomes(programa.get()).existe);
    GarantirIndiceNomes(programa.get());
    EsperarIndiceIgualAReconstrucao(programa.get());
    ConexaoAlheia outro(arquivo, senha);
    outro.Exec("INSERT INTO PR (NOME) VALUES ('LEITE EM PÓ')");
    GarantirIndiceNomes(programa.get());
    EsperarIndiceIgualAReconstrucao(programa.get());
}

// Another tool's VACUUM gives the rows of PR new row ids: at the next opening the program
// stops using the index at once, builds it again in the background, and its searches give
// the plain folded scan's rows meanwhile and after.
TEST_F(PesquisaNomeTest, RowsRenumberedByAnotherToolsVacuumAreIndexedAgain) {
    for (int i = 0; i < 400; ++i)
        Add((i % 2 ? "FEIJÃO " : "AÇÚCAR ") + std::to_string(i), std::to_string(i));
    EsperarIndiceEmDia(dm_->ABSDatabase1);
    const std::string arquivo = dm_->ABSDatabase1.DatabaseFileName();
    const std::string senha = dm_->ABSDatabase1.Password();
    dm_->ABSDatabase1.Close();
    {
        // Without PR's indexes (a tool that drops them first) the engine's VACUUM gives the
        // rows after a deleted one new row ids.
        ConexaoAlheia outro(arquivo, senha);
        std::vector<std::string> nomes, indices;
        {
            sql::Connection leitura(sql::OpenKeyed(arquivo, senha, false));
            sql::Statement s(leitura.get(),
                             "SELECT name, sql FROM sqlite_master WHERE type = 'index' AND "
                             "tbl_name = 'PR' AND sql IS NOT NULL");
            while (s.Step()) {
                nomes.push_back(s.ColumnText(0));
                indices.push_back(s.ColumnText(1));
            }
        }
        for (const std::string& nome : nomes) outro.Exec("DROP INDEX \"" + nome + "\"");
        outro.Exec("DELETE FROM PR WHERE rowid % 3 = 0");
        outro.Exec("VACUUM");
        for (const std::string& indice : indices) outro.Exec(indice);
    }
    {
        // The rows did move: a row id now names another product.
        sql::Connection plano(sql::OpenKeyed(arquivo, senha, false));
        sql::Statement s(plano.get(), "SELECT CODIGO1 FROM PR WHERE rowid = 5");
        ASSERT_TRUE(s.Step());
        ASSERT_NE(s.ColumnText(0), "4");
    }
    dm_->ABSDatabase1.Open();
    EXPECT_FALSE(LerEstadoIndiceNomes(dm_->ABSDatabase1.Handle()).existe);
    for (const char* texto : {"acucar", "feijao 1", "o 2", "UCAR 3"}) {
        pesquisa_.Abrir(texto, true);
        EXPECT_EQ(Ids(pesquisa_), Varredura(std::string("%") + texto + "%")) << texto;
    }
    EsperarIndiceEmDia(dm_->ABSDatabase1);
    EXPECT_TRUE(ConferirIndiceNomes(dm_->ABSDatabase1.Handle()));
    for (const char* texto : {"acucar", "feijao 1", "o 2", "UCAR 3"}) {
        pesquisa_.Abrir(texto, true);
        EXPECT_TRUE(pesquisa_.UsaIndicePedacos() || !pesquisa_.Parcial());
        EXPECT_EQ(Ids(pesquisa_), Varredura(std::string("%") + texto + "%")) << texto;
    }
    // Rows renamed, deleted and added by the program and by another one keep the sample in
    // step: no rebuild at the next opening.
    Add("ARROZ NOVO", "novo");
    sql::Exec(dm_->ABSDatabase1.Handle(),
              "UPDATE PR SET NOME = 'SAL ' || rowid WHERE rowid % 5 = 0");
    EsperarIndiceEmDia(dm_->ABSDatabase1);
    dm_->ABSDatabase1.Close();
    {
        ConexaoAlheia outro(arquivo, senha);
        outro.Exec(
            "DELETE FROM PR WHERE rowid % 7 = 0; UPDATE PR SET NOME = 'OLEO' WHERE rowid % 11 = 0");
    }
    dm_->ABSDatabase1.Open();
    EXPECT_TRUE(LerEstadoIndiceNomes(dm_->ABSDatabase1.Handle()).existe);
    EsperarIndiceEmDia(dm_->ABSDatabase1);
    EXPECT_TRUE(ConferirIndiceNomes(dm_->ABSDatabase1.Handle()));
}

// Another tool that makes PR again (drop, create, copy the rows back) drops the index's
// triggers with it, and its later writes go unnoted: at the next opening the program finds
// the triggers gone and builds the index again.
TEST_F(PesquisaNomeTest, PRMadeAgainByAnotherToolGetsItsIndexAgain) {
    for (int i = 0; i < 50; ++i) Add("FEIJÃO " + std::to_string(i), std::to_string(i));
    EsperarIndiceEmDia(dm_->ABSDatabase1);
    const std::string arquivo = dm_->ABSDatabase1.DatabaseFileName();
    const std::string senha = dm_->ABSDatabase1.Password();
    dm_->ABSDatabase1.Close();
    {
        std::vector<std::string> tabelaEIndices;
        {
            sql::Connection leitura(sql::OpenKeyed(arquivo, senha, false));
            sql::Statement s(leitura.get(),
                             "SELECT sql FROM sqlite_master WHERE tbl_name = 'PR' AND type IN "
                             "('table', 'index') AND sql IS NOT NULL ORDER BY type = 'index'");
            while (s.Step()) tabelaEIndices.push_back(s.ColumnText(0));
        }
        ConexaoAlheia outro(arquivo, senha);
        outro.Exec("CREATE TEMP TABLE COPIA AS SELECT * FROM PR; DROP TABLE PR");
        for (const std::string& sqlCriacao : tabelaEIndices) outro.Exec(sqlCriacao);
        outro.Exec("INSERT INTO PR SELECT * FROM COPIA");
        outro.Exec("INSERT INTO PR (CODIGO1, NOME) VALUES ('novo', 'AÇÚCAR MASCAVO')");
    }
    dm_->ABSDatabase1.Open();
    for (const char* texto : {"acucar", "feijao 1"}) {
        pesquisa_.Abrir(texto, true);
        EXPECT_EQ(Ids(pesquisa_), Varredura(std::string("%") + texto + "%")) << texto;
    }
    EsperarIndiceEmDia(dm_->ABSDatabase1);
    EXPECT_TRUE(ConferirIndiceNomes(dm_->ABSDatabase1.Handle()));
    pesquisa_.Abrir("acucar", true);
    EXPECT_TRUE(pesquisa_.UsaIndicePedacos());
    ASSERT_EQ(Ids(pesquisa_).size(), 1u);
    // The triggers are back: a rename by the program is followed.
    sql::Exec(dm_->ABSDatabase1.Handle(),
              "UPDATE PR SET NOME = 'AÇÚCAR CRISTAL' WHERE CODIGO1 = '7'");
    EsperarIndiceEmDia(dm_->ABSDatabase1);
    pesquisa_.Abrir("acucar", true);
    EXPECT_EQ(Ids(pesquisa_), Varredura("%ACUCAR%"));
    EXPECT_EQ(Ids(pesquisa_).size(), 2u);
}

TEST_F(PesquisaNomeTest, IndexFollowsInsertsAlterationsAndDeletions) {
    Add("FEIJÃO PRETO", "1");
    pesquisa_.Abrir("PRETO", true);
    ASSERT_TRUE(pesquisa_.UsaIndicePedacos());
    Add("CAFÉ PRETO", "2");
    dm_->TbProdutos.Locate("CODIGO1", "1");
    dm_->TbProdutos.Edit();
    dm_->TbProdutos.FieldByName("NOME").SetAsString("FEIJÃO CARIOCA");
    dm_->TbProdutos.Post();
    pesquisa_.Abrir("PRETO", true);
    EXPECT_EQ(Nomes(pesquisa_), std::vector<std::string>{"CAFÉ PRETO"});
    pesquisa_.Abrir("carioca", true);
    EXPECT_EQ(Nomes(pesquisa_), std::vector<std::string>{"FEIJÃO CARIOCA"});
    dm_->ApagarProduto("CAFÉ PRETO", "2", "");
    pesquisa_.Abrir("PRETO", true);
    EXPECT_TRUE(Nomes(pesquisa_).empty());
    EsperarIndiceEmDia(dm_->ABSDatabase1);
}

// A file written by another tool: the connection builds the index in the background and the
// searches answer meanwhile, with every row.
TEST_F(PesquisaNomeTest, ExistingFileGetsItsIndexInTheBackgroundAndIsSearchedMeanwhile) {
    std::string arquivo = home_.File("Dados/outro.abs");
    CriarBancoDeDados(arquivo, "senha", false);
    {
        sql::Connection outro(sql::OpenKeyed(arquivo, "senha", false));
        sql::Exec(outro.get(), "BEGIN");
        sql::Statement inserir(outro.get(), "INSERT INTO PR (NOME) VALUES (?)");
        for (int i = 0; i < 20000; ++i) {
            inserir.BindText(1, (i % 2 ? "AÇÚCAR TIPO " : "FEIJÃO ") + std::to_string(i));
            inserir.Step();
            inserir.Reset();
        }
        sql::Exec(outro.get(), "COMMIT");
    }
    TDatabase db;
    db.SetDatabaseFileName(arquivo);
    db.SetPassword("senha");
    TPesquisaNome pesquisa(db, kRelogio, {.esperaPendentes = kSemPrazo});
    pesquisa.Abrir("acucar tipo 1999", true);  // 1999 and 19990..19999, odd ones
    ASSERT_NE(db.ConstrucaoIndiceNomes(), nullptr);
    EXPECT_EQ(Nomes(pesquisa).size(), 6u);
    pesquisa.Abrir("feijao 1998", true);
    EXPECT_EQ(Nomes(pesquisa).size(), 6u);
    db.ConstrucaoIndiceNomes()->Esperar();
    EXPECT_EQ(db.ConstrucaoIndiceNomes()->Erro(), "");
    EsperarIndiceIgualAReconstrucao(db.Handle());
    pesquisa.Abrir("acucar tipo 1999", true);
    EXPECT_TRUE(pesquisa.UsaIndicePedacos());
    EXPECT_EQ(Nomes(pesquisa).size(), 6u);
}

// While the build runs, another connection keeping the file locked (here a plain one; in a
// shop a batch committing on a slow disk) costs a keystroke a short wait: the search answers
// with what it read, as partial, instead of waiting out the connection's long lock wait.
TEST_F(PesquisaNomeTest, SearchWhileTheBuildRunsWaitsBrieflyForALockedFile) {
    // The lock must be taken while the build still has rows to do; on a busy machine the
    // build may finish first, and the scene is set again on a new file.
    std::unique_ptr<ConexaoAlheia> outro;
    std::unique_ptr<TDatabase> db;
    for (int tentativa = 0;; ++tentativa) {
        ASSERT_LT(tentativa, 5) << "the build always ended before the lock was taken";
        const std::string arquivo = home_.File("Dados/outro" + std::to_string(tentativa) + ".abs");
        CriarBancoDeDados(arquivo, "senha", false);
        outro = std::make_unique<ConexaoAlheia>(arquivo, "senha");
        outro->Exec("BEGIN");
        for (int i = 0; i < 30000; ++i)
            outro->Exec("INSERT INTO PR (NOME) VALUES ('FEIJÃO " + std::to_string(i) + "')");
        outro->Exec("COMMIT");
        db = std::make_unique<TDatabase>();
        db->SetDatabaseFileName(arquivo);
        db->SetPassword("senha");
        db->Open();  // starts the build
        ASSERT_NE(db->ConstrucaoIndiceNomes(), nullptr);
        ConstrutorIndiceNomes& construtor = *db->ConstrucaoIndiceNomes();
        while (construtor.Total() == 0 && !construtor.Terminado()) std::this_thread::yield();
        outro->Exec("PRAGMA busy_timeout = 60000; BEGIN EXCLUSIVE");
        if (construtor.Construindo()) break;  // held mid-way by the lock
        outro->Exec("COMMIT");
    }
    TPesquisaNome pesquisa(*db, kRelogio, {.esperaPendentes = kSemPrazo});
    pesquisa.Abrir("feijao 2999", true);
    EXPECT_TRUE(pesquisa.Parcial());
    EXPECT_TRUE(pesquisa.Aberta());
    outro->Exec("COMMIT");
    db->ConstrucaoIndiceNomes()->Esperar();
    pesquisa.Abrir("feijao 2999", true);
    EXPECT_FALSE(pesquisa.Parcial());
    EXPECT_EQ(Nomes(pesquisa).size(), 11u);  // 2999 and 29990 .. 29999
}

TEST_F(PesquisaNomeTest, CompactedCopyLeavesTheIndexOutAndRebuildsIt) {
    for (int i = 0; i < 10; ++i) Add("LEITE " + std::to_string(i));
    dm_->ApagarProduto("LEITE 0", "LEITE 0", "");  // a gap, so the copy renumbers the rows
    std::string copia = home_.File("Dados/copia.abs");
    dm_->ABSDatabase1.CompactDatabase(copia);
    std::string senha = dm_->ABSDatabase1.Password();
    dm_->ABSDatabase1.Close();
    TDatabase db;
    db.SetDatabaseFileName(copia);
    db.SetPassword(senha);
    TPesquisaNome pesquisa(db, kRelogio, {.esperaPendentes = kSemPrazo});
    pesquisa.Abrir("EITE 9", true);
    EXPECT_EQ(Nomes(pesquisa), std::vector<std::string>{"LEITE 9"});
    ASSERT_NE(db.ConstrucaoIndiceNomes(), nullptr);
    db.ConstrucaoIndiceNomes()->Esperar();
    EsperarIndiceIgualAReconstrucao(db.Handle());
}

// Page by page, as the windows read: whichever way a page is found (on a server, a window
// of the name order or the trigram index), the pages join into the scan's rows.
TEST_P(PesquisaNomeMotoresTest, PagesJoinIntoTheScansRowsForRareAndFrequentTexts) {
    dm_->ABSDatabase1.StartTransaction();
    for (int i = 0; i < 400; ++i)
        Add((i % 3 ? "ARROZ " : "FEIJÃO ") + std::to_string(i) + (i % 97 ? "" : " D'ÁGUA"),
            std::to_string(i));
    dm_->ABSDatabase1.Commit();
    // The FEIJÃO names come after every ARROZ one: a narrow window at the start holds none.
    struct Caso {
        const char* texto;
        int janela;
        bool pelaJanela;  // on a server, the first page comes from the window
    } casos[] = {{"arroz", 40, true},   {"feijão", 40, true},    {"feijão", 1, false},
                 {"d'água", 40, false}, {"feijão 3", 40, false}, {"9", 2, false}};
    for (const Caso& caso : casos) {
        TPesquisaNome pesquisa(dm_->ABSDatabase1, kRelogio,
                               {.janelaServidor = caso.janela, .esperaPendentes = kSemPrazo});
        pesquisa.Abrir(caso.texto, true);
        const bool primeiraPeloIndice = pesquisa.UsaIndiceTrigramas();
        while (pesquisa.CarregarMais() > 0) {
        }
        std::vector<int64_t> ids;
        for (const LinhaProduto& linha : pesquisa.Linhas()) ids.push_back(linha.Id);
        EXPECT_EQ(ids, Varredura(std::string("%") + caso.texto + "%"))
            << caso.texto << " " << caso.janela;
        if (NoServidor()) {
            EXPECT_EQ(primeiraPeloIndice, !caso.pelaJanela) << caso.texto << " " << caso.janela;
        }
    }
}

TEST_P(PesquisaNomeMotoresTest, RowsComeOnePageAtATimeInNameOrder) {
    dm_->ABSDatabase1.StartTransaction();
    for (int i = 0; i < 150; ++i) Add("SABÃO", std::to_string(i));  // equal names
    for (int i = 0; i < 50; ++i) Add("SABONETE " + std::to_string(100 + i));
    dm_->ABSDatabase1.Commit();
    pesquisa_.Abrir("SAB", false);
    EXPECT_EQ(pesquisa_.Carregadas(), TPesquisaNome::kLinhasPorPagina);
    EXPECT_TRUE(pesquisa_.TemMais());
    EXPECT_EQ(Ids(pesquisa_), Varredura("SAB%"));
    EXPECT_EQ(pesquisa_.Carregadas(), 200);
    EXPECT_FALSE(pesquisa_.TemMais());
}

TEST_P(PesquisaNomeMotoresTest, ExactReselectFindsTheStoredProductByItsIdentity) {
    Add("D'ÁGUA", "A1");
    Add("D'ÁGUA", "A2");
    pesquisa_.AbrirExato("d'água", "A2", "");
    ASSERT_EQ(pesquisa_.Carregadas(), 1);
    EXPECT_EQ(pesquisa_.Linha(0).CODIGO1, "A2");
}

}  // namespace
}  // namespace zorv::test
