// Construction, neutral values and not-implemented defaults of the model driver base.
#include "fiscal/driver/fisc_ecf_class.h"

#include "core/clock.h"
#include "core/delphi_format.h"
#include "core/text_codec.h"
#include "core/trim.h"
#include "fiscal/device/fisc_device.h"
#include "fiscal/driver/fisc_ecf_dono.h"
#include "fiscal/driver/fisc_ecf_rodape.h"
#include "fiscal/driver/listas_ecf.h"
#include "fiscal/driver/pagina_codigo.h"

namespace zorv {
namespace {

// Closes the message of ErroAbstrato, after an empty line.
const std::string kForumSuporte =
    "Dúvidas ou sugestões? Visite o fórum de suporte do ZorvECF: "
    "https://forum.zorvecf.com.br";

// Only the component creates drivers.
TFiscECFDono& DonoExigido(TFiscECFDono* AOwner) {
    // Checking here, inside the initialiser list, stops construction before a null owner is
    // dereferenced; a test in the constructor body would come too late, as references have to be
    // bound by then.
    if (!AOwner) throw EFiscECFErro("Essa Classe deve ser instanciada por TFiscECF");
    return *AOwner;
}

}  // namespace

// Members are initialised in the order of their declaration, so the check made for fpUI covers the
// others as long as fpUI is declared ahead of them. The clocks and the device come from the owner
// and are not owned here, so the owner has to outlive the driver.
TFiscECFClass::TFiscECFClass(TFiscECFDono* AOwner)
    : fpUI(DonoExigido(AOwner).ServicosUI()),
      fpRelogio(AOwner->Relogio()),
      fpRelogioMonotonico(AOwner->RelogioMonotonico()),
      fpECF(AOwner),
      fpDevice(&AOwner->Device()) {
    // These three belong to the driver. The Z data starts with every value unknown, since its
    // constructor clears it.
    fpInfoRodapeCupom = std::make_unique<TFiscECFRodape>();
    fpConsumidor = std::make_unique<TFiscECFConsumidor>();
    fpDadosRZ = std::make_unique<TFiscECFDadosRZ>();
}

// By now the derived part of the object is gone, so the qualified call names the version that
// runs: this class's own. A model with shutdown steps of its own has to take them earlier. An
// exception leaving a destructor would end the program, hence the catch of everything.
TFiscECFClass::~TFiscECFClass() {
    try {
        TFiscECFClass::Desativar();
    } catch (...) {  // closing the port while being destroyed: nothing left to report to
    }
}

// Common answer of the operations a model has not overridden. The message joins the operation's
// name, the model's name and the support text, and goes through DoException as an invalid-command
// error. Callers with a result still have a return after this call, which their signature
// requires.
void TFiscECFClass::ErroAbstrato(const std::string& NomeProcedure) {
    DoException(EFiscECFCMDInvalido(
        FormatOuTexto("Procedure: %s \r\n não implementada para a Impressora: %s",
                      {NomeProcedure, ModeloStr()}) +
        "\n\n" + kForumSuporte));
}

void TFiscECFClass::SetAguardandoResposta(bool value) {
    // The callback is for changes, so setting the same value again does not run it. Desativar can
    // therefore reset the flag without asking whether it was set.
    if (value == fpAguardandoResposta) return;
    // Stored before the callback, so a handler that asks the driver already sees the new value.
    fpAguardandoResposta = value;
    if (Config.OnAguardandoRespostaChange) Config.OnAguardandoRespostaChange();
}

// Caps the value at the device's time-out: with a time-out of 3, a request for 5 stores 3 and a
// request for 2 stores 2. Without a device the value is its own limit and passes as given. The cap
// is applied at this moment, so a later change of the time-out does not adjust it.
void TFiscECFClass::SetTempoInicioMsg(int value) {
    int limite = fpDevice ? fpDevice->TimeOut() : value;
    Config.TempoInicioMsg = value > limite ? limite : value;
}

// Starting a new command text drops the previous answer, which belonged to the earlier command.
void TFiscECFClass::SetComandoLOG(const std::string& value) {
    fpComandoLOG = value;
    fpRespostaAnterior.clear();
}

// --- activation

void TFiscECFClass::Ativar() {
    // A second activation is a no-op: nothing is logged and the port is not opened again.
    if (fpAtivo) return;
    fpLiberada = false;
    if (fpDevice) {
        // The parentheses matter: they ask for 80 dashes, while braces would make a two-character
        // string from the values 80 and '-'.
        const std::string traco(80, '-');
        // Logged ahead of opening the device, so the settings in use are on record even when the
        // opening fails.
        GravaLog("\r\n" + traco + "\r\n" + "ATIVAR - " +
                     FormatDateTime("dd/mm/yy hh:nn:ss:zzz", fpRelogio.Now()) +
                     " - Modelo: " + ModeloStr() + " - Porta: " + fpDevice->Porta() +
                     " - TimeOut: " + std::to_string(fpDevice->TimeOut()) + "\r\n" +
                     "         Device: " + fpDevice->ParamsTexto() + "\r\n" + traco + "\r\n",
                 false);
        // If this throws, fpAtivo is still false, so the driver counts as inactive and Ativar can
        // be tried again.
        fpDevice->Ativar();
    }
    // An open port says nothing about the printer's condition, so the state stays unknown until
    // something sets it.
    fpEstado = estDesconhecido;
    fpAtivo = true;
}

// The flags and the state are reset even when the driver was not active; just the closing of the
// device depends on fpAtivo. This also makes repeated calls harmless, including the one from the
// destructor.
void TFiscECFClass::Desativar() {
    SetAguardandoResposta(false);
    AguardaImpressao = false;
    fpEstado = estNaoInicializada;
    if (fpAtivo) {
        if (fpDevice) fpDevice->Desativar();
        // Cleared after the device has closed. If closing throws, the driver stays marked active
        // and the next call tries to close it again.
        fpAtivo = false;
    }
}

// --- values with a neutral default

std::string TFiscECFClass::ModeloStr() {
    // Appears in the activation log and in the error messages below.
    return fpModeloStr;
}
// Time of the clock supplied by the owner, not of the printer; a model that can read the printer's
// clock replaces this.
TDateTime TFiscECFClass::DataHora() {
    return fpRelogio.Now();
}
std::string TFiscECFClass::NumCupom() {
    return "";
}
// This number, the shop number and NumCRO default to "001", NumCRZ to "00000"; the other textual
// counters default to empty.
std::string TFiscECFClass::NumECF() {
    return "001";
}
std::string TFiscECFClass::NumLoja() {
    return "001";
}
std::string TFiscECFClass::NumSerie() {
    return "";
}
std::string TFiscECFClass::NumSerieMFD() {
    return "";
}
std::string TFiscECFClass::NumVersao() {
    return "";
}
// The amounts default to 0, not to the -1 that marks an unknown amount in TFiscECFDadosRZ. Copied
// there, such a zero would count as a known value and be written out.
double TFiscECFClass::Subtotal() {
    return 0;
}
double TFiscECFClass::TotalPago() {
    return 0;
}
std::string TFiscECFClass::CNPJ() {
    return "";
}
std::string TFiscECFClass::IE() {
    return "";
}
std::string TFiscECFClass::IM() {
    return "";
}
std::string TFiscECFClass::Cliche() {
    return "";
}
std::string TFiscECFClass::UsuarioAtual() {
    return "";
}
std::string TFiscECFClass::SubModeloECF() {
    return "";
}
std::string TFiscECFClass::PAF() {
    return "";
}
// Carries the time of day as well; TFiscECFDadosRZ::SetDataMovimento is what cuts it down to the
// date.
TDateTime TFiscECFClass::DataMovimento() {
    return fpRelogio.Now();
}
// The zero date, which is also how TFiscECFDadosRZ marks a date it does not know.
TDateTime TFiscECFClass::DataHoraUltimaReducaoZ() {
    return TDateTime();
}
double TFiscECFClass::GrandeTotal() {
    return 0;
}
std::string TFiscECFClass::NumCRO() {
    return "001";
}
std::string TFiscECFClass::NumCCF() {
    return "";
}
std::string TFiscECFClass::NumGNF() {
    return "";
}
std::string TFiscECFClass::NumGRG() {
    return "";
}
std::string TFiscECFClass::NumCDC() {
    return "";
}
std::string TFiscECFClass::NumCFC() {
    return "";
}
std::string TFiscECFClass::NumGNFC() {
    return "";
}
std::string TFiscECFClass::NumCRZ() {
    return "00000";
}
std::string TFiscECFClass::NumCFD() {
    return "";
}
std::string TFiscECFClass::NumNCN() {
    return "";
}
std::string TFiscECFClass::NumCCDC() {
    return "";
}
double TFiscECFClass::VendaBruta() {
    return 0;
}
double TFiscECFClass::TotalTroco() {
    return 0;
}
double TFiscECFClass::TotalAcrescimos() {
    return 0;
}
double TFiscECFClass::TotalCancelamentos() {
    return 0;
}
double TFiscECFClass::TotalDescontos() {
    return 0;
}
double TFiscECFClass::TotalSubstituicaoTributaria() {
    return 0;
}
double TFiscECFClass::TotalNaoTributado() {
    return 0;
}
double TFiscECFClass::TotalIsencao() {
    return 0;
}
double TFiscECFClass::TotalAcrescimosISSQN() {
    return 0;
}
double TFiscECFClass::TotalCancelamentosISSQN() {
    return 0;
}
double TFiscECFClass::TotalDescontosISSQN() {
    return 0;
}
double TFiscECFClass::TotalIsencaoISSQN() {
    return 0;
}
double TFiscECFClass::TotalNaoTributadoISSQN() {
    return 0;
}
double TFiscECFClass::TotalSubstituicaoTributariaISSQN() {
    return 0;
}
double TFiscECFClass::TotalAcrescimosOPNF() {
    return 0;
}
double TFiscECFClass::TotalCancelamentosOPNF() {
    return 0;
}
double TFiscECFClass::TotalDescontosOPNF() {
    return 0;
}
std::string TFiscECFClass::NumCOOInicial() {
    return "";
}
int TFiscECFClass::NumUltimoItem() {
    return 0;
}
// Gives back the stored state without asking the printer. In this base it is unknown after Ativar
// and not initialised after Desativar, so a model that can query its printer has to supply the
// real one.
TFiscECFEstado TFiscECFClass::Estado() {
    return fpEstado;
}
bool TFiscECFClass::GavetaAberta() {
    return false;
}
bool TFiscECFClass::PoucoPapel() {
    return false;
}
bool TFiscECFClass::HorarioVerao() {
    return false;
}
bool TFiscECFClass::Arredonda() {
    return false;
}
// True, unlike the flags above: a caller that waits for the cheque to be in place goes on at once.
bool TFiscECFClass::ChequePronto() {
    return true;
}
// Service tax is allowed when a municipal registration exists. Blanks alone do not count, and with
// the default empty IM the answer is false.
bool TFiscECFClass::PermiteISS() {
    return !Trim(IM()).empty();
}
TFiscECFTipoDocumento TFiscECFClass::TipoUltimoDocumento() {
    return kDocumentoNenhum;
}
void TFiscECFClass::SetDecimaisPreco(int value) {
    Config.DecimaisPreco = value;
}
void TFiscECFClass::SetDecimaisQtd(int value) {
    Config.DecimaisQtd = value;
}

double TFiscECFClass::TotalNaoFiscal() {
    try {
        // Refreshes the receipt totals before the list is summed. If the reading throws, no
        // partial sum escapes: the handler gives 0.
        LerTotaisComprovanteNaoFiscal();
        double total = 0;
        auto& lista = ComprovantesNaoFiscais();
        for (int i = 0; i < Quantos(lista); ++i) total += Item(lista, i).Total;
        return total;
    } catch (const std::exception&) {  // a printer that cannot tell has no non-fiscal total
        return 0;
    }
}

// Without a device there is nothing to be off line, so the answer is true.
bool TFiscECFClass::EmLinha(int TimeOut) {
    return fpDevice ? fpDevice->EmLinha(TimeOut) : true;
}
// The deadline is ignored; being on line within a time-out of 1 is taken as the end of printing. A
// model whose printer reports its progress should replace this test.
bool TFiscECFClass::VerificaFimImpressao(TFiscPrazo&) {
    return EmLinha(1);
}

// Thrown directly instead of passing through DoException. There is no neutral answer here, since
// how a reply ends depends on the model's protocol.
bool TFiscECFClass::VerificaFimLeitura(std::string&, TFiscPrazo&) {
    throw EFiscECFErro(
        FormatOuTexto("Erro Function VerificaFimLeitura não implementada em %s ", {ModeloStr()}));
}

// --- operations the model must implement

std::string TFiscECFClass::DadosUltimaReducaoZ() {
    // From here on, most defaults ignore their arguments and report the operation by name. The
    // name is plain text, so a renamed method needs its message changed by hand.
    ErroAbstrato("DadosUltimaReducaoZ");
    return "";
}
std::string TFiscECFClass::EnviaComando_ECF(const std::string&) {
    ErroAbstrato("EnviaComando_ECF");
    return "";
}
void TFiscECFClass::LerTotaisAliquota() {
    ErroAbstrato("LerTotaisAliquota");
}
void TFiscECFClass::ProgramaAliquota(double, char, const std::string&) {
    ErroAbstrato("ProgramaAliquota");
}
void TFiscECFClass::LerTotaisFormaPagamento() {
    ErroAbstrato("LerTotaisFormaPagamento");
}
void TFiscECFClass::ProgramaFormaPagamento(std::string&, bool, const std::string&) {
    ErroAbstrato("ProgramaFormaPagamento");
}
void TFiscECFClass::LerTotaisRelatoriosGerenciais() {
    ErroAbstrato("LerTotaisRelatoriosGerenciais");
}
void TFiscECFClass::ProgramaRelatorioGerencial(std::string&, const std::string&) {
    ErroAbstrato("ProgramaRelatóriosGerenciais");
}
void TFiscECFClass::LerTotaisComprovanteNaoFiscal() {
    ErroAbstrato("LerTotaisComprovanteNaoFiscal");
}
void TFiscECFClass::ProgramaComprovanteNaoFiscal(std::string&, const std::string&,
                                                 const std::string&) {
    ErroAbstrato("ProgramaComprovanteNaoFiscal");
}
void TFiscECFClass::ProgramaUnidadeMedida(std::string&) {
    ErroAbstrato("ProgramaUnidadeMedida");
}
void TFiscECFClass::AbreCupom() {
    ErroAbstrato("AbreCupom");
}
void TFiscECFClass::LegendaInmetroProximoItem() {
    ErroAbstrato("LegendaInmetroProximoItem");
}
void TFiscECFClass::VendeItem(const std::string&, const std::string&, const std::string&, double,
                              double, double, const std::string&, const std::string&,
                              const std::string&, int) {
    ErroAbstrato("VendeItem");
}
void TFiscECFClass::VendeItemEx(const std::string&, const std::string&, const std::string&, double,
                                double, double, const std::string&, const std::string&,
                                const std::string&, int) {
    ErroAbstrato("VendeItemEx");
}
void TFiscECFClass::DescontoAcrescimoItemAnterior(double, const std::string&, const std::string&,
                                                  int) {
    ErroAbstrato("DescontoAcrescimoItemAnterior");
}
void TFiscECFClass::SubtotalizaCupom(double, const std::string&) {
    ErroAbstrato("SubtotalizaCupom");
}
void TFiscECFClass::CancelaDescontoAcrescimoSubTotal(char) {
    ErroAbstrato("CancelaDescontoAcrescimoSubTotal");
}
void TFiscECFClass::EfetuaPagamento(const std::string&, double, const std::string&, bool, int) {
    ErroAbstrato("EfetuaPagamento");
}
void TFiscECFClass::EstornaPagamento(const std::string&, const std::string&, double, bool,
                                     const std::string&) {
    ErroAbstrato("EstornaPagamento");
}
void TFiscECFClass::FechaCupom(const std::string&, int) {
    ErroAbstrato("FechaCupom");
}
void TFiscECFClass::CancelaCupom() {
    ErroAbstrato("CancelaCupom");
}
void TFiscECFClass::CancelaItemVendido(int) {
    ErroAbstrato("CancelaItemVendido");
}
void TFiscECFClass::CancelaItemVendidoParcial(int, double) {
    ErroAbstrato("CancelaItemVendidoParcial");
}
void TFiscECFClass::CancelaDescontoAcrescimoItem(int) {
    ErroAbstrato("CancelaDescontoAcrescimoItem");
}
void TFiscECFClass::AbreNaoFiscal(const std::string&, const std::string&, const std::string&) {
    ErroAbstrato("AbreNaoFiscal");
}
void TFiscECFClass::RegistraItemNaoFiscal(const std::string&, double, const std::string&) {
    ErroAbstrato("RegistraItemNaoFiscal");
}
// The non-fiscal subtotal, payment, closing and cancelling fall back on their coupon counterparts,
// so a model whose printer treats both alike implements them once. If the coupon operation is
// missing as well, the error names that one. Opening and the item operations have no such
// fallback.
void TFiscECFClass::SubtotalizaNaoFiscal(double DescontoAcrescimo,
                                         const std::string& MensagemRodape) {
    SubtotalizaCupom(DescontoAcrescimo, MensagemRodape);
}
void TFiscECFClass::EfetuaPagamentoNaoFiscal(const std::string& CodFormaPagto, double Valor,
                                             const std::string& Observacao, bool ImprimeVinculado) {
    // The last argument of EfetuaPagamento is left to its declared default, as non-fiscal payments
    // do not carry it.
    EfetuaPagamento(CodFormaPagto, Valor, Observacao, ImprimeVinculado);
}
void TFiscECFClass::FechaNaoFiscal(const std::string& Observacao, int IndiceBMP) {
    FechaCupom(Observacao, IndiceBMP);
}
void TFiscECFClass::CancelaNaoFiscal() {
    // Cancels through the coupon path, so a model's CancelaCupom has to cope with an open
    // non-fiscal receipt or this method needs its own version.
    CancelaCupom();
}
void TFiscECFClass::CancelaItemNaoFiscal(int) {
    ErroAbstrato("CancelaItemNaoFiscal");
}
int TFiscECFClass::EstornaCCD(bool) {
    ErroAbstrato("EstornaCCD");
    // Reached if DoException comes back; the same goes for the empty strings returned by the other
    // defaults.
    return 0;
}
// Has its own wording, because a missing drawer is a limit of the printer and not a routine still
// to be written; the support text is left out too.
void TFiscECFClass::AbreGaveta() {
    DoException(
        EFiscECFCMDInvalido(FormatOuTexto("A Impressora %s não manipula Gavetas", {ModeloStr()})));
}
void TFiscECFClass::LeituraX() {
    ErroAbstrato("LeituraX");
}
void TFiscECFClass::LeituraXSerial(TFiscECFLinhas&) {
    ErroAbstrato("LeituraXSerial");
}
void TFiscECFClass::ReducaoZ(TDateTime) {
    ErroAbstrato("ReducaoZ");
}
void TFiscECFClass::AbreRelatorioGerencial(int) {
    ErroAbstrato("AbreRelatorioGerencial");
}
void TFiscECFClass::LinhaRelatorioGerencial(const std::string&, int) {
    ErroAbstrato("LinhaRelatorioGerencial");
}
void TFiscECFClass::AbreCupomVinculado(const std::string&, const std::string&, const std::string&,
                                       double) {
    ErroAbstrato("AbreCupomVinculado");
}
void TFiscECFClass::LinhaCupomVinculado(const std::string&) {
    ErroAbstrato("LinhaCupomVinculado");
}
void TFiscECFClass::SegundaViaVinculado() {
    ErroAbstrato("SegundaViaVinculado");
}
void TFiscECFClass::ReimpressaoVinculado() {
    ErroAbstrato("ReimpressãoVinculado");
}
void TFiscECFClass::FechaRelatorio() {
    ErroAbstrato("FechaRelatorio");
}

void TFiscECFClass::PulaLinhas(int NumLinhas) {
    // Zero means the configured distance between coupons, so it cannot be used to ask for no lines
    // at all.
    if (NumLinhas == 0) NumLinhas = Config.LinhasEntreCupons;
    // Sends the feeds as one text: 3 gives three line breaks in a single call. A negative count,
    // given or configured, becomes an empty text; passed straight to the string constructor it
    // would turn into a huge unsigned length and throw.
    LinhaRelatorioGerencial(std::string(NumLinhas > 0 ? NumLinhas : 0, '\n'));
}

// Stands in for a cutter by feeding three lines through the report line operation, whichever kind
// of cut is asked for. A model that does not implement LinhaRelatorioGerencial gets that
// operation's error here and in PulaLinhas.
void TFiscECFClass::CortaPapel(bool) {
    LinhaRelatorioGerencial("\n\n\n");
}

void TFiscECFClass::ImprimeCheque(const std::string&, double, const std::string&,
                                  const std::string&, TDateTime, const std::string&) {
    DoException(EFiscECFCMDInvalido(FormatOuTexto(
        "Rotina de Impressão de Cheques não implementada para Impressora %s ", {ModeloStr()})));
}
void TFiscECFClass::CancelaImpressaoCheque() {
    ErroAbstrato("CancelaImpressaoCheque");
}
std::string TFiscECFClass::LeituraCMC7() {
    DoException(EFiscECFCMDInvalido(
        FormatOuTexto("Rotina de Leitura de CMC7 de Cheques não implementada para Impressora %s ",
                      {ModeloStr()})));
    return "";
}
void TFiscECFClass::MudaHorarioVerao() {
    ErroAbstrato("MudaHorarioVerao");
}
void TFiscECFClass::MudaHorarioVerao(bool) {
    // The message spells out the parameter so that it can be told from that of the overload
    // without arguments.
    ErroAbstrato("MudaHorarioVerao(EHorarioVerao: Boolean)");
}
void TFiscECFClass::MudaArredondamento(bool) {
    ErroAbstrato("MudaArredondamento");
}
void TFiscECFClass::ImpactoAgulhas(int) {
    DoException(EFiscECFCMDInvalido(
        FormatOuTexto("A Impressora %s não permite ajustar o Impacto das Agulhas", {ModeloStr()})));
}
void TFiscECFClass::LeituraMemoriaFiscal(TDateTime, TDateTime, bool) {
    ErroAbstrato("LeituraMemoriaFiscal");
}
void TFiscECFClass::LeituraMemoriaFiscal(int, int, bool) {
    ErroAbstrato("LeituraMemoriaFiscal");
}
// The serial readings hand their lines back through the list passed by reference; this default
// leaves it untouched. The overloads differ in how the range is given, by dates or by whole
// numbers, and a model has to cover both.
void TFiscECFClass::LeituraMemoriaFiscalSerial(TDateTime, TDateTime, TFiscECFLinhas&, bool) {
    ErroAbstrato("LeituraMemoriaFiscalSerial");
}
void TFiscECFClass::LeituraMemoriaFiscalSerial(int, int, TFiscECFLinhas&, bool) {
    ErroAbstrato("LeituraMemoriaFiscalSerial");
}
void TFiscECFClass::LeituraMFDSerial(TDateTime, TDateTime, TFiscECFLinhas&,
                                     TFiscECFTipoDocumentoSet) {
    ErroAbstrato("LeituraMFDSerial");
}
void TFiscECFClass::LeituraMFDSerial(int, int, TFiscECFLinhas&, TFiscECFTipoDocumentoSet) {
    ErroAbstrato("LeituraMFDSerial");
}
void TFiscECFClass::EspelhoMFD_DLL(TDateTime, TDateTime, const std::string&,
                                   TFiscECFTipoDocumentoSet) {
    ErroAbstrato("EspelhoMFD_DLL");
}
void TFiscECFClass::EspelhoMFD_DLL(int, int, const std::string&, TFiscECFTipoDocumentoSet) {
    ErroAbstrato("EspelhoMFD_DLL");
}
void TFiscECFClass::ArquivoMFD_DLL(TDateTime, TDateTime, const std::string&,
                                   TFiscECFTipoDocumentoSet, int) {
    ErroAbstrato("ArquivoMFD_DLL");
}
void TFiscECFClass::ArquivoMFD_DLL(int, int, const std::string&, TFiscECFTipoDocumentoSet, int) {
    ErroAbstrato("ArquivoMFD_DLL");
}
void TFiscECFClass::ArquivoMF_DLL(const std::string&) {
    ErroAbstrato("ArquivoMF_DLL");
}
void TFiscECFClass::ArquivoMFD_DLL(const std::string&) {
    ErroAbstrato("ArquivoMFD_DLL");
}
// Does nothing instead of raising an error, so callers may identify the operator on any model.
// IdentificaPAF, next, does report a model that lacks it.
void TFiscECFClass::IdentificaOperador(const std::string&) {}
void TFiscECFClass::IdentificaPAF(const std::string&, const std::string&) {
    ErroAbstrato("IdentificaPAF");
}
std::string TFiscECFClass::RetornaInfoECF(const std::string&) {
    ErroAbstrato("RetornaInfoECF");
    return "";
}
std::string TFiscECFClass::DecodificaTexto(const std::string&) {
    ErroAbstrato("DecodificaTexto");
    return "";
}
void TFiscECFClass::ProgramarBitmapPromocional(int, const std::string&) {
    ErroAbstrato("ProgramarBitmapPromocional");
}

// --- formatting tags and code pages

std::string TFiscECFClass::TraduzirTag(const std::string&) {
    // The base knows no printer codes, so a tag turns into nothing and the text around it prints
    // plain.
    return "";
}

std::string TFiscECFClass::TraduzirTagBloco(const std::string& ATag, const std::string& Conteudo) {
    // Lowered once, so a model's TraduzirTag can compare with lower-case names; the content keeps
    // its case.
    std::string tag = Utf8Lower(ATag);
    // Builds the closing tag from the opening one: "<n>" becomes "</n>". A tag that does not start
    // with "<" serves as its own closing.
    std::string fecha = ComecaCom(tag, "<") ? "</" + tag.substr(1) : tag;
    return TraduzirTag(tag) + Conteudo + TraduzirTag(fecha);
}

// Finds opening bar-code tags in any case: "<EAN13>789" matches, while a lone "</ean13>" does not.
// The final ">" is part of each entry, which keeps "<code128>" from matching "<code128a>", so each
// variant needs its own entry.
bool TFiscECFClass::PossuiTagCodBarra(const std::string& ATexto) {
    static constexpr const char* kTagsCodBarras[] = {
        "<ean8>",    "<ean13>",  "<std>",      "<inter>",    "<code11>",
        "<code39>",  "<code93>", "<code128>",  "<upca>",     "<upce>",
        "<codabar>", "<msi>",    "<code128a>", "<code128b>", "<code128c>",
    };
    std::string texto = Utf8Lower(ATexto);
    for (const char* tag : kTagsCodBarras)
        if (texto.find(tag) != std::string::npos) return true;
    return false;
}

// Uses the code page set at the moment of the call, as does the decoding below. Changing
// PaginaDeCodigo between the two would read text with a different page from the one it was written
// in.
std::string TFiscECFClass::CodificarPaginaDeCodigo(const std::string& ATexto) {
    return CodificaPagina(ATexto, PaginaDeCodigo);
}

std::string TFiscECFClass::DecodificarPaginaDeCodigo(const std::string& ATexto) {
    return DecodificaPagina(ATexto, PaginaDeCodigo);
}

}  // namespace zorv
