/*
 * Sets up a PostgreSQL cluster by running command-line programs as child processes, and gives
 * tests databases on it through libpq. The cluster's constructor must have the password, key and
 * file ownership ready before initdb, and the settings written before the server starts; the
 * destructor undoes this in the owning process alone. DoPrograma settles on one connection for the
 * whole process. BancoServidorTeste copies such a connection and opens a new session for each
 * operation, so its objects share nothing but the server.
 */
#include "support/servidor_postgres_teste.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <libpq-fe.h>
#include <netinet/in.h>
#include <openssl/rand.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "core/config_store.h"
#include "core/hexadecimal.h"
#include "support/porta_livre.h"

namespace zorv::test {
namespace fs = std::filesystem;
namespace {

// The newest server installed by the Debian packages.
std::string PastaBinarios() {
    std::vector<std::string> versoes;
    // With an error code, a missing folder gives an empty range instead of a filesystem exception,
    // so the message below about installing the server is what the user sees.
    std::error_code ec;
    for (const auto& entrada : fs::directory_iterator("/usr/lib/postgresql", ec))
        if (fs::exists(entrada.path() / "bin" / "initdb")) versoes.push_back(entrada.path());
    if (versoes.empty())
        throw std::runtime_error(
            "PostgreSQL não está instalado (/usr/lib/postgresql/*/bin/initdb); rode "
            "scripts/install-deps");
    // Folder names are compared as numbers: as text "9" would come after "15" and the older server
    // would win, while atoi gives 9 < 15.
    std::sort(versoes.begin(), versoes.end(), [](const std::string& a, const std::string& b) {
        return std::atoi(fs::path(a).filename().c_str()) <
               std::atoi(fs::path(b).filename().c_str());
    });
    return versoes.back() + "/bin";
}

// Twelve random bytes become 24 hexadecimal digits. Lower case matters for database names:
// PostgreSQL folds an unquoted name in CREATE DATABASE to lower case, but takes the name given
// when connecting as it is, so a capital letter would make the two differ.
std::string Aleatorio() {
    unsigned char bytes[12];
    RAND_bytes(bytes, sizeof bytes);
    return Hexadecimal(std::string_view(reinterpret_cast<const char*>(bytes), sizeof bytes),
                       CaixaHex::Minuscula);
}

std::string LerArquivo(const std::string& caminho) {
    std::ifstream in(caminho);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// libpq wants PQfinish even for a connection that failed, so the deleter covers both cases.
struct LiberarConexao {
    void operator()(PGconn* c) const { PQfinish(c); }
};

// Opens a session on `banco` or throws; it does not return a failed connection. With verify-full,
// libpq checks that the certificate leads to ArquivoCA and that it names the host, so Host must be
// a name or address the certificate lists.
std::unique_ptr<PGconn, LiberarConexao> Conectar(const ConexaoServidorTeste& c,
                                                 const std::string& banco) {
    std::string porta = std::to_string(c.Porta);
    // The two arrays are read in parallel up to the null key, so a new parameter needs its value
    // at the same position in the other one.
    const char* chaves[] = {"host",     "port",    "dbname",      "user",
                            "password", "sslmode", "sslrootcert", nullptr};
    const char* valores[] = {c.Host.c_str(),  porta.c_str(), banco.c_str(),       c.Usuario.c_str(),
                             c.Senha.c_str(), "verify-full", c.ArquivoCA.c_str(), nullptr};
    // Owned before the status is checked, so the throw below still frees it; the message is copied
    // into the exception first.
    std::unique_ptr<PGconn, LiberarConexao> conexao(PQconnectdbParams(chaves, valores, 0));
    if (PQstatus(conexao.get()) != CONNECTION_OK)
        throw std::runtime_error("Servidor de teste: " +
                                 std::string(PQerrorMessage(conexao.get())));
    return conexao;
}

// Runs the SQL and returns the first value of the first row. The result is an empty string for a
// statement without rows, for a query that finds none, and for an SQL NULL, so a caller cannot
// tell these apart.
std::string ExecutarEm(PGconn* conexao, const std::string& sql) {
    PGresult* r = PQexec(conexao, sql.c_str());
    ExecStatusType estado = PQresultStatus(r);
    std::string valor;
    if (estado == PGRES_TUPLES_OK && PQntuples(r) > 0) valor = PQgetvalue(r, 0, 0);
    // The value and the error are copied out before PQclear, which frees the memory they point to.
    std::string erro = PQresultErrorMessage(r);
    PQclear(r);
    if (estado != PGRES_COMMAND_OK && estado != PGRES_TUPLES_OK)
        throw std::runtime_error("Servidor de teste: " + sql + ": " + erro);
    return valor;
}

}  // namespace

// Any failure here throws before the object is complete, so the destructor does not run and the
// folder stays; a later cluster in the same folder starts by emptying it.
ServidorPostgresTeste::ServidorPostgresTeste(std::string pasta)
    : pasta_(std::move(pasta)), bin_(PastaBinarios()), dono_(getpid()) {
    std::error_code ec;
    fs::remove_all(pasta_, ec);
    fs::create_directories(pasta_);
    conexao_.Senha = Aleatorio();
    conexao_.ArquivoCA = pasta_ + "/servidor.crt";
    // The temporary stream is closed at the end of the statement, so the password is on disk
    // before initdb reads it. The settings appended further down depend on the same thing before
    // the start.
    std::ofstream(pasta_ + "/senha") << conexao_.Senha << "\n";
    // The certificate names the loopback address, so the program's full check of the
    // server's name passes against it.
    Rodar({"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
           "-nodes", "-keyout", pasta_ + "/servidor.key", "-out", conexao_.ArquivoCA, "-days", "2",
           "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1,DNS:localhost"});
    // The server refuses a private key that other users can read.
    fs::permissions(pasta_ + "/servidor.key", fs::perms::owner_read | fs::perms::owner_write);
    // As root, initdb and the server run as `postgres`, which must read the password and key and
    // create `dados` here. The files made so far are therefore handed over before initdb.
    if (geteuid() == 0) {
        passwd* postgres = getpwnam("postgres");
        if (!postgres)
            throw std::runtime_error("O usuário postgres não existe (pacote postgresql)");
        for (const auto& entrada : fs::recursive_directory_iterator(pasta_))
            if (chown(entrada.path().c_str(), postgres->pw_uid, postgres->pw_gid) != 0)
                throw std::runtime_error("chown " + entrada.path().string());
        // The recursive iterator visits what is inside the folder but not the folder itself.
        if (chown(pasta_.c_str(), postgres->pw_uid, postgres->pw_gid) != 0)
            throw std::runtime_error("chown " + pasta_);
    }
    Rodar({bin_ + "/initdb", "-D", pasta_ + "/dados", "-E", "UTF8", "--locale=C.UTF-8", "-U",
           conexao_.Usuario, "--auth=scram-sha-256", "--pwfile=" + pasta_ + "/senha"});
    conexao_.Porta = PortaLivreLocal();
    // Appended after what initdb wrote: when a setting appears twice, the server uses the last
    // one. Turning off fsync and the related settings trades survival after a crash for speed,
    // which suits data that is thrown away.
    std::ofstream(pasta_ + "/dados/postgresql.conf", std::ios::app)
        << "port = " << conexao_.Porta << "\n"
        << "listen_addresses = '127.0.0.1'\n"
        << "unix_socket_directories = '" << pasta_ << "'\n"
        << "ssl = on\nssl_cert_file = '" << conexao_.ArquivoCA << "'\n"
        << "ssl_key_file = '" << pasta_ << "/servidor.key'\n"
        << "fsync = off\nsynchronous_commit = off\nfull_page_writes = off\n";
    Iniciar();
}

// Beside the scratch folders, not inside one: those are closed to other users, the server's.
ServidorPostgresTeste::ServidorPostgresTeste()
    : ServidorPostgresTeste((fs::temp_directory_path() / ("zorvecf-pg-" + Aleatorio())).string()) {}

// Takes over a running cluster without preparing anything. With ativo_ true and this process as
// owner, the destructor will stop it; conexao_ keeps its defaults, so it has no port or password
// to connect with.
ServidorPostgresTeste::ServidorPostgresTeste(std::string pasta, std::string bin)
    : pasta_(std::move(pasta)), bin_(std::move(bin)), dono_(getpid()), ativo_(true) {}

void ServidorPostgresTeste::PararExistente(const std::string& pasta) {
    // The destructor does the work at the end of this scope: it stops the server and removes the
    // folder.
    ServidorPostgresTeste existente(pasta, PastaBinarios());
}

ServidorPostgresTeste::~ServidorPostgresTeste() {
    // Manter stores 0, which getpid does not return, so the same test also keeps a cluster that
    // another process will stop.
    if (getpid() != dono_) return;  // a forked test process leaves the cluster alone
    try {
        // An immediate stop skips the orderly shutdown, since the data is deleted next. Exceptions
        // end here because a destructor must not let them out.
        if (ativo_) Rodar({bin_ + "/pg_ctl", "-D", pasta_ + "/dados", "-m", "immediate", "stop"});
    } catch (...) {
    }
    std::error_code ec;
    fs::remove_all(pasta_, ec);
}

// pg_ctl waits up to 60 seconds for the server to be ready, so a caller can connect as soon as
// this returns. It also brings back a cluster after Parar, with the same data and port.
void ServidorPostgresTeste::Iniciar() {
    try {
        Rodar({bin_ + "/pg_ctl", "-D", pasta_ + "/dados", "-l", pasta_ + "/servidor.log", "-w",
               "-t", "60", "start"});
    } catch (const std::exception& e) {
        throw std::runtime_error(std::string(e.what()) + "\n" +
                                 LerArquivo(pasta_ + "/servidor.log"));
    }
    ativo_ = true;
}

void ServidorPostgresTeste::Parar() {
    if (!ativo_) return;
    // Cleared before the command runs, so if this stop throws, the destructor does not try
    // another.
    ativo_ = false;
    Rodar({bin_ + "/pg_ctl", "-D", pasta_ + "/dados", "-m", "fast", "-w", "stop"});
}

// Runs a program without a shell (as `postgres` when the tests run as root), its output kept
// for the message of a failure.
void ServidorPostgresTeste::Rodar(const std::vector<std::string>& argumentos) const {
    std::vector<std::string> linha;
    // openssl runs before the folder changes owner, when `postgres` could not yet write there, so
    // it keeps the tests' own user. `argumentos` must not be empty.
    bool comoPostgres = geteuid() == 0 && argumentos.front() != "openssl";
    if (comoPostgres) linha = {"runuser", "-u", "postgres", "--"};
    linha.insert(linha.end(), argumentos.begin(), argumentos.end());
    std::string saida = pasta_ + "/comando.log";
    pid_t filho = fork();
    if (filho < 0) throw std::runtime_error("fork falhou");
    if (filho == 0) {
        int fd = open(saida.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) {
            dup2(fd, 1);
            dup2(fd, 2);
        }
        // The pointers refer to the strings in `linha`, which live until execvp replaces the
        // process; execvp finds the end of the list by the null pointer.
        std::vector<char*> args;
        for (const std::string& a : linha) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        // Reached only when the program could not be run. _exit skips the exit handlers and
        // buffered output copied from the parent, and 127 makes the parent's check fail.
        _exit(127);
    }
    int estado = 0;
    waitpid(filho, &estado, 0);
    if (!WIFEXITED(estado) || WEXITSTATUS(estado) != 0)
        throw std::runtime_error("O servidor PostgreSQL de teste não pôde ser preparado: " +
                                 argumentos.front() + " falhou:\n" + LerArquivo(saida));
}

void ServidorPostgresTeste::GravarConexao(const std::string& arquivo,
                                          const ConexaoServidorTeste& c) {
    std::ofstream(arquivo) << c.Porta << "\n"
                           << c.Usuario << "\n"
                           << c.Senha << "\n"
                           << c.ArquivoCA << "\n";
}

// False for a missing or short file, or a port that is not a positive number. Porta is set after
// all four lines were read, so a short file may change the other fields but leaves the port alone;
// DoPrograma relies on that, taking a positive port as ready.
bool ServidorPostgresTeste::LerConexao(const std::string& arquivo, ConexaoServidorTeste& c) {
    std::ifstream in(arquivo);
    std::string porta;
    if (!std::getline(in, porta) || !std::getline(in, c.Usuario) || !std::getline(in, c.Senha) ||
        !std::getline(in, c.ArquivoCA))
        return false;
    c.Porta = std::atoi(porta.c_str());
    return c.Porta > 0;
}

// The statics keep the outcome for the whole process: the connection, the cluster if it is its
// own, and the text of a failed start. After a failure later calls throw the same text at once
// instead of trying initdb again. A cluster of its own is stopped when the statics are destroyed
// at exit.
const ConexaoServidorTeste& ServidorPostgresTeste::DoPrograma() {
    static ConexaoServidorTeste compartilhada;
    static std::unique_ptr<ServidorPostgresTeste> proprio;
    static std::string erro;
    if (compartilhada.Porta > 0) return compartilhada;
    if (!erro.empty()) throw std::runtime_error(erro);
    // Under CTest: the cluster the setup test started for this program.
    if (const char* build = std::getenv("ZORVECF_BUILD_DIR")) {
        // The link gives the name of the running program: one called `core_test` reads
        // `pg-teste/core_test.conexao`. If that file cannot be used, the program goes on to start
        // its own cluster.
        std::string arquivo = std::string(build) + "/pg-teste/" +
                              fs::read_symlink("/proc/self/exe").filename().string() + ".conexao";
        if (LerConexao(arquivo, compartilhada)) return compartilhada;
    }
    try {
        proprio = std::make_unique<ServidorPostgresTeste>();
        compartilhada = proprio->Conexao();
    } catch (const std::exception& e) {
        erro = e.what();
        throw;
    }
    return compartilhada;
}

BancoServidorTeste::BancoServidorTeste(const ConexaoServidorTeste& conexao)
    : conexao_(conexao), nome_("teste_" + Aleatorio()) {
    // A database is created from a session on another one; initdb always makes `postgres`.
    auto c = Conectar(conexao_, "postgres");
    ExecutarEm(c.get(), "CREATE DATABASE " + nome_);
}

BancoServidorTeste::~BancoServidorTeste() {
    try {
        auto c = Conectar(conexao_, "postgres");
        // FORCE ends sessions still open on the database, which would otherwise make the drop
        // fail.
        ExecutarEm(c.get(), "DROP DATABASE " + nome_ + " WITH (FORCE)");
    } catch (...) {
    }
}

// Each call has its own session, so temporary tables and SET values do not last until the next
// one.
void BancoServidorTeste::Executar(const std::string& sql) const {
    auto c = Conectar(conexao_, nome_);
    ExecutarEm(c.get(), sql);
}

std::string BancoServidorTeste::Valor(const std::string& sql) const {
    auto c = Conectar(conexao_, nome_);
    return ExecutarEm(c.get(), sql);
}

void BancoServidorTeste::Restaurar(const std::string& arquivo) const {
    pid_t filho = fork();
    if (filho < 0) throw std::runtime_error("fork falhou");
    if (filho == 0) {
        // Set in the child alone, so the tests' environment stays as it was, and the password does
        // not appear among the arguments.
        setenv("PGHOST", conexao_.Host.c_str(), 1);
        setenv("PGPORT", std::to_string(conexao_.Porta).c_str(), 1);
        setenv("PGUSER", conexao_.Usuario.c_str(), 1);
        setenv("PGPASSWORD", conexao_.Senha.c_str(), 1);
        setenv("PGSSLMODE", "verify-full", 1);
        setenv("PGSSLROOTCERT", conexao_.ArquivoCA.c_str(), 1);
        execlp("pg_restore", "pg_restore", "--no-owner", "-d", nome_.c_str(), arquivo.c_str(),
               static_cast<char*>(nullptr));
        _exit(127);
    }
    int estado = 0;
    waitpid(filho, &estado, 0);
    if (!WIFEXITED(estado) || WEXITSTATUS(estado) != 0)
        throw std::runtime_error("pg_restore falhou para " + arquivo);
}

void ConfigurarServidorNoIni(const std::string& ini, const ConexaoServidorTeste& conexao,
                             const std::string& banco) {
    GravarConfiguracoes(ini, "Banco",
                        {{"Servidor", conexao.Host + ":" + std::to_string(conexao.Porta)},
                         {"Nome", banco},
                         {"Usuario", conexao.Usuario},
                         {"ArquivoCA", conexao.ArquivoCA}});
    GravarSenhaConfiguracao(ini, "Banco", conexao.Senha, "Senha");
}

}  // namespace zorv::test
