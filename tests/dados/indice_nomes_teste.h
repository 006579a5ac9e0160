// Checks of the file's name index shared by the search and bulk-action tests: the postings
// and counts the index holds against the ones a rebuild from PR would write.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "dados/construtor_indice_nomes.h"
#include "dados/database.h"
#include "dados/indice_nomes.h"
#include "engines/sql_statement.h"

namespace zorv::test {

inline int64_t ContarNoBanco(sqlite3* db, const std::string& sql) {
    sql::Statement s(db, sql);
    s.Step();
    return s.ColumnInt(0);
}

// The postings a rebuild would write: every piece of every folded name with the piece three
// characters on, block by row id.
constexpr char kPedacosReconstruidos[] =
    "SELECT DISTINCT PR.rowid >> 12 AS B, substr(DOBRA(NOME), P, 3) AS T, substr(DOBRA(NOME), "
    "P + 3, 3) AS S, PR.rowid AS ID FROM PR, "
    "PR_PEDACOS_POSICOES WHERE NOME IS NOT NULL AND P <= length(DOBRA(NOME))";

// The index holds exactly the postings and counts of a rebuild, and is complete.
inline void EsperarIndiceIgualAReconstrucao(sqlite3* db) {
    EXPECT_TRUE(LerEstadoIndiceNomes(db).Completo());
    const std::string reconstruidos = kPedacosReconstruidos;
    EXPECT_EQ(ContarNoBanco(db, "SELECT count(*) FROM (SELECT B, T, S, ID FROM PR_PEDACOS EXCEPT " +
                                    reconstruidos + ")"),
              0);
    EXPECT_EQ(ContarNoBanco(db, "SELECT count(*) FROM (" + reconstruidos +
                                    " EXCEPT SELECT B, T, S, ID FROM PR_PEDACOS)"),
              0);
    EXPECT_EQ(ContarNoBanco(db,
                            "SELECT count(*) FROM (SELECT T, N FROM PR_PEDACOS_CONTAGEM "
                            "WHERE N > 0 EXCEPT SELECT T, count(*) FROM PR_PEDACOS GROUP BY T)"),
              0);
    EXPECT_EQ(ContarNoBanco(db,
                            "SELECT count(*) FROM (SELECT T, count(*) FROM PR_PEDACOS GROUP "
                            "BY T EXCEPT SELECT T, N FROM PR_PEDACOS_CONTAGEM)"),
              0);
}

// The rows the program wrote lately are indexed by its background upkeep: told of them, it
// takes them, and the index then equals a rebuild.
inline void EsperarIndiceEmDia(TDatabase& database) {
    database.AvisarIndiceNomes();
    ConstrutorIndiceNomes* construtor = database.ConstrucaoIndiceNomes();
    ASSERT_NE(construtor, nullptr);
    construtor->Esperar();
    EXPECT_EQ(construtor->Erro(), "");
    EsperarIndiceIgualAReconstrucao(database.Handle());
}

}  // namespace zorv::test
