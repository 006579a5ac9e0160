// A throw-away PostgreSQL cluster for the tests: made with initdb in a temporary folder,
// started with pg_ctl on a free loopback port with TLS (a certificate of its own, which the
// tests give the program as its CA file), stopped and removed at the end. The machine's tests
// run as root, which the server refuses: the cluster then runs as the `postgres` user.
//
// Under CTest one cluster serves a whole test program: a setup test starts it in the build
// folder and a cleanup test stops it (see zorv_gtest PG); a test program run by hand starts
// its own on first use and stops it when it exits.
#pragma once

#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

namespace zorv::test {

struct ConexaoServidorTeste {
    std::string Host = "127.0.0.1";
    int Porta = 0;
    std::string Usuario = "zorv";
    std::string Senha;
    std::string ArquivoCA;
};

class ServidorPostgresTeste {
  public:
    // Makes and starts a cluster in `pasta` (created, emptied first). Raises
    // std::runtime_error with the server's log when it cannot start.
    explicit ServidorPostgresTeste(std::string pasta);
    ServidorPostgresTeste();   // in a fresh folder of the temporary folder
    ~ServidorPostgresTeste();  // stops the cluster and removes its folder
    ServidorPostgresTeste(const ServidorPostgresTeste&) = delete;
    ServidorPostgresTeste& operator=(const ServidorPostgresTeste&) = delete;

    const ConexaoServidorTeste& Conexao() const { return conexao_; }
    void Parar();
    void Iniciar();
    // Leaves the cluster running when this object goes (another process will stop it).
    void Manter() { dono_ = 0; }
    // Stops the cluster another process made in `pasta` and removes the folder.
    static void PararExistente(const std::string& pasta);

    // The cluster of this test program: the one the CTest setup started, or one of its own.
    // Raises std::runtime_error with a clear message when none can start.
    static const ConexaoServidorTeste& DoPrograma();

    // Writes and reads the connection of a cluster started for others to share.
    static void GravarConexao(const std::string& arquivo, const ConexaoServidorTeste& conexao);
    static bool LerConexao(const std::string& arquivo, ConexaoServidorTeste& conexao);

  private:
    ServidorPostgresTeste(std::string pasta, std::string bin);  // an existing, running one
    void Rodar(const std::vector<std::string>& argumentos) const;

    std::string pasta_, bin_;
    ConexaoServidorTeste conexao_;
    pid_t dono_;
    bool ativo_ = false;
};

// A fresh database on the cluster (UTF-8, the cluster's locale), dropped at the end.
class BancoServidorTeste {
  public:
    explicit BancoServidorTeste(const ConexaoServidorTeste& conexao);
    ~BancoServidorTeste();
    BancoServidorTeste(const BancoServidorTeste&) = delete;
    BancoServidorTeste& operator=(const BancoServidorTeste&) = delete;

    const std::string& Nome() const { return nome_; }
    // Runs statements on the database as its owner, for a test's own checks.
    void Executar(const std::string& sql) const;
    // The first column of the first row of a query, as text.
    std::string Valor(const std::string& sql) const;
    // Restores a pg_dump copy into this database with pg_restore, as the README tells a shop.
    void Restaurar(const std::string& arquivo) const;

  private:
    ConexaoServidorTeste conexao_;
    std::string nome_;
};

// Writes [Banco] Servidor, Nome, Usuario, Senha (protected) and ArquivoCA into `ini`.
void ConfigurarServidorNoIni(const std::string& ini, const ConexaoServidorTeste& conexao,
                             const std::string& banco);

}  // namespace zorv::test
