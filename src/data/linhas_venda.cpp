#include "data/linhas_venda.h"

#include "data/dm1.h"

namespace zorv {

TLinhasVendaPendentes::TLinhasVendaPendentes(TDM1& dm, const std::string& usuario,
                                             TDateTime momento,
                                             const std::vector<TLinhaVenda>& linhas)
    : dm_(dm), usuario_(usuario), momento_(momento), linhas_(linhas) {
    Gravar();
}

void TLinhasVendaPendentes::Gravar() {
    TTable& vd = dm_.TbVendas;
    if (!vd.Active()) vd.Open();
    dm_.ABSDatabase1.StartTransaction(true);
    aberta_ = true;
    try {
        for (const TLinhaVenda& linha : linhas_) {
            vd.Append();
            vd.FieldByName("USUARIO").SetAsString(usuario_);
            vd.FieldByName("DATA").SetAsDateTime(momento_);
            vd.FieldByName("HORA").SetAsDateTime(momento_);
            vd.FieldByName("CODIGO1").SetAsString(linha.Codigo1);
            vd.FieldByName("CODIGO2").SetAsString("");
            vd.FieldByName("NOME").SetAsString(linha.Nome);
            vd.FieldByName("UNIDADE").SetAsString(linha.Unidade);
            vd.FieldByName("QTDE").SetAsString(linha.Qtde);
            vd.FieldByName("PRCO_UNTR").SetAsString(linha.PrcoUntr);
            vd.FieldByName("PRCO_TOTL").SetAsString(linha.PrcoTotl);
            vd.Post();
        }
    } catch (...) {
        // The row that failed is not left half-typed in the table, and the transaction goes
        // even when the connection went with it; the failure reported is the first one.
        try {
            vd.Cancel();
        } catch (const std::exception&) {
        }
        try {
            Desfazer();
        } catch (const std::exception&) {
        }
        throw;
    }
}

TLinhasVendaPendentes::~TLinhasVendaPendentes() {
    try {
        Desfazer();
    } catch (...) {  // a destructor reports nothing; the engine drops the rows on close
    }
}

void TLinhasVendaPendentes::Confirmar() {
    if (!aberta_) return;
    aberta_ = false;
    try {
        dm_.ABSDatabase1.Commit();
    } catch (const EConexaoPerdida&) {
        // Nothing of the sale is stored: written once more on a new connection.
        Gravar();
        aberta_ = false;
        dm_.ABSDatabase1.Commit();
    }
}

void TLinhasVendaPendentes::Desfazer() {
    if (!aberta_) return;
    aberta_ = false;
    dm_.ABSDatabase1.Rollback();
    // The table's current row may have been one of those taken back.
    TTable& vd = dm_.TbVendas;
    if (vd.Active()) {
        vd.Close();
        vd.Open();
    }
}

}  // namespace zorv
