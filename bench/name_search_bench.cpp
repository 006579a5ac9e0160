// The product name search '%TEXT%' over 100,000 products: the data module's statement
// (bound pattern, Portuguese-aware UPPER and LIKE, rows kept for the grid) beside the same
// statement in plain SQL with the engine's own functions, and with ours, on the same file.
#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "core/config_store.h"
#include "data/dm1.h"
#include "data/text_functions.h"

namespace zorv::bench {
namespace {

constexpr int64_t kRows = 100'000;
constexpr char kTexto[] = "limão sal";  // typed by the operator, in lower case

const std::string& File() {
    static const std::string file = [] {
        std::string f = BenchFolder() + "/pr-100k.abs";
        EnsureProducts(f, kRows, 3);
        return f;
    }();
    return file;
}

void BM_NameSearch_Adapter(benchmark::State& state) {
    std::string folder = BenchFolder();
    setenv("ZORVECF_KEY_FILE", (folder + "/secret.key").c_str(), 1);
    ConfiguracaoDM1 configuracao;
    configuracao.FonteDados = File();
    configuracao.ArquivoIni = folder + "/ZorvECF.ini";
    GravarSenhaConfiguracao(configuracao.ArquivoIni, "Banco", kSenha, "Senha");
    TDM1 dm(configuracao);
    int64_t rows = 0;
    for (auto _ : state) {
        dm.PesquisarProdutosPorNome(kTexto, true);
        for (; !dm.QuProdutos.Eof(); dm.QuProdutos.Next(), ++rows)
            benchmark::DoNotOptimize(dm.QuProdutos.FieldByName("NOME").AsString());
    }
    state.counters["rows"] = static_cast<double>(rows) / state.iterations();
}

void PlainSearch(benchmark::State& state, bool ourFunctions) {
    sql::Connection db = OpenPlain(File());
    if (ourFunctions) RegisterTextFunctions(db.get());
    // The engine's own UPPER leaves "ã" as it is, so the pattern is given as stored.
    std::string pattern = ourFunctions ? "%limão sal%" : "%LIMÃO SAL%";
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
}

void BM_NameSearch_PlainSQL(benchmark::State& state) {
    PlainSearch(state, false);
}
void BM_NameSearch_PlainSQL_OurFunctions(benchmark::State& state) {
    PlainSearch(state, true);
}

BENCHMARK(BM_NameSearch_Adapter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NameSearch_PlainSQL)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NameSearch_PlainSQL_OurFunctions)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zorv::bench

BENCHMARK_MAIN();
