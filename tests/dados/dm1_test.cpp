// The data module on a real database file: installation, password, the storing rules of
// the tables, the internal product codes (also drawn by two processes at once) and the
// product statements.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

#include "core/abort.h"
#include "core/config_store.h"
#include "core/secret_store.h"
#include "dados/schema.h"
#include "engines/sql_statement.h"
#include "dados/data_fixture.h"

namespace zorv::test {
namespace {

// Tests the data module through its public tables, queries and calls, most of them on the
// fixture's own `dm_`. Small helpers add products, read query results, and read or set the code
// counter, so that a test states only its data and expectations. Tests declared with TEST_F use
// the encrypted file; those on the two-engine alias run on the server as well. A test that needs a
// restart closes or replaces `dm_`, and the tests that fork do so while `dm_` has no open
// connection, because a database connection must not be carried into a child process.
class DM1Test : public DataTest {
  protected:
    // Opens the table itself, so a caller need not have done it. CODIGO2 is assigned even when
    // empty; the test that needs a product without any CODIGO2 appends its row by hand instead.
    void AddProduct(const std::string& nome, const std::string& codigo1,
                    const std::string& codigo2 = "") {
        dm_->TbProdutos.Open();
        dm_->TbProdutos.Append();
        dm_->TbProdutos.FieldByName("NOME").SetAsString(nome);
        dm_->TbProdutos.FieldByName("CODIGO1").SetAsString(codigo1);
        dm_->TbProdutos.FieldByName("CODIGO2").SetAsString(codigo2);
        dm_->TbProdutos.Post();
    }

    // Walks the whole result from its first row and leaves the query at the end. The names keep
    // the query's order, so comparing the vectors checks the sorting as well as the matches.
    std::vector<std::string> ResultNames() {
        std::vector<std::string> names;
        for (dm_->QuProdutos.First(); !dm_->QuProdutos.Eof(); dm_->QuProdutos.Next())
            names.push_back(dm_->QuProdutos.FieldByName("NOME").AsString());
        return names;
    }

    // Asks through the module's own connection, since a setting such as busy_timeout belongs to
    // one connection and another would answer with its own value.
    std::string Pragma(const std::string& name) {
        TQuery query(dm_->ABSDatabase1);
        query.SetSQL("PRAGMA " + name);
        query.Open();
        return query.Fields(0).AsString();
    }

    // Refreshes first, so the value comes from the database and not from a row read earlier. The
    // counter table must already be in use: callers draw a code or call PrepararProximosCodigos
    // before this.
    int64_t Counter() {
        dm_->TbProximosCodigos.Refresh();
        return dm_->TbProximosCodigos.FieldByName("CODIGO_PRODUTO").AsInteger();
    }

    // The stored value is the last number used, not the next one: after SetCounter(11) the next
    // draw tries 12. Preparing first makes sure there is a row to edit.
    void SetCounter(int64_t value) {
        dm_->PrepararProximosCodigos();
        dm_->TbProximosCodigos.Edit();
        dm_->TbProximosCodigos.FieldByName("CODIGO_PRODUTO").SetAsInteger(value);
        dm_->TbProximosCodigos.Post();
    }

    // Built before the body of the NosDoisMotores constructor writes the server into the ini file.
    // The module must therefore choose its engine when it opens, not when it is constructed, or
    // the server runs would use the file.
    std::unique_ptr<TDM1> dm_ = NewDM1();
};

// The tests below that hold on either engine run on both.
using DM1MotoresTest = NosDoisMotores<DM1Test>;
ZORV_NOS_DOIS_MOTORES(DM1MotoresTest);

TEST_F(DM1Test, MissingFileIsInstalledEncryptedWithAGeneratedProtectedPassword) {
    dm_->AbrirProdutosEClientes();
    ASSERT_TRUE(std::filesystem::exists(DatabaseFile()));
    std::string bytes = ReadFile(DatabaseFile());
    // A plain SQLite file starts with these 16 bytes, the last one a zero. The explicit length
    // keeps that zero in the string, which would otherwise end before it and never equal the 16
    // bytes read.
    EXPECT_NE(bytes.substr(0, 16), std::string("SQLite format 3\0", 16));

    std::string senha = LerSenhaConfiguracao(IniFile(), "Banco", "Senha");
    EXPECT_GE(senha.size(), 32u);
    EXPECT_EQ(ReadFile(IniFile()).find(senha), std::string::npos);  // never in the clear

    for (const char* table : {"PR", "CL", "VD", "CD", "ECF1", "ECF2"}) {
        TTable t(dm_->ABSDatabase1, table);
        EXPECT_NO_THROW(t.Open()) << table;
        EXPECT_EQ(t.RecordCount(), 0) << table;
    }
    dm_->ABSDatabase1.Close();
    // A separate connection with a wrong password: opening itself must fail, not some later read.
    TDatabase plain;
    plain.SetDatabaseFileName(DatabaseFile());
    plain.SetPassword("errada");
    EXPECT_THROW(plain.Open(), EDatabaseError);
}

TEST_F(DM1Test, APasswordTypedInTheClearIsStoredProtectedAtTheFirstOpening) {
    dm_->AbrirProdutosEClientes();
    const std::string senha = LerSenhaConfiguracao(IniFile(), "Banco", "Senha");
    // The first module is gone before the ini file is rewritten, so the next one has to take the
    // password from the file as a new start of the program would.
    dm_.reset();
    GravarConfiguracao(IniFile(), "Banco", senha, "Senha");  // typed by hand, in the clear
    ASSERT_NE(ReadFile(IniFile()).find(senha), std::string::npos);

    dm_ = NewDM1();
    dm_->AbrirProdutosEClientes();
    EXPECT_EQ(ReadFile(IniFile()).find(senha), std::string::npos);
    // LerConfiguracao gives the stored text as it stands, which must be the protected form, while
    // LerSenhaConfiguracao gives the password back from it.
    EXPECT_TRUE(IsProtectedSecret(LerConfiguracao(IniFile(), "Banco", "", "Senha")));
    EXPECT_EQ(LerSenhaConfiguracao(IniFile(), "Banco", "Senha"), senha);
}

TEST_F(DM1Test, DefaultSettingsPutTheFileUnderTheProgramsFolder) {
    TDM1 dm(ui_);  // the default database file and settings file of the program
    dm.AbrirProdutosEClientes();
    EXPECT_EQ(dm.ABSDatabase1.DatabaseFileName(), home_.File("Dados/ZorvECF.abs"));
    EXPECT_TRUE(home_.Exists("Dados/ZorvECF.abs"));
    EXPECT_FALSE(LerSenhaConfiguracao(home_.File("ZorvECF.ini"), "Banco", "Senha").empty());
}

TEST_F(DM1Test, ExistingFileIsOpenedAsItIsAndAWrongPasswordIsReported) {
    dm_->AbrirProdutosEClientes();
    AddProduct("CAFE", "1");
    dm_->ABSDatabase1.Close();
    // Taken after closing, so the bytes are those of a file at rest; the later comparisons rely on
    // it to show that neither a plain reading nor a refused password changed anything.
    std::string before = ReadFile(DatabaseFile());

    dm_ = NewDM1();
    dm_->AbrirProdutosEClientes();
    EXPECT_EQ(dm_->TbProdutos.RecordCount(), 1);
    dm_->ABSDatabase1.Close();
    EXPECT_EQ(ReadFile(DatabaseFile()), before);  // reading leaves the file as it was

    GravarSenhaConfiguracao(IniFile(), "Banco", "outra senha", "Senha");
    dm_ = NewDM1();
    try {
        dm_->AbrirProdutosEClientes();
        FAIL() << "opened with the wrong password";
    } catch (const EDatabaseError& e) {
        EXPECT_NE(std::string(e.what()).find("senha está incorreta"), std::string::npos);
    }
    EXPECT_EQ(ReadFile(DatabaseFile()), before);  // never replaced
    // Creating a database over an existing file that has another password must fail too, rather
    // than replace the shop's data.
    EXPECT_THROW(CriarBancoDeDados(DatabaseFile(), "outra senha"), EDatabaseError);
    EXPECT_EQ(ReadFile(DatabaseFile()), before);
}

TEST_F(DM1Test, ExistingFileWithoutConfiguredPasswordIsNotOpened) {
    dm_->AbrirProdutosEClientes();
    dm_->ABSDatabase1.Close();
    // Removes the only stored copy of the password. The module must then refuse the existing file,
    // since a newly generated password could not open it, and must leave the file in place.
    std::filesystem::remove(IniFile());
    dm_ = NewDM1();
    EXPECT_THROW(dm_->AbrirProdutosEClientes(), EDatabaseError);
    EXPECT_TRUE(std::filesystem::exists(DatabaseFile()));
}

TEST_F(DM1Test, CheckDigitFollowsTheEanRule) {
    // The digits weigh 1 and 3 in turn: 7 + 24 + 9 + 3 = 43, and 7 more reach 50, so the digit is
    // 7. With a final 3 the sum is 49 and the digit 1.
    EXPECT_EQ(CalcularDV(ui_, "789000000001"), "7890000000017");
    EXPECT_EQ(CalcularDV(ui_, "789000000003"), "7890000000031");
    // Here 7 + 24 + 9 + 1 + 9 = 50. A sum already on a multiple of ten gives 10, not 0, so the
    // result has 14 characters; CalcularCodigo must pass over such numbers.
    EXPECT_EQ(CalcularDV(ui_, "789000000013"), "78900000001310");  // sum 50: DV 10
    EXPECT_TRUE(ui_.messages.empty());
    // One text is a digit short and the other ends in a letter. Each shows its own message before
    // EAbort, hence the two messages counted below.
    EXPECT_THROW(CalcularDV(ui_, "78900000000"), EAbort);
    EXPECT_THROW(CalcularDV(ui_, "78900000000X"), EAbort);
    ASSERT_EQ(ui_.messages.size(), 2u);
    EXPECT_EQ(ui_.messages[0].text, "Erro no código de barras.");
    EXPECT_EQ(ui_.messages[0].icon, MsgIcon::Error);
}

TEST_P(DM1MotoresTest, CodesComeFromTheCounterAndSkipCheckDigitTen) {
    EXPECT_EQ(dm_->CalcularCodigo(), "7890000000017");
    EXPECT_EQ(dm_->TbProximosCodigos.RecordCount(), 1);
    EXPECT_EQ(Counter(), 1);
    EXPECT_EQ(dm_->CalcularCodigo(), "7890000000024");
    EXPECT_EQ(dm_->CalcularCodigo(), "7890000000031");
    // 12 → 7890000000123; 13 would need DV 10 and is skipped; 14 → 7890000000147.
    SetCounter(11);
    EXPECT_EQ(dm_->CalcularCodigo(), "7890000000123");
    EXPECT_EQ(dm_->CalcularCodigo(), "7890000000147");
    // The second draw used up both 13 and 14, so the counter stands at the number really given
    // out.
    EXPECT_EQ(Counter(), 14);
}

TEST_P(DM1MotoresTest, CounterLimitStopsWithAMessage) {
    // One below the limit leaves exactly one code to draw: its body is 789 followed by nine nines,
    // and the next draw is refused.
    SetCounter(kMaiorContadorCodigo - 1);
    std::string last = dm_->CalcularCodigo();
    EXPECT_EQ(last.size(), 13u);
    EXPECT_EQ(last.substr(0, 12), "789999999999");
    EXPECT_THROW(dm_->CalcularCodigo(), EAbort);
    ASSERT_EQ(ui_.messages.size(), 1u);
    EXPECT_NE(ui_.messages[0].text.find("limite"), std::string::npos);
    EXPECT_EQ(Counter(), kMaiorContadorCodigo);  // nothing consumed by the refusal
}

TEST_P(DM1MotoresTest, ProductRowsGetTheDefaultAliquotAndAGeneratedCodeWhenEmpty) {
    // Set before the row is appended, because the default aliquot is filled in at Append, as the
    // check before Post shows.
    dm_->Configuracao.AliqPadrECF = "FF- Substitução Tributária";
    dm_->AbrirProdutosEClientes();
    TTable& pr = dm_->TbProdutos;
    pr.Append();
    EXPECT_EQ(pr.FieldByName("ALIQ_ECF").AsString(), "FF- Substitução Tributária");
    pr.FieldByName("NOME").SetAsString("CAFE");
    pr.Post();
    EXPECT_EQ(pr.FieldByName("CODIGO1").AsString(), "7890000000017");
    EXPECT_EQ(pr.FieldByName("PRCO_VSTA").AsString(), "0");
    EXPECT_FALSE(pr.FieldByName("PRCO_VSTA").IsNull());
    EXPECT_EQ(Counter(), 1);

    pr.Append();
    pr.FieldByName("NOME").SetAsString("ACUCAR");
    pr.FieldByName("CODIGO1").SetAsString("123");
    // The comma is the decimal separator of typed numbers, so this is 4.599, and it must not be
    // rounded to two places.
    pr.FieldByName("PRCO_VSTA").SetAsString("4,599");
    pr.Post();
    EXPECT_EQ(pr.FieldByName("CODIGO1").AsString(), "123");
    EXPECT_DOUBLE_EQ(pr.FieldByName("PRCO_VSTA").AsFloat(), 4.599);  // unit prices keep 3-4 places
    EXPECT_EQ(Counter(), 1);                                         // CD untouched
}

TEST_P(DM1MotoresTest, SaleAndClientRowsStoreEmptyNumbersAsZero) {
    TTable& vd = dm_->TbVendas;
    vd.Open();
    vd.Append();
    vd.FieldByName("USUARIO").SetAsString(dm_->Configuracao.UsuarioAtual);
    vd.FieldByName("CODIGO1").SetAsString("7890000000017");
    vd.FieldByName("QTDE").SetAsString("");
    vd.FieldByName("PRCO_TOTL").SetAsString("10,50");
    vd.Post();
    vd.First();
    EXPECT_FALSE(vd.FieldByName("QTDE").IsNull());
    EXPECT_EQ(vd.FieldByName("QTDE").AsFloat(), 0.0);
    EXPECT_DOUBLE_EQ(vd.FieldByName("PRCO_TOTL").AsFloat(), 10.5);
    EXPECT_EQ(vd.FieldByName("CODIGO2").AsString(), "");  // text stays empty
    EXPECT_EQ(vd.FieldByName("USUARIO").AsString(), "OPERADOR");
}

TEST_P(DM1MotoresTest, NameSearchTakesTheOperatorsTextAsDataWithItsWildcards) {
    dm_->AbrirProdutosEClientes();
    AddProduct("CAFE", "1");
    AddProduct("PO DE CAFE", "2");
    AddProduct("COPO D'ÁGUA", "3");
    AddProduct("AÇÚCAR 50% LIGHT", "4");
    AddProduct("AÇÚCAR 500G", "5");

    // False matches only at the start of the name, so PO DE CAFE is left out; true matches
    // anywhere in it.
    dm_->PesquisarProdutosPorNome("caf", false);
    EXPECT_EQ(ResultNames(), (std::vector<std::string>{"CAFE"}));
    dm_->PesquisarProdutosPorNome("caf", true);
    EXPECT_EQ(ResultNames(), (std::vector<std::string>{"CAFE", "PO DE CAFE"}));
    dm_->PesquisarProdutosPorNome("d'água", true);
    EXPECT_EQ(ResultNames(), (std::vector<std::string>{"COPO D'ÁGUA"}));
    // Were this text joined into the statement, the condition would hold for every row. Taken as
    // data it is just a name that no product has.
    dm_->PesquisarProdutosPorNome("' OR 1=1 --", true);
    EXPECT_TRUE(ResultNames().empty());
    dm_->PesquisarProdutosPorNome("açúcar 50_", false);  // "_" still one character
    EXPECT_EQ(ResultNames(), (std::vector<std::string>{"AÇÚCAR 50% LIGHT", "AÇÚCAR 500G"}));
    dm_->PesquisarProdutosPorNome("acucar 50_", false);  // accents and case ignored
    EXPECT_EQ(ResultNames(), (std::vector<std::string>{"AÇÚCAR 50% LIGHT", "AÇÚCAR 500G"}));
    dm_->PesquisarProdutosPorNome("a%light", false);  // "%" typed still any run
    EXPECT_EQ(ResultNames(), (std::vector<std::string>{"AÇÚCAR 50% LIGHT"}));
}

TEST_P(DM1MotoresTest, NameWithApostropheIsReselectedAndDeletedByItsIdentity) {
    dm_->AbrirProdutosEClientes();
    AddProduct("COPO D'ÁGUA", "10", "X");
    AddProduct("COPO D'ÁGUA", "10", "");
    AddProduct("COPO D'ÁGUA", "11", "");
    AddProduct("C_PO D%ÁGUA", "10", "");  // wildcards in a stored name are only data

    dm_->SelecionarProduto("copo d'água", "10", "");
    ASSERT_EQ(dm_->QuProdutos.RecordCount(), 1);
    EXPECT_EQ(dm_->QuProdutos.FieldByName("CODIGO2").AsString(), "");

    // The return value is the number of rows deleted. Name, CODIGO1 and CODIGO2 must all agree, so
    // the rows with CODIGO2 X and with CODIGO1 11 stay.
    EXPECT_EQ(dm_->ApagarProduto("COPO D'ÁGUA", "10", ""), 1);
    EXPECT_EQ(dm_->ApagarProduto("C_PO D%ÁGUA", "10", ""), 1);
    dm_->TbProdutos.First();
    EXPECT_EQ(dm_->TbProdutos.RecordCount(), 2);
    EXPECT_TRUE(dm_->TbProdutos.Locate("CODIGO1", "10", "CODIGO2", "X"));
    EXPECT_TRUE(dm_->TbProdutos.Locate("CODIGO1", "11", "CODIGO2", ""));

    // A product stored without any CODIGO2 is the same identity as an empty one.
    dm_->TbProdutos.Append();
    dm_->TbProdutos.FieldByName("NOME").SetAsString("SEM CÓDIGO 2");
    dm_->TbProdutos.FieldByName("CODIGO1").SetAsString("12");
    dm_->TbProdutos.Post();
    EXPECT_TRUE(dm_->TbProdutos.FieldByName("CODIGO2").IsNull());
    EXPECT_TRUE(dm_->TbProdutos.Locate("CODIGO1", "12", "CODIGO2", ""));
    dm_->SelecionarProduto("sem código 2", "12", "");
    EXPECT_EQ(dm_->QuProdutos.RecordCount(), 1);
    EXPECT_EQ(dm_->ApagarProduto("SEM CÓDIGO 2", "12", ""), 1);
}

TEST_F(DM1Test, ConfiguredDatabaseIsReopenedForSharedUse) {
    dm_->AbrirProdutosEClientes();
    dm_->Configuracao.MultiUsuario = "S";
    // The changed setting takes effect through this call, which opens the database again and
    // leaves the tables closed.
    dm_->AbrirBancoConfigurado();
    EXPECT_TRUE(dm_->ABSDatabase1.Connected());
    EXPECT_TRUE(dm_->ABSDatabase1.MultiUser());
    EXPECT_FALSE(dm_->TbProdutos.Active());  // tables reopen on demand
    dm_->AbrirProdutosEClientes();
    // The rollback journal, never the write-ahead log, on a file other workstations may
    // share over the network; and a longer wait for their locks.
    EXPECT_EQ(Pragma("journal_mode"), "delete");
    EXPECT_EQ(Pragma("busy_timeout"), "15000");
    dm_->Configuracao.MultiUsuario = "N";
    dm_->AbrirBancoConfigurado();
    EXPECT_EQ(Pragma("busy_timeout"), "3000");
}

TEST_F(DM1Test, FileLeftInWriteAheadModeIsSwitchedBackWhenOpened) {
    dm_->AbrirProdutosEClientes();
    AddProduct("CAFE", "1");
    std::string senha = dm_->ABSDatabase1.Password();
    dm_->ABSDatabase1.Close();
    {
        // Write-ahead mode is recorded in the file itself, so it outlasts this connection. The
        // block closes the connection before the module opens the file.
        sql::Connection old(sql::OpenKeyed(DatabaseFile(), senha, false));
        sql::Exec(old.get(), "PRAGMA journal_mode=WAL; INSERT INTO PR (NOME) VALUES ('PAO')");
    }
    for (const char* multiUsuario : {"S", "N"}) {
        dm_ = NewDM1();
        dm_->Configuracao.MultiUsuario = multiUsuario;
        dm_->AbrirBancoConfigurado();
        EXPECT_EQ(Pragma("journal_mode"), "delete") << multiUsuario;
        dm_->TbProdutos.Open();
        // CAFE from the module and PAO written in write-ahead mode: switching the journal back
        // must not lose the second row.
        EXPECT_EQ(dm_->TbProdutos.RecordCount(), 2) << multiUsuario;
        dm_->ABSDatabase1.Close();
        EXPECT_FALSE(std::filesystem::exists(DatabaseFile() + "-wal")) << multiUsuario;
    }
}

// Several copies of the program started at once on a new folder: the password is decided
// once, so all of them end with the one file, the one stored password, and their rows in it.
TEST_F(DM1Test, ProgramsStartingTogetherOnANewFolderShareOneFileAndOnePassword) {
    constexpr int kRounds = 3;
    constexpr int kChildren = 3;
    for (int round = 0; round < kRounds; ++round) {
        // Each round gets a folder of its own, so every one begins with neither a database nor a
        // password.
        ConfiguracaoDM1 configuracao = Configuracao();
        std::string pasta = home_.File("loja" + std::to_string(round));
        configuracao.FonteDados = pasta + "/Dados/ZorvECF.abs";
        configuracao.Ini = pasta + "/ZorvECF.ini";
        auto start = [&](const std::string& nome) {
            TDM1 dm(ui_, configuracao);
            dm.AbrirProdutosEClientes();
            dm.TbProdutos.Append();
            dm.TbProdutos.FieldByName("NOME").SetAsString(nome);
            dm.TbProdutos.FieldByName("CODIGO1").SetAsString(nome);
            dm.TbProdutos.Post();
        };
        // The pipe is a starting gate. Each child closes its own writing end and blocks in read,
        // which returns 0 only once no process holds a writing end, that is, when the parent
        // closes the last one.
        int go[2];
        ASSERT_EQ(pipe(go), 0);
        std::vector<pid_t> children;
        for (int i = 0; i < kChildren; ++i) {
            pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                close(go[1]);
                char signal;
                int status = read(go[0], &signal, 1) == 0 ? 0 : 2;  // the end of the pipe
                try {
                    if (status == 0) start("FILHO" + std::to_string(i));
                } catch (...) {
                    status = 1;
                }
                // Leaves at once, without running the parent's test code or the fixture's
                // destructors in the child, which would touch scratch folders still in use.
                _exit(status);
            }
            children.push_back(child);
        }
        close(go[0]);
        close(go[1]);  // every child starts at once
        bool mineStored = true;
        try {
            start("PAI");
        } catch (const std::exception& e) {
            mineStored = false;
            ADD_FAILURE() << "round " << round << ": " << e.what();
        }
        int failed = 0;
        for (pid_t child : children) {
            int status = 0;
            waitpid(child, &status, 0);
            // A child ended by a signal counts as failed, just like one that caught an exception
            // (1) or whose gate did not open as expected (2).
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ++failed;
        }
        EXPECT_EQ(failed, 0) << "round " << round;
        if (!mineStored || failed) continue;

        // The next start of any of them opens the file with the stored password.
        TDM1 dm(ui_, configuracao);
        dm.AbrirProdutosEClientes();
        // One row from each of the three children and one from the parent, 4 in all; fewer would
        // mean that some program wrote to a file that was then replaced.
        EXPECT_EQ(dm.TbProdutos.RecordCount(), kChildren + 1) << "round " << round;
        int databases = 0;
        for (const auto& entry : std::filesystem::directory_iterator(pasta + "/Dados"))
            if (entry.path().extension() == ".abs") ++databases;
        EXPECT_EQ(databases, 1);
    }
}

// Each process draws codes through its own data module on the shared file. The pause
// between reading the counter and storing it gives the other process every chance to
// slip in, were the counter not locked.
std::vector<std::string> DrawCodes(const ConfiguracaoDM1& configuracao, int count) {
    SilentUIServices ui;
    TDM1 dm(ui, configuracao);
    // The module's own handler is kept and called first, so its storing rules still apply and only
    // the pause is added.
    auto rule = dm.TbProximosCodigos.BeforePost;
    dm.TbProximosCodigos.BeforePost = [rule](TTable& table) {
        rule(table);
        usleep(3000);
    };
    std::vector<std::string> codes;
    for (int i = 0; i < count; ++i) codes.push_back(dm.CalcularCodigo());
    return codes;
}

TEST_P(DM1MotoresTest, TwoProcessesDrawingAtOnceNeverGetTheSameCode) {
    ConfiguracaoDM1 configuracao = Configuracao();
    configuracao.MultiUsuario = "S";
    dm_->Configuracao = configuracao;
    dm_->AbrirBancoConfigurado();  // installs the file and its password first
    // Closed before the fork, so that parent and child each open a connection of their own in
    // DrawCodes.
    dm_->ABSDatabase1.Close();

    constexpr int kDraws = 40;
    std::string childFile = home_.File("child.txt");
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        int status = 0;
        try {
            // The stream lives inside the try block, so it is flushed and closed before _exit,
            // which would drop anything still buffered.
            std::ofstream out(childFile);
            for (const std::string& code : DrawCodes(configuracao, kDraws)) out << code << "\n";
        } catch (...) {
            status = 1;
        }
        _exit(status);
    }
    std::vector<std::string> mine = DrawCodes(configuracao, kDraws);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    // Equal codes collapse in the set, so 80 distinct ones prove there was no repeat within a
    // process or between the two. The child's lines are counted apart, to tell a missing code from
    // a repeated one.
    std::set<std::string> all(mine.begin(), mine.end());
    std::ifstream in(childFile);
    int fromChild = 0;
    for (std::string code; std::getline(in, code); ++fromChild) all.insert(code);
    EXPECT_EQ(fromChild, kDraws);
    EXPECT_EQ(all.size(), static_cast<size_t>(2 * kDraws));
    // Both drew from the one counter row, which went past every number handed out.
    dm_->PrepararProximosCodigos();
    EXPECT_EQ(dm_->TbProximosCodigos.RecordCount(), 1);
    // All codes have the same length and the same 789 prefix, so the greatest text is also the
    // greatest number. Without its check digit it must equal the body made from the counter, which
    // stands above 80 because numbers such as 13 are skipped.
    EXPECT_EQ(CorpoCodigoInterno(Counter()), all.rbegin()->substr(0, 12));
}

}  // namespace
}  // namespace zorv::test
