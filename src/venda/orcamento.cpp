/*
 * Lays the sale out as text on a character grid and returns the finished lines with the page
 * length and receipt number. MontarOrcamento places each text by line and column, both counted
 * from 1, with Pagina growing as needed. The header is fixed, each item takes two lines, and the
 * totals follow at a position that depends on the number of items.
 */
#include "venda/orcamento.h"

#include <algorithm>

#include "core/number_format.h"
#include "core/text_codec.h"

namespace zorv {
namespace {

// The sections stand for positive, negative and zero values; zero has its own so that it prints as
// "0.000".
constexpr char kMascaraQtde[] = "###,##0.000;;0.000";
constexpr char kMascaraValor[] = "###,##0.00;;0.00";
// Width of each mask's first section: numbers are right-aligned within it.
constexpr int kLarguraQtde = 11;
constexpr int kLarguraValor = 10;
constexpr int kColunaCentro = 20;
const std::string kSinais(kColunasOrcamento, '=');

// The page as a grid of characters; texts are written over what is there.
class Pagina {
  public:
    // Works in code points, not bytes, so an accented letter takes one column. A gap before the
    // text is filled with blanks, and bytes that are not valid UTF-8 show as "?".
    void Escreve(int linha, int coluna, const std::string& texto) {
        std::u32string& destino = Linha(linha);
        size_t pos = 0, col = static_cast<size_t>(std::max(coluna, 1) - 1);
        while (pos < texto.size()) {
            char32_t c = NextUtf8CodePoint(texto, pos);
            if (c == kInvalidUtf8) c = U'?';
            if (destino.size() <= col) destino.resize(col + 1, U' ');
            destino[col++] = c;
        }
    }
    // Starts at column 20 less half the length (rounded down), never before column 1.
    void Centraliza(int linha, const std::string& texto) {
        // "ORÇAMENTO" has 9 characters: 20 - 4 starts it at column 16.
        int inicio = kColunaCentro - static_cast<int>(Utf8Length(texto)) / 2;
        Escreve(linha, std::max(inicio, 1), texto);
    }
    // Right-aligned within the width of the mask's first section.
    void Numero(int linha, int coluna, int largura, const char* mascara, double valor) {
        std::string texto = FormatFloat(mascara, valor);
        int tamanho = static_cast<int>(Utf8Length(texto));
        // A 5-character number in a width of 10 at column 31 starts at column 36 and ends at 40.
        // One wider than the mask starts at `coluna` and runs on to the right.
        Escreve(linha, coluna + std::max(largura - tamanho, 0), texto);
    }

    std::vector<std::string> Linhas() const {
        std::vector<std::string> linhas;
        for (const std::u32string& l : linhas_) {
            std::string texto;
            for (char32_t c : l) AppendUtf8(texto, c);
            // On a blank line the search gives npos, and npos + 1 is 0, so the whole text is
            // erased.
            texto.erase(texto.find_last_not_of(' ') + 1);
            linhas.push_back(texto);
        }
        return linhas;
    }

  private:
    std::u32string& Linha(int linha) {
        // Lines skipped over come into being empty. The reference returned lasts only until the
        // next growth of the vector.
        if (static_cast<int>(linhas_.size()) < linha) linhas_.resize(linha);
        return linhas_[linha - 1];
    }
    std::vector<std::u32string> linhas_;
};

// Text that is not a number counts as 0, so the item still prints, with zero values.
double Numero(const std::string& texto) {
    double valor = 0;
    return TryStrToFloat(texto, valor) ? valor : 0;
}

}  // namespace

std::string NumeroOrcamento(TDateTime agora) {
    std::string data = FormatDateTime("dd/mm/yyyy", agora);
    std::string hora = FormatDateTime("hh:nn:ss", agora);
    // The cuts rely on the fixed widths of both formats: in "14/12/2026" position 9 is "6",
    // position 3 "12" and position 0 "14".
    return data.substr(9, 1) + data.substr(3, 2) + data.substr(0, 2) + hora.substr(0, 2) +
           hora.substr(3, 2) + hora.substr(6, 2);
}

TOrcamento MontarOrcamento(const TMainSettings& s, const std::vector<ItemVenda>& itens,
                           const TotaisVenda& totais, TDateTime agora) {
    Pagina p;
    p.Centraliza(1, s.Empresa_RazaoSocial);
    p.Centraliza(2, s.Empresa_Edrc);
    p.Centraliza(3, s.Empresa_Bairro + " - " + s.Empresa_Cidade + "/" + s.Empresa_UF);
    p.Centraliza(4, "CEP " + s.Empresa_Cep + "    TEL " + s.Empresa_Tlfn);
    p.Centraliza(5, "CNPJ " + s.Empresa_CNPJ);
    p.Centraliza(6, "IE " + s.Empresa_IE);
    p.Escreve(7, 1, kSinais);
    p.Escreve(8, 1, FormatDateTime("dd/mm/yyyy", agora));
    p.Escreve(8, 15, FormatDateTime("hh:nn", agora));
    // "Nr. " and the 11 digits take 15 columns, 26 to 40, which just fills the line.
    p.Escreve(8, 26, "Nr. " + NumeroOrcamento(agora));
    p.Escreve(9, 1, kSinais);
    p.Centraliza(10, "ORÇAMENTO");
    p.Escreve(11, 1, "CODIGO");
    p.Escreve(11, 16, "DESCRICAO");
    p.Escreve(12, 1, "QTD.");
    p.Escreve(12, 6, "VALOR UNITARIO");
    p.Escreve(12, 28, "VALOR ITEM");
    p.Escreve(13, 1, kSinais);

    int linha = 14;
    for (const ItemVenda& item : itens) {
        p.Escreve(linha, 1, item.Codigo);
        // Written after the code, so it covers whatever part of a long code reaches column 15.
        p.Escreve(linha, 15, item.Descricao);
        // The item's value is the unrounded product of the row's texts, not its total.
        double qtde = Numero(item.Quantidade), unitario = Numero(item.VlrUnitario);
        // The quantity ends at column 11, the unit price at 24 and the value at 40, the same
        // column where the totals below end.
        p.Numero(linha + 1, 1, kLarguraQtde, kMascaraQtde, qtde);
        p.Escreve(linha + 1, 14, "x");
        p.Numero(linha + 1, 15, kLarguraValor, kMascaraValor, unitario);
        p.Escreve(linha + 1, 27, "=");
        p.Numero(linha + 1, 31, kLarguraValor, kMascaraValor, unitario * qtde);
        linha += 2;
    }

    // First line after the items: 14 with none, 18 with two.
    const int e = linha;
    p.Escreve(e, 1, "TOTAL GERAL:");
    p.Numero(e, 31, kLarguraValor, kMascaraValor, totais.TotalGeral.ToDouble());
    p.Escreve(e + 1, 1, "DESCONTO:");
    p.Numero(e + 1, 31, kLarguraValor, kMascaraValor, totais.Desconto.ToDouble());
    p.Escreve(e + 2, 1, "VALOR LIQUIDO:");
    p.Numero(e + 2, 31, kLarguraValor, kMascaraValor, totais.VlrLiquido.ToDouble());
    p.Escreve(e + 3, 1, kSinais);
    p.Escreve(e + 4, 1, std::string("ZorvComercio - ") + kEnderecoWeb);
    // Also brings line e + 6 into being, so the number of lines matches ComprimentoPagina; line e
    // + 5 stays blank.
    p.Escreve(e + 6, 1, "-");

    TOrcamento orcamento;
    orcamento.Linhas = p.Linhas();
    orcamento.ComprimentoPagina = e + 6;
    orcamento.Numero = NumeroOrcamento(agora);
    return orcamento;
}

}  // namespace zorv
