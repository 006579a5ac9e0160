// The data of a Z reduction: derived totals and the text form.
#include <gtest/gtest.h>

#include <stdexcept>

#include "core/date_time.h"
#include "fiscal/driver/dados_rz.h"
#include "support/dados_rz_preenchido.h"

namespace zorv {
namespace {

// Fills Z reduction records by hand and checks the totals derived from them, their exact text form
// and their reset. Aliquota builds one rate entry, whose ownership passes to the record through
// AdicionaAliquota; the record numbers it and sorts it under ICMS or ISSQN. CalculaValoresVirtuais
// then fills in totals that are still unknown, and MontaDadosReducaoZ writes the known ones. The
// value -1 stands for an unknown number and 0 for an unset date, a distinction on which most of
// the checks rest.
std::unique_ptr<TFiscECFAliquota> Aliquota(double taxa, char tipo, double total) {
    auto a = std::make_unique<TFiscECFAliquota>();
    a->Aliquota = taxa;
    a->SetTipo(tipo);
    a->Total = total;
    return a;
}

TEST(FiscECFDadosRZ, FreshDataIsUnknownAndWritesOnlyTheFixedSections) {
    TFiscECFDadosRZ rz;
    // Numbers start at -1 and not at 0, because zero is a value the text form has to write.
    EXPECT_EQ(rz.NumCOO, -1);
    EXPECT_EQ(rz.VendaBruta, -1);
    EXPECT_EQ(rz.DataMovimento().value, 0);
    // These three section headings appear even without content; sections built from lists, such as
    // [Aliquotas], are left out while their list is empty.
    EXPECT_EQ(rz.MontaDadosReducaoZ(), "[ECF]\r\n\r\n[Totalizadores]\r\n\r\n[OutrasICMS]\r\n");
}

TEST(FiscECFDadosRZ, AliquotsAreSplitByTaxAndWrittenWithPositionTypeAndRate) {
    TFiscECFDadosRZ rz;
    rz.AdicionaAliquota(Aliquota(18, 'T', 125.40));
    // A lower-case type must be recognised too: it counts as ISSQN and is written as "S".
    rz.AdicionaAliquota(Aliquota(5, 's', 10));
    // A blank type counts as ICMS and is written as "T".
    rz.AdicionaAliquota(Aliquota(7.5, ' ', 0.5));
    ASSERT_EQ(rz.TodasAliquotas.Count(), 3);
    EXPECT_EQ(rz.TodasAliquotas[2].Sequencia, 3);
    ASSERT_EQ(rz.ICMS.size(), 2u);
    ASSERT_EQ(rz.ISSQN.size(), 1u);
    EXPECT_EQ(rz.ISSQN[0]->Aliquota, 5);

    // Each line holds a two-digit position, the type and the rate times one hundred in four
    // digits: the third entry with 7.5 becomes "03T0750".
    const std::string texto = rz.MontaDadosReducaoZ();
    EXPECT_NE(texto.find("\r\n\r\n[Aliquotas]\r\n01T1800 = 125,40\r\n02S0500 = 10,00\r\n"
                         "03T0750 = 0,50\r\n\r\n[OutrasICMS]\r\n"),
              std::string::npos)
        << texto;
}

TEST(FiscECFDadosRZ, TextFormWritesKnownValuesInOrder) {
    TFiscECFDadosRZ rz;
    rz.DataECF = EncodeDate(2024, 3, 5);
    // The time of day is given here but must not appear in the text, which shows only 04/03/24.
    rz.SetDataMovimento(EncodeDateTime({2024, 3, 4, 23, 59, 0}));
    rz.DataHoraEmissao = EncodeDateTime({2024, 3, 5, 8, 1, 2});
    rz.NumSerie = "BE091010100011223344";
    rz.NumECF = "001";
    rz.NumCOO = 1234;
    rz.NumCRZ = 45;
    // This one counter appears on two lines of the text, NumNFC and NumGNFC.
    rz.NumGNFC = 7;
    // Written with two decimals and a comma, without thousands separators: 1234567,89.
    rz.GrandeTotal = 1234567.891;
    // A known zero, so the text must contain it as "0,00", whereas totals left at -1 have no line.
    rz.TotalDescontos = 0;
    rz.TotalTroco = 2.5;
    rz.TotalIsencao = 3;
    auto& suprimento = rz.NaoFiscais.New();
    // A one-character index is padded with a blank to two places, giving "1 _Suprimento".
    suprimento.Indice = "1";
    suprimento.Descricao = "Suprimento";
    suprimento.Total = 50;
    // The counter gets a line of its own with the prefix CON_ and four digits: "0002".
    suprimento.Contador = 2;
    auto& relatorio = rz.RelatoriosGerenciais.New();
    relatorio.Indice = "01";
    relatorio.Descricao = "Geral";
    relatorio.Contador = 13;
    auto& dinheiro = rz.MeiosDePagamento.New();
    dinheiro.Indice = "01";
    dinheiro.Descricao = "Dinheiro";
    dinheiro.Total = 1000.1;

    EXPECT_EQ(rz.MontaDadosReducaoZ(),
              "[ECF]\r\n"
              "DataECF = 05/03/24\r\n"
              "DataMovimento = 04/03/24\r\n"
              "DataHoraEmissao = 05/03/24 08:01:02\r\n"
              "NumSerie = BE091010100011223344\r\n"
              "NumECF = 001\r\n"
              "NumCOO = 001234\r\n"
              "NumCRZ = 000045\r\n"
              "NumNFC = 000007\r\n"
              "NumGNFC = 000007\r\n"
              "\r\n[Totalizadores]\r\n"
              "GrandeTotal = 1234567,89\r\n"
              "TotalDescontos = 0,00\r\n"
              "TotalTroco = 2,50\r\n"
              "\r\n[OutrasICMS]\r\n"
              "TotalIsencao = 3,00\r\n"
              "\r\n[NaoFiscais]\r\n"
              "1 _Suprimento = 50,00\r\n"
              "CON_Suprimento = 0002\r\n"
              "\r\n"
              "\r\n[RelatoriosGerenciais]\r\n"
              "01_Geral = 0013\r\n"
              "\r\n[MeiosDePagamento]\r\n"
              "01_Dinheiro = 1000,10\r\n");
}

TEST(FiscECFDadosRZ, DataMovimentoKeepsOnlyTheDate) {
    TFiscECFDadosRZ rz;
    rz.SetDataMovimento(EncodeDateTime({2024, 1, 31, 18, 0, 0}));
    // Compared with a date at midnight: the 18:00 passed to the setter must be gone.
    EXPECT_EQ(rz.DataMovimento(), EncodeDate(2024, 1, 31));
}

TEST(FiscECFDadosRZ, DerivesWhatThePrinterDidNotReport) {
    // Only inputs are filled in; gross, net, ICMS, ISSQN and non-fiscal totals stay unknown, so
    // that the calculation has to supply them.
    TFiscECFDadosRZ rz;
    rz.AdicionaAliquota(Aliquota(18, 'T', 100.10));
    rz.AdicionaAliquota(Aliquota(12, 'T', 0.20));
    rz.AdicionaAliquota(Aliquota(5, 'S', 30));
    rz.TotalIsencao = 10;
    rz.TotalCancelamentos = 5.5;
    rz.TotalDescontos = 0.1;
    rz.TotalDescontosISSQN = 2;
    rz.NaoFiscais.New().Total = 20;
    rz.NaoFiscais.New().Total = 0.3;
    rz.CalculaValoresVirtuais();

    EXPECT_DOUBLE_EQ(rz.TotalNaoFiscal, 20.3);
    // The two T rates, 100.10 and 0.20, add up here; the S rate of 30 goes to the ISSQN total
    // alone.
    EXPECT_DOUBLE_EQ(rz.TotalICMS, 100.3);
    EXPECT_DOUBLE_EQ(rz.TotalISSQN, 30);
    // 10 + 5,5 + 0,1 + 2 + 100,1 + 0,2 + 30
    EXPECT_DOUBLE_EQ(rz.VendaBruta, 147.9);
    // 147,9 - 5,5 - 0,1 - 30 - 2
    EXPECT_DOUBLE_EQ(rz.VendaLiquida, 110.3);
    // Once derived, the totals are written like reported ones.
    const std::string texto = rz.MontaDadosReducaoZ();
    EXPECT_NE(texto.find("VendaBruta = 147,90\r\nVendaLiquida = 110,30\r\n"), std::string::npos);
}

TEST(FiscECFDadosRZ, ReportedValuesAreKeptAndEmptyDataDerivesNothing) {
    TFiscECFDadosRZ rz;
    rz.AdicionaAliquota(Aliquota(18, 'T', 100));
    // Reported figures that deliberately disagree with the rate total of 100, so an overwritten
    // one would show.
    rz.VendaBruta = 500;
    rz.TotalICMS = 90;
    rz.CalculaValoresVirtuais();
    EXPECT_EQ(rz.VendaBruta, 500);
    EXPECT_EQ(rz.TotalICMS, 90);
    EXPECT_EQ(rz.TotalISSQN, -1);      // no ISS aliquot
    EXPECT_EQ(rz.TotalNaoFiscal, -1);  // no voucher
    // The net value is derived from the reported gross. Cancellations and discounts are still -1
    // and must count as nothing; subtracting them as they stand would give more than 500.
    EXPECT_EQ(rz.VendaLiquida, 500);

    TFiscECFDadosRZ vazio;
    // A rate is present but its total is zero, which separates "nothing sold" from "no rate at
    // all".
    vazio.AdicionaAliquota(Aliquota(18, 'T', 0));
    vazio.CalculaValoresVirtuais();
    EXPECT_EQ(vazio.VendaBruta, -1);  // a sum of zero is not stored
    EXPECT_EQ(vazio.VendaLiquida, -1);
    // Here zero is stored, because an ICMS rate exists; in the record above, ISSQN stayed at -1
    // for lack of one.
    EXPECT_EQ(vazio.TotalICMS, 0);
    EXPECT_EQ(vazio.MontaDadosReducaoZ().find("VendaBruta"), std::string::npos);
}

TEST(FiscECFDadosRZ, LimparForgetsEverything) {
    TFiscECFDadosRZ rz;
    // One value of each sort is set: a rate, a list entry, a text, a counter, a total and a date.
    rz.AdicionaAliquota(Aliquota(18, 'T', 1));
    rz.MeiosDePagamento.New();
    rz.NumLoja = "01";
    rz.NumCCF = 3;
    rz.TotalTroco = 1;
    rz.DataECF = EncodeDate(2024, 1, 1);
    rz.Limpar();
    EXPECT_TRUE(rz.TodasAliquotas.Empty());
    // The list split by tax has to be emptied together with the full one, or it would go on
    // offering rates the record no longer has.
    EXPECT_TRUE(rz.ICMS.empty());
    EXPECT_TRUE(rz.MeiosDePagamento.Empty());
    EXPECT_EQ(rz.NumLoja, "");
    EXPECT_EQ(rz.NumCCF, -1);
    EXPECT_EQ(rz.TotalTroco, -1);
    EXPECT_EQ(rz.DataECF.value, 0);
    EXPECT_EQ(rz.MontaDadosReducaoZ(), "[ECF]\r\n\r\n[Totalizadores]\r\n\r\n[OutrasICMS]\r\n");
}

}  // namespace
}  // namespace zorv

namespace zorv::test {
namespace {

// The text form goes to stored files: every field of a filled record, byte for byte.
TEST(FiscECFDadosRZ, TextFormOfAFilledRecordIsExact) {
    TFiscECFDadosRZ rz;
    PreencheDadosRZ(rz);
    // The totals all differ from each other, so two fields written under each other's name would
    // be noticed. In [NaoFiscais] the totals of all entries come first and their counters follow.
    EXPECT_EQ(rz.MontaDadosReducaoZ(),
              "[ECF]\r\n"
              "DataECF = 15/03/26\r\n"
              "DataMovimento = 14/03/26\r\n"
              "DataHoraEmissao = 15/03/26 18:31:06\r\n"
              "NumSerie = ZV0001\r\n"
              "NumSerieMFD = MFD0002\r\n"
              "NumECF = 007\r\n"
              "NumLoja = 03\r\n"
              "NumCOOInicial = 000900\r\n"
              "NumCOO = 000101\r\n"
              "NumCRZ = 000105\r\n"
              "NumCRO = 000104\r\n"
              "NumGNF = 000107\r\n"
              "NumCCF = 000109\r\n"
              "NumCFD = 000102\r\n"
              "NumCDC = 000110\r\n"
              "NumGRG = 000106\r\n"
              "NumNFC = 000103\r\n"
              "NumGNFC = 000103\r\n"
              "NumCFC = 000108\r\n"
              "NumNCN = 000112\r\n"
              "NumCCDC = 000111\r\n"
              "\r\n"
              "[Totalizadores]\r\n"
              "VendaBruta = 2000,02\r\n"
              "VendaLiquida = 19000,19\r\n"
              "GrandeTotal = 6000,06\r\n"
              "TotalDescontos = 4000,04\r\n"
              "TotalCancelamentos = 16000,16\r\n"
              "TotalAcrescimos = 3000,03\r\n"
              "TotalDescontosISSQN = 12000,12\r\n"
              "TotalCancelamentosISSQN = 1000,01\r\n"
              "TotalAcrescimosISSQN = 7000,07\r\n"
              "TotalNaoFiscal = 11000,11\r\n"
              "TotalDescontosOPNF = 15000,15\r\n"
              "TotalCancelamentosOPNF = 13000,13\r\n"
              "TotalAcrescimosOPNF = 14000,14\r\n"
              "TotalTroco = 22000,22\r\n"
              "\r\n"
              "[Aliquotas]\r\n"
              "01T1800 = 125,40\r\n"
              "02S0500 = 30,00\r\n"
              "03T0750 = 0,50\r\n"
              "\r\n"
              "[OutrasICMS]\r\n"
              "TotalICMS = 21000,21\r\n"
              "TotalISSQN = 20000,20\r\n"
              "TotalSubstituicaoTributaria = 10000,10\r\n"
              "TotalNaoTributado = 5000,05\r\n"
              "TotalIsencao = 9000,09\r\n"
              "TotalSubstituicaoTributariaISSQN = 18000,18\r\n"
              "TotalNaoTributadoISSQN = 8000,08\r\n"
              "TotalIsencaoISSQN = 17000,17\r\n"
              "\r\n"
              "[NaoFiscais]\r\n"
              "1 _SANGRIA = 40,00\r\n"
              "02_SUPRIMENTO = 1234,50\r\n"
              "CON_SANGRIA = 0002\r\n"
              "CON_SUPRIMENTO = 0003\r\n"
              "\r\n"
              "\r\n"
              "[RelatoriosGerenciais]\r\n"
              "01_GERAL = 0013\r\n"
              "\r\n"
              "[MeiosDePagamento]\r\n"
              "01_Dinheiro = 2500,75\r\n"
              "2 _Cartao = 99,90\r\n");
}

// Limpar goes by the field table: a filled record comes back exactly as a fresh one.
TEST(FiscECFDadosRZ, LimparOnAFilledRecordLeavesNoValueBehind) {
    TFiscECFDadosRZ rz;
    PreencheDadosRZ(rz);
    rz.Limpar();
    // Fields at their unknown value have no line, so any value that survived the reset would add
    // one and break the equality.
    EXPECT_EQ(rz.MontaDadosReducaoZ(), TFiscECFDadosRZ().MontaDadosReducaoZ());
    // The fields are also read directly, one or more of each sort, since the text shows only what
    // it chooses to write.
    EXPECT_EQ(rz.NumCCDC, -1);
    EXPECT_EQ(rz.TotalTroco, -1);
    EXPECT_EQ(rz.DataHoraEmissao.value, 0);
    EXPECT_EQ(rz.NumSerieMFD, "");
    EXPECT_TRUE(rz.NaoFiscais.Empty());
}

TEST(FiscECFDadosRZ, FieldTableNamesEachFieldOnce) {
    const auto& campos = TFiscECFDadosRZ::Campos();
    for (size_t i = 0; i < campos.size(); ++i) {
        // Comparing addresses proves that the key leads back to this very entry; with a repeated
        // key, the lookup could match only one of the two.
        EXPECT_EQ(&TFiscECFDadosRZ::Campo(campos[i].Chave), &campos[i]);
        // Compares each pair once: two entries pointing to the same member would mean that some
        // field was entered twice.
        for (size_t j = i + 1; j < campos.size(); ++j)
            EXPECT_NE(campos[i].Membro, campos[j].Membro) << campos[i].Chave;
    }
    // NumNFC is only a line of the text, filled from NumGNFC. It has no entry of its own, and an
    // unknown key must throw instead of returning some other field.
    EXPECT_THROW(TFiscECFDadosRZ::Campo("NumNFC"), std::logic_error);
}

}  // namespace
}  // namespace zorv::test
