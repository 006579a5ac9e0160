/*
 * Runs the fiscal menu's operations on the printer: readings, the Z reduction, aliquot
 * programming, and the generation and copying of files. Each operation but ConsultarUltimaReducaoZ
 * runs inside Executar, which shows an exception as an error box, so the steps within simply throw
 * or return early. Most collect the operator's answers first and reach the printer through
 * Impressora, which activates it on demand. The two signed files share GerarArquivoAssinado and
 * differ only in the data handed to it, and Fazer starts an operation by its menu text.
 */
#include "operacoes_fiscais/operacoes_fiscais.h"

#include <filesystem>
#include <stdexcept>
#include <utility>

#include "core/clock.h"
#include "core/delphi_format.h"
#include "core/number_format.h"
#include "core/removable_media.h"
#include "core/system_error_text.h"
#include "core/ui_services.h"
#include "fiscal/ecf.h"
#include "operacoes_fiscais/copia_arquivos_ecf.h"
#include "operacoes_fiscais/periodo_fiscal.h"

namespace zorv {
namespace {

constexpr char kDataInicialArquivo[] = "Informe a data inicial para geração do arquivo:";
constexpr char kDataFinalArquivo[] = "Informe a data final para geração do arquivo:";
constexpr char kDataInicial[] = "Informe a data inicial:";
constexpr char kDataFinal[] = "Informe a data final:";

bool Confirma(UIServices& ui, const std::string& pergunta, MsgIcon icone, MsgButtons botoes) {
    return ui.MessageBox(pergunta, icone, botoes) == MsgAnswer::Yes;
}

// A question before what cannot be undone: Enter answers No.
bool ConfirmaIrreversivel(UIServices& ui, const std::string& pergunta, MsgIcon icone) {
    // Only Yes goes ahead; No and Cancel are both a refusal.
    return ui.MessageBox(pergunta, icone, MsgButtons::YesNoCancel, "", MsgAnswer::No) ==
           MsgAnswer::Yes;
}

bool ConfirmaExecucao(UIServices& ui) {
    return Confirma(ui, "Confirma a execução desta opção?", MsgIcon::Confirmation,
                    MsgButtons::YesCancel);
}

void Sucesso(UIServices& ui, const std::string& onde) {
    ui.MessageBox(Format("Arquivos gerados com sucesso em:\r\n \"%s\"", {onde}),
                  MsgIcon::Information);
}

// "<prefixo>yyyy_mm_dd.txt" of the final date.
std::string NomeDoArquivo(const std::string& prefixo, TDateTime dataFinal) {
    // Only the final date enters the name: "Cotepe_" with 31 March 2024 gives
    // "Cotepe_2024_03_31.txt", and two periods ending on the same day share one name.
    return prefixo + FormatDateTime("yyyy_mm_dd", dataFinal) + ".txt";
}

// The wait window stands while the work runs and goes whatever happens.
template <class Trabalho>
void AguardandoCom(UIServices& ui, const std::string& titulo, Trabalho&& trabalho) {
    ui.ShowPleaseWait(titulo);
    try {
        trabalho();
    } catch (...) {
        // The window is closed and the exception passed on, because reporting it is Executar's
        // work.
        ui.ClosePleaseWait();
        throw;
    }
    ui.ClosePleaseWait();
}

}  // namespace

TOperacoesFiscais::TOperacoesFiscais(TFiscECF& FiscECF1, UIServices& ui, const Clock& relogio,
                                     TConfiguracao ini, std::string pastaPrograma)
    : fisc_(FiscECF1),
      ui_(ui),
      relogio_(relogio),
      ini_(std::move(ini)),
      pastaPrograma_(std::move(pastaPrograma)) {}

// Runs one operation and turns a std::exception into an error box. A `return` inside the action
// ends only that action, which is how the operations cancel. The wait window and the hourglass are
// cleared first, as the exception may come from any step; AguardandoCom may have closed the window
// already, so ClosePleaseWait has to tolerate a second call.
template <class Acao>
void TOperacoesFiscais::Executar(Acao&& acao) {
    try {
        acao();
    } catch (const std::exception& e) {
        ui_.ClosePleaseWait();
        ui_.SetHourglass(false);
        ui_.MessageBox(e.what(), MsgIcon::Error);
    }
}

TFiscECF& ImpressoraAtiva(TFiscECF& FiscECF1) {
    // The activation happens at the first real use, so an operation cancelled in its dialogs
    // before that leaves an inactive printer alone.
    if (!FiscECF1.Ativo()) FiscECF1.Ativar();
    return FiscECF1;
}

TFiscECF& TOperacoesFiscais::Impressora() {
    return ImpressoraAtiva(fisc_);
}

std::string TOperacoesFiscais::PastaArquivos(const std::string& sub) const {
    const std::string pasta = pastaPrograma_ + "/Arquivos/" + sub;
    std::error_code erro;
    // Missing parent folders are created too, and a folder that already exists is no error, so
    // only `erro` is tested and not the returned flag.
    std::filesystem::create_directories(pasta, erro);
    if (erro)
        throw std::runtime_error("Não foi possível criar a pasta \"" + pasta +
                                 "\": " + SystemErrorText(erro.value()));
    return pasta;
}

void TOperacoesFiscais::ReducaoZ() {
    Executar([&] {
        // When the printer itself already demands the reduction, there is nothing to weigh up and
        // both questions are skipped. In any other state two separate Yes answers are needed.
        if (Impressora().Estado() != estRequerZ) {
            if (!ConfirmaIrreversivel(ui_,
                                      "A Redução Z pode Bloquear o seu ECF até meia noite\n\n"
                                      "Continua assim mesmo?",
                                      MsgIcon::Warning))
                return;
            if (!ConfirmaIrreversivel(ui_, "Você tem certeza?", MsgIcon::Warning)) return;
        }
        Impressora().ReducaoZ(TDateTime());  // the printer's own clock
    });
}

void TOperacoesFiscais::LeituraX() {
    Executar([&] {
        if (Confirma(ui_, "Confirma execução de Leitura X ?", MsgIcon::Warning, MsgButtons::YesNo))
            Impressora().LeituraX();
    });
}

void TOperacoesFiscais::ProgramarAliquotaECF() {
    Executar([&] {
        std::string resposta = "18,00";
        if (!ui_.InputQuery("Programaçao de Aliquotas", "Entre com o valor da Aliquota:", resposta))
            return;
        // A point typed for the decimals counts as the comma.
        if (size_t ponto = resposta.find('.'); ponto != std::string::npos) resposta[ponto] = ',';
        // Text that is not a number becomes 0, and 0 ends the operation without a message. "17.5"
        // is first turned into "17,5" and read as 17.5.
        const double taxa = StrToFloatDef(resposta, 0);
        if (taxa == 0) return;

        const MsgAnswer icms = ui_.MessageBox("Aliquota do ICMS ?\nSIM = ICMS, NAO = ISS",
                                              MsgIcon::Confirmation, MsgButtons::YesNoCancel);
        // Cancel has to be dealt with before the next line, which takes every answer but Yes as
        // 'S'.
        if (icms == MsgAnswer::Cancel) return;
        const char tipo = icms == MsgAnswer::Yes ? 'T' : 'S';
        if (!ConfirmaIrreversivel(ui_,
                                  "A aliquota: [" + FloatToStr(taxa) + "] do Tipo: [" +
                                      std::string(1, tipo) +
                                      "] será programada.\n\n"
                                      "Cuidado !! A programação de Aliquotas é irreversivel\n"
                                      "Confirma a operação ?",
                                  MsgIcon::Confirmation))
            return;
        Impressora().ProgramaAliquota(taxa, tipo, "");  // the next free position
    });
}

void TOperacoesFiscais::CopiarArquivosPendrive() {
    Executar([&] {
        const auto destino = ui_.BrowseFolder("Selecione o destino", RemovableMediaFolder());
        // No folder chosen ends the operation before the period is asked.
        if (!destino) return;
        const TPeriodo periodo =
            LerPeriodo(PerguntarPeriodo(ui_, "Cópia dos arquivos ECF - NF Paulista", kDataInicial,
                                        kDataFinal, PeriodoPropostoCopia(relogio_.Now())));
        const TResultadoCopia copia =
            CopiarArquivosDoPeriodo(pastaPrograma_ + "/Arquivos", *destino, periodo);
        ui_.MessageBox(MensagemArquivosCopiados(copia.Copiados.size()), MsgIcon::Information);
        // The count is shown first and the failures follow in a box of their own, so a partial
        // copy reports both.
        if (!copia.Falhas.empty())
            ui_.MessageBox(MensagemFalhasCopia(copia.Falhas), MsgIcon::Information);
        // The clipboard receives the source paths of the copied files, one per line; when none was
        // copied it is set to an empty text.
        std::string lista;
        for (const std::string& arquivo : copia.Copiados) lista += arquivo + "\n";
        ui_.SetClipboardText(lista);
    });
}

void TOperacoesFiscais::GerarCAT52() {
    Executar([&] {
        const TPeriodo periodo = LerPeriodo(
            PerguntarPeriodo(ui_, "Geração arquivo ECF - NF Paulista", kDataInicialArquivo,
                             kDataFinalArquivo, PeriodoProposto(relogio_.Now())));
        // The folder is made before the confirmation, so a failure to create it is shown before
        // the operator commits to the work.
        const std::string pasta = PastaArquivos("CAT52");
        if (!ConfirmaExecucao(ui_)) return;
        // The printer is activated inside the work, so the wait window covers that too and is
        // closed if the activation throws.
        AguardandoCom(ui_, "Gerando arquivos CAT52...", [&] {
            Impressora().GerarArquivosCAT52(pasta, periodo.Inicial, periodo.Final);
        });
        Sucesso(ui_, pasta);
    });
}

// The common course of the signed files; `arquivo` supplies the texts, folder, prefix and the
// TFiscECF method that does the generating. The order matters: the key check and the folder come
// before the confirmation, and the e-mail offer comes after the file is made.
void TOperacoesFiscais::GerarArquivoAssinado(const TArquivoAssinado& arquivo) {
    Executar([&] {
        const TPeriodo periodo =
            LerPeriodo(PerguntarPeriodo(ui_, arquivo.titulo, kDataInicialArquivo, kDataFinalArquivo,
                                        PeriodoProposto(relogio_.Now())));
        // Called on fisc_ directly, so checking the key does not activate the printer.
        fisc_.VerificarChaveAssinatura();
        const std::string nome =
            PastaArquivos(arquivo.pasta) + "/" + NomeDoArquivo(arquivo.prefixo, periodo.Final);
        if (!ConfirmaExecucao(ui_)) return;
        AguardandoCom(ui_, arquivo.espera,
                      [&] { (Impressora().*arquivo.gerar)(nome, periodo.Inicial, periodo.Final); });
        // Reached only when the generation did not throw, so a failed file is neither announced
        // nor offered by e-mail.
        Sucesso(ui_, nome);
        // Without an Empresa callback the message carries blank shop data. EnviarEmail may be
        // empty as well, in which case OferecerEnvioEmail uses the program's own sender.
        OferecerEnvioEmail(ui_, arquivo.tipo, nome, Empresa ? Empresa() : TEmpresaEmail{}, ini_,
                           EnviarEmail);
    });
}

void TOperacoesFiscais::GerarCotepe1704() {
    GerarArquivoAssinado({"Geração arquivo ECF - Ato Cotepe 17/04", "Cotepe1704", "Cotepe_",
                          "Gerando arquivos Ato Cotepe...", TArquivoEnviado::Cotepe1704,
                          &TFiscECF::GerarArquivoCotepe1704});
}

void TOperacoesFiscais::LeituraMemoriaFiscal(bool simplificada) {
    Executar([&] {
        const std::string titulo = simplificada ? "Leitura Memória Fiscal Simplificada"
                                                : "Leitura Memória Fiscal Completa";
        const TPeriodo periodo = LerPeriodo(PerguntarPeriodo(ui_, titulo, kDataInicial, kDataFinal,
                                                             PeriodoProposto(relogio_.Now())));
        if (!ConfirmaExecucao(ui_)) return;
        // One title serves the period question and, with "..." added, the wait window.
        AguardandoCom(ui_, titulo + "...", [&] {
            Impressora().LeituraMemoriaFiscal(periodo.Inicial, periodo.Final, simplificada);
        });
        ui_.MessageBox("Processo finalizado.", MsgIcon::Information);
    });
}

void TOperacoesFiscais::GerarEspelhoLMF() {
    // For a period ending on 31 March 2024 the file is "LMFC_2024_03_31.txt" in the folder
    // Arquivos/LMFC.
    GerarArquivoAssinado({"Espelho da LMF", "LMFC", "LMFC_",
                          "Espelho da Leitura da Memória Fiscal...", TArquivoEnviado::EspelhoLMF,
                          &TFiscECF::GerarEspelhoLMF});
}

void TOperacoesFiscais::ConsultarUltimaReducaoZ() {
    // With no callback set this does nothing. It runs outside Executar, so an exception from the
    // callback goes on to the caller.
    if (AbrirUltimaReducaoZ) AbrirUltimaReducaoZ();
}

bool TOperacoesFiscais::Fazer(const std::string& texto) {
    for (const TOutraOpcao& opcao : kOutrasOpcoes) {
        // The text must match exactly, and an entry without an action is passed over as if it were
        // not listed. The result tells that an option was found and started, not that it
        // succeeded: one that was cancelled or failed inside Executar gives true as well.
        if (opcao.acao && texto == opcao.texto) {
            (this->*opcao.acao)();
            return true;
        }
    }
    return false;
}

}  // namespace zorv
