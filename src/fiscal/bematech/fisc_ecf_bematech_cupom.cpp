// The fiscal coupon on a Bematech printer: open with the consumer, the three forms of the
// item sale, discounts and surcharges, subtotal, payments, close with the consumer and
// operator lines, and the cancellations.
#include <algorithm>

#include "core/rounding.h"
#include "core/text_codec.h"
#include "fiscal/bematech/fisc_ecf_bematech.h"
#include "fiscal/bematech/parametros.h"
#include "fiscal/bematech/status_messages.h"
#include "fiscal/driver/records_consumidor.h"

namespace zorv {

using namespace bematech;

namespace {

// Ends the variable-length fields of a command. It is a char because adding the literal "\0" to a
// string would append nothing.
constexpr char kNUL = '\0';
constexpr size_t kMaxFechamento = 492;

// Only a leading capital 'A' means a surcharge; an empty text or any other letter counts as a
// discount.
bool EhDesconto(const std::string& descontoAcrescimo) {
    return descontoAcrescimo.empty() || descontoAcrescimo[0] != 'A';
}

// Only a leading '$' means an amount of money; an empty text counts as a percentage. The answer
// also sets the field width in the commands below: 4 for a percentage, 8 for an amount.
bool EhPorcentagem(const std::string& tipo) {
    return tipo.empty() || tipo[0] != '$';
}

}  // namespace

std::string TFiscECFBematech::TextoImpressora(const std::string& texto) {
    // Texts the component hands over in the program's own encoding; bytes already in the
    // printer's code page are not valid UTF-8 and pass unchanged.
    return IsValidUtf8(texto) ? CodificarPaginaDeCodigo(texto) : texto;
}

void TFiscECFBematech::AbreCupom() {
    TFiscECFConsumidor& consumidor = Consumidor();
    const std::string documento = TrimEspacos(consumidor.Documento);
    // One zero byte, which is the command code itself. Building it from the literal "\0" would
    // give an empty string.
    std::string cmd(1, 0);
    if (!documento.empty()) {
        cmd += TextoFixo(TextoImpressora(documento), 29);
        // Name and address go along only in this mode and only behind a document. Without a
        // document the command is the bare code, even if a name is known.
        if (fpModoST3) {
            const std::string nome = TrimEspacos(consumidor.Nome);
            const std::string endereco = TrimEspacos(consumidor.Endereco);
            if (!nome.empty()) cmd += TextoFixo(TextoImpressora(nome), 30);
            if (!endereco.empty()) cmd += TextoFixo(TextoImpressora(endereco), 80);
        }
    }
    Comando(cmd, 0, 10, true);
    // Marked only after the command has gone through, so an exception in Comando leaves the
    // consumer unmarked.
    if (!documento.empty()) consumidor.Enviado = true;
    fpTotalPago = 0;
}

// Chooses among three item commands. Form A is used on MFD printers while the rounding option is
// on; form B in ST3 mode or for a surcharge; form C for the rest, since it has a field for a
// discount only. After a sale the paid total and the cached totals no longer hold and are reset.
void TFiscECFBematech::VendeItem(const std::string& Codigo, const std::string& Descricao,
                                 const std::string& AliquotaECF, double Qtd, double ValorUnitario,
                                 double ValorDescontoAcrescimo, const std::string& Unidade,
                                 const std::string& TipoDescontoAcrescimo,
                                 const std::string& DescontoAcrescimo, int CodDepartamento) {
    if (Qtd > 9999) throw EFiscECFCMDInvalido("Quantidade deve ser inferior a 9999.");
    const std::string descricao = TrimEspacos(Descricao);
    const std::string unidade = TextoFixo(Unidade, 2);

    if (MFD && Config.ArredondaItemMFD) {
        try {
            VendeItemFormaA(Codigo, descricao, AliquotaECF, Qtd, ValorUnitario,
                            ValorDescontoAcrescimo, unidade, TipoDescontoAcrescimo,
                            DescontoAcrescimo);
        } catch (const EFiscECFErro&) {
            // Only the "unknown command" status bit leads to another form; every other printer
            // error goes on to the caller.
            if (!(fpST1 & kST1ComandoInexistente)) throw;
            // This firmware has no rounding item command: sell the other way from now on.
            Config.ArredondaItemMFD = false;
            // With the option now off, the nested call takes form B or C, so it cannot come back
            // here. It also does the resets at the end, hence the return right after it.
            VendeItem(Codigo, Descricao, AliquotaECF, Qtd, ValorUnitario, ValorDescontoAcrescimo,
                      Unidade, TipoDescontoAcrescimo, DescontoAcrescimo, CodDepartamento);
            return;
        }
    } else if (fpModoST3 || (!EhDesconto(DescontoAcrescimo) && ValorDescontoAcrescimo > 0)) {
        // The option is also switched off when form B or C is chosen directly, so later sales do
        // not try form A unless it is set again.
        Config.ArredondaItemMFD = false;
        VendeItemFormaB(Codigo, descricao, AliquotaECF, Qtd, ValorUnitario, ValorDescontoAcrescimo,
                        unidade, TipoDescontoAcrescimo, DescontoAcrescimo);
    } else {
        Config.ArredondaItemMFD = false;
        VendeItemFormaC(Codigo, descricao, AliquotaECF, Qtd, ValorUnitario, ValorDescontoAcrescimo,
                        unidade, TipoDescontoAcrescimo);
    }
    fpTotalPago = 0;
    LimpaTotalizadores();
}

void TFiscECFBematech::VendeItemFormaA(const std::string& Codigo, const std::string& Descricao,
                                       const std::string& AliquotaECF, double Qtd,
                                       double ValorUnitario, double ValorDescontoAcrescimo,
                                       const std::string& Unidade,
                                       const std::string& TipoDescontoAcrescimo,
                                       const std::string& DescontoAcrescimo) {
    // The command carries both fields, so the unused one goes as zeros with its terminator. Only
    // one of the two can be filled in a sale.
    std::string desconto = "0000" + std::string(1, kNUL);
    std::string acrescimo = desconto;
    if (ValorDescontoAcrescimo != 0) {
        const int largura = EhPorcentagem(TipoDescontoAcrescimo) ? 4 : 8;
        const std::string campo = ValorFixo(ValorDescontoAcrescimo, 2, largura) + kNUL;
        (EhDesconto(DescontoAcrescimo) ? desconto : acrescimo) = campo;
    }
    Comando(">I" + TextoFixo(Codigo, 14) + AliquotaECF + Unidade + ValorFixo(Qtd, 3, 7) +
            ValorFixo(ValorUnitario, 3, 8) + desconto + acrescimo + Descricao + kNUL);
}

void TFiscECFBematech::VendeItemFormaB(const std::string& Codigo, const std::string& Descricao,
                                       const std::string& AliquotaECF, double Qtd,
                                       double ValorUnitario, double ValorDescontoAcrescimo,
                                       const std::string& Unidade,
                                       const std::string& TipoDescontoAcrescimo,
                                       const std::string& DescontoAcrescimo) {
    std::string valor;
    if (!EhPorcentagem(TipoDescontoAcrescimo)) {
        // This command takes the discount or surcharge as money only, so an amount is sent as
        // given and a percentage has to be worked out first.
        valor = ValorFixo(ValorDescontoAcrescimo, 2, 10);
    } else {
        // The amount of a percentage, in hundredths, as the printer itself computes it.
        const double total = ValorUnitario * Qtd;
        // Total times percentage is already in hundredths, because dividing by 100 and turning
        // into cents cancel out. For 3 units at 3.33 with 10 percent, 9.99 * 10 is 99.9: rounding
        // gives 100 and truncating gives 99. The choice must match the printer's own mode, or the
        // item total would differ by a cent.
        const long long centesimos =
            Arredonda() ? static_cast<long long>(
                              RoundHalfEven(ArredondaABNT(total) * ValorDescontoAcrescimo, 0))
                        : static_cast<long long>(TruncateAfterRound9(
                              RoundHalfEven(total, 2) * ValorDescontoAcrescimo, 0));
        valor = NumeroFixo(centesimos, 10);
    }
    // Discount and surcharge have separate ten-digit places; the one not used is filled with zeros
    // so the later fields keep their positions.
    const std::string zeros(10, '0');
    const bool desconto = EhDesconto(DescontoAcrescimo);
    Comando("?" + AliquotaECF + ValorFixo(ValorUnitario, 3, 9) + ValorFixo(Qtd, 3, 7) +
            (desconto ? valor : zeros) + (desconto ? zeros : valor) + "01" + std::string(20, '0') +
            Unidade + TrimEspacos(Codigo) + kNUL + Descricao + kNUL);
}

// Picks the shortest field that holds the values. A whole quantity goes in 4 digits, so 2 becomes
// "0002"; a fractional one such as 1.5 goes in 7 with three decimals. There is no field for a
// surcharge, which is why VendeItem sends those to form B.
void TFiscECFBematech::VendeItemFormaC(const std::string& Codigo, const std::string& Descricao,
                                       const std::string& AliquotaECF, double Qtd,
                                       double ValorUnitario, double ValorDescontoAcrescimo,
                                       const std::string& Unidade,
                                       const std::string& TipoDescontoAcrescimo) {
    const std::string quantidade =
        TemMaisCasas(Qtd, 0) ? ValorFixo(Qtd, 3, 7) : NumeroFixo(static_cast<long long>(Qtd), 4);
    const bool tresCasas = TemMaisCasas(ValorUnitario, 2);
    const std::string preco = ValorFixo(ValorUnitario, tresCasas ? 3 : 2, 8);
    const std::string desconto =
        ValorFixo(ValorDescontoAcrescimo, 2, EhPorcentagem(TipoDescontoAcrescimo) ? 4 : 8);

    const int versao = NumVersaoInt();
    // Unit and long description have no place in the item command, so they go ahead as commands of
    // their own, from version 300 on. A blank unit is not sent.
    if (versao >= 300 && !TrimEspacos(Unidade).empty()) Comando(">3" + Unidade);
    // The item command itself holds 29 characters of the description, so the long form is needed
    // only from 30 on. It is cut at 200.
    if (Config.DescricaoGrande && Descricao.size() >= 30 && versao >= 300)
        Comando(">4" + Descricao.substr(0, 200));

    // The code tells the printer how many decimals the price has. It must follow the same flag as
    // preco, or the price would be read wrong by a factor of ten.
    const char comando = tresCasas ? '8' : '\x09';
    Comando(std::string(1, comando) + TextoFixo(Codigo, 13) + TextoFixo(Descricao, 29) +
            AliquotaECF + quantidade + preco + desconto);
}

void TFiscECFBematech::DescontoAcrescimoItemAnterior(double ValorDescontoAcrescimo,
                                                     const std::string& DescontoAcrescimo,
                                                     const std::string& TipoDescontoAcrescimo,
                                                     int NumItem) {
    if (!fpModoST3) return;  // the plain protocol has no such command
    // Item number 0 stands for the last item sold.
    const int item = NumItem == 0 ? NumUltimoItem() : NumItem;
    const int largura = EhPorcentagem(TipoDescontoAcrescimo) ? 4 : 8;
    Comando("]" + std::string(EhDesconto(DescontoAcrescimo) ? "D" : "A") + NumeroFixo(item, 3) +
            ValorFixo(ValorDescontoAcrescimo, 2, largura));
    LimpaTotalizadores();
}

// The sign chooses the letter: zero or more is sent as a surcharge, a negative value as a
// discount. A plain subtotal is therefore a surcharge of zero.
void TFiscECFBematech::SubtotalizaCupom(double DescontoAcrescimo, const std::string&) {
    Comando(std::string(" ") + (DescontoAcrescimo >= 0 ? "a" : "d") +
            ValorFixo(DescontoAcrescimo, 2, 14));
    fpTotalPago = 0;
    LimpaTotalizadores();
}

void TFiscECFBematech::EfetuaPagamento(const std::string& CodFormaPagto, double Valor,
                                       const std::string& Observacao, bool, int) {
    // The note is cut to 80 bytes after conversion to the printer's code page, so the cut cannot
    // split a UTF-8 sequence.
    Comando("H" + CodFormaPagto + ValorFixo(Valor, 2, 14) +
            TextoImpressora(Observacao).substr(0, 80));
    // Adds the value rounded to two decimals, as it is sent, and only after the printer has taken
    // the command. Opening, selling, subtotalling, closing and cancelling set the sum back to 0.
    fpTotalPago += RoundHalfEven(Valor, 2);
}

// Builds the closing text in order: consumer lines if still pending, the caller's note, then the
// operator. The consumer's name is added only with a document, and the address only with a name.
void TFiscECFBematech::FechaCupom(const std::string& Observacao, int) {
    std::string texto;
    TFiscECFConsumidor& consumidor = Consumidor();
    if (consumidor.Pendente() && !TrimEspacos(consumidor.Documento).empty()) {
        texto = "CNPJ/CPF: " + TextoImpressora(consumidor.Documento) + "\n";
        if (!TrimEspacos(consumidor.Nome).empty()) {
            texto += "Nome: " + TextoImpressora(consumidor.Nome) + "\n";
            if (!TrimEspacos(consumidor.Endereco).empty())
                texto += "Endereco: " + TextoImpressora(consumidor.Endereco) + "\n";
        }
    }
    texto += Observacao;
    if (!Config.Operador.empty()) {
        if (!texto.empty()) texto += "\n";
        texto += "Operador: " + TextoImpressora(Config.Operador);
    }
    if (texto.empty() || texto.back() != '\n') texto += "\n";
    // The cut comes last, so the limit covers all the parts together; what goes over is lost from
    // the end, the operator line first.
    texto = texto.substr(0, kMaxFechamento);
    Comando("\"" + texto, 0, 15, true);
    fpTotalPago = 0;
}

// Reads flags to bring the printer into a state where the cancel command works, sends it, then
// resets the totals. An empty answer from the register counts as no flag set.
void TFiscECFBematech::CancelaCupom() {
    const std::string flags = Registrador(17);
    const unsigned s = flags.empty() ? 0u : static_cast<unsigned char>(flags[0]);
    // With bit 5 set no preparation is done. Outside ST3 mode, a flag byte of 1 leads to the
    // placeholder sale, while 33 (bits 0 and 5) goes straight to the cancel command.
    if (!((s >> 5) & 1u)) {
        if (fpModoST3) {
            unsigned m = 0;
            try {
                const std::string r = Registrador(65);
                m = r.empty() ? 0u : static_cast<unsigned char>(r[0]);
            } catch (const std::exception&) {  // counts as no flag set
            }
            // Bit 6 of register 65 asks for command "f" before the cancel.
            if ((m >> 6) & 1u) {
                try {
                    Comando("f", 0, 5, true);
                } catch (const std::exception&) {  // the cancel below decides
                }
            }
        } else if (s & 1u) {
            // An open coupon without items cannot be cancelled: sell a placeholder first.
            VendeItem("00000", "CUPOM SERA CANCELADO", "NN", 1, 0.01, 0, "", "%", "D");
        }
    }
    // A failure here is not caught, so the caller sees it and the totals below keep their values.
    Comando(std::string(1, 14), 0, 15, true);
    fpTotalPago = 0;
    LimpaTotalizadores();
    // Printers without MFD get the closing attempt every time; with MFD it is made only when the
    // state says a report is open.
    if (!MFD || Estado() == estRelatorio) {
        try {
            FechaRelatorio();
        } catch (const std::exception&) {  // no report was open
        }
    }
}

void TFiscECFBematech::CancelaItemVendido(int NumItem) {
    // The item number takes four digits here, against three in DescontoAcrescimoItemAnterior: item
    // 7 goes as "0007".
    Comando(std::string(1, 31) + NumeroFixo(NumItem, 4));
    LimpaTotalizadores();
}

}  // namespace zorv
