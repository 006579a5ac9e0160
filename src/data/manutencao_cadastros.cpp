/*
 * Runs the bulk actions on the registries: importing products from a text file, emptying a table,
 * counting the products and giving them new codes. Import and recoding work in batches, each in a
 * transaction held by Lotes, so a long run that fails keeps the rows written before the failure.
 * Their prepared statements write to PR behind the back of the open TbProdutos, which is why it is
 * refreshed when the loop ends and also when it fails. Recoding starts the product counter again
 * from zero and stores it once per batch.
 */
#include "data/manutencao_cadastros.h"

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "core/system_error_text.h"
#include "data/dm1.h"
#include "data/indice_nomes.h"
#include "data/product_code.h"
#include "data/registro75.h"

namespace zorv {
namespace {

// Loads the whole file before anything is written, so a file that cannot be read changes nothing
// in the database. Binary mode leaves the bytes as they are, and a trailing '\r' is cut, so CRLF
// and LF files give the same lines.
std::vector<std::string> LerLinhas(const std::string& arquivo) {
    std::ifstream in(arquivo, std::ios::binary);
    if (!in) {
        // Copied at once, because building the message could change errno.
        int erro = errno;
        throw std::runtime_error("Não foi possível abrir o arquivo \"" + arquivo +
                                 "\": " + SystemErrorText(erro));
    }
    std::vector<std::string> linhas;
    std::string linha;
    while (std::getline(in, linha)) {
        if (!linha.empty() && linha.back() == '\r') linha.pop_back();
        linhas.push_back(std::move(linha));
    }
    // The loop ends both at the end of the file and on a read error; only bad() tells a truncated
    // read from a complete one.
    if (in.bad()) {
        int erro = errno;
        throw std::runtime_error("Erro ao ler o arquivo \"" + arquivo +
                                 "\": " + SystemErrorText(erro));
    }
    return linhas;
}

// One transaction per batch of rows. A failure commits what the batch already wrote (the
// engine undid only the failing statement) and travels on. With `semIndice` the file's name
// index is not kept row by row: the batch's new rows are indexed in one pass at its end.
class Lotes {
  public:
    // The suspension of the name index applies to the database file only: on a server semIndice_
    // is false whatever the caller asked.
    explicit Lotes(TDatabase& database, bool semIndice = false)
        : database_(database), semIndice_(semIndice && !database.Motor().Servidor()) {}
    // Reached with the batch still open only when Concluir did not get through, as when an
    // exception leaves ApagarTodosRegistros. The suspension ends before the rollback.
    ~Lotes() {
        suspensao_.reset();
        if (aberto_ && database_.InTransaction()) database_.Rollback();
    }

    // Does nothing when a batch is open, so callers may call it for each row and the transaction
    // starts at the first one that needs it.
    void Iniciar() {
        if (aberto_) return;
        database_.StartTransaction(true);
        aberto_ = true;
        if (semIndice_) suspensao_ = std::make_unique<SuspensaoIndiceNomes>(database_.Handle());
    }
    // Retomar comes before the commit, so the index entries and the rows they belong to are stored
    // together.
    void Concluir() {
        if (!aberto_) return;
        if (suspensao_) suspensao_->Retomar();
        suspensao_.reset();
        aberto_ = false;
        if (database_.InTransaction()) database_.Commit();
    }
    // The table emptied inside the batch: its name index is emptied with it.
    void EsvaziarIndice() {
        if (suspensao_) suspensao_->EsvaziarJunto();
    }
    // After a failed row: keep the rows before it.
    void ManterAnteriores() {
        try {
            Concluir();
        } catch (const EDatabaseError&) {
            // The error that stopped the action is the one to report.
        }
    }

  private:
    TDatabase& database_;
    bool semIndice_;
    bool aberto_ = false;
    std::unique_ptr<SuspensaoIndiceNomes> suspensao_;
};

// Writes through the dataset inside the open transaction, so the counter commits together with the
// codes taken from it.
void GuardarContador(TTable& cd, int64_t valor) {
    cd.Edit();
    cd.FieldByName("CODIGO_PRODUTO").SetAsInteger(valor);
    cd.Post();
}

}  // namespace

// Adds a product for each register 75 line whose name is not in PR yet; names already there keep
// their data. Progress and batches count file lines, including those skipped, so the bar reaches
// the total even when nothing is imported.
ResultadoImportacao ImportarRegistro75(TDM1& dm, const std::string& arquivo,
                                       const ProgressoManutencao& progresso) {
    std::vector<std::string> linhas = LerLinhas(arquivo);
    ResultadoImportacao resultado;
    resultado.linhas = static_cast<int64_t>(linhas.size());
    if (progresso) progresso(0, resultado.linhas);

    dm.TbProdutos.Open();
    dm.PrepararProximosCodigos();
    TMotorBanco& motor = dm.ABSDatabase1.Motor();
    auto existeComando = motor.Preparar("SELECT 1 FROM PR WHERE NOME = ? LIMIT 1");
    auto inserirComando = motor.Preparar(
        "INSERT INTO PR (CODIGO1, NOME, UNIDADE, ALIQ_ECF, IMPRIME, PRCO_VSTA, "
        "PRCO_PRZO, ALIQ_ICMS) VALUES (?, ?, ?, ?, '', 0, 0, 0)");
    TComandoBanco& existe = *existeComando;
    TComandoBanco& inserir = *inserirComando;
    Lotes lotes(dm.ABSDatabase1, true);
    int64_t feitas = 0;
    try {
        for (const std::string& linha : linhas) {
            if (++feitas % kLinhasPorLote == 0) lotes.Concluir();
            if (progresso && feitas % kLinhasPorAviso == 0) progresso(feitas, resultado.linhas);
            const std::optional<ProdutoRegistro75> produto = LerRegistro75(linha);
            if (!produto) continue;
            lotes.Iniciar();
            existe.BindText(1, produto->nome);
            // The query also sees rows inserted earlier in this run, so a name repeated in the
            // file is stored once.
            bool jaExiste = existe.Step();
            existe.Reset();
            if (jaExiste) continue;
            // A code is asked for only after the name proved new, so skipped lines take none.
            inserir.BindText(1, dm.CalcularCodigo());
            inserir.BindText(2, produto->nome);
            inserir.BindText(3, produto->unidade);
            inserir.BindText(4, dm.Configuracao.AliqPadrECF);
            inserir.Step();
            inserir.Reset();
            ++resultado.importados;
        }
        lotes.Concluir();
    } catch (...) {
        // The failed insert is reset before ManterAnteriores commits the rows that came before it.
        inserir.Reset();
        lotes.ManterAnteriores();
        dm.TbProdutos.Refresh();
        throw;
    }
    if (progresso) progresso(resultado.linhas, resultado.linhas);
    dm.TbProdutos.Refresh();
    return resultado;
}

// Empties one table in a single transaction. There is no catch here: an error leaves through the
// destructor of Lotes, which rolls back, so the table is emptied whole or not at all. An edit in
// progress is cancelled first, and only PR has a name index to suspend.
void ApagarTodosRegistros(TDM1& dm, TTable& tabela) {
    tabela.Open();
    if (tabela.State() != TDataSetState::dsBrowse) tabela.Cancel();
    TMotorBanco& motor = dm.ABSDatabase1.Motor();
    const bool produtos = tabela.TableName() == "PR";
    Lotes lote(dm.ABSDatabase1, produtos);
    lote.Iniciar();
    motor.Executar("DELETE FROM " + motor.Nome(tabela.TableName()));
    // The name index goes with the products at once, not row by row.
    lote.EsvaziarIndice();
    lote.Concluir();
    tabela.First();
}

int64_t ContarProdutos(TDM1& dm) {
    dm.TbProdutos.Open();
    return dm.TbProdutos.RecordCount();
}

std::string MensagemContagemProdutos(int64_t quantidade) {
    return "Itens cadastrados até agora: " + std::to_string(quantidade);
}

// Gives the products new codes in row id order, from counter 1 upwards. A renumbered row may for a
// while share its code with a row not reached yet; the PR_CODIGO1 index accepts this because it is
// not unique.
void RecodificarProdutos(TDM1& dm, const ProgressoManutencao& progresso) {
    dm.TbProdutos.Open();
    int64_t total = dm.TbProdutos.RecordCount();
    if (progresso) progresso(0, total);
    TMotorBanco& motor = dm.ABSDatabase1.Motor();
    auto seguinteComando =
        motor.Preparar("SELECT rowid FROM PR WHERE rowid > ? ORDER BY rowid LIMIT ?");
    auto gravarComando = motor.Preparar("UPDATE PR SET CODIGO1 = ? WHERE rowid = ?");
    TComandoBanco& seguinte = *seguinteComando;
    TComandoBanco& gravar = *gravarComando;
    Lotes lotes(dm.ABSDatabase1);
    // Each batch resumes after the last row id done; starting from the lowest int64 lets negative
    // row ids in too.
    int64_t feitas = 0, ultimo = std::numeric_limits<int64_t>::min();
    try {
        lotes.Iniciar();
        dm.PrepararProximosCodigos();
        TTable& cd = dm.TbProximosCodigos;
        cd.Refresh();
        GuardarContador(cd, 0);
        for (;;) {
            lotes.Iniciar();
            // The ids are collected and the SELECT is reset before the updates begin, so no read
            // is open on PR while its rows change.
            std::vector<int64_t> lote;
            seguinte.BindInt(1, ultimo);
            seguinte.BindInt(2, kLinhasPorLote);
            while (seguinte.Step()) lote.push_back(seguinte.ColumnInt(0));
            seguinte.Reset();
            if (lote.empty()) break;
            // The batch holds the write lock, so the counter is read once and stored once.
            TField& contador = cd.FieldByName("CODIGO_PRODUTO");
            cd.Refresh();
            int64_t numero = contador.AsInteger();
            for (int64_t id : lote) {
                std::string codigo;
                // Numbers whose code does not come out 13 characters long are passed over. With
                // the counter at 0 and three rows whose codes all fit, the rows take 1, 2 and 3,
                // and 3 is stored after the batch.
                while (codigo.size() != 13 && numero < kMaiorContadorCodigo)
                    codigo = CalcularDV(CorpoCodigoInterno(++numero));
                if (codigo.size() != 13) {
                    GuardarContador(cd, numero);
                    codigo = dm.CalcularCodigo();  // at the limit: its message, and the end
                }
                gravar.BindText(1, codigo);
                gravar.BindInt(2, id);
                gravar.Step();
                gravar.Reset();
                ultimo = id;
                // The total was counted before the first batch; max keeps it from falling below
                // the rows done if products were added since.
                if (progresso && ++feitas % kLinhasPorAviso == 0)
                    progresso(feitas, std::max(total, feitas));
            }
            GuardarContador(cd, numero);
            lotes.Concluir();
        }
        // Closes the transaction opened for the empty last batch. With no products at all, this is
        // the commit that stores the counter set to zero.
        lotes.Concluir();
        if (progresso) progresso(feitas, std::max(total, feitas));
    } catch (...) {
        gravar.Reset();
        lotes.ManterAnteriores();
        dm.TbProdutos.Refresh();
        throw;
    }
    dm.TbProdutos.Refresh();
}

}  // namespace zorv
