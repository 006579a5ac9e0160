// A database made by an earlier version of the program (no sale table VC, no VD.VC_ID, none
// of their indexes) gets them when it is opened, on both engines, with its rows kept.
#include "dados/schema.h"

#include "engines/sql_statement.h"
#include "dados/data_fixture.h"

namespace zorv::test {
namespace {

class EsquemaTest : public NosDoisMotores<DataTest> {
  protected:
    // Takes the database back to the tables of the earlier version, with one sale row.
    void VoltarVersaoAnterior(TDM1& dm) {
        const std::string linha =
            "INSERT INTO VD (USUARIO, NOME, QTDE) VALUES ('ANTIGO', 'CAFÉ', 2)";
        if (NoServidor()) {
            banco_->Executar("DROP TABLE VC; ALTER TABLE VD DROP COLUMN VC_ID; " + linha);
            return;
        }
        std::string senha = dm.ABSDatabase1.Password();
        dm.ABSDatabase1.Close();
        sql::Connection antigo(sql::OpenKeyed(DatabaseFile(), senha, false));
        sql::Exec(antigo.get(),
                  "DROP TABLE VC; DROP TABLE VD; "
                  "CREATE TABLE VD (USUARIO VARCHAR(40), DATA DATETIME, HORA DATETIME, "
                  "CODIGO1 VARCHAR(20), CODIGO2 VARCHAR(20), NOME VARCHAR(60), "
                  "UNIDADE VARCHAR(6), QTDE FLOAT, PRCO_UNTR FLOAT, PRCO_TOTL FLOAT); " +
                      linha);
    }

    std::string Valor(TDM1& dm, const std::string& sql) {
        auto comando = dm.ABSDatabase1.Motor().Preparar(sql);
        return comando->Step() ? comando->ColumnText(0) : "(nada)";
    }
};

TEST_P(EsquemaTest, EarlierDatabaseGetsTheSaleTableAndKeepsItsRows) {
    {
        auto dm = NewDM1();
        dm->AbrirProdutosEClientes();
        VoltarVersaoAnterior(*dm);
    }
    // Opened twice: the second opening finds nothing to add.
    for (int abertura = 0; abertura < 2; ++abertura) {
        auto dm = NewDM1();
        dm->AbrirProdutosEClientes();
        EXPECT_EQ(Valor(*dm, "SELECT count(*) FROM VD WHERE VC_ID IS NULL AND USUARIO = 'ANTIGO'"),
                  "1");
        EXPECT_EQ(Valor(*dm, "SELECT count(*) FROM VC"), std::to_string(abertura));
        dm->ABSDatabase1.Motor().Executar("INSERT INTO VC (ID, SITUACAO, COO) VALUES (" +
                                          std::to_string(abertura + 1) + ", 'impresso', 7)");
        // The sale number is unique.
        EXPECT_THROW(dm->ABSDatabase1.Motor().Executar("INSERT INTO VC (ID) VALUES (1)"),
                     EDatabaseError);
    }
    auto dm = NewDM1();
    dm->AbrirProdutosEClientes();
    EXPECT_EQ(Valor(*dm, "SELECT count(*) FROM VC WHERE SITUACAO = 'impresso'"), "2");
}

ZORV_NOS_DOIS_MOTORES(EsquemaTest);

}  // namespace
}  // namespace zorv::test
