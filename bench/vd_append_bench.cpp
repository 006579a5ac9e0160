// 10,000 sale rows appended to VD the way a sale stores them (append, fields from their
// display texts, post, each row on its own), beside plain INSERT statements on the same file.
#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "core/clock.h"
#include "core/ufunc.h"
#include "dados/database.h"
#include "dados/table.h"

namespace zorv::bench {
namespace {

// Rows written in each pass by both benchmarks.
constexpr int kRows = 10'000;

// Removing the old file first makes each benchmark start on an empty table; a file that does not
// exist is not an error for remove.
std::string FreshFile(const char* name) {
    std::string file = BenchFolder() + "/" + name;
    std::filesystem::remove(file);
    CriarBancoDeDados(file, kSenha);
    return file;
}

void BM_AppendSaleRows_Adapter(benchmark::State& state) {
    std::string file = FreshFile("vd-adapter.abs");
    TDatabase database;
    database.SetDatabaseFileName(file);
    database.SetPassword(kSenha);
    TTable vd(database, "VD");
    // The hook belongs to the Post of each row, so its cost is part of the adapter's figure.
    vd.BeforePost = [](TTable& table) { ZerarNumericosVazios(table); };
    vd.Open();
    for (auto _ : state) {
        // Read once per pass, as in the plain version, so the clock is not a per-row cost.
        TDateTime now = SystemClock().Now();
        for (int i = 0; i < kRows; ++i) {
            vd.Append();
            vd.FieldByName("USUARIO").SetAsString("OPERADOR");
            vd.FieldByName("DATA").SetAsDateTime(now);
            vd.FieldByName("HORA").SetAsDateTime(now);
            vd.FieldByName("CODIGO1").SetAsString(ProductCode(i));
            vd.FieldByName("CODIGO2").SetAsString("");
            vd.FieldByName("NOME").SetAsString("CAFÉ TORRADO 500G");
            vd.FieldByName("UNIDADE").SetAsString("UN");
            // Numbers come in as display texts with a decimal comma, so their conversion is timed;
            // the plain version binds them as doubles.
            vd.FieldByName("QTDE").SetAsString("1,000");
            vd.FieldByName("PRCO_UNTR").SetAsString("12,90");
            vd.FieldByName("PRCO_TOTL").SetAsString("12,90");
            vd.Post();
        }
    }
    // Turns the time into rows per second: one pass counts 10,000 items.
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_AppendSaleRows_PlainSQL(benchmark::State& state) {
    std::string file = FreshFile("vd-plain.abs");
    sql::Connection db = OpenPlain(file);
    // Prepared once for all the rows; the bind positions 1 to 10 follow this column list, so a
    // change of order must be made in both.
    sql::Statement insert(db.get(),
                          "INSERT INTO VD (USUARIO, DATA, HORA, CODIGO1, CODIGO2, NOME, UNIDADE, "
                          "QTDE, PRCO_UNTR, PRCO_TOTL) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    for (auto _ : state) {
        std::string now = field_value::IsoDateTime(SystemClock().Now());
        for (int i = 0; i < kRows; ++i) {
            // Comes before the binds so that the same statement can run again with the next row's
            // values. No transaction is opened around the loop.
            insert.Reset();
            insert.BindText(1, "OPERADOR");
            insert.BindText(2, now);
            insert.BindText(3, now);
            insert.BindText(4, ProductCode(i));
            insert.BindText(5, "");
            insert.BindText(6, "CAFÉ TORRADO 500G");
            insert.BindText(7, "UN");
            insert.BindDouble(8, 1.0);
            insert.BindDouble(9, 12.9);
            insert.BindDouble(10, 12.9);
            insert.Step();
        }
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

// A single pass, since further ones would append to a table that is no longer empty.
BENCHMARK(BM_AppendSaleRows_Adapter)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_AppendSaleRows_PlainSQL)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace zorv::bench

BENCHMARK_MAIN();
