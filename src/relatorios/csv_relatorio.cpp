/*
 * Turns a computed report and its printer checks into CSV text, and writes such text to disk.
 * CsvRelatorio passes the sections in order to a small builder, which escapes the fields and ends
 * the lines; Agrupados and Produtos lay out the repeated table shapes. Nothing is recalculated
 * here: the figures are just formatted.
 */
#include "relatorios/csv_relatorio.h"

#include <stdexcept>

#include "core/atomic_file.h"
#include "core/number_format.h"
#include "relatorios/conciliacao_ecf.h"

namespace zorv {

namespace {

constexpr char kBom[] = "\xEF\xBB\xBF";
constexpr char kFimLinha[] = "\r\n";

// Spreadsheets read "1234,50" as a number; a thousands separator would turn it into text.
std::string Dinheiro(double v) {
    return FormatFloat("0.00", v);
}
std::string Quantidade(double v) {
    return FormatFloat("0.000", v);
}

// Accumulates the file in one string. Linha and Vazia return the object itself, so a section can
// chain its blank line and its heading; fields must go through Linha to be escaped.
class Csv {
  public:
    // The byte order mark has to be the very first bytes of the file, so it is put in before a
    // line can be added.
    Csv() { texto_ = kBom; }
    Csv& Linha(const std::vector<std::string>& campos) {
        for (size_t i = 0; i < campos.size(); ++i) {
            if (i) texto_ += ';';
            texto_ += CampoCsv(campos[i]);
        }
        texto_ += kFimLinha;
        return *this;
    }
    Csv& Vazia() {
        texto_ += kFimLinha;
        return *this;
    }
    // Callable on an rvalue only, since it moves the text out and leaves the builder spent.
    std::string Texto() && { return std::move(texto_); }

  private:
    std::string texto_;
};

void Agrupados(Csv& csv, const std::string& chave, const std::vector<TLinhaAgrupada>& linhas) {
    csv.Vazia().Linha({chave, "Vendas", "Total líquido"});
    for (const auto& l : linhas) csv.Linha({l.Chave, std::to_string(l.Vendas), Dinheiro(l.Total)});
}

void Produtos(Csv& csv, const std::string& titulo, const std::vector<TLinhaProduto>& linhas) {
    csv.Vazia().Linha({titulo, "Código", "Descrição", "Quantidade", "Total"});
    // The rank is the position in the list received, counted from 1, so the caller must pass the
    // products already sorted.
    int posicao = 0;
    for (const auto& p : linhas)
        csv.Linha({std::to_string(++posicao), p.Codigo, p.Nome, Quantidade(p.Quantidade),
                   Dinheiro(p.Total)});
}

}  // namespace

std::string CampoCsv(const std::string& texto) {
    // A field with none of the special characters goes out unchanged. Otherwise it is wrapped in
    // quotes and its inner quotes are doubled: Tubo 2";azul becomes "Tubo 2"";azul". Without the
    // doubling, a reader would end the field at the inner quote.
    if (texto.find_first_of(";\"\r\n") == std::string::npos) return texto;
    std::string campo = "\"";
    for (char c : texto) {
        if (c == '"') campo += '"';
        campo += c;
    }
    return campo + "\"";
}

std::string CsvRelatorio(const TRelatorioVendas& r, const std::vector<TConciliacaoDia>& dias) {
    Csv csv;
    const TTotaisRelatorio& t = r.Totais;
    csv.Linha({"Relatório de vendas", DateToStr(r.Periodo.De), DateToStr(r.Periodo.Ate)});
    csv.Linha({"Vendas", std::to_string(t.Vendas)});
    csv.Linha({"Itens", std::to_string(t.Itens)});
    csv.Linha({"Total bruto", Dinheiro(t.TotalBruto)});
    csv.Linha({"Descontos", Dinheiro(t.Descontos)});
    csv.Linha({"Total líquido", Dinheiro(t.TotalLiquido)});
    csv.Linha({"Ticket médio", Dinheiro(t.TicketMedio)});
    csv.Linha({"Vendas canceladas", std::to_string(t.Canceladas)});
    csv.Linha({"Total cancelado", Dinheiro(t.TotalCancelado)});
    Agrupados(csv, "Hora", r.PorHora);
    Agrupados(csv, "Dia", r.PorDia);
    Produtos(csv, "Mais vendidos por valor", r.ProdutosPorValor);
    Produtos(csv, "Mais vendidos por quantidade", r.ProdutosPorQuantidade);
    Agrupados(csv, "Forma de pagamento", r.PorFormaPagamento);
    Agrupados(csv, "Operador", r.PorOperador);
    // Without checks, as by default, the file ends after the operators' table.
    for (const auto& d : dias) {
        csv.Vazia().Linha({"Conferência com a impressora", DateToStr(d.Dia)});
        csv.Linha({"", "Impressora", "Gravado", "Diferença"});
        csv.Linha({"Venda bruta", Dinheiro(d.Impressora.VendaBruta), Dinheiro(d.VendaBrutaGravada),
                   Dinheiro(d.DiferencaVendaBruta)});
        csv.Linha({"Cancelamentos", Dinheiro(d.Impressora.TotalCancelamentos),
                   Dinheiro(d.CancelamentosGravados), Dinheiro(d.DiferencaCancelamentos)});
        for (const auto& dif : d.Diferencas) csv.Linha({"Diferença", dif.Descricao});
    }
    return std::move(csv).Texto();
}

void GravarArquivoRelatorio(const std::string& arquivo, const std::string& conteudo) {
    try {
        ReplaceFileAtomically(arquivo, conteudo);
    } catch (const std::exception& e) {
        // The cause is kept at the end of the new message, so the user sees both the file's name
        // and the reason.
        throw std::runtime_error("Não foi possível gravar o arquivo " + arquivo + ": " + e.what());
    }
}

}  // namespace zorv
