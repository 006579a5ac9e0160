#include "core/paths.h"

#include <gtest/gtest.h>

#include "support/scratch_dir.h"

namespace zorv {
namespace {

TEST(Paths, ProgramFolderIsTheHomeVariableWithoutTrailingSlash) {
    test::ScratchHome home;
    EXPECT_EQ(ProgramFolder(), home.path());
    setenv("ZORVECF_HOME", (home.path() + "/").c_str(), 1);
    EXPECT_EQ(ProgramFolder(), home.path());
}

TEST(Paths, ProgramFolderFallsBackToTheExecutablesFolder) {
    test::ScratchHome home;
    unsetenv("ZORVECF_HOME");
    std::string folder = ProgramFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.front(), '/');
    EXPECT_NE(folder.back(), '/');
}

TEST(Paths, TranslatesWindowsPaths) {
    test::ScratchHome home;
    const std::string& h = home.path();
    struct Case {
        const char* in;
        std::string out;
    };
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
    EXPECT_EQ(ResolveProgramFile("ZorvECF.ini"), h + "/ZorvECF.ini");
    EXPECT_EQ(ResolveProgramFile("Arquivos\\CAT52"), h + "/Arquivos/CAT52");
    EXPECT_EQ(ResolveProgramFile("C:\\Zorv\\ZorvECF\\ZorvECF.ini"), h + "/ZorvECF.ini");
    EXPECT_EQ(ResolveProgramFile("E:\\Outro\\ZorvECF.ini"), "/Outro/ZorvECF.ini");
    EXPECT_EQ(ResolveProgramFile("/etc/zorvecf/ZorvECF.ini"), "/etc/zorvecf/ZorvECF.ini");
}

}  // namespace
}  // namespace zorv
