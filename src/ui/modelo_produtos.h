// The grid model of the product and price windows: the rows of a paged name search, fetched
// a page at a time as the grid scrolls, in the columns each window chooses.
#pragma once

#include <QAbstractTableModel>
#include <QTableView>
#include <vector>

#include "dados/pesquisa_nome.h"

namespace zorv {

enum class ColunaProduto { Nome, Unidade, Vista, Prazo, Codigo1, Codigo2, AliqEcf, AliqIcms };

struct ColunaGrade {
    const char* titulo;
    ColunaProduto campo;
};

class TModeloProdutos : public QAbstractTableModel {
    Q_OBJECT

  public:
    TModeloProdutos(TPesquisaNome& pesquisa, std::vector<ColunaGrade> colunas,
                    QObject* parent = nullptr);

    // Shows the search as it now is (after it was opened or closed).
    void Recarregar();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

  private:
    TPesquisaNome& pesquisa_;
    std::vector<ColunaGrade> colunas_;
    int linhas_ = 0;
};

// The read-only, whole-row product grid of the product and price windows over `modelo`.
QTableView* CriarGradeProdutos(QWidget* pai, TModeloProdutos* modelo);

}  // namespace zorv
