// The product name search '%TEXT%' on 100,000 and 1,000,000 products: the first screenful of
// the paged search of the product windows (the name index's rarest piece for rare texts,
// name order for frequent ones), beside the like-for-like reference: the plain folded scan
// in SQL with the program's own DOBRA and LIKE, every row, on the same file.
// Run interleaved: --benchmark_repetitions=N --benchmark_enable_random_interleaving=true
#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "core/accents.h"
#include "dados/dm1.h"
#include "dados/pesquisa_nome.h"
#include "engines/text_functions.h"

namespace zorv::bench {
namespace {

// Typed by the operator: a rare text (one name word and a weight), a frequent one, short
// ones with many, few or no matches, texts of frequent pieces rare or absent as a whole, and
// texts typed without accents.
constexpr const char* kTextos[] = {
    "limão sal 12",    "arroz",          "sa",           "sal arroz", "zz",          "ta", "a",
    "sal sal sal sal", "água água água", "ÁGUA ÓLEO 99", "acucar",    "feijao preto"};

const std::string& File(int64_t rows) {
    static std::map<int64_t, std::string> files;
    auto it = files.find(rows);
    if (it != files.end()) return it->second;
    std::string f = BenchFolder() + "/pr-nomes-dobrados-" + std::to_string(rows) + ".abs";
    EnsureProducts(f, rows, 3);
    return files[rows] = f;
}

void BM_NameSearch_FirstScreen(benchmark::State& state) {
    const std::string& file = File(state.range(0));
    const char* texto = kTextos[state.range(1)];
    auto dm = OpenDM1(file);
    const SteadyMonotonicClock relogio;
    TPesquisaNome pesquisa(dm->ABSDatabase1, relogio);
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

// The reference: the plain folded scan as one SQL statement with the program's functions.
void BM_NameSearch_PlainSQL(benchmark::State& state) {
    const std::string& file = File(state.range(0));
    std::string pattern = "%" + DobrarParaPesquisa(kTextos[state.range(1)]) + "%";
    sql::Connection db = OpenPlain(file);
    sql::Exec(db.get(), "PRAGMA cache_size = -65536");  // as the program's connection
    RegisterTextFunctions(db.get());
    sql::Statement search(db.get(),
                          "SELECT * FROM PR WHERE DOBRA(NOME) LIKE :PADRAO ORDER BY NOME");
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

void Casos(benchmark::internal::Benchmark* b) {
    int64_t maior = std::getenv("ZORV_BENCH_1M") ? 1'000'000 : 100'000;
    for (int64_t rows = 100'000; rows <= maior; rows *= 10)
        for (int64_t t = 0; t < static_cast<int64_t>(std::size(kTextos)); ++t) b->Args({rows, t});
    b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_NameSearch_FirstScreen)->Apply(Casos);
BENCHMARK(BM_NameSearch_PlainSQL)->Apply(Casos);

}  // namespace
}  // namespace zorv::bench

BENCHMARK_MAIN();
