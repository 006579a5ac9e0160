// The coupon operations of the printer component: the item's normalisation, rounding and
// checks (before any event), aliquot translation, the quantity adjustment for truncating
// printers, payment form checks, the consumer and footer in the closing observation, and
// what a close or a cancel clears.
#include <gtest/gtest.h>

#include "fiscal/cupom_driver_gravador.h"
#include "fiscal/driver/fisc_ecf_rodape.h"
#include "fiscal/driver/records_consumidor.h"

namespace zorv::test {
namespace {

class Cupom : public ::testing::Test, public ECFGravador {
  protected:
    // Records the before, error and after events of VendeItem.
    void EscutaVendeItem() {
        ecf.OnAntesVendeItem = [this](const std::string&, const std::string&,
                                      const std::string& aliquota, double, double, double,
                                      const std::string&, const std::string&, const std::string&) {
            eventos.push_back("antes " + aliquota);
        };
        ecf.OnErrorVendeItem = [this](bool&) { eventos.push_back("erro"); };
        ecf.OnDepoisVendeItem = [this](const std::string&, const std::string&,
                                       const std::string& aliquota, double, double, double,
                                       const std::string&, const std::string&, const std::string&) {
            eventos.push_back("depois " + aliquota);
        };
    }
    std::vector<std::string> eventos;
};

TEST_F(Cupom, RejectedItemRaisesBeforeAnyEventAndSendsNothing) {
    struct Caso {
        double qtd, preco, desconto;
        const char* aliquota;
        const char* tipo;
        const char* descAcr;
        const char* mensagem;
    };
    const Caso casos[] = {
        {0, 1, 0, "01", "%", "D", "Quantidade deve ser superior a 0."},
        {0.0001, 1, 0, "01", "%", "D", "Quantidade deve ser superior a 0."},  // rounds to 0
        {1, 0, 0, "01", "%", "D", "Valor Unitario deve ser superior a 0."},
        {1, 1, -1, "01", "%", "D", "ValorDescontoAcrescimo deve ser positivo"},
        {1, 1, 0, "  ", "%", "D", "Aliquota de ICMS não pode ser vazia."},
        {1, 1, 0, "01", "%", "X", "DescontoAcrescimo deve ser \"A\"-Acrescimo, ou \"D\"-Desconto"},
        {1, 1, 0, "01", "#", "D",
         "TipoDescontoAcrescimo deve ser \"%\"-Porcentagem, ou \"$\"-Valor"},
    };
    EscutaVendeItem();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensagem);
        try {
            ecf.VendeItem("1", "ARROZ", c.aliquota, c.qtd, c.preco, c.desconto, "UN", c.tipo,
                          c.descAcr);
            ADD_FAILURE() << "aceito";
        } catch (const EFiscECFCMDInvalido& e) {
            EXPECT_STREQ(e.what(), c.mensagem);
        }
    }
    EXPECT_TRUE(eventos.empty());
    EXPECT_TRUE(driver().itens.empty());
}

TEST_F(Cupom, AliquotCodesReachThePrinterAsItsIndexAndEventsSeeBothForms) {
    EscutaVendeItem();
    ecf.VendeItem("1", "ARROZ", " ff ", 1, 10);
    ecf.VendeItem("2", "FEIJAO", "18", 1, 10);
    ecf.VendeItem("3", "SERVICO", "t01", 1, 10);
    ASSERT_EQ(driver().itens.size(), 3u);
    EXPECT_EQ(driver().itens[0].Aliquota, "F1");
    EXPECT_EQ(driver().itens[1].Aliquota, "01");
    EXPECT_EQ(driver().itens[2].Aliquota, "01");
    EXPECT_EQ(eventos, (std::vector<std::string>{"antes F1", "depois FF", "antes 01", "depois 18",
                                                 "antes 01", "depois T01"}));

    EXPECT_THROW(ecf.VendeItem("4", "X", "ABC", 1, 1), EFiscECFCMDInvalido);
    EXPECT_EQ(driver().itens.size(), 3u);
}

TEST_F(Cupom, DefaultsRoundingAndCodePageOfTheItem) {
    ecf.SetDecimaisQtd(3);
    ecf.SetDecimaisPreco(2);
    ecf.VendeItem("7891000100103", "AÇÚCAR CRISTAL", "T01", 1.2345, 0.125, 0, " ", "", " d ");
    ecf.VendeItem("2", "B", "T01", 1, 2.355);
    ASSERT_EQ(driver().itens.size(), 2u);
    const ItemGravado& item = driver().itens[0];
    EXPECT_EQ(item.Codigo, "7891000100103");
    EXPECT_EQ(item.Descricao, "ACUCAR CRISTAL");
    EXPECT_DOUBLE_EQ(item.Qtd, 1.234);
    EXPECT_DOUBLE_EQ(item.ValorUnitario, 0.12);
    EXPECT_EQ(item.Unidade, "UN");
    EXPECT_EQ(item.TipoDescontoAcrescimo, "%");
    EXPECT_EQ(item.DescontoAcrescimo, "D");
    EXPECT_EQ(item.CodDepartamento, -1);
    EXPECT_DOUBLE_EQ(driver().itens[1].ValorUnitario, 2.36);
    EXPECT_EQ(ecf.ComandoLOG(), "VendeItem( 2 , B , T01 , 1 , 2,36 , 0 , UN , % , D , -1 )");
}

TEST_F(Cupom, QuantityIsAdjustedOnlyForATruncatingPrinter) {
    // 1,5 x 0,99 = 1,485: the printer would truncate to 1,48 where the total is 1,49.
    ecf.SetArredondaPorQtd(true);
    ecf.VendeItem("1", "A", "T01", 1.5, 0.99);
    EXPECT_DOUBLE_EQ(driver().itens.back().Qtd, 1.506);
    ecf.VendeItem("2", "B", "T01", 3, 0.33);  // exact total: unchanged
    EXPECT_DOUBLE_EQ(driver().itens.back().Qtd, 3);
    ecf.VendeItem("3", "C", "T01", 1e15, 0.99);  // no step changes it: sent as given
    EXPECT_DOUBLE_EQ(driver().itens.back().Qtd, 1e15);

    driver().arredonda = true;
    ecf.VendeItem("3", "C", "T01", 1.5, 0.99);
    EXPECT_DOUBLE_EQ(driver().itens.back().Qtd, 1.5);
    ecf.SetArredondaPorQtd(false);
    driver().arredonda = false;
    ecf.VendeItem("4", "D", "T01", 1.5, 0.99);
    EXPECT_DOUBLE_EQ(driver().itens.back().Qtd, 1.5);
}

TEST_F(Cupom, PaymentFormIsCheckedBeforeAnythingIsSent) {
    bool antes = false;
    ecf.OnAntesEfetuaPagamento = [&](const std::string&, double, const std::string&, bool) {
        antes = true;
    };
    try {
        ecf.EfetuaPagamento(" 99 ", 10);
        FAIL();
    } catch (const EFiscECFErro& e) {
        EXPECT_STREQ(e.what(), "Forma de Pagamento: 99 inválida");
    }
    try {
        ecf.EfetuaPagamento("01", 10, "", true);
        FAIL();
    } catch (const EFiscECFErro& e) {
        EXPECT_STREQ(e.what(), "Forma de Pagamento: 01 \nnão permite Cupom Vinculado");
    }
    EXPECT_FALSE(antes);
    EXPECT_TRUE(driver().chamadas.empty());

    ecf.EfetuaPagamento("02", 10.125, "parcela\r\n 1  ", true);
    EXPECT_TRUE(antes);
    EXPECT_EQ(driver().pagamento.Codigo, "02");
    EXPECT_DOUBLE_EQ(driver().pagamento.Valor, 10.12);
    EXPECT_EQ(driver().pagamento.Observacao, "parcela 1");
    EXPECT_TRUE(driver().pagamento.Vinculado);
    EXPECT_EQ(ecf.ComandoLOG(), "EfetuaPagamento( 02 , 10,12 , parcela 1, -1, 0 )");
}

TEST_F(Cupom, ConsumerNeedsADocumentAndANameForTheAddress) {
    try {
        ecf.AbreCupom("", "JOSE DA SILVA", "");
        FAIL();
    } catch (const EFiscECFErro& e) {
        EXPECT_STREQ(e.what(), "CPF/CNPJ Não informado");
    }
    try {
        ecf.AbreCupom("12345678909", "", "RUA A, 1");
        FAIL();
    } catch (const EFiscECFErro& e) {
        EXPECT_STREQ(e.what(), "Para informar o Endereço é necessário informar o Nome");
    }
    EXPECT_TRUE(driver().chamadas.empty());

    ecf.AbreCupom("12345678909", "JOSE DA SILVA", "RUA A, 1", true);
    EXPECT_EQ(driver().chamadas.back(), "AbreCupom");
    EXPECT_EQ(driver().Consumidor().Documento, "12345678909");
    EXPECT_TRUE(driver().ModoPreVenda);
    ecf.SubtotalizaCupom();
    EXPECT_FALSE(driver().ModoPreVenda);
}

TEST_F(Cupom, PendingOperatorIsIdentifiedOnOpeningAndItsFailureIgnored) {
    ecf.SetOperador("MARIA");
    driver().falhaEm = "IdentificaOperador";
    ecf.AbreCupom();
    EXPECT_EQ(driver().chamadas,
              (std::vector<std::string>{"IdentificaOperador(MARIA)", "AbreCupom"}));
    EXPECT_EQ(ecf.ComandoLOG(), "AbreCupom( , ,  )");

    driver().falhaEm.clear();
    driver().chamadas.clear();
    ecf.AbreCupom();
    ecf.AbreCupom();
    EXPECT_EQ(driver().chamadas,
              (std::vector<std::string>{"IdentificaOperador(MARIA)", "AbreCupom", "AbreCupom"}));
}

TEST_F(Cupom, ClosingObservationIsFooterThenMessageThenPendingConsumer) {
    ecf.AbreCupom("12345678909", "JOSE", "");
    ecf.SubtotalizaCupom(-1.005, "Obrigado|Volte\r\nSempre");
    EXPECT_DOUBLE_EQ(driver().valorSubtotaliza, -1.0);
    EXPECT_EQ(driver().mensagemSubtotaliza, "Obrigado\nVolte\nSempre");

    ecf.InfoRodapeCupom().SetMD5("MD5:abc");
    ecf.FechaCupom();
    EXPECT_EQ(driver().observacaoFecha,
              "MD-5:abc\nObrigado\nVolte\nSempre\nCPF/CNPJ consumidor: 12345678909\nNome: JOSE");
}

TEST_F(Cupom, EmptyFooterLeavesTheObservationAloneAndTagsAreTranslated) {
    ecf.SubtotalizaCupom(0, "Obrigado|Volte");
    ecf.FechaCupom();
    EXPECT_EQ(driver().observacaoFecha, "Obrigado\nVolte");

    // A printer that prints the consumer itself gets it only there.
    driver().IdentificaConsumidorRodape = true;
    driver().Colunas = 5;
    ecf.AbreCupom("12345678909", "", "");
    ecf.FechaCupom("</linha_dupla>|Até logo");
    EXPECT_EQ(driver().observacaoFecha, "=====\nAte logo");
}

TEST_F(Cupom, CompletedCloseClearsThePerCouponValuesAlsoWhenTheFailureWasHandled) {
    auto& info = ecf.InfoRodapeCupom();
    info.CupomMania = true;
    info.Imposto.Texto = "%.2f %.2f";
    info.Imposto.ValorAproximado = 2;
    info.Imposto.ModoCompacto = true;
    info.Imposto.Fonte = "IBPT";
    info.Imposto.Chave = "K";
    info.Dav = "5";
    ecf.AbreCupom("12345678909", "JOSE", "");
    ecf.SubtotalizaCupom(0, "Obrigado");
    driver().falhaEm = "FechaCupom";

    // Without a handler the failure propagates and nothing is cleared.
    EXPECT_THROW(ecf.FechaCupom(), EFiscECFErro);
    EXPECT_EQ(info.Dav, "5");
    EXPECT_EQ(ecf.MensagemRodape(), "Obrigado");
    EXPECT_TRUE(driver().Consumidor().Atribuido());

    bool depois = false;
    ecf.OnErrorFechaCupom = [](bool& tratado) { tratado = true; };
    ecf.OnDepoisFechaCupom = [&](const std::string&, int) { depois = true; };
    ecf.FechaCupom();
    EXPECT_TRUE(depois);
    EXPECT_EQ(info.Imposto.ValorAproximado, 0);
    EXPECT_EQ(info.Imposto.Fonte, "");
    EXPECT_EQ(info.Imposto.Chave, "");
    EXPECT_FALSE(info.Imposto.ModoCompacto);
    EXPECT_EQ(info.Dav, "");
    EXPECT_EQ(info.Imposto.Texto, "%.2f %.2f");
    EXPECT_TRUE(info.CupomMania);
    EXPECT_EQ(ecf.MensagemRodape(), "");
    EXPECT_FALSE(driver().Consumidor().Atribuido());
}

TEST_F(Cupom, CancelClearsConsumerAndMessageButKeepsFooterValues) {
    ecf.InfoRodapeCupom().Imposto.ValorAproximadoFederal = 3;
    ecf.AbreCupom("12345678909", "", "");
    ecf.SubtotalizaCupom(0, "Obrigado");
    ecf.CancelaCupom();
    EXPECT_EQ(driver().chamadas.back(), "CancelaCupom");
    EXPECT_EQ(ecf.MensagemRodape(), "");
    EXPECT_FALSE(driver().Consumidor().Atribuido());
    EXPECT_EQ(ecf.InfoRodapeCupom().Imposto.ValorAproximadoFederal, 3);
}

}  // namespace
}  // namespace zorv::test
