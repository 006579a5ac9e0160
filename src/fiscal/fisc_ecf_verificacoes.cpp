// The checks the component makes before anything reaches the printer: an item, a payment
// and the consumer are measured against the rules of the operations and the widths of the
// model's command fields, so that a sale is refused before its coupon is opened.
#include <cctype>
#include <cmath>

#include "core/ascii_case.h"
#include "core/delphi_format.h"
#include "core/number_format.h"
#include "core/rounding.h"
#include "core/text_codec.h"
#include "core/trim.h"
#include "fiscal/fisc_ecf.h"

namespace zorv {
namespace {

std::string MaiusculasAparadas(const std::string& texto) {
    return AsciiUpper(Trim(texto));
}

// The largest value a field of `digitos` digits with `casas` decimals holds, as text.
std::string MaximoDoCampo(int digitos, int casas) {
    const double maximo = (std::pow(10.0, digitos) - 1) / std::pow(10.0, casas);
    return FormatFloat(casas > 0 ? ",0." + std::string(static_cast<size_t>(casas), '0') : ",0",
                       maximo);
}

std::string Numero(double v) {
    return std::isfinite(v) ? FloatToStr(v) : std::string("inválido");
}

bool SoDigitos(const std::string& texto) {
    for (char c : texto)
        if (c < '0' || c > '9') return false;
    return !texto.empty();
}

}  // namespace

std::string TFiscECF::DocumentoSemPontuacao(const std::string& CPF_CNPJ) {
    std::string r;
    for (char c : CPF_CNPJ)
        if (c != '.' && c != '-' && c != '/' && c != ' ') r += c;
    return r;
}

TFiscECF::ItemNormalizado TFiscECF::NormalizaItem(const std::string& AliquotaICMS, double Qtd,
                                                  double ValorUnitario, const std::string& Unidade,
                                                  const std::string& TipoDescontoAcrescimo,
                                                  const std::string& DescontoAcrescimo) const {
    ItemNormalizado item;
    item.Aliquota = MaiusculasAparadas(AliquotaICMS);
    item.DescontoAcrescimo = MaiusculasAparadas(DescontoAcrescimo);
    if (item.DescontoAcrescimo.empty()) item.DescontoAcrescimo = "D";
    item.Tipo = TipoDescontoAcrescimo.empty() ? "%" : TipoDescontoAcrescimo;
    const std::string unidade = RemoveControlChars(Unidade);
    item.Unidade = Trim(unidade).empty() ? "UN" : unidade;
    item.Qtd = RoundHalfEven(Qtd, DecimaisQtd());
    item.ValorUnitario = RoundHalfEven(ValorUnitario, DecimaisPreco());
    return item;
}

std::string TFiscECF::ConfereItem(const ItemNormalizado& item, double ValorDescontoAcrescimo) {
    const double qtd = item.Qtd;
    const double preco = item.ValorUnitario;
    if (!(qtd > 0)) throw EFiscECFCMDInvalido("Quantidade deve ser superior a 0.");
    if (!(preco > 0)) throw EFiscECFCMDInvalido("Valor Unitario deve ser superior a 0.");
    if (!(ValorDescontoAcrescimo >= 0))
        throw EFiscECFCMDInvalido("ValorDescontoAcrescimo deve ser positivo");
    if (item.Aliquota.empty()) throw EFiscECFCMDInvalido("Aliquota de ICMS não pode ser vazia.");
    if (item.DescontoAcrescimo[0] != 'A' && item.DescontoAcrescimo[0] != 'D')
        throw EFiscECFCMDInvalido("DescontoAcrescimo deve ser \"A\"-Acrescimo, ou \"D\"-Desconto");
    if (item.Tipo[0] != '$' && item.Tipo[0] != '%')
        throw EFiscECFCMDInvalido(
            "TipoDescontoAcrescimo deve ser \"%\"-Porcentagem, ou \"$\"-Valor");

    // The fields of the model: a value is refused rather than cut, and a quantity the
    // printer would keep as 0 is refused rather than sold as nothing.
    const TFiscECFLimitesCampos l = fpDriver->LimitesCampos();
    if (!(RoundHalfEven(qtd, l.CasasQtd) > 0))
        throw EFiscECFCMDInvalido("Quantidade " + Numero(qtd) +
                                  " é menor que a menor quantidade da impressora (" +
                                  FloatToStr(std::pow(10.0, -l.CasasQtd)) + ").");
    if (!FitsInDigits(qtd, l.CasasQtd, l.DigitosQtd))
        throw EFiscECFCMDInvalido("Quantidade " + Numero(qtd) + " excede o máximo da impressora (" +
                                  MaximoDoCampo(l.DigitosQtd, l.CasasQtd) + ").");
    const int casasPreco =
        RoundHalfEven(preco, l.CasasPreco) != preco ? l.CasasPrecoMax : l.CasasPreco;
    if (!FitsInDigits(preco, casasPreco, l.DigitosPreco))
        throw EFiscECFCMDInvalido("Valor Unitario " + Numero(preco) +
                                  " excede o máximo da impressora (" +
                                  MaximoDoCampo(l.DigitosPreco, casasPreco) + ").");
    // An item worth less than a cent is refused by the printer ("Venda com valor nulo") after
    // the coupon has been opened: refuse it here. Cents cut off, as a truncating printer does.
    if (std::floor(qtd * preco * 100 + 1e-9) < 1)
        throw EFiscECFCMDInvalido("Valor total do item (" + Numero(qtd) + " x " + Numero(preco) +
                                  ") é inferior a R$ 0,01.");
    const int digitosDesconto = item.Tipo[0] == '%' ? l.DigitosDescontoPct : l.DigitosDescontoValor;
    if (!FitsInDigits(ValorDescontoAcrescimo, 2, digitosDesconto))
        throw EFiscECFCMDInvalido("Desconto ou acréscimo " + Numero(ValorDescontoAcrescimo) +
                                  " excede o máximo da impressora (" +
                                  MaximoDoCampo(digitosDesconto, 2) + ").");

    // The printer's index of the aliquot, or the code as the aliquot rules normalise it.
    // An index the printer's table lacks would only be refused by the printer itself.
    std::string aliquotaECF = item.Aliquota;
    const TFiscECFAliquota* aliquota = AchaICMSAliquota(aliquotaECF);
    if (!aliquota && SoDigitos(aliquotaECF))
        throw EFiscECFCMDInvalido("Alíquota não programada na impressora: " + item.Aliquota);
    return aliquotaECF;
}

std::string TFiscECF::DescricaoParaImpressora(const std::string& Descricao) {
    const TFiscECFLimitesCampos l = fpDriver->LimitesCampos();
    const int tamanho = DescricaoGrande() ? l.TamDescricaoGrande : l.TamDescricao;
    return Utf8Left(Trim(RemoveControlChars(Descricao)), static_cast<size_t>(tamanho));
}

void TFiscECF::VerificaItem(const std::string&, const std::string&, const std::string& AliquotaICMS,
                            double Qtd, double ValorUnitario, double ValorDescontoAcrescimo,
                            const std::string& Unidade, const std::string& TipoDescontoAcrescimo,
                            const std::string& DescontoAcrescimo) {
    // Code, description and unit are cleaned and cut, never refused.
    ConfereItem(NormalizaItem(AliquotaICMS, Qtd, ValorUnitario, Unidade, TipoDescontoAcrescimo,
                              DescontoAcrescimo),
                ValorDescontoAcrescimo);
}

void TFiscECF::VerificaPagamento(const std::string& CodFormaPagto, double Valor) {
    const std::string codigo = Trim(CodFormaPagto);
    if (!AchaFPGIndice(codigo))
        throw EFiscECFErro(FormatOuTexto("Forma de Pagamento: %s inválida", {codigo}));
    const double valor = RoundHalfEven(Valor, 2);
    if (!(valor > 0))
        throw EFiscECFCMDInvalido("Valor do pagamento deve ser superior a 0 (forma " + codigo +
                                  ").");
    const TFiscECFLimitesCampos l = fpDriver->LimitesCampos();
    if (!FitsInDigits(valor, 2, l.DigitosValor))
        throw EFiscECFCMDInvalido("Valor do pagamento " + Numero(valor) +
                                  " excede o máximo da impressora (" +
                                  MaximoDoCampo(l.DigitosValor, 2) + ").");
}

void TFiscECF::VerificaConsumidor(const std::string& CPF_CNPJ, const std::string& Nome,
                                  const std::string& Endereco) {
    if (Trim(CPF_CNPJ + Nome + Endereco).empty()) return;  // no consumer
    const std::string documento = DocumentoSemPontuacao(Trim(CPF_CNPJ));
    if (documento.empty()) throw EFiscECFErro("CPF/CNPJ Não informado");
    if (!Trim(Endereco).empty() && Trim(Nome).empty())
        throw EFiscECFErro("Para informar o Endereço é necessário informar o Nome");
    if (!SoDigitos(documento) || (documento.size() != 11 && documento.size() != 14))
        throw EFiscECFCMDInvalido("CPF/CNPJ inválido: \"" + RemoveControlChars(CPF_CNPJ) +
                                  "\" (informe os 11 dígitos do CPF ou os 14 do CNPJ)");
}

}  // namespace zorv
