#include "venda/venda_finalizacao.h"

#include <exception>
#include <optional>

#include "core/clock.h"
#include "core/descricao_impressora.h"
#include "core/number_format.h"
#include "core/trim.h"
#include "core/ui_services.h"
#include "dados/registro_venda.h"
#include "cadastros/verifica_cnpj_cpf.h"
#include "fiscal/ecf.h"
#include "venda/resolucao_vendas.h"

namespace zorv {
namespace {

constexpr const char* kCodigosFormaPagamento[] = {"01", "02", "03", "04", "05", "06", "07"};

bool FormaPagamentoValida(const std::string& forma) {
    for (const char* codigo : kCodigosFormaPagamento)
        if (forma.compare(0, 2, codigo) == 0 && forma.size() >= 2) return true;
    return false;
}

// The hourglass stays up for the click and goes whatever happens.
class Ampulheta {
  public:
    explicit Ampulheta(UIServices& ui) : ui_(ui) { ui_.SetHourglass(true); }
    ~Ampulheta() { ui_.SetHourglass(false); }
    Ampulheta(const Ampulheta&) = delete;
    Ampulheta& operator=(const Ampulheta&) = delete;

  private:
    UIServices& ui_;
};

void Informar(UIServices& ui, const std::string& texto) {
    ui.MessageBox(texto, MsgIcon::Information, MsgButtons::OK);
}

// The VD rows of the items, as the lists show them.
std::vector<TLinhaVenda> LinhasDaVenda(const std::vector<ItemVenda>& itens) {
    std::vector<TLinhaVenda> linhas;
    for (const ItemVenda& item : itens)
        linhas.push_back({item.Codigo, item.Descricao, item.Unidade, item.Quantidade,
                          item.VlrUnitario, item.VlrTotal});
    return linhas;
}

void Passo(const TObservadorPassos& aposPasso, TPassoVenda passo) {
    if (aposPasso) aposPasso(passo);
}

// The payment form's name without its code: "01- DINHEIRO" gives "DINHEIRO".
std::string NomeFormaPagamento(const std::string& forma) {
    std::string nome = forma.size() > 2 ? forma.substr(2) : "";
    while (!nome.empty() && (nome[0] == '-' || nome[0] == ' ')) nome.erase(0, 1);
    return Trim(nome);
}

TVendaRegistro RegistroDaVenda(const std::string& usuario, const TVendaNaTela& tela, bool fiscal,
                               TDateTime agora) {
    const TotaisVenda& totais = tela.Venda.Totais;
    TVendaRegistro r;
    r.Data = agora;
    // Texts cut to their columns: the server refuses a longer one, and with it the sale.
    r.Usuario = PrimeirosCaracteres(usuario, 40);
    r.CNPJCPF = PrimeirosCaracteres(TFiscECF::DocumentoSemPontuacao(tela.CPFCNPJ), 14);
    r.FormaPagto = tela.FormaPagamento.substr(0, 2);
    r.FormaPagtoNome = PrimeirosCaracteres(NomeFormaPagamento(tela.FormaPagamento), 40);
    r.TotalBruto = totais.TotalGeral.ToDouble();
    r.Desconto = totais.Desconto.ToDouble();
    r.TotalLiqu = totais.VlrLiquido.ToDouble();
    r.ValorPago = totais.VlrPago.ToDouble();
    r.Troco = TrocoDaVenda(totais).ToDouble();
    r.Documento = fiscal ? kDocumentoCupom : kDocumentoOrcamento;
    return r;
}

// The document printed: the record says so. The engine refusing it now cannot undo the print:
// the sale counts as done, the operator is told, and the printer settles it at the next sale.
void ConcluirRegistro(UIServices& ui, TDM1& dm, const TVendaRegistro& registro, int64_t coo,
                      int64_t ccf) {
    try {
        MarcarVendaImpressa(dm, registro.Id, coo, ccf);
    } catch (const std::exception& e) {
        ui.MessageBox(std::string(kMsgImpressaSemGravar) + e.what(), MsgIcon::Error,
                      MsgButtons::OK);
    }
}

// A document that was never printed takes its record back; a coupon that was opened and
// cancelled keeps it as "cancelado". A failure there is shown, since the screen keeps the
// sale either way and the printer settles the record at the next sale.
void EncerrarRegistro(UIServices& ui, TDM1& dm, const TVendaRegistro& registro, bool cancelado) {
    try {
        if (cancelado)
            MarcarVendaCancelada(dm, registro.Id);
        else
            ApagarVenda(dm, registro.Id);
    } catch (const std::exception& e) {
        ui.MessageBox(e.what(), MsgIcon::Error, MsgButtons::OK);
    }
}

// How far the coupon got: a failure at the close may come after the printer closed it.
enum class Etapa { Abertura, Itens, Fechamento };

void CupomFiscal(UIServices& ui, const TMainSettings& settings, const TVendaNaTela& tela,
                 TImpressoraVenda& ecf, const TObservadorPassos& aposPasso, Etapa& etapa) {
    const TotaisVenda& totais = tela.Venda.Totais;
    etapa = Etapa::Abertura;
    ecf.AbrirCupomECF(tela.CPFCNPJ, tela.NomeCliente);
    etapa = Etapa::Itens;
    Passo(aposPasso, TPassoVenda::CupomAberto);
    for (const ItemVenda& item : tela.Venda.Itens()) {
        const std::string descricao = DescricaoParaImpressora(item.Descricao);
        ecf.VenderItemECF(item.Codigo, descricao, item.Aliquota, item.Quantidade, item.VlrUnitario,
                          item.Unidade, "$", "00000000");
        Passo(aposPasso, TPassoVenda::ItemVendido);
        if (tela.ExibirMsgItem)
            Informar(ui, "Comando para impressão do Item: \r" + descricao + "\r enviado.");
    }
    ecf.SubtotalizarCupomECF(totais.Desconto > Money() ? "D" : "A",
                             FloatToStr(totais.Desconto.ToDouble()));
    Passo(aposPasso, TPassoVenda::CupomSubtotalizado);
    if (totais.VlrPago > Money()) {
        ecf.EfetuarPagamentoECF(tela.FormaPagamento.substr(0, 2), "DINHEIRO",
                                FloatToStr(totais.VlrPago.ToDouble()));
        Passo(aposPasso, TPassoVenda::PagamentoEfetuado);
    }
    etapa = Etapa::Fechamento;
    ecf.FecharCupomECF(settings.MensagemPromocional);
    Passo(aposPasso, TPassoVenda::CupomFechado);
}

}  // namespace

bool LiberarImpressora(UIServices& ui, TImpressoraVenda& ecf, bool avisarSemResposta) {
    std::string erro;
    const std::optional<TSituacaoCupom> situacao = ecf.SituacaoCupomECF(&erro);
    if (!situacao) return true;
    switch (*situacao) {
        case TSituacaoCupom::Livre:
            return true;
        case TSituacaoCupom::BloqueadaPorZ:
            if (avisarSemResposta) ui.MessageBox(kMsgReducaoZEmitida, MsgIcon::Warning);
            return false;
        case TSituacaoCupom::Desconhecida:
            if (avisarSemResposta) ui.MessageBox(erro, MsgIcon::Error, MsgButtons::OK);
            return false;
        case TSituacaoCupom::Aberto:
            break;
    }
    if (ui.MessageBox(kMsgCupomAbertoAntes, MsgIcon::Confirmation, MsgButtons::YesNo) !=
        MsgAnswer::Yes)
        return false;
    try {
        ecf.CancelarCupomECF();
    } catch (const std::exception& e) {
        ui.MessageBox(e.what(), MsgIcon::Error, MsgButtons::OK);
        return false;
    }
    Informar(ui, kMsgCupomAbertoCancelado);
    return true;
}

namespace {

// What a coupon that failed half-way became: issued, cancelled, never opened, or not known
// while the printer does not answer.
enum class Desfecho { Emitido, Cancelado, NaoEmitido, Desconhecido };

Desfecho CancelarAberto(UIServices& ui, TImpressoraVenda& ecf, const std::string& causa) {
    try {
        ecf.CancelarCupomECF();
        Informar(ui, causa + "\r\r" + kMsgCupomAbertoCancelado + "\r" + kMsgVendaContinuaNaTela);
        return Desfecho::Cancelado;
    } catch (const std::exception& e) {
        ui.MessageBox(causa + "\r\rO cupom fiscal ficou aberto e não pôde ser " +
                          "cancelado: " + e.what() + "\r" + kMsgVendaContinuaNaTela,
                      MsgIcon::Error, MsgButtons::OK);
        return Desfecho::Desconhecido;
    }
}

Desfecho SemResposta(UIServices& ui, const std::string& causa, const std::string& erro) {
    ui.MessageBox(causa + "\r\rNão foi possível consultar a impressora: " + erro +
                      "\rA venda continua na tela. Quando a impressora voltar, ela será " +
                      "conferida antes de imprimir de novo.",
                  MsgIcon::Error, MsgButtons::OK);
    return Desfecho::Desconhecido;
}

Desfecho TratarDesfecho(UIServices& ui, TDesfechoCupom desfecho, TImpressoraVenda& ecf,
                        const std::string& causa) {
    switch (desfecho) {
        case TDesfechoCupom::Aberto:
            return CancelarAberto(ui, ecf, causa);
        case TDesfechoCupom::Emitido:
            Informar(ui, kMsgCupomEmitidoSemConfirmacao);
            return Desfecho::Emitido;
        case TDesfechoCupom::Cancelado:
            Informar(ui, causa + "\r\r" + kMsgVendaContinuaNaTela);
            return Desfecho::Cancelado;
        case TDesfechoCupom::NaoEmitido:
            break;
    }
    Informar(ui, causa + "\r\r" + kMsgVendaContinuaNaTela);
    return Desfecho::NaoEmitido;
}

// After a coupon failed half-way: asks the printer how it was left, cancels a coupon left
// open and tells the operator.
Desfecho RecuperarCupom(UIServices& ui, TImpressoraVenda& ecf, const TVendaRegistro& registro,
                        Etapa etapa, const std::string& causa) {
    if (registro.COO > 0) {
        // The numbers were read before the coupon: the printer tells what became of it.
        try {
            if (const std::optional<TUltimoDocumento> doc = ecf.UltimoDocumentoECF())
                return TratarDesfecho(ui, DesfechoDoCupom(registro, *doc), ecf, causa);
        } catch (const std::exception& e) {
            return SemResposta(ui, causa, e.what());
        }
    }
    std::string erro;
    const std::optional<TSituacaoCupom> situacao = ecf.SituacaoCupomECF(&erro);
    if (!situacao) {
        Informar(ui, kMsgConfiraCupom);
        return Desfecho::Desconhecido;
    }
    switch (*situacao) {
        case TSituacaoCupom::Aberto:
            return CancelarAberto(ui, ecf, causa);
        case TSituacaoCupom::Livre:
        case TSituacaoCupom::BloqueadaPorZ:
            if (etapa == Etapa::Fechamento) {
                Informar(ui, kMsgCupomEmitidoSemConfirmacao);
                return Desfecho::Emitido;
            }
            Informar(ui, causa + "\r\r" + kMsgVendaContinuaNaTela);
            // Opened and no longer open: the printer cancelled it.
            return etapa == Etapa::Abertura ? Desfecho::NaoEmitido : Desfecho::Cancelado;
        case TSituacaoCupom::Desconhecida:
            break;
    }
    return SemResposta(ui, causa, erro);
}

// Settles the sales the printer left unknown before a new one is printed. True when the sale
// on the screen turned out issued: the operator is told and the screen is cleared.
bool ResolverAntesDeImprimir(UIServices& ui, TDM1& dm, TImpressoraVenda& ecf,
                             const TVendaNaTela& tela, bool& recusada) {
    recusada = false;
    const std::string chave = tela.ChaveVenda ? *tela.ChaveVenda : "";
    TDesfechoCupom desfecho = TDesfechoCupom::NaoEmitido;
    int64_t coo = 0;
    try {
        // A printer that keeps no numbers settles nothing, and the key stays for later.
        if (!ResolverVendasImprimindo(ui, dm, ecf, chave, &desfecho, &coo)) return false;
    } catch (const std::exception& e) {
        ui.MessageBox(e.what(), MsgIcon::Error, MsgButtons::OK);
        recusada = true;
        return false;
    }
    if (tela.ChaveVenda) tela.ChaveVenda->clear();
    if (coo == 0 || desfecho != TDesfechoCupom::Emitido) return false;
    Informar(ui, std::string(kMsgCupomJaEmitido) + " (" + TextoCOO(coo) + ").");
    return true;
}

}  // namespace

std::string DescricaoParaImpressora(const std::string& descricao) {
    return TirarCaracteresEspeciais(PrimeirosCaracteres(descricao, 25), true);
}

bool DocumentoConsumidorValido(const std::string& cpfCnpj) {
    // The punctuation the printer component removes before sending the document.
    const std::string digitos = TFiscECF::DocumentoSemPontuacao(cpfCnpj);
    if (digitos.empty()) return Trim(cpfCnpj).empty();
    if (digitos.find_first_not_of("0123456789") != std::string::npos) return false;
    return TVerificaCnpjCpf(digitos).Verificar();
}

TResultadoImpressao BitBtnImprimeCupomClick(
    TDM1& dm, UIServices& ui, const Clock& relogio, const TMainSettings& settings,
    const std::string& usuario, const TVendaNaTela& tela, TImpressoraVenda& ecf,
    const std::function<void(const TOrcamento&, bool visualizar)>& imprimirOrcamento,
    const std::function<void()>& aoConfirmar, const TObservadorPassos& aposPasso) {
    const TotaisVenda& totais = tela.Venda.Totais;
    if (totais.TotalGeral < totais.Desconto) {
        ui.MessageBox(kMsgDescontoMaior, MsgIcon::Error, MsgButtons::OK);
        return TResultadoImpressao::DescontoInvalido;
    }
    if (totais.Desconto < Money()) {
        ui.MessageBox(kMsgDescontoNegativo, MsgIcon::Error, MsgButtons::OK);
        return TResultadoImpressao::DescontoInvalido;
    }
    if (!FormaPagamentoValida(tela.FormaPagamento)) {
        Informar(ui, kMsgSelecioneFormaPagamento);
        return TResultadoImpressao::Recusada;
    }
    const bool fiscal = settings.UtilizaImpressoraFiscal;
    if (fiscal) {
        // What the printer would refuse half-way through is refused before it opens anything.
        if (tela.Venda.Quantidade() == 0) {
            Informar(ui, kMsgNenhumItem);
            return TResultadoImpressao::Recusada;
        }
        if (!DocumentoConsumidorValido(tela.CPFCNPJ)) {
            ui.MessageBox(kMsgCPFCNPJInvalido, MsgIcon::Error, MsgButtons::OK);
            return TResultadoImpressao::CPFCNPJInvalido;
        }
        if (totais.VlrPago < totais.VlrLiquido) {
            ui.MessageBox(kMsgValorPagoMenor, MsgIcon::Error, MsgButtons::OK);
            return TResultadoImpressao::PagamentoInvalido;
        }
    }
    if (ui.MessageBox(kMsgConfirmaImpressao, MsgIcon::Confirmation, MsgButtons::YesCancel) !=
        MsgAnswer::Yes)
        return TResultadoImpressao::Recusada;
    if (aoConfirmar) aoConfirmar();

    Ampulheta ampulheta(ui);
    TVendaRegistro registro = RegistroDaVenda(usuario, tela, fiscal, relogio.Now());
    if (fiscal) {
        try {
            ecf.VerificarVendaECF(tela);
        } catch (const std::exception& e) {
            ui.MessageBox(e.what(), MsgIcon::Error, MsgButtons::OK);
            return TResultadoImpressao::Recusada;
        }
        bool recusada = false;
        if (ResolverAntesDeImprimir(ui, dm, ecf, tela, recusada))
            return TResultadoImpressao::Concluida;
        if (recusada) return TResultadoImpressao::Recusada;
        if (!LiberarImpressora(ui, ecf, true)) return TResultadoImpressao::Recusada;
        // The numbers the coupon is about to take, and the printer it goes to.
        try {
            if (const std::optional<TUltimoDocumento> doc = ecf.UltimoDocumentoECF()) {
                registro.COO = doc->COO + 1;
                registro.CCF = doc->CCF > 0 ? doc->CCF + 1 : 0;
                registro.NumSerie = doc->NumSerie;
            }
        } catch (const std::exception& e) {
            ui.MessageBox(e.what(), MsgIcon::Error, MsgButtons::OK);
            return TResultadoImpressao::Recusada;
        }
    }

    // Committed before the printer is reached: whatever happens to the program or the machine
    // from here on, the record is there for the printer to settle.
    GravarVendaImprimindo(dm, registro, LinhasDaVenda(tela.Venda.Itens()));
    Passo(aposPasso, TPassoVenda::RegistroGravado);

    if (fiscal) {
        Etapa etapa = Etapa::Abertura;
        try {
            CupomFiscal(ui, settings, tela, ecf, aposPasso, etapa);
        } catch (const std::exception& e) {
            switch (RecuperarCupom(ui, ecf, registro, etapa, e.what())) {
                case Desfecho::Emitido:
                    break;
                case Desfecho::Cancelado:
                    EncerrarRegistro(ui, dm, registro, true);
                    return TResultadoImpressao::NaoImpressa;
                case Desfecho::NaoEmitido:
                    EncerrarRegistro(ui, dm, registro, false);
                    return TResultadoImpressao::NaoImpressa;
                case Desfecho::Desconhecido:
                    // Settled from the printer when it answers again.
                    if (tela.ChaveVenda) *tela.ChaveVenda = registro.Chave;
                    return TResultadoImpressao::NaoImpressa;
            }
        }
        int64_t coo = registro.COO, ccf = registro.CCF;
        try {
            if (const std::optional<TUltimoDocumento> doc = ecf.UltimoDocumentoECF()) {
                if (doc->COO > 0) coo = doc->COO;
                if (doc->CCF > 0) ccf = doc->CCF;
            }
        } catch (const std::exception&) {  // the numbers taken before the coupon stand
        }
        ConcluirRegistro(ui, dm, registro, coo, ccf);
        Passo(aposPasso, TPassoVenda::RegistroConcluido);
        return TResultadoImpressao::Concluida;
    }

    TOrcamento orcamento = MontarOrcamento(settings, tela.Venda.Itens(), totais, relogio.Now());
    try {
        imprimirOrcamento(orcamento, settings.VisualizarCupomNaoFiscal);
    } catch (const std::exception& e) {
        // Nothing printed: the record goes and the sale stays on the screen for another try.
        ui.MessageBox(std::string(e.what()) + "\r\r" + kMsgVendaContinuaNaTela, MsgIcon::Error,
                      MsgButtons::OK);
        EncerrarRegistro(ui, dm, registro, false);
        return TResultadoImpressao::NaoImpressa;
    }
    ConcluirRegistro(ui, dm, registro, 0, 0);
    Passo(aposPasso, TPassoVenda::RegistroConcluido);
    return TResultadoImpressao::Concluida;
}

}  // namespace zorv
