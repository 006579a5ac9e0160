/*
 * Draws the sales report on A4 pages with a painter over a PDF writer. Pagina keeps the height
 * reached on the current page and starts another when the next line does not fit; Agrupados and
 * Produtos write their tables through it. GerarPdfRelatorio sets the order: totals and main
 * tables, a page of four charts, then the tables by day and hour and the printer checks. Charts go
 * to fixed positions and leave the height reached untouched, so page breaks around them are
 * explicit.
 */
#include "ui/pdf_relatorio.h"

#include <QFile>
#include <QGraphicsScene>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <functional>
#include <memory>
#include <stdexcept>

#include "core/number_format.h"
#include "ui/graficos_relatorio.h"

namespace zorv {

namespace {

QString Q(const std::string& texto) {
    return QString::fromStdString(texto);
}

QString Reais(double v) {
    return Q("R$ " + FormatFloat("###,##0.00", v));
}

// A table's column: its width as a fraction of the page's, and whether it holds numbers.
struct Coluna {
    double largura;
    bool numerica = false;
};
using Colunas = std::vector<Coluna>;

// Writes lines and tables down the page, starting a new page when the next line would not
// fit.
class Pagina {
  public:
    // Measures the page once, in the painter's units, so the painter must already be active and
    // the page layout final.
    Pagina(QPdfWriter& pdf, QPainter& p) : pdf_(pdf), p_(p) {
        largura_ = p_.viewport().width();
        altura_ = p_.viewport().height();
        QFont fonte("DejaVu Sans", 9);
        p_.setFont(fonte);
        // Line height is 1.3 times the font's. Multiplying first matters in integer arithmetic: a
        // height of 40 gives 52, whereas 13 / 10 alone would be 1.
        linha_ = p_.fontMetrics().height() * 13 / 10;
    }

    void Titulo(const QString& texto) {
        // Reserves three lines and uses two and a half: half a line of space above and two for the
        // text.
        Cabe(linha_ * 3);
        y_ += linha_ / 2;
        QFont fonte = p_.font();
        fonte.setBold(true);
        fonte.setPointSize(12);
        p_.save();
        p_.setFont(fonte);
        p_.drawText(QRect(0, y_, largura_, linha_ * 2), Qt::AlignLeft | Qt::AlignVCenter, texto);
        p_.restore();
        y_ += linha_ * 2;
    }

    // One row of a table, heading rows included: numeric columns right-aligned, the others
    // left-aligned.
    void Linha(const QStringList& campos, const Colunas& colunas, bool negrito = false) {
        Cabe(linha_);
        // Saving and restoring the painter keeps the bold font to this row.
        p_.save();
        if (negrito) {
            QFont fonte = p_.font();
            fonte.setBold(true);
            p_.setFont(fonte);
        }
        int x = 0;
        for (int i = 0; i < campos.size(); ++i) {
            // The index is unchecked, so colunas needs at least as many entries as campos.
            const Coluna& coluna = colunas[static_cast<size_t>(i)];
            // The fractions of a row should add up to no more than 1, or its last columns run off
            // the page.
            int w = static_cast<int>(largura_ * coluna.largura);
            // The 20 units left free keep a right-aligned number from touching the left-aligned
            // text of the next column. A text too long for its column is cut with an ellipsis.
            p_.drawText(QRect(x, y_, w - 20, linha_),
                        (coluna.numerica ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter,
                        p_.fontMetrics().elidedText(campos[i], Qt::ElideRight, w - 20));
            x += w;
        }
        p_.restore();
        y_ += linha_;
    }

    void Grafico(QChart* grafico, int x, int y, int w, int h) {
        // The scene owns the chart, laid out at a screen's size so its texts keep their
        // proportions, and scales it into the page's rectangle.
        const qreal largura = 560, altura = largura * h / w;
        QGraphicsScene cena;
        // The chart is deleted with the scene on return, so each call needs a newly made one.
        cena.addItem(grafico);
        grafico->resize(largura, altura);
        grafico->setPos(0, 0);
        cena.setSceneRect(0, 0, largura, altura);
        cena.render(&p_, QRectF(x, y, w, h), QRectF(0, 0, largura, altura));
    }

    void NovaPagina() {
        pdf_.newPage();
        y_ = 0;
    }
    int Largura() const { return largura_; }
    int Altura() const { return altura_; }

  private:
    void Cabe(int altura) {
        // A line that ends exactly at the bottom still fits. On a page 3000 high, a line of 52 at
        // 2960 would end at 3012 and goes to a new page.
        if (y_ + altura > altura_) NovaPagina();
    }

    QPdfWriter& pdf_;
    QPainter& p_;
    int largura_ = 0, altura_ = 0, linha_ = 0, y_ = 0;
};

void Agrupados(Pagina& pg, const QString& titulo, const QString& chave,
               const std::vector<TLinhaAgrupada>& linhas) {
    const Colunas colunas{{0.5}, {0.2, true}, {0.3, true}};
    pg.Titulo(titulo);
    pg.Linha({chave, "Vendas", QString::fromUtf8("Total líquido")}, colunas, true);
    for (const auto& l : linhas)
        pg.Linha({Q(l.Chave), QString::number(l.Vendas), Reais(l.Total)}, colunas);
}

void Produtos(Pagina& pg, const QString& titulo, const std::vector<TLinhaProduto>& linhas) {
    const Colunas colunas{{0.2}, {0.45}, {0.15, true}, {0.2, true}};
    pg.Titulo(titulo);
    pg.Linha({QString::fromUtf8("Código"), QString::fromUtf8("Descrição"), "Quantidade", "Total"},
             colunas, true);
    for (const auto& p : linhas)
        pg.Linha(
            {Q(p.Codigo), Q(p.Nome), Q(FormatFloat("###,##0.000", p.Quantidade)), Reais(p.Total)},
            colunas);
}

}  // namespace

void GerarPdfRelatorio(const TRelatorioVendas& r, const std::string& arquivo,
                       const std::vector<TConciliacaoDia>& conciliacoes) {
    QPdfWriter pdf(Q(arquivo));
    // Size, margins and resolution come before painter.begin because Pagina measures the result.
    // At 300 dpi a 15 mm margin is about 177 units, and the 180 mm left across the page are about
    // 2125.
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    pdf.setResolution(300);
    pdf.setTitle(QString::fromUtf8("Relatório de vendas"));
    // Declared after the writer, so that it is destroyed first if an exception leaves the function
    // while it is still painting.
    QPainter painter;
    // The output file is opened here, so a path that cannot be written is reported before anything
    // is drawn.
    if (!painter.begin(&pdf))
        throw std::runtime_error("Não foi possível gravar o arquivo " + arquivo + ".");
    Pagina pg(pdf, painter);

    const TTotaisRelatorio& t = r.Totais;
    const Colunas duas{{0.5}, {0.5, true}};
    pg.Titulo(QString::fromUtf8("Relatório de vendas — ") + Q(r.Periodo.Texto()));
    pg.Linha({"Vendas", QString::number(t.Vendas)}, duas);
    pg.Linha({"Itens", QString::number(t.Itens)}, duas);
    pg.Linha({"Total bruto", Reais(t.TotalBruto)}, duas);
    pg.Linha({"Descontos", Reais(t.Descontos)}, duas);
    pg.Linha({QString::fromUtf8("Total líquido"), Reais(t.TotalLiquido)}, duas, true);
    pg.Linha({QString::fromUtf8("Ticket médio"), Reais(t.TicketMedio)}, duas);
    pg.Linha(
        {"Vendas canceladas", QString::number(t.Canceladas) + " (" + Reais(t.TotalCancelado) + ")"},
        duas);
    Agrupados(pg, "Formas de pagamento", "Forma", r.PorFormaPagamento);
    Agrupados(pg, "Operadores", "Operador", r.PorOperador);
    Produtos(pg, "Mais vendidos por valor", r.ProdutosPorValor);
    Produtos(pg, "Mais vendidos por quantidade", r.ProdutosPorQuantidade);

    // The charts two by two on a page of their own.
    pg.NovaPagina();
    // Leaves a gap of 40 units between the charts. On a width of 2100, w is 1030: the first chart
    // ends at 1030 and the second runs from 1070 to 2100.
    int w = pg.Largura() / 2 - 20, h = pg.Altura() / 2 - 20;
    pg.Grafico(GraficoPorHora(r), 0, 0, w, h);
    pg.Grafico(GraficoPorDia(r), w + 40, 0, w, h);
    pg.Grafico(GraficoProdutos(r), 0, h + 40, w, h);
    pg.Grafico(GraficoFormasPagamento(r), w + 40, h + 40, w, h);

    // The charts did not advance the height reached, so without this break the next table would be
    // drawn over them.
    pg.NovaPagina();
    Agrupados(pg, "Vendas por dia", "Dia", r.PorDia);
    Agrupados(pg, "Vendas por hora", "Hora", r.PorHora);
    // With no printer checks, the default, the report ends at the table by hour.
    for (const auto& d : conciliacoes) {
        const Colunas quatro{{0.31}, {0.23, true}, {0.23, true}, {0.23, true}};
        pg.Titulo(QString::fromUtf8("Conferência com a impressora — ") + Q(DateToStr(d.Dia)));
        pg.Linha({"", "Impressora", "Gravado", QString::fromUtf8("Diferença")}, quatro, true);
        pg.Linha({"Venda bruta", Reais(d.Impressora.VendaBruta), Reais(d.VendaBrutaGravada),
                  Reais(d.DiferencaVendaBruta)},
                 quatro);
        pg.Linha({"Cancelamentos", Reais(d.Impressora.TotalCancelamentos),
                  Reais(d.CancelamentosGravados), Reais(d.DiferencaCancelamentos)},
                 quatro);
        // Each difference is one line across the full page width, cut with an ellipsis if longer.
        for (const auto& dif : d.Diferencas) pg.Linha({Q(dif.Descricao)}, {{1.0}});
    }
    if (!painter.end())
        throw std::runtime_error("Não foi possível gravar o arquivo " + arquivo + ".");
    // A normal return therefore means that a file exists at that path.
    if (!QFile::exists(Q(arquivo)))
        throw std::runtime_error("Não foi possível gravar o arquivo " + arquivo + ".");
}

}  // namespace zorv
