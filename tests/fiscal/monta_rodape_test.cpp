// The coupon footer built from the footer information: identifiers, state programmes with
// the printer values they read, the approximate-tax lines in their forms, fuel and
// restaurant lines, and the empty footer.
#include <gtest/gtest.h>

#include <map>

#include "core/date_time.h"
#include "fiscal/driver/fisc_ecf_rodape.h"
#include "fiscal/driver/records_consumidor.h"
#include "fiscal/monta_rodape.h"

namespace zorv {
namespace {

// Printer values for the footer, counting what was read.
struct ImpressoraFalsa {
    // Keyed by reading name and created on first use, so an empty map proves that no callback ran
    // and a missing key proves that one value was never asked for.
    std::map<std::string, int> leituras;
    double subtotal = 0;
    std::string ie = "123.456.789.012";
    std::string cnpj = "12.345.678/0001-95";

    // The callbacks fill the struct by position, so their order must match its fields. They
    // capture this and read the members when called: a subtotal set later in a test is still seen,
    // and the fake must outlive the returned struct.
    TFiscECFLeiturasRodape Leituras() {
        return {[this] {
                    ++leituras["DataHora"];
                    return TDateTime(EncodeDate(2026, 12, 14).value + EncodeTime(10, 30, 0).value);
                },
                [this] { return ++leituras["IE"], ie; },
                [this] { return ++leituras["CNPJ"], cnpj; },
                [this] { return ++leituras["NumCupom"], std::string("123"); },
                [this] { return ++leituras["NumECF"], std::string("1"); },
                [this] { return ++leituras["Subtotal"], subtotal; }};
    }
};

// GoogleTest builds a new fixture for each test, so settings start at their defaults there, but
// they carry over between Monta calls inside one test.
class Rodape : public ::testing::Test {
  protected:
    // Building the footer can change info, as the fuel lines show, so a second call need not give
    // the same text.
    std::string Monta(bool quebraLinha = false) {
        return MontaRodape(info, consumidor, quebraLinha, ecf.Leituras());
    }
    TFiscECFRodape info;
    TFiscECFConsumidor consumidor;
    ImpressoraFalsa ecf;
};

TEST_F(Rodape, NothingToSayIsAnEmptyFooterWithoutReadingThePrinter) {
    EXPECT_EQ(Monta(), "");
    // Values are fetched on demand: with no part enabled, not even the date is read.
    EXPECT_TRUE(ecf.leituras.empty());
}

TEST_F(Rodape, IdentifiersOnOneLineOrBrokenByTheSetting) {
    // The prefix passed in is not doubled: this digest prints after a single MD-5: mark, just as a
    // bare one does.
    info.SetMD5("md5:ABCdef0123");
    info.PreVenda = "0001";
    info.Dav = "0002";
    info.DavOs = "0003";
    info.NF = "4";
    EXPECT_EQ(Monta(), "MD-5:ABCdef0123PV0001DAV0002DAV-OS0003NF:4");
    EXPECT_EQ(Monta(true), "MD-5:ABCdef0123\r\nPV0001\r\nDAV0002\r\nDAV-OS0003\r\nNF:4");

    // The Nota Legal mark follows the digest once the printer has the consumer's document.
    info.NotaLegalDF.Imprimir = true;
    consumidor.Documento = "12345678909";
    consumidor.Enviado = true;
    // 23 characters cover the digest part (15), the quoted mark (4) and the start of PV0001 (4),
    // enough to fix the mark's position.
    EXPECT_EQ(Monta().substr(0, 23), "MD-5:ABCdef0123\"NL\"PV00");
}

TEST_F(Rodape, MinasLegalShowsCnpjDigitsDateAndSubtotalInCents) {
    info.MinasLegal = true;
    ecf.subtotal = 12.30;
    EXPECT_EQ(Monta(), "MINAS LEGAL: 12345678000195 14122026 1230");
}

TEST_F(Rodape, CupomManiaWinsOverMinasLegal) {
    info.CupomMania = true;
    info.MinasLegal = true;
    // The SMS code is the first 8 digits of the IE, the date as 141226, the coupon padded to
    // 000123 and the ECF padded to 001.
    EXPECT_EQ(Monta(),
              "CUPOM MANIA, CONCORRA A PRÊMIOS\n"
              "ENVIE SMS P/ 6789: 12345678141226000123001\n"
              "PROCON: Av. Rio Branco, 25 - Centro–RJ. Tel: 151\n"
              "ALERJ - Rua da Alfandega, 8 - Tel. 0800 2827060");
    // IE and CNPJ both begin with 12345678, so the text alone can't tell which was used; the count
    // can.
    EXPECT_EQ(ecf.leituras.count("CNPJ"), 0u);
}

TEST_F(Rodape, ParaibaLegalAndNotaLegalLines) {
    info.ParaibaLegal = true;
    ecf.subtotal = 1234.5;
    // Here the IE is printed with all 12 digits, the coupon number is unpadded, and 1234.5 becomes
    // 123450 cents.
    EXPECT_EQ(Monta(),
              "PARAÍBA LEGAL – RECEITA CIDADÃ\n"
              "TORPEDO PREMIADO: 123456789012 14122026 123 123450");

    info.ParaibaLegal = false;
    info.NotaLegalDF.Imprimir = true;
    info.NotaLegalDF.ProgramaDeCredito = true;
    info.NotaLegalDF.ValorICMS = 1234.5;
    info.NotaLegalDF.ValorISS = 0;
    EXPECT_EQ(Monta(),
              "ESTABELECIMENTO INCLUÍDO NO PROGRAMA DE\n"
              "CONCESSÃO DE CRÉDITOS - LEI Nº 4.159/08.\n"
              "<n>NOTA LEGAL:</n> ICMS = 1.234,50 ISS = 0,00");
}

TEST_F(Rodape, TaxLineForms) {
    struct Caso {
        const char* nome;
        double total, federal, estadual, municipal;
        bool compacto;
        const char* fonte;
        const char* texto;
        const char* esperado;
    };
    // With the subtotal of 200, the full form leaves 200 - 26 - 36 - 2 = 136 for the products, and
    // a total tax of 25 is 12.5%. A custom text wins even in compact mode, and an empty source
    // drops the Fonte part.
    const Caso casos[] = {
        {"compacto do sistema", 0, 26, 36, 0, true, "IBPT/FECOMERCIO (A1B2)", "",
         "Trib aprox R$:26,00 Federal e 36,00 Estadual\r\nFonte:IBPT/FECOMERCIO (A1B2)"},
        {"compacto F = 0", 0, 0, 5, 0, true, "", "", "Trib aprox R$:0,00 Federal e 5,00 Estadual"},
        {"compacto com municipal", 0, 10, 20, 3, true, "", "",
         "Trib aprox R$:10,00 Fed, 20,00 Est e 3,00 Mun"},
        {"completo", 0, 26, 36, 2, false, "IBPT", "",
         "Você pagou aproximadamente:\r\nR$ 26,00 de tributos federais\r\n"
         "R$ 36,00 de tributos estaduais\r\nR$ 2,00 de tributos municipais\r\n"
         "R$ 136,00 pelos produtos/serviços\r\nFonte:IBPT"},
        {"valor total", 25, 0, 0, 0, false, "IBPT", "",
         "Val.Aprox.Impostos R$25,00(12,50%) Fonte:IBPT"},
        {"valor total formatado", 25, 0, 0, 0, false, "", "Tributos R$ %.2f (%.1f%%)",
         "Tributos R$ 25,00 (12,5%)"},
        {"por esfera formatado", 0, 20, 10, 0, true, "",
         "F %.2f %.0f%% E %.2f %.0f%% M %.2f %.0f%%", "F 20,00 10% E 10,00 5% M 0,00 0%"},
    };
    ecf.subtotal = 200;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Each row sets every tax field, since info is shared and a value left from the previous
        // row could select another form.
        info.Imposto.ValorAproximado = c.total;
        info.Imposto.ValorAproximadoFederal = c.federal;
        info.Imposto.ValorAproximadoEstadual = c.estadual;
        info.Imposto.ValorAproximadoMunicipal = c.municipal;
        info.Imposto.ModoCompacto = c.compacto;
        info.Imposto.Fonte = c.fonte;
        info.Imposto.Texto = c.texto;
        EXPECT_EQ(Monta(), c.esperado);
    }
}

TEST_F(Rodape, ShareOfAZeroSubtotalIsZeroNotInfinite) {
    info.Imposto.ValorAproximado = 5;
    // The subtotal keeps its default of 0, so 5 / 0 must be caught before the percentage is
    // formatted.
    EXPECT_EQ(Monta(), "Val.Aprox.Impostos R$5,00(0,00%)");
}

TEST_F(Rodape, PartsAreJoinedInTheirOrderWithoutEmptyLines) {
    info.SetMD5("ABC");
    info.MinasLegal = true;
    info.Imposto.ValorAproximadoFederal = 1;
    info.Imposto.ModoCompacto = true;
    ecf.subtotal = 10;
    // Parts are separated by line breaks even with quebraLinha false; that setting only governs
    // the breaks between identifiers.
    EXPECT_EQ(Monta(),
              "MD-5:ABC\r\nMINAS LEGAL: 12345678000195 14122026 1000\r\n"
              "Trib aprox R$:1,00 Federal e");
}

TEST_F(Rodape, FuelAndRestaurantLines) {
    auto abastecimento = std::make_unique<TFiscRodapeAbastecimento>();
    abastecimento->Bico = 3;
    abastecimento->EncerranteInicial = 1234.5;
    abastecimento->EncerranteFinal = 1274.567;
    abastecimento->Volume = 40.067;
    abastecimento->Automatico = true;
    info.PostoCombustivel.Itens.push_back(std::move(abastecimento));
    info.PostoCombustivel.Imprimir = true;
    info.Restaurante.Imprimir = true;
    info.Restaurante.ECF = 1;
    info.Restaurante.CER = 12;
    info.Restaurante.COO = 345;
    // Padding differs by field: nozzle 2 digits, meter readings 7 before the comma, ECF 3, CER 4
    // and COO 6. The final A comes from Automatico.
    EXPECT_EQ(Monta(),
              "#CF:B03 EI0001234,500 EF0001274,567 V40,067A\r\n"
              "ECF:001 - Conf. de Mesa - CER:0012 – COO:000345");
    // The fillings are printed once.
    EXPECT_TRUE(info.PostoCombustivel.Itens.empty());
    // The flag is cleared along with the list, so the next call prints the restaurant line alone.
    EXPECT_FALSE(info.PostoCombustivel.Imprimir);

    // A zero COO selects the form for a table without a check; ECF and CER are still set but no
    // longer printed.
    info.Restaurante.COO = 0;
    info.Restaurante.Mesa = "7";
    EXPECT_EQ(Monta(), "Mesa 7 – SEM EMISSÃO DE CONFERÊNCIA DE MESA");
}

}  // namespace
}  // namespace zorv
