#include "dados/diario_servidor.h"

#include "dados/diario_vendas.h"
#include "dados/dm1.h"
#include "engines/motor_postgres.h"

namespace zorv {
namespace {

// Seconds the timer waits for the server before leaving the journal for its next turn.
constexpr int kSegundosPergunta = 2;

// The journal's state of a sale, put on its row of the server (every step is idempotent, so
// an entry sent twice ends the same).
void AplicarSituacao(TDM1& dm, int64_t id, const TVendaRegistro& venda) {
    if (venda.Situacao == kSituacaoImpresso)
        MarcarVendaImpressa(dm, id, venda.COO, venda.CCF);
    else if (venda.Situacao == kSituacaoCancelado)
        MarcarVendaCancelada(dm, id);
    else if (venda.Situacao == kSituacaoApagada)
        ApagarVenda(dm, id);
}

void EnviarEntrada(TDM1& dm, const TDiarioVendas::TEntrada& entrada) {
    int64_t id = entrada.IdServidor;
    if (id == 0) {
        TVendaRegistro noServidor;
        // Taken by the server before the journal learnt it (a commit whose answer was lost,
        // or a removal from the journal that never happened): it is not written again.
        if (LerVenda(dm, entrada.Venda.Chave, noServidor)) {
            id = noServidor.Id;
        } else {
            if (entrada.Venda.Situacao == kSituacaoApagada) return;
            TVendaRegistro venda = entrada.Venda;
            GravarVendaComoEsta(dm, venda, entrada.Linhas);
            return;
        }
    }
    AplicarSituacao(dm, id, entrada.Venda);
}

}  // namespace

int EnviarDiarioVendas(TDM1& dm) {
    TDiarioVendas* diario = dm.DiarioVendas.get();
    if (!diario || diario->Enviando) return 0;
    struct Envio {
        TDiarioVendas& d;
        explicit Envio(TDiarioVendas& diario) : d(diario) { d.Enviando = true; }
        ~Envio() { d.Enviando = false; }
    } envio(*diario);
    int enviadas = 0;
    try {
        while (std::optional<TDiarioVendas::TEntrada> entrada = diario->Primeira()) {
            EnviarEntrada(dm, *entrada);
            diario->Remover(entrada->Seq);
            ++enviadas;
        }
        diario->Recusa.clear();
    } catch (const EServidorInacessivel&) {  // the rest waits for the server's return
    } catch (const EDatabaseError& e) {
        diario->Recusa = e.what();
    }
    return enviadas;
}

int EnviarDiarioSeServidorResponde(TDM1& dm) {
    TDiarioVendas* diario = dm.DiarioVendas.get();
    if (!diario || (!diario->UsandoCopiaProdutos && diario->Vazio())) return 0;
    const auto& servidor = dm.ABSDatabase1.Servidor();
    if (servidor && !ServidorResponde(*servidor, kSegundosPergunta)) return 0;
    diario->UsandoCopiaProdutos = false;  // the next lookup reaches the server again
    return EnviarDiarioVendas(dm);
}

void IniciarDiarioVendas(TDM1& dm) {
    if (!dm.ABSDatabase1.Servidor()) return;
    dm.AbrirDiarioVendas();
    try {
        EnviarDiarioVendas(dm);
        AtualizarCopiaProdutos(dm);
    } catch (const EServidorInacessivel&) {
        dm.DiarioVendas->UsandoCopiaProdutos = true;
    }
}

int AtualizarCopiaProdutos(TDM1& dm) {
    TDiarioVendas* diario = dm.DiarioVendas.get();
    if (!diario) return 0;
    auto leitura = dm.ABSDatabase1.Motor().Preparar(
        "SELECT CODIGO1, NOME, UNIDADE, ALIQ_ECF, PRCO_VSTA, PRCO_PRZO FROM PR "
        "WHERE CODIGO1 IS NOT NULL AND CODIGO1 <> ''");
    std::vector<TProdutoCopia> produtos;
    while (leitura->Step())
        produtos.push_back({leitura->ColumnText(0), leitura->ColumnText(1), leitura->ColumnText(2),
                            leitura->ColumnText(3), leitura->ColumnDouble(4),
                            leitura->ColumnDouble(5)});
    diario->SubstituirProdutos(produtos);
    return static_cast<int>(produtos.size());
}

}  // namespace zorv
