// The paged name search on a real database file: both modes, the piece index against the
// plain scan of the same statement on random texts, the index kept in step with PR and
// given to an existing file on its first search, and the page by page reading.
#include <random>

#include "data/indice_nomes.h"
#include "data/pesquisa_nome.h"
#include "data/sql_statement.h"
#include "data_fixture.h"

namespace zorv::test {
namespace {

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

    // The row ids of the plain scan: the same statement with the program's own functions.
    std::vector<int64_t> Varredura(const std::string& padrao) {
        auto s = dm_->ABSDatabase1.Motor().Preparar(
            "SELECT rowid FROM PR WHERE UPPER(NOME) LIKE upper(?) ORDER BY NOME, rowid");
        s->BindText(1, padrao);
        std::vector<int64_t> ids;
        while (s->Step()) ids.push_back(s->ColumnInt(0));
        return ids;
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
    TPesquisaNome pesquisa_{dm_->ABSDatabase1};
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
        {"cafe", true, {"CAFE", "CAFEZINHO", "PO DE CAFE"}},
        {"C_FE", false, {"CAFE", "CAFEZINHO"}},
        {"DE%FE", true, {"PO DE CAFE"}},
        {"XYZ", true, {}},
        // Typed apostrophes and backslashes are plain characters of the name.
        {"d'á", true, {"COPO D'ÁGUA"}},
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

TEST_F(PesquisaNomeTest, PieceIndexGivesTheScansRowsInItsOrderOnRandomTexts) {
    // Names from a small alphabet so that pieces repeat, with accents and the apostrophe.
    static const char* kLetras[] = {"A", "B", "Ã", "ç", "É", "'", " ", "O", "s", "D"};
    std::mt19937 random(7);
    auto texto = [&](int tamanho) {
        std::string t;
        for (int i = 0; i < tamanho; ++i) t += kLetras[random() % std::size(kLetras)];
        return t;
    };
    dm_->ABSDatabase1.StartTransaction();
    for (int i = 0; i < 600; ++i) Add(texto(3 + random() % 12), std::to_string(i));
    Add("D'ÁGUA", "dagua");
    Add("d'água", "dagua2");
    dm_->ABSDatabase1.Commit();

    // The three ways: the rarest piece, the name order within its budget, and past the
    // budget the rarest piece with the next two.
    const LimitesPesquisaNome limites[] = {{}, {0, 1'000'000}, {0, 1}};
    for (const LimitesPesquisaNome& limite : limites) {
        TPesquisaNome pesquisa(dm_->ABSDatabase1, limite);
        int pelosPedacos = 0;
        for (int i = 0; i < 300; ++i) {
            std::string digitado = i == 0 ? "d'á" : texto(1 + random() % 5);
            bool qualquerParte = random() % 2;
            pesquisa.Abrir(digitado, qualquerParte);
            EXPECT_EQ(Ids(pesquisa), Varredura((qualquerParte ? "%" : "") + digitado + "%"))
                << "'" << digitado << "' " << qualquerParte << " " << limite.pedacoRaro << "/"
                << limite.orcamentoVarredura;
            pelosPedacos += pesquisa.UsaIndicePedacos();
        }
        // Each way was taken by a good part of the texts.
        if (limite.orcamentoVarredura == 1'000'000)
            EXPECT_EQ(pelosPedacos, 0);
        else
            EXPECT_GT(pelosPedacos, 100);
    }
}

TEST_F(PesquisaNomeTest, IndexFollowsInsertsAlterationsAndDeletions) {
    Add("FEIJÃO PRETO", "1");
    pesquisa_.Abrir("PRETO", true);  // creates the index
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
    EXPECT_EQ(Contar("SELECT count(*) FROM PR_PEDACOS WHERE ID NOT IN (SELECT rowid FROM PR)"), 0);
    // The counts that choose the rarest piece follow the postings.
    EXPECT_EQ(Contar("SELECT count(*) FROM PR_PEDACOS_CONTAGEM C WHERE N != (SELECT count(*) "
                     "FROM PR_PEDACOS P WHERE P.T = C.T)"),
              0);
    EXPECT_GT(Contar("SELECT count(*) FROM PR_PEDACOS_CONTAGEM WHERE N > 0"), 10);
    pesquisa_.Abrir("PRETO", true);
    EXPECT_TRUE(Nomes(pesquisa_).empty());
}

TEST_F(PesquisaNomeTest, ExistingFileGainsTheIndexOnItsFirstSearchWithEveryRow) {
    for (int i = 0; i < 50; ++i) Add("ARROZ TIPO " + std::to_string(i));
    EXPECT_EQ(Contar("SELECT count(*) FROM sqlite_master WHERE name LIKE 'PR_PEDACOS%'"), 0);
    pesquisa_.Abrir("TIPO 4", true);
    EXPECT_EQ(Contar("SELECT count(*) FROM sqlite_master WHERE name LIKE 'PR_PEDACOS%'"), 6);
    EXPECT_EQ(Contar("SELECT count(*) FROM PR"), 50);
    EXPECT_EQ(Nomes(pesquisa_).size(), 11u);  // 4 and 40..49
}

TEST_F(PesquisaNomeTest, CompactedCopyLeavesTheIndexOutAndRebuildsIt) {
    for (int i = 0; i < 10; ++i) Add("LEITE " + std::to_string(i));
    pesquisa_.Abrir("LEITE", true);
    dm_->ApagarProduto("LEITE 0", "LEITE 0", "");  // a gap, so the copy renumbers the rows
    std::string copia = home_.File("Dados/copia.abs");
    dm_->ABSDatabase1.CompactDatabase(copia);
    std::string senha = dm_->ABSDatabase1.Password();
    dm_->ABSDatabase1.Close();
    TDatabase db;
    db.SetDatabaseFileName(copia);
    db.SetPassword(senha);
    TPesquisaNome pesquisa(db);
    pesquisa.Abrir("EITE 9", true);
    EXPECT_EQ(Nomes(pesquisa), std::vector<std::string>{"LEITE 9"});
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
        TPesquisaNome pesquisa(dm_->ABSDatabase1, {.janelaServidor = caso.janela});
        pesquisa.Abrir(caso.texto, true);
        const bool primeiraPeloIndice = pesquisa.UsaIndiceTrigramas();
        while (pesquisa.CarregarMais() > 0) {
        }
        std::vector<int64_t> ids;
        for (const LinhaProduto& linha : pesquisa.Linhas()) ids.push_back(linha.Id);
        EXPECT_EQ(ids, Varredura(std::string("%") + caso.texto + "%"))
            << caso.texto << " " << caso.janela;
        if (NoServidor())
            EXPECT_EQ(primeiraPeloIndice, !caso.pelaJanela) << caso.texto << " " << caso.janela;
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
