#include "dados/database.h"

#include <algorithm>
#include <filesystem>

#include "dados/construtor_indice_nomes.h"
#include "engines/data_set.h"
#include "dados/indice_nomes.h"
#include "engines/motor_postgres.h"
#include "engines/motor_sqlcipher.h"
#include "dados/schema.h"
#include "dados/schema_servidor.h"
#include "dados/session.h"
#include "engines/sql_statement.h"
#include "engines/text_functions.h"

namespace zorv {
namespace {

constexpr int kBusyTimeoutSingleMs = 3000;
constexpr int kBusyTimeoutSharedMs = 15000;
constexpr int kCachePaginasKiB = -65536;  // negative: KiB, here 64 MiB

}  // namespace

// The rollback journal in every mode: the write-ahead log keeps its index in shared memory
// that only processes of one machine see, so it must not be used on a file shared over the
// network. A file left in write-ahead mode is switched back, which needs it to be open here
// alone.
void TDatabase::UseRollbackJournal(sqlite3* db) const {
    std::string mode;
    try {
        sql::Statement journal(db, "PRAGMA journal_mode=DELETE");
        if (journal.Step()) mode = journal.ColumnText(0);
    } catch (const EDatabaseError& e) {
        throw EDatabaseError("Não foi possível abrir o banco de dados \"" + fileName_ +
                             "\" com o diário de transações: " + e.what());
    }
    if (mode == "delete") return;
    throw EDatabaseError("Não foi possível abrir o banco de dados \"" + fileName_ +
                         "\": ele está no modo WAL e aberto por outro programa. Feche os outros "
                         "programas que o usam e abra-o de novo.");
}

TDatabase::TDatabase(TSession* session) : session_(session) {
    if (session_) session_->databases_.push_back(this);
}

TDatabase::~TDatabase() {
    Close();
    if (session_) std::erase(session_->databases_, this);
}

void TDatabase::CheckDisconnected(const char* what) const {
    if (Connected())
        throw EDatabaseError(std::string("Não é possível alterar ") + what +
                             " com o banco de dados conectado");
}

void TDatabase::SetDatabaseFileName(const std::string& fileName) {
    if (fileName == fileName_) return;
    CheckDisconnected("o arquivo do banco de dados");
    fileName_ = fileName;
}

void TDatabase::SetPassword(const std::string& password) {
    if (password == password_) return;
    CheckDisconnected("a senha do banco de dados");
    password_ = password;
}

void TDatabase::SetMultiUser(bool multiUser) {
    if (multiUser == multiUser_) return;
    CheckDisconnected("o modo multiusuário");
    multiUser_ = multiUser;
}

void TDatabase::SetServidor(const std::optional<TServidorBanco>& servidor) {
    if (servidor == servidor_) return;
    CheckDisconnected("o servidor do banco de dados");
    servidor_ = servidor;
}

void TDatabase::Open() {
    if (Connected()) return;
    if (session_ && !session_->Active()) session_->Open();
    if (BeforeConnect) BeforeConnect(*this);
    if (!servidor_) return OpenFile();
    auto motor = std::make_unique<TMotorPostgres>(*servidor_);
    GarantirEsquemaServidor(*motor);
    motor_ = std::move(motor);
}

void TDatabase::OpenFile() {
    if (fileName_.empty()) throw EDatabaseError("Arquivo do banco de dados não informado");
    std::error_code ec;
    if (!std::filesystem::is_regular_file(fileName_, ec))
        throw EDatabaseError("Arquivo do banco de dados não encontrado: \"" + fileName_ + "\"");
    if (password_.empty())
        throw EDatabaseError("Senha do banco de dados não informada para \"" + fileName_ + "\"");

    sql::Connection connection(sql::OpenKeyed(fileName_, password_, false));
    sqlite3* db = connection.get();
    if (sqlite3_busy_timeout(db, multiUser_ ? kBusyTimeoutSharedMs : kBusyTimeoutSingleMs) !=
        SQLITE_OK)
        sql::Fail(db, "Não foi possível definir a espera por bloqueios de \"" + fileName_ + "\"");
    // The first read decrypts the first page: a wrong password or a foreign file fails here.
    int32_t applicationId = 0;
    try {
        sql::Statement check(db, "PRAGMA application_id");
        check.Step();
        applicationId = static_cast<int32_t>(check.ColumnInt(0));
        sql::Statement schema(db, "SELECT count(*) FROM sqlite_master");
        schema.Step();
    } catch (const EDatabaseError&) {
        throw EDatabaseError("Não foi possível abrir o banco de dados \"" + fileName_ +
                             "\": a senha está incorreta ou o arquivo não é um banco de dados "
                             "deste programa");
    }
    if (ApplicationId != 0 && applicationId != ApplicationId)
        throw EDatabaseError("O arquivo \"" + fileName_ +
                             "\" não é um banco de dados deste programa");
    UseRollbackJournal(db);
    // The engine's default 2 MB page cache would decrypt the name index again on every
    // search of a large registry.
    sql::Exec(db, "PRAGMA cache_size = " + std::to_string(kCachePaginasKiB));
    RegisterTextFunctions(db);
    if (applicationId == kIdAplicacaoBanco) GarantirEsquemaArquivo(db);
    motor_ = std::make_unique<TMotorSqlcipher>(db);
    db_ = connection.Release();
    IniciarIndiceNomes();
}

// A file without a complete name index (another tool wrote it or wrote rows since, an older
// version of the program, a compacted copy) gets it in the background; the searches do
// without it meanwhile.
void TDatabase::IniciarIndiceNomes() {
    try {
        // Rows renumbered by another tool leave the index pointing at other rows: the
        // searches stop using it at once.
        ConferirIndiceNomes(db_);
        if (!ConstruirIndiceNomes || LerEstadoIndiceNomes(db_).Completo()) return;
    } catch (const EDatabaseError&) {
        return;  // no products table: nothing to index
    }
    AvisarIndiceNomes();
}

void TDatabase::AvisarIndiceNomes() {
    if (!ConstruirIndiceNomes || !db_) return;
    if (construtorIndice_ && !construtorIndice_->Terminado()) return construtorIndice_->Avisar();
    // A worker stopped by a lasting failure is not started again on every keystroke.
    if (construtorIndice_ && !construtorIndice_->Erro().empty()) return;
    construtorIndice_ = std::make_unique<ConstrutorIndiceNomes>(
        fileName_, password_, multiUser_ ? kBusyTimeoutSharedMs : kBusyTimeoutSingleMs);
}

void TDatabase::Close() {
    if (!Connected()) return;
    construtorIndice_.reset();  // stops after its batch in progress
    for (TDataSet* dataSet : std::vector<TDataSet*>(dataSets_)) dataSet->Close();
    motor_.reset();  // takes back an open transaction
    db_ = nullptr;
}

TMotorBanco& TDatabase::Motor() {
    Open();
    return *motor_;
}

sqlite3* TDatabase::Handle() {
    Open();
    if (!db_) throw EDatabaseError("Operação disponível apenas no arquivo do banco de dados");
    return db_;
}

void TDatabase::StartTransaction(bool immediate) {
    Motor().IniciarTransacao(immediate);
}

void TDatabase::Commit() {
    if (!InTransaction()) throw EDatabaseError("Nenhuma transação em andamento");
    motor_->Confirmar();
}

void TDatabase::Rollback() {
    if (!InTransaction()) return;
    motor_->Desfazer();
}

bool TDatabase::InTransaction() const {
    return motor_ && motor_->EmTransacao();
}

void TDatabase::RegisterDataSet(TDataSet* dataSet) {
    dataSets_.push_back(dataSet);
}

void TDatabase::UnregisterDataSet(TDataSet* dataSet) {
    std::erase(dataSets_, dataSet);
}

}  // namespace zorv
