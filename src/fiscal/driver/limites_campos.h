// The widths of a printer's command fields: digits of the quantity, unit price and money
// fields, and the longest texts the coupon commands take. Each model driver gives its own
// (TFiscECFClass::LimitesCampos); the component checks items, payments and the consumer
// against them before anything is sent, so no value is cut to fit.
#pragma once

namespace zorv {

struct TFiscECFLimitesCampos {
    int DigitosQtd = 30;            // quantity field, decimals included
    int CasasQtd = 4;               // decimals of the quantity the printer keeps
    int DigitosPreco = 30;          // unit price field, decimals included
    int CasasPreco = 4;             // decimals of a price that needs no more
    int CasasPrecoMax = 4;          // decimals of a finer price (the field keeps its digits)
    int DigitosDescontoPct = 30;    // item discount or surcharge in %, in hundredths
    int DigitosDescontoValor = 30;  // item discount or surcharge as an amount, in hundredths
    int DigitosValor = 30;          // payment and subtotal values, in hundredths
    int TamDescricao = 200;         // item description, characters
    int TamDescricaoGrande = 200;   // item description with DescricaoGrande on
    int TamUnidade = 2;             // unit of measure
    int TamObservacaoPagamento = 80;
    int TamDocumento = 29;  // consumer: CPF/CNPJ, name, address
    int TamNome = 30;
    int TamEndereco = 80;
};

}  // namespace zorv
