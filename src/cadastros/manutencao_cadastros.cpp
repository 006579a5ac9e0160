#include "cadastros/manutencao_cadastros.h"

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <unordered_set>
#include <vector>

#include "core/system_error_text.h"
#include "dados/dm1.h"
#include "dados/indice_nomes.h"
#include "dados/codigo_produto.h"
#include "cadastros/registro75.h"

namespace zorv {
namespace {

std::vector<std::string> LerLinhas(const std::string& arquivo) {
    std::ifstream in(arquivo, std::ios::binary);
    if (!in) {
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
    explicit Lotes(TDatabase& database, bool semIndice = false)
        : database_(database), semIndice_(semIndice && !database.Motor().Servidor()) {}
    ~Lotes() {
        suspensao_.reset();
        if (aberto_ && database_.InTransaction()) database_.Rollback();
    }

    void Iniciar() {
        if (aberto_) return;
        database_.StartTransaction(true);
        aberto_ = true;
        if (semIndice_) suspensao_ = std::make_unique<SuspensaoIndiceNomes>(database_.Handle());
    }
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
    // Takes back the batch's transaction.
    void Desfazer() {
        suspensao_.reset();
        aberto_ = false;
        if (database_.InTransaction()) database_.Rollback();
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

void GuardarContador(TTable& cd, int64_t valor) {
    cd.Edit();
    cd.FieldByName("CODIGO_PRODUTO").SetAsInteger(valor);
    cd.Post();
}

}  // namespace

namespace {

// A product of the file to append, with its line.
struct ProdutoNovo {
    size_t linha;
    ProdutoRegistro75 produto;
};

// The server writes a batch without a savepoint per statement: a failed write then spoils
// the batch's transaction, which the import takes back and writes again up to that row.
class SemSalvamentoPorComando {
  public:
    explicit SemSalvamentoPorComando(TMotorBanco& motor) : motor_(motor) {
        motor_.SalvamentoPorComando(false);
    }
    ~SemSalvamentoPorComando() { motor_.SalvamentoPorComando(true); }

  private:
    TMotorBanco& motor_;
};

// The names of `produtos` that PR holds already (exact, case-sensitive), asked a few hundred
// at a time: one round trip to a server per group instead of one per line.
std::unordered_set<std::string> NomesExistentes(TMotorBanco& motor,
                                                const std::vector<ProdutoNovo>& produtos) {
    constexpr size_t kNomesPorConsulta = 500;
    std::unordered_set<std::string> existentes;
    for (size_t inicio = 0; inicio < produtos.size(); inicio += kNomesPorConsulta) {
        const size_t n = std::min(kNomesPorConsulta, produtos.size() - inicio);
        std::string sql = "SELECT NOME FROM PR WHERE NOME IN (?";
        for (size_t i = 1; i < n; ++i) sql += ", ?";
        auto consulta = motor.Preparar(sql + ")");
        for (size_t i = 0; i < n; ++i)
            consulta->BindText(static_cast<int>(i) + 1, produtos[inicio + i].produto.nome);
        while (consulta->Step()) existentes.insert(consulta->ColumnText(0));
    }
    return existentes;
}

}  // namespace

ResultadoImportacao ImportarRegistro75(TDM1& dm, const std::string& arquivo,
                                       const ProgressoManutencao& progresso) {
    std::vector<std::string> linhas = LerLinhas(arquivo);
    ResultadoImportacao resultado;
    resultado.linhas = static_cast<int64_t>(linhas.size());
    if (progresso) progresso(0, resultado.linhas);

    dm.TbProdutos.Open();
    dm.PrepararProximosCodigos();
    TMotorBanco& motor = dm.ABSDatabase1.Motor();
    auto inserirComando = motor.Preparar(
        "INSERT INTO PR (CODIGO1, NOME, UNIDADE, ALIQ_ECF, IMPRIME, PRCO_VSTA, "
        "PRCO_PRZO, ALIQ_ICMS) VALUES (?, ?, ?, ?, '', 0, 0, 0)");
    TComandoBanco& inserir = *inserirComando;
    auto gravar = [&](const ProdutoNovo& novo, const std::string& codigo) {
        inserir.BindText(1, codigo);
        inserir.BindText(2, novo.produto.nome);
        inserir.BindText(3, novo.produto.unidade);
        inserir.BindText(4, dm.Configuracao.AliqPadrECF);
        inserir.Step();
        inserir.Reset();
    };
    SemSalvamentoPorComando semSalvamento(motor);
    Lotes lotes(dm.ABSDatabase1, true);
    try {
        for (size_t inicio = 0; inicio < linhas.size(); inicio += kLinhasPorLote) {
            const size_t fim = std::min(linhas.size(), inicio + kLinhasPorLote);
            lotes.Iniciar();
            // The batch's new products, each name once, then their codes as one block.
            std::vector<ProdutoNovo> lidos;
            std::unordered_set<std::string> nomes;
            int64_t produtosNoLote = 0;  // register 75 lines with a product
            for (size_t i = inicio; i < fim; ++i) {
                std::optional<ProdutoRegistro75> produto = LerRegistro75(linhas[i]);
                if (!produto) {
                    resultado.AnotarIgnorada(static_cast<int64_t>(i) + 1);
                    continue;
                }
                ++produtosNoLote;
                if (!nomes.insert(produto->nome).second) continue;
                lidos.push_back({i, std::move(*produto)});
            }
            const std::unordered_set<std::string> existentes = NomesExistentes(motor, lidos);
            std::vector<ProdutoNovo> novos;
            for (ProdutoNovo& lido : lidos)
                if (!existentes.count(lido.produto.nome)) novos.push_back(std::move(lido));
            // The others were there already, in PR or earlier in the file.
            resultado.ignorados += produtosNoLote - static_cast<int64_t>(novos.size());
            auto codigos = dm.ReservarCodigos(static_cast<int64_t>(novos.size()));
            size_t proximo = 0;
            try {
                for (size_t i = inicio; i < fim; ++i) {
                    if (progresso && (i + 1) % kLinhasPorAviso == 0)
                        progresso(static_cast<int64_t>(i + 1), resultado.linhas);
                    if (proximo >= novos.size() || novos[proximo].linha != i) continue;
                    // Past the counter's limit: its message, and the end.
                    gravar(novos[proximo],
                           proximo < codigos.size() ? codigos[proximo].first : dm.CalcularCodigo());
                    ++proximo;
                }
            } catch (const EDatabaseError&) {
                // The rows before the refused one stay, with the codes they had, and the
                // refused row's code is spent, as when each row draws its own.
                inserir.Reset();
                lotes.Desfazer();
                lotes.Iniciar();
                auto deNovo = dm.ReservarCodigos(static_cast<int64_t>(proximo) + 1);
                for (size_t j = 0; j < proximo && j < deNovo.size(); ++j)
                    gravar(novos[j], deNovo[j].first);
                resultado.importados += static_cast<int64_t>(proximo);
                throw;
            }
            resultado.importados += static_cast<int64_t>(novos.size());
            lotes.Concluir();
        }
    } catch (...) {
        inserir.Reset();
        lotes.ManterAnteriores();
        dm.TbProdutos.Refresh();
        throw;
    }
    if (progresso) progresso(resultado.linhas, resultado.linhas);
    dm.TbProdutos.Refresh();
    return resultado;
}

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
    int64_t feitas = 0, ultimo = std::numeric_limits<int64_t>::min();
    try {
        lotes.Iniciar();
        dm.PrepararProximosCodigos();
        TTable& cd = dm.TbProximosCodigos;
        cd.Refresh();
        GuardarContador(cd, 0);
        for (;;) {
            lotes.Iniciar();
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
                while (codigo.size() != 13 && numero < kMaiorContadorCodigo)
                    codigo = dm.CalcularDV(CorpoCodigoInterno(++numero));
                if (codigo.size() != 13) {
                    GuardarContador(cd, numero);
                    codigo = dm.CalcularCodigo();  // at the limit: its message, and the end
                }
                gravar.BindText(1, codigo);
                gravar.BindInt(2, id);
                gravar.Step();
                gravar.Reset();
                ultimo = id;
                if (progresso && ++feitas % kLinhasPorAviso == 0)
                    progresso(feitas, std::max(total, feitas));
            }
            GuardarContador(cd, numero);
            lotes.Concluir();
        }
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
