/*
 * Stores a sale as one header row in VC plus its lines in VD, written in a single transaction, and
 * later changes the header's state or removes both. When the till has a journal open, each public
 * operation on stored sales also decides between journal and database: negative ids belong to the
 * journal, and a server that does not answer diverts most writes to it. A sale is first stored as
 * being printed, and the id returned then is what marks it printed or cancelled, or deletes it.
 * The random key identifies the same sale in both places.
 */
#include "dados/registro_venda.h"

#include <openssl/rand.h>

#include "core/hexadecimal.h"
#include "dados/diario_servidor.h"
#include "dados/diario_vendas.h"
#include "dados/dm1.h"

namespace zorv {
namespace {

constexpr char kSqlInserirVenda[] =
    "INSERT INTO VC (ID, DATA, USUARIO, CNPJ_CPF, FORMA_PAGTO, FORMA_PAGTO_NOME, TOTAL_BRUTO, "
    "DESCONTO, TOTAL_LIQU, VALOR_PAGO, TROCO, DOCUMENTO, COO, CCF, NUM_SERIE, SITUACAO, CHAVE) "
    "VALUES (:ID, :DATA, :USUARIO, :CNPJ_CPF, :FORMA_PAGTO, :FORMA_PAGTO_NOME, :TOTAL_BRUTO, "
    ":DESCONTO, :TOTAL_LIQU, :VALOR_PAGO, :TROCO, :DOCUMENTO, :COO, :CCF, :NUM_SERIE, "
    ":SITUACAO, :CHAVE)";
// The trailing space matters, since callers append their WHERE clause directly. LerLinha reads
// every column listed here by name, so the two must change together.
constexpr char kSqlColunasVenda[] =
    "SELECT ID, CHAVE, DATA, USUARIO, CNPJ_CPF, FORMA_PAGTO, FORMA_PAGTO_NOME, TOTAL_BRUTO, "
    "DESCONTO, TOTAL_LIQU, VALOR_PAGO, TROCO, DOCUMENTO, COO, CCF, NUM_SERIE, SITUACAO FROM VC ";

// Runs `acao` in a transaction of its own, committed at the end and undone on any failure.
template <class Acao>
void EmTransacao(TDM1& dm, Acao&& acao) {
    TDatabase& db = dm.ABSDatabase1;
    db.StartTransaction(true);
    try {
        acao();
        db.Commit();
    } catch (...) {
        try {
            // A failed Commit may already have ended the transaction, hence the test before
            // undoing it.
            if (db.InTransaction()) db.Rollback();
        } catch (const std::exception&) {  // the first failure is the one reported
        }
        // With the inner handler finished, this rethrows the first exception with its own type,
        // which the callers need to recognise EServidorInacessivel.
        throw;
    }
}

int Executar(TDM1& dm, const std::string& sql, const std::function<void(TQuery&)>& parametros) {
    TQuery q(dm.ABSDatabase1, "QuVendas");
    q.SetSQL(sql);
    // The values must be set after SetSQL, which clears every parameter.
    parametros(q);
    q.ExecSQL();
    return q.RowsAffected();
}

// The next id, drawn while this transaction holds the table against the other tills: the
// file's write lock is already taken; the server locks the table for writers until the commit.
int64_t ProximoId(TDM1& dm) {
    TMotorBanco& motor = dm.ABSDatabase1.Motor();
    if (motor.Servidor())
        motor.Executar("LOCK TABLE " + motor.Nome("VC") + " IN SHARE ROW EXCLUSIVE MODE");
    auto maior = motor.Preparar("SELECT COALESCE(MAX(ID), 0) FROM VC");
    // An empty table gives 0 and so id 1; a highest id of 41 gives 42. Deleting the newest sale
    // frees its id for the next one, which is why its VD lines must not stay behind.
    return maior->Step() ? maior->ColumnInt(0) + 1 : 1;
}

// Must run inside the caller's transaction and after venda.Id is set, as each line points to its
// header through VC_ID. It writes through the shared TbVendas, opening it if needed and leaving it
// open. Lines already posted when a later one fails are undone by the transaction, not here.
void GravarLinhas(TDM1& dm, const TVendaRegistro& venda, const std::vector<TLinhaVenda>& linhas) {
    TTable& vd = dm.TbVendas;
    if (!vd.Active()) vd.Open();
    try {
        for (const TLinhaVenda& linha : linhas) {
            vd.Append();
            vd.FieldByName("USUARIO").SetAsString(venda.Usuario);
            vd.FieldByName("DATA").SetAsDateTime(venda.Data);
            vd.FieldByName("HORA").SetAsDateTime(venda.Data);
            vd.FieldByName("CODIGO1").SetAsString(linha.Codigo1);
            vd.FieldByName("CODIGO2").SetAsString("");
            vd.FieldByName("NOME").SetAsString(linha.Nome);
            vd.FieldByName("UNIDADE").SetAsString(linha.Unidade);
            vd.FieldByName("QTDE").SetAsString(linha.Qtde);
            vd.FieldByName("PRCO_UNTR").SetAsString(linha.PrcoUntr);
            vd.FieldByName("PRCO_TOTL").SetAsString(linha.PrcoTotl);
            vd.FieldByName("VC_ID").SetAsInteger(venda.Id);
            vd.Post();
        }
    } catch (...) {
        // The row that failed is not left half-typed in the table.
        try {
            vd.Cancel();
        } catch (const std::exception&) {
        }
        throw;
    }
}

// The table's current row may be one that a rollback or a delete took away.
void ReabrirVD(TDM1& dm) {
    // A closed table is left closed. Errors stay inside because GravarVendaComoEsta calls this
    // while handling another exception, which a new one would replace.
    TTable& vd = dm.TbVendas;
    if (!vd.Active()) return;
    try {
        vd.Close();
        vd.Open();
    } catch (const std::exception&) {  // opened again on demand by its next user
    }
}

TVendaRegistro LerLinha(TQuery& q) {
    TVendaRegistro v;
    v.Id = q.FieldByName("ID").AsInteger();
    v.Chave = q.FieldByName("CHAVE").AsString();
    v.Data = q.FieldByName("DATA").AsDateTime();
    v.Usuario = q.FieldByName("USUARIO").AsString();
    v.CNPJCPF = q.FieldByName("CNPJ_CPF").AsString();
    v.FormaPagto = q.FieldByName("FORMA_PAGTO").AsString();
    v.FormaPagtoNome = q.FieldByName("FORMA_PAGTO_NOME").AsString();
    v.TotalBruto = q.FieldByName("TOTAL_BRUTO").AsFloat();
    v.Desconto = q.FieldByName("DESCONTO").AsFloat();
    v.TotalLiqu = q.FieldByName("TOTAL_LIQU").AsFloat();
    v.ValorPago = q.FieldByName("VALOR_PAGO").AsFloat();
    v.Troco = q.FieldByName("TROCO").AsFloat();
    v.Documento = q.FieldByName("DOCUMENTO").AsString();
    v.COO = q.FieldByName("COO").AsInteger();
    v.CCF = q.FieldByName("CCF").AsInteger();
    v.NumSerie = q.FieldByName("NUM_SERIE").AsString();
    v.Situacao = q.FieldByName("SITUACAO").AsString();
    return v;
}

// Declared early because the public functions call them ahead of their definitions further down.
std::vector<TVendaRegistro> VendasImprimindoNoBanco(TDM1& dm, const std::string& numSerie);
bool LerVendaNoBanco(TDM1& dm, const std::string& chave, TVendaRegistro& venda);

// The till's journal, when open and not being sent itself.
TDiarioVendas* Diario(TDM1& dm) {
    TDiarioVendas* diario = dm.DiarioVendas.get();
    // While the journal is being sent this gives null, so calls made meanwhile go straight to the
    // database, and an unanswered server reaches their caller instead of adding to the journal.
    return diario && !diario->Enviando ? diario : nullptr;
}

// A state of the sale `id`: in the journal when it is a journal sale or the server does not
// answer; on the server otherwise.
void MudarSituacao(TDM1& dm, int64_t id, const std::string& situacao, int64_t coo, int64_t ccf,
                   const std::function<void()>& noServidor) {
    // An id of -3 goes to the journal without trying the server. An id of 57 runs `noServidor`
    // first and is noted in the journal, under the same 57, only if the server does not answer.
    // Other errors pass through, since the server did reply and refused.
    TDiarioVendas* diario = Diario(dm);
    if (diario && id < 0) return diario->MudarSituacao(id, situacao, coo, ccf);
    try {
        noServidor();
    } catch (const EServidorInacessivel&) {
        if (!diario) throw;
        diario->MudarSituacao(id, situacao, coo, ccf);
    }
}

}  // namespace

std::string NovaChaveVenda() {
    unsigned char bytes[16];
    // RAND_bytes returns 1 only on success; any other result throws, so a key is never built from
    // unfilled bytes. The 16 bytes become 32 hexadecimal digits.
    if (RAND_bytes(bytes, sizeof bytes) != 1)
        throw EDatabaseError("Não foi possível gerar a chave da venda");
    return Hexadecimal(std::string_view(reinterpret_cast<const char*>(bytes), sizeof bytes),
                       CaixaHex::Minuscula);
}

int64_t GravarVendaImprimindo(TDM1& dm, TVendaRegistro& venda,
                              const std::vector<TLinhaVenda>& linhas) {
    // Replaces whatever state the caller had set; GravarVendaComoEsta keeps the given one.
    venda.Situacao = kSituacaoImprimindo;
    TDiarioVendas* diario = Diario(dm);
    if (!diario) return GravarVendaComoEsta(dm, venda, linhas);
    // The key is needed before the journal can take the sale, because that path may skip
    // GravarVendaComoEsta. Both attempts then carry the same key.
    if (venda.Chave.empty()) venda.Chave = NovaChaveVenda();
    // The sales waiting go first, so the server takes them in the order they were made.
    EnviarDiarioSeServidorResponde(dm);
    // If older sales are still waiting, this one queues behind them; writing it to the database
    // now would put it ahead of them.
    if (!diario->Vazio()) return diario->Gravar(venda, linhas);
    try {
        return GravarVendaComoEsta(dm, venda, linhas);
    } catch (const EServidorInacessivel&) {
        // Not refused, unanswered: kept on this till until the server is back. A commit whose
        // answer was lost is found by its key when the journal is sent.
        return diario->Gravar(venda, linhas);
    }
}

// Writes to the database only, keeping the sale's state and any key it already has. On failure
// nothing of the sale remains stored, yet `venda` may keep the key and id it was given here.
int64_t GravarVendaComoEsta(TDM1& dm, TVendaRegistro& venda,
                            const std::vector<TLinhaVenda>& linhas) {
    if (venda.Chave.empty()) venda.Chave = NovaChaveVenda();
    try {
        EmTransacao(dm, [&] {
            // The id comes first since both the header and the lines use it, and it is drawn
            // inside the transaction so that no other till can take the same number before the
            // commit.
            venda.Id = ProximoId(dm);
            Executar(dm, kSqlInserirVenda, [&](TQuery& q) {
                q.ParamByName("ID").SetAsInteger(venda.Id);
                q.ParamByName("DATA").SetAsDateTime(venda.Data);
                q.ParamByName("USUARIO").SetAsString(venda.Usuario);
                q.ParamByName("CNPJ_CPF").SetAsString(venda.CNPJCPF);
                q.ParamByName("FORMA_PAGTO").SetAsString(venda.FormaPagto);
                q.ParamByName("FORMA_PAGTO_NOME").SetAsString(venda.FormaPagtoNome);
                q.ParamByName("TOTAL_BRUTO").SetAsFloat(venda.TotalBruto);
                q.ParamByName("DESCONTO").SetAsFloat(venda.Desconto);
                q.ParamByName("TOTAL_LIQU").SetAsFloat(venda.TotalLiqu);
                q.ParamByName("VALOR_PAGO").SetAsFloat(venda.ValorPago);
                q.ParamByName("TROCO").SetAsFloat(venda.Troco);
                q.ParamByName("DOCUMENTO").SetAsString(venda.Documento);
                // Zero or less means no number and is stored as null, which no comparison with a
                // COO matches. Clear is still required: a parameter never mentioned would make the
                // run throw.
                if (venda.COO > 0)
                    q.ParamByName("COO").SetAsInteger(venda.COO);
                else
                    q.ParamByName("COO").Clear();
                if (venda.CCF > 0)
                    q.ParamByName("CCF").SetAsInteger(venda.CCF);
                else
                    q.ParamByName("CCF").Clear();
                q.ParamByName("NUM_SERIE").SetAsString(venda.NumSerie);
                q.ParamByName("SITUACAO").SetAsString(venda.Situacao);
                q.ParamByName("CHAVE").SetAsString(venda.Chave);
            });
            GravarLinhas(dm, venda, linhas);
        });
    } catch (...) {
        // By now the transaction has been undone, so the shared table may stand on a line that no
        // longer exists.
        ReabrirVD(dm);
        throw;
    }
    return venda.Id;
}

// A number of zero or less is bound as null, and COALESCE then keeps the stored one. With coo 152
// and ccf 0, COO becomes 152 and CCF stays as it was.
void MarcarVendaImpressa(TDM1& dm, int64_t id, int64_t coo, int64_t ccf) {
    MudarSituacao(dm, id, kSituacaoImpresso, coo, ccf, [&] {
        Executar(dm,
                 "UPDATE VC SET SITUACAO = :SITUACAO, COO = COALESCE(:COO, COO), "
                 "CCF = COALESCE(:CCF, CCF) WHERE ID = :ID",
                 [&](TQuery& q) {
                     q.ParamByName("SITUACAO").SetAsString(kSituacaoImpresso);
                     if (coo > 0)
                         q.ParamByName("COO").SetAsInteger(coo);
                     else
                         q.ParamByName("COO").Clear();
                     if (ccf > 0)
                         q.ParamByName("CCF").SetAsInteger(ccf);
                     else
                         q.ParamByName("CCF").Clear();
                     q.ParamByName("ID").SetAsInteger(id);
                 });
    });
}

// The zeros tell the journal that no numbers come with this change, and the UPDATE leaves COO and
// CCF alone, so the coupon can still be found by them.
void MarcarVendaCancelada(TDM1& dm, int64_t id) {
    MudarSituacao(dm, id, kSituacaoCancelado, 0, 0, [&] {
        Executar(dm, "UPDATE VC SET SITUACAO = :SITUACAO WHERE ID = :ID", [&](TQuery& q) {
            q.ParamByName("SITUACAO").SetAsString(kSituacaoCancelado);
            q.ParamByName("ID").SetAsInteger(id);
        });
    });
}

void ApagarVenda(TDM1& dm, int64_t id) {
    MudarSituacao(dm, id, kSituacaoApagada, 0, 0, [&] {
        // Both deletes share one transaction, so a header never loses its lines alone. The lines
        // go first, while the header they refer to still exists. In the journal the sale is given
        // the deleted state instead.
        EmTransacao(dm, [&] {
            auto porId = [&](TQuery& q) { q.ParamByName("ID").SetAsInteger(id); };
            Executar(dm, "DELETE FROM VD WHERE VC_ID = :ID", porId);
            Executar(dm, "DELETE FROM VC WHERE ID = :ID", porId);
        });
        // Reached only after the commit, so the table is read again without the deleted lines.
        ReabrirVD(dm);
    });
}

// Finds the coupon by its printed number and the printer's serial number rather than by sale id. A
// match in the journal ends the search; otherwise the result is the number of VC rows changed, 0
// when none matches. An unanswered server is not absorbed here and reaches the caller.
int MarcarCupomCancelado(TDM1& dm, const std::string& numSerie, int64_t coo) {
    TDiarioVendas* diario = Diario(dm);
    const int noDiario = diario ? diario->MarcarCupomCancelado(numSerie, coo) : 0;
    if (noDiario > 0) return noDiario;
    // Without COALESCE a row whose NUM_SERIE is null could never match, as null equals nothing in
    // SQL.
    return Executar(dm,
                    "UPDATE VC SET SITUACAO = :SITUACAO WHERE DOCUMENTO = :DOCUMENTO AND "
                    "COO = :COO AND COALESCE(NUM_SERIE, '') = :NUM_SERIE",
                    [&](TQuery& q) {
                        q.ParamByName("SITUACAO").SetAsString(kSituacaoCancelado);
                        q.ParamByName("DOCUMENTO").SetAsString(kDocumentoCupom);
                        q.ParamByName("COO").SetAsInteger(coo);
                        q.ParamByName("NUM_SERIE").SetAsString(numSerie);
                    });
}

// Database sales come first, in id order, followed by those of the journal. With a journal open,
// an unanswered server leaves only the journal's sales in the list, so an empty result does not
// prove that none are pending.
std::vector<TVendaRegistro> VendasImprimindo(TDM1& dm, const std::string& numSerie) {
    TDiarioVendas* diario = Diario(dm);
    if (!diario) return VendasImprimindoNoBanco(dm, numSerie);
    EnviarDiarioSeServidorResponde(dm);
    std::vector<TVendaRegistro> vendas;
    try {
        vendas = VendasImprimindoNoBanco(dm, numSerie);
    } catch (const EServidorInacessivel&) {  // the server's wait for it to answer again
    }
    for (TVendaRegistro& venda : diario->VendasImprimindo(numSerie))
        vendas.push_back(std::move(venda));
    return vendas;
}

namespace {

std::vector<TVendaRegistro> VendasImprimindoNoBanco(TDM1& dm, const std::string& numSerie) {
    TQuery q(dm.ABSDatabase1, "QuVendas");
    q.SetSQL(std::string(kSqlColunasVenda) +
             "WHERE SITUACAO = :SITUACAO AND DOCUMENTO = :DOCUMENTO AND "
             "COALESCE(NUM_SERIE, '') = :NUM_SERIE ORDER BY ID");
    q.ParamByName("SITUACAO").SetAsString(kSituacaoImprimindo);
    q.ParamByName("DOCUMENTO").SetAsString(kDocumentoCupom);
    q.ParamByName("NUM_SERIE").SetAsString(numSerie);
    q.Open();
    std::vector<TVendaRegistro> vendas;
    for (q.First(); !q.Eof(); q.Next()) vendas.push_back(LerLinha(q));
    return vendas;
}

}  // namespace

// The journal is asked first, so its copy wins when the key is in both places. With a journal
// open, false can mean either that the key is unknown or that the server did not answer.
bool LerVenda(TDM1& dm, const std::string& chave, TVendaRegistro& venda) {
    TDiarioVendas* diario = Diario(dm);
    if (diario && diario->LerVenda(chave, venda)) return true;
    try {
        return LerVendaNoBanco(dm, chave, venda);
    } catch (const EServidorInacessivel&) {
        if (!diario) throw;
        return false;
    }
}

namespace {

bool LerVendaNoBanco(TDM1& dm, const std::string& chave, TVendaRegistro& venda) {
    TQuery q(dm.ABSDatabase1, "QuVendas");
    q.SetSQL(std::string(kSqlColunasVenda) + "WHERE CHAVE = :CHAVE");
    q.ParamByName("CHAVE").SetAsString(chave);
    q.Open();
    // `venda` is left untouched when no row has the key.
    if (q.IsEmpty()) return false;
    venda = LerLinha(q);
    return true;
}

}  // namespace

}  // namespace zorv
