// Printer operations of the component that the driver's composite operations stand on:
// table loading, operator, drawer, state repair, X reading, non-fiscal vouchers and reports
// (their lines are in fisc_ecf_linhas_relatorio.cpp).
// Each follows the component's protocol: log line, checks, before event, driver call under
// the error event, after event.
#include <cmath>

#include "core/delphi_format.h"
#include "core/number_format.h"
#include "core/rounding.h"
#include "core/trim.h"
#include "fiscal/device/fisc_tag_processor.h"
#include "fiscal/driver/listas_ecf.h"
#include "fiscal/fisc_ecf.h"

namespace zorv {
namespace {

// Descriptions read from the printer come back to the program's text.
template <class Lista>
void DecodificaDescricoes(Lista& lista, TFiscECFClass& driver) {
    // The reference makes each assignment land in the driver's own list. A pass belongs to one
    // load: running it again over the same entries would decode text that is already decoded.
    for (int i = 0; i < Quantos(lista); ++i) {
        auto& item = Item(lista, i);
        item.Descricao = driver.DecodificarPaginaDeCodigo(item.Descricao);
    }
}

// Gives the flag in the form Delphi's BoolToStr uses, "-1" for true and "0" for false. It is used
// for the log lines only.
std::string Booleano(bool v) {
    return v ? "-1" : "0";
}

}  // namespace

// --- tables

void TFiscECF::CarregaFormasPagamento() {
    // The command text is set before the driver call, so the log line names the operation that is
    // about to run. The descriptions are decoded only after the load returns; if the load throws,
    // the list is left as the driver left it.
    fpDriver->SetComandoLOG("CarregaFormasPagamento");
    fpDriver->CarregaFormasPagamento();
    DecodificaDescricoes(fpDriver->FormasPagamento(), *fpDriver);
}

// Same three steps as the payment table: log text, load, decode in place. The decoding belongs to
// the load, so a caller that goes straight to the driver's load would find the printer's code page
// in the descriptions.
void TFiscECF::CarregaRelatoriosGerenciais() {
    fpDriver->SetComandoLOG("CarregaRelatoriosGerenciais");
    fpDriver->CarregaRelatoriosGerenciais();
    DecodificaDescricoes(fpDriver->RelatoriosGerenciais(), *fpDriver);
}

void TFiscECF::CarregaComprovantesNaoFiscais() {
    fpDriver->SetComandoLOG("CarregaComprovantesNaoFiscais");
    fpDriver->CarregaComprovantesNaoFiscais();
    DecodificaDescricoes(fpDriver->ComprovantesNaoFiscais(), *fpDriver);
}

void TFiscECF::CarregaUnidadesMedida() {
    fpDriver->SetComandoLOG("CarregaUnidadesMedida");
    fpDriver->CarregaUnidadesMedida();
    DecodificaDescricoes(fpDriver->UnidadesMedida(), *fpDriver);
}

// --- simple operations

void TFiscECF::IdentificaOperador(const std::string& Nome) {
    // The name is stored and the pending flag cleared only after the driver has accepted the
    // operator. If the driver throws, fIdentificaOperador keeps its value and Config.Operador
    // still holds the former name.
    fpDriver->SetComandoLOG("IdentificaOperador(" + Nome + ")");
    fpDriver->IdentificaOperador(Nome);
    fpDriver->Config.Operador = Nome;
    fIdentificaOperador = false;
}

void TFiscECF::AbreGaveta() {
    fpDriver->SetComandoLOG("AbreGaveta");
    fpDriver->AbreGaveta();
}

void TFiscECF::CorrigeEstadoErro(bool ReducaoZ) {
    fpDriver->SetComandoLOG("CorrigeEstadoErro");
    fpDriver->CorrigeEstadoErro(ReducaoZ);
}

// No event surrounds this test: the driver's answer, or its exception, goes straight to the
// caller.
bool TFiscECF::TestaPodeAbrirCupom() {
    fpDriver->SetComandoLOG("TestaPodeAbrirCupom");
    return fpDriver->TestaPodeAbrirCupom();
}

// The pattern of the operations with events: an exception in the before event leaves before the
// printer is touched, and the after event runs only if ChamaDriver returns. An event without a
// handler is skipped.
void TFiscECF::LeituraX() {
    fpDriver->SetComandoLOG("LeituraX");
    if (OnAntesLeituraX) OnAntesLeituraX();
    ChamaDriver([&] { fpDriver->LeituraX(); }, OnErrorLeituraX);
    if (OnDepoisLeituraX) OnDepoisLeituraX();
}

// --- non-fiscal vouchers

std::string TFiscECF::NormalizaMensagemRodape(const std::string& texto) const {
    // Brings the line breaks of a footer to a single '\n': a '|' counts as a break and the CR of a
    // CR LF pair is dropped. "a\r\nb|c" becomes "a\nb\nc". A CR that no LF follows is kept.
    std::string saida;
    for (size_t i = 0; i < texto.size(); ++i) {
        // The bound is tested before the next character is read, so a CR at the very end of the
        // text is simply copied.
        if (texto[i] == '\r' && i + 1 < texto.size() && texto[i + 1] == '\n') continue;
        saida += texto[i] == '|' ? '\n' : texto[i];
    }
    return saida;
}

// The tag setting is copied from the driver's configuration on every call, so a change made
// between two texts takes effect at the next one.
std::string TFiscECF::TextoParaImpressora(const std::string& texto) {
    fpTagProcessor->IgnorarTags = fpDriver->Config.IgnorarTagsFormatacao;
    // The code page comes first and the tags second. The other way round, the printer codes that
    // replace the tags would go through the character conversion too.
    return fpTagProcessor->TraduzTexto(fpDriver->CodificarPaginaDeCodigo(texto));
}

void TFiscECF::AbreNaoFiscal(const std::string& CPF_CNPJ, const std::string& Nome,
                             const std::string& Endereco) {
    fpDriver->SetComandoLOG("AbreNaoFiscal( " + CPF_CNPJ + "," + Nome + "," + Endereco + " )");
    if (OnAntesAbreNaoFiscal) OnAntesAbreNaoFiscal(CPF_CNPJ, Nome, Endereco);
    // With the three fields blank the driver's consumer is left as it was, so one assigned earlier
    // still holds. The data is stored before the voucher is opened and stays until FechaNaoFiscal
    // or CancelaNaoFiscal clears it.
    if (!Trim(CPF_CNPJ + Nome + Endereco).empty())
        fpDriver->Consumidor().AtribuiConsumidor(CPF_CNPJ, Nome, Endereco);
    ChamaDriver([&] { fpDriver->AbreNaoFiscal(CPF_CNPJ, Nome, Endereco); }, OnErrorAbreNaoFiscal);
    if (OnDepoisAbreNaoFiscal) OnDepoisAbreNaoFiscal(CPF_CNPJ, Nome, Endereco);
}

void TFiscECF::RegistraItemNaoFiscal(const std::string& CodCNF, double Valor,
                                     const std::string& Obs) {
    fpDriver->SetComandoLOG("RegistraItemNaoFiscal( " + CodCNF + " , " + FloatToStr(Valor) + " , " +
                            Obs + " )");
    // The code must exist in the printer's voucher table; an unknown one stops here, before the
    // driver receives the item. This operation raises no events and passes the value on as given,
    // without rounding.
    if (!fpDriver->AchaCNFIndice(CodCNF))
        throw EFiscECFErro(FormatOuTexto("Comprovante não fiscal: %s inválido", {CodCNF}));
    fpDriver->RegistraItemNaoFiscal(CodCNF, Valor, Obs);
}

void TFiscECF::SubtotalizaNaoFiscal(double DescontoAcrescimo, const std::string& MensagemRodape) {
    // Rounded once at the top, so the log, the events and the driver see the same amount. Ties go
    // to the even digit: 2.125 becomes 2.12.
    DescontoAcrescimo = RoundHalfEven(DescontoAcrescimo, 2);
    // Kept in the field as well as sent, because FechaNaoFiscal falls back on it when it is called
    // without a text of its own.
    fMensagemRodape = NormalizaMensagemRodape(MensagemRodape);
    fpDriver->SetComandoLOG("SubtotalizaNaoFiscal( " + FloatToStr(DescontoAcrescimo) + " , " +
                            fMensagemRodape + " )");
    if (OnAntesSubtotalizaNaoFiscal)
        OnAntesSubtotalizaNaoFiscal(DescontoAcrescimo, fMensagemRodape);
    ChamaDriver([&] { fpDriver->SubtotalizaNaoFiscal(DescontoAcrescimo, fMensagemRodape); },
                OnErrorSubtotalizaNaoFiscal);
    if (OnDepoisSubtotalizaNaoFiscal)
        OnDepoisSubtotalizaNaoFiscal(DescontoAcrescimo, fMensagemRodape);
}

void TFiscECF::EfetuaPagamentoNaoFiscal(const std::string& CodFormaPagto, double Valor,
                                        const std::string& Observacao, bool ImprimeVinculado) {
    // The trimmed code is the one used for the log, the lookup, the events and the driver.
    std::string codigo = Trim(CodFormaPagto);
    std::string obs;
    // Line breaks are removed, not replaced by a space: "a\r\nb" becomes "ab". The observation
    // thus stays on one line.
    for (char c : TrimDireita(Observacao))
        if (c != '\r' && c != '\n') obs += c;
    Valor = RoundHalfEven(Valor, 2);
    fpDriver->SetComandoLOG("EfetuaPagamentoNaoFiscal( " + codigo + " , " + FloatToStr(Valor) +
                            " , " + obs + ", " + Booleano(ImprimeVinculado) + " )");

    // Both checks come before the before event, so handlers are told only of payments with a known
    // form, and a linked coupon is asked for only where the form allows it.
    TFiscECFFormaPagamento* forma = fpDriver->AchaFPGIndice(codigo);
    if (!forma) throw EFiscECFErro(FormatOuTexto("Forma de Pagamento: %s inválida", {codigo}));
    if (ImprimeVinculado && !forma->PermiteVinculado)
        throw EFiscECFErro(
            FormatOuTexto("Forma de Pagamento: %s \nnão permite Cupom Vinculado", {codigo}));

    if (OnAntesEfetuaPagamentoNaoFiscal)
        OnAntesEfetuaPagamentoNaoFiscal(codigo, Valor, obs, ImprimeVinculado);
    ChamaDriver([&] { fpDriver->EfetuaPagamentoNaoFiscal(codigo, Valor, obs, ImprimeVinculado); },
                OnErrorEfetuaPagamentoNaoFiscal);
    if (OnDepoisEfetuaPagamentoNaoFiscal)
        OnDepoisEfetuaPagamentoNaoFiscal(codigo, Valor, obs, ImprimeVinculado);
}

void TFiscECF::FechaNaoFiscal(const std::string& Observacao, int IndiceBMP) {
    // An empty observation takes the message kept by SubtotalizaNaoFiscal, which is already
    // normalised; a given one replaces it and is normalised here.
    std::string obs = Observacao.empty() ? fMensagemRodape : NormalizaMensagemRodape(Observacao);
    fpDriver->SetComandoLOG("FechaNaoFiscal( " + obs + " )");
    if (OnAntesFechaNaoFiscal) OnAntesFechaNaoFiscal(obs, IndiceBMP);
    // Only the driver gets the encoded text with its tags translated; the log and the events keep
    // the readable one. As the translation runs inside the lambda, an error in it takes the same
    // path as an error of the driver.
    ChamaDriver([&] { fpDriver->FechaNaoFiscal(TextoParaImpressora(obs), IndiceBMP); },
                OnErrorFechaNaoFiscal);
    // Message and consumer belong to one voucher and are dropped so that the next does not inherit
    // them. If ChamaDriver throws they remain, and closing can be tried again with the same data.
    // The after event already finds them empty.
    fMensagemRodape.clear();
    fpDriver->Consumidor().Limpar();
    if (OnDepoisFechaNaoFiscal) OnDepoisFechaNaoFiscal(obs, IndiceBMP);
}

int TFiscECF::EstornaCCD(bool Todos) {
    fpDriver->SetComandoLOG("EstornaCCD( " + Booleano(Todos) + " )");
    // The count or code returned is the driver's own, handed on unchanged.
    return fpDriver->EstornaCCD(Todos);
}

void TFiscECF::CancelaNaoFiscal() {
    fpDriver->SetComandoLOG("CancelaNaoFiscal");
    if (OnAntesCancelaNaoFiscal) OnAntesCancelaNaoFiscal();
    ChamaDriver([&] { fpDriver->CancelaNaoFiscal(); }, OnErrorCancelaNaoFiscal);
    // A cancelled voucher leaves nothing behind either: the same clean-up as in FechaNaoFiscal,
    // again only once the driver call has returned.
    fMensagemRodape.clear();
    fpDriver->Consumidor().Limpar();
    if (OnDepoisCancelaNaoFiscal) OnDepoisCancelaNaoFiscal();
}

// --- reports

void TFiscECF::AbreRelatorioGerencial(int Indice) {
    fpDriver->SetComandoLOG("AbreRelatorioGerencial");
    // The index is recorded before the driver call, so it stays set even when the report fails to
    // open.
    fIndiceRelatorio = Indice;
    if (OnAntesAbreRelatorioGerencial) OnAntesAbreRelatorioGerencial(Indice);
    // The error event here also carries the index, hence a try block of its own instead of
    // ChamaDriver.
    try {
        fpDriver->AbreRelatorioGerencial(Indice);
    } catch (...) {
        // Starts as false, so without a handler, or with one that leaves the flag alone, the
        // exception goes on to the caller. A handler that sets it lets the method continue to the
        // after event as if the report had opened.
        bool tratado = false;
        if (OnErrorAbreRelatorioGerencial) OnErrorAbreRelatorioGerencial(tratado, Indice);
        if (!tratado) throw;
    }
    if (OnDepoisAbreRelatorioGerencial) OnDepoisAbreRelatorioGerencial(Indice);
}

void TFiscECF::FechaRelatorio() {
    fpDriver->SetComandoLOG("FechaRelatorio");
    if (OnAntesFechaRelatorio) OnAntesFechaRelatorio();
    ChamaDriver([&] { fpDriver->FechaRelatorio(); }, OnErrorFechaRelatorio);
    if (OnDepoisFechaRelatorio) OnDepoisFechaRelatorio();
}

void TFiscECF::PulaLinhas(int NumLinhas) {
    fpDriver->SetComandoLOG("PulaLinhas( " + std::to_string(NumLinhas) + " ) ");
    fpDriver->PulaLinhas(NumLinhas);
}

void TFiscECF::CortaPapel(bool CorteParcial) {
    fpDriver->SetComandoLOG("CortaPapel");
    fpDriver->CortaPapel(CorteParcial);
}

}  // namespace zorv
