/*
 * Turns the totals already grouped in a TRelatorioVendas into Qt charts. The builders start from
 * NovoGrafico and copy one list of the report into a series; those with axes also track the
 * largest total on the way and hand it to EixoValores for the scale. The series goes into the
 * chart before any axis is attached to it, because attachAxis works only between a series and an
 * axis of the same chart. The report is only read, and no state is kept between calls.
 */
#include "ui/graficos_relatorio.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QHorizontalBarSeries>
#include <QLineSeries>
#include <QPieSeries>
#include <QValueAxis>

#include <algorithm>

#include "core/number_format.h"

namespace zorv {

namespace {

QString Q(const std::string& texto) {
    return QString::fromStdString(texto);
}

QChart* NovoGrafico(const char* titulo) {
    auto* grafico = new QChart;
    grafico->setTitle(QString::fromUtf8(titulo));
    grafico->setAnimationOptions(QChart::NoAnimation);
    // A single series needs no legend; the pie, whose slices need names, turns it back on.
    grafico->legend()->hide();
    return grafico;
}

// Leaves 10% of headroom above the largest value: 200 gives an axis from 0 to 220. With no rows,
// or totals of zero, the range is 0 to 1, since a range of 0 to 0 could not be drawn.
QValueAxis* EixoValores(double maior) {
    auto* eixo = new QValueAxis;
    eixo->setRange(0, maior > 0 ? maior * 1.1 : 1);
    eixo->setLabelFormat("%.0f");
    return eixo;
}

}  // namespace

QChart* GraficoPorHora(const TRelatorioVendas& r) {
    QChart* grafico = NovoGrafico("Vendas por hora (R$)");
    auto* barras = new QBarSet(QString::fromUtf8("Total líquido"));
    QStringList horas;
    double maior = 0;
    // Values and labels are matched by position alone, so both lists are filled in the same pass
    // and in the same order.
    for (const auto& l : r.PorHora) {
        *barras << l.Total;
        horas << Q(l.Chave) + "h";
        maior = std::max(maior, l.Total);
    }
    auto* serie = new QBarSeries;
    serie->append(barras);
    grafico->addSeries(serie);
    auto* eixoX = new QBarCategoryAxis;
    eixoX->append(horas);
    grafico->addAxis(eixoX, Qt::AlignBottom);
    serie->attachAxis(eixoX);
    QValueAxis* eixoY = EixoValores(maior);
    grafico->addAxis(eixoY, Qt::AlignLeft);
    serie->attachAxis(eixoY);
    return grafico;
}

QChart* GraficoPorDia(const TRelatorioVendas& r) {
    QChart* grafico = NovoGrafico("Vendas por dia (R$)");
    auto* linha = new QLineSeries;
    linha->setPointsVisible(true);  // a period of one day is one point
    QStringList dias;
    double maior = 0;
    int i = 0;
    for (const auto& l : r.PorDia) {
        // The x value is the row's index, 0, 1, 2, because a category axis centres its categories
        // on those integers; that puts each point over its own day label.
        linha->append(i++, l.Total);
        // Only the first five characters label the day: a key written as 14/12/2026 would show
        // 14/12. A shorter key is used whole.
        dias << Q(l.Chave.substr(0, 5));
        maior = std::max(maior, l.Total);
    }
    grafico->addSeries(linha);
    auto* eixoX = new QBarCategoryAxis;
    eixoX->append(dias);
    grafico->addAxis(eixoX, Qt::AlignBottom);
    linha->attachAxis(eixoX);
    QValueAxis* eixoY = EixoValores(maior);
    grafico->addAxis(eixoY, Qt::AlignLeft);
    linha->attachAxis(eixoY);
    return grafico;
}

QChart* GraficoProdutos(const TRelatorioVendas& r) {
    QChart* grafico = NovoGrafico("10 produtos mais vendidos (R$)");
    auto* barras = new QBarSet("Total");
    QStringList nomes;
    double maior = 0;
    // The first of the list at the top.
    for (auto it = r.ProdutosPorValor.rbegin(); it != r.ProdutosPorValor.rend(); ++it) {
        *barras << it->Total;
        // The cut comes after the conversion to QString, so 24 counts characters rather than UTF-8
        // bytes and an accented letter is not split.
        nomes << Q(it->Nome).left(24);
        maior = std::max(maior, it->Total);
    }
    auto* serie = new QHorizontalBarSeries;
    serie->append(barras);
    grafico->addSeries(serie);
    // With horizontal bars the axes trade places: categories stand on the left and values run
    // along the bottom.
    auto* eixoY = new QBarCategoryAxis;
    eixoY->append(nomes);
    grafico->addAxis(eixoY, Qt::AlignLeft);
    serie->attachAxis(eixoY);
    QValueAxis* eixoX = EixoValores(maior);
    grafico->addAxis(eixoX, Qt::AlignBottom);
    serie->attachAxis(eixoX);
    return grafico;
}

QChart* GraficoFormasPagamento(const TRelatorioVendas& r) {
    QChart* grafico = NovoGrafico("Formas de pagamento");
    auto* pizza = new QPieSeries;
    // A slice needs a positive share, so payment forms with a zero or negative total are left out.
    // The amount is part of the label, as a pie has no value axis.
    for (const auto& l : r.PorFormaPagamento)
        if (l.Total > 0)
            pizza->append(Q(l.Chave) + " R$ " + Q(FormatFloat("###,##0.00", l.Total)), l.Total);
    grafico->addSeries(pizza);  // the legend names the slices
    grafico->legend()->show();
    grafico->legend()->setAlignment(Qt::AlignRight);
    return grafico;
}

}  // namespace zorv
