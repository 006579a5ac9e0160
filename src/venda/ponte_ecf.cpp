/*
 * Carries the sale's coupon operations to the fiscal printer component, turning the screen's texts
 * into the codes and numbers it takes. Calls to the printer go through NaImpressora, which can
 * activate it first and refreshes the window's connection label whether the call succeeds or
 * raises. Most coupon operations do nothing when Utiliza() is false. ConectarECF applies the
 * settings before activating; the settings, the list of aliquot indices and the label belong to
 * the window and are reached through `janela_`.
 */
#include "venda/ponte_ecf.h"

#include "core/number_format.h"
#include "core/ui_services.h"
#include "fiscal/ecf.h"
#include "venda/venda_em_curso.h"
#include "venda/venda_finalizacao.h"

namespace zorv {
namespace {

// COM ports by the number of the ECF_Porta setting; anything else keeps the component's.
struct PortaECF {
    const char* numero;
    const char* porta;
};
constexpr PortaECF kPortas[] = {{"1", "COM1"}, {"2", "COM2"}, {"3", "COM3"}, {"4", "COM4"}};

constexpr char kIndicesFixos[] = "II, NN, FF, SI, SN, SF";

// Empty or unreadable text becomes 0 instead of raising.
double Numero(const std::string& texto) {
    return StrToFloatDef(texto, 0);
}

// A percentage setting read as a whole number; anything else counts as 0.
double Percentual(const std::string& texto) {
    return static_cast<double>(StrToIntDef(texto, 0));
}

}  // namespace

std::string AliquotaParaImpressora(const std::string& codigo) {
    // "01" becomes "T01"; "II", "10" and "00" pass unchanged. Only the first two characters are
    // kept, so "0712" becomes "T07".
    if (codigo.size() >= 2 && codigo[0] == '0' && codigo[1] >= '1' && codigo[1] <= '9')
        return "T" + codigo.substr(0, 2);
    return codigo;
}

TECF::TECF(TFiscECF& FiscECF1, TJanelaECF janela, UIServices& ui)
    : fisc_(FiscECF1), janela_(std::move(janela)), ui_(ui) {}

void TECF::DesativarECF() {
    if (fisc_.Ativo()) fisc_.Desativar();
}

// Runs the checks in the order consumer, items, payment; the first one that raises ends the whole
// verification.
void TECF::VerificarVendaECF(const TVendaNaTela& tela) {
    VerificarConsumidorECF(tela.CPFCNPJ, tela.NomeCliente);
    for (const ItemVenda& item : tela.Venda.Itens())
        VerificarItemECF(item.Codigo, DescricaoParaImpressora(item.Descricao), item.Aliquota,
                         item.Quantidade, item.VlrUnitario, item.Unidade);
    const TotaisVenda& totais = tela.Venda.Totais;
    // With nothing paid there is no payment to check. The form's first two characters are its
    // index: "03- CARTÃO DÉBITO" gives "03".
    if (totais.VlrPago > Money())
        VerificarPagamentoECF(tela.FormaPagamento.substr(0, 2),
                              FloatToStr(totais.VlrPago.ToDouble()));
}

void TECF::MostrarConexao() {
    if (janela_.LbelConexaoImpressora)
        janela_.LbelConexaoImpressora(fisc_.Ativo() ? kImpressoraConectada
                                                    : kImpressoraDesconectada);
}

template <class Acao>
void TECF::NaImpressora(Acao&& acao, bool reativar) {
    // Activation is inside the try so that its failure, too, updates the label before the error
    // goes on to the caller.
    try {
        if (reativar) Reativar();
        acao();
    } catch (...) {
        MostrarConexao();
        throw;
    }
    MostrarConexao();
}

void TECF::Reativar() {
    // The total rule is read only on a fresh activation; calls on an already active printer keep
    // the one known.
    if (!fisc_.Ativo()) {
        fisc_.Ativar();
        LerRegraTotalItem();
    }
}

void TECF::LerRegraTotalItem() {
    if (!fisc_.Ativo()) return;
    // A failure here is absorbed, so a printer that cannot tell its rule still counts as
    // activated.
    try {
        regraTotal_ =
            fisc_.Arredonda() ? TRegraTotalItem::ArredondarABNT : TRegraTotalItem::Truncar;
    } catch (const std::exception&) {  // the printer's default until it says otherwise
        regraTotal_ = TRegraTotalItem::Truncar;
    }
}

// Model, decimals, operator and port must be set before the NaImpressora call below, which works
// with them. The default aliquot is copied here, so a later change of that setting reaches the
// items only at the next connection, while settings read through `janela_.Settings` apply at once.
void TECF::ConectarECF() {
    const TMainSettings& s = *janela_.Settings;
    porta_ = s.ECF_Porta;
    modelo_ = s.ImprFiscal;
    mensagemPromocional_ = s.MensagemPromocional;
    aliqPadrao_ = s.AliqPadrECF;

    // The setting names the model as the enumeration does ("ecfBematech"); a name that
    // matches none leaves the model as it was.
    for (int i = 0; i < kQuantidadeModelos; ++i) {
        auto modelo = static_cast<TFiscECFModelo>(i);
        if (ModeloNome(modelo) == modelo_) fisc_.SetModelo(modelo);
    }
    fisc_.SetDecimaisPreco(s.Empresa_QtdeDecimais);
    fisc_.SetOperador(s.Empresa_UsuarioAtual);
    for (const PortaECF& p : kPortas)
        if (porta_ == p.numero) fisc_.SetPorta(p.porta);

    // The empty action leaves just the activation and the refresh of the label.
    NaImpressora([] {});
    // A list the window already holds is kept; it is read from the printer only when empty.
    if (fisc_.Ativo() && Utiliza() && janela_.IndicesAliquotas->empty())
        CarregarIndicesAliquotasImpressora();
}

void TECF::CarregarIndicesAliquotasImpressora() {
    if (!Utiliza()) return;
    fisc_.CarregaAliquotas();
    std::string lista = kIndicesFixos;
    // The fixed indices come first, then those the printer reported; with none reported the list
    // is the fixed ones alone. It replaces the window's list as a whole.
    for (int i = 0; i < fisc_.Aliquotas().Count(); ++i) lista += ", " + fisc_.Aliquotas()[i].Indice;
    *janela_.IndicesAliquotas = lista;
}

void TECF::AbrirCupomECF(const std::string& CPF_CNPJ, const std::string& Nome) {
    // Activated whatever the switch says.
    NaImpressora([&] {
        if (Utiliza()) fisc_.AbreCupom(CPF_CNPJ, Nome, "", false);
    });
}

void TECF::VenderItemECF(const std::string& Codigo, const std::string& Descricao,
                         const std::string& Aliquota, const std::string& Qtd,
                         const std::string& ValorUnitario, const std::string& Unidade,
                         const std::string& TipoDescontoAcrescimo,
                         const std::string& ValorDescontoAcrescimo) {
    if (!Utiliza()) return;
    const std::string recebida = Aliquota;
    // The aliquot sent may differ from the one received; `recebida` keeps the original for the
    // search and the warning below.
    const std::string aliquota = AliquotaDoItem(Aliquota);

    // The same cut as in VerificarItemECF, so the check and the sale present the same code.
    const std::string codigo = PrimeirosCaracteres(Codigo, 13);
    const double desconto = Numero(ValorDescontoAcrescimo);
    // Without a discount, or with an unreadable one, the type is forced to "%" whatever the caller
    // passed.
    const std::string tipo = desconto == 0 ? "%" : TipoDescontoAcrescimo;

    const std::string& indices = *janela_.IndicesAliquotas;
    // An empty code is never found, so items that took the default are warned about too.
    if (recebida.empty() || indices.find(recebida) == std::string::npos)
        ui_.MessageBox("Este item está usando índice de alíquota: " + recebida +
                           "\r   não cadastrado na impressora fiscal:\r" + codigo + "-" +
                           Descricao + "\r\rÍndices cadastrados:\r" + indices,
                       MsgIcon::Information, MsgButtons::OK);

    NaImpressora([&] {
        fisc_.VendeItem(codigo, Descricao, aliquota, Numero(Qtd), Numero(ValorUnitario), desconto,
                        Unidade, tipo, "D", -1);
    });
}

// Falls back in order: the item's own aliquot, the default when the setting allows it, then "II".
// An empty one with the setting on and a default of "02" gives "T02"; with the setting off it
// gives "II".
std::string TECF::AliquotaDoItem(const std::string& Aliquota) const {
    std::string aliquota = Aliquota;
    if (aliquota.empty() && janela_.Settings->UsarAliqPadraoQuandoProdForZero)
        aliquota = aliqPadrao_;
    if (aliquota.empty()) aliquota = "II";
    return AliquotaParaImpressora(aliquota);
}

void TECF::VerificarItemECF(const std::string& Codigo, const std::string& Descricao,
                            const std::string& Aliquota, const std::string& Qtd,
                            const std::string& ValorUnitario, const std::string& Unidade) {
    if (!Utiliza()) return;
    NaImpressora([&] {
        // Checked with a discount of 0, whatever discount the sale will give; the aliquot is
        // resolved exactly as VenderItemECF resolves it.
        fisc_.VerificaItem(PrimeirosCaracteres(Codigo, 13), Descricao, AliquotaDoItem(Aliquota),
                           Numero(Qtd), Numero(ValorUnitario), 0, Unidade, "%", "D");
    });
}

void TECF::VerificarPagamentoECF(const std::string& CodFormaPagto, const std::string& Valor) {
    if (!Utiliza()) return;
    NaImpressora([&] { fisc_.VerificaPagamento(CodFormaPagto, Numero(Valor)); });
}

void TECF::VerificarConsumidorECF(const std::string& CPF_CNPJ, const std::string& Nome) {
    if (!Utiliza()) return;
    NaImpressora([&] { fisc_.VerificaConsumidor(CPF_CNPJ, Nome, ""); });
}

void TECF::SubtotalizarCupomECF(const std::string& DescontoAcrescimo, const std::string& Valor) {
    if (!Utiliza()) return;
    // Everything not marked "A" is a discount; "-" before a negative text makes it no number.
    const double valor = DescontoAcrescimo == "A" ? Numero(Valor) : Numero("-" + Valor);
    NaImpressora([&] { fisc_.SubtotalizaCupom(valor, ""); });
}

void TECF::EfetuarPagamentoECF(const std::string& CodFormaPagto, const std::string& Observacao,
                               const std::string& Valor) {
    if (!Utiliza()) return;
    NaImpressora([&] {
        // "S" asks for a linked voucher where the payment form allows one: cash never does,
        // and asking for it there would leave the coupon open after the items.
        bool vinculado = false;
        if (janela_.Settings->CupomVinculado) {
            // A payment form the component does not find gives null, and the payment is then made
            // without a voucher.
            const TFiscECFFormaPagamento* forma = fisc_.AchaFPGIndice(CodFormaPagto);
            vinculado = forma && forma->PermiteVinculado;
        }
        fisc_.EfetuaPagamento(CodFormaPagto, Numero(Valor), Observacao, vinculado, 0);
    });
}

void TECF::FecharCupomECF(const std::string& MensagemPromocional) {
    if (!Utiliza()) return;
    const TMainSettings& s = *janela_.Settings;
    // A reference to the component's own footer, which outlives this coupon; the state flags are
    // therefore assigned both ways, so that none stays on from before.
    TFiscECFRodape& rodape = fisc_.InfoRodapeCupom();
    rodape.CupomMania = s.Empresa_UF == "RJ";
    rodape.MinasLegal = s.Empresa_UF == "MG";
    rodape.ParaibaLegal = s.Empresa_UF == "PB";
    rodape.NotaLegalDF.Imprimir = s.Empresa_UF == "DF";
    if (rodape.NotaLegalDF.Imprimir) {
        rodape.NotaLegalDF.ProgramaDeCredito = true;
        rodape.NotaLegalDF.ValorICMS = 0;
        rodape.NotaLegalDF.ValorISS = 0;
    }
    const double total = janela_.EdtVlrTotlPddo ? janela_.EdtVlrTotlPddo() : 0;
    // A setting of "13" on a total of 200 gives 13 * (200 / 100) = 26. Without the window's total
    // the amounts are 0.
    rodape.Imposto.ValorAproximadoFederal = Percentual(s.IBPT_Perc_Fed) * (total / 100);
    rodape.Imposto.ValorAproximadoEstadual = Percentual(s.IBPT_Perc_Est) * (total / 100);
    rodape.Imposto.ValorAproximadoMunicipal = Percentual(s.IBPT_Perc_Mun) * (total / 100);
    rodape.Imposto.Fonte = "IBPT/FECOMERCIO (" + s.IBPT_Chave + ")";
    // Replaces the false that ConfigurarFiscECF gave it at start-up.
    rodape.Imposto.ModoCompacto = true;
    NaImpressora([&] { fisc_.FechaCupom(MensagemPromocional, 0); });
}

void TECF::CancelarCupomECF() {
    if (!Utiliza()) return;
    NaImpressora([&] { fisc_.CancelaCupom(); });
}

std::string TECF::DescreverUltimoCupomECF() {
    if (!Utiliza()) return "";
    try {
        std::string coo;
        double total = 0;
        // Both reads share one call, so a failure of either leaves the description empty, never
        // half filled.
        NaImpressora([&] {
            coo = fisc_.NumCupom();
            total = fisc_.Subtotal();
        });
        std::string texto = "COO " + coo;
        // A total of zero is left out and the text names the number alone.
        if (total > 0) texto += ", total R$ " + FormatFloat("###,##0.00", total);
        return texto;
    } catch (const std::exception&) {  // the question is asked all the same, without them
        return "";
    }
}

std::optional<TUltimoDocumento> TECF::UltimoDocumentoECF() {
    TUltimoDocumento doc;
    // With the switch off the answer is a record of zeros, not the empty optional of the base
    // class; a caller can tell the two apart.
    if (!Utiliza()) return doc;
    NaImpressora([&] {
        const TFiscECFEstado estado = fisc_.Estado();
        doc.CupomAberto = estado == estVenda || estado == estPagamento;
        // Numbers the printer gives as unreadable text become 0. Failures to answer are not caught
        // here and reach the caller.
        doc.COO = StrToIntDef(fisc_.NumCupom(), 0);
        doc.CCF = StrToIntDef(fisc_.NumCCF(), 0);
        // The document type is asked for only when no coupon is open.
        doc.CupomEmitido = !doc.CupomAberto && fisc_.TipoUltimoDocumento() == kDocumentoCupomFiscal;
        doc.NumSerie = fisc_.NumSerie();
    });
    return doc;
}

void TECF::AbreGavetaECF() {
    // The drawer is asked to open even with the switch off; the switch only decides whether the
    // printer is activated first.
    NaImpressora([&] { fisc_.AbreGaveta(); }, Utiliza());
}

std::optional<TSituacaoCupom> TECF::SituacaoCupomECF(std::string* erro) {
    try {
        TFiscECFEstado estado = estDesconhecido;
        // Asked without looking at the switch, unlike the coupon operations.
        NaImpressora([&] { estado = fisc_.Estado(); });
        // The connection label tells a printer that answers but sells no more today.
        if (janela_.LbelConexaoImpressora)
            janela_.LbelConexaoImpressora(estado == estBloqueada ? kImpressoraBloqueadaRZ
                                                                 : kImpressoraConectada);
        if (estado == estBloqueada) return TSituacaoCupom::BloqueadaPorZ;
        // Every state other than blocked, selling or paying counts as Livre.
        return estado == estVenda || estado == estPagamento ? TSituacaoCupom::Aberto
                                                            : TSituacaoCupom::Livre;
    } catch (const std::exception& e) {
        if (erro) *erro = e.what();
        return TSituacaoCupom::Desconhecida;
    }
}

}  // namespace zorv
