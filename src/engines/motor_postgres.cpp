#include "engines/motor_postgres.h"

#include <libpq-fe.h>

#include <charconv>
#include <cstdio>

#include "core/ascii_case.h"
#include "core/trim.h"
#include "engines/database_error.h"
#include "engines/motivo_conexao.h"
#include "engines/parametros_servidor.h"
#include "engines/socket_pronto.h"

namespace zorv {
namespace {

// Type numbers of the server's catalogue that the program reads or binds.
constexpr unsigned kBool = 16, kInt8 = 20, kInt2 = 21, kInt4 = 23, kText = 25, kFloat4 = 700,
                   kFloat8 = 701, kBpchar = 1042, kVarchar = 1043, kDate = 1082, kTimestamp = 1114,
                   kTimestampTz = 1184, kNumeric = 1700;

// Seconds without traffic before the system probes a quiet connection, so that a pulled
// cable is noticed by the next action instead of hanging it.
constexpr char kSegundosConexao[] = "10";
constexpr char kSegundosSondagem[] = "30";

std::string MensagemServidor(PGconn* conexao, const PGresult* resultado) {
    const char* primaria =
        resultado ? PQresultErrorField(resultado, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    std::string mensagem = primaria ? primaria : PQerrorMessage(conexao);
    return Trim(mensagem);
}

// "yyyy-mm-dd hh:nn:ss[.ffffff]" as the server writes a timestamp, into the stored form of
// the file ("yyyy-mm-dd hh:nn:ss.zzz").
std::string DataHoraDoServidor(std::string texto) {
    int ano, mes, dia, hora = 0, minuto = 0, segundo = 0;
    if (std::sscanf(texto.c_str(), "%d-%d-%d %d:%d:%d", &ano, &mes, &dia, &hora, &minuto,
                    &segundo) < 3)
        return texto;
    int milesimos = 0;
    if (size_t ponto = texto.find('.'); ponto != std::string::npos) {
        std::string fracao = texto.substr(ponto + 1, 3);
        while (fracao.size() < 3) fracao += '0';
        milesimos = std::atoi(fracao.c_str());
    }
    char saida[32];
    std::snprintf(saida, sizeof saida, "%04d-%02d-%02d %02d:%02d:%02d.%03d", ano, mes, dia, hora,
                  minuto, segundo, milesimos);
    return saida;
}

// Reads what waits on an idle connection: the last words of a server going down, then the
// end of the connection, which marks it broken. A few rounds at most.
void LerPendente(PGconn* conexao) {
    for (int rodada = 0; rodada < 4 && PQstatus(conexao) == CONNECTION_OK; ++rodada) {
        if (!SocketTemDadosParaLer(PQsocket(conexao)) || !PQconsumeInput(conexao)) return;
    }
}

// Statements prepared per connection at most: the program runs a few dozen texts.
constexpr size_t kMaximoPreparados = 200;

// A statement the server prepares once per connection and then runs by name: the program's
// reads and row writes, which it repeats (lookups by code, the search's pages, imports).
bool Preparavel(const std::string& sql) {
    size_t inicio = sql.find_first_not_of(" \t\r\n(");
    if (inicio == std::string::npos) return false;
    std::string palavra = AsciiUpper(sql.substr(inicio, 6));
    return palavra == "SELECT" || palavra == "INSERT" || palavra == "UPDATE" ||
           palavra == "DELETE" || palavra.rfind("WITH", 0) == 0;
}

// A statement that only reads: a failure there needs no savepoint to keep what was written.
bool Leitura(const std::string& sql) {
    size_t inicio = sql.find_first_not_of(" \t\r\n(");
    if (inicio == std::string::npos) return true;
    std::string palavra = AsciiUpper(sql.substr(inicio, 6));
    return palavra == "SELECT";
}

class TComandoPostgres : public TComandoBanco {
  public:
    TComandoPostgres(TMotorPostgres& motor, const std::string& sql)
        : motor_(motor), texto_(TraduzirParametros(sql)) {
        valores_.resize(texto_.nomes.size());
        nulos_.assign(texto_.nomes.size(), true);
        tipos_.assign(texto_.nomes.size(), 0);
    }

    void BindNull(int index) override { Guardar(index, "", 0, true); }
    void BindInt(int index, int64_t value) override {
        Guardar(index, std::to_string(value), kInt8, false);
    }
    void BindDouble(int index, double value) override {
        char texto[32];
        auto fim = std::to_chars(texto, texto + sizeof texto, value).ptr;
        Guardar(index, std::string(texto, fim), kFloat8, false);
    }
    void BindText(int index, std::string_view value) override {
        Guardar(index, std::string(value), 0, false);
    }
    int ParameterIndex(const std::string& name) const override {
        std::string semDoisPontos = !name.empty() && name[0] == ':' ? name.substr(1) : name;
        for (size_t i = 0; i < texto_.nomes.size(); ++i)
            if (!semDoisPontos.empty() && texto_.nomes[i] == semDoisPontos)
                return static_cast<int>(i) + 1;
        return 0;
    }
    int ParameterCount() const override { return static_cast<int>(texto_.nomes.size()); }
    std::string ParameterName(int index) const override { return texto_.nomes.at(index - 1); }

    bool Step() override {
        if (!resultado_) {
            std::vector<const char*> valores;
            for (size_t i = 0; i < valores_.size(); ++i)
                valores.push_back(nulos_[i] ? nullptr : valores_[i].c_str());
            resultado_ = motor_.Rodar(texto_.sql, tipos_, valores);
            linha_ = -1;
            const char* alteradas = PQcmdTuples(resultado_.get());
            alteradas_ = alteradas && *alteradas ? std::atoll(alteradas) : 0;
        }
        if (linha_ + 1 < PQntuples(resultado_.get())) {
            ++linha_;
            return true;
        }
        linha_ = PQntuples(resultado_.get());
        return false;
    }
    void Reset() override {
        resultado_.reset();
        nulos_.assign(nulos_.size(), true);
        tipos_.assign(tipos_.size(), 0);
    }
    int64_t RowsChanged() const override { return alteradas_; }

    int ColumnCount() const override { return resultado_ ? PQnfields(resultado_.get()) : 0; }
    std::string ColumnName(int column) const override {
        return AsciiUpper(PQfname(resultado_.get(), column));
    }
    std::string ColumnDeclaredType(int column) const override {
        int modificador = PQfmod(resultado_.get(), column);
        switch (PQftype(resultado_.get(), column)) {
            case kInt2:
                return "SMALLINT";
            case kInt4:
            case kInt8:
                return "INTEGER";
            case kBool:
                return "BOOLEAN";
            case kFloat4:
            case kFloat8:
            case kNumeric:
                return "FLOAT";
            case kDate:
                return "DATE";
            case kTimestamp:
            case kTimestampTz:
                return "DATETIME";
            case kVarchar:
            case kBpchar:
                return modificador > 4 ? "VARCHAR(" + std::to_string(modificador - 4) + ")"
                                       : "VARCHAR";
            case kText:
                return "TEXT";
            default:
                return "";
        }
    }
    FieldValue ColumnValue(int column) const override {
        PGresult* r = resultado_.get();
        if (!r || linha_ < 0 || linha_ >= PQntuples(r) || PQgetisnull(r, linha_, column))
            return std::monostate{};
        std::string texto(PQgetvalue(r, linha_, column), PQgetlength(r, linha_, column));
        switch (PQftype(r, column)) {
            case kInt2:
            case kInt4:
            case kInt8:
                return static_cast<int64_t>(std::atoll(texto.c_str()));
            case kBool:
                return int64_t{texto == "t"};
            case kFloat4:
            case kFloat8:
            case kNumeric: {
                double valor = 0;
                std::from_chars(texto.data(), texto.data() + texto.size(), valor);
                return valor;
            }
            case kTimestamp:
            case kTimestampTz:
                return DataHoraDoServidor(std::move(texto));
            default:
                return texto;
        }
    }

  private:
    void Guardar(int index, std::string valor, unsigned tipo, bool nulo) {
        if (index < 1 || index > static_cast<int>(valores_.size()))
            throw EDatabaseError("Parâmetro " + std::to_string(index) + " fora do comando");
        valores_[index - 1] = std::move(valor);
        tipos_[index - 1] = tipo;
        nulos_[index - 1] = nulo;
    }

    TMotorPostgres& motor_;
    TextoServidor texto_;
    std::vector<std::string> valores_;
    std::vector<bool> nulos_;
    std::vector<unsigned> tipos_;
    ResultadoServidor resultado_;
    int linha_ = -1;
    int64_t alteradas_ = 0;
};

}  // namespace

void LiberarResultado::operator()(PGresult* resultado) const {
    PQclear(resultado);
}

bool ServidorResponde(const TServidorBanco& servidor, int segundos) {
    std::string porta = std::to_string(servidor.Porta);
    std::string espera = std::to_string(segundos);
    const char* chaves[] = {"host", "port", "dbname", "connect_timeout", nullptr};
    const char* valores[] = {servidor.Host.c_str(), porta.c_str(), servidor.Nome.c_str(),
                             espera.c_str(), nullptr};
    return PQpingParams(chaves, valores, 0) == PQPING_OK;
}

TMotorPostgres::TMotorPostgres(const TServidorBanco& servidor) : servidor_(servidor) {
    Conectar();
}

TMotorPostgres::~TMotorPostgres() {
    if (conexao_) PQfinish(conexao_);
}

void TMotorPostgres::Conectar() {
    if (conexao_) PQfinish(conexao_);
    preparados_.clear();  // the server forgets them with the connection
    std::string porta = std::to_string(servidor_.Porta);
    // Given as separate keywords, so no value can change how another one is read.
    std::vector<const char*> chaves = {"host",
                                       "port",
                                       "dbname",
                                       "sslmode",
                                       "connect_timeout",
                                       "application_name",
                                       "client_encoding",
                                       "keepalives",
                                       "keepalives_idle"};
    std::vector<const char*> valores = {servidor_.Host.c_str(),
                                        porta.c_str(),
                                        servidor_.Nome.c_str(),
                                        "verify-full",
                                        kSegundosConexao,
                                        "ZorvECF",
                                        "UTF8",
                                        "1",
                                        kSegundosSondagem};
    if (!servidor_.Usuario.empty()) {
        chaves.push_back("user");
        valores.push_back(servidor_.Usuario.c_str());
    }
    if (!servidor_.Senha.empty()) {
        chaves.push_back("password");
        valores.push_back(servidor_.Senha.c_str());
    }
    if (!servidor_.ArquivoCA.empty()) {
        chaves.push_back("sslrootcert");
        valores.push_back(servidor_.ArquivoCA.c_str());
    }
    chaves.push_back(nullptr);
    valores.push_back(nullptr);
    conexao_ = PQconnectdbParams(chaves.data(), valores.data(), 0);
    if (!conexao_) throw EDatabaseError("Sem memória para conectar ao servidor de banco de dados");
    if (PQstatus(conexao_) != CONNECTION_OK) {
        std::string motivo = MotivoConexaoServidor(PQerrorMessage(conexao_));
        PQfinish(conexao_);
        conexao_ = nullptr;
        throw EServidorInacessivel("Não foi possível conectar ao servidor de banco de dados " +
                                   servidor_.Descricao() + ", banco \"" + servidor_.Nome +
                                   "\": " + motivo);
    }
}

// A connection found broken is made again before the next statement; a transaction it held
// is gone, and says so until taken back.
void TMotorPostgres::GarantirConexao() {
    if (transacaoPerdida_) throw EConexaoPerdida(kMsgConexaoPerdida);
    // Reads what the server sent meanwhile: a server that went down closed the connection,
    // and that is known here, before a statement is sent into it.
    if (conexao_ && PQstatus(conexao_) == CONNECTION_OK) LerPendente(conexao_);
    if (conexao_ && PQstatus(conexao_) == CONNECTION_OK) return;
    if (emTransacao_) {
        transacaoPerdida_ = true;
        throw EConexaoPerdida(kMsgConexaoPerdida);
    }
    Conectar();
}

// Inside a transaction each statement that writes runs under a savepoint: a refused one is
// undone alone and the transaction goes on, as on the file, instead of the server refusing
// every statement after it and turning the commit into a rollback (which Confirmar reports).
// The savepoint, the statement and its release travel together in one round trip.
ResultadoServidor TMotorPostgres::Rodar(const std::string& sql, const std::vector<unsigned>& tipos,
                                        const std::vector<const char*>& valores) {
    GarantirConexao();
    const int quantos = static_cast<int>(valores.size());
    ResultadoServidor resultado;
    const bool semSalvamento = !emTransacao_ || Leitura(sql) || !salvamentoPorComando_;
    if (semSalvamento) {
        resultado = RodarPreparado(sql, tipos, valores);
    } else if (PQenterPipelineMode(conexao_) == 1) {
        bool enviado = PQsendQueryParams(conexao_, "SAVEPOINT zorv_comando", 0, nullptr, nullptr,
                                         nullptr, nullptr, 0) == 1 &&
                       PQsendQueryParams(conexao_, sql.c_str(), quantos, tipos.data(),
                                         valores.data(), nullptr, nullptr, 0) == 1 &&
                       PQsendQueryParams(conexao_, "RELEASE SAVEPOINT zorv_comando", 0, nullptr,
                                         nullptr, nullptr, nullptr, 0) == 1 &&
                       PQpipelineSync(conexao_) == 1;
        // Each command's results end with a null; the sync closes the round trip.
        std::vector<ResultadoServidor> resultados;
        for (int comando = 0; enviado && comando < 3; ++comando) {
            ResultadoServidor ultimo;
            while (PGresult* r = PQgetResult(conexao_)) ultimo.reset(r);
            if (!ultimo) break;
            resultados.push_back(std::move(ultimo));
        }
        if (enviado && resultados.size() == 3) {
            ResultadoServidor sincronia(PQgetResult(conexao_));
            PQexitPipelineMode(conexao_);
            ExecStatusType primeiro = PQresultStatus(resultados[0].get());
            resultado = std::move(primeiro == PGRES_COMMAND_OK ? resultados[1] : resultados[0]);
        } else {
            PQexitPipelineMode(conexao_);
        }
    }
    ExecStatusType estado = resultado ? PQresultStatus(resultado.get()) : PGRES_FATAL_ERROR;
    if (estado == PGRES_COMMAND_OK || estado == PGRES_TUPLES_OK) return resultado;
    const bool escrita = !Leitura(sql);
    if (PQstatus(conexao_) != CONNECTION_OK) ConexaoPerdida(escrita);
    std::string mensagem = MensagemServidor(conexao_, resultado.get());
    // Only a write ran under the savepoint; a failed read leaves the transaction for the
    // server to refuse at the commit, which Confirmar reports.
    if (emTransacao_ && escrita && !semSalvamento) Executar("ROLLBACK TO SAVEPOINT zorv_comando");
    throw EDatabaseError(mensagem);
}

// Prepared at its first run on this connection (the text with its parameter types), run by
// name afterwards; other statements, and any beyond the limit, run as they come.
ResultadoServidor TMotorPostgres::RodarPreparado(const std::string& sql,
                                                 const std::vector<unsigned>& tipos,
                                                 const std::vector<const char*>& valores) {
    const int quantos = static_cast<int>(valores.size());
    std::string chave = sql;
    for (unsigned tipo : tipos) chave += "\x1f" + std::to_string(tipo);
    auto it = preparados_.find(chave);
    if (it == preparados_.end() && preparados_.size() < kMaximoPreparados && Preparavel(sql)) {
        std::string nome = "zorv_" + std::to_string(preparados_.size() + 1);
        ResultadoServidor preparo(
            PQprepare(conexao_, nome.c_str(), sql.c_str(), quantos, tipos.data()));
        if (!preparo || PQresultStatus(preparo.get()) != PGRES_COMMAND_OK) return preparo;
        it = preparados_.emplace(std::move(chave), std::move(nome)).first;
    }
    if (it != preparados_.end())
        return ResultadoServidor(PQexecPrepared(conexao_, it->second.c_str(), quantos,
                                                valores.data(), nullptr, nullptr, 0));
    return ResultadoServidor(PQexecParams(conexao_, sql.c_str(), quantos, tipos.data(),
                                          valores.data(), nullptr, nullptr, 0));
}

std::unique_ptr<TComandoBanco> TMotorPostgres::Preparar(const std::string& sql) {
    return std::make_unique<TComandoPostgres>(*this, sql);
}

void TMotorPostgres::Executar(const std::string& sql) {
    GarantirConexao();
    ResultadoServidor resultado(PQexec(conexao_, sql.c_str()));
    ExecStatusType estado = resultado ? PQresultStatus(resultado.get()) : PGRES_FATAL_ERROR;
    if (estado == PGRES_COMMAND_OK || estado == PGRES_TUPLES_OK) return;
    if (PQstatus(conexao_) != CONNECTION_OK) ConexaoPerdida(!Leitura(sql));
    throw EDatabaseError(MensagemServidor(conexao_, resultado.get()));
}

// A transaction lost with its connection stored nothing; a write of its own, lost on its
// way, may or may not have been stored.
void TMotorPostgres::ConexaoPerdida(bool escrita) {
    if (emTransacao_) {
        transacaoPerdida_ = true;
        throw EConexaoPerdida(kMsgConexaoPerdida);
    }
    throw EServidorInacessivel(escrita ? kMsgConexaoPerdidaSemTransacao : kMsgConexaoPerdida);
}

// Rows written are locked until the commit; unlike the file's write lock this does not stop
// the other tills from storing their own sales meanwhile.
void TMotorPostgres::IniciarTransacao(bool) {
    if (emTransacao_) throw EDatabaseError("Já existe uma transação em andamento");
    Executar("BEGIN");
    emTransacao_ = true;
}

void TMotorPostgres::Confirmar() {
    try {
        GarantirConexao();  // a connection found lost before the commit stored nothing
    } catch (const EDatabaseError&) {
        transacaoPerdida_ = emTransacao_ = false;
        throw;
    }
    ResultadoServidor resultado(PQexec(conexao_, "COMMIT"));
    emTransacao_ = false;
    ExecStatusType estado = resultado ? PQresultStatus(resultado.get()) : PGRES_FATAL_ERROR;
    if (estado == PGRES_COMMAND_OK && std::string(PQcmdStatus(resultado.get())) == "ROLLBACK")
        throw EDatabaseError(
            "O servidor de banco de dados desfez a transação em vez de confirmá-la");
    if (estado == PGRES_COMMAND_OK) return;
    // Lost while the commit travelled: the server may or may not have stored it.
    if (PQstatus(conexao_) != CONNECTION_OK)
        throw EServidorInacessivel(kMsgConexaoPerdidaNaConfirmacao);
    throw EDatabaseError(MensagemServidor(conexao_, resultado.get()));
}

void TMotorPostgres::Desfazer() {
    bool perdida = transacaoPerdida_;
    transacaoPerdida_ = emTransacao_ = false;
    // A lost transaction ended with its connection; nothing is left to take back.
    if (perdida || !conexao_ || PQstatus(conexao_) != CONNECTION_OK) return;
    Executar("ROLLBACK");
}

std::vector<FieldDef> TMotorPostgres::Colunas(const std::string& tabela) {
    auto comando = Preparar(
        "SELECT attname, format_type(atttypid, atttypmod) FROM pg_attribute "
        "WHERE attrelid = to_regclass(?) AND attnum > 0 AND NOT attisdropped "
        "AND attname <> 'rowid' ORDER BY attnum");
    comando->BindText(1, Nome(tabela));
    std::vector<FieldDef> defs;
    while (comando->Step())
        defs.push_back(MakeFieldDef(AsciiUpper(comando->ColumnText(0)), comando->ColumnText(1)));
    return defs;
}

// The program's names are upper case and unquoted in its statements, which the server folds
// to lower case: quoted names are folded the same way.
std::string TMotorPostgres::Nome(std::string_view nome) const {
    std::string quoted = "\"";
    for (char c : AsciiLower(std::string(nome))) {
        quoted += c;
        if (c == '"') quoted += '"';
    }
    return quoted + "\"";
}

}  // namespace zorv
