// The product name search '%TEXT%' on 100,000 and 1,000,000 products: the first screenful of
// the paged search of the product windows (piece index for rare texts, name order for
// frequent ones and for texts under three characters), beside the like-for-like reference:
// the same statement in plain SQL with the program's own UPPER and LIKE, every row, on the
// same file. Also the old full read of QuProdutos, for comparison.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

#include "bench_support.h"
#include "core/config_store.h"
#include "data/dm1.h"
#include "data/indice_nomes.h"
#include "data/pesquisa_nome.h"
#include "data/text_functions.h"

namespace zorv::bench {
namespace {

// Typed by the operator, in lower case: a rare text (one name word and a weight), a frequent
// one, one of two characters, and one of frequent pieces that is rare as a whole.
constexpr const char* kTextos[] = {"limão sal 12", "arroz", "sa", "sal arroz"};

const std::string& File(int64_t rows) {
    static std::map<int64_t, std::string> files;
    auto it = files.find(rows);
    if (it != files.end()) return it->second;
    std::string f = BenchFolder() + "/pr-names-" + std::to_string(rows) + ".abs";
    EnsureProducts(f, rows, 3);
    sql::Connection db = OpenPlain(f);
    sql::Exec(db.get(), "PRAGMA cache_size = -65536");  // as the program's connection
    RegisterTextFunctions(db.get());
    // What the first search of the program does on an existing file, once.
    auto start = std::chrono::steady_clock::now();
    GarantirIndiceNomes(db.get());
    std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    std::fprintf(stderr, "name index of %lld rows ready in %.1f s\n", static_cast<long long>(rows),
                 took.count());
    return files[rows] = f;
}

void BM_NameSearch_FirstScreen(benchmark::State& state) {
    const std::string& file = File(state.range(0));
    const char* texto = kTextos[state.range(1)];
    auto dm = OpenDM1(file);
    TPesquisaNome pesquisa(dm->ABSDatabase1);
    pesquisa.Abrir(texto, true);  // warms the cache as a window open for a while would be
    int64_t rows = 0;
    for (auto _ : state) {
        pesquisa.Abrir(texto, true);
        rows += pesquisa.Carregadas();
    }
    state.counters["rows"] = static_cast<double>(rows) / state.iterations();
    state.counters["by_piece"] = pesquisa.UsaIndicePedacos();
    state.SetLabel(texto);
}

// The reference: the statement of the search as plain SQL with the program's functions.
void BM_NameSearch_PlainSQL(benchmark::State& state) {
    const std::string& file = File(state.range(0));
    std::string pattern = std::string("%") + kTextos[state.range(1)] + "%";
    sql::Connection db = OpenPlain(file);
    sql::Exec(db.get(), "PRAGMA cache_size = -65536");
    RegisterTextFunctions(db.get());
    sql::Statement search(db.get(),
                          "SELECT * FROM PR WHERE UPPER(NOME) LIKE :PADRAO ORDER BY NOME");
    int64_t rows = 0;
    for (auto _ : state) {
        search.Reset();
        search.BindText(1, pattern);
        while (search.Step()) {
            for (int c = 0; c < search.ColumnCount(); ++c)
                benchmark::DoNotOptimize(search.ColumnText(c));
            ++rows;
        }
    }
    state.counters["rows"] = static_cast<double>(rows) / state.iterations();
    state.SetLabel(kTextos[state.range(1)]);
}

// The whole result read into QuProdutos, as the windows did before the paging.
void BM_NameSearch_WholeResult(benchmark::State& state) {
    auto dm = OpenDM1(File(state.range(0)));
    const char* texto = kTextos[state.range(1)];
    for (auto _ : state) {
        dm->PesquisarProdutosPorNome(texto, true);
        benchmark::DoNotOptimize(dm->QuProdutos.RecordCount());
    }
    state.SetLabel(texto);
}

void Casos(benchmark::internal::Benchmark* b) {
    for (int64_t rows : {100'000, 1'000'000})
        for (int64_t t = 0; t < static_cast<int64_t>(std::size(kTextos)); ++t) b->Args({rows, t});
    b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_NameSearch_FirstScreen)->Apply(Casos);
BENCHMARK(BM_NameSearch_PlainSQL)->Apply(Casos);
BENCHMARK(BM_NameSearch_WholeResult)->Apply(Casos);

}  // namespace
}  // namespace zorv::bench

BENCHMARK_MAIN();
