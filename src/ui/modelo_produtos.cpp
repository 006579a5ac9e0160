/*
 * Feeds a table view with the rows that a paged name search has loaded, and builds that view. The
 * model keeps its own row count, linhas_, beside the search's, because the view must be told of
 * new rows before the count it sees changes. Recarregar takes over the whole count after the
 * search was opened or closed, while canFetchMore and fetchMore add a page as the view scrolls.
 * Cell texts are read straight from the search, held by reference, so the search must outlive the
 * model.
 */
#include "ui/modelo_produtos.h"

#include <QHeaderView>
#include <QTableView>
#include <algorithm>

#include "core/number_format.h"

namespace zorv {

TModeloProdutos::TModeloProdutos(TPesquisaNome& pesquisa, std::vector<ColunaGrade> colunas,
                                 QObject* parent)
    : QAbstractTableModel(parent), pesquisa_(pesquisa), colunas_(std::move(colunas)) {}

void TModeloProdutos::Recarregar() {
    beginResetModel();
    linhas_ = pesquisa_.Carregadas();
    endResetModel();
}

int TModeloProdutos::rowCount(const QModelIndex& parent) const {
    // A valid parent is a cell, and the cells of a flat table have no children.
    return parent.isValid() ? 0 : linhas_;
}

int TModeloProdutos::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(colunas_.size());
}

QVariant TModeloProdutos::data(const QModelIndex& index, int role) const {
    // Rows the search has loaded but the view has not been told of yet count as absent here.
    if (!index.isValid() || index.row() >= linhas_) return {};
    ColunaProduto campo = colunas_.at(index.column()).campo;
    bool numero = campo == ColunaProduto::Vista || campo == ColunaProduto::Prazo ||
                  campo == ColunaProduto::AliqIcms;
    if (role == Qt::TextAlignmentRole && numero)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    // An empty value for the other roles leaves the view's defaults, such as left alignment for
    // the text columns.
    if (role != Qt::DisplayRole) return {};
    const LinhaProduto& linha = pesquisa_.Linha(index.row());
    std::string texto;
    switch (campo) {
        case ColunaProduto::Nome:
            texto = linha.NOME;
            break;
        case ColunaProduto::Unidade:
            texto = linha.UNIDADE;
            break;
        case ColunaProduto::Vista:
            texto = FormatFloat(",0.00", linha.PRCO_VSTA);
            break;
        case ColunaProduto::Prazo:
            texto = FormatFloat(",0.00", linha.PRCO_PRZO);
            break;
        case ColunaProduto::Codigo1:
            texto = linha.CODIGO1;
            break;
        case ColunaProduto::Codigo2:
            texto = linha.CODIGO2;
            break;
        case ColunaProduto::AliqEcf:
            texto = linha.ALIQ_ECF;
            break;
        case ColunaProduto::AliqIcms:
            texto = FormatFloat(",0.000", linha.ALIQ_ICMS);
            break;
    }
    return QString::fromStdString(texto);
}

QVariant TModeloProdutos::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Vertical) return {};
    return QString::fromUtf8(colunas_.at(section).titulo);
}

bool TModeloProdutos::canFetchMore(const QModelIndex& parent) const {
    return !parent.isValid() && pesquisa_.TemMais();
}

void TModeloProdutos::fetchMore(const QModelIndex& parent) {
    if (parent.isValid() || !pesquisa_.TemMais()) return;
    try {
        pesquisa_.CarregarMais();
    } catch (const std::exception&) {
        // linhas_ is still the old count, so the model and the view stay in agreement.
        return;  // the rows read so far stay; the grid is not the place to report it
    }
    // With 50 rows shown and 80 now loaded, novas is 30 and rows 50 to 79 are inserted. The
    // range's last row is inclusive, so a load that brought nothing must return before
    // beginInsertRows.
    int novas = pesquisa_.Carregadas() - linhas_;
    if (novas <= 0) return;
    beginInsertRows({}, linhas_, linhas_ + novas - 1);
    linhas_ = pesquisa_.Carregadas();
    endInsertRows();
}

QTableView* CriarGradeProdutos(QWidget* pai, TModeloProdutos* modelo) {
    auto* grade = new QTableView(pai);
    grade->setObjectName("DBGrdProdutos");
    // The model goes in before any column width is set, since the header has no columns to size
    // until then.
    grade->setModel(modelo);
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->setSelectionMode(QAbstractItemView::SingleSelection);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->verticalHeader()->setDefaultSectionSize(20);
    grade->setColumnWidth(0, 300);
    // A 13-digit code shows whole.
    const int largCodigo = grade->fontMetrics().horizontalAdvance("78910001001039") + 16;
    // Code columns are found by their title, so a window that names one differently keeps the
    // default width. The maximum only ever widens a column.
    for (int c = 0; c < modelo->columnCount(); ++c)
        if (modelo->headerData(c, Qt::Horizontal, Qt::DisplayRole)
                .toString()
                .startsWith(QString::fromUtf8("Código")))
            grade->setColumnWidth(c, std::max(grade->columnWidth(c), largCodigo));
    grade->setAccessibleName("Produtos encontrados");
    return grade;
}

}  // namespace zorv
