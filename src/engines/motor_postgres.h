// The engine of the shared database server (PostgreSQL, through libpq): one connection per
// program, statements run with their parameters bound, rows read as the file engine gives
// them. A connection lost (server restarted, cable pulled) fails the action in progress with
// a Portuguese message; the next action connects again. A transaction cut by the loss is
// gone on the server, so nothing of it is stored, and every statement until it is taken
// back or confirmed fails with the same message instead of writing outside it.
#pragma once

#include <memory>
#include <unordered_map>

#include "engines/motor_banco.h"
#include "engines/servidor_banco.h"

typedef struct pg_conn PGconn;
typedef struct pg_result PGresult;

namespace zorv {

constexpr char kMsgConexaoPerdida[] =
    "A conexão com o servidor de banco de dados foi perdida; nada da operação em andamento "
    "foi gravado. A próxima operação conecta de novo.";
constexpr char kMsgConexaoPerdidaSemTransacao[] =
    "A conexão com o servidor de banco de dados foi perdida. Confira se a última alteração "
    "foi gravada; a próxima operação conecta de novo.";
constexpr char kMsgConexaoPerdidaNaConfirmacao[] =
    "A conexão com o servidor de banco de dados foi perdida durante a confirmação da "
    "gravação. Confira se ela foi gravada antes de repeti-la.";

// A result of the server, cleared when the owner goes.
struct LiberarResultado {
    void operator()(PGresult* resultado) const;
};
using ResultadoServidor = std::unique_ptr<PGresult, LiberarResultado>;

// Whether the server accepts connections now, asked with a connection attempt of at most
// `segundos` (no login): a cheap question before trying to send what waits for it.
bool ServidorResponde(const TServidorBanco& servidor, int segundos);

class TMotorPostgres : public TMotorBanco {
  public:
    // Connects with TLS (the server's name checked against its certificate); raises
    // EDatabaseError naming the server and the reason.
    explicit TMotorPostgres(const TServidorBanco& servidor);
    ~TMotorPostgres() override;

    std::unique_ptr<TComandoBanco> Preparar(const std::string& sql) override;
    void Executar(const std::string& sql) override;
    void IniciarTransacao(bool imediata) override;
    void Confirmar() override;
    void Desfazer() override;
    bool EmTransacao() const override { return emTransacao_; }
    std::vector<FieldDef> Colunas(const std::string& tabela) override;
    std::string Nome(std::string_view nome) const override;
    std::string RetornoId() const override { return " RETURNING rowid"; }
    int64_t UltimoIdInserido() const override { return 0; }
    bool Servidor() const override { return true; }
    void SalvamentoPorComando(bool ativo) override { salvamentoPorComando_ = ativo; }

    // Runs one statement with its parameters as text (`tipos` 0 lets the server infer
    // the type). Raises EDatabaseError with the server's message.
    ResultadoServidor Rodar(const std::string& sql, const std::vector<unsigned>& tipos,
                            const std::vector<const char*>& valores);

    const TServidorBanco& Configuracao() const { return servidor_; }

  private:
    void Conectar();
    ResultadoServidor RodarPreparado(const std::string& sql, const std::vector<unsigned>& tipos,
                                     const std::vector<const char*>& valores);
    [[noreturn]] void ConexaoPerdida(bool escrita);
    void GarantirConexao();

    TServidorBanco servidor_;
    PGconn* conexao_ = nullptr;
    bool emTransacao_ = false;
    bool transacaoPerdida_ = false;
    bool salvamentoPorComando_ = true;
    // The statements prepared on this connection: text and parameter types → name.
    std::unordered_map<std::string, std::string> preparados_;
};

}  // namespace zorv
