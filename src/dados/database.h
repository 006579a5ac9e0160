// The database object: one encrypted database file, its password and sharing mode, or the
// shared server of several tills; the connection, transactions, and the compacted copy of
// the whole file into a new one. Tables and queries on it connect it on demand, through the
// engine (TMotorBanco) of the one or the other; disconnecting closes them all.
#pragma once

#include "engines/sqlcipher.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engines/database_error.h"
#include "engines/motor_banco.h"
#include "engines/servidor_banco.h"

namespace zorv {

class ConstrutorIndiceNomes;
class TDataSet;
class TSession;

class TDatabase {
  public:
    explicit TDatabase(TSession* session = nullptr);
    ~TDatabase();
    TDatabase(const TDatabase&) = delete;
    TDatabase& operator=(const TDatabase&) = delete;

    std::string DatabaseName;

    // Settings; changing them needs the database disconnected.
    const std::string& DatabaseFileName() const { return fileName_; }
    void SetDatabaseFileName(const std::string& fileName);
    const std::string& Password() const { return password_; }
    void SetPassword(const std::string& password);
    // Shared use by several processes (the file may sit in a network folder): a longer wait
    // for the locks of the others. Every connection uses the rollback journal.
    bool MultiUser() const { return multiUser_; }
    void SetMultiUser(bool multiUser);
    // Kept for the callers that set it; the engine has no server to limit.
    int MaxConnections() const { return maxConnections_; }
    void SetMaxConnections(int count) { maxConnections_ = count; }
    // The shared server, when the program uses one instead of the file (the file name, the
    // password and the sharing mode are then not used).
    const std::optional<TServidorBanco>& Servidor() const { return servidor_; }
    void SetServidor(const std::optional<TServidorBanco>& servidor);
    // When not 0, a file whose application id differs is refused as not ours.
    int32_t ApplicationId = 0;

    // A file connected without a complete name index gets it built in the background, and
    // the rows written since are indexed there too.
    bool ConstruirIndiceNomes = true;

    // Runs before each connection (the file and password may be prepared there).
    std::function<void(TDatabase&)> BeforeConnect;

    // Connecting never creates a file: a missing file, a wrong password or a file that is
    // not a database of this program raise EDatabaseError with a Portuguese message. On a
    // server, the program's tables are created when the database has none.
    void Open();
    void Close();  // closes every open table and query of this database first
    bool Connected() const { return motor_ != nullptr; }
    void SetConnected(bool connected) { connected ? Open() : Close(); }

    // Transactions; `immediate` takes the write lock at once (waiting for other processes
    // up to the busy time-out), so what is read inside cannot change before the commit.
    void StartTransaction(bool immediate = false);
    void Commit();
    void Rollback();
    bool InTransaction() const;

    // Writes a compacted copy of the whole database file to `newFileName`, readable with
    // the same password. The copy is built under a temporary name beside the target and
    // renamed over it only when complete: a failure leaves no partial file and the older
    // file of that name untouched. Works connected or not. Raises EDatabaseError naming
    // the failed compaction and the reason.
    void CompactDatabase(const std::string& newFileName);
    // Progress of CompactDatabase: percentage done (0–100); clearing `continueCompact`
    // stops the copy, which then fails as interrupted.
    std::function<void(int percentDone, bool& continueCompact)> OnCompactProgress;

    // The engine of the open connection (connecting on demand), for the data sets and
    // statements of this database.
    TMotorBanco& Motor();
    // The open file's connection, for what only the file engine has (its name index, its
    // compacted copy). Raises EDatabaseError on a server.
    sqlite3* Handle();

    // The background build of the file's name index, while one runs or ran on this
    // connection (a file connected without a complete index starts it); null otherwise.
    ConstrutorIndiceNomes* ConstrucaoIndiceNomes() const { return construtorIndice_.get(); }
    // Rows of PR wait for the name index (the search saw them): the background upkeep takes
    // them, started when it is not running.
    void AvisarIndiceNomes();

    void RegisterDataSet(TDataSet* dataSet);
    void UnregisterDataSet(TDataSet* dataSet);

  private:
    void CheckDisconnected(const char* what) const;
    void UseRollbackJournal(sqlite3* db) const;
    void OpenFile();
    void IniciarIndiceNomes();

    TSession* session_;
    std::string fileName_, password_;
    bool multiUser_ = false;
    int maxConnections_ = 500;
    std::optional<TServidorBanco> servidor_;
    std::unique_ptr<TMotorBanco> motor_;
    sqlite3* db_ = nullptr;  // the file's connection, owned by motor_; null on a server
    std::vector<TDataSet*> dataSets_;
    std::unique_ptr<ConstrutorIndiceNomes> construtorIndice_;
};

}  // namespace zorv
