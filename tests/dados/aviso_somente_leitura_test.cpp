// The places the start-up warning names: read-only folders once each, the database file's
// folder only on the file engine, nothing when everything can be written.
#include "dados/aviso_somente_leitura.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/pasta_somente_leitura.h"
#include "support/scratch_dir.h"

namespace zorv {
namespace {

TEST(AvisoSomenteLeitura, NamesEachFolderThatCannotBeWrittenOnce) {
    test::ScratchDir home;
    std::filesystem::create_directories(home.File("Dados"));
    home.Write("Dados/ZorvECF.abs", "x");
    const std::string arquivo = home.File("Dados/ZorvECF.abs");
    EXPECT_TRUE(LugaresSemGravacao(home.path(), arquivo).empty());
    EXPECT_EQ(AvisoSomenteLeitura(home.path(), arquivo), "");

    test::PastaSomenteLeitura somenteLeitura(home.path());
    if (!somenteLeitura.Ativa()) GTEST_SKIP() << "a read-only folder needs the right to mount";
    struct Caso {
        std::string pasta, arquivo;
        std::vector<std::string> lugares;
    } casos[] = {
        // The file inside a folder already named is not named again.
        {home.path(), arquivo, {home.path(), home.File("Dados")}},
        {home.path(), "", {home.path()}},  // on a server only the program's folder counts
        {home.File("Dados"), arquivo, {home.File("Dados")}},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(LugaresSemGravacao(c.pasta, c.arquivo), c.lugares) << c.pasta << " " << c.arquivo;
        const std::string aviso = AvisoSomenteLeitura(c.pasta, c.arquivo);
        for (const std::string& lugar : c.lugares)
            EXPECT_NE(aviso.find("    " + lugar + "\n"), std::string::npos) << aviso;
    }
}

}  // namespace
}  // namespace zorv
