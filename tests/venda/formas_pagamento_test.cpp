/*
 * Loads the payment forms from a scratch home folder and checks the list returned, the bytes left
 * on disk, or both. Each test builds its ScratchHome first, then sets the scene for
 * CarregarFormasPagamento: no file, a file with chosen bytes, or a folder that does not exist. The
 * loader takes no argument, so the scene reaches it only through that folder and the ZORVECF_HOME
 * variable.
 */
#include "venda/formas_pagamento.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>

#include "support/scratch_dir.h"

namespace zorv {
namespace {

using test::ScratchHome;
using Entries = std::vector<std::string>;

const Entries kBuiltIn = {"01- DINHEIRO", "02- CARTÃO CRÉDITO", "03- CARTÃO DÉBITO", "04- BOLETO",
                          "05- CHEQUE",   "06- PROMISSÓRIA",    "07- VALE/TICKET"};

TEST(PaymentForms, MissingFileIsWrittenWithTheSevenBuiltInEntries) {
    ScratchHome home;
    EXPECT_EQ(CarregarFormasPagamento(), kBuiltIn);
    ASSERT_TRUE(home.Exists("FormaPgt.opc"));
    // Byte for byte: every entry ends in CR LF, the last one too, and no byte order mark comes
    // first.
    EXPECT_EQ(home.Read("FormaPgt.opc"),
              "01- DINHEIRO\r\n02- CARTÃO CRÉDITO\r\n03- CARTÃO DÉBITO\r\n04- BOLETO\r\n"
              "05- CHEQUE\r\n06- PROMISSÓRIA\r\n07- VALE/TICKET\r\n");
    // The written file is what the next start reads.
    EXPECT_EQ(CarregarFormasPagamento(), kBuiltIn);
}

TEST(PaymentForms, FileWithThreeLinesOffersExactlyThose) {
    ScratchHome home;
    // No line break follows the last entry, which must still be read.
    home.Write("FormaPgt.opc", "01- DINHEIRO\n02- PIX\n03- FIADO");
    EXPECT_EQ(CarregarFormasPagamento(), (Entries{"01- DINHEIRO", "02- PIX", "03- FIADO"}));
    EXPECT_EQ(home.Read("FormaPgt.opc"), "01- DINHEIRO\n02- PIX\n03- FIADO");  // left alone
}

TEST(PaymentForms, LinesInCp1252Utf8OrWithWindowsEndingsReadAsText) {
    ScratchHome home;
    // The mark is a literal of its own because a hex escape takes all hex digits after it: joined
    // to the next text, \xBF would swallow the "01".
    home.Write("FormaPgt.opc",
               "\xEF\xBB\xBF"
               "01- DINHEIRO\r\n"
               "02- CART\xC3O\r\n"      // cp1252 line
               "\r\n"                   // blank lines are no entries
               "03- CARTÃO DÉBITO\r\n"  // UTF-8 line in the same file
               "   \r\n");
    EXPECT_EQ(CarregarFormasPagamento(),
              (Entries{"01- DINHEIRO", "02- CARTÃO", "03- CARTÃO DÉBITO"}));
}

TEST(PaymentForms, UnwritableFolderRaisesAPortugueseMessage) {
    ScratchHome home;
    std::string missing = home.path() + "/nao-existe";
    setenv("ZORVECF_HOME", missing.c_str(), 1);
    try {
        CarregarFormasPagamento();
        FAIL() << "expected an error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("Não foi possível gravar o arquivo"),
                  std::string::npos);
        EXPECT_NE(std::string(e.what()).find("FormaPgt.opc"), std::string::npos);
    }
}

}  // namespace
}  // namespace zorv
