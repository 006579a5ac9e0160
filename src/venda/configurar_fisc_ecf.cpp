// The program's fiscal printer component: its settings and the handlers of its error and
// paper events, each showing one fixed message.
#include "venda/configurar_fisc_ecf.h"

#include <exception>
#include <stdexcept>
#include <string>

#include "configuracao/secao_portas.h"
#include "core/paths.h"
#include "core/ui_services.h"

namespace zorv {
namespace {

struct EventoErro {
    TFiscECFOnError TFiscECF::*evento;
    const char* mensagem;
};

// Each shows its fixed message and leaves the error unhandled, so the component raises it
// again to the caller.
constexpr EventoErro kEventosErro[] = {
    {&TFiscECF::OnErrorAbreCupom, "ECF: Erro ao abrir cupom fiscal."},
    {&TFiscECF::OnErrorVendeItem, "ECF: Erro ao vender item."},
    {&TFiscECF::OnErrorSubtotalizaCupom, "ECF: Erro ao subtotalizar cupom fiscal."},
    {&TFiscECF::OnErrorEfetuaPagamento, "ECF: Erro ao efetuar a forma de pagamento."},
    {&TFiscECF::OnErrorFechaCupom, "ECF: Erro ao fechar cupom fiscal."},
    {&TFiscECF::OnErrorCancelaCupom, "ECF: Erro ao cancelar cupom fiscal."},
    {&TFiscECF::OnErrorCancelaItemVendido, "ECF: Erro cancelando item vendido."},
    {&TFiscECF::OnErrorAbreNaoFiscal, "ECF: Erro ao abrir cupom NÃO fiscal."},
    {&TFiscECF::OnErrorSubtotalizaNaoFiscal, "ECF: Erro ao subtotalizar cupom NÃO fiscal."},
    {&TFiscECF::OnErrorFechaNaoFiscal, "ECF: Erro ao fechar cupom NÃO fiscal."},
    {&TFiscECF::OnErrorCancelaItemNaoFiscal, "ECF: Erro ao cancelar cupom NÃO fiscal."},
    {&TFiscECF::OnErrorLeituraX, "ECF: Erro ao emitir leitura X."},
    {&TFiscECF::OnErrorReducaoZ, "ECF: Erro ao emitir Redução Z."},
    {&TFiscECF::OnErrorAbreCupomVinculado, "ECF: Erro ao abrir cupom fiscal vinculado."},
};

// The event's own text, followed by the printer's words when an error is on its way (the
// error events fire while the component handles it), so the cause is on the screen and not
// only in the log.
void Aviso(UIServices& ui, const char* mensagem) {
    std::string texto = mensagem;
    if (std::exception_ptr erro = std::current_exception()) {
        try {
            std::rethrow_exception(erro);
        } catch (const std::exception& e) {
            texto += std::string("\r\r") + e.what();
        } catch (...) {
        }
    }
    ui.MessageBox(texto, MsgIcon::Information, MsgButtons::OK);
}

}  // namespace

void ConfigurarFiscECF(TFiscECF& f, const TConfiguracao& ini, UIServices& ui) {
    // "procurar" makes the activation search the serial ports until a port is configured.
    f.SetPorta("procurar");
    f.SetPortasConfiguradas(PortasConfiguradas(ini));
    // A printer that stops answering asks the operator whether to wait one more period;
    // without the question a command could only fail or wait without end.
    f.SetReTentar(true);
    f.SetDescricaoGrande(true);
    f.SetMsgAguarde("Aguardando a resposta da Impressora: %d segundos");
    f.SetMsgTrabalhando("Impressora está trabalhando");
    f.SetMsgRelatorio("Imprimindo %s  %dª Via ");
    f.SetMsgPausaRelatorio("Destaque a %dª via, <ENTER> proxima, %d seg.");
    f.SetPaginaDeCodigo(0);
    f.SetDecimaisPreco(2);
    f.SetArqLOG("ZorvECF.log");
    f.ConfigBarras.MostrarCodigo = true;
    f.ConfigBarras.LarguraLinha = 3;
    f.ConfigBarras.Altura = 10;
    f.InfoRodapeCupom().Imposto.ModoCompacto = false;
    f.QuebraLinhaRodape = false;
    // Parameters of a tape mirror; no mirror is attached, so they have no effect.
    f.MemoParams = {"[Cabecalho]", "[Cabecalho_Item]", "[Rodape]",         "[Formato]",
                    "Colunas=48",  "HTML=1",           "HTML_Title_Size=4"};

    // The printer maker's library: its folder, and the key pair it is handed (the private
    // key kept protected in the file, like the passwords).
    const std::string pastaDLL = ini.Ler(chaves::kBibliotecaPasta);
    // Without a folder set, an installed program uses the library of its package.
    f.PathDLL = pastaDLL.empty() ? PackageLibraryFolder() : ResolveProgramFile(pastaDLL);
    f.ChavePublica = ini.Ler(chaves::kBibliotecaChavePublica);
    try {
        f.ChavePrivada = ini.LerSenha(chaves::kBibliotecaChavePrivada);
    } catch (const std::runtime_error&) {  // unreadable: the library gets no key
    }

    for (const EventoErro& e : kEventosErro) {
        const char* mensagem = e.mensagem;
        f.*e.evento = [&ui, mensagem](bool&) { Aviso(ui, mensagem); };
    }
    // Plain notices of the paper sensor.
    f.SetOnErrorSemPapel([&ui] { Aviso(ui, "ECF: IMPRESSORA SEM PAPEL!"); });
    f.SetOnMsgPoucoPapel([&ui] { Aviso(ui, "ECF: impressorá está com pouco papel."); });

    // The private key that signs the generated fiscal files: a PEM file of the shop's own,
    // never part of the program. A relative name is taken from the program's folder.
    f.ArquivoChaveRSA = ini.LerCaminho(chaves::kAssinaturaChavePrivada);
}

}  // namespace zorv
