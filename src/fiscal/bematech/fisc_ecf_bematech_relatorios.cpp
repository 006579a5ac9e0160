// Day operations and reports on a Bematech printer: readings X and Z, drawer, fiscal-memory
// and detail-tape readings printed or by serial, clock and rounding settings, the state
// repair, the program identification, managerial reports and linked coupons.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "core/text_lines.h"
#include "fiscal/bematech/fisc_ecf_bematech.h"
#include "fiscal/bematech/parametros.h"
#include "fiscal/bematech/status_messages.h"
#include "fiscal/driver/records_forma_pagamento.h"
#include "fiscal/driver/records_relatorio_gerencial.h"

namespace zorv {

using namespace bematech;

namespace {

void Dorme(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Whole days between two dates, the fraction dropped.
long long DiasEntre(TDateTime a, TDateTime b) {
    // The absolute difference makes the order of the two dates irrelevant: day 10.75 against day
    // 8.0 gives 2.75, truncated to 2. The callers use the result only to size timeouts.
    return static_cast<long long>(std::trunc(std::fabs(b.value - a.value)));
}

// A text read by serial into lines.
void TextoParaLinhas(const std::string& texto, TFiscECFLinhas& linhas) {
    linhas = QuebrarLinhas(texto);
}

const char* const kSemImpactoAgulhas =
    "Comando para aumentar o impacto das agulhas não disponível neste modelo de ECF.";

}  // namespace

// --- day

void TFiscECFBematech::AbreGaveta() {
    // std::string(1, n) builds a string holding the single byte n, so this command is byte 22
    // followed by the letter d. The same idiom starts most commands here.
    Comando(std::string(1, 22) + "d");
    Dorme(100);
}

void TFiscECFBematech::LeituraX() {
    Comando(std::string(1, 6), 0, MFD ? 20 : 40, true);
}

void TFiscECFBematech::LeituraXSerial(TFiscECFLinhas& Linhas) {
    TextoParaLinhas(Comando("E", -1, 10), Linhas);
}

// A zero DataHora sends the bare command byte; any other value appends the date and time after it.
void TFiscECFBematech::ReducaoZ(TDateTime DataHora) {
    std::string cmd(1, 5);
    if (DataHora.value != 0) cmd += DataHoraDDMMAAHHNNSS(DataHora);
    Comando(cmd, 0, MFD ? 30 : 40, true);
    // Reached only when the command did not throw, so a failed reduction leaves the totalizers
    // held by the driver as they were.
    LimpaTotalizadores();
}

// --- fiscal memory and detail tape

void TFiscECFBematech::LeituraMemoriaFiscal(TDateTime DataInicial, TDateTime DataFinal,
                                            bool Simplificada) {
    // The case of the final letter selects the simplified or the full reading. The timeout grows
    // with the period: dates 30 days apart give 30 + 80 = 110.
    Comando(std::string(1, 8) + DataDDMMAA(DataInicial) + DataDDMMAA(DataFinal) +
                (Simplificada ? "i" : "I"),
            0, static_cast<int>(DiasEntre(DataInicial, DataFinal) + 80), true);
}

void TFiscECFBematech::LeituraMemoriaFiscal(int ReducaoInicial, int ReducaoFinal,
                                            bool Simplificada) {
    // The same command as by date, with two six-position reduction numbers in place of the dates.
    // Reductions 100 to 150 give a timeout of 130. The difference is taken as it stands, without
    // an absolute value, so the lower number must come first.
    Comando(std::string(1, 8) + NumeroFixo(ReducaoInicial, 6) + NumeroFixo(ReducaoFinal, 6) +
                (Simplificada ? "i" : "I"),
            0, ReducaoFinal - ReducaoInicial + 80, true);
}

void TFiscECFBematech::LeituraMemoriaFiscalSerial(TDateTime DataInicial, TDateTime DataFinal,
                                                  TFiscECFLinhas& Linhas, bool Simplificada) {
    // The serial variant allows half a unit per day over a base of 30: 31 days give 15.5 + 30, cut
    // to 45. Dividing by 2.0 keeps the half until the final cast.
    const int timeOut = static_cast<int>(DiasEntre(DataInicial, DataFinal) / 2.0 + 30);
    TextoParaLinhas(Comando(std::string(1, 8) + DataDDMMAA(DataInicial) + DataDDMMAA(DataFinal) +
                                (Simplificada ? "r" : "R"),
                            -1, timeOut),
                    Linhas);
}

void TFiscECFBematech::LeituraMemoriaFiscalSerial(int ReducaoInicial, int ReducaoFinal,
                                                  TFiscECFLinhas& Linhas, bool Simplificada) {
    const int timeOut = static_cast<int>((ReducaoFinal - ReducaoInicial) / 2.0 + 30);
    TextoParaLinhas(Comando(std::string(1, 8) + NumeroFixo(ReducaoInicial, 6) +
                                NumeroFixo(ReducaoFinal, 6) + (Simplificada ? "r" : "R"),
                            -1, timeOut),
                    Linhas);
}

// The document-type set is accepted for the common interface but not used, so the reading is
// limited by the dates alone.
void TFiscECFBematech::LeituraMFDSerial(TDateTime DataInicial, TDateTime DataFinal,
                                        TFiscECFLinhas& Linhas, TFiscECFTipoDocumentoSet) {
    const int timeOut = static_cast<int>(DiasEntre(DataInicial, DataFinal) / 2.0 + 30);
    TextoParaLinhas(Comando(">ED" + DataDDMMAA(DataInicial) + DataDDMMAA(DataFinal), -1, timeOut),
                    Linhas);
}

void TFiscECFBematech::LeituraMFDSerial(int COOInicial, int COOFinal, TFiscECFLinhas& Linhas,
                                        TFiscECFTipoDocumentoSet) {
    // Bounds are coupon numbers in six positions, followed by the user number, which the reading
    // by date does not send. The timeout allows 2 per coupon: 100 to 110 gives 2 * 10 + 30 = 50.
    TextoParaLinhas(
        Comando(">EC" + NumeroFixo(COOInicial, 6) + NumeroFixo(COOFinal, 6) + NumUsuario(), -1,
                2 * (COOFinal - COOInicial) + 30),
        Linhas);
}

// --- settings and repair

void TFiscECFBematech::MudaHorarioVerao() {
    // The command carries no on or off value. Callers that need a definite state use the overload
    // below, which compares first.
    Comando(std::string(1, 18));
}

void TFiscECFBematech::MudaHorarioVerao(bool EHorarioVerao) {
    // Reads the current setting and sends the command only when it differs, so calling this twice
    // with the same value does not switch the clock back.
    if (EHorarioVerao != HorarioVerao()) MudaHorarioVerao();
}

void TFiscECFBematech::MudaArredondamento(bool Arredondar) {
    // The setting travels as a raw byte 1 or 0, not as the digits '1' or '0'.
    Comando(std::string(1, 39) + static_cast<char>(Arredondar ? 1 : 0));
    fcArredonda = 0;  // read again on next use
}

// Goes from the mildest step to the strongest: clear the error, let the base class repair, then
// get rid of a coupon left open. Failures of the printer commands sent here are swallowed so that
// the next step still runs; an exception from the base repair or from Estado() reaches the caller.
void TFiscECFBematech::CorrigeEstadoErro(bool ReducaoZ) {
    try {
        Comando("F");
    } catch (const std::exception&) {  // a printer without an error to clear refuses it
    }
    Dorme(200);
    TFiscECFClass::CorrigeEstadoErro(ReducaoZ);
    // The state is read after the base repair, so a coupon that it already closed is not touched
    // again.
    const TFiscECFEstado estado = Estado();
    if (estado == estVenda || estado == estPagamento) {
        try {
            AbreCupom();
        } catch (const std::exception&) {  // already open
        }
        try {
            CancelaCupom();
        } catch (const std::exception&) {  // nothing left to cancel
        }
    }
}

void TFiscECFBematech::IdentificaPAF(const std::string& NomeVersao, const std::string& MD5) {
    // The MD5 goes first and the name with version second, each fitted to 42 positions, the
    // reverse of the parameter order.
    const std::string texto = TextoFixo(MD5, 42) + TextoFixo(NomeVersao, 42);
    Comando(">" + std::string(1, 64) + texto);
    // Stored only after the printer accepted the command, so a refused identification does not
    // replace the previous one.
    fsPAF = texto;
}

void TFiscECFBematech::ImpactoAgulhas(int NivelForca) {
    // Checked before anything is sent: the extended protocol and firmware numbers below 310 are
    // refused with an exception.
    if (fpModoST3 || NumVersaoInt() < 310) throw EFiscECFErro(kSemImpactoAgulhas);
    // Levels outside 1 to 3 are brought to the nearest limit: 0 is sent as 1 and 9 as 3.
    Comando("|" + std::to_string(std::clamp(NivelForca, 1, 3)));
}

// --- managerial reports and linked coupons

void TFiscECFBematech::AbreRelatorioGerencial(int Indice) {
    // Only a printer with MFD and a positive index opens a specific report, which must already be
    // in the driver's list. In the other cases the index is ignored and byte 20 opens the general
    // report.
    if (MFD && Indice > 0) {
        const std::string indice = NumeroFixo(Indice, 2);
        if (!AchaRGIndice(indice))
            throw EFiscECFErro("Relatório Gerencial: " + indice + " não foi cadastrado.");
        Comando("S" + indice, 0, 10, true);
    } else {
        Comando(std::string(1, 20), 0, 30, true);
    }
}

// Thermal printers get the text wrapped to the column width and sent in large pieces; the others
// get it line by line. Byte 20 marks a managerial report, 'C' a linked coupon, and only the former
// enables the line-feed correction in LinhasTermica.
void TFiscECFBematech::EnviaLinhasRelatorio(char comando, const std::string& Linha) {
    if (Termica)
        LinhasTermica(comando, QuebrarEmColunas(Linha, Colunas), comando == 20);
    else
        ImprimirLinhaALinha(Linha, std::string(1, comando));
}

void TFiscECFBematech::LinhaRelatorioGerencial(const std::string& Linha, int) {
    EnviaLinhasRelatorio(20, Linha);
}

void TFiscECFBematech::LinhaCupomVinculado(const std::string& Linha) {
    EnviaLinhasRelatorio('C', Linha);
}

// Cuts the text into pieces of at most 620 bytes, preferably just after a line feed so that no
// printed line is split between two commands.
void TFiscECFBematech::LinhasTermica(char comando, const std::string& texto, bool relatorio) {
    constexpr size_t kMaxPedaco = 620;
    // At least 1, because a width of zero would cut empty pieces and the loop below would never
    // shorten the text.
    const size_t colunas = static_cast<size_t>(std::max(Colunas, 1));
    auto envia = [&](const std::string& pedaco) {
        // One unit of timeout for every four line feeds, rounded down: 20 line feeds give 5 and
        // turn the last argument on, while 15 give 3 and leave it off.
        const int timeOut = static_cast<int>(std::count(pedaco.begin(), pedaco.end(), '\n') / 4);
        Comando(std::string(1, comando) + pedaco, 0, timeOut, timeOut > 3);
    };
    std::string resto = texto;
    while (resto.size() > kMaxPedaco) {
        // The search starts at position 619, so a piece including its line feed never passes 620
        // bytes. Without a line feed in that range, one printed line's worth of columns is cut
        // instead.
        const size_t lf = resto.rfind('\n', kMaxPedaco - 1);
        const std::string pedaco = resto.substr(0, lf == std::string::npos ? colunas : lf + 1);
        resto.erase(0, pedaco.size());
        // A full line already ends the printed line: its line feed would print a blank one.
        if (relatorio && pedaco.size() == colunas && pedaco.back() != '\n' && !resto.empty() &&
            resto[0] == '\n')
            resto.erase(0, 1);
        envia(pedaco);
    }
    if (!resto.empty()) envia(resto);
}

void TFiscECFBematech::AbreCupomVinculado(const std::string& COO, const std::string& CodFormaPagto,
                                          const std::string&, double Valor) {
    TFiscECFFormaPagamento* forma = AchaFPGIndice(CodFormaPagto);
    if (!forma) throw EFiscECFErro("Forma de Pagamento: " + CodFormaPagto + " não foi cadastrada.");
    // The description is converted to the printer's code page before being fitted, so the 16
    // positions apply to the encoded text.
    const std::string curto = "B" + TextoFixo(CodificarPaginaDeCodigo(forma->Descricao), 16);
    // The long form, with value and coupon number, needs a positive value and either the extended
    // protocol or firmware 310 and up. When the printer rejects it, control falls through to the
    // short form, which carries the description alone.
    if (Valor > 0 && (fpModoST3 || NumVersaoInt() > 309)) {
        try {
            Comando(curto + ValorFixo(Valor, 2, 14) + NumeroFixo(TextoParaInteiro(COO), 6), 0, 10,
                    true);
            return;
        } catch (const std::exception&) {  // older firmware: the short form below
        }
    }
    Comando(curto, 0, 10, true);
}

void TFiscECFBematech::FechaRelatorio() {
    Comando(std::string(1, 21), 0, 10, true);
}

void TFiscECFBematech::CortaPapel(bool CorteParcial) {
    if (!MFD) {
        TFiscECFClass::CortaPapel(CorteParcial);
        return;
    }
    // In any other state the MFD cut is silently skipped, because the sequence travels inside a
    // report line.
    if (Estado() != estRelatorio) return;
    try {
        // Byte 20 is the report-line command; its text is ESC followed by m for a partial cut or w
        // for a full one.
        Comando(std::string(1, 20) + "\x1B" + (CorteParcial ? "m" : "w"));
        Dorme(100);
    } catch (const std::exception&) {
        // Only a status saying that the command does not exist leads to the base class cut; other
        // failures go on to the caller.
        if (!(fpST1 & kST1ComandoInexistente)) throw;
        TFiscECFClass::CortaPapel(CorteParcial);
    }
}

// --- cheques

void TFiscECFBematech::CancelaImpressaoCheque() {
    Comando(">1");
}

void TFiscECFBematech::ImprimeCheque(const std::string& Banco, double, const std::string&,
                                     const std::string&, TDateTime, const std::string&) {
    // No bank's cheque layout is configured in this program.
    throw EFiscECFErro("Modelo de cheque do Banco: " + Banco + " não encontrado");
}

}  // namespace zorv
