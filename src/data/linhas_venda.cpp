#include "data/linhas_venda.h"

#include "data/dm1.h"
#include "data/sql_statement.h"

namespace zorv {
namespace {

// One transaction of our own, or a part of the caller's.
class Transacao {
  public:
    explicit Transacao(TDatabase& db) : db_(db), propria_(!db.InTransaction()) {
        if (propria_) db_.StartTransaction(true);
    }
    ~Transacao() {
        if (propria_ && !confirmada_) {
            try {
                db_.Rollback();
            } catch (...) {  // the error that brought us here is the one to report
            }
        }
    }
    void Confirmar() {
        if (propria_) db_.Commit();
        confirmada_ = true;
    }

  private:
    TDatabase& db_;
    bool propria_;
    bool confirmada_ = false;
};

}  // namespace

std::vector<int64_t> GravarLinhasVenda(TDM1& dm, const std::string& usuario, TDateTime momento,
                                       const std::vector<TLinhaVenda>& linhas) {
    TTable& vd = dm.TbVendas;
    if (!vd.Active()) vd.Open();
    std::vector<int64_t> ids;
    Transacao transacao(dm.ABSDatabase1);
    try {
        for (const TLinhaVenda& linha : linhas) {
            vd.Append();
            vd.FieldByName("USUARIO").SetAsString(usuario);
            vd.FieldByName("DATA").SetAsDateTime(momento);
            vd.FieldByName("HORA").SetAsDateTime(momento);
            vd.FieldByName("CODIGO1").SetAsString(linha.Codigo1);
            vd.FieldByName("CODIGO2").SetAsString("");
            vd.FieldByName("NOME").SetAsString(linha.Nome);
            vd.FieldByName("UNIDADE").SetAsString(linha.Unidade);
            vd.FieldByName("QTDE").SetAsString(linha.Qtde);
            vd.FieldByName("PRCO_UNTR").SetAsString(linha.PrcoUntr);
            vd.FieldByName("PRCO_TOTL").SetAsString(linha.PrcoTotl);
            vd.Post();
            ids.push_back(vd.RowId());
        }
        transacao.Confirmar();
    } catch (...) {
        vd.Cancel();  // the row that failed is not left half-typed in the table
        throw;
    }
    return ids;
}

void ApagarLinhasVenda(TDM1& dm, const std::vector<int64_t>& ids) {
    if (ids.empty()) return;
    TDatabase& db = dm.ABSDatabase1;
    {
        Transacao transacao(db);
        sql::Statement apagar(db.Handle(), "DELETE FROM VD WHERE rowid = ?");
        for (int64_t id : ids) {
            apagar.BindInt(1, id);
            apagar.Step();
            apagar.Reset();
        }
        transacao.Confirmar();
    }
    // The table's current row may have been one of them.
    TTable& vd = dm.TbVendas;
    if (vd.Active()) {
        vd.Close();
        vd.Open();
    }
}

}  // namespace zorv
