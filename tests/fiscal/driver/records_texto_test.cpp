// The printer's table records: the aliquot type rule, the lists, and the text forms with
// their readers.
#include <gtest/gtest.h>

#include "core/date_time.h"
#include "fiscal/driver/fisc_ecf_erro.h"
#include "fiscal/driver/records_aliquota.h"
#include "fiscal/driver/records_comprovante_nao_fiscal.h"
#include "fiscal/driver/records_forma_pagamento.h"
#include "fiscal/driver/records_relatorio_gerencial.h"
#include "fiscal/driver/records_totalizador_nao_tributado.h"
#include "fiscal/driver/records_unidade_medida.h"

namespace zorv {
namespace {

constexpr const char* kTipoInvalido =
    "Valores válidos para TFiscECFAliquota.Tipo: \"T\" - ICMS ou \"S\" - ISS";

TEST(FiscECFAliquota, TipoIsUpperCasedBlankIsIcmsAndOthersAreRefused) {
    TFiscECFAliquota aliquota;
    EXPECT_EQ(aliquota.Tipo(), 'T');
    aliquota.SetTipo('s');
    EXPECT_EQ(aliquota.Tipo(), 'S');
    aliquota.SetTipo(' ');
    EXPECT_EQ(aliquota.Tipo(), 'T');
    // The type is S before the refused call, so the check after it can tell a kept value from a
    // reset to the default T.
    aliquota.SetTipo('S');
    try {
        aliquota.SetTipo('X');
        FAIL();
    } catch (const EFiscECFErro& e) {
        EXPECT_STREQ(e.what(), kTipoInvalido);
    }
    EXPECT_EQ(aliquota.Tipo(), 'S');

    // The totaliser follows the same type rule and also keeps its old type when the new one is
    // refused.
    TFiscECFTotalizadorNaoTributado totalizador;
    totalizador.SetTipo('s');
    EXPECT_EQ(totalizador.Tipo(), 'S');
    EXPECT_THROW(totalizador.SetTipo('1'), EFiscECFErro);
    EXPECT_EQ(totalizador.Tipo(), 'S');
}

TEST(FiscECFAliquotas, AddingSetsTheSequenceAndTheListOwnsItsRecords) {
    TFiscECFAliquotas lista;
    TFiscECFAliquota& primeira = lista.New();
    primeira.Indice = "01";
    auto segunda = std::make_unique<TFiscECFAliquota>();
    // Add overwrites this 9 with the position in the list, counted from 1, so the record ends up
    // with 2.
    segunda->Sequencia = 9;
    // Add takes over the pointer and returns a reference to the stored record, which can still be
    // changed through it.
    lista.Add(std::move(segunda)).Indice = "02";
    ASSERT_EQ(lista.Count(), 2);
    EXPECT_EQ(lista[0].Sequencia, 1);
    EXPECT_EQ(lista[1].Sequencia, 2);
    std::string indices;
    for (const auto& a : lista) indices += a.Indice;
    EXPECT_EQ(indices, "0102");
    // The index is checked: with two records the last valid one is 1.
    EXPECT_THROW(lista[2], std::out_of_range);
    lista.Clear();
    EXPECT_TRUE(lista.Empty());
}

TEST(FiscECFAliquota, TextFormRoundTripAndCopy) {
    TFiscECFAliquota a;
    a.Sequencia = 3;
    a.Indice = "03";
    a.Aliquota = 18;
    a.SetTipo('S');
    a.Total = 1234.5;
    // The fields are sequence, index, rate, type and total, each closed by a bar. Numbers use a
    // decimal comma and no thousands separator.
    EXPECT_EQ(a.AsString(), "3|03|18|S|1234,5|");

    TFiscECFAliquota b;
    // The reader applies the same type rule as SetTipo, so a lower-case t is stored as T.
    b.SetAsString("7|07|12,5|t|0,01|");
    EXPECT_EQ(b.Sequencia, 7);
    EXPECT_EQ(b.Indice, "07");
    EXPECT_DOUBLE_EQ(b.Aliquota, 12.5);
    EXPECT_EQ(b.Tipo(), 'T');
    EXPECT_DOUBLE_EQ(b.Total, 0.01);

    b.SetAsString(a.AsString());
    EXPECT_EQ(b.AsString(), a.AsString());

    TFiscECFAliquota c;
    c.Assign(a);
    EXPECT_EQ(c.AsString(), a.AsString());
}

// A text with too few fields is skipped silently, while one with enough fields but a bad value
// raises. Either way the record stays as it was, so the values have to be checked before the first
// of them is stored.
TEST(FiscECFRecords, ReadersIgnoreShortTextsAndRefuseBadFieldsWithoutChanges) {
    TFiscECFAliquota a;
    a.SetAsString("1|01|18|T|10|");
    a.SetAsString("2|02|7|T");  // four fields: ignored
    EXPECT_EQ(a.AsString(), "1|01|18|T|10|");
    // One bad field in each text: a rate that is not a number, an unknown type, a sequence too
    // large for its field and a sequence that is not a number. In the first two the valid sequence
    // and index come first, and they must not be stored either.
    for (const char* ruim : {"2|02|sete|T|10|", "2|02|7|X|10|", "300|02|7|T|10|", "x|02|7|T|10|"}) {
        EXPECT_THROW(a.SetAsString(ruim), EFiscECFErro) << ruim;
        EXPECT_EQ(a.AsString(), "1|01|18|T|10|") << ruim;
    }

    TFiscECFFormaPagamento f;
    f.Indice = "01";
    // Four fields are too few for a payment form, so nothing changes and nothing is raised.
    f.SetAsString("02|Cartão|0|5|");
    EXPECT_EQ(f.Indice, "01");
    EXPECT_THROW(f.SetAsString("02|Cartão|talvez|5|01/01/2020|X|"), EFiscECFErro);
    // The date has the right form but is not in the calendar.
    EXPECT_THROW(f.SetAsString("02|Cartão|0|5|31/02/2020|X|"), EFiscECFErro);
    EXPECT_EQ(f.Indice, "01");

    TFiscECFRelatorioGerencial r;
    r.SetAsString("01|Geral");
    EXPECT_EQ(r.Indice, "");
    EXPECT_THROW(r.SetAsString("01|Geral|muitos"), EFiscECFErro);

    TFiscECFComprovanteNaoFiscal c;
    // The last number is too large for the counter. The description before it is valid, yet it
    // must stay empty.
    EXPECT_THROW(c.SetAsString("01|Sangria|-1||1,5|99999999999|"), EFiscECFErro);
    EXPECT_EQ(c.Descricao, "");
}

TEST(FiscECFRecords, TextFormsOfTheOtherRecords) {
    TFiscECFFormaPagamento f;
    f.Indice = "01";
    f.Descricao = "Dinheiro";
    f.Total = 10.5;
    f.Data = EncodeDateTime({2024, 3, 5, 14, 30, 0});
    f.TipoDoc = "X";
    // A true flag is written as -1 and a false one as 0. The time is written only when the date
    // has one, so the plain date below ends after the year.
    EXPECT_EQ(f.AsString(), "01|Dinheiro|-1|10,5|05/03/2024 14:30:00|X|");
    f.Data = EncodeDate(2024, 3, 5);
    f.PermiteVinculado = false;
    EXPECT_EQ(f.AsString(), "01|Dinheiro|0|10,5|05/03/2024|X|");
    TFiscECFFormaPagamento g;
    g.SetAsString("02|Cartão|-1|0,1|06/03/2024 08:00:01|TEF|");
    EXPECT_EQ(g.AsString(), "02|Cartão|-1|0,1|06/03/2024 08:00:01|TEF|");
    EXPECT_TRUE(g.PermiteVinculado);
    // Found by fuzzing: a date before 1899 kept its time.
    g.SetAsString("0|Dinheiro|-1|10,5|05/03/204 14:30:00|X|");
    // The year is written with four digits, so 204 comes back as 0204.
    EXPECT_EQ(g.AsString(), "0|Dinheiro|-1|10,5|05/03/0204 14:30:00|X|");

    TFiscECFRelatorioGerencial r;
    r.Indice = "01";
    r.Descricao = "Geral";
    r.Contador = 12;
    // Unlike the other records checked here, this one has no bar after its last field.
    EXPECT_EQ(r.AsString(), "01|Geral|12");
    TFiscECFRelatorioGerencial r2;
    r2.SetAsString("01|Geral|12");
    EXPECT_EQ(r2.AsString(), "01|Geral|12");

    TFiscECFComprovanteNaoFiscal c;
    c.Indice = "02";
    c.Descricao = "Suprimento";
    c.FormaPagamento = "01";
    c.Total = 100;
    c.Contador = 4;
    EXPECT_EQ(c.AsString(), "02|Suprimento|-1|01|100|4|");
    TFiscECFComprovanteNaoFiscal c2;
    // The payment form may be empty: the two bars side by side are read and written back
    // unchanged.
    c2.SetAsString("03|Sangria|0||2,25|1|");
    EXPECT_EQ(c2.AsString(), "03|Sangria|0||2,25|1|");
    EXPECT_FALSE(c2.PermiteVinculado);

    TFiscECFTotalizadorNaoTributado t;
    t.Indice = "FS1";
    t.SetTipo('S');
    t.Total = 3;
    EXPECT_EQ(t.AsString(), "FS1|S|3|");
    TFiscECFTotalizadorNaoTributado t2;
    // A blank type is read as T and written back as T, so this text does not return exactly as it
    // came.
    t2.SetAsString("I1| |0,5|");
    EXPECT_EQ(t2.AsString(), "I1|T|0,5|");

    TFiscECFUnidadesMedida unidades;
    unidades.New().Descricao = "KG";
    EXPECT_EQ(unidades[0].Descricao, "KG");
}

}  // namespace
}  // namespace zorv
