// The report computed on its worker with a connection of its own, on both engines: the last
// period asked for is delivered with its figures, and a database the worker cannot open is
// delivered as its message.
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

#include "dados/data_fixture.h"
#include "relatorios/calculo_relatorios.h"
#include "relatorios/semana_vendas.h"

namespace zorv::test {
namespace {

// Collects what the worker delivers, and waits for a request's result.
class Entregas {
  public:
    std::function<void(TResultadoRelatorio)> Receptor() {
        return [this](TResultadoRelatorio r) {
            std::lock_guard<std::mutex> trava(mutex_);
            resultados_.push_back(std::move(r));
            sinal_.notify_all();
        };
    }
    std::vector<TResultadoRelatorio> AteOPedido(long long pedido) {
        std::unique_lock<std::mutex> trava(mutex_);
        const bool chegou = sinal_.wait_for(trava, std::chrono::seconds(30), [&] {
            return !resultados_.empty() && resultados_.back().Pedido == pedido;
        });
        EXPECT_TRUE(chegou);
        return resultados_;
    }

  private:
    std::mutex mutex_;
    std::condition_variable sinal_;
    std::vector<TResultadoRelatorio> resultados_;
};

class CalculoRelatorios : public DataTest {};
using CalculoRelatoriosMotores = NosDoisMotores<CalculoRelatorios>;
ZORV_NOS_DOIS_MOTORES(CalculoRelatoriosMotores);

TEST_P(CalculoRelatoriosMotores, DeliversTheLastPeriodAskedForInOrder) {
    std::unique_ptr<TDM1> dm = NewDM1();
    dm->AbrirProdutosEClientes();
    GravarSemana(dm->ABSDatabase1.Motor());
    Entregas entregas;
    TCalculoRelatorios calculo(dm->ABSDatabase1, entregas.Receptor());
    const long long semana = calculo.Pedir(PeriodoDasDatas("07/12/2026", "13/12/2026"));
    const long long dia = calculo.Pedir(PeriodoDasDatas("08/12/2026", "08/12/2026"));
    EXPECT_EQ(dia, semana + 1);
    const std::vector<TResultadoRelatorio> r = entregas.AteOPedido(dia);
    // The week's result may have been superseded before it started; it never comes after.
    ASSERT_LE(r.size(), 2u);
    if (r.size() == 2) {
        EXPECT_EQ(r[0].Pedido, semana);
        EXPECT_EQ(r[0].Relatorio.Totais.Vendas, 7);
    }
    const TResultadoRelatorio& ultimo = r.back();
    EXPECT_EQ(ultimo.Erro, "");
    EXPECT_EQ(ultimo.Relatorio.Totais.Vendas, 2);
    EXPECT_NEAR(ultimo.Relatorio.Totais.TotalLiquido, 52.00, 1e-9);
    ASSERT_EQ(ultimo.Vendas.size(), 2u);
    EXPECT_EQ(ultimo.Vendas[0].Id, 3);
}

TEST_F(CalculoRelatorios, ADatabaseTheWorkerCannotOpenIsDeliveredAsItsMessage) {
    TDatabase banco;
    banco.SetDatabaseFileName(home_.File("Dados/nao-existe.abs"));
    Entregas entregas;
    TCalculoRelatorios calculo(banco, entregas.Receptor());
    const long long pedido = calculo.Pedir(PeriodoDasDatas("07/12/2026", "13/12/2026"));
    const std::vector<TResultadoRelatorio> r = entregas.AteOPedido(pedido);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_NE(r[0].Erro, "");
    EXPECT_EQ(r[0].Relatorio.Totais.Vendas, 0);
}

}  // namespace
}  // namespace zorv::test
