// Non-fiscal vouchers on a Bematech printer. The extended protocol builds them item by item
// like a coupon; the plain protocol only knows a one-command voucher, so the driver collects
// the single item, its adjustments and the payment form and prints them at the close.
#include <algorithm>

#include "fiscal/bematech/fisc_ecf_bematech.h"
#include "fiscal/bematech/parametros.h"
#include "fiscal/driver/records_forma_pagamento.h"

namespace zorv {

using namespace bematech;

void TFiscECFBematech::NaoFiscalCompleto(const std::string& CodCNF, double Valor,
                                         const std::string& CodFormaPagto, const std::string& Obs,
                                         int IndiceBMP) {
    // The extended protocol goes through the base class; what follows is the single command of the
    // plain protocol.
    if (fpModoST3) {
        TFiscECFClass::NaoFiscalCompleto(CodCNF, Valor, CodFormaPagto, Obs, IndiceBMP);
        return;
    }
    // The plain command carries the description of the payment form, not its code, so an unknown
    // code has to stop here, before anything is sent.
    TFiscECFFormaPagamento* forma = AchaFPGIndice(CodFormaPagto);
    if (!forma) throw EFiscECFErro("Forma de pagamento: " + CodFormaPagto + " não encontrada");
    Comando(std::string(1, 25) + CodCNF + ValorFixo(Valor, 2, 14) +
                TextoFixo(CodificarPaginaDeCodigo(forma->Descricao), 16),
            0, 13, true);
    // Cached totals no longer match the printer once a voucher is printed, so they are dropped and
    // the next getter reads them again.
    LimpaTotalizadores();
}

void TFiscECFBematech::AbreNaoFiscal(const std::string& CPF_CNPJ, const std::string& Nome,
                                     const std::string& Endereco) {
    // The plain protocol has no opening step: nothing is sent, and the consumer's data is not kept
    // for the close.
    if (!fpModoST3) return;
    std::string cmd = "M";
    const std::string documento = TrimEspacos(CPF_CNPJ), nome = TrimEspacos(Nome),
                      endereco = TrimEspacos(Endereco);
    // The fields are fixed in width and told apart by position, so each is sent only if the one
    // before it is present. A name without a document, or an address without a name, is left out.
    if (!documento.empty()) {
        cmd += TextoFixo(TextoImpressora(documento), 29);
        if (!nome.empty()) {
            cmd += TextoFixo(TextoImpressora(nome), 30);
            if (!endereco.empty()) cmd += TextoFixo(TextoImpressora(endereco), 80);
        }
    }
    Comando(cmd, 0, 5, true);
    LimpaTotalizadores();
}

void TFiscECFBematech::RegistraItemNaoFiscal(const std::string& CodCNF, double Valor,
                                             const std::string&) {
    if (fpModoST3) {
        // Withdrawal and supply have fixed totalizers on the printer.
        const std::string codigo = CodCNF == "SA" ? "29" : CodCNF == "SU" ? "30" : CodCNF;
        Comando("N" + codigo + ValorFixo(Valor, 2, 14));
        LimpaTotalizadores();
        return;
    }
    // A non-empty code marks a voucher as pending. It blocks a second item until FechaNaoFiscal or
    // CancelaNaoFiscal clears it.
    if (!fsCNFCodigo.empty())
        throw EFiscECFErro("Essa versão de ECF apenas permite o registro de 1 Item não Fiscal");
    fsCNFCodigo = CodCNF;
    fpCNFValor = Valor;
}

void TFiscECFBematech::SubtotalizaNaoFiscal(double DescontoAcrescimo, const std::string&) {
    if (fpModoST3) {
        Comando(std::string("O") + (DescontoAcrescimo >= 0 ? "a" : "d") +
                ValorFixo(DescontoAcrescimo, 2, 14));
        LimpaTotalizadores();
        return;
    }
    // The adjustment is signed and the result stops at zero: 10.00 with a discount of 15.00 leaves
    // 0, and FechaNaoFiscal then prints nothing.
    fpCNFValor = std::max(0.0, fpCNFValor + DescontoAcrescimo);
}

void TFiscECFBematech::EfetuaPagamentoNaoFiscal(const std::string& CodFormaPagto, double Valor,
                                                const std::string& Observacao,
                                                bool ImprimeVinculado) {
    if (fpModoST3) {
        EfetuaPagamento(CodFormaPagto, Valor, Observacao, ImprimeVinculado);
        return;
    }
    // Only the form's code is kept, since the voucher is paid by one form for its whole value. A
    // later call replaces the earlier one.
    fsCNFFormaPagamento = CodFormaPagto;
}

void TFiscECFBematech::FechaNaoFiscal(const std::string& Observacao, int IndiceBMP) {
    if (fpModoST3) {
        FechaCupom(Observacao, IndiceBMP);
        return;
    }
    // The pending voucher is copied out and cleared before printing, so if NaoFiscalCompleto
    // throws, the driver is not left refusing the next item as a second one.
    const std::string codigo = fsCNFCodigo, forma = fsCNFFormaPagamento;
    const double valor = fpCNFValor;
    fsCNFCodigo.clear();
    fsCNFFormaPagamento.clear();
    fpCNFValor = 0;
    // Without an item, a payment form or a positive value the close ends quietly and no command
    // goes out.
    if (!codigo.empty() && !forma.empty() && valor > 0)
        NaoFiscalCompleto(codigo, valor, forma, Observacao, IndiceBMP);
}

void TFiscECFBematech::CancelaNaoFiscal() {
    if (fpModoST3) {
        Comando("Q");
        LimpaTotalizadores();
        return;
    }
    // Nothing reached the printer yet: forgetting the collected voucher cancels it.
    fsCNFCodigo.clear();
    fsCNFFormaPagamento.clear();
    fpCNFValor = 0;
}

}  // namespace zorv
