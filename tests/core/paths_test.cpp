/*
 * Checks how the program folder is picked from the environment and the executable's place, how its
 * subfolders are made, and how Windows paths are mapped onto it. The rule is tested twice:
 * ProgramFolderFor takes its inputs and a writability probe as arguments, while ProgramFolder
 * reads the real environment. Tests of the second kind build a ScratchHome first and then change
 * ZORVECF_HOME, so that variable has to be set or unset before the call being checked.
 */
#include "core/paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "core/program_folder.h"

#include "support/scratch_dir.h"

namespace zorv {
namespace {

TEST(Paths, ProgramFolderIsTheHomeVariableWithoutTrailingSlash) {
    test::ScratchHome home;
    EXPECT_EQ(ProgramFolder(), home.path());
    // The same folder with one slash added must give the same text, because names are joined to it
    // with a "/" of their own.
    setenv("ZORVECF_HOME", (home.path() + "/").c_str(), 1);
    EXPECT_EQ(ProgramFolder(), home.path());
}

TEST(Paths, ProgramFolderFallsBackToTheExecutablesFolder) {
    test::ScratchHome home;
    unsetenv("ZORVECF_HOME");
    std::string folder = ProgramFolder();
    ASSERT_FALSE(folder.empty());
    // Which folder comes back depends on where the test binary runs and whether that place is
    // writable, so only the shape is checked: absolute, with no slash at the end.
    EXPECT_EQ(folder.front(), '/');
    EXPECT_NE(folder.back(), '/');
}

// The folder rule on given inputs: the variable wins, then a writable executable folder, then
// the user's data folder (an installed program's folder is read-only for the shop's user).
TEST(Paths, ProgramFolderRule) {
    struct Case {
        const char* what;
        // In the rows below: the variable, the executable's folder, the XDG data folder and the
        // user's home.
        FolderInputs inputs;
        // The answer the fake probe gives, so no real folder needs its permissions changed.
        bool executableWritable;
        std::string expected;
    };
    const Case cases[] = {
        {"variable set", {"/srv/caixa/", "/usr/bin", "", "/home/ana"}, false, "/srv/caixa"},
        {"variable set, writable exe",
         {"/srv/caixa", "/opt/z", "", "/home/ana"},
         true,
         "/srv/caixa"},
        {"writable exe folder",
         {"", "/home/ana/zorvecf/build", "", "/home/ana"},
         true,
         "/home/ana/zorvecf/build"},
        {"read-only exe folder",
         {"", "/usr/bin", "", "/home/ana/"},
         false,
         "/home/ana/.local/share/ZorvECF"},
        {"read-only, XDG set",
         {"", "/usr/bin", "/dados/xdg/", "/home/ana"},
         false,
         "/dados/xdg/ZorvECF"},
        {"read-only, relative XDG ignored",
         {"", "/usr/bin", "xdg", "/home/ana"},
         false,
         "/home/ana/.local/share/ZorvECF"},
        {"read-only, home is root", {"", "/usr/bin", "", "/"}, false, "/.local/share/ZorvECF"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> asked;
        // Keeps each folder it is asked about, so the test can check which questions were put as
        // well as the result.
        auto writable = [&](const std::string& folder) {
            asked.push_back(folder);
            return c.executableWritable;
        };
        EXPECT_EQ(ProgramFolderFor(c.inputs, writable), c.expected) << c.what;
        // A set variable is taken without probing any folder. Otherwise the executable's folder is
        // the one and only folder probed; the user's data folder is returned unprobed.
        if (c.inputs.zorvecfHome.empty())
            EXPECT_EQ(asked, std::vector<std::string>{c.inputs.executableFolder}) << c.what;
        else
            EXPECT_TRUE(asked.empty()) << c.what;
    }
}

// The same rule through the environment, with the executable's folder read-only: the files
// of the run go to $XDG_DATA_HOME/ZorvECF, which the first start fills with its folders.
TEST(Paths, WithoutTheVariableAnInstalledProgramUsesTheUserDataFolder) {
    test::ScratchHome home;
    unsetenv("ZORVECF_HOME");
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    // Copied before setenv, which may invalidate the pointer getenv returned. After that the
    // pointer only tells whether the variable was set.
    std::string previous = oldXdg ? oldXdg : "";
    setenv("XDG_DATA_HOME", home.path().c_str(), 1);
    std::string exe = ExecutableFolder();
    // The test cannot choose where its own binary lies, so a writable build folder is accepted as
    // the right answer too.
    std::string expected = FolderIsWritable(exe) ? exe : home.path() + "/ZorvECF";
    EXPECT_EQ(ProgramFolder(), expected);
    // Only done when the folders land in the scratch home; otherwise they would be made beside the
    // test binary.
    if (!FolderIsWritable(exe)) {
        CreateProgramFolders();
        for (const char* sub : kProgramSubfolders)
            EXPECT_TRUE(std::filesystem::is_directory(expected + "/" + sub)) << sub;
    }
    if (oldXdg)
        setenv("XDG_DATA_HOME", previous.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
}

TEST(Paths, FirstStartCreatesTheDataFolders) {
    test::ScratchHome home;
    // Neither "novo" nor the folder inside it exists yet, so the missing parent has to be made as
    // well.
    std::filesystem::path nested = std::filesystem::path(home.path()) / "novo" / "ZorvECF";
    setenv("ZORVECF_HOME", nested.c_str(), 1);
    CreateProgramFolders();
    for (const char* sub : kProgramSubfolders)
        EXPECT_TRUE(std::filesystem::is_directory(nested / sub)) << sub;
    CreateProgramFolders();  // a second start finds them and keeps them

    home.Write("arquivo", "x");  // a plain file where the folder should be
    setenv("ZORVECF_HOME", home.File("arquivo").c_str(), 1);
    // The message is checked as well as the type. An exception of another type is not caught here
    // and fails the test.
    try {
        CreateProgramFolders();
        ADD_FAILURE() << "a folder under a plain file was created";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("Não foi possível criar a pasta"), std::string::npos);
    }
}

TEST(Paths, WritableFolders) {
    test::ScratchDir dir;
    EXPECT_TRUE(FolderIsWritable(dir.path()));
    // A missing folder and an empty name answer false instead of raising.
    EXPECT_FALSE(FolderIsWritable(dir.path() + "/nao-existe"));
    EXPECT_FALSE(FolderIsWritable(""));
}

TEST(Paths, TranslatesWindowsPaths) {
    test::ScratchHome home;
    const std::string& h = home.path();
    struct Case {
        const char* in;
        std::string out;
    };
    // The drive letter goes, backslashes become slashes, and the Zorv/ZorvECF prefix gives way to
    // the program folder, also when typed in lower case. The prefix must end at a separator, so
    // ZorvECFOutro only loses its drive. The slash after Backup stays, but the one after the
    // program folder itself is dropped.
    const Case cases[] = {
        {"C:\\Zorv\\ZorvECF\\Dados\\ZorvECF.abs", h + "/Dados/ZorvECF.abs"},
        {"c:\\zorv\\zorvecf\\Backup\\", h + "/Backup/"},
        {"C:\\Zorv\\ZorvECF", h},
        {"C:\\Zorv\\ZorvECF\\", h},
        {"C:/Zorv/ZorvECF/ZorvECF.jpg", h + "/ZorvECF.jpg"},
        {"C:\\Zorv\\ZorvECFOutro\\x.txt", "/Zorv/ZorvECFOutro/x.txt"},
        {"D:\\Copias\\ECF\\arq.txt", "/Copias/ECF/arq.txt"},
        {"/var/lib/zorvecf/ZorvECF.abs", "/var/lib/zorvecf/ZorvECF.abs"},
        {"Dados/ZorvECF.abs", "Dados/ZorvECF.abs"},
    };
    for (const Case& c : cases) EXPECT_EQ(TranslatePath(c.in), c.out) << c.in;
}

TEST(Paths, ProgramFilesResolveBesideTheProgramWhateverTheCurrentFolder) {
    test::ScratchHome home;
    const std::string& h = home.path();
    // Unlike TranslatePath, which leaves relative names relative, this puts them under the program
    // folder.
    EXPECT_EQ(ResolveProgramFile("ZorvECF.ini"), h + "/ZorvECF.ini");
    EXPECT_EQ(ResolveProgramFile("Arquivos\\CAT52"), h + "/Arquivos/CAT52");
    EXPECT_EQ(ResolveProgramFile("C:\\Zorv\\ZorvECF\\ZorvECF.ini"), h + "/ZorvECF.ini");
    EXPECT_EQ(ResolveProgramFile("E:\\Outro\\ZorvECF.ini"), "/Outro/ZorvECF.ini");
    EXPECT_EQ(ResolveProgramFile("/etc/zorvecf/ZorvECF.ini"), "/etc/zorvecf/ZorvECF.ini");
}

}  // namespace
}  // namespace zorv
