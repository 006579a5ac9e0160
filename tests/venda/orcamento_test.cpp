// The "ORÇAMENTO" receipt as text: header centring, the receipt number, the item pairs of
// lines with right-aligned masks, the totals and the page length.
#include <gtest/gtest.h>

#include "venda/orcamento.h"

namespace zorv {
namespace {

// Expected centring puts (39 - length) / 2 spaces before a line, rounded down: the 24-letter name
// gets 7, the 19-letter street 10.
TMainSettings Loja() {
    TMainSettings s;
    s.Empresa_RazaoSocial = "MERCEARIA BOA VISTA LTDA";
    s.Empresa_Edrc = "RUA DAS FLORES, 120";
    s.Empresa_Bairro = "CENTRO";
    s.Empresa_Cidade = "CAMPINAS";
    s.Empresa_UF = "SP";
    s.Empresa_Cep = "13010-000";
    s.Empresa_Tlfn = "(19) 3232-1000";
    s.Empresa_CNPJ = "11.222.333/0001-81";
    s.Empresa_IE = "244.123.456.119";
    return s;
}

// Quantity and prices go in as text with a decimal comma, as a sale holds them. The fixed unit
// "UN" appears nowhere in the expected receipt.
ItemVenda Item(const std::string& codigo, const std::string& descricao, const std::string& qtde,
               const std::string& unitario, const std::string& total) {
    return {codigo, descricao, "UN", qtde, unitario, total, "01"};
}

TEST(Orcamento, NumeroDoMomento) {
    TDateTime agora(EncodeDate(2026, 12, 14).value + EncodeTime(15, 48, 34).value);
    // Last digit of the year, then month, day, hour, minute and second in two digits each: 6 12 14
    // 15 48 34.
    EXPECT_EQ(NumeroOrcamento(agora), "61214154834");
}

TEST(Orcamento, DoisItensTotaisNasLinhas18a20EPagina24) {
    TotaisVenda totais;
    totais.TotalGeral = Money::FromDouble(1255.34);
    totais.Desconto = Money::FromDouble(5);
    totais.VlrLiquido = Money::FromDouble(1250.34);
    // The second unit price has three decimals and prints rounded, 1,245 as 1,25. Its total stays
    // 1.245,62, so it is not worked out again from the rounded price, which would give 1.250,63.
    std::vector<ItemVenda> itens = {
        Item("7891000100103", "AÇÚCAR REFINADO UNIÃO 1KG", "2,000", "4,99", "9,98"),
        Item("7896005800027", "ARROZ", "1.000,500", "1,245", "1.245,62"),
    };
    TDateTime agora(EncodeDate(2026, 12, 14).value + EncodeTime(15, 48, 34).value);
    TOrcamento o = MontarOrcamento(Loja(), itens, totais, agora);

    const std::vector<std::string> esperado = {
        "       MERCEARIA BOA VISTA LTDA",
        "          RUA DAS FLORES, 120",
        "         CENTRO - CAMPINAS/SP",
        "  CEP 13010-000    TEL (19) 3232-1000",
        "        CNPJ 11.222.333/0001-81",
        "          IE 244.123.456.119",
        "========================================",
        "14/12/2026    15:48      Nr. 61214154834",
        "========================================",
        "               ORÇAMENTO",
        "CODIGO         DESCRICAO",
        "QTD. VALOR UNITARIO        VALOR ITEM",
        "========================================",
        "7891000100103 AÇÚCAR REFINADO UNIÃO 1KG",
        "      2,000  x      4,99  =         9,98",
        "7896005800027 ARROZ",
        "  1.000,500  x      1,25  =     1.245,62",
        "TOTAL GERAL:                    1.255,34",
        "DESCONTO:                           5,00",
        "VALOR LIQUIDO:                  1.250,34",
        "========================================",
        "ZorvComercio - www.zorvcomercio.com.br",
        "",
        "-",
    };
    EXPECT_EQ(o.Linhas, esperado);
    EXPECT_EQ(o.ComprimentoPagina, 24);
}

// A zero prints as the mask's zero section, "0.000" and "0.00".
TEST(Orcamento, SemItensZerosELinhasLongas) {
    TMainSettings s = Loja();
    // A name longer than the page starts at column 1; the whole description is kept.
    s.Empresa_RazaoSocial = std::string(45, 'N');
    // The code has 15 digits and the receipt keeps 14, so the description follows with no space
    // between. "texto" is no number and its price prints as zero.
    std::vector<ItemVenda> itens = {Item("123456789012345",
                                         "DESCRICAO MUITO LONGA QUE PASSA DA COLUNA QUARENTA", "0",
                                         "texto", "0,00")};
    TOrcamento o = MontarOrcamento(s, itens, TotaisVenda{}, TDateTime(46000.5));
    EXPECT_EQ(o.Linhas[0], std::string(45, 'N'));
    EXPECT_EQ(o.Linhas[13], "12345678901234DESCRICAO MUITO LONGA QUE PASSA DA COLUNA QUARENTA");
    EXPECT_EQ(o.Linhas[14], "      0.000  x      0.00  =         0.00");
    EXPECT_EQ(o.Linhas[15], "TOTAL GERAL:                        0.00");
    // Thirteen lines, two for the single item, three totals and four closing lines.
    EXPECT_EQ(o.ComprimentoPagina, 22);
}

}  // namespace
}  // namespace zorv
