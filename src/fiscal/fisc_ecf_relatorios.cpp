// The fiscal reports and files of the printer component: Z reduction, fiscal-memory and
// detail-tape readings (printed, into lines or into a file), the files written through the
// maker's library, the signed mirror, the CAT 52 files, and the programming of aliquots.
#include "core/atomic_file.h"
#include "core/number_format.h"
#include "core/trim.h"
#include "fiscal/fisc_ead.h"
#include "fiscal/fisc_ecf.h"

namespace zorv {
namespace {

// Delphi's form of a boolean for the log lines: "-1" for true, "0" for false.
std::string Booleano(bool v) {
    return v ? "-1" : "0";
}

// In Delphi's format strings "nn" stands for minutes; "mm" is the month here.
std::string DataHoraTexto(TDateTime dt) {
    return FormatDateTime("dd/mm/yyyy hh:nn:ss", dt);
}

}  // namespace

void TFiscECF::ReducaoZ(TDateTime DataHora) {
    // The text is kept in a variable because it is set twice: the status reading in between may
    // use up or replace the driver's command text, and the reduction must run under its own log
    // line.
    const std::string log = "ReducaoZ( " + DataHoraTexto(DataHora) + " )";
    fpDriver->SetComandoLOG(log);
    const TFiscECFEstado antes = Estado();
    (void)antes;  // a tape mirror or file of the day would record the change here

    fpDriver->SetComandoLOG(log);
    if (OnAntesReducaoZ) OnAntesReducaoZ();
    // This outer try exists only to read the state again after a failure; whether an error counts
    // as handled is settled inside ChamaDriver with OnErrorReducaoZ.
    try {
        ChamaDriver([&] { fpDriver->ReducaoZ(DataHora); }, OnErrorReducaoZ);
    } catch (...) {
        // The state is read again also after a failure; the failure is what the caller sees.
        try {
            // A printer that has just failed may fail this reading too. That second exception is
            // swallowed so that it cannot take the place of the first one.
            Estado();
        } catch (const std::exception&) {
        }
        // Outside the inner handler, a bare throw raises the reduction's own exception again, not
        // the one from the status reading.
        throw;
    }
    // The state is read before the after event, so its handler finds the situation after the
    // reduction and not the one before it.
    Estado();
    if (OnDepoisReducaoZ) OnDepoisReducaoZ();
}

void TFiscECF::LeituraMemoriaFiscal(TDateTime DataInicial, TDateTime DataFinal, bool Simplificada) {
    fpDriver->SetComandoLOG("LeituraMemoriaFiscal( " + DateToStr(DataInicial) + " , " +
                            DateToStr(DataFinal) + " ," + Booleano(Simplificada) + " )");
    fpDriver->LeituraMemoriaFiscal(DataInicial, DataFinal, Simplificada);
}

void TFiscECF::LeituraMemoriaFiscalSerial(TFiscECFLinhas& Linhas, TDateTime DataInicial,
                                          TDateTime DataFinal, bool Simplificada) {
    // When the file overload calls this one, it has already set a line that names the file.
    // Setting the text only when none is pending keeps that line.
    if (fpDriver->ComandoLOG().empty())
        fpDriver->SetComandoLOG("LeituraMemoriaFiscalSerial( " + DateToStr(DataInicial) + " , " +
                                DateToStr(DataFinal) + " , Linhas ," + Booleano(Simplificada) +
                                " )");
    // Whatever the caller had in the list is discarded, even if the reading then fails.
    Linhas.clear();
    fpDriver->LeituraMemoriaFiscalSerial(DataInicial, DataFinal, Linhas, Simplificada);
    // Decoded in place, so both the caller's list and the file written from it hold the program's
    // text.
    for (std::string& linha : Linhas) linha = fpDriver->DecodificarPaginaDeCodigo(linha);
}

void TFiscECF::LeituraMemoriaFiscalSerial(TDateTime DataInicial, TDateTime DataFinal,
                                          const std::string& NomeArquivo, bool Simplificada) {
    fpDriver->SetComandoLOG("LeituraMemoriaFiscalSerial( " + DateToStr(DataInicial) + " , " +
                            DateToStr(DataFinal) + " , " + NomeArquivo + " ," +
                            Booleano(Simplificada) + " )");
    // The lines are gathered in memory and written only when the whole reading has succeeded; a
    // failed reading leaves an existing file as it was.
    TFiscECFLinhas linhas;
    LeituraMemoriaFiscalSerial(linhas, DataInicial, DataFinal, Simplificada);
    GravaLinhas(linhas, NomeArquivo);
}

void TFiscECF::VerificaMFD() {
    // A guard rather than a query: it returns silently for a printer with a detail tape and throws
    // for the others. The MFD operations call it first, before they set their log line.
    if (!fpDriver->MFD) throw EFiscECFErro("ECF " + fpDriver->ModeloStr() + " não é MFD");
}

void TFiscECF::LeituraMFDSerial(TFiscECFLinhas& Linhas, TDateTime DataInicial, TDateTime DataFinal,
                                TFiscECFTipoDocumentoSet Documentos) {
    VerificaMFD();
    if (fpDriver->ComandoLOG().empty())
        fpDriver->SetComandoLOG("LeituraMFDSerial( " + DateToStr(DataInicial) + " , " +
                                DateToStr(DataFinal) + " , Linhas )");
    // From here on as in the fiscal-memory reading: empty the list, let the driver fill it, decode
    // each line.
    Linhas.clear();
    fpDriver->LeituraMFDSerial(DataInicial, DataFinal, Linhas, Documentos);
    for (std::string& linha : Linhas) linha = fpDriver->DecodificarPaginaDeCodigo(linha);
}

void TFiscECF::LeituraMFDSerial(TDateTime DataInicial, TDateTime DataFinal,
                                const std::string& NomeArquivo,
                                TFiscECFTipoDocumentoSet Documentos) {
    // The list overload makes this check again. Here it keeps a printer without a detail tape from
    // getting a log line for a reading that never starts.
    VerificaMFD();
    fpDriver->SetComandoLOG("LeituraMFDSerial( " + DateToStr(DataInicial) + " , " +
                            DateToStr(DataFinal) + " , " + NomeArquivo + " )");
    TFiscECFLinhas linhas;
    LeituraMFDSerial(linhas, DataInicial, DataFinal, Documentos);
    GravaLinhas(linhas, NomeArquivo);
}

void TFiscECF::ArquivoMFD_DLL(TDateTime DataInicial, TDateTime DataFinal,
                              const std::string& NomeArquivo, TFiscECFTipoDocumentoSet Documentos,
                              int Finalidade) {
    VerificaMFD();
    fpDriver->SetComandoLOG("ArquivoMFD_DLL( " + DateToStr(DataInicial) + " , " +
                            DateToStr(DataFinal) + " , " + NomeArquivo + " ) ");
    // The driver is given the file name and produces the file itself, so GravaLinhas has no part
    // here.
    fpDriver->ArquivoMFD_DLL(DataInicial, DataFinal, NomeArquivo, Documentos, Finalidade);
}

void TFiscECF::GerarEspelhoLMF(const std::string& NomeArquivo, TDateTime DataInicial,
                               TDateTime DataFinal) {
    // The key is checked before the reading, so a missing key is reported at once and not after a
    // long reading that would leave an unsigned file.
    VerificarChaveAssinatura();
    LeituraMemoriaFiscalSerial(DataInicial, DataFinal, NomeArquivo, false);
    AssinarArquivo(NomeArquivo);
}

void TFiscECF::GerarArquivoCotepe1704(const std::string& NomeArquivo, TDateTime DataInicial,
                                      TDateTime DataFinal) {
    VerificaMFD();  // a printer without a detail tape says so before the key is looked at
    VerificarChaveAssinatura();
    ArquivoMFD_DLL(DataInicial, DataFinal, NomeArquivo, kTodosDocumentos, 1);
    // Signing comes last because it works on the finished file.
    AssinarArquivo(NomeArquivo);
}

void TFiscECF::GerarArquivosCAT52(const std::string& Pasta, TDateTime DataInicial,
                                  TDateTime DataFinal) {
    std::string pasta = Pasta;
    // Adds the separator only where it is missing: "saida" becomes "saida/" and "saida/" stays. An
    // empty folder stays empty, as a lone "/" would mean the root.
    if (!pasta.empty() && pasta.back() != '/') pasta += '/';
    fpDriver->ArquivosCAT52_DLL(pasta, DataInicial, DataFinal);
}

void TFiscECF::AssinarArquivo(const std::string& NomeArquivo) {
    // A handler of this event takes over the whole signing; the key and TFiscEAD are then not used
    // at all.
    if (OnPAFCalcEAD) {
        OnPAFCalcEAD(NomeArquivo);
        return;
    }
    TFiscEAD ead;
    // The key is fetched when the signer asks for it. The program's event is tried first, and the
    // key file is read only if that leaves the key blank.
    ead.OnGetChavePrivada = [this](std::string& chave) {
        if (OnPAFGetKeyRSA) OnPAFGetKeyRSA(chave);
        if (Trim(chave).empty()) chave = TFiscEAD::LerArquivoChave(ArquivoChaveRSA);
    };
    ead.AssinarArquivoComEAD(NomeArquivo);
}

void TFiscECF::VerificarChaveAssinatura() {
    if (OnPAFCalcEAD) return;  // the program signs by itself
    std::string chave;
    // Follows the same order of sources as AssinarArquivo, and the two must stay in step:
    // otherwise a key accepted here might not be the one used for signing. The file is examined
    // only when the event supplies no key.
    if (OnPAFGetKeyRSA) OnPAFGetKeyRSA(chave);
    if (Trim(chave).empty()) TFiscEAD::VerificarArquivoChave(ArquivoChaveRSA);
}

void TFiscECF::ProgramaAliquota(double Aliquota, char Tipo, const std::string& Posicao) {
    fpDriver->SetComandoLOG("ProgramaAliquota( " + FloatToStr(Aliquota) + " , " +
                            std::string(1, Tipo) + " , " + Posicao + " )");
    fpDriver->ProgramaAliquota(Aliquota, Tipo, Posicao);
}

void TFiscECF::GravaLinhas(const TFiscECFLinhas& Linhas, const std::string& NomeArquivo) {
    std::string texto;
    // Each line gets its CR LF, the last one included: "a" and "b" give "a\r\nb\r\n". An empty
    // list gives an empty text.
    for (const std::string& linha : Linhas) texto += linha + "\r\n";
    // A failure to write is turned into the component's own exception type, with the message kept,
    // so callers can handle it like the other errors.
    try {
        ReplaceFileAtomically(NomeArquivo, texto);
    } catch (const std::runtime_error& e) {
        throw EFiscECFErro(e.what());
    }
}

}  // namespace zorv
