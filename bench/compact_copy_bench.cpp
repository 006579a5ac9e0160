// The compacted copy of a 200 MB database file: the database object's CompactDatabase
// (temporary file, chunked copy with progress, rename) beside the engine's own export of an
// encrypted copy in plain SQL, from the same file.
#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "dados/database.h"

namespace zorv::bench {
namespace {

// About 200 MB once the name and code indexes are in.
constexpr int64_t kRows = 1'000'000;

const std::string& File() {
    static const std::string file = [] {
        std::string f = BenchFolder() + "/pr-200mb.abs";
        EnsureProducts(f, kRows, 6);
        return f;
    }();
    return file;
}

void BM_CompactCopy_Adapter(benchmark::State& state) {
    TDatabase database;
    database.SetDatabaseFileName(File());
    database.SetPassword(kSenha);
    int reports = 0;
    database.OnCompactProgress = [&](int, bool&) { ++reports; };
    std::string target = BenchFolder() + "/copy-adapter.abs";
    for (auto _ : state) database.CompactDatabase(target);
    state.counters["source_MB"] = std::filesystem::file_size(File()) / 1e6;
    state.counters["copy_MB"] = std::filesystem::file_size(target) / 1e6;
    state.counters["progress_reports"] = reports;
}

void BM_CompactCopy_PlainSQL(benchmark::State& state) {
    const std::string& source = File();  // built or checked before the timing starts
    std::string target = BenchFolder() + "/copy-plain.abs";
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove(target);
        state.ResumeTiming();
        // Opened with the create flag, which ATTACH needs to make the new file.
        sql::Connection db(sql::OpenKeyed(source, kSenha, true));
        sql::Statement attach(db.get(), "ATTACH DATABASE ? AS copia KEY ?");
        attach.BindText(1, target);
        attach.BindText(2, kSenha);
        attach.Step();
        sql::Exec(db.get(), "SELECT sqlcipher_export('copia'); DETACH DATABASE copia");
    }
    state.counters["copy_MB"] = std::filesystem::file_size(target) / 1e6;
}

BENCHMARK(BM_CompactCopy_Adapter)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_CompactCopy_PlainSQL)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
}  // namespace zorv::bench

BENCHMARK_MAIN();
