// The tables the Bematech printers keep — aliquots with their service-tax bindings, payment
// forms in both layouts, managerial reports and non-fiscal vouchers — loaded into the
// driver's lists, their totals, and the commands that program new entries.
#include <cctype>
#include <vector>

#include "core/rounding.h"
#include "fiscal/bematech/bcd.h"
#include "fiscal/bematech/fisc_ecf_bematech.h"
#include "fiscal/bematech/parametros.h"
#include "fiscal/driver/records_aliquota.h"
#include "fiscal/driver/records_comprovante_nao_fiscal.h"
#include "fiscal/driver/records_forma_pagamento.h"
#include "fiscal/driver/records_relatorio_gerencial.h"

namespace zorv {

using namespace bematech;

namespace {

// Returning 0 past the end means a short reply reads as no bits set rather than out of bounds.
unsigned ByteEm(const std::string& s, size_t pos) {  // 0-based; 0 beyond the end
    return pos < s.size() ? static_cast<unsigned char>(s[pos]) : 0u;
}

// Positions follow the 1-based register layouts: Trecho("ABCDE", 2, 3) gives "BCD". A start beyond
// the end gives an empty string, and so does 0, since the unsigned subtraction wraps to a huge
// value.
std::string Trecho(const std::string& s, size_t primeiro, size_t n) {  // 1-based
    return primeiro - 1 < s.size() ? s.substr(primeiro - 1, n) : "";
}

}  // namespace

// --- aliquots

void TFiscECFBematech::CarregaAliquotas() {
    // Service-tax bindings: the most significant bit of the first byte belongs to aliquot 01.
    const std::string vinculos = Registrador(29);
    const unsigned b0 = ByteEm(vinculos, 0), b1 = ByteEm(vinculos, 1);
    // The first of the 33 bytes is skipped. The other 32 are packed decimal, 64 digits, which
    // makes 16 rates of four digits; taxa(2) reads digits 5 to 8.
    const std::string tabela = Comando(std::string(1, 26), 33);
    const std::string taxas = BcdParaTexto(tabela.size() > 1 ? tabela.substr(1) : "");
    auto taxa = [&](int j) { return DigitosParaInteiro(taxas, (j - 1) * 4 + 1, j * 4); };

    // Only zero rates at the end are dropped. A zero between two programmed rates stays in the
    // list, so that each index still matches its position in the printer.
    int n = 16;
    while (n > 0 && taxa(n) == 0) --n;

    // Both replies have been read by now, so a printer that fails to answer throws before the list
    // is touched.
    TFiscECFClass::CarregaAliquotas();
    for (int j = 1; j <= n; ++j) {
        TFiscECFAliquota& a = fpAliquotas->New();
        a.Indice = NumeroFixo(j, 2);
        // Rates come in hundredths of a percent: the digits 1800 become 18.00.
        a.Aliquota = RoundHalfEven(taxa(j) / 100.0, 2);
        // Aliquots 1 to 8 use the first byte from its top bit down and 9 to 16 the second: j = 1
        // shifts b0 by 7, j = 9 shifts b1 by 7, and j = 16 takes the lowest bit of b1.
        const bool servico = j <= 8 ? (b0 >> (8 - j)) & 1u : (b1 >> (16 - j)) & 1u;
        if (servico) a.SetTipo('S');
    }
}

void TFiscECFBematech::LerTotaisAliquota() {
    LimpaTotalizadores();
    int k = 0;
    // Totals lie in list order, 7 bytes apart, at positions 1, 8, 15 and so on. This works because
    // CarregaAliquotas keeps inner zero rates; leaving one out would shift the totals after it.
    for (auto& a : Aliquotas()) a.Total = TotalDoBloco(k++ * 7 + 1);
}

// Normalises the code, lets the base class look it up, then writes the printer's spelling back
// into Aliquota for the caller to send.
TFiscECFAliquota* TFiscECFBematech::AchaICMSAliquota(std::string& Aliquota) {
    std::string codigo = Aliquota;
    if (!codigo.empty() && std::toupper(static_cast<unsigned char>(codigo[0])) == 'T') {
        // Taxed codes become T and two positions: "t1" turns into "T01", and anything after the
        // second character is cut.
        const std::string numero = codigo.substr(1, 2);
        codigo = "T" + std::string(numero.size() < 2 ? 2 - numero.size() : 0, '0') + numero;
    }
    TFiscECFAliquota* a = TFiscECFClass::AchaICMSAliquota(codigo);
    // The printer names its non-taxed totalizers with two letters: FF, II, NN and SF, SI, SN.
    const char primeiro = codigo.empty() ? '\0' : codigo[0];
    // An S in second place selects the service variant: "FS1" becomes "SF", while "F1" becomes
    // "FF".
    if (primeiro == 'F' || primeiro == 'I' || primeiro == 'N')
        codigo = (codigo.size() > 1 && codigo[1] == 'S') ? std::string("S") + primeiro
                                                         : std::string(2, primeiro);
    Aliquota = codigo;
    return a;
}

void TFiscECFBematech::ProgramaAliquota(double Aliquota, char Tipo, const std::string&) {
    const bool servico = std::toupper(static_cast<unsigned char>(Tipo)) == 'S';
    Comando(std::string(1, 7) + ValorFixo(Aliquota, 2, 4) + (servico ? "1" : "0"));
    // The table is read back, so the new entry gets the index the printer gave it.
    CarregaAliquotas();
}

// --- payment forms

void TFiscECFBematech::CarregaFormasPagamento() {
    TFiscECFClass::CarregaFormasPagamento();
    try {
        LerFormasPagamento();
    } catch (...) {
        // A printer that did not answer leaves no empty list behind: the forms are read
        // again on next use, once it answers.
        fpFormasPagamento.reset();
        throw;
    }
}

void TFiscECFBematech::LerFormasPagamento() {
    // In the extended layout, register 49 holds 20 descriptions of 16 bytes from position 1 to
    // 320, then 20 packed totals of 7 bytes from 321, as 314 + 7 * 1 shows. The linking flags are
    // one byte each, from offset 600 counted from zero.
    if (fpModoST3) {
        const std::string r = Registrador(49);
        for (int i = 1; i <= 20; ++i) {
            const std::string descricao = TrimRaw(Trecho(r, i * 16 - 15, 16));
            if (descricao.empty()) continue;
            TFiscECFFormaPagamento& f = fpFormasPagamento->New();
            // The index is the position in the register, not in the list, so blank entries skipped
            // above do not renumber the later ones.
            f.Indice = NumeroFixo(i, 2);
            f.Descricao = descricao;
            f.PermiteVinculado = i >= 2 && ByteEm(r, 600 + i - 1) == 'U';
            f.Total =
                RoundHalfEven(DigitosParaValor(BcdParaTexto(Trecho(r, 314 + 7 * i, 7)), 1, 14), 4);
        }
    } else {
        // In the plain layout, descriptions start at position 2 (1 * 16 - 14), there are 50 of
        // them, and the totals start at 834 with 10 bytes each: 20 digits, four of them decimals.
        // No linking flags are read; each form but the first allows linked coupons.
        const std::string r = Registrador(32);
        for (int i = 1; i <= 50; ++i) {
            const std::string descricao = TrimRaw(Trecho(r, i * 16 - 14, 16));
            if (descricao.empty()) continue;
            TFiscECFFormaPagamento& f = fpFormasPagamento->New();
            f.Indice = NumeroFixo(i, 2);
            f.Descricao = descricao;
            f.PermiteVinculado = i > 1;
            f.Total = RoundHalfEven(
                DigitosParaValor(BcdParaTexto(Trecho(r, 824 + 10 * i, 10)), 1, 20, 4), 4);
        }
    }
}

void TFiscECFBematech::LerTotaisFormaPagamento() {
    // Totals share a register with the descriptions, so refreshing them means rebuilding the list.
    // Pointers to forms obtained earlier must not be kept across this call.
    CarregaFormasPagamento();
}

TFiscECFFormaPagamento* TFiscECFBematech::AchaFPGDescricao(const std::string& Descricao,
                                                           bool BuscaExata, bool IgnorarCase,
                                                           bool IgnorarAcentos) {
    if (!fpModoST3) {
        // The plain printer answers the index of a description, programming it when new.
        std::string descricao = Descricao;
        // Works on a copy because ProgramaFormaPagamento may overwrite its argument, and the
        // search below needs the text the caller gave. A form that was new has by then been added
        // to a loaded list.
        ProgramaFormaPagamento(descricao);
    }
    return TFiscECFClass::AchaFPGDescricao(Descricao, BuscaExata, IgnorarCase, IgnorarAcentos);
}

void TFiscECFBematech::ProgramaFormaPagamento(std::string& Descricao, bool PermiteVinculado,
                                              const std::string&) {
    std::string cmd = "G" + TextoFixo(Descricao, 16);
    if (fpModoST3) cmd += PermiteVinculado ? "1" : "2";
    // The two reply bytes are ASCII digits. Expanded as packed decimal, "05" (0x30 0x35) becomes
    // "3035", and the second and fourth digits give back "05".
    const std::string digitos = BcdParaTexto(Comando(cmd, 2));
    const std::string indice = digitos.size() >= 4 ? std::string{digitos[1], digitos[3]} : "";
    // Without a valid index, or with the list not loaded yet, Descricao stays as given; a later
    // load reads the new form from the printer.
    if (TextoParaInteiro(indice) <= 0 || !FormasPagamentoCarregadas()) return;
    TFiscECFFormaPagamento* forma = AchaFPGIndice(indice);
    if (!forma) {
        forma = &fpFormasPagamento->New();
        forma->Indice = indice;
        forma->Descricao = TrimEspacos(Descricao);
        forma->PermiteVinculado = fpModoST3 ? PermiteVinculado : true;
    }
    // The caller gets the description held in the list, which may differ in spelling from the one
    // passed in.
    Descricao = forma->Descricao;
}

// --- managerial reports

void TFiscECFBematech::CarregaRelatoriosGerenciais() {
    TFiscECFClass::CarregaRelatoriosGerenciais();
    if (!MFD) return;
    try {
        const std::string r = Registrador(51);
        for (int i = 1; i <= 30; ++i) {
            // Each of the 30 entries takes 19 bytes, two of packed counter and 17 of description:
            // entry 2 covers positions 20 to 38.
            const std::string entrada = Trecho(r, (i - 1) * 19 + 1, 19);
            const std::string descricao = TrimRaw(entrada.size() > 2 ? entrada.substr(2) : "");
            // Blank entries and those with 255 in their fourth byte are skipped; as with payment
            // forms, the index remains the position in the register.
            if (descricao.empty() || ByteEm(entrada, 3) == 255) continue;
            TFiscECFRelatorioGerencial& rg = fpRelatoriosGerenciais->New();
            rg.Indice = NumeroFixo(i, 2);
            rg.Descricao = descricao;
            rg.Contador =
                static_cast<int>(DigitosParaInteiro(BcdParaTexto(entrada.substr(0, 2)), 1, 4));
        }
    } catch (...) {
        fpRelatoriosGerenciais.reset();  // loaded again on next use
        throw;
    }
}

void TFiscECFBematech::LerTotaisRelatoriosGerenciais() {
    CarregaRelatoriosGerenciais();
}

void TFiscECFBematech::ProgramaRelatorioGerencial(std::string& Descricao,
                                                  const std::string& Posicao) {
    if (!MFD)
        throw EFiscECFErro("Impressoras sem MFD não suportam Programação de Relatórios Gerenciais");
    if (AchaRGDescricao(Descricao, true))
        throw EFiscECFErro("Relatório Gerencial (" + Descricao + ") já existe.");
    long long posicao = TextoParaInteiro(Posicao, 0);
    // Position 1 is not offered for programming. A missing or out-of-range position starts a
    // search for the first free one from 2 on; with all of them taken the search stops at 31,
    // which the next check turns into an exception.
    if (posicao < 2 || posicao > 30) {
        posicao = 2;
        while (posicao <= 30 && AchaRGIndice(NumeroFixo(posicao, 2))) ++posicao;
    }
    if (posicao > 30) throw EFiscECFErro("Não há espaço para programar novos RGs");
    Comando("R" + NumeroFixo(posicao, 2) + TextoFixo(Descricao, 17));
    CarregaRelatoriosGerenciais();
}

// --- non-fiscal vouchers

void TFiscECFBematech::CarregaComprovantesNaoFiscais() {
    TFiscECFClass::CarregaComprovantesNaoFiscais();
    try {
        const std::string r = Registrador(33);
        // Vouchers are gathered here first because the two cash entries must come before them in
        // the final list.
        std::vector<std::unique_ptr<TFiscECFComprovanteNaoFiscal>> lidos;
        // Each entry is 31 bytes: counter in 2, total in 10, description in 19. Entry 3 starts at
        // offset 62, and blank entries still advance the number.
        for (size_t inicio = 0, numero = 1; inicio < r.size(); inicio += 31, ++numero) {
            const std::string entrada = r.substr(inicio, 31);
            const std::string descricao = TrimRaw(entrada.size() > 12 ? entrada.substr(12) : "");
            if (descricao.empty()) continue;
            auto cnf = std::make_unique<TFiscECFComprovanteNaoFiscal>();
            cnf->Indice = NumeroFixo(static_cast<long long>(numero), 2);
            cnf->Descricao = descricao;
            cnf->Contador =
                static_cast<int>(DigitosParaInteiro(BcdParaTexto(entrada.substr(0, 2)), 1, 4));
            cnf->Total =
                RoundHalfEven(DigitosParaValor(BcdParaTexto(Trecho(entrada, 3, 10)), 1, 20, 4), 4);
            lidos.push_back(std::move(cnf));
        }

        // Withdrawal and supply head the list; their totals live in the totalizers block.
        const std::string contadores = fpModoST3 ? Registrador(47) : "";
        struct Caixa {
            const char* indice;
            const char* descricao;
            int posicao, posicaoST3, digito;
        };
        // Byte positions of the totals for each protocol, then the first of four counter digits:
        // withdrawal uses digits 113 to 116 and supply 117 to 120 of register 47, which is read
        // only in the extended protocol.
        static constexpr Caixa kCaixa[] = {
            {"SA", "Sangria", 197, 393, 113},
            {"SU", "Suprimento", 204, 400, 117},
        };
        for (const auto& c : kCaixa) {
            TFiscECFComprovanteNaoFiscal& cnf = fpComprovantesNaoFiscais->New();
            cnf.Indice = c.indice;
            cnf.Descricao = c.descricao;
            cnf.Total = TotalDoBloco(fpModoST3 ? c.posicaoST3 : c.posicao);
            cnf.Contador = static_cast<int>(DigitosParaInteiro(contadores, c.digito, c.digito + 3));
        }
        for (auto& cnf : lidos) fpComprovantesNaoFiscais->Add(std::move(cnf));
    } catch (...) {
        fpComprovantesNaoFiscais.reset();  // loaded again on next use
        throw;
    }
}

void TFiscECFBematech::LerTotaisComprovanteNaoFiscal() {
    CarregaComprovantesNaoFiscais();
}

void TFiscECFBematech::ProgramaComprovanteNaoFiscal(std::string& Descricao, const std::string&,
                                                    const std::string& Posicao) {
    const std::string descricao = TextoFixo(Descricao, 19);
    TFiscECFComprovantesNaoFiscais& lista = ComprovantesNaoFiscais();
    long long posicao = TextoParaInteiro(Posicao, 0);
    if (posicao < 1 || posicao > 50) {
        long long ultima = 0;
        // The cash entries SA and SU have no numeric index and count as 0. The new voucher goes
        // one past the highest number, so with 07 as the last it gets 08; gaps are not filled.
        for (const auto& cnf : lista) ultima = std::max(ultima, TextoParaInteiro(cnf.Indice, 0));
        posicao = ultima + 1;
    }
    if (posicao > 50)
        throw EFiscECFErro("Não há espaço para programar novos Comprovantes não Fiscais");
    Comando("(" + NumeroFixo(posicao, 2) + descricao);
    // Added to the list only after the printer took the command, and without reading the table
    // again.
    TFiscECFComprovanteNaoFiscal& novo = lista.New();
    novo.Indice = NumeroFixo(posicao, 2);
    novo.Descricao = TrimEspacos(descricao);
}

}  // namespace zorv
