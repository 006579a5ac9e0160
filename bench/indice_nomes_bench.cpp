// The background build of the name index of a file written by another tool (100,000 and,
// with ZORV_BENCH_1M set, 1,000,000 products): how long it takes, the peak memory of the
// process meanwhile, and the searches typed meanwhile on the window's connection (the
// longest, the 99th percentile, the median, how many took over 100 ms, the longest in CPU
// time of the window's thread, and how many came back partial). The reference is the same index
// written by one set-based statement in key order on a copy of the same file.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <fstream>

#include "bench_support.h"
#include "dados/construtor_indice_nomes.h"
#include "dados/pesquisa_nome.h"

namespace zorv::bench {
namespace {

constexpr const char* kTextos[] = {"acucar",       "feijao preto",    "zz", "a", "limão sal 12",
                                   "ÁGUA ÓLEO 99", "sal sal sal sal", "ta"};

const std::string& Origem(int64_t rows) {
    static std::map<int64_t, std::string> files;
    auto it = files.find(rows);
    if (it != files.end()) return it->second;
    std::string f = BenchFolder() + "/pr-sem-indice-" + std::to_string(rows) + ".abs";
    EnsureProducts(f, rows, 3, false);
    return files[rows] = f;
}

// A fresh copy of the file without an index, and the process's peak memory reset.
std::string Copia(int64_t rows) {
    std::string copia = BenchFolder() + "/pr-construcao.abs";
    std::filesystem::copy_file(Origem(rows), copia,
                               std::filesystem::copy_options::overwrite_existing);
    std::ofstream("/proc/self/clear_refs") << "5";
    return copia;
}

// The CPU time of the calling thread: on a machine shared with other work a search's wall
// time also holds the time the thread waited for a core.
double CpuDaThreadMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

double PicoMemoriaMB() {
    std::ifstream status("/proc/self/status");
    for (std::string linha; std::getline(status, linha);)
        if (linha.rfind("VmHWM:", 0) == 0) return std::stod(linha.substr(6)) / 1024.0;
    return 0;
}

void BM_IndiceNomes_Construcao_Programa(benchmark::State& state) {
    using Relogio = std::chrono::steady_clock;
    std::vector<double> tempos, cpu;
    int parciais = 0;
    double pico = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::string arquivo = Copia(state.range(0));
        state.ResumeTiming();
        auto dm = OpenDM1(arquivo);
        dm->ABSDatabase1.Open();  // starts the build
        ConstrutorIndiceNomes* construtor = dm->ABSDatabase1.ConstrucaoIndiceNomes();
        if (!construtor) state.SkipWithError("no build started");
        const SteadyMonotonicClock relogio;
        TPesquisaNome pesquisa(dm->ABSDatabase1, relogio);
        for (size_t i = 0; construtor && !construtor->Ocioso(); ++i) {
            auto inicio = Relogio::now();
            const double cpuInicio = CpuDaThreadMs();
            pesquisa.Abrir(kTextos[i % std::size(kTextos)], true);
            tempos.push_back(
                std::chrono::duration<double, std::milli>(Relogio::now() - inicio).count());
            cpu.push_back(CpuDaThreadMs() - cpuInicio);
            parciais += pesquisa.Parcial();
        }
        if (construtor && !construtor->Erro().empty())
            state.SkipWithError(construtor->Erro().c_str());
        pico = std::max(pico, PicoMemoriaMB());
    }
    std::sort(tempos.begin(), tempos.end());
    std::sort(cpu.begin(), cpu.end());
    state.counters["peak_rss_mb"] = pico;
    state.counters["searches"] = static_cast<double>(tempos.size());
    state.counters["partial"] = parciais;
    if (!tempos.empty()) {
        state.counters["search_median_ms"] = tempos[tempos.size() / 2];
        state.counters["search_max_ms"] = tempos.back();
        state.counters["search_p99_ms"] = tempos[tempos.size() * 99 / 100];
        state.counters["search_over_100ms"] = static_cast<double>(
            tempos.end() - std::upper_bound(tempos.begin(), tempos.end(), 100.0));
        state.counters["search_cpu_max_ms"] = cpu.back();
    }
}

// The same postings and counts by one statement each, sorted by the engine, in one
// transaction on a plain connection.
void BM_IndiceNomes_Construcao_PlainSQL(benchmark::State& state) {
    double pico = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::string arquivo = Copia(state.range(0));
        state.ResumeTiming();
        sql::Connection db = OpenPlain(arquivo);
        sql::Exec(db.get(), "PRAGMA cache_size = -65536; PRAGMA temp_store = FILE");
        RegisterTextFunctions(db.get());
        CriarIndiceNomes(db.get());
        sql::Exec(db.get(), "BEGIN; " + std::string(kIndiceNomesEmLote) + "; COMMIT");
        pico = std::max(pico, PicoMemoriaMB());
    }
    state.counters["peak_rss_mb"] = pico;
}

void Casos(benchmark::internal::Benchmark* b) {
    b->Arg(100'000);
    if (std::getenv("ZORV_BENCH_1M")) b->Arg(1'000'000);
    b->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
}

BENCHMARK(BM_IndiceNomes_Construcao_Programa)->Apply(Casos);
BENCHMARK(BM_IndiceNomes_Construcao_PlainSQL)->Apply(Casos);

}  // namespace
}  // namespace zorv::bench

BENCHMARK_MAIN();
