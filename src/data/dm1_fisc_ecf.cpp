// The data module's fiscal printer component: its settings and the handlers of its error and
// paper events, each showing one fixed message.
#include <exception>
#include <stdexcept>
#include <string>

#include "configuracao/secao_portas.h"
#include "core/paths.h"
#include "core/ui_services.h"
#include "data/dm1.h"

namespace zorv {
namespace {

using HandlerErro = void (TDM1::*)(bool&);

struct EventoErro {
    TFiscECFOnError TFiscECF::*evento;
    HandlerErro handler;
};

constexpr EventoErro kEventosErro[] = {
    {&TFiscECF::OnErrorAbreCupom, &TDM1::FiscECF1ErrorAbreCupom},
    {&TFiscECF::OnErrorVendeItem, &TDM1::FiscECF1ErrorVendeItem},
    {&TFiscECF::OnErrorSubtotalizaCupom, &TDM1::FiscECF1ErrorSubtotalizaCupom},
    {&TFiscECF::OnErrorEfetuaPagamento, &TDM1::FiscECF1ErrorEfetuaPagamento},
    {&TFiscECF::OnErrorFechaCupom, &TDM1::FiscECF1ErrorFechaCupom},
    {&TFiscECF::OnErrorCancelaCupom, &TDM1::FiscECF1ErrorCancelaCupom},
    {&TFiscECF::OnErrorCancelaItemVendido, &TDM1::FiscECF1ErrorCancelaItemVendido},
    {&TFiscECF::OnErrorAbreNaoFiscal, &TDM1::FiscECF1ErrorAbreNaoFiscal},
    {&TFiscECF::OnErrorSubtotalizaNaoFiscal, &TDM1::FiscECF1ErrorSubtotalizaNaoFiscal},
    {&TFiscECF::OnErrorFechaNaoFiscal, &TDM1::FiscECF1ErrorFechaNaoFiscal},
    {&TFiscECF::OnErrorCancelaItemNaoFiscal, &TDM1::FiscECF1ErrorCancelaItemNaoFiscal},
    {&TFiscECF::OnErrorLeituraX, &TDM1::FiscECF1ErrorLeituraX},
    {&TFiscECF::OnErrorReducaoZ, &TDM1::FiscECF1ErrorReducaoZ},
    {&TFiscECF::OnErrorAbreCupomVinculado, &TDM1::FiscECF1ErrorAbreCupomVinculado},
};

// The event's own text, followed by the printer's words when an error is on its way (the
// error events fire while the component handles it), so the cause is on the screen and not
// only in the log.
void Aviso(const char* mensagem) {
    std::string texto = mensagem;
    if (std::exception_ptr erro = std::current_exception()) {
        try {
            std::rethrow_exception(erro);
        } catch (const std::exception& e) {
            texto += std::string("\r\r") + e.what();
        } catch (...) {
        }
    }
    UI().MessageBox(texto, MsgIcon::Information, MsgButtons::OK);
}

}  // namespace

void TDM1::ConfigurarFiscECF1() {
    TFiscECF& f = FiscECF1;
    // "procurar" makes the activation search the serial ports until a port is configured.
    f.SetPorta("procurar");
    const TConfiguracao ini = Ini();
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
        HandlerErro handler = e.handler;
        f.*e.evento = [this, handler](bool& tratado) { (this->*handler)(tratado); };
    }
    f.SetOnErrorSemPapel([this] { FiscECF1ErrorSemPapel(); });
    f.SetOnMsgPoucoPapel([this] { FiscECF1MsgPoucoPapel(); });

    // The private key that signs the generated fiscal files: a PEM file of the shop's own,
    // never part of the program. A relative name is taken from the program's folder.
    f.ArquivoChaveRSA = ini.LerCaminho(chaves::kAssinaturaChavePrivada);
}

void TDM1::FiscECF1ErrorAbreCupom(bool&) {
    Aviso("ECF: Erro ao abrir cupom fiscal.");
}
void TDM1::FiscECF1ErrorVendeItem(bool&) {
    Aviso("ECF: Erro ao vender item.");
}
void TDM1::FiscECF1ErrorSubtotalizaCupom(bool&) {
    Aviso("ECF: Erro ao subtotalizar cupom fiscal.");
}
void TDM1::FiscECF1ErrorEfetuaPagamento(bool&) {
    Aviso("ECF: Erro ao efetuar a forma de pagamento.");
}
void TDM1::FiscECF1ErrorFechaCupom(bool&) {
    Aviso("ECF: Erro ao fechar cupom fiscal.");
}
void TDM1::FiscECF1ErrorCancelaCupom(bool&) {
    Aviso("ECF: Erro ao cancelar cupom fiscal.");
}
void TDM1::FiscECF1ErrorCancelaItemVendido(bool&) {
    Aviso("ECF: Erro cancelando item vendido.");
}
void TDM1::FiscECF1ErrorAbreNaoFiscal(bool&) {
    Aviso("ECF: Erro ao abrir cupom NÃO fiscal.");
}
void TDM1::FiscECF1ErrorSubtotalizaNaoFiscal(bool&) {
    Aviso("ECF: Erro ao subtotalizar cupom NÃO fiscal.");
}
void TDM1::FiscECF1ErrorFechaNaoFiscal(bool&) {
    Aviso("ECF: Erro ao fechar cupom NÃO fiscal.");
}
void TDM1::FiscECF1ErrorCancelaItemNaoFiscal(bool&) {
    Aviso("ECF: Erro ao cancelar cupom NÃO fiscal.");
}
void TDM1::FiscECF1ErrorLeituraX(bool&) {
    Aviso("ECF: Erro ao emitir leitura X.");
}
void TDM1::FiscECF1ErrorReducaoZ(bool&) {
    Aviso("ECF: Erro ao emitir Redução Z.");
}
void TDM1::FiscECF1ErrorAbreCupomVinculado(bool&) {
    Aviso("ECF: Erro ao abrir cupom fiscal vinculado.");
}
void TDM1::FiscECF1ErrorSemPapel() {
    Aviso("ECF: IMPRESSORA SEM PAPEL!");
}
void TDM1::FiscECF1MsgPoucoPapel() {
    Aviso("ECF: impressorá está com pouco papel.");
}

}  // namespace zorv
