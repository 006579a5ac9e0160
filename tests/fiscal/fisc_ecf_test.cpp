// The fiscal printer component: defaults, the settings kept across a change of model, the
// checks of its setters, activation, the state with its change event, and the protocol of
// an operation (no event on a failed check, Tratado turning a failure into a continuation).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/clock.h"
#include "fiscal/device/fisc_device.h"
#include "fiscal/device/fisc_tag_processor.h"
#include "fiscal/driver/driver_teste.h"
#include "fiscal/driver/impressora_pty.h"
#include "fiscal/fisc_ecf.h"
#include "support/scratch_dir.h"
#include "support/scripted_ui_services.h"
#include "support/test_clocks.h"

namespace zorv::test {
namespace {

TEST(FiscECF, DefaultsOfANewComponent) {
    ScriptedUIServices ui;
    TFiscECF ecf{ui, TestClock(), TestMonotonicClock()};
    EXPECT_EQ(ecf.Modelo(), ecfNenhum);
    EXPECT_EQ(ecf.Porta(), "COM1");
    EXPECT_TRUE(ecf.ReTentar());
    EXPECT_FALSE(ecf.ControlePorta());
    EXPECT_EQ(ecf.TimeOut(), 3);
    EXPECT_EQ(ecf.IntervaloAposComando(), 100);
    EXPECT_EQ(ecf.MsgAguarde(), "Aguardando a resposta da Impressora: %d segundos");
    EXPECT_EQ(ecf.MsgTrabalhando(), "Impressora está trabalhando");
    EXPECT_TRUE(ecf.ExibeMensagem());
    EXPECT_EQ(ecf.TempoInicioMsg(), 3);
    EXPECT_TRUE(ecf.BloqueiaMouseTeclado());
    EXPECT_EQ(ecf.MsgPoucoPapel(), 30);
    EXPECT_EQ(ecf.MsgRelatorio(), "Imprimindo %s  %dª Via ");
    EXPECT_EQ(ecf.PausaRelatorio(), 5);
    EXPECT_EQ(ecf.MsgPausaRelatorio(), "Destaque a %dª via, <ENTER> proxima, %d seg.");
    EXPECT_EQ(ecf.LinhasEntreCupons(), 7);
    EXPECT_EQ(ecf.MaxLinhasBuffer(), 0);
    EXPECT_EQ(ecf.PaginaDeCodigo(), 0);
    EXPECT_EQ(ecf.DecimaisPreco(), 3);
    EXPECT_EQ(ecf.DecimaisQtd(), 3);
    EXPECT_EQ(ecf.ArqLOG(), "");
    EXPECT_TRUE(ecf.ConfigBarras.MostrarCodigo);
    EXPECT_FALSE(ecf.Ativo());
    EXPECT_TRUE(ecf.IdentificaOperadorPendente());
}

TEST(FiscECF, ActivationWithoutAModelIsRefused) {
    ScriptedUIServices ui;
    TFiscECF ecf{ui, TestClock(), TestMonotonicClock()};
    try {
        ecf.Ativar();
        FAIL();
    } catch (const EFiscECFErro& e) {
        EXPECT_STREQ(e.what(), "Modelo não definido");
    }
    EXPECT_FALSE(ecf.Ativo());
    EXPECT_THROW(ecf.AcharPorta(), EFiscECFErro);
}

TEST(FiscECF, SettersCheckTheirRanges) {
    ScriptedUIServices ui;
    TFiscECF ecf{ui, TestClock(), TestMonotonicClock()};
    ecf.SetDecimaisPreco(2);
    try {
        ecf.SetDecimaisPreco(4);
        FAIL();
    } catch (const EFiscECFErro& e) {
        EXPECT_STREQ(e.what(), "Valor de DecimaisPreco deve estar entre 0-3");
    }
    EXPECT_EQ(ecf.DecimaisPreco(), 2);
    EXPECT_THROW(ecf.SetDecimaisPreco(-1), EFiscECFErro);
    ecf.SetDecimaisQtd(4);
    try {
        ecf.SetDecimaisQtd(5);
        FAIL();
    } catch (const EFiscECFErro& e) {
        EXPECT_STREQ(e.what(), "Valor de DecimaisQtd deve estar entre 0-4");
    }
    EXPECT_EQ(ecf.DecimaisQtd(), 4);

    ecf.SetTimeOut(3);
    ecf.SetTempoInicioMsg(10);
    EXPECT_EQ(ecf.TempoInicioMsg(), 3);
    ecf.SetTempoInicioMsg(1);
    EXPECT_EQ(ecf.TempoInicioMsg(), 1);
}

TEST(FiscECF, ChangingTheModelKeepsTheSettings) {
    ScriptedUIServices ui;
    TFiscECF ecf{ui, TestClock(), TestMonotonicClock()};
    ecf.FabricaDriver = FabricaTeste;
    int mensagens = 0;
    ecf.SetTimeOut(7);
    ecf.SetTempoInicioMsg(5);
    ecf.SetOperador("MARIA");
    ecf.IdentificaOperador("MARIA");
    ecf.SetArqLOG("ZorvECF.log");
    ecf.SetDecimaisPreco(2);
    ecf.SetReTentar(false);
    ecf.SetDescricaoGrande(true);
    ecf.SetMsgAguarde("espere %d");
    ecf.SetOnMsgAguarde([&](const std::string&) { ++mensagens; });
    ecf.InfoRodapeCupom().MinasLegal = true;
    ecf.InfoRodapeCupom().ParaibaLegal = true;
    ecf.InfoRodapeCupom().SetMD5("MD5: abc");
    ecf.InfoRodapeCupom().Dav = "123";  // per coupon: not carried over
    ecf.SetPaginaDeCodigo(850);         // not carried over either
    ASSERT_FALSE(ecf.IdentificaOperadorPendente());

    ecf.SetModelo(ecfBematech);

    EXPECT_EQ(ecf.Modelo(), ecfBematech);
    EXPECT_EQ(ecf.Driver().ModeloStr(), "Teste");
    EXPECT_EQ(ecf.TimeOut(), 7);
    EXPECT_EQ(ecf.TempoInicioMsg(), 5);
    EXPECT_EQ(ecf.Operador(), "MARIA");
    EXPECT_TRUE(ecf.IdentificaOperadorPendente());  // the new driver has not met MARIA
    EXPECT_EQ(ecf.ArqLOG(), "ZorvECF.log");
    EXPECT_EQ(ecf.DecimaisPreco(), 2);
    EXPECT_FALSE(ecf.ReTentar());
    EXPECT_TRUE(ecf.DescricaoGrande());
    EXPECT_EQ(ecf.MsgAguarde(), "espere %d");
    EXPECT_TRUE(ecf.InfoRodapeCupom().MinasLegal);
    EXPECT_TRUE(ecf.InfoRodapeCupom().ParaibaLegal);
    EXPECT_FALSE(ecf.InfoRodapeCupom().CupomMania);
    EXPECT_EQ(ecf.InfoRodapeCupom().MD5(), " abc");
    EXPECT_EQ(ecf.InfoRodapeCupom().Dav, "");
    EXPECT_EQ(ecf.PaginaDeCodigo(), 0);
    ecf.Driver().FormMsgPinta("x");
    EXPECT_EQ(mensagens, 1);

    try {
        ecf.SetModelo(ecfECFVirtual);
        FAIL();
    } catch (const EFiscECFErro& e) {
        EXPECT_STREQ(e.what(), "FiscECF.ECFVirtual não foi atribuido");
    }
    EXPECT_EQ(ecf.Modelo(), ecfBematech);
}

// Every published setting that outlives a change of model, each set away from its default:
// a field left behind by the change shows here by name.
TEST(FiscECF, ChangingTheModelKeepsEveryPublishedSetting) {
    ScriptedUIServices ui;
    std::vector<std::string> chamados;
    auto anota = [&](const char* nome) { return [&chamados, nome] { chamados.push_back(nome); }; };
    const struct {
        const char* nome;
        std::function<void(TFiscECF&)> muda;
        std::function<bool(TFiscECF&)> mantido;
    } casos[] = {
        {"ReTentar", [](TFiscECF& e) { e.SetReTentar(false); },
         [](TFiscECF& e) { return !e.ReTentar(); }},
        {"ControlePorta", [](TFiscECF& e) { e.SetControlePorta(true); },
         [](TFiscECF& e) { return e.ControlePorta(); }},
        {"TimeOut", [](TFiscECF& e) { e.SetTimeOut(9); },
         [](TFiscECF& e) { return e.TimeOut() == 9; }},
        {"IntervaloAposComando", [](TFiscECF& e) { e.SetIntervaloAposComando(250); },
         [](TFiscECF& e) { return e.IntervaloAposComando() == 250; }},
        {"BloqueiaMouseTeclado", [](TFiscECF& e) { e.SetBloqueiaMouseTeclado(false); },
         [](TFiscECF& e) { return !e.BloqueiaMouseTeclado(); }},
        {"MsgAguarde", [](TFiscECF& e) { e.SetMsgAguarde("aguarde %d"); },
         [](TFiscECF& e) { return e.MsgAguarde() == "aguarde %d"; }},
        {"MsgTrabalhando", [](TFiscECF& e) { e.SetMsgTrabalhando("ocupada"); },
         [](TFiscECF& e) { return e.MsgTrabalhando() == "ocupada"; }},
        {"Operador", [](TFiscECF& e) { e.SetOperador("JOANA"); },
         [](TFiscECF& e) { return e.Operador() == "JOANA"; }},
        {"MsgRelatorio", [](TFiscECF& e) { e.SetMsgRelatorio("via %s %d"); },
         [](TFiscECF& e) { return e.MsgRelatorio() == "via %s %d"; }},
        {"PausaRelatorio", [](TFiscECF& e) { e.SetPausaRelatorio(11); },
         [](TFiscECF& e) { return e.PausaRelatorio() == 11; }},
        {"LinhasEntreCupons", [](TFiscECF& e) { e.SetLinhasEntreCupons(2); },
         [](TFiscECF& e) { return e.LinhasEntreCupons() == 2; }},
        {"MaxLinhasBuffer", [](TFiscECF& e) { e.SetMaxLinhasBuffer(40); },
         [](TFiscECF& e) { return e.MaxLinhasBuffer() == 40; }},
        {"ArredondaPorQtd", [](TFiscECF& e) { e.SetArredondaPorQtd(true); },
         [](TFiscECF& e) { return e.ArredondaPorQtd(); }},
        {"ArredondaItemMFD", [](TFiscECF& e) { e.SetArredondaItemMFD(true); },
         [](TFiscECF& e) { return e.ArredondaItemMFD(); }},
        {"DecimaisPreco", [](TFiscECF& e) { e.SetDecimaisPreco(1); },
         [](TFiscECF& e) { return e.DecimaisPreco() == 1; }},
        {"DecimaisQtd", [](TFiscECF& e) { e.SetDecimaisQtd(4); },
         [](TFiscECF& e) { return e.DecimaisQtd() == 4; }},
        {"ArqLOG", [](TFiscECF& e) { e.SetArqLOG("ecf.log"); },
         [](TFiscECF& e) { return e.ArqLOG() == "ecf.log"; }},
        {"ArqLOGTamanhoMaximo", [](TFiscECF& e) { e.SetArqLOGTamanhoMaximo(4096); },
         [](TFiscECF& e) { return e.ArqLOGTamanhoMaximo() == 4096; }},
        {"ArqLOGCopias", [](TFiscECF& e) { e.SetArqLOGCopias(6); },
         [](TFiscECF& e) { return e.ArqLOGCopias() == 6; }},
        {"TimeOutMaximo", [](TFiscECF& e) { e.SetTimeOutMaximo(30); },
         [](TFiscECF& e) { return e.TimeOutMaximo() == 30; }},
        {"ExibeMensagem", [](TFiscECF& e) { e.SetExibeMensagem(false); },
         [](TFiscECF& e) { return !e.ExibeMensagem(); }},
        {"TempoInicioMsg", [](TFiscECF& e) { e.SetTempoInicioMsg(8); },
         [](TFiscECF& e) { return e.TempoInicioMsg() == 8; }},
        {"MsgPoucoPapel", [](TFiscECF& e) { e.SetMsgPoucoPapel(-1); },
         [](TFiscECF& e) { return e.MsgPoucoPapel() == -1; }},
        {"DescricaoGrande", [](TFiscECF& e) { e.SetDescricaoGrande(true); },
         [](TFiscECF& e) { return e.DescricaoGrande(); }},
        {"IgnorarTagsFormatacao", [](TFiscECF& e) { e.SetIgnorarTagsFormatacao(true); },
         [](TFiscECF& e) { return e.IgnorarTagsFormatacao(); }},
        {"OnMsgAguarde",
         [&](TFiscECF& e) { e.SetOnMsgAguarde([f = anota("OnMsgAguarde")](auto&) { f(); }); },
         [&](TFiscECF& e) {
             if (e.Driver().Config.OnMsgAguarde) e.Driver().Config.OnMsgAguarde("");
             return !chamados.empty() && chamados.back() == "OnMsgAguarde";
         }},
        {"OnMsgPoucoPapel", [&](TFiscECF& e) { e.SetOnMsgPoucoPapel(anota("OnMsgPoucoPapel")); },
         [&](TFiscECF& e) {
             if (e.Driver().Config.OnMsgPoucoPapel) e.Driver().Config.OnMsgPoucoPapel();
             return !chamados.empty() && chamados.back() == "OnMsgPoucoPapel";
         }},
        {"OnMsgRetentar",
         [&](TFiscECF& e) {
             e.SetOnMsgRetentar([f = anota("OnMsgRetentar")](auto&, auto&, bool&) { f(); });
         },
         [&](TFiscECF& e) {
             bool r = false;
             if (e.Driver().Config.OnMsgRetentar) e.Driver().Config.OnMsgRetentar("", "", r);
             return !chamados.empty() && chamados.back() == "OnMsgRetentar";
         }},
        {"OnAguardandoRespostaChange",
         [&](TFiscECF& e) { e.SetOnAguardandoRespostaChange(anota("OnAguardandoRespostaChange")); },
         [&](TFiscECF& e) {
             auto& evento = e.Driver().Config.OnAguardandoRespostaChange;
             if (evento) evento();
             return !chamados.empty() && chamados.back() == "OnAguardandoRespostaChange";
         }},
        {"OnGravarLog",
         [&](TFiscECF& e) { e.SetOnGravarLog([f = anota("OnGravarLog")](auto&, bool&) { f(); }); },
         [&](TFiscECF& e) {
             bool tratado = false;
             if (e.Driver().Config.OnGravarLog) e.Driver().Config.OnGravarLog("", tratado);
             return !chamados.empty() && chamados.back() == "OnGravarLog";
         }},
        {"CupomMania", [](TFiscECF& e) { e.InfoRodapeCupom().CupomMania = true; },
         [](TFiscECF& e) { return e.InfoRodapeCupom().CupomMania; }},
        {"MinasLegal", [](TFiscECF& e) { e.InfoRodapeCupom().MinasLegal = true; },
         [](TFiscECF& e) { return e.InfoRodapeCupom().MinasLegal; }},
        {"ParaibaLegal", [](TFiscECF& e) { e.InfoRodapeCupom().ParaibaLegal = true; },
         [](TFiscECF& e) { return e.InfoRodapeCupom().ParaibaLegal; }},
        {"MD5", [](TFiscECF& e) { e.InfoRodapeCupom().SetMD5("MD5:0a1b"); },
         [](TFiscECF& e) { return e.InfoRodapeCupom().MD5() == "0a1b"; }},
        {"NotaLegalDF.Imprimir",
         [](TFiscECF& e) { e.InfoRodapeCupom().NotaLegalDF.Imprimir = true; },
         [](TFiscECF& e) { return e.InfoRodapeCupom().NotaLegalDF.Imprimir; }},
        {"NotaLegalDF.ProgramaDeCredito",
         [](TFiscECF& e) { e.InfoRodapeCupom().NotaLegalDF.ProgramaDeCredito = true; },
         [](TFiscECF& e) { return e.InfoRodapeCupom().NotaLegalDF.ProgramaDeCredito; }},
        {"Restaurante.Imprimir",
         [](TFiscECF& e) { e.InfoRodapeCupom().Restaurante.Imprimir = true; },
         [](TFiscECF& e) { return e.InfoRodapeCupom().Restaurante.Imprimir; }},
    };

    TFiscECF ecf{ui, TestClock(), TestMonotonicClock()};
    ecf.FabricaDriver = FabricaTeste;
    for (const auto& c : casos) {
        ASSERT_FALSE(c.mantido(ecf)) << c.nome << " already holds the value it is set to";
        c.muda(ecf);
        ASSERT_TRUE(c.mantido(ecf)) << c.nome;
    }
    ecf.SetModelo(ecfDaruma);
    for (const auto& c : casos) EXPECT_TRUE(c.mantido(ecf)) << c.nome;
    ecf.SetModelo(ecfBematech);
    for (const auto& c : casos) EXPECT_TRUE(c.mantido(ecf)) << c.nome;
}

TEST(FiscECF, EveryModelWithoutADriverGetsThePlainBase) {
    ScriptedUIServices ui;
    TFiscECF ecf{ui, TestClock(), TestMonotonicClock()};
    for (int m = ecfNaoFiscal; m < ecfECFVirtual; ++m) {
        if (m == ecfBematech) continue;  // the one model with a driver of its own
        ecf.SetModelo(static_cast<TFiscECFModelo>(m));
        EXPECT_EQ(ecf.Driver().ModeloStr(), "Não Definido");
    }
    ecf.SetModelo(ecfBematech);
    EXPECT_EQ(ecf.Driver().ModeloStr(), "Bematech");
    EXPECT_EQ(ModeloNome(ecfSwedaSTX), "ecfSwedaSTX");
    EXPECT_EQ(kQuantidadeModelos, ecfECFVirtual + 1);
}

TEST(FiscECF, OperationProtocol_FailedCheckFiresNoEvent) {
    ScriptedUIServices ui;
    TFiscECF ecf{ui, TestClock(), TestMonotonicClock()};
    int eventos = 0;
    ecf.OnAntesEfetuaPagamentoNaoFiscal = [&](auto&&...) { ++eventos; };
    ecf.OnErrorEfetuaPagamentoNaoFiscal = [&](bool&) { ++eventos; };
    try {
        ecf.EfetuaPagamentoNaoFiscal(" 99 ", 10);
        FAIL();
    } catch (const EFiscECFErro& e) {
        EXPECT_STREQ(e.what(), "Forma de Pagamento: 99 inválida");
    }
    EXPECT_EQ(eventos, 0);
}

TEST(FiscECF, OperationProtocol_TratadoTurnsAFailureIntoAContinuation) {
    ScriptedUIServices ui;
    TFiscECF ecf{ui, TestClock(),
                 TestMonotonicClock()};  // the plain base: LeituraX is not implemented
    std::vector<std::string> eventos;
    ecf.OnAntesLeituraX = [&] { eventos.push_back("antes"); };
    ecf.OnDepoisLeituraX = [&] { eventos.push_back("depois"); };
    ecf.OnErrorLeituraX = [&](bool& tratado) {
        eventos.push_back("erro");
        EXPECT_FALSE(tratado);
    };
    EXPECT_THROW(ecf.LeituraX(), EFiscECFCMDInvalido);
    EXPECT_EQ(eventos, (std::vector<std::string>{"antes", "erro"}));

    eventos.clear();
    ecf.OnErrorLeituraX = [&](bool& tratado) {
        eventos.push_back("erro");
        tratado = true;
    };
    EXPECT_NO_THROW(ecf.LeituraX());
    EXPECT_EQ(eventos, (std::vector<std::string>{"antes", "erro", "depois"}));

    int indice = -1;
    ecf.OnErrorAbreRelatorioGerencial = [&](bool& tratado, int i) {
        indice = i;
        tratado = true;
    };
    EXPECT_NO_THROW(ecf.AbreRelatorioGerencial(3));
    EXPECT_EQ(indice, 3);
}

class ComponenteAtivo : public ::testing::Test {
  protected:
    void SetUp() override {
        ecf.FabricaDriver = FabricaTeste;
        ecf.SetModelo(ecfDaruma);
        ecf.SetPorta(impressora.Porta());
        ecf.SetTimeOut(1);
        ecf.SetArqLOG(dir.File("ecf.log"));
    }
    std::string Responde(const std::string& cmd) {
        if (cmd == "EST\x03") return estado + "\x03";
        return "OK\x03";
    }

    ScriptedUIServices ui;
    ScratchDir dir;
    std::string estado = "LIVRE";  // set before a command only
    ImpressoraPty impressora{[this](const std::string& c) { return Responde(c); }};
    TFiscECF ecf{ui, TestClock(), TestMonotonicClock()};
};

TEST_F(ComponenteAtivo, ActivationReadsTheStateAndIdentifiesTheOperator) {
    std::vector<std::pair<TFiscECFEstado, TFiscECFEstado>> mudancas;
    ecf.OnChangeEstado = [&](TFiscECFEstado a, TFiscECFEstado b) { mudancas.push_back({a, b}); };
    ecf.SetOperador("JOAO");
    ecf.Ativar();
    EXPECT_TRUE(ecf.Ativo());
    EXPECT_FALSE(ecf.IdentificaOperadorPendente());
    EXPECT_EQ(
        mudancas,
        (std::vector<std::pair<TFiscECFEstado, TFiscECFEstado>>{{estNaoInicializada, estLivre}}));

    ecf.Estado();  // unchanged: no event
    EXPECT_EQ(mudancas.size(), 1u);
    estado = "VENDA";
    EXPECT_EQ(ecf.Estado(), estVenda);
    EXPECT_EQ(mudancas.back(), std::make_pair(estLivre, estVenda));
    EXPECT_EQ(ecf.Operador(), "JOAO");
}

TEST_F(ComponenteAtivo, ModelCannotChangeWhileActive) {
    ecf.Ativar();
    try {
        ecf.SetModelo(ecfBematech);
        FAIL();
    } catch (const EFiscECFErro& e) {
        EXPECT_STREQ(e.what(), "Não é possível mudar o Modelo com o ECF Ativo");
    }
    ecf.SetModelo(ecfDaruma);  // the same model: nothing to do
    ecf.Desativar();
    EXPECT_FALSE(ecf.Ativo());
    EXPECT_FALSE(ecf.Device().Ativo());
    EXPECT_EQ(ecf.ComandoLOG(), DateToStr(TestClock().Now()) + " Desativar");
    ecf.SetModelo(ecfBematech);
    EXPECT_EQ(ecf.Modelo(), ecfBematech);
}

TEST_F(ComponenteAtivo, ValuesReadInsideAnOperationLogUnderIt) {
    ecf.Ativar();
    ecf.SetComandoLOG("VendeItem( ... )");
    ecf.NumSerie();
    EXPECT_EQ(ecf.ComandoLOG(), "VendeItem( ... )");
    ecf.NumCRO();
    EXPECT_EQ(ecf.ComandoLOG(), "NumCRO");
    ecf.SetComandoLOG("");
    ecf.NumSerie();
    EXPECT_EQ(ecf.ComandoLOG(), "NumSerie");
}

}  // namespace
}  // namespace zorv::test

namespace zorv::test {
namespace {

TEST(FiscECF, FormattingTagsFallBackToPlainTextWithoutPrinterCodes) {
    ScriptedUIServices ui;
    TFiscECF ecf{ui, TestClock(), TestMonotonicClock()};
    ecf.Driver().Colunas = 10;
    ecf.SetLinhasEntreCupons(2);
    TFiscTagProcessor& tags = ecf.TagProcessor();
    EXPECT_EQ(tags.TraduzTexto("a</linha_simples>b"), "a----------b");
    EXPECT_EQ(tags.TraduzTexto("</linha_dupla></pular_linhas>"), "==========\n\n");
    EXPECT_EQ(tags.TraduzTexto("<n>negrito</n>"), "negrito");
    EXPECT_EQ(tags.TraduzTexto("<ce>abc</ce>"), "   abc    ");
    EXPECT_EQ(tags.TraduzTexto("<ad>abc</ad>|"), "       abc|");
    EXPECT_EQ(tags.TraduzTexto("<ae>abcdefghijklm</ae>"), "abcdefghij");
    EXPECT_EQ(tags.TraduzTexto("<xyz>"), "<xyz>");
}

}  // namespace
}  // namespace zorv::test

namespace zorv::test {
namespace {

TEST(FiscECF, ConsumerOfANonFiscalVoucherIsCheckedOutsideTheErrorEvent) {
    ScriptedUIServices ui;
    TFiscECF ecf{ui, TestClock(), TestMonotonicClock()};
    int erros = 0;
    ecf.OnErrorAbreNaoFiscal = [&](bool& tratado) {
        ++erros;
        tratado = true;
    };
    try {
        ecf.AbreNaoFiscal("", "Fulano");
        FAIL();
    } catch (const EFiscECFErro& e) {
        EXPECT_STREQ(e.what(), "CPF/CNPJ Não informado");
    }
    EXPECT_EQ(erros, 0);
    ecf.AbreNaoFiscal(" 123 ", "Fulano");  // the driver's failure is handled
    EXPECT_EQ(erros, 1);
    EXPECT_EQ(ecf.Driver().Consumidor().Documento, "123");
    EXPECT_EQ(ecf.ComandoLOG(), "AbreNaoFiscal(  123 ,Fulano, )");
}

}  // namespace
}  // namespace zorv::test
