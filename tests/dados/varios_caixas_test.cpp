// Several tills on one database, each a process with its own data module, released together:
// the product codes they draw never collide and the sales they store are all there once.
// On the server, a restart in the middle of a sale leaves its record once, "imprimindo" until
// the server takes the mark of the printed coupon.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <tuple>

#include "engines/motor_postgres.h"
#include "dados/registro_venda.h"
#include "dados/data_fixture.h"

namespace zorv::test {
namespace {

constexpr int kCaixas = 3;

// A sale's record written before the coupon; its id.
int64_t GravarVenda(TDM1& dm, const std::string& usuario, const std::vector<TLinhaVenda>& itens) {
    TVendaRegistro venda;
    venda.Usuario = usuario;
    venda.Data = EncodeDate(2026, 12, 16);
    return GravarVendaImprimindo(dm, venda, itens);
}

std::string SituacaoVenda(TDM1& dm, int64_t id) {
    TQuery q(dm.ABSDatabase1);
    q.SetSQL("SELECT SITUACAO FROM VC WHERE ID = :ID");
    q.ParamByName("ID").SetAsInteger(id);
    q.Open();
    return q.IsEmpty() ? "" : q.FieldByName("SITUACAO").AsString();
}

// Runs `trabalho(caixa)` in `caixas` processes that start at the same moment; returns how
// many failed (their reason goes to the test's output).
int RodarCaixas(int caixas, const std::function<void(int)>& trabalho) {
    int largada[2];
    if (pipe(largada) != 0) return caixas;
    std::vector<pid_t> filhos;
    for (int caixa = 0; caixa < caixas; ++caixa) {
        pid_t filho = fork();
        if (filho < 0) return caixas;
        if (filho == 0) {
            close(largada[1]);
            char sinal;
            int estado = read(largada[0], &sinal, 1) == 0 ? 0 : 2;  // the pipe's end: go
            try {
                if (estado == 0) trabalho(caixa);
            } catch (const std::exception& e) {
                std::fprintf(stderr, "caixa %d: %s\n", caixa, e.what());
                estado = 1;
            } catch (...) {
                estado = 1;
            }
            _exit(estado);  // the parent's cluster and files are not this process's to close
        }
        filhos.push_back(filho);
    }
    close(largada[0]);
    close(largada[1]);
    int falhas = 0;
    for (pid_t filho : filhos) {
        int estado = 0;
        waitpid(filho, &estado, 0);
        if (!WIFEXITED(estado) || WEXITSTATUS(estado) != 0) ++falhas;
    }
    return falhas;
}

class VariosCaixasTest : public DataTest {
  protected:
    // Several tills on one file run with the shared setting, whose lock wait is long enough
    // for the others' writes on a busy machine.
    ConfiguracaoDM1 Configuracao() const {
        ConfiguracaoDM1 configuracao = DataTest::Configuracao();
        configuracao.MultiUsuario = "S";
        return configuracao;
    }

    // Installs the database (file or server tables) before the tills start.
    void Instalar() {
        TDM1 dm(ui_, Configuracao());
        dm.AbrirProdutosEClientes();
        dm.PrepararProximosCodigos();
    }

    std::vector<TLinhaVenda> Venda(int caixa, int venda) {
        std::string numero = std::to_string(caixa) + "-" + std::to_string(venda);
        return {{"A" + numero, "ARROZ " + numero, "KG", "1,000", "5,00", "5,00"},
                {"B" + numero, "FEIJÃO " + numero, "KG", "2,000", "7,50", "15,00"}};
    }

    // (USUARIO, CODIGO1) of every VD row, with how many times each is there.
    std::map<std::pair<std::string, std::string>, int> LinhasVD(TDM1& dm) {
        std::map<std::pair<std::string, std::string>, int> linhas;
        TTable& vd = dm.TbVendas;
        vd.Open();
        for (vd.First(); !vd.Eof(); vd.Next())
            ++linhas[{vd.FieldByName("USUARIO").AsString(), vd.FieldByName("CODIGO1").AsString()}];
        return linhas;
    }
};

using VariosCaixasMotoresTest = NosDoisMotores<VariosCaixasTest>;
ZORV_NOS_DOIS_MOTORES(VariosCaixasMotoresTest);

TEST_P(VariosCaixasMotoresTest, ThreeTillsDrawingAtOnceGetDistinctCodes) {
    // The file's write lock makes every draw wait for the disk: fewer draws there.
    const int sorteios = NoServidor() ? 1000 : 150;
    Instalar();
    int falhas = RodarCaixas(kCaixas, [&](int caixa) {
        TDM1 dm(ui_, Configuracao());
        std::ofstream saida(home_.File("codigos" + std::to_string(caixa)));
        for (int i = 0; i < sorteios; ++i) saida << dm.CalcularCodigo() << "\n";
    });
    ASSERT_EQ(falhas, 0);
    std::set<std::string> codigos;
    int lidos = 0;
    for (int caixa = 0; caixa < kCaixas; ++caixa) {
        std::ifstream entrada(home_.File("codigos" + std::to_string(caixa)));
        for (std::string codigo; std::getline(entrada, codigo); ++lidos) {
            EXPECT_EQ(codigo.size(), 13u);
            codigos.insert(codigo);
        }
    }
    EXPECT_EQ(lidos, kCaixas * sorteios);
    EXPECT_EQ(codigos.size(), static_cast<size_t>(kCaixas * sorteios));
}

TEST_P(VariosCaixasMotoresTest, ThreeTillsStoringSalesAtOnceKeepEveryRowOnce) {
    const int vendas = NoServidor() ? 300 : 60;
    Instalar();
    int falhas = RodarCaixas(kCaixas, [&](int caixa) {
        TDM1 dm(ui_, Configuracao());
        std::string usuario = "CAIXA " + std::to_string(caixa);
        for (int venda = 0; venda < vendas; ++venda)
            MarcarVendaImpressa(dm, GravarVenda(dm, usuario, Venda(caixa, venda)), venda + 1, 0);
    });
    ASSERT_EQ(falhas, 0);
    TDM1 dm(ui_, Configuracao());
    auto linhas = LinhasVD(dm);
    EXPECT_EQ(linhas.size(), static_cast<size_t>(kCaixas * vendas * 2));
    // Every sale drew its own id, its rows point to it.
    TQuery q(dm.ABSDatabase1);
    q.SetSQL(
        "SELECT COUNT(*) AS N, COUNT(DISTINCT ID) AS D, "
        "(SELECT COUNT(DISTINCT VC_ID) FROM VD) AS R FROM VC WHERE SITUACAO = 'impresso'");
    q.Open();
    EXPECT_EQ(q.FieldByName("N").AsInteger(), kCaixas * vendas);
    EXPECT_EQ(q.FieldByName("D").AsInteger(), kCaixas * vendas);
    EXPECT_EQ(q.FieldByName("R").AsInteger(), kCaixas * vendas);
    for (int caixa = 0; caixa < kCaixas; ++caixa)
        for (int venda = 0; venda < vendas; ++venda)
            for (const TLinhaVenda& item : Venda(caixa, venda))
                EXPECT_EQ((linhas[{"CAIXA " + std::to_string(caixa), item.Codigo1}]), 1)
                    << item.Codigo1;
}

// A server of its own, since the test restarts it under the data module.
class ReinicioServidorTest : public DataTest {
  protected:
    ReinicioServidorTest() { ConfigurarServidorNoIni(IniFile(), servidor_.Conexao(), "postgres"); }

    ServidorPostgresTeste servidor_;
};

TEST_F(ReinicioServidorTest, RestartMidSaleKeepsOneRecordMarkedOnceTheServerTakesIt) {
    TDM1 dm(ui_, Configuracao());
    dm.AbrirProdutosEClientes();
    std::vector<TLinhaVenda> itens = {{"1", "ARROZ", "KG", "1,000", "5,00", "5,00"},
                                      {"2", "FEIJÃO", "KG", "2,000", "7,50", "15,00"}};

    // Restarted while the coupon prints: the record was committed before, and the mark of
    // the printed coupon reaches it on a new connection.
    {
        int64_t id = GravarVenda(dm, "OPERADOR", itens);
        servidor_.Parar();
        servidor_.Iniciar();
        MarcarVendaImpressa(dm, id, 1, 1);
        EXPECT_EQ(SituacaoVenda(dm, id), kSituacaoImpresso);
    }
    EXPECT_FALSE(dm.ABSDatabase1.InTransaction());
    EXPECT_EQ(dm.TbVendas.RecordCount(), 2);

    // Down for good when the coupon is done: the mark fails with the server's message and
    // the record stays "imprimindo", for the printer to settle once the server is back.
    {
        int64_t id = GravarVenda(dm, "OPERADOR", itens);
        servidor_.Parar();
        try {
            MarcarVendaImpressa(dm, id, 2, 2);
            FAIL() << "marked with the server down";
        } catch (const EDatabaseError& e) {
            EXPECT_NE(std::string(e.what()).find("servidor de banco de dados"), std::string::npos)
                << e.what();
        }
        servidor_.Iniciar();
        EXPECT_EQ(SituacaoVenda(dm, id), kSituacaoImprimindo);
    }
    EXPECT_FALSE(dm.ABSDatabase1.InTransaction());
    dm.TbVendas.Close();
    dm.TbVendas.Open();
    EXPECT_EQ(dm.TbVendas.RecordCount(), 4);  // the next action connects again

    // Restarted between two sales: the next sale reconnects and is stored once.
    servidor_.Parar();
    servidor_.Iniciar();
    GravarVenda(dm, "OPERADOR", itens);
    dm.TbVendas.Close();
    dm.TbVendas.Open();
    EXPECT_EQ(dm.TbVendas.RecordCount(), 6);

    // Down while the rows are being written: the sale raises the message and leaves nothing.
    dm.TbVendas.BeforePost = [&, feitas = 0](TTable& vd) mutable {
        dm.TbVendasBeforePost(vd);
        if (++feitas == 2) servidor_.Parar();
    };
    try {
        GravarVenda(dm, "OPERADOR", itens);
        FAIL() << "stored with the server down";
    } catch (const EDatabaseError& e) {
        EXPECT_NE(std::string(e.what()).find("servidor de banco de dados"), std::string::npos)
            << e.what();
    }
    servidor_.Iniciar();
    dm.TbVendas.BeforePost = [&](TTable& vd) { dm.TbVendasBeforePost(vd); };
    dm.TbVendas.Close();
    dm.TbVendas.Open();
    EXPECT_EQ(dm.TbVendas.RecordCount(), 6);
    EXPECT_FALSE(dm.ABSDatabase1.InTransaction());
    EXPECT_EQ(VendasImprimindo(dm, "").size(), 2u);  // the one unmarked, and the last one
}

}  // namespace
}  // namespace zorv::test
