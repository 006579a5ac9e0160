// Values and tables the component reads from its driver. Each names itself as the current
// log line; those often read inside other operations only when nothing is logged yet.
#include "fiscal/fisc_ecf.h"

namespace zorv {

// MontaRodape blanks the log line right before it calls this, so the reading is logged as
// DataHora. Called while an operation's own line is set, it leaves that line in place, and a
// failure is still logged under the operation. MontaRodape also takes this method's address
// through a generic lambda, so adding an overload would stop that call from compiling.
TDateTime TFiscECF::DataHora() {
    return LeSeVazio("DataHora", [&] { return fpDriver->DataHora(); });
}
// Read for the coupon footer through its address, like NumECF, CNPJ and IE, so it has to stay a
// method without arguments.
std::string TFiscECF::NumCupom() {
    return LeSeVazio("NumCupom", [&] { return fpDriver->NumCupom(); });
}
TFiscECFTipoDocumento TFiscECF::TipoUltimoDocumento() {
    return LeSeVazio("TipoUltimoDocumento", [&] { return fpDriver->TipoUltimoDocumento(); });
}
std::string TFiscECF::NumECF() {
    return LeSeVazio("NumECF", [&] { return fpDriver->NumECF(); });
}
std::string TFiscECF::NumLoja() {
    return LeSeVazio("NumLoja", [&] { return fpDriver->NumLoja(); });
}
std::string TFiscECF::NumSerie() {
    return LeSeVazio("NumSerie", [&] { return fpDriver->NumSerie(); });
}
// VendeItem asks this after setting its own log line, which therefore stays. A false answer,
// together with ArredondaPorQtd, makes it raise the quantity so that a truncating printer reaches
// the rounded total. With three decimals, 1.5 x 0.33 is 49.5 cents: the target is 50 but
// truncation gives 49, so the quantity goes up to 1.516, the first step whose total (50.028)
// truncates to 50.
bool TFiscECF::Arredonda() {
    return LeSeVazio("Arredonda", [&] {
        // The driver's own answer comes first, and a true there settles it. ArredondaItemMFD
        // counts only on a driver with MFD set; with MFD false the setting has no effect, even
        // when it is on.
        return fpDriver->Arredonda() || (fpDriver->MFD && fpDriver->Config.ArredondaItemMFD);
    });
}
std::string TFiscECF::CNPJ() {
    return LeSeVazio("CNPJ", [&] { return fpDriver->CNPJ(); });
}
std::string TFiscECF::IE() {
    return LeSeVazio("IE", [&] { return fpDriver->IE(); });
}
TDateTime TFiscECF::DataMovimento() {
    return LeSeVazio("DataMovimento", [&] { return fpDriver->DataMovimento(); });
}
double TFiscECF::GrandeTotal() {
    return LeSeVazio("GrandeTotal", [&] { return fpDriver->GrandeTotal(); });
}
TDateTime TFiscECF::DataHoraUltimaReducaoZ() {
    return LeSeVazio("DataHoraUltimaReducaoZ", [&] { return fpDriver->DataHoraUltimaReducaoZ(); });
}
std::string TFiscECF::DadosReducaoZ() {
    return LeSeVazio("DadosReducaoZ", [&] { return fpDriver->DadosReducaoZ(); });
}
// Hands out the driver's own object, not a copy: changes made through the reference reach the
// driver, and the reference must not be kept beyond the driver's life.
TFiscECFDadosRZ& TFiscECF::DadosReducaoZClass() {
    // An operation that already logged its line keeps it; the name is set only for a direct call.
    if (fpDriver->ComandoLOG().empty()) fpDriver->SetComandoLOG("DadosReducaoZClass");
    return fpDriver->DadosRZ();
}
std::string TFiscECF::DadosUltimaReducaoZ() {
    return LeSeVazio("DadosUltimaReducaoZ", [&] { return fpDriver->DadosUltimaReducaoZ(); });
}
// The argument goes on to the driver as a modifiable reference, so callers should pass a variable
// of their own and not rely on its text staying the same after the call.
TFiscECFAliquota* TFiscECF::AchaICMSAliquota(std::string& Aliquota) {
    // The line is built before the driver sees the argument, so it records the rate as the caller
    // gave it. Inside another operation the search stays under that operation's line.
    if (fpDriver->ComandoLOG().empty())
        fpDriver->SetComandoLOG("AchaICMSAliquota( " + Aliquota + " )");
    return fpDriver->AchaICMSAliquota(Aliquota);
}
// EfetuaPagamento calls this after logging its own line with the code and value, and that line has
// to survive the search. The log name here leaves out the index searched for.
TFiscECFFormaPagamento* TFiscECF::AchaFPGIndice(const std::string& Indice) {
    return LeSeVazio("AchaFPGIndice", [&] { return fpDriver->AchaFPGIndice(Indice); });
}
TFiscECFComprovanteNaoFiscal* TFiscECF::AchaCNFIndice(const std::string& Indice) {
    return LeSeVazio("AchaCNFIndice", [&] { return fpDriver->AchaCNFIndice(Indice); });
}

// From here on the readings go through Le, which names the log line even when an operation has
// already set one. An operation that needs such a value should read it before setting its own
// line, or its driver call is logged under the reading's name.
std::string TFiscECF::NumCRO() {
    return Le("NumCRO", [&] { return fpDriver->NumCRO(); });
}
std::string TFiscECF::NumCCF() {
    return Le("NumCCF", [&] { return fpDriver->NumCCF(); });
}
std::string TFiscECF::NumGNF() {
    return Le("NumGNF", [&] { return fpDriver->NumGNF(); });
}
std::string TFiscECF::NumGNFC() {
    return Le("NumGNFC", [&] { return fpDriver->NumGNFC(); });
}
std::string TFiscECF::NumGRG() {
    return Le("NumGRG", [&] { return fpDriver->NumGRG(); });
}
std::string TFiscECF::NumCDC() {
    return Le("NumCDC", [&] { return fpDriver->NumCDC(); });
}
std::string TFiscECF::NumCFC() {
    return Le("NumCFC", [&] { return fpDriver->NumCFC(); });
}
std::string TFiscECF::NumCFD() {
    return Le("NumCFD", [&] { return fpDriver->NumCFD(); });
}
std::string TFiscECF::NumNCN() {
    return Le("NumNCN", [&] { return fpDriver->NumNCN(); });
}
std::string TFiscECF::NumCCDC() {
    return Le("NumCCDC", [&] { return fpDriver->NumCCDC(); });
}
std::string TFiscECF::NumCRZ() {
    return Le("NumCRZ", [&] { return fpDriver->NumCRZ(); });
}
std::string TFiscECF::NumSerieMFD() {
    return Le("NumSerieMFD", [&] { return fpDriver->NumSerieMFD(); });
}
std::string TFiscECF::NumVersao() {
    return Le("NumVersao", [&] { return fpDriver->NumVersao(); });
}
std::string TFiscECF::NumCOOInicial() {
    return Le("NumCOOInicial", [&] { return fpDriver->NumCOOInicial(); });
}
int TFiscECF::NumUltimoItem() {
    return Le("NumUltimoItem", [&] { return fpDriver->NumUltimoItem(); });
}
std::string TFiscECF::NumReducoesZRestantes() {
    return Le("NumReducoesZRestantes", [&] { return fpDriver->NumReducoesZRestantes(); });
}
std::string TFiscECF::IM() {
    return Le("IM", [&] { return fpDriver->IM(); });
}
std::string TFiscECF::Cliche() {
    return Le("Cliche", [&] { return fpDriver->Cliche(); });
}
std::string TFiscECF::UsuarioAtual() {
    return Le("UsuarioAtual", [&] { return fpDriver->UsuarioAtual(); });
}
std::string TFiscECF::SubModeloECF() {
    return Le("SubModeloECF", [&] { return fpDriver->SubModeloECF(); });
}
std::string TFiscECF::PAF() {
    return Le("PAF", [&] { return fpDriver->PAF(); });
}
TDateTime TFiscECF::DataHoraSB() {
    return Le("DataHoraSB", [&] { return fpDriver->DataHoraSB(); });
}
// The one footer value read through Le. FechaCupom builds the footer first and sets its own log
// line afterwards, so this name does not end up on the closing command.
double TFiscECF::Subtotal() {
    return Le("Subtotal", [&] { return fpDriver->Subtotal(); });
}
double TFiscECF::TotalPago() {
    return Le("TotalPago", [&] { return fpDriver->TotalPago(); });
}
double TFiscECF::VendaBruta() {
    return Le("VendaBruta", [&] { return fpDriver->VendaBruta(); });
}
double TFiscECF::TotalTroco() {
    return Le("TotalTroco", [&] { return fpDriver->TotalTroco(); });
}
double TFiscECF::TotalAcrescimos() {
    return Le("TotalAcrescimos", [&] { return fpDriver->TotalAcrescimos(); });
}
double TFiscECF::TotalCancelamentos() {
    return Le("TotalCancelamentos", [&] { return fpDriver->TotalCancelamentos(); });
}
double TFiscECF::TotalDescontos() {
    return Le("TotalDescontos", [&] { return fpDriver->TotalDescontos(); });
}
double TFiscECF::TotalSubstituicaoTributaria() {
    return Le("TotalSubstituicaoTributaria",
              [&] { return fpDriver->TotalSubstituicaoTributaria(); });
}
double TFiscECF::TotalNaoTributado() {
    return Le("TotalNaoTributado", [&] { return fpDriver->TotalNaoTributado(); });
}
double TFiscECF::TotalIsencao() {
    return Le("TotalIsencao", [&] { return fpDriver->TotalIsencao(); });
}
double TFiscECF::TotalNaoFiscal() {
    return Le("TotalNaoFiscal", [&] { return fpDriver->TotalNaoFiscal(); });
}
// The ISSQN totals are separate driver readings. Nothing here adds them to the totals without the
// suffix or subtracts them, so a caller wanting a combined figure has to do the sum.
double TFiscECF::TotalAcrescimosISSQN() {
    return Le("TotalAcrescimosISSQN", [&] { return fpDriver->TotalAcrescimosISSQN(); });
}
double TFiscECF::TotalCancelamentosISSQN() {
    return Le("TotalCancelamentosISSQN", [&] { return fpDriver->TotalCancelamentosISSQN(); });
}
double TFiscECF::TotalDescontosISSQN() {
    return Le("TotalDescontosISSQN", [&] { return fpDriver->TotalDescontosISSQN(); });
}
double TFiscECF::TotalIsencaoISSQN() {
    return Le("TotalIsencaoISSQN", [&] { return fpDriver->TotalIsencaoISSQN(); });
}
double TFiscECF::TotalNaoTributadoISSQN() {
    return Le("TotalNaoTributadoISSQN", [&] { return fpDriver->TotalNaoTributadoISSQN(); });
}
double TFiscECF::TotalSubstituicaoTributariaISSQN() {
    return Le("TotalSubstituicaoTributariaISSQN",
              [&] { return fpDriver->TotalSubstituicaoTributariaISSQN(); });
}
// Kept apart in the same way: the OPNF amounts are returned as the driver gives them, not merged
// into TotalAcrescimos or its ISSQN counterpart.
double TFiscECF::TotalAcrescimosOPNF() {
    return Le("TotalAcrescimosOPNF", [&] { return fpDriver->TotalAcrescimosOPNF(); });
}
double TFiscECF::TotalCancelamentosOPNF() {
    return Le("TotalCancelamentosOPNF", [&] { return fpDriver->TotalCancelamentosOPNF(); });
}
double TFiscECF::TotalDescontosOPNF() {
    return Le("TotalDescontosOPNF", [&] { return fpDriver->TotalDescontosOPNF(); });
}
// The inequality flips the reading only when GavetaSinalInvertido is set: a driver answer of false
// then returns true, and true returns false. With the setting off the answer passes unchanged.
bool TFiscECF::GavetaAberta() {
    // A drawer wired the other way round reads inverted.
    return Le("GavetaAberta", [&] { return fpDriver->GavetaAberta() != GavetaSinalInvertido; });
}
bool TFiscECF::PoucoPapel() {
    return Le("PoucoPapel", [&] { return fpDriver->PoucoPapel(); });
}
bool TFiscECF::HorarioVerao() {
    return Le("HorarioVerao", [&] { return fpDriver->HorarioVerao(); });
}
bool TFiscECF::ChequePronto() {
    return Le("ChequePronto", [&] { return fpDriver->ChequePronto(); });
}

// --- tables

TFiscECFAliquotas& TFiscECF::Aliquotas() {
    // The lambda must spell out its reference return type. Without it the type would be deduced as
    // a plain value, the table would be copied, and the method could not return a reference to the
    // driver's own table.
    return Le("Aliquotas", [&]() -> TFiscECFAliquotas& { return fpDriver->Aliquotas(); });
}
TFiscECFTotalizadoresNaoTributados& TFiscECF::TotalizadoresNaoTributados() {
    return Le("TotalizadoresNaoTributados", [&]() -> TFiscECFTotalizadoresNaoTributados& {
        return fpDriver->TotalizadoresNaoTributados();
    });
}
TFiscECFFormasPagamento& TFiscECF::FormasPagamento() {
    return Le("FormasPagamento",
              [&]() -> TFiscECFFormasPagamento& { return fpDriver->FormasPagamento(); });
}
TFiscECFRelatoriosGerenciais& TFiscECF::RelatoriosGerenciais() {
    return Le("RelatoriosGerenciais",
              [&]() -> TFiscECFRelatoriosGerenciais& { return fpDriver->RelatoriosGerenciais(); });
}
TFiscECFComprovantesNaoFiscais& TFiscECF::ComprovantesNaoFiscais() {
    return Le("ComprovantesNaoFiscais", [&]() -> TFiscECFComprovantesNaoFiscais& {
        return fpDriver->ComprovantesNaoFiscais();
    });
}
TFiscECFUnidadesMedida& TFiscECF::UnidadesMedida() {
    return Le("UnidadesMedida",
              [&]() -> TFiscECFUnidadesMedida& { return fpDriver->UnidadesMedida(); });
}

// Logs unconditionally and calls the driver directly, without ChamaDriver, so a failure goes
// straight to the caller and no error event can mark it as handled. The same holds for the loading
// methods below.
void TFiscECF::CarregaAliquotas() {
    fpDriver->SetComandoLOG("CarregaAliquotas");
    fpDriver->CarregaAliquotas();
}
// Returns nothing itself; the caller gets at the rates through Aliquotas, which refers to the
// driver's table.
void TFiscECF::LerTotaisAliquota() {
    fpDriver->SetComandoLOG("LerTotaisAliquota");
    fpDriver->LerTotaisAliquota();
}
void TFiscECF::CarregaTotalizadoresNaoTributados() {
    fpDriver->SetComandoLOG("CarregaTotalizadoresNaoTributados");
    fpDriver->CarregaTotalizadoresNaoTributados();
}
void TFiscECF::LerTotaisFormaPagamento() {
    fpDriver->SetComandoLOG("LerTotaisFormaPagamento");
    fpDriver->LerTotaisFormaPagamento();
}
void TFiscECF::LerTotaisComprovanteNaoFiscal() {
    fpDriver->SetComandoLOG("LerTotaisComprovanteNaoFiscal");
    fpDriver->LerTotaisComprovanteNaoFiscal();
}

}  // namespace zorv
