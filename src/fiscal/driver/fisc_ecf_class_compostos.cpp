// Composite operations of the model driver base, built on the primitive ones: reports with
// copies, a whole non-fiscal voucher, cash withdrawal and supply, state repair, line-by-line
// printing, and the values parsed from the printer's readings.
#include <cctype>
#include <thread>

#include "core/clock.h"
#include "core/delphi_format.h"
#include "core/number_format.h"
#include "core/text_codec.h"
#include "core/trim.h"
#include "fiscal/device/fisc_device.h"
#include "fiscal/driver/fisc_ecf_class.h"
#include "fiscal/driver/fisc_ecf_dono.h"
#include "fiscal/driver/listas_ecf.h"
#include "fiscal/driver/nome_cat52.h"

namespace zorv {
namespace {

// Each line gets its own line feed, the last one included; an empty list gives an empty text.
std::string JuntaLinhas(const TFiscECFLinhas& linhas) {
    std::string texto;
    for (const auto& linha : linhas) texto += linha + "\n";
    return texto;
}

// "dd.dd.dd" at the start of a trimmed line: digits with dots at positions 3 and 6.
bool ComecaComVersao(const std::string& linha) {
    // The length test comes first because the loop reads eight characters by index. "01.02.03"
    // passes; "1.02.03", with seven characters, stops here.
    if (linha.size() < 8) return false;
    for (int i = 0; i < 8; ++i) {
        bool ponto = (i == 2 || i == 5);
        if (ponto ? linha[i] != '.' : !std::isdigit(static_cast<unsigned char>(linha[i])))
            return false;
    }
    return true;
}

}  // namespace

// Cuts the text into printer lines first, then sends each one as its own command, padded with
// spaces to the full width. An empty text still prints one blank line.
void TFiscECFClass::ImprimirLinhaALinha(const std::string& Texto, const std::string& Prefixo) {
    const size_t colunas = Colunas > 0 ? static_cast<size_t>(Colunas) : 48;
    std::string texto = Texto.empty() ? std::string(colunas, ' ') : Texto;

    // Cut at line feeds, else at Colunas characters; a cut that would leave "<" or "</" at
    // the end of a line (a formatting tag split in two) moves two characters further.
    std::vector<std::string> linhas;
    size_t total = Utf8Length(texto);
    size_t pos = 0;
    while (pos < total) {
        // Two characters more than the width are fetched, enough to see a line feed right after a
        // full line. With 48 columns, 48 characters plus a line feed make one line, with no blank
        // one after it.
        std::string resto = Utf8Mid(texto, pos, colunas + 2);
        size_t lf = resto.find('\n');
        size_t corte;
        size_t salto = 0;
        if (lf != std::string::npos && Utf8Length(resto.substr(0, lf)) <= colunas) {
            // find() counts bytes while positions here count characters, so the offset is
            // converted; accented letters would otherwise shift the cut.
            corte = Utf8Length(resto.substr(0, lf));
            // The line feed is stepped over and not sent.
            salto = 1;
        } else {
            // On the last piece this may carry pos past the end of the text, which simply ends the
            // loop.
            corte = colunas;
            std::string linha = Utf8Left(resto, corte);
            if (!linha.empty() && (linha.back() == '<' ||
                                   (linha.size() >= 2 && linha.substr(linha.size() - 2) == "</")))
                corte += 2;
        }
        linhas.push_back(Utf8Mid(texto, pos, corte));
        pos += corte + salto;
    }

    for (auto& linha : linhas) {
        size_t n = Utf8Length(linha);
        // The comparison is needed as well as the padding: a line whose cut moved past a tag can
        // be wider than colunas, and the unsigned subtraction would wrap around.
        if (n < colunas) linha += std::string(colunas - n, ' ');
        // The 6 raises the device timeout to six seconds for this command only; a longer
        // configured timeout stays as it is.
        EnviaComando(Prefixo + linha, 6);
        if (!Termica) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        try {
            EmLinha(1);
        } catch (const std::exception&) {  // the next line's command reports a real failure
        }
    }
}

// Prints the same text once per copy and closes the report once, after the last. Two copies run as
// text, feed, cut, pause, text, close. Opening the report is not done here, and with Vias at zero
// only the closing happens. The last parameter is ignored.
void TFiscECFClass::RelatorioGerencial(const TFiscECFLinhas& Relatorio, int Vias, int) {
    std::string texto = JuntaLinhas(Relatorio);
    for (int via = 1; via <= Vias; ++via) {
        FormMsgPinta(FormatOuTexto(Config.MsgRelatorio,
                                   {std::string("Relatório Gerencial"), (long long)via}));
        ECF()->LinhaRelatorioGerencial(texto);
        if (via < Vias) {
            ECF()->PulaLinhas(0);
            ECF()->CortaPapel();
            PausaRelatorioTimer(via);
        }
    }
    FormMsgPinta("Fechando Relatório Gerencial");
    ECF()->FechaRelatorio();
}

// Same sequence as RelatorioGerencial, with feed, cut and pause only between copies and a single
// closing at the end.
void TFiscECFClass::CupomVinculado(const TFiscECFLinhas& Relatorio, int Vias) {
    std::string texto = JuntaLinhas(Relatorio);
    for (int via = 1; via <= Vias; ++via) {
        FormMsgPinta(
            FormatOuTexto(Config.MsgRelatorio, {std::string("Cupom Vinculado"), (long long)via}));
        ECF()->LinhaCupomVinculado(texto);
        if (via < Vias) {
            ECF()->PulaLinhas(0);
            ECF()->CortaPapel();
            PausaRelatorioTimer(via);
        }
    }
    FormMsgPinta("Fechando Cupom Vinculado");
    ECF()->FechaRelatorio();
}

// Runs a voucher of one item, paid with the same Valor in a single payment, so the payment matches
// the item registered.
void TFiscECFClass::NaoFiscalCompleto(const std::string& CodCNF, double Valor,
                                      const std::string& CodFormaPagto, const std::string& Obs,
                                      int IndiceBMP) {
    TFiscECFDono& ecf = *ECF();
    // Opening stays outside the try: if it fails, no voucher of ours exists and nothing must be
    // cancelled.
    ecf.AbreNaoFiscal();
    try {
        ecf.RegistraItemNaoFiscal(CodCNF, Valor);
        ecf.SubtotalizaNaoFiscal(0);
        ecf.EfetuaPagamentoNaoFiscal(CodFormaPagto, Valor);
        ecf.FechaNaoFiscal(Obs, IndiceBMP);
    } catch (...) {
        try {
            ecf.CancelaNaoFiscal();
        } catch (...) {  // the first error is the one worth reporting
        }
        // Rethrows the error that interrupted the voucher, even when the cancellation failed too.
        throw;
    }
}

// Both descriptions are resolved before the voucher is opened, so an unregistered one raises an
// error without leaving a voucher to cancel.
void TFiscECFClass::Sangria(double Valor, const std::string& Obs, const std::string& DescricaoCNF,
                            const std::string& DescricaoFPG) {
    TFiscECFComprovanteNaoFiscal* cnf = AchaCNFDescricao(DescricaoCNF, true, true);
    if (!cnf)
        throw EFiscECFErro(FormatOuTexto(
            "Não existe nenhum Comprovante Não Fiscal cadastrado como: \"%s\" ", {DescricaoCNF}));
    TFiscECFFormaPagamento* fpg = AchaFPGDescricao(DescricaoFPG, true, true, false);
    if (!fpg)
        throw EFiscECFErro(FormatOuTexto(
            "Não existe nenhuma Forma de Pagamento cadastrada como: \"%s\" ", {DescricaoFPG}));
    NaoFiscalCompleto(cnf->Indice, Valor, fpg->Indice, Obs, 0);
}

// The voucher's description tells a withdrawal from a supply, so both run the same steps.
void TFiscECFClass::Suprimento(double Valor, const std::string& Obs,
                               const std::string& DescricaoCNF, const std::string& DescricaoFPG) {
    // The qualified name calls this base version even if a model overrides Sangria.
    TFiscECFClass::Sangria(Valor, Obs, DescricaoCNF, DescricaoFPG);
}

// Only the closing may fail quietly. An error while loading one table reaches the caller and the
// tables after it are not loaded.
void TFiscECFClass::RecarregaTabelas() {
    try {
        ECF()->FechaRelatorio();
    } catch (const std::exception&) {  // usually no report is open
    }
    ECF()->CarregaAliquotas();
    ECF()->CarregaFormasPagamento();
    ECF()->CarregaComprovantesNaoFiscais();
}

// Works in two passes: a step chosen by the current state, then up to three generic attempts.
// Apart from the Z reduction, errors of the first pass reach the caller and skip the second.
// Nothing is returned, so a caller that needs a free printer must read Estado() afterwards.
void TFiscECFClass::CorrigeEstadoErro(bool ReducaoZ) {
    switch (Estado()) {
        case estRelatorio:
            FechaRelatorio();
            break;
        case estBloqueada:
            DoException(
                EFiscECFCMDInvalido("Reduçao Z de hoje já emitida, ECF bloqueado até as 00:00"));
            break;
        case estRequerZ:
            if (ReducaoZ) {
                try {
                    // The bool parameter hides the method of the same name, hence the explicit
                    // this.
                    this->ReducaoZ(fpRelogio.Now());
                } catch (const std::exception&) {
                    // An open coupon of the previous day blocks the reduction: cancel it.
                    try {
                        CancelaCupom();
                        this->ReducaoZ(fpRelogio.Now());
                    } catch (const std::exception&) {
                    }
                }
            }
            break;
        case estRequerX:
            LeituraX();
            break;
        case estNaoFiscal:
            CancelaNaoFiscal();
            break;
        case estVenda:
        case estPagamento:
            CancelaCupom();
            break;
        default:
            break;
    }

    // Whatever is still open is closed or cancelled, each attempt on its own.
    auto tenta = [](const std::function<void()>& passo) {
        try {
            passo();
        } catch (const std::exception&) {
        }
    };
    // The state is read again before each attempt, so the remaining ones are skipped as soon as
    // the printer is free. Closing is tried before cancelling.
    if (Estado() != estLivre) tenta([this] { FechaNaoFiscal("", 0); });
    if (Estado() != estLivre) tenta([this] { CancelaNaoFiscal(); });
    if (Estado() != estLivre) tenta([this] { FechaRelatorio(); });
}

// Only estLivre gives true. Other states build a message for DoException, and false is returned
// only if that call comes back.
bool TFiscECFClass::TestaPodeAbrirCupom() {
    std::string erro;
    switch (Estado()) {
        case estLivre:
            return true;
        case estNaoInicializada:
            erro = "Impressora nao foi Inicializada (Ativo = false)";
            break;
        case estVenda:
            erro = "Cupom Fiscal aberto";
            break;
        case estBloqueada:
            erro = "Reduçao Z de hoje já emitida, ECF bloqueado até as 00:00";
            break;
        case estRequerZ:
            erro =
                "Redução Z de dia anterior não emitida.\n Imprima uma Redução Z para poder vender";
            break;
        case estRequerX:
            erro = FormatOuTexto(
                "A impressora %s requer Leitura X todo inicio de dia.\n Imprima uma Leitura X "
                "para poder vender",
                {ModeloStr()});
            break;
        default:
            erro = FormatOuTexto("Estado da impressora %s  é \r\n %s (não é Livre) ",
                                 {ModeloStr(), EstadoNome(Estado())});
            break;
    }
    DoException(EFiscECFCMDInvalido(erro));
    return false;
}

std::string TFiscECFClass::NumReducoesZRestantes() {
    TFiscECFLinhas linhas;
    LeituraXSerial(linhas);
    // Searched from the end, so the last matching line of the reading wins.
    for (auto it = linhas.rbegin(); it != linhas.rend(); ++it) {
        if (Utf8Upper(*it).find("REDUÇÕES RESTANTES:") == std::string::npos) continue;
        // The number is taken by its column, counted from the start of the line and not from the
        // label. Non-digits are then dropped, so "1.234" becomes "1234".
        std::string trecho = Trim(Utf8Mid(*it, 29, 40));
        std::string digitos;
        for (char c : trecho)
            if (std::isdigit(static_cast<unsigned char>(c))) digitos += c;
        return Trim(digitos);
    }
    // An empty result also comes from a matching line without digits.
    return "";
}

// Reads the fiscal memory for the current reduction alone and takes date and time from its
// software version list. An empty TDateTime means they were not found or could not be parsed.
TDateTime TFiscECFClass::DataHoraSB() {
    int crz = static_cast<int>(StrToIntDef(Trim(NumCRZ()), 1));
    TFiscECFLinhas linhas;
    LeituraMemoriaFiscalSerial(crz, crz, linhas);

    size_t i = 0;
    while (i < linhas.size() && linhas[i].find("SOFTWARE B") == std::string::npos) ++i;
    if (i == linhas.size()) return TDateTime();

    // The software versions follow, one per line; the last one listed is the one in use.
    std::string ultima;
    // Lines before the first version are skipped; after it, the first line that is not a version
    // ends the list. A blank line ends it in either case.
    for (++i; i < linhas.size(); ++i) {
        std::string linha = Trim(linhas[i]);
        if (linha.empty()) break;
        if (ComecaComVersao(linha))
            ultima = linha;
        else if (!ultima.empty())
            break;
    }
    // The first slash and colon locate the fields. In "01.00.05 12/03/2010 14:25:36" they stand at
    // 11 and 22, giving ten characters from 9 and eight from 20. The checks below keep the
    // subtraction of 2 from wrapping.
    size_t barra = ultima.find('/');
    size_t doisPontos = ultima.find(':');
    if (barra == std::string::npos || doisPontos == std::string::npos || barra < 2 ||
        doisPontos < 2)
        return TDateTime();
    std::string data = ultima.substr(barra - 2, 10);
    std::string hora = ultima.substr(doisPontos - 2, 8);
    // A field cut short or not numeric makes substr, stoi or StrToDate throw, which ends as an
    // empty date.
    try {
        TDateTime dia = StrToDate(data);
        int h = std::stoi(hora.substr(0, 2)), n = std::stoi(hora.substr(3, 2)),
            s = std::stoi(hora.substr(6, 2));
        return TDateTime(dia.value + EncodeTime(h, n, s).value);
    } catch (const std::exception&) {
        return TDateTime();
    }
}

// Writes one file per day, both ends included: the 1st to the 3rd gives three files. Times of day
// are dropped first. The first day is produced even if DataFinal is earlier.
void TFiscECFClass::ArquivosCAT52_DLL(const std::string& Pasta, TDateTime DataInicial,
                                      TDateTime DataFinal) {
    const std::string serie = NumSerie();
    TDateTime dia = DateOf(DataInicial);
    do {
        // Pasta is joined to the name as it stands; no separator is added here.
        ArquivoMFD_DLL(dia, dia, Pasta + NomeArquivoCAT52(CodigoMarca, serie, dia),
                       kTodosDocumentos, 6);
        dia = IncDay(dia, 1);
    } while (dia <= DateOf(DataFinal));
}

}  // namespace zorv
