// The shared server as the settings name it: the address read, the password kept protected,
// and the settings that cannot connect saying why (TLS is always checked).
#include "engines/servidor_banco.h"

#include <filesystem>

#include "core/config_store.h"
#include "dados/data_fixture.h"

namespace zorv::test {
namespace {

TEST(ServidorBancoTest, AddressGivesHostAndPortOrAClearRefusal) {
    struct Caso {
        const char* endereco;
        const char* host;
        int porta;  // 0: refused
    } casos[] = {
        {"192.168.0.10", "192.168.0.10", 5432},
        {"servidor:5433", "servidor", 5433},
        {"[::1]:5440", "::1", 5440},
        {"[fe80::1]", "fe80::1", 5432},
        {"servidor:", "", 0},
        {":5432", "", 0},
        {"servidor:99999", "", 0},
        {"servidor:54x", "", 0},
        {"a:b:c", "", 0},
        {"[::1", "", 0},
    };
    for (const Caso& caso : casos) {
        TServidorBanco servidor;
        if (caso.porta == 0) {
            try {
                LerEnderecoServidor(caso.endereco, servidor);
                ADD_FAILURE() << caso.endereco << " accepted";
            } catch (const EDatabaseError& e) {
                EXPECT_NE(std::string(e.what()).find("inválido"), std::string::npos) << e.what();
            }
            continue;
        }
        LerEnderecoServidor(caso.endereco, servidor);
        EXPECT_EQ(servidor.Host, caso.host) << caso.endereco;
        EXPECT_EQ(servidor.Porta, caso.porta) << caso.endereco;
    }
}

class ServidorBancoDM1Test : public DataTest {
  protected:
    ServidorBancoDM1Test() { UsarServidor(); }
};

TEST_F(ServidorBancoDM1Test, ServerNamedInTheSettingsTakesThePlaceOfTheFile) {
    auto dm = NewDM1();
    dm->AbrirProdutosEClientes();
    EXPECT_TRUE(dm->ABSDatabase1.Motor().Servidor());
    EXPECT_FALSE(std::filesystem::exists(DatabaseFile()));  // no file made beside it
    EXPECT_THROW(dm->ABSDatabase1.Handle(), EDatabaseError);
    EXPECT_EQ(banco_->Valor("SELECT count(*) FROM cd"), "1");  // the counter row is there
}

TEST_F(ServidorBancoDM1Test, PasswordTypedInTheClearIsStoredProtected) {
    const std::string senha = ServidorPostgresTeste::DoPrograma().Senha;
    GravarConfiguracao(IniFile(), "Banco", senha, "Senha");
    auto dm = NewDM1();
    dm->AbrirProdutosEClientes();
    EXPECT_EQ(ReadFile(IniFile()).find(senha), std::string::npos);
    EXPECT_EQ(LerSenhaConfiguracao(IniFile(), "Banco", "Senha"), senha);
}

TEST_F(ServidorBancoDM1Test, SettingsThatCannotConnectSayWhy) {
    struct Caso {
        const char* chave;
        std::string valor;
        const char* mensagem;
    } casos[] = {
        {"Servidor", "127.0.0.1:0x", "Endereço do servidor de banco de dados inválido"},
        // Without the authority's certificate the server is not trusted, never used unchecked.
        {"ArquivoCA", home_.File("nao-existe.crt"), "(ArquivoCA) não existe"},
        {"Nome", "outro_banco", "o banco não existe no servidor"},
        {"Senha", "errada", "usuário ou senha recusados pelo servidor"},
    };
    for (const Caso& caso : casos) {
        UsarServidor();
        if (std::string(caso.chave) == "Senha")
            GravarSenhaConfiguracao(IniFile(), "Banco", caso.valor, "Senha");
        else
            GravarConfiguracao(IniFile(), "Banco", caso.valor, caso.chave);
        auto dm = NewDM1();
        try {
            dm->AbrirProdutosEClientes();
            ADD_FAILURE() << caso.chave << " connected";
        } catch (const EDatabaseError& e) {
            EXPECT_NE(std::string(e.what()).find(caso.mensagem), std::string::npos)
                << caso.chave << ": " << e.what();
            EXPECT_EQ(std::string(e.what()).find(ServidorPostgresTeste::DoPrograma().Senha),
                      std::string::npos);
        }
    }
}

}  // namespace
}  // namespace zorv::test

namespace zorv::test {
namespace {

// A read runs without a savepoint of its own: its failure is the server's own words, not a
// complaint about a savepoint that was never made.
TEST_F(ServidorBancoDM1Test, FailedReadInsideATransactionSaysWhatFailed) {
    auto dm = NewDM1();
    dm->AbrirProdutosEClientes();
    TDatabase& db = dm->ABSDatabase1;
    db.StartTransaction();
    try {
        db.Motor().Preparar("SELECT 1 / 0")->Step();
        ADD_FAILURE() << "a division by zero was read";
    } catch (const EDatabaseError& e) {
        EXPECT_NE(std::string(e.what()).find("division by zero"), std::string::npos) << e.what();
    }
    db.Rollback();
    EXPECT_FALSE(db.InTransaction());
}

}  // namespace
}  // namespace zorv::test
