/*
 * Runs the settings store against real files: defaults, edits that keep the layout, encodings,
 * paths, protected passwords, writers in two processes and the start-up check. A typical test puts
 * a file in place, changes it through the store, then compares the value read back or the exact
 * bytes on disk. The file name is relative and resolves inside the scratch home, so each test
 * creates that home before its first call. Tests of protected passwords also need a key file in
 * use.
 */
#include "core/config_store.h"

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "secret_env.h"
#include "support/scratch_dir.h"

namespace zorv {
namespace {

constexpr const char* kIni = "ZorvECF.ini";

// Puts the default last, whereas LerConfiguracao takes it before the key. The marker default makes
// an absent key differ from a key with an empty value.
std::string Read(const std::string& section, const std::string& key,
                 const std::string& fallback = "<padrão>") {
    return LerConfiguracao(kIni, section, fallback, key);
}

TEST(ConfigStore, MissingFileOrKeyGivesTheDefaultAndWritingCreatesThem) {
    test::ScratchHome home;
    EXPECT_EQ(Read("Config", "ECF_Porta", "1"), "1");
    // Reading must not create the file, which can only be checked before the first write.
    EXPECT_FALSE(home.Exists(kIni));

    GravarConfiguracao(kIni, "Config", "3", "ECF_Porta");
    GravarConfiguracao(kIni, "Config", "N", "UtilizaImpressoraFiscal");
    GravarConfiguracao(kIni, "Email", "voce", "Conta");
    // The whole text is compared: keys stand in the order of writing, and a new section is set off
    // by a blank line.
    EXPECT_EQ(home.Read(kIni),
              "[Config]\nECF_Porta=3\nUtilizaImpressoraFiscal=N\n\n"
              "[Email]\nConta=voce\n");
    EXPECT_EQ(Read("Config", "ECF_Porta"), "3");
    EXPECT_EQ(Read("Config", "AliqPadrECF", "II"), "II");
    EXPECT_EQ(Read("Outra", "ECF_Porta", "x"), "x");

    GravarConfiguracao(kIni, "Config", "4", "ECF_Porta");
    EXPECT_EQ(Read("Config", "ECF_Porta"), "4");
    // The new value replaces the old line. A second line appended below would go unnoticed by
    // readers, since the first key of a name wins.
    EXPECT_EQ(home.Read(kIni).find("ECF_Porta=3"), std::string::npos);
}

TEST(ConfigStore, NamesAreCaseInsensitiveAndValuesKeptAsWritten) {
    test::ScratchHome home;
    home.Write(kIni, "[CONFIG]\nutilizaimpressorafiscal=s\n  ECF_Porta = 2  \n");
    EXPECT_EQ(Read("Config", "UtilizaImpressoraFiscal"), "s");  // not turned into "S"
    // Spaces around the name and the value are dropped on reading, so "  ECF_Porta = 2  " gives 2.
    EXPECT_EQ(Read("config", "ecf_porta"), "2");

    GravarConfiguracao(kIni, "Config", "S", "UTILIZAIMPRESSORAFISCAL");
    // The write finds the key whatever its case and changes the value alone; the spelling in the
    // file and the spaces of the other line stay.
    EXPECT_EQ(home.Read(kIni), "[CONFIG]\nutilizaimpressorafiscal=S\n  ECF_Porta = 2  \n");
}

TEST(ConfigStore, OtherLinesCommentsAndOrderAreKept) {
    test::ScratchHome home;
    const std::string before =
        "; ZorvECF settings\r\n"
        "[Config]\r\n"
        "; porta da impressora\r\n"
        "ECF_Porta=1\r\n"
        "linha sem igual\r\n"
        "\r\n"
        "[Email]\r\n"
        "Conta=loja\r\n";
    home.Write(kIni, before);
    // AliqPadrECF is new, so it goes after the last filled line of [Config], ahead of the blank
    // line that separates [Email]. It also takes the CRLF ending of the lines around it.
    GravarConfiguracao(kIni, "Config", "II", "AliqPadrECF");
    GravarConfiguracao(kIni, "Email", "sim", "Conta");
    EXPECT_EQ(home.Read(kIni),
              "; ZorvECF settings\r\n"
              "[Config]\r\n"
              "; porta da impressora\r\n"
              "ECF_Porta=1\r\n"
              "linha sem igual\r\n"
              "AliqPadrECF=II\r\n"
              "\r\n"
              "[Email]\r\n"
              "Conta=sim\r\n");
    // A commented-out key is not a key.
    home.Write(kIni, "[Config]\n;ECF_Porta=9\n");
    EXPECT_EQ(Read("Config", "ECF_Porta", "1"), "1");
}

TEST(ConfigStore, FirstSectionAndKeyOfANameWin) {
    test::ScratchHome home;
    home.Write(kIni, "[Config]\nA=1\nA=2\n[Config]\nA=3\nB=4\n");
    EXPECT_EQ(Read("Config", "A"), "1");
    // B stands only in the second [Config], which is never consulted, so the default comes back
    // although the first block has no B.
    EXPECT_EQ(Read("Config", "B", "padrão"), "padrão");
}

TEST(ConfigStore, LegacyCp1252ValuesReadAsTextAndWritesAreUtf8) {
    test::ScratchHome home;
    // The byte C3 followed by the letter O is not valid UTF-8, so the value is read as CP1252,
    // where C3 is Ã.
    home.Write(kIni,
               "[Config]\nEmpresa_RazaoSocial=PADARIA S\xC3O JO\xC3O\nMensagemPromocional="
               "OBRIGADO\n");
    EXPECT_EQ(Read("Config", "Empresa_RazaoSocial"), "PADARIA SÃO JOÃO");
    GravarConfiguracao(kIni, "Config", "VOLTE SEMPRE À LOJA", "MensagemPromocional");
    EXPECT_EQ(Read("Config", "MensagemPromocional"), "VOLTE SEMPRE À LOJA");
    // The old value must still read the same once UTF-8 text has joined it in the file.
    EXPECT_EQ(Read("Config", "Empresa_RazaoSocial"), "PADARIA SÃO JOÃO");
    // C3 80 is À in UTF-8; CP1252 would have stored the single byte C0.
    EXPECT_NE(home.Read(kIni).find("VOLTE SEMPRE \xC3\x80 LOJA"), std::string::npos);
}

TEST(ConfigStore, AValueCannotAddLinesOfItsOwn) {
    test::ScratchHome home;
    // Written as it is, this value would open a [Banco] section with a password in it. Inner line
    // breaks become spaces and the one at the end disappears, which leaves a single line.
    GravarConfiguracao(kIni, "Config", "x\n[Banco]\nSenha=1\r", "Empresa_Edrc");
    EXPECT_EQ(Read("Banco", "Senha", "nenhuma"), "nenhuma");
    EXPECT_EQ(Read("Config", "Empresa_Edrc"), "x [Banco] Senha=1");
    // Section and key names are refused, not repaired: a ] or = inside them would move the point
    // where the name ends on the next read.
    EXPECT_THROW(GravarConfiguracao(kIni, "Con]fig", "1", "A"), std::invalid_argument);
    EXPECT_THROW(GravarConfiguracao(kIni, "Config", "1", "A=B"), std::invalid_argument);
}

TEST(ConfigStore, FileNamesWithADriveOrAbsolutePathAreUsedAsGiven) {
    test::ScratchHome home;
    test::ScratchDir other;
    // The current folder belongs to the whole process, so it is put back before later tests run
    // and before the scratch folder goes away.
    std::filesystem::path cwd = std::filesystem::current_path();
    std::filesystem::current_path(other.path());  // the current folder does not matter
    GravarConfiguracao("ZorvECF.ini", "Config", "1", "K");
    std::filesystem::current_path(cwd);
    EXPECT_TRUE(home.Exists("ZorvECF.ini"));
    EXPECT_FALSE(other.Exists("ZorvECF.ini"));

    // The C:\Zorv\ZorvECF prefix stands for the home and the backslashes become folder separators,
    // so the file lands in Dados below it.
    GravarConfiguracao("C:\\Zorv\\ZorvECF\\Dados\\outro.ini", "S", "2", "K");
    EXPECT_EQ(home.Read("Dados/outro.ini"), "[S]\nK=2\n");
    // An absolute path outside the home is taken unchanged.
    GravarConfiguracao(other.File("abs.ini"), "S", "3", "K");
    EXPECT_EQ(LerConfiguracao(other.File("abs.ini"), "S", "", "K"), "3");
}

TEST(ConfigStore, MalformedFilesNeverCrashAndUnreadableKeysTakeTheirDefaults) {
    test::ScratchHome home;
    std::string junk;
    // The junk is the same on every run. As 7919 is odd, the products modulo 256 pass through all
    // 256 byte values, each one 16 times in 4096 steps.
    for (int i = 0; i < 4096; ++i) junk += static_cast<char>((i * 7919) % 256);
    // Each content leaves ECF_Porta without a usable value: an unclosed header, no such key, a
    // value of a megabyte or a NUL inside the value. The explicit length 22 keeps that NUL in the
    // string, which would otherwise end at it.
    const std::string files[] = {
        junk,
        "[Config\nECF_Porta=2\n",
        "sem igual\n=sem chave\n[Config]\n\n",
        "[Config]\nECF_Porta=" + std::string(1024 * 1024, '9') + "\n",
        std::string("[Config]\nECF_Porta=2\0\n", 22),
        "\xEF\xBB\xBF[Config]\nOutra=1",
    };
    // A write must repair the key whatever stood there before. The entry with the BOM has to stay
    // last, because the check after the loop looks at the file it leaves behind.
    for (const std::string& content : files) {
        home.Write(kIni, content);
        EXPECT_EQ(Read("Config", "ECF_Porta", "1"), "1");
        GravarConfiguracao(kIni, "Config", "4", "ECF_Porta");
        EXPECT_EQ(Read("Config", "ECF_Porta", "1"), "4");
    }
    // The BOM and the other key survive the write.
    EXPECT_EQ(home.Read(kIni), "\xEF\xBB\xBF[Config]\nOutra=1\nECF_Porta=4\n");
}

TEST(ConfigStore, AFolderInPlaceOfTheFileReadsDefaultsAndRefusesWrites) {
    test::ScratchHome home;
    // A folder under the file's name makes reading fail for any user, even one whom permission
    // bits would not stop. Reads stay lenient and give the default, while a write must report the
    // failure.
    std::filesystem::create_directory(home.File(kIni));
    EXPECT_EQ(Read("Config", "ECF_Porta", "1"), "1");
    EXPECT_THROW(GravarConfiguracao(kIni, "Config", "2", "ECF_Porta"), std::runtime_error);
}

TEST(ConfigStore, WritesLeaveNoTemporaryFilesAndKeepPermissions) {
    test::ScratchHome home;
    home.Write(kIni, "[Config]\n");
    // A mode set on purpose shows whether it survives: a write that put a fresh file in place of
    // the old one would have to carry 0640 over.
    std::filesystem::permissions(home.File(kIni), std::filesystem::perms(0640));
    GravarConfiguracao(kIni, "Config", "1", "A");
    GravarConfiguracao(kIni, "Config", "2", "B");
    // Only the file itself and the lock file its writers share.
    std::set<std::string> files;
    // Listing the folder after two writes exposes any leftover, whatever its name.
    for (auto& entry : std::filesystem::directory_iterator(home.path()))
        files.insert(entry.path().filename().string());
    EXPECT_EQ(files, (std::set<std::string>{kIni, std::string(kIni) + ".lock"}));
    EXPECT_EQ(std::filesystem::status(home.File(kIni)).permissions(), std::filesystem::perms(0640));
}

TEST(ConfigStore, PasswordIsNeverReadableInTheFileAndReadsBack) {
    test::ScratchHome home;
    test::ScratchKeyFile keyFile;
    GravarSenhaConfiguracao(kIni, "Email", "minh@Senha123", "Senha");
    EXPECT_EQ(home.Read(kIni).find("minh@Senha123"), std::string::npos);
    // With a start position of 0, rfind matches only at the beginning, so this tests the prefix.
    EXPECT_EQ(Read("Email", "Senha").rfind("ENC1:", 0), 0u);
    EXPECT_EQ(LerSenhaConfiguracao(kIni, "Email", "Senha"), "minh@Senha123");

    // A plain password left by hand is accepted as it is; a missing one is empty.
    GravarConfiguracao(kIni, "Banco", "antiga", "Senha");
    EXPECT_EQ(LerSenhaConfiguracao(kIni, "Banco", "Senha"), "antiga");
    EXPECT_EQ(LerSenhaConfiguracao(kIni, "Banco", "Nenhuma"), "");
    // An empty password is stored as an empty value, without the ENC1: prefix, so clearing it
    // leaves nothing to decrypt.
    GravarSenhaConfiguracao(kIni, "Banco", "", "Senha");
    EXPECT_EQ(Read("Banco", "Senha"), "");
}

// A password that cannot be read is said in full, naming the key, the section and the file,
// instead of reading as no password at all.
TEST(ConfigStore, DamagedProtectedPasswordOrUnreadableFileIsNamedInTheError) {
    test::ScratchHome home;
    test::ScratchKeyFile keyFile;
    GravarSenhaConfiguracao(kIni, "Email", "minh@Senha123", "Senha");
    GravarConfiguracao(kIni, "Banco", "ENC1:AAAAdanificada==", "Senha");
    struct Case {
        const char* section;
        std::string keyFile;
    };
    // Banco holds a damaged text opened with the right key file, Email an intact text opened with
    // another one. Both must end in the same message, which names both causes.
    for (const Case& c :
         {Case{"Banco", keyFile.path()}, Case{"Email", keyFile.dir().File("outro.key")}}) {
        keyFile.Use(c.keyFile);  // another user's key cannot open what this one protected
        try {
            LerSenhaConfiguracao(kIni, c.section, "Senha");
            ADD_FAILURE() << c.section << ": read as a password";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()),
                      std::string("A senha protegida da chave Senha da seção [") + c.section +
                          "] de " + home.File(kIni) +
                          " está danificada ou foi gravada com outra chave; grave a senha de "
                          "novo ou restaure a chave de proteção do usuário.");
        }
    }

    std::filesystem::remove(home.File(kIni));
    // The file has to go first, since a folder cannot be created under a name in use. An ordinary
    // read gives the default here; the password read must throw, or the fault would look like a
    // missing password.
    std::filesystem::create_directory(home.File(kIni));
    try {
        LerSenhaConfiguracao(kIni, "Banco", "Senha");
        ADD_FAILURE() << "a folder read as a settings file";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "Não foi possível ler o arquivo de configuração " +
                                             home.File(kIni) + ": É uma pasta.");
    }
}

TEST(ConfigStore, SeveralKeysAreWrittenInOneGoInTheGivenOrder) {
    test::ScratchHome home;
    home.Write(kIni, "; shop\n[Config]\nImprFiscal=Bematech\nPesquisa=N\n\n[Email]\nConta=voce\n");
    // IMPRFISCAL matches ImprFiscal regardless of case, so that line is changed where it stands
    // and keeps its spelling. The two new keys follow the section's last key in the order of the
    // list.
    GravarConfiguracoes(kIni, "Config",
                        {{"ECF_Porta", "2"}, {"IMPRFISCAL", "ecfBematech"}, {"AliqPadrECF", "FF"}});
    EXPECT_EQ(home.Read(kIni),
              "; shop\n[Config]\nImprFiscal=ecfBematech\nPesquisa=N\nECF_Porta=2\n"
              "AliqPadrECF=FF\n\n[Email]\nConta=voce\n");
    GravarConfiguracoes(kIni, "Portas", {{"COM1", "/dev/ttyUSB0"}, {"COM2", "/dev/ttyS1"}});
    EXPECT_EQ(Read("Portas", "COM2"), "/dev/ttyS1");

    // One refused name refuses the whole write.
    std::string before = home.Read(kIni);
    // The valid ECF_Porta comes before the bad name, so an unchanged file proves that no pair is
    // written unless all names pass.
    EXPECT_THROW(GravarConfiguracoes(kIni, "Config", {{"ECF_Porta", "3"}, {"A=B", "1"}}),
                 std::invalid_argument);
    EXPECT_EQ(home.Read(kIni), before);
}

// Two programs writing the settings file at once: each write is one read-modify-write
// under the file's lock, so neither drops the other's keys, and a reader always finds a
// whole file.
TEST(ConfigStore, TwoProcessesWritingAtOnceLoseNoKey) {
    test::ScratchHome home;
    GravarConfiguracao(kIni, "Config", "1", "Fixa");
    constexpr int kWrites = 120;
    // The child waits for a byte on this pipe, so both processes start writing at about the same
    // time and their writes overlap.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child reports through its exit status, 1 for a failed write and 2 for a missing start
    // byte, because a test failure recorded in its copy of the memory would never reach the
    // parent. It must leave with _exit; returning would make it run the rest of the test program a
    // second time.
    if (child == 0) {
        int status = 0;
        char go;
        try {
            if (read(ready[0], &go, 1) != 1) _exit(2);
            for (int i = 0; i < kWrites; ++i)
                GravarConfiguracao(kIni, "Config", std::to_string(i), "Filho" + std::to_string(i));
        } catch (...) {
            status = 1;
        }
        _exit(status);
    }
    ASSERT_EQ(write(ready[1], "x", 1), 1);
    int unreadable = 0;
    // Each call writes two keys, so 60 calls produce Pai0 to Pai119.
    for (int i = 0; i < kWrites; i += 2) {
        GravarConfiguracoes(kIni, "Config",
                            {{"Pai" + std::to_string(i), std::to_string(i)},
                             {"Pai" + std::to_string(i + 1), std::to_string(i + 1)}});
        // Fixa was stored before the fork and nobody changes it. Any other answer means that the
        // reader met an incomplete file.
        if (Read("Config", "Fixa") != "1") ++unreadable;
    }
    int status = 0;
    waitpid(child, &status, 0);
    close(ready[0]);
    close(ready[1]);
    // The child's result is checked before the search for lost keys, since a child that stopped
    // early would leave gaps that are not the lock's doing.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(unreadable, 0);
    std::vector<std::string> lost;
    for (int i = 0; i < kWrites; ++i)
        for (std::string who : {"Pai", "Filho"})
            if (Read("Config", who + std::to_string(i)) != std::to_string(i))
                lost.push_back(who + std::to_string(i));
    // The message is built only when the check fails, so front() is never called on an empty list.
    EXPECT_TRUE(lost.empty()) << lost.size() << " keys lost, the first " << lost.front();
}

// The start-up check: only a file that exists and cannot be read, or is no settings file at
// all, is an error; a first start without one is normal.
TEST(ConfigStore, StartUpCheckNamesTheFileAndTheProblem) {
    test::ScratchHome home;
    EXPECT_NO_THROW(VerificarArquivoConfiguracao(kIni));
    home.Write(kIni, "[Config]\nECF_Porta=2\n");
    EXPECT_NO_THROW(VerificarArquivoConfiguracao(kIni));

    struct Case {
        std::string content;  // empty: a folder in place of the file
        std::string message;
    };
    // The literal for the binary file is split after \x7f because the E that follows is also a
    // hexadecimal digit and would be read into the escape. The length 10 keeps its three NUL
    // bytes. The last entry is plain text, so only its 17 MiB can cause the refusal.
    const Case cases[] = {
        {"",
         "Não foi possível ler o arquivo de configuração " + home.File(kIni) + ": É uma pasta."},
        {std::string("\x7f"
                     "ELF\x02\x01\x01\0\0\0",
                     10),
         "O arquivo de configuração " + home.File(kIni) +
             " está danificado: não é um arquivo de texto."},
        {std::string(17 * 1024 * 1024, 'x'),
         "O arquivo de configuração " + home.File(kIni) +
             " é grande demais para ser um arquivo de configuração."},
    };
    for (const Case& c : cases) {
        // remove_all clears a file as well as a folder. Without it the folder of the first case
        // would block the file of the second.
        std::filesystem::remove_all(home.File(kIni));
        if (c.content.empty())
            std::filesystem::create_directory(home.File(kIni));
        else
            home.Write(kIni, c.content);
        try {
            VerificarArquivoConfiguracao(kIni);
            ADD_FAILURE() << c.message;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

}  // namespace
}  // namespace zorv
