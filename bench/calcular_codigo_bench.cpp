// 10,000 internal product codes drawn with CalcularCodigo, beside the same counter step in
// plain SQL (write lock, read, increment, commit) on the same kind of file; once with the
// file for one workstation and once shared (write-ahead log).
#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "core/config_store.h"
#include "dados/dm1.h"
#include "dados/codigo_produto.h"

namespace zorv::bench {
namespace {

constexpr int kDraws = 10'000;

// Deletes the -wal and -shm companions along with the database, because SQLite pairs them with it
// by name and a log left by an earlier shared run must not meet the new file.
std::string FreshFile(const std::string& name) {
    std::string file = BenchFolder() + "/" + name;
    std::filesystem::remove(file);
    std::filesystem::remove(file + "-wal");
    std::filesystem::remove(file + "-shm");
    CriarBancoDeDados(file, kSenha);
    return file;
}

void BM_CalcularCodigo_Adapter(benchmark::State& state) {
    bool shared = state.range(0) != 0;
    std::string folder = BenchFolder();
    setenv("ZORVECF_KEY_FILE", (folder + "/secret.key").c_str(), 1);
    ConfiguracaoDM1 configuracao;
    configuracao.FonteDados = FreshFile(shared ? "cd-adapter-wal.abs" : "cd-adapter.abs");
    configuracao.Ini = folder + "/ZorvECF.ini";
    configuracao.MultiUsuario = shared ? "S" : "N";
    GravarSenhaConfiguracao(configuracao.Ini.Arquivo(), "Banco", kSenha, "Senha");
    TDM1 dm(BenchUI(), configuracao);
    dm.PrepararProximosCodigos();
    for (auto _ : state)
        for (int i = 0; i < kDraws; ++i) benchmark::DoNotOptimize(dm.CalcularCodigo());
    state.SetItemsProcessed(state.iterations() * kDraws);
}

void BM_CalcularCodigo_PlainSQL(benchmark::State& state) {
    bool shared = state.range(0) != 0;
    sql::Connection db = OpenPlain(FreshFile(shared ? "cd-plain-wal.abs" : "cd-plain.abs"));
    sqlite3_busy_timeout(db.get(), 15000);
    if (shared) sql::Exec(db.get(), "PRAGMA journal_mode=WAL");
    // Makes sure the read below finds a row; the UPDATE changes an existing counter and would
    // never create one.
    sql::Exec(db.get(), "INSERT INTO CD (CODIGO_PRODUTO) VALUES (0)");
    sql::Statement read(db.get(), "SELECT rowid, CODIGO_PRODUTO FROM CD ORDER BY rowid LIMIT 1");
    sql::Statement write(db.get(), "UPDATE CD SET CODIGO_PRODUTO = ? WHERE rowid = ?");
    for (auto _ : state) {
        // Only a usable code advances i, so the loop may commit more than kDraws counter steps.
        for (int i = 0; i < kDraws;) {
            sql::Exec(db.get(), "BEGIN IMMEDIATE");
            read.Reset();
            read.Step();
            int64_t rowid = read.ColumnInt(0), next = read.ColumnInt(1) + 1;
            // The SELECT has stopped on its row; left unreset, it would hold its read transaction
            // open past the COMMIT.
            read.Reset();
            write.Reset();
            write.BindInt(1, next);
            write.BindInt(2, rowid);
            write.Step();
            sql::Exec(db.get(), "COMMIT");
            std::string body = CorpoCodigoInterno(next);
            int sum = 0;
            // EAN-13 weighting, 1 and 3 in turn from the left: 789000000001 gives 7 + 24 + 9 + 3 =
            // 43, so the check digit is 10 - 3 = 7.
            for (int d = 0; d < 12; ++d) sum += (body[d] - '0') * (d % 2 ? 3 : 1);
            // A sum ending in 0 would yield 10 here, which is two digits, so that number is passed
            // over although the counter has already moved on.
            if (sum % 10 != 0) {
                benchmark::DoNotOptimize(body + std::to_string(10 - sum % 10));
                ++i;
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * kDraws);
}

BENCHMARK(BM_CalcularCodigo_Adapter)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_CalcularCodigo_PlainSQL)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace zorv::bench

BENCHMARK_MAIN();
