// The program's statement texts turned into the server's: parameters numbered, names shared,
// quoted text untouched, and LIKE without an escape character as on the file.
#include "engines/parametros_servidor.h"

#include <gtest/gtest.h>

namespace zorv {
namespace {

TEST(ParametrosServidorTest, ParametersAreNumberedAndQuotedTextIsKept) {
    struct Caso {
        const char* entrada;
        const char* saida;
        std::vector<std::string> nomes;
    } casos[] = {
        {"SELECT * FROM PR WHERE A = ? AND B = ?",
         "SELECT * FROM PR WHERE A = $1 AND B = $2",
         {"", ""}},
        {"WHERE N >= :ULTIMO AND (N > :ULTIMO OR ID > :ID)",
         "WHERE N >= $1 AND (N > $1 OR ID > $2)",
         {"ULTIMO", "ID"}},
        {"SELECT ':X', \"a?b\", x::text -- ?\nFROM T WHERE Y = ?",
         "SELECT ':X', \"a?b\", x::text -- ?\nFROM T WHERE Y = $1",
         {""}},
        {"WHERE UPPER(NOME) LIKE :PADRAO ORDER BY NOME",
         "WHERE UPPER(NOME) LIKE $1 ESCAPE '' ORDER BY NOME",
         {"PADRAO"}},
        {"WHERE NOME like ? escape '!'", "WHERE NOME like $1 escape '!'", {""}},
        {"WHERE NOME NOT LIKE ?", "WHERE NOME NOT LIKE $1 ESCAPE ''", {""}},
    };
    for (const Caso& caso : casos) {
        TextoServidor texto = TraduzirParametros(caso.entrada);
        EXPECT_EQ(texto.sql, caso.saida) << caso.entrada;
        EXPECT_EQ(texto.nomes, caso.nomes) << caso.entrada;
    }
}

}  // namespace
}  // namespace zorv
