// The coupon operations of the printer component: opening with the consumer, selling an
// item with its argument rules and rounding, subtotal, payments, closing with the footer,
// and cancelling. Each follows the component's protocol: log line, checks, before event,
// driver call under the error event, follow-up, after event.
#include <cmath>

#include "core/delphi_format.h"
#include "core/number_format.h"
#include "core/rounding.h"
#include "core/text_codec.h"
#include "core/trim.h"
#include "fiscal/driver/listas_ecf.h"
#include "fiscal/fisc_ecf.h"
#include "fiscal/monta_rodape.h"

namespace zorv {
namespace {

std::string Booleano(bool v) {
    return v ? "-1" : "0";
}

// The quantity a printer that truncates needs so that the item's total comes out rounded:
// step the quantity up by its last decimal until the truncated total reaches the rounded
// one, never past it.
double AjustaQtdParaArredondamento(double Qtd, double ValorUnitario, int DecimaisQtd) {
    const double passo = std::pow(10.0, -DecimaisQtd);
    const double alvo = RoundHalfAwayFromZero(Qtd * ValorUnitario * 100, 0);
    double atual = TruncateAfterRound9(Qtd * ValorUnitario * 100, 0);
    if (atual >= alvo) return Qtd;
    while (true) {
        double proxima = RoundHalfEven(Qtd + passo, DecimaisQtd);
        if (!(proxima > Qtd)) return Qtd;  // a quantity too large to step stays as it is
        atual = TruncateAfterRound9(proxima * ValorUnitario * 100, 0);
        if (atual > alvo) return Qtd;
        Qtd = proxima;
        if (atual >= alvo) return Qtd;
    }
}

}  // namespace

void TFiscECF::AbreCupom(const std::string& CPF_CNPJ, const std::string& Nome,
                         const std::string& Endereco, bool ModoPreVenda) {
    const std::string log = "AbreCupom( " + CPF_CNPJ + ", " + Nome + ", " + Endereco + " )";
    fpDriver->SetComandoLOG(log);
    if (OnAntesAbreCupom) OnAntesAbreCupom(CPF_CNPJ, Nome, Endereco);

    // The consumer is checked outside the error event: a wrong document is the caller's.
    // The printer gets the document's digits and texts without control characters, cut
    // to its fields.
    if (!Trim(CPF_CNPJ + Nome + Endereco).empty()) {
        VerificaConsumidor(CPF_CNPJ, Nome, Endereco);
        const TFiscECFLimitesCampos l = fpDriver->LimitesCampos();
        fpDriver->Consumidor().AtribuiConsumidor(
            DocumentoSemPontuacao(Trim(CPF_CNPJ)),
            Utf8Left(Trim(RemoveControlChars(Nome)), static_cast<size_t>(l.TamNome)),
            Utf8Left(Trim(RemoveControlChars(Endereco)), static_cast<size_t>(l.TamEndereco)));
    }

    if (fIdentificaOperador) {
        try {
            IdentificaOperador(Operador());
        } catch (const std::exception&) {  // the coupon opens without the operator's name
        }
        fpDriver->SetComandoLOG(log);
    }

    fpDriver->ModoPreVenda = ModoPreVenda;
    ChamaDriver([&] { fpDriver->AbreCupom(); }, OnErrorAbreCupom);
    if (OnDepoisAbreCupom) OnDepoisAbreCupom(CPF_CNPJ, Nome, Endereco);
}

void TFiscECF::VendeItem(const std::string& Codigo, const std::string& Descricao,
                         const std::string& AliquotaICMS, double Qtd, double ValorUnitario,
                         double ValorDescontoAcrescimo, const std::string& Unidade,
                         const std::string& TipoDescontoAcrescimo,
                         const std::string& DescontoAcrescimo, int CodDepartamento) {
    const ItemNormalizado item = NormalizaItem(AliquotaICMS, Qtd, ValorUnitario, Unidade,
                                               TipoDescontoAcrescimo, DescontoAcrescimo);
    const std::string& aliquota = item.Aliquota;
    const std::string& descAcr = item.DescontoAcrescimo;
    const std::string& tipo = item.Tipo;
    const std::string& unidade = item.Unidade;
    Qtd = item.Qtd;
    ValorUnitario = item.ValorUnitario;

    fpDriver->SetComandoLOG("VendeItem( " + Codigo + " , " + Descricao + " , " + aliquota + " , " +
                            FloatToStr(Qtd) + " , " + FloatToStr(ValorUnitario) + " , " +
                            FloatToStr(ValorDescontoAcrescimo) + " , " + unidade + " , " + tipo +
                            " , " + descAcr + " , " + std::to_string(CodDepartamento) + " )");

    const std::string aliquotaECF = ConfereItem(item, ValorDescontoAcrescimo);
    // Texts reach the printer without control characters and cut to its fields.
    const std::string codigo = RemoveControlChars(Codigo);
    const std::string descricao = DescricaoParaImpressora(Descricao);

    if (ArredondaPorQtd() && !Arredonda())
        Qtd = AjustaQtdParaArredondamento(Qtd, ValorUnitario, DecimaisQtd());

    if (OnAntesVendeItem)
        OnAntesVendeItem(codigo, descricao, aliquotaECF, Qtd, ValorUnitario, ValorDescontoAcrescimo,
                         unidade, tipo, descAcr);
    ChamaDriver(
        [&] {
            fpDriver->VendeItem(codigo, fpDriver->CodificarPaginaDeCodigo(descricao), aliquotaECF,
                                Qtd, ValorUnitario, ValorDescontoAcrescimo, unidade, tipo, descAcr,
                                CodDepartamento);
        },
        OnErrorVendeItem);
    if (OnDepoisVendeItem)
        OnDepoisVendeItem(codigo, descricao, aliquota, Qtd, ValorUnitario, ValorDescontoAcrescimo,
                          unidade, tipo, descAcr);
}

void TFiscECF::SubtotalizaCupom(double DescontoAcrescimo, const std::string& MensagemRodape) {
    DescontoAcrescimo = RoundHalfEven(DescontoAcrescimo, 2);
    fMensagemRodape = RemoveControlChars(NormalizaMensagemRodape(MensagemRodape), true);
    fpDriver->SetComandoLOG("SubtotalizaCupom( " + FloatToStr(DescontoAcrescimo) + " , " +
                            fMensagemRodape + " )");
    fpDriver->ModoPreVenda = false;
    if (OnAntesSubtotalizaCupom) OnAntesSubtotalizaCupom(DescontoAcrescimo, fMensagemRodape);
    ChamaDriver([&] { fpDriver->SubtotalizaCupom(DescontoAcrescimo, fMensagemRodape); },
                OnErrorSubtotalizaCupom);
    if (OnDepoisSubtotalizaCupom) OnDepoisSubtotalizaCupom(DescontoAcrescimo, fMensagemRodape);
}

void TFiscECF::EfetuaPagamento(const std::string& CodFormaPagto, double Valor,
                               const std::string& Observacao, bool ImprimeVinculado,
                               int CodMeioPagamento) {
    const std::string codigo = Trim(CodFormaPagto);
    const std::string obs = RemoveControlChars(TrimDireita(Observacao));
    Valor = RoundHalfEven(Valor, 2);
    fpDriver->SetComandoLOG("EfetuaPagamento( " + codigo + " , " + FloatToStr(Valor) + " , " + obs +
                            ", " + Booleano(ImprimeVinculado) + ", " +
                            std::to_string(CodMeioPagamento) + " )");

    VerificaPagamento(codigo, Valor);
    const TFiscECFFormaPagamento* forma = AchaFPGIndice(codigo);
    if (ImprimeVinculado && !forma->PermiteVinculado)
        throw EFiscECFErro(
            FormatOuTexto("Forma de Pagamento: %s \nnão permite Cupom Vinculado", {codigo}));

    if (OnAntesEfetuaPagamento) OnAntesEfetuaPagamento(codigo, Valor, obs, ImprimeVinculado);
    ChamaDriver(
        [&] { fpDriver->EfetuaPagamento(codigo, Valor, obs, ImprimeVinculado, CodMeioPagamento); },
        OnErrorEfetuaPagamento);
    if (OnDepoisEfetuaPagamento) OnDepoisEfetuaPagamento(codigo, Valor, obs, ImprimeVinculado);
}

std::string TFiscECF::MontaRodape() {
    // Each printer value read for the footer is logged under its own name.
    auto le = [this](auto leitura) {
        return [this, leitura] {
            fpDriver->SetComandoLOG("");
            return (this->*leitura)();
        };
    };
    TFiscECFLeiturasRodape leituras{le(&TFiscECF::DataHora), le(&TFiscECF::IE),
                                    le(&TFiscECF::CNPJ),     le(&TFiscECF::NumCupom),
                                    le(&TFiscECF::NumECF),   le(&TFiscECF::Subtotal)};
    return zorv::MontaRodape(InfoRodapeCupom(), fpDriver->Consumidor(), QuebraLinhaRodape,
                             leituras);
}

void TFiscECF::FechaCupom(const std::string& Observacao, int IndiceBMP) {
    std::string obs = Observacao.empty() ? fMensagemRodape : Observacao;

    // A consumer the printer has not printed yet goes into the observation.
    const TFiscECFConsumidor& consumidor = fpDriver->Consumidor();
    if (consumidor.Pendente() && !fpDriver->IdentificaConsumidorRodape) {
        if (!consumidor.Documento.empty()) obs += "|CPF/CNPJ consumidor: " + consumidor.Documento;
        if (!consumidor.Nome.empty()) obs += "|Nome: " + consumidor.Nome;
        if (!consumidor.Endereco.empty()) obs += "|Endereco: " + consumidor.Endereco;
    }
    obs = RemoveControlChars(NormalizaMensagemRodape(obs), true);

    std::string rodape = MontaRodape();
    if (!Trim(rodape).empty()) obs = rodape + "\n" + obs;

    fpDriver->SetComandoLOG("FechaCupom( " + obs + " )");
    if (OnAntesFechaCupom) OnAntesFechaCupom(obs, IndiceBMP);
    ChamaDriver([&] { fpDriver->FechaCupom(TextoParaImpressora(obs), IndiceBMP); },
                OnErrorFechaCupom);
    // The after event sees the text as the printer's code page lets it through.
    if (OnDepoisFechaCupom)
        OnDepoisFechaCupom(
            fpDriver->DecodificarPaginaDeCodigo(fpDriver->CodificarPaginaDeCodigo(obs)), IndiceBMP);

    fMensagemRodape.clear();
    fpDriver->Consumidor().Limpar();
    InfoRodapeCupom().ClearPorCupom();
}

void TFiscECF::CancelaCupom() {
    fpDriver->SetComandoLOG("CancelaCupom");
    if (OnAntesCancelaCupom) OnAntesCancelaCupom();
    ChamaDriver([&] { fpDriver->CancelaCupom(); }, OnErrorCancelaCupom);
    fMensagemRodape.clear();
    fpDriver->Consumidor().Limpar();
    if (OnDepoisCancelaCupom) OnDepoisCancelaCupom();
}

}  // namespace zorv
