// The backup copy on real files: its name, the folder made when missing, the replacement
// of an older copy, the progress reports, and the failures that leave nothing behind.
#include <sys/mount.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>

#include "core/config_store.h"
#include "core/file_lock.h"

#include "dados/backup.h"
#include "dados/data_fixture.h"

namespace zorv::test {
namespace {

namespace fs = std::filesystem;

class BackupTest : public DataTest {
  protected:
    BackupTest() {
        dm_->AbrirProdutosEClientes();
        for (const char* nome : {"CAFE", "COPO D'ÁGUA", "PÃO"}) {
            dm_->TbProdutos.Append();
            dm_->TbProdutos.FieldByName("NOME").SetAsString(nome);
            dm_->TbProdutos.Post();
        }
        dm_->TbClientes.Append();
        dm_->TbClientes.FieldByName("CNPJ_CPF").SetAsString("12345678909");
        dm_->TbClientes.Post();
    }

    // Opens `file` with the module's password and lists the products.
    std::vector<std::string> ProductsIn(const std::string& file) {
        TDatabase copy;
        copy.SetDatabaseFileName(file);
        copy.SetPassword(dm_->ABSDatabase1.Password());
        TTable pr(copy, "PR");
        pr.Open();
        std::vector<std::string> rows;
        for (; !pr.Eof(); pr.Next())
            rows.push_back(pr.FieldByName("CODIGO1").AsString() + " " +
                           pr.FieldByName("NOME").AsString());
        return rows;
    }

    std::vector<std::string> Leftovers(const std::string& folder) {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path().string().find(".tmp-") != std::string::npos)
                names.push_back(entry.path().filename().string());
        return names;
    }

    std::unique_ptr<TDM1> dm_ = NewDM1();
};

TEST(BackupNameTest, NameComesFromTheDateAndTimeDigits) {
    EXPECT_EQ(NomeArquivoBackup(EncodeDateTime({2026, 12, 14, 15, 48, 34, 0})), "61214158.abs");
    EXPECT_EQ(NomeArquivoBackup(EncodeDateTime({2026, 12, 14, 16, 16, 0, 0})), "61214166.abs");
    // Same hour and minute digit, and ten years apart: the same name.
    EXPECT_EQ(NomeArquivoBackup(EncodeDateTime({2026, 12, 14, 15, 58, 0, 0})), "61214158.abs");
    EXPECT_EQ(NomeArquivoBackup(EncodeDateTime({2036, 12, 14, 15, 48, 0, 0})), "61214158.abs");
    EXPECT_EQ(NomeArquivoBackup(EncodeDateTime({2030, 1, 2, 3, 4, 0, 0})), "00102034.abs");
}

TEST_F(BackupTest, CopyGoesIntoANewFolderAndOpensWithTheSamePassword) {
    std::string path = CaminhoBackup(EncodeDateTime({2026, 12, 14, 15, 48, 34, 0}));
    EXPECT_EQ(path, home_.path() + "/Backup/61214158.abs");
    ASSERT_FALSE(fs::exists(home_.File("Backup")));
    std::vector<std::string> original = ProductsIn(DatabaseFile());

    std::vector<int> progress;
    FazerBackup(*dm_, path, [&](int percent, bool& continuar) {
        progress.push_back(percent);
        EXPECT_TRUE(continuar);
    });
    EXPECT_EQ(dm_->ArquivoBackup, path);
    EXPECT_FALSE(dm_->ABSDatabase1.Connected());
    ASSERT_TRUE(fs::exists(path));
    EXPECT_NE(ReadFile(path).substr(0, 16), std::string("SQLite format 3\0", 16));
    EXPECT_EQ(ProductsIn(path), original);
    ASSERT_FALSE(progress.empty());
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(progress.back(), 100);
    EXPECT_TRUE(Leftovers(home_.File("Backup")).empty());

    TDatabase wrong;
    wrong.SetDatabaseFileName(path);
    wrong.SetPassword("outra");
    EXPECT_THROW(wrong.Open(), EDatabaseError);
}

TEST_F(BackupTest, ALaterCopyOfTheSameNameReplacesTheOlderOne) {
    std::string path = home_.File("Backup/61214166.abs");
    FazerBackup(*dm_, path, nullptr);
    ASSERT_EQ(ProductsIn(path).size(), 3u);

    dm_->TbProdutos.Open();
    dm_->TbProdutos.Append();
    dm_->TbProdutos.FieldByName("NOME").SetAsString("LEITE");
    dm_->TbProdutos.Post();
    FazerBackup(*dm_, path, nullptr);
    std::vector<std::string> rows = ProductsIn(path);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows.back(), "7890000000048 LEITE");
    EXPECT_TRUE(Leftovers(home_.File("Backup")).empty());
}

TEST_F(BackupTest, FailureRaisesTheEngineErrorAndLeavesNoPartialFile) {
    std::string path = home_.File("Backup/61214166.abs");
    FazerBackup(*dm_, path, nullptr);
    std::string older = ReadFile(path);

    // Stopped half-way through the progress reports: the older copy stays as it was.
    try {
        FazerBackup(*dm_, path, [](int percent, bool& continuar) { continuar = percent < 50; });
        FAIL() << "an interrupted copy was reported as done";
    } catch (const EDatabaseError& e) {
        EXPECT_NE(std::string(e.what()).find("Erro ao compactar"), std::string::npos);
    }
    EXPECT_EQ(ReadFile(path), older);
    EXPECT_TRUE(Leftovers(home_.File("Backup")).empty());

    // A folder that cannot be made (a file stands in its place).
    home_.Write("Bloqueio", "x");
    EXPECT_THROW(FazerBackup(*dm_, home_.File("Bloqueio/61214166.abs"), nullptr), EDatabaseError);
    EXPECT_FALSE(fs::exists(home_.File("Bloqueio/61214166.abs")));

    // A source that no longer opens with the password.
    dm_->ABSDatabase1.SetPassword("errada");
    EXPECT_THROW(FazerBackup(*dm_, home_.File("Backup/outra.abs"), nullptr), EDatabaseError);
    EXPECT_FALSE(fs::exists(home_.File("Backup/outra.abs")));
    EXPECT_TRUE(Leftovers(home_.File("Backup")).empty());
}

// A disk that fills up during the copy is named as such, never as a wrong password, and
// nothing of the copy is left on it. The small disk is a file system of 64 KiB mounted for the
// test, which needs root.
TEST_F(BackupTest, AFullDiskIsNamedAndLeavesNothingBehind) {
    const std::string pasta = home_.File("Cheio");
    fs::create_directories(pasta);
    if (::geteuid() != 0 || ::mount("tmpfs", pasta.c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "mounting a small file system needs root";
    struct Desmonta {
        std::string pasta;
        ~Desmonta() { ::umount2(pasta.c_str(), MNT_DETACH); }
    } desmonta{pasta};
    {
        std::ofstream enche(pasta + "/enche", std::ios::binary);
        const std::string bloco(4096, 'x');
        while (enche.write(bloco.data(), static_cast<std::streamsize>(bloco.size()))) {
        }
    }
    try {
        FazerBackup(*dm_, pasta + "/61214166.abs", nullptr);
        FAIL() << "a copy onto a full disk was reported as done";
    } catch (const EDatabaseError& e) {
        const std::string mensagem = e.what();
        EXPECT_NE(mensagem.find("não há espaço em disco"), std::string::npos) << mensagem;
        EXPECT_EQ(mensagem.find("senha"), std::string::npos) << mensagem;
    }
    EXPECT_FALSE(fs::exists(pasta + "/61214166.abs"));
    EXPECT_TRUE(Leftovers(pasta).empty());
}

// A copy killed half-way leaves its piece beside the target; the next backup removes such
// pieces from its folder, but never one a running copy still holds, one written after it
// started, nor any other file.
TEST_F(BackupTest, PiecesOfInterruptedCopiesGoAtTheNextBackup) {
    const std::string pasta = home_.File("Backup");
    fs::create_directories(pasta);
    fs::create_directories(home_.File("Dados"));
    const auto hourAgo = fs::file_time_type::clock::now() - std::chrono::hours(1);
    const auto inAnHour = fs::file_time_type::clock::now() + std::chrono::hours(1);
    struct Piece {
        std::string name;
        fs::file_time_type written;
        bool stays;
    };
    const Piece pieces[] = {
        {"Backup/61214158.abs.tmp-0123abcd", hourAgo, false},
        {"Backup/61214158.abs.tmp-0123abcd-journal", hourAgo, false},
        {"Backup/00102034.abs.tmp-ffffffff", hourAgo, false},
        {"Backup/61214166.abs.tmp-89abcdef", hourAgo, true},   // locked below: still running
        {"Backup/61214167.abs.tmp-00000001", inAnHour, true},  // started after this one
        {"Backup/61214158.abs", hourAgo, true},
        {"Backup/notas.txt.tmp-0123abcd", hourAgo, true},
        {"Backup/61214158.abs.tmp-0123ABCD", hourAgo, true},
        {"Backup/61214158.abs.tmp-0123abc", hourAgo, true},
        {"Backup/.abs.tmp-0123abcd", hourAgo, true},
        {"Dados/ZorvECF.abs.tmp-0123abcd", hourAgo, true},  // not in the backup folder
    };
    for (const Piece& p : pieces) {
        home_.Write(p.name, "resto de uma cópia");
        fs::last_write_time(home_.File(p.name), p.written);
    }
    FileLock running(home_.File("Backup/61214166.abs.tmp-89abcdef"));

    FazerBackup(*dm_, home_.File("Backup/61214170.abs"), nullptr);
    EXPECT_EQ(ProductsIn(home_.File("Backup/61214170.abs")).size(), 3u);
    for (const Piece& p : pieces) EXPECT_EQ(home_.Exists(p.name), p.stays) << p.name;
}

TDateTime At(int year, int month, int day, int hour, int minute, int second) {
    return EncodeDateTime({year, month, day, hour, minute, second, 0});
}

TEST(BackupFileName, TakesYearDigitMonthDayHourAndMinuteDigit) {
    struct Case {
        TDateTime moment;
        const char* name;
    };
    for (Case c : {
             Case{At(2026, 12, 14, 15, 48, 34), "61214158.abs"},
             Case{At(2026, 12, 14, 16, 16, 0), "61214166.abs"},
             Case{At(2030, 1, 1, 0, 0, 0), "00101000.abs"},
             Case{At(2029, 2, 28, 23, 59, 59), "90228239.abs"},
             Case{At(2028, 2, 29, 9, 5, 0), "80229095.abs"},
         }) {
        EXPECT_EQ(NomeArquivoBackup(c.moment), c.name);
    }
}

TEST(BackupFileName, MomentsSharingTheDigitsShareTheName) {
    // Same day and hour with minutes ending alike, and ten years apart: one name, so the
    // later copy takes the place of the earlier.
    EXPECT_EQ(NomeArquivoBackup(At(2026, 12, 14, 15, 48, 0)),
              NomeArquivoBackup(At(2026, 12, 14, 15, 58, 59)));
    EXPECT_EQ(NomeArquivoBackup(At(2026, 12, 14, 16, 16, 0)),
              NomeArquivoBackup(At(2026, 12, 14, 16, 26, 0)));
    EXPECT_EQ(NomeArquivoBackup(At(2016, 12, 14, 15, 48, 0)),
              NomeArquivoBackup(At(2026, 12, 14, 15, 48, 0)));
    EXPECT_NE(NomeArquivoBackup(At(2026, 12, 14, 15, 48, 0)),
              NomeArquivoBackup(At(2026, 12, 14, 15, 49, 0)));
}

TEST(BackupFileName, PathIsInTheBackupFolderOfTheProgramFolder) {
    ScratchHome home;
    EXPECT_EQ(CaminhoBackup(At(2026, 12, 14, 15, 48, 34)), home.path() + "/Backup/61214158.abs");
}

}  // namespace
}  // namespace zorv::test

namespace zorv::test {
namespace {

// With a server the close backup is a pg_dump copy under the same name, restored with
// pg_restore.
class BackupServidorTest : public DataTest {
  protected:
    BackupServidorTest() {
        UsarServidor();
        dm_->AbrirProdutosEClientes();
        for (const char* nome : {"CAFE", "COPO D'ÁGUA", "PÃO"}) {
            dm_->TbProdutos.Append();
            dm_->TbProdutos.FieldByName("NOME").SetAsString(nome);
            dm_->TbProdutos.Post();
        }
    }

    std::unique_ptr<TDM1> dm_ = NewDM1();
};

TEST_F(BackupServidorTest, CopyIsAServerDumpThatRestoresEveryRowWithProgress) {
    std::string caminho = CaminhoBackup(EncodeDateTime({2026, 12, 14, 16, 16, 0, 0}));
    std::vector<int> progresso;
    FazerBackup(*dm_, caminho, [&](int percentual, bool&) { progresso.push_back(percentual); });
    EXPECT_FALSE(dm_->ABSDatabase1.Connected());
    EXPECT_EQ(dm_->ArquivoBackup, home_.File("Backup/61214166.abs"));
    EXPECT_EQ(home_.Read("Backup/61214166.abs").substr(0, 5), "PGDMP");  // pg_dump's custom format
    // Unlike the encrypted file, the dump is readable as it stands: its owner's alone.
    EXPECT_EQ(fs::status(caminho).permissions() & (fs::perms::group_all | fs::perms::others_all),
              fs::perms::none);
    ASSERT_FALSE(progresso.empty());
    EXPECT_EQ(progresso.front(), 0);
    EXPECT_EQ(progresso.back(), 100);
    EXPECT_TRUE(std::is_sorted(progresso.begin(), progresso.end()));
    EXPECT_GT(progresso.size(), 3u);  // table by table, not only the start and the end

    BancoServidorTeste restaurado(ServidorPostgresTeste::DoPrograma());
    restaurado.Restaurar(caminho);
    EXPECT_EQ(restaurado.Valor("SELECT string_agg(nome, '|' ORDER BY nome) FROM pr"),
              "CAFE|COPO D'ÁGUA|PÃO");
    EXPECT_EQ(restaurado.Valor("SELECT codigo_produto FROM cd"), "3");
}

TEST_F(BackupServidorTest, FailureNamesTheServerAndLeavesNoFile) {
    GravarConfiguracao(IniFile(), "Banco", "banco_que_nao_existe", "Nome");
    std::string caminho = CaminhoBackup(EncodeDateTime({2026, 12, 14, 16, 16, 0, 0}));
    try {
        FazerBackup(*dm_, caminho, nullptr);
        FAIL() << "copied a database that does not exist";
    } catch (const EDatabaseError& e) {
        std::string mensagem = e.what();
        EXPECT_NE(mensagem.find("banco_que_nao_existe"), std::string::npos) << mensagem;
        EXPECT_EQ(mensagem.find(ServidorPostgresTeste::DoPrograma().Senha), std::string::npos);
    }
    EXPECT_TRUE(fs::is_empty(home_.File("Backup")));
}

}  // namespace
}  // namespace zorv::test
