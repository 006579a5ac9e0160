// The program's fiscal printer component: its settings and the messages of its error and paper
// events, which leave the error for the component to raise again.
#include <gtest/gtest.h>

#include "core/config_store.h"
#include "dados/data_fixture.h"
#include "support/test_clocks.h"
#include "venda/configurar_fisc_ecf.h"

namespace zorv::test {
namespace {

class FiscECF1Eventos : public DataTest {
  protected:
    // A component set up as the program sets up its own, from the test's settings file.
    std::unique_ptr<TFiscECF> NovoFiscECF() {
        // The component reports through the fixture's ui_, so a test reads in ui_.messages what
        // the operator would see.
        auto fisc = std::make_unique<TFiscECF>(ui_, TestClock(), TestMonotonicClock());
        // A setting that a test needs must be in the file before this call, as in the test of the
        // library keys.
        ConfigurarFiscECF(*fisc, TConfiguracao(IniFile()), ui_);
        return fisc;
    }
};

TEST_F(FiscECF1Eventos, CadaEventoMostraSuaMensagemSemTratarOErro) {
    std::unique_ptr<TFiscECF> fisc = NovoFiscECF();
    TFiscECF& f = *fisc;
    // Pointers to members let one loop check every event in the table; a new event with a message
    // needs only a new row.
    const std::pair<TFiscECFOnError TFiscECF::*, const char*> casos[] = {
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
    for (const auto& [evento, mensagem] : casos) {
        // Emptied on each round, so that the size check below counts the messages of this event
        // alone.
        ui_.messages.clear();
        // Stops at an event left without a handler, before the call through it.
        ASSERT_TRUE(f.*evento) << mensagem;
        // The handler may change this flag. It starts false and must still be false afterwards,
        // which shows that the handler only reports the error.
        bool tratado = false;
        (f.*evento)(tratado);
        EXPECT_FALSE(tratado) << mensagem;
        ASSERT_EQ(ui_.messages.size(), 1u);
        EXPECT_EQ(ui_.messages[0].text, mensagem);
        EXPECT_EQ(ui_.messages[0].icon, MsgIcon::Information);
        EXPECT_EQ(ui_.messages[0].buttons, MsgButtons::OK);
    }
    ui_.messages.clear();
    // The paper events belong to the driver and its Config, not to the component, and have no flag
    // to hand back. They are called directly, so no printer is needed.
    f.Driver().OnErrorSemPapel();
    f.Driver().Config.OnMsgPoucoPapel();
    EXPECT_EQ(ui_.MessageTexts(), (std::vector<std::string>{
                                      "ECF: IMPRESSORA SEM PAPEL!",
                                      "ECF: impressorá está com pouco papel.",
                                  }));
}

TEST_F(FiscECF1Eventos, ConfiguracaoDoComponente) {
    std::unique_ptr<TFiscECF> fisc = NovoFiscECF();
    TFiscECF& f = *fisc;
    EXPECT_EQ(f.Modelo(), ecfNenhum);
    EXPECT_EQ(f.Porta(), "procurar");
    EXPECT_TRUE(f.ReTentar());  // a printer that stops answering asks the operator
    EXPECT_TRUE(f.DescricaoGrande());
    // The texts are compared as stored, with their %d and %s still in place. Their number and
    // order must fit the values filled in later, and the space at the end of MsgRelatorio counts
    // too.
    EXPECT_EQ(f.MsgAguarde(), "Aguardando a resposta da Impressora: %d segundos");
    EXPECT_EQ(f.MsgTrabalhando(), "Impressora está trabalhando");
    EXPECT_EQ(f.MsgRelatorio(), "Imprimindo %s  %dª Via ");
    EXPECT_EQ(f.MsgPausaRelatorio(), "Destaque a %dª via, <ENTER> proxima, %d seg.");
    EXPECT_EQ(f.DecimaisPreco(), 2);
    EXPECT_EQ(f.ArqLOG(), "ZorvECF.log");
    EXPECT_EQ(f.ConfigBarras.LarguraLinha, 3);
    EXPECT_EQ(f.ConfigBarras.Altura, 10);
    EXPECT_FALSE(f.InfoRodapeCupom().Imposto.ModoCompacto);
    // Configuring only sets properties; the component is still inactive afterwards.
    EXPECT_FALSE(f.Ativo());
}

TEST_F(FiscECF1Eventos, MakersLibrarySettingsComeFromTheSettingsFileWithTheKeyProtected) {
    // A different letter for each key makes a swap of the two show up in the checks below.
    const std::string publica(256, 'A'), privada(256, 'B');
    GravarConfiguracao(IniFile(), "BibliotecaECF", "Bemafi", "Pasta");
    GravarConfiguracao(IniFile(), "BibliotecaECF", publica, "ChavePublica");
    // Only the private key goes through GravarSenhaConfiguracao. The raw file must not contain it,
    // yet the configured component must hold all 256 characters again.
    GravarSenhaConfiguracao(IniFile(), "BibliotecaECF", privada, "ChavePrivada");
    EXPECT_EQ(ReadFile(IniFile()).find(privada), std::string::npos);  // never in the clear
    std::unique_ptr<TFiscECF> fisc = NovoFiscECF();
    EXPECT_EQ(fisc->PathDLL, home_.File("Bemafi"));  // relative to the program's folder
    EXPECT_EQ(fisc->ChavePublica, publica);
    EXPECT_EQ(fisc->ChavePrivada, privada);
}

}  // namespace
}  // namespace zorv::test
