// The consumer of the open coupon.
#include <gtest/gtest.h>

#include "fiscal/driver/fisc_ecf_erro.h"
#include "fiscal/driver/records_consumidor.h"

namespace zorv {
namespace {

TEST(FiscECFConsumidor, StoresTrimmedTextsAsPending) {
    TFiscECFConsumidor consumidor;
    EXPECT_FALSE(consumidor.Atribuido());
    // Set beforehand to show that assigning a consumer clears the mark: new data has not been sent
    // yet.
    consumidor.Enviado = true;
    consumidor.AtribuiConsumidor("  123.456.789-09 ", " Maria ", " Rua A, 1 ");
    EXPECT_EQ(consumidor.Documento, "123.456.789-09");
    EXPECT_EQ(consumidor.Nome, "Maria");
    EXPECT_EQ(consumidor.Endereco, "Rua A, 1");
    EXPECT_FALSE(consumidor.Enviado);
    // Pending means assigned but not sent, so setting Enviado ends it while Atribuido stays true.
    EXPECT_TRUE(consumidor.Pendente());
    consumidor.Enviado = true;
    EXPECT_TRUE(consumidor.Atribuido());
    EXPECT_FALSE(consumidor.Pendente());
    consumidor.Limpar();
    EXPECT_FALSE(consumidor.Atribuido());
    EXPECT_FALSE(consumidor.Enviado);
}

// The checks work on trimmed texts, so a document of three blanks counts as missing and a name of
// two blanks can't carry an address. They run before anything is stored.
TEST(FiscECFConsumidor, RefusesMissingDocumentAndAddressWithoutName) {
    TFiscECFConsumidor consumidor;
    // A valid consumer to start with, so that each refused call has something it could wrongly
    // overwrite.
    consumidor.AtribuiConsumidor("111", "Ana", "");
    struct Case {
        const char* documento;
        const char* nome;
        const char* endereco;
        const char* mensagem;
    };
    const Case cases[] = {
        {"   ", "João", "", "CPF/CNPJ Não informado"},
        {"", "", "", "CPF/CNPJ Não informado"},
        {"222", "  ", "Rua B", "Para informar o Endereço é necessário informar o Nome"},
    };
    for (const Case& c : cases) {
        try {
            consumidor.AtribuiConsumidor(c.documento, c.nome, c.endereco);
            FAIL() << c.documento;
        } catch (const EFiscECFErro& e) {
            EXPECT_STREQ(e.what(), c.mensagem);
        }
        EXPECT_EQ(consumidor.Documento, "111");  // the old consumer stays
        EXPECT_EQ(consumidor.Nome, "Ana");
    }
    // The name is required only when there is an address.
    consumidor.AtribuiConsumidor("333", "", "");  // a document alone is enough
    EXPECT_EQ(consumidor.Documento, "333");
}

}  // namespace
}  // namespace zorv
