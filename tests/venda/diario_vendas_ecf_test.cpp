// A till on a server of its own that the tests stop and start, selling on the printer
// emulator: with the server away the sales and their marks wait in the till's encrypted
// journal, the screen's status counts them, and they reach the server in order and once when
// it answers again, also after a restart of the program and after a sending cut between the
// server's commit and the journal's clean-up. The products known to the till still sell.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <optional>

#include "core/config_store.h"
#include "dados/diario_servidor.h"
#include "dados/diario_vendas.h"
#include "dados/query.h"
#include "dados/registro_venda.h"
#include "venda/resolucao_vendas.h"
#include "venda/produto_venda.h"
#include "venda/venda_finalizacao.h"
#include "support/caixa_ecf_teste.h"

namespace zorv::test {
namespace {

class DiarioVendasECF : public CaixaECFTeste {
  protected:
    DiarioVendasECF() { ConfigurarServidorNoIni(IniFile(), servidor_.Conexao(), "postgres"); }

    // The start of the program as the application makes it on a server: the tables (which
    // may fail with the server away), the journal, the printer.
    std::unique_ptr<Caixa> AbrirCaixa() {
        return CaixaECFTeste::AbrirCaixa([](TDM1& dm) {
            try {
                dm.AbrirProdutosEClientes();
            } catch (const EServidorInacessivel&) {
            }
            IniciarDiarioVendas(dm);
        });
    }
    TResultadoImpressao Imprimir(Caixa& caixa) { return CaixaECFTeste::Imprimir(caixa); }

    std::string NoServidor(TDM1& dm, const std::string& sql) {
        TQuery q(dm.ABSDatabase1);
        q.SetSQL(sql);
        q.Open();
        return q.Fields(0).AsString();
    }

    // Every coupon the printer issued is on the server once, "impresso", with its COO and its
    // two rows, the sales numbered in the order the coupons were printed.
    void ConferirServidor(TDM1& dm, int coupons) {
        EXPECT_EQ(NoServidor(dm, "SELECT COUNT(*) FROM VC WHERE SITUACAO = 'impresso'"),
                  std::to_string(coupons));
        EXPECT_EQ(NoServidor(dm, "SELECT COUNT(*) FROM VC"), std::to_string(coupons));
        EXPECT_EQ(NoServidor(dm, "SELECT COUNT(DISTINCT COO) FROM VC"), std::to_string(coupons));
        EXPECT_EQ(NoServidor(dm, "SELECT COUNT(*) FROM VD WHERE VC_ID IN (SELECT ID FROM VC)"),
                  std::to_string(2 * coupons));
        EXPECT_EQ(NoServidor(dm,
                             "SELECT COUNT(*) FROM VC A JOIN VC B ON A.ID < B.ID "
                             "WHERE A.COO > B.COO"),
                  "0");
        int emitidos = 0;
        for (const emulator::Document& d : emulador_->emulator().printer().state().documents)
            if (d.kind == emulator::DocKind::Coupon && !d.cancelled) ++emitidos;
        EXPECT_EQ(emitidos, coupons);
    }

    ServidorPostgresTeste servidor_;
};

TEST_F(DiarioVendasECF, ServidorParadoAntesDuranteEDepoisDoCupom) {
    std::unique_ptr<Caixa> caixa = AbrirCaixa();
    TDM1& dm = *caixa->dm;
    TDiarioVendas& diario = *dm.DiarioVendas;
    // The moment the server goes away; none: it is down before the sale begins.
    const std::optional<TPassoVenda> momentos[] = {
        std::nullopt,
        TPassoVenda::RegistroGravado,
        TPassoVenda::CupomAberto,
        TPassoVenda::CupomFechado,
        TPassoVenda::RegistroConcluido,
    };
    int vendas = 0;
    for (const std::optional<TPassoVenda>& momento : momentos) {
        SCOPED_TRACE(momento ? static_cast<int>(*momento) : -1);
        if (!momento) servidor_.Parar();
        caixa->aposPasso = [&, parado = false](TPassoVenda agora) mutable {
            if (momento && agora == *momento && !parado) {
                servidor_.Parar();
                parado = true;
            }
        };
        ASSERT_EQ(Imprimir(*caixa), TResultadoImpressao::Concluida);
        ++vendas;
        // Down after the sale was done: the next one goes to the journal.
        if (momento == TPassoVenda::RegistroConcluido) {
            EXPECT_EQ(diario.Pendentes(), 0);
            ASSERT_EQ(Imprimir(*caixa), TResultadoImpressao::Concluida);
            ++vendas;
        }
        EXPECT_EQ(diario.Pendentes(), 1);
        EXPECT_EQ(TextoSituacaoServidor(diario), "1 venda(s) aguardando o servidor");
        EXPECT_EQ(EnviarDiarioSeServidorResponde(dm), 0);  // still away: nothing goes
        servidor_.Iniciar();
        EXPECT_EQ(EnviarDiarioSeServidorResponde(dm), 1);
        EXPECT_EQ(TextoSituacaoServidor(diario), "");
        ConferirServidor(dm, vendas);
    }
    EXPECT_EQ(EnviarDiarioVendas(dm), 0);  // sent once
    ConferirServidor(dm, vendas);
    for (const ShownMessage& m : ui_.messages)  // nothing was said but the confirmations
        EXPECT_EQ(m.icon, MsgIcon::Confirmation) << m.text;
}

constexpr int kParouNoPasso = 42;

TEST_F(DiarioVendasECF, DiarioEnviadoEmOrdemDepoisDeReiniciarEReenvioNaoDuplica) {
    servidor_.Parar();
    {
        std::unique_ptr<Caixa> caixa = AbrirCaixa();
        EXPECT_EQ(TextoSituacaoServidor(*caixa->dm->DiarioVendas), kMsgProdutosDaCopia);
        ASSERT_EQ(Imprimir(*caixa), TResultadoImpressao::Concluida);
    }
    // The program killed once the coupon closed: its sale waits in the journal "imprimindo".
    const pid_t filho = fork();
    if (filho == 0) {
        std::unique_ptr<Caixa> caixa = AbrirCaixa();
        caixa->aposPasso = [](TPassoVenda agora) {
            if (agora == TPassoVenda::CupomFechado) _exit(kParouNoPasso);
        };
        Imprimir(*caixa);
        _exit(0);
    }
    int status = 0;
    waitpid(filho, &status, 0);
    ASSERT_EQ(WEXITSTATUS(status), kParouNoPasso);

    // Started again with the server still away: the printer settles the journal's sale.
    {
        std::unique_ptr<Caixa> caixa = AbrirCaixa();
        EXPECT_EQ(caixa->dm->DiarioVendas->Pendentes(), 2);
        ResolverVendasImprimindo(ui_, *caixa->dm, *caixa->ecf);
        EXPECT_TRUE(caixa->dm->DiarioVendas->VendasImprimindo("").empty());
        ASSERT_EQ(caixa->ecf->UltimoDocumentoECF()->COO > 0, true);
        EXPECT_TRUE(
            VendasImprimindo(*caixa->dm, caixa->ecf->UltimoDocumentoECF()->NumSerie).empty());
    }
    const std::string diario = home_.File(kArquivoDiarioVendas);
    const std::string copia = home_.File("copia-diario.abs");
    std::filesystem::copy_file(diario, copia);

    // Started with the server back: the journal goes at the start, in order.
    servidor_.Iniciar();
    {
        std::unique_ptr<Caixa> caixa = AbrirCaixa();
        EXPECT_EQ(caixa->dm->DiarioVendas->Pendentes(), 0);
        ConferirServidor(*caixa->dm, 2);
    }
    // As if the program died after the server's commits and before the journal lost them.
    std::filesystem::copy_file(copia, diario, std::filesystem::copy_options::overwrite_existing);
    {
        std::unique_ptr<Caixa> caixa = AbrirCaixa();
        EXPECT_EQ(caixa->dm->DiarioVendas->Pendentes(), 0);
        ConferirServidor(*caixa->dm, 2);
    }
}

TEST_F(DiarioVendasECF, ProdutosDaCopiaComServidorParadoEDiarioCifrado) {
    {
        std::unique_ptr<TDM1> dm = NewDM1();
        TTable& pr = dm->TbProdutos;
        pr.Open();
        for (const auto& [codigo, nome] :
             {std::pair{"789001", "ARROZ TIPO 1"}, std::pair{"789002", "FEIJÃO PRETO"}}) {
            pr.Append();
            pr.FieldByName("CODIGO1").SetAsString(codigo);
            pr.FieldByName("NOME").SetAsString(nome);
            pr.FieldByName("UNIDADE").SetAsString("KG");
            pr.FieldByName("PRCO_VSTA").SetAsFloat(6.5);
            pr.Post();
        }
    }
    std::unique_ptr<Caixa> caixa = AbrirCaixa();  // the copy is made at the start
    TDM1& dm = *caixa->dm;
    ASSERT_TRUE(BuscarProduto(dm, "789001"));  // seen this session
    EXPECT_EQ(TextoSituacaoServidor(*dm.DiarioVendas), "");

    servidor_.Parar();
    for (const char* codigo : {"789001", "789002"}) {
        std::optional<ProdutoVenda> produto = BuscarProduto(dm, codigo);
        ASSERT_TRUE(produto) << codigo;
        EXPECT_EQ(produto->PrcoVista, 6.5);
    }
    EXPECT_FALSE(BuscarProduto(dm, "789003"));
    EXPECT_EQ(TextoSituacaoServidor(*dm.DiarioVendas), kMsgProdutosDaCopia);
    // Another price sells, and the stored one is not asked about while the server is away.
    TVendaEmCurso venda;
    ItemAtual item{"789002", "KG", 1, 7.25, "FEIJÃO PRETO", "II"};
    ASSERT_TRUE(AdicionarItemAtual(dm, ui_, item, ParametrosItem{}, venda));
    EXPECT_TRUE(ui_.messages.empty());

    EXPECT_EQ(EnviarDiarioSeServidorResponde(dm), 0);
    EXPECT_EQ(TextoSituacaoServidor(*dm.DiarioVendas), kMsgProdutosDaCopia);
    // The server back: the timer's turn says so before any lookup.
    servidor_.Iniciar();
    EnviarDiarioSeServidorResponde(dm);
    EXPECT_EQ(TextoSituacaoServidor(*dm.DiarioVendas), "");
    ASSERT_TRUE(BuscarProduto(dm, "789002"));

    // The journal file cannot be read as a database without its key, nor read as text.
    const std::string bytes = ReadFile(home_.File(kArquivoDiarioVendas));
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(bytes.find("SQLite format 3"), std::string::npos);
    EXPECT_EQ(bytes.find("ARROZ TIPO 1"), std::string::npos);
    EXPECT_THROW(TDiarioVendas(home_.File(kArquivoDiarioVendas), "outra senha"), EDatabaseError);
}

}  // namespace
}  // namespace zorv::test
