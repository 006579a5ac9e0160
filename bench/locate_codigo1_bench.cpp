// Locate by CODIGO1 in a products table of 1,000,000 rows: the table object beside the
// same lookup as a plain prepared statement on the same file.
#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "dados/database.h"
#include "dados/table.h"

namespace zorv::bench {
namespace {

constexpr int64_t kRows = 1'000'000;

const std::string& File() {
    // Runs once per process, on the first call. Both benchmarks make that call ahead of their
    // timed loops, so building or checking the million rows is not measured.
    static const std::string file = [] {
        std::string f = BenchFolder() + "/pr-1m.abs";
        EnsureProducts(f, kRows, 3);
        return f;
    }();
    return file;
}

// The fixed seed gives both benchmarks the same codes in the same order. Adding 1 to the remainder
// keeps numbers within 1 to kRows, the range EnsureProducts writes: a remainder of 999,999 becomes
// 7890001000000, the last product.
std::vector<std::string> Codes() {
    std::mt19937 random(7);
    std::vector<std::string> codes;
    for (int i = 0; i < 4096; ++i) codes.push_back(ProductCode(1 + random() % kRows));
    return codes;
}

void BM_Locate_Adapter(benchmark::State& state) {
    TDatabase database;
    database.SetDatabaseFileName(File());
    database.SetPassword(kSenha);
    TTable pr(database, "PR");
    pr.Open();
    std::vector<std::string> codes = Codes();
    size_t i = 0;
    for (auto _ : state) {
        if (!pr.Locate("CODIGO1", codes[i++ % codes.size()])) state.SkipWithError("not found");
        benchmark::DoNotOptimize(pr.FieldByName("NOME").AsString());
    }
}

void BM_Locate_PlainSQL(benchmark::State& state) {
    sql::Connection db = OpenPlain(File());
    sql::Statement find(db.get(), "SELECT rowid, * FROM PR WHERE CODIGO1 = ? LIMIT 1");
    std::vector<std::string> codes = Codes();
    size_t i = 0;
    for (auto _ : state) {
        // SQLite refuses new bindings on a statement that is still on a row, so the reset comes
        // first.
        find.Reset();
        find.BindText(1, codes[i++ % codes.size()]);
        if (!find.Step()) state.SkipWithError("not found");
        // Reads every column, so the cost of fetching the row's values is counted too.
        for (int c = 0; c < find.ColumnCount(); ++c) benchmark::DoNotOptimize(find.ColumnText(c));
    }
}

BENCHMARK(BM_Locate_Adapter);
BENCHMARK(BM_Locate_PlainSQL);

}  // namespace
}  // namespace zorv::bench

BENCHMARK_MAIN();
