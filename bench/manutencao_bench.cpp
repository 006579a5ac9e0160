// The bulk actions of the settings window on 100,000 products: the register 75 import of a
// 100,000-line file beside the same rows and their name index written in bulk by plain SQL
// (rows first, no triggers, then the index in one set-based statement), and the recoding of
// every product beside one bulk SQL transaction of UPDATEs on the same kind of file.
// Run interleaved: --benchmark_repetitions=N --benchmark_enable_random_interleaving=true
#include <benchmark/benchmark.h>

#include <fstream>

#include "bench_support.h"
#include "core/config_store.h"
#include "core/text_codec.h"
#include "dados/dm1.h"
#include "dados/indice_nomes.h"
#include "cadastros/manutencao_cadastros.h"
#include "dados/codigo_produto.h"
#include "engines/text_functions.h"

namespace zorv::bench {
namespace {

constexpr int kLinhas = 100'000;

// The names of the file, distinct, and the file in cp1252.
const std::vector<std::string>& Nomes() {
    static const std::vector<std::string> nomes = [] {
        std::mt19937 random(3);
        std::vector<std::string> v;
        for (int i = 0; i < kLinhas; ++i)
            v.push_back(ProductName(random, 3) + " " + std::to_string(i));
        return v;
    }();
    return nomes;
}

const std::string& ArquivoSintegra() {
    static const std::string arquivo = [] {
        std::string f = BenchFolder() + "/sintegra-100k.txt";
        std::ofstream out(f, std::ios::binary);
        for (const std::string& nome : Nomes()) {
            std::string n = Utf8ToCp1252(nome);
            out << "75" << std::string(38, '0') << n << std::string(53 - n.size(), ' ') << "UN    "
                << std::string(27, '0') << "\r\n";
        }
        return f;
    }();
    return arquivo;
}

// An empty program file, with its name index as the program makes it or without.
std::string ArquivoVazio(const std::string& nome, bool comIndice) {
    std::string file = BenchFolder() + "/" + nome;
    std::filesystem::remove(file);
    CriarBancoDeDados(file, kSenha, comIndice);
    return file;
}

void BM_Importacao_Programa(benchmark::State& state) {
    const std::string& sintegra = ArquivoSintegra();
    int64_t importados = 0, relatos = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto dm = OpenDM1(ArquivoVazio("import-programa.abs", true));
        state.ResumeTiming();
        importados =
            ImportarRegistro75(*dm, sintegra, [&](int64_t, int64_t) { ++relatos; }).importados;
    }
    state.counters["rows"] = static_cast<double>(importados);
    state.counters["progress_reports"] = static_cast<double>(relatos) / state.iterations();
}

// The same rows (name, unit, aliquot, a code) by one transaction of plain INSERTs, then the
// name index of those rows in one set-based pass, in key order.
void BM_Importacao_PlainSQL(benchmark::State& state) {
    const std::vector<std::string>& nomes = Nomes();
    for (auto _ : state) {
        state.PauseTiming();
        sql::Connection db = OpenPlain(ArquivoVazio("import-plain.abs", false));
        sql::Exec(db.get(), "PRAGMA cache_size = -65536");  // as the program's connection
        RegisterTextFunctions(db.get());
        state.ResumeTiming();
        sql::Exec(db.get(), "BEGIN");
        sql::Statement inserir(
            db.get(),
            "INSERT INTO PR (CODIGO1, NOME, UNIDADE, ALIQ_ECF, IMPRIME, PRCO_VSTA, "
            "PRCO_PRZO, ALIQ_ICMS) VALUES (?, ?, 'UN    ', 'II', '', 0, 0, 0)");
        for (int i = 0; i < kLinhas; ++i) {
            inserir.BindText(1, ProductCode(i + 1));
            inserir.BindText(2, nomes[i]);
            inserir.Step();
            inserir.Reset();
        }
        inserir = sql::Statement();
        CriarIndiceNomes(db.get());
        sql::Exec(db.get(), std::string(kIndiceNomesEmLote) + "; COMMIT");
    }
}

const std::string& ArquivoProdutos() {
    static const std::string file = [] {
        std::string f = BenchFolder() + "/recode-100k.abs";
        EnsureProducts(f, kLinhas, 3);
        return f;
    }();
    return file;
}

void BM_Recodificacao_Programa(benchmark::State& state) {
    auto dm = OpenDM1(ArquivoProdutos());
    for (auto _ : state) RecodificarProdutos(*dm);
    state.SetItemsProcessed(state.iterations() * kLinhas);
}

// Every row's CODIGO1 rewritten in table order by one transaction of plain UPDATEs.
void BM_Recodificacao_PlainSQL(benchmark::State& state) {
    sql::Connection db = OpenPlain(ArquivoProdutos());
    sql::Exec(db.get(), "PRAGMA cache_size = -65536");
    for (auto _ : state) {
        sql::Exec(db.get(), "BEGIN");
        sql::Statement ids(db.get(), "SELECT rowid FROM PR ORDER BY rowid");
        sql::Statement gravar(db.get(), "UPDATE PR SET CODIGO1 = ? WHERE rowid = ?");
        int64_t n = 0;
        while (ids.Step()) {
            gravar.BindText(1, ProductCode(++n));
            gravar.BindInt(2, ids.ColumnInt(0));
            gravar.Step();
            gravar.Reset();
        }
        ids.Reset();
        sql::Exec(db.get(), "UPDATE CD SET CODIGO_PRODUTO = " + std::to_string(n) + "; COMMIT");
    }
    state.SetItemsProcessed(state.iterations() * kLinhas);
}

BENCHMARK(BM_Importacao_Programa)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_Importacao_PlainSQL)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_Recodificacao_Programa)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_Recodificacao_PlainSQL)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
}  // namespace zorv::bench

BENCHMARK_MAIN();
