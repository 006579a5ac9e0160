#include "dados/dm1.h"

#include <openssl/rand.h>

#include <filesystem>
#include <memory>
#include <optional>

#include "core/abort.h"
#include "core/accents.h"
#include "core/file_lock.h"
#include "core/hexadecimal.h"
#include "core/paths.h"
#include "core/secret_store.h"
#include "core/text_codec.h"
#include "core/ufunc.h"
#include "core/ui_services.h"
#include "dados/diario_vendas.h"
#include "dados/schema.h"
#include "engines/servidor_banco.h"

namespace zorv {
namespace {

constexpr char kSqlPesquisaNome[] = "SELECT * FROM PR WHERE DOBRA(NOME) LIKE :PADRAO ORDER BY NOME";
constexpr char kSqlProdutoExato[] =
    "SELECT * FROM PR WHERE UPPER(NOME) = :NOME AND COALESCE(CODIGO1, '') = :CODIGO1 "
    "AND COALESCE(CODIGO2, '') = :CODIGO2 ORDER BY NOME";
constexpr char kSqlApagarProduto[] =
    "DELETE FROM PR WHERE NOME = :NOME AND COALESCE(CODIGO1, '') = :CODIGO1 "
    "AND COALESCE(CODIGO2, '') = :CODIGO2";

constexpr char kMsgLimiteCodigos[] =
    "O contador de códigos internos de produto chegou ao limite (999999999).\n"
    "Não é possível gerar novos códigos.";

std::string NovaSenha() {
    unsigned char bytes[24];
    if (RAND_bytes(bytes, sizeof bytes) != 1)
        throw EDatabaseError("Não foi possível gerar a senha do banco de dados");
    return Hexadecimal(std::string_view(reinterpret_cast<const char*>(bytes), sizeof bytes),
                       CaixaHex::Minuscula);
}

}  // namespace

TDM1::TDM1(UIServices& ui, ConfiguracaoDM1 configuracao)
    : Configuracao(std::move(configuracao)), ui_(ui) {
    ABSDatabase1.DatabaseName = "DBZorvECF";
    ABSDatabase1.SetMaxConnections(500);
    ABSDatabase1.ApplicationId = kIdAplicacaoBanco;
    ABSDatabase1.SetDatabaseFileName(ResolveProgramFile(Configuracao.FonteDados));
    ABSDatabase1.SetMultiUser(Configuracao.MultiUsuario == "S");
    ABSDatabase1.BeforeConnect = [this](TDatabase& database) { PrepararArquivo(database); };

    TbProdutos.AfterInsert = [this](TTable& t) { TbProdutosAfterInsert(t); };
    TbProdutos.BeforePost = [this](TTable& t) { TbProdutosBeforePost(t); };
    TbClientes.BeforePost = [this](TTable& t) { TbClientesBeforePost(t); };
    TbVendas.BeforePost = [this](TTable& t) { TbVendasBeforePost(t); };
    TbProximosCodigos.AfterInsert = [this](TTable& t) { TbProximosCodigosAfterInsert(t); };
    TbProximosCodigos.BeforePost = [this](TTable& t) { TbProximosCodigosBeforePost(t); };
}

TDM1::~TDM1() {
    ABSDatabase1.Close();
}

std::string TDM1::ArquivoConfiguracao() const {
    return Configuracao.Ini.Caminho();
}

TConfiguracao TDM1::Ini() const {
    return TConfiguracao(ArquivoConfiguracao());  // the messages name the file by its path
}

namespace {

// [Banco] Senha as stored; "" when the settings file or the key is missing.
std::string SenhaConfigurada(const TConfiguracao& ini) {
    try {
        return ini.LerSenha(chaves::kBancoSenha);
    } catch (const std::exception& e) {
        throw EDatabaseError(e.what());  // already names the file and the problem
    }
}

[[noreturn]] void SenhaNaoConfigurada(const TConfiguracao& ini) {
    throw EDatabaseError(
        "A senha do banco de dados não está configurada (chave Senha da seção "
        "[Banco] de " +
        ini.Arquivo() + ")");
}

// A new file and its password, decided once under the lock beside the file: of two programs
// starting together on a new folder, the first stores the password and creates the file;
// the other waits, then finds both and uses them.
std::string CriarArquivoOuLerSenha(const std::string& arquivo, const TConfiguracao& ini) {
    std::unique_ptr<FileLock> lock;
    try {
        lock = std::make_unique<FileLock>(LockFileFor(arquivo));
    } catch (const std::exception& e) {
        throw EDatabaseError(e.what());
    }
    std::string senha = SenhaConfigurada(ini);
    if (std::filesystem::exists(arquivo)) {
        if (senha.empty()) SenhaNaoConfigurada(ini);
        return senha;
    }
    if (senha.empty()) {
        senha = NovaSenha();
        try {
            ini.GravarSenha(chaves::kBancoSenha, senha);
        } catch (const std::exception& e) {
            throw EDatabaseError(
                std::string("Não foi possível gravar a senha do banco de dados: ") + e.what());
        }
    }
    try {
        CriarBancoDeDados(arquivo, senha);
    } catch (const EDatabaseError&) {
        if (!std::filesystem::exists(arquivo)) throw;
        // Created meanwhile by a program the lock does not reach: the password stored in the
        // settings is the one that file was made with.
        senha = SenhaConfigurada(ini);
        if (senha.empty()) SenhaNaoConfigurada(ini);
    }
    return senha;
}

// A password typed in the clear into the settings file (the server's or the file's) is stored
// protected in its place the first time it is read.
void ProtegerSenhaEscrita(const TConfiguracao& ini, const std::string& senha) {
    if (senha.empty() || IsProtectedSecret(ini.Ler(chaves::kBancoSenha))) return;
    try {
        ini.GravarSenha(chaves::kBancoSenha, senha);
    } catch (const std::exception& e) {
        throw EDatabaseError(std::string("Não foi possível proteger a senha do banco de dados: ") +
                             e.what());
    }
}

}  // namespace

// The installation step: a missing file is created with its tables, under the password of
// [Banco] Senha, generated and stored protected when there is none yet. An existing file is
// opened as it is, never replaced.
void TDM1::PrepararArquivo(TDatabase& database) {
    const std::string& arquivo = database.DatabaseFileName();
    const TConfiguracao ini = Ini();
    // A server named in the settings takes the place of the file; it keeps its own tables.
    std::optional<TServidorBanco> servidor = LerServidorBanco(ini);
    database.SetServidor(servidor);
    if (servidor) {
        ProtegerSenhaEscrita(ini, servidor->Senha);
        return;
    }
    std::string senha;
    if (std::filesystem::exists(arquivo)) {
        senha = SenhaConfigurada(ini);
        if (senha.empty()) SenhaNaoConfigurada(ini);
    } else {
        senha = CriarArquivoOuLerSenha(arquivo, ini);
    }
    ProtegerSenhaEscrita(ini, senha);
    database.SetPassword(senha);
}

// Of two programs starting together on a new folder, the first makes the key and the file
// under the lock beside it; the other finds both.
void TDM1::AbrirDiarioVendas() {
    if (DiarioVendas) return;
    const std::string arquivo = ResolveProgramFile(kArquivoDiarioVendas);
    const TConfiguracao ini = Ini();
    std::unique_ptr<FileLock> lock;
    try {
        lock = std::make_unique<FileLock>(LockFileFor(arquivo));
    } catch (const std::exception& e) {
        throw EDatabaseError(e.what());
    }
    std::string senha;
    try {
        senha = ini.LerSenha(chaves::kBancoSenhaDiario);
        if (senha.empty()) {
            if (std::filesystem::exists(arquivo))
                throw EDatabaseError(
                    "A senha do diário de vendas não está configurada (chave SenhaDiario da "
                    "seção [Banco] de " +
                    ini.Arquivo() + ")");
            senha = NovaSenha();
            ini.GravarSenha(chaves::kBancoSenhaDiario, senha);
        }
    } catch (const EDatabaseError&) {
        throw;
    } catch (const std::exception& e) {
        throw EDatabaseError(e.what());  // names the settings file and the key
    }
    DiarioVendas = std::make_unique<TDiarioVendas>(arquivo, senha);
}

void TDM1::AbrirProdutosEClientes() {
    TbProdutos.Open();
    TbClientes.Open();
}

void TDM1::AbrirBancoConfigurado() {
    ABSSession1.Close();
    ABSDatabase1.Close();
    ABSDatabase1.SetDatabaseFileName(ResolveProgramFile(Configuracao.FonteDados));
    ABSDatabase1.SetMultiUser(Configuracao.MultiUsuario == "S");
    ABSSession1.Open();
    ABSDatabase1.Open();
}

void TDM1::PrepararProximosCodigos() {
    TbProximosCodigos.Open();
    if (!TbProximosCodigos.IsEmpty()) return;
    // Under the write lock, so two workstations starting together make one row, not two.
    bool propria = !ABSDatabase1.InTransaction();
    if (propria) ABSDatabase1.StartTransaction(true);
    try {
        TbProximosCodigos.First();
        if (TbProximosCodigos.IsEmpty()) {
            TbProximosCodigos.Append();
            TbProximosCodigos.Post();
        }
        if (propria) ABSDatabase1.Commit();
    } catch (...) {
        if (propria) ABSDatabase1.Rollback();
        TbProximosCodigos.Cancel();
        throw;
    }
}

// On the server one statement draws the number: the row is incremented and read back
// atomically, so tills drawing at the same moment each get their own.
int64_t TDM1::ProximoContadorServidor() {
    auto sorteio = ABSDatabase1.Motor().Preparar(
        "UPDATE CD SET CODIGO_PRODUTO = COALESCE(CODIGO_PRODUTO, 0) + 1 "
        "WHERE COALESCE(CODIGO_PRODUTO, 0) < ? RETURNING CODIGO_PRODUTO");
    sorteio->BindInt(1, kMaiorContadorCodigo);
    if (sorteio->Step()) return sorteio->ColumnInt(0);
    ui_.MessageBox(kMsgLimiteCodigos, MsgIcon::Error, MsgButtons::OK);
    throw EAbort();
}

int64_t TDM1::ProximoContador() {
    if (ABSDatabase1.Motor().Servidor()) return ProximoContadorServidor();
    bool propria = !ABSDatabase1.InTransaction();
    if (propria) ABSDatabase1.StartTransaction(true);
    try {
        TbProximosCodigos.Refresh();
        TField& contador = TbProximosCodigos.FieldByName("CODIGO_PRODUTO");
        int64_t atual = contador.AsInteger();
        if (atual >= kMaiorContadorCodigo) {
            if (propria) ABSDatabase1.Rollback();
            ui_.MessageBox(kMsgLimiteCodigos, MsgIcon::Error, MsgButtons::OK);
            throw EAbort();
        }
        TbProximosCodigos.Edit();
        contador.SetAsInteger(contador.AsInteger() + 1);
        TbProximosCodigos.Post();
        int64_t novo = contador.AsInteger();
        if (propria) ABSDatabase1.Commit();
        return novo;
    } catch (...) {
        if (propria) ABSDatabase1.Rollback();
        if (TbProximosCodigos.Active()) TbProximosCodigos.Cancel();
        throw;
    }
}

std::vector<std::pair<std::string, int64_t>> TDM1::ReservarCodigos(int64_t quantos) {
    std::vector<std::pair<std::string, int64_t>> codigos;
    if (quantos <= 0) return codigos;
    TMotorBanco& motor = ABSDatabase1.Motor();
    int64_t numero = 0;
    if (motor.Servidor()) {
        auto ler = motor.Preparar("SELECT COALESCE(CODIGO_PRODUTO, 0) FROM CD FOR UPDATE");
        if (ler->Step()) numero = ler->ColumnInt(0);
    } else {
        PrepararProximosCodigos();
        TbProximosCodigos.Refresh();
        numero = TbProximosCodigos.FieldByName("CODIGO_PRODUTO").AsInteger();
    }
    while (static_cast<int64_t>(codigos.size()) < quantos && numero < kMaiorContadorCodigo) {
        std::string codigo = CalcularDV(CorpoCodigoInterno(++numero));
        if (codigo.size() == 13) codigos.emplace_back(std::move(codigo), numero);
    }
    if (motor.Servidor()) {
        auto gravar = motor.Preparar("UPDATE CD SET CODIGO_PRODUTO = ?");
        gravar->BindInt(1, numero);
        gravar->Step();
    } else {
        TbProximosCodigos.Edit();
        TbProximosCodigos.FieldByName("CODIGO_PRODUTO").SetAsInteger(numero);
        TbProximosCodigos.Post();
    }
    return codigos;
}

std::string TDM1::CalcularCodigo() {
    PrepararProximosCodigos();
    // Each turn consumes one counter value; the limit above ends the loop.
    for (;;) {
        std::string codigo = CalcularDV(CorpoCodigoInterno(ProximoContador()));
        if (codigo.size() == 13) return codigo;
    }
}

void TDM1::PesquisarProdutosPorNome(const std::string& texto, bool qualquerParte) {
    QuProdutos.Close();
    QuProdutos.SetSQL(kSqlPesquisaNome);
    QuProdutos.ParamByName("PADRAO").SetAsString((qualquerParte ? "%" : "") +
                                                 DobrarParaPesquisa(texto) + "%");
    QuProdutos.Open();
}

void TDM1::SelecionarProduto(const std::string& nome, const std::string& codigo1,
                             const std::string& codigo2) {
    QuProdutos.Close();
    QuProdutos.SetSQL(kSqlProdutoExato);
    QuProdutos.ParamByName("NOME").SetAsString(Utf8Upper(nome));
    QuProdutos.ParamByName("CODIGO1").SetAsString(codigo1);
    QuProdutos.ParamByName("CODIGO2").SetAsString(codigo2);
    QuProdutos.Open();
}

int TDM1::ApagarProduto(const std::string& nome, const std::string& codigo1,
                        const std::string& codigo2) {
    QuProdutos.Close();
    QuProdutos.SetSQL(kSqlApagarProduto);
    QuProdutos.ParamByName("NOME").SetAsString(nome);
    QuProdutos.ParamByName("CODIGO1").SetAsString(codigo1);
    QuProdutos.ParamByName("CODIGO2").SetAsString(codigo2);
    QuProdutos.ExecSQL();
    return QuProdutos.RowsAffected();
}

void TDM1::TbProdutosAfterInsert(TTable& table) {
    table.FieldByName("ALIQ_ECF").SetAsString(Configuracao.AliqPadrECF);
}

void TDM1::TbProdutosBeforePost(TTable& table) {
    ZerarNumericosVazios(table);
    TField& codigo = table.FieldByName("CODIGO1");
    if (codigo.AsString().empty()) codigo.SetAsString(CalcularCodigo());
}

void TDM1::TbClientesBeforePost(TTable& table) {
    ZerarNumericosVazios(table);
}

void TDM1::TbVendasBeforePost(TTable& table) {
    ZerarNumericosVazios(table);
}

void TDM1::TbProximosCodigosAfterInsert(TTable& table) {
    ZerarNumericosVazios(table);
}

void TDM1::TbProximosCodigosBeforePost(TTable& table) {
    ZerarNumericosVazios(table);
}

}  // namespace zorv
