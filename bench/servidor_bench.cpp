// The program on a PostgreSQL server (a throw-away cluster on loopback, with TLS): lookup by
// CODIGO1 and the first screenful of the name search '%TEXT%' on 100,000 and 1,000,000
// products, each beside the same statement in plain SQL through libpq on the same server;
// the register 75 import of 10,500 lines beside the same rows inserted by a prepared libpq
// statement in one transaction; and the tills at once: three processes drawing product
// codes and storing sales.
// Run interleaved: --benchmark_repetitions=N --benchmark_enable_random_interleaving=true
#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <set>

#include <fstream>

#include "bench_support.h"
#include "core/text_codec.h"
#include "cadastros/manutencao_cadastros.h"
#include "dados/pesquisa_nome.h"
#include "dados/codigo_produto.h"
#include "dados/registro_venda.h"
#include "dados/table.h"
#include "support/servidor_postgres_teste.h"

namespace zorv::bench {
namespace {

using test::BancoServidorTeste;
using test::ServidorPostgresTeste;

// The name searches pick a text by its index here, passed as their second argument. Casos takes
// the count from the array, so a new text adds a case at both table sizes without other changes.
constexpr const char* kTextos[] = {"limão sal 12", "arroz", "sa", "sal arroz"};

// Built on the first call and kept until the process ends, so all the benchmarks share one server.
ServidorPostgresTeste& Servidor() {
    static ServidorPostgresTeste servidor;
    return servidor;
}

// The program's data module on `banco`, with its settings in the bench folder.
std::unique_ptr<TDM1> AbrirDM1(const std::string& banco) {
    // One folder per database name keeps the settings of one bench database apart from those of
    // another.
    std::string pasta = BenchFolder() + "/servidor-" + banco;
    std::filesystem::create_directories(pasta);
    // The final 1 replaces a value already in the environment, so the key file is the one in the
    // bench folder.
    setenv("ZORVECF_KEY_FILE", (BenchFolder() + "/secret.key").c_str(), 1);
    ConfiguracaoDM1 configuracao;
    configuracao.FonteDados = pasta + "/nao-usado.abs";
    configuracao.Ini = pasta + "/ZorvECF.ini";
    // The server's connection goes into the settings before TDM1 is built over them.
    test::ConfigurarServidorNoIni(configuracao.Ini.Arquivo(), Servidor().Conexao(), banco);
    return std::make_unique<TDM1>(BenchUI(), configuracao);
}

// A database with `linhas` products made by the program's schema, named like the file
// benchmarks' (three words and a weight), filled on the server in one statement.
const std::string& Banco(int64_t linhas) {
    // Kept for the whole process, keyed by row count: the library calls a benchmark function
    // several times to settle its iterations, and without this each call would fill the table
    // again. The unique_ptr keeps each database at a fixed address, so the returned name stays
    // valid as the map grows.
    static std::map<int64_t, std::unique_ptr<BancoServidorTeste>> bancos;
    auto& banco = bancos[linhas];
    if (banco) return banco->Nome();
    banco = std::make_unique<BancoServidorTeste>(Servidor().Conexao());
    AbrirDM1(banco->Nome())->AbrirProdutosEClientes();  // the program makes its tables
    auto inicio = std::chrono::steady_clock::now();
    // setseed and the insert travel in one string, so they run in one session and random() repeats
    // the same names and prices on each run. The code is '789' plus the number padded to ten
    // digits: 42 gives 7890000000042, the form the lookups must get from ProductCode. The index 1
    // + floor(random() * 18) stays within 1 to 18, the size of the word array, so the two must
    // change together. ANALYZE gives the planner its statistics before the first timed query.
    banco->Executar(
        "SELECT setseed(0.42); "
        "INSERT INTO pr (codigo1, codigo2, nome, unidade, aliq_ecf, prco_vsta, prco_przo, "
        "aliq_icms, imprime) SELECT '789' || lpad(n::text, 10, '0'), n::text, "
        "w[1 + floor(random() * 18)::int] || ' ' || w[1 + floor(random() * 18)::int] || ' ' || "
        "w[1 + floor(random() * 18)::int] || ' ' || floor(random() * 1000)::int || 'G', 'UN', "
        "'II', floor(random() * 10000) / 100, floor(random() * 10000) / 100, 18, '' "
        "FROM generate_series(1, " +
        std::to_string(linhas) +
        ") AS n, (SELECT ARRAY['ARROZ', 'FEIJÃO', 'AÇÚCAR', 'CAFÉ', 'LEITE', 'PÃO', 'SABÃO', "
        "'ÓLEO', 'MAÇÃ', 'LIMÃO', 'FARINHA', 'MILHO', 'SUCO', 'ÁGUA', 'BISCOITO', 'MACARRÃO', "
        "'TEMPERO', 'SAL'] AS w) AS palavras; ANALYZE pr");
    // Goes to stderr, which keeps it out of the benchmark report on stdout.
    std::chrono::duration<double> levou = std::chrono::steady_clock::now() - inicio;
    std::fprintf(stderr, "%lld products on the server, with their indexes, in %.1f s\n",
                 static_cast<long long>(linhas), levou.count());
    return banco->Nome();
}

// libpq hands back a connection object even when connecting fails, and that one needs PQfinish
// too.
struct LiberarConexao {
    void operator()(PGconn* c) const { PQfinish(c); }
};

std::unique_ptr<PGconn, LiberarConexao> ConexaoDireta(const std::string& banco) {
    const test::ConexaoServidorTeste& c = Servidor().Conexao();
    std::string porta = std::to_string(c.Porta);
    // Names and values are matched by position, and libpq stops at the null name, so an option has
    // to be added at the same place in both arrays.
    const char* chaves[] = {"host",     "port",    "dbname",      "user",
                            "password", "sslmode", "sslrootcert", nullptr};
    // "verify-full" makes libpq check the server's certificate against the CA file and its name
    // against the host. The 0 passed below makes libpq take the database name literally, not as a
    // connection string.
    const char* valores[] = {c.Host.c_str(),  porta.c_str(), banco.c_str(),       c.Usuario.c_str(),
                             c.Senha.c_str(), "verify-full", c.ArquivoCA.c_str(), nullptr};
    return std::unique_ptr<PGconn, LiberarConexao>(PQconnectdbParams(chaves, valores, 0));
}

// The fixed seed gives both lookup benchmarks the same codes in the same order. The remainder runs
// from 0 to linhas - 1 and the 1 added moves it to 1 to linhas, the numbers generate_series put in
// the table, so each code should exist.
std::vector<std::string> Codigos(int64_t linhas) {
    std::mt19937 random(7);
    std::vector<std::string> codigos;
    for (int i = 0; i < 4096; ++i) codigos.push_back(ProductCode(1 + random() % linhas));
    return codigos;
}

// Opening the table and drawing the codes happen before the loop; the time covers the Locate and
// the reading of one field from the row found.
void BM_Servidor_Locate_Adapter(benchmark::State& state) {
    auto dm = AbrirDM1(Banco(state.range(0)));
    TTable& pr = dm->TbProdutos;
    pr.Open();
    std::vector<std::string> codigos = Codigos(state.range(0));
    size_t i = 0;
    for (auto _ : state) {
        // The index wraps after 4,096 codes, so any number of iterations has one to look up.
        if (!pr.Locate("CODIGO1", codigos[i++ % codigos.size()])) state.SkipWithError("not found");
        benchmark::DoNotOptimize(pr.FieldByName("NOME").AsString());
    }
}

// The same lookup as a statement prepared once on the server.
void BM_Servidor_Locate_PlainSQL(benchmark::State& state) {
    auto c = ConexaoDireta(Banco(state.range(0)));
    // Prepared outside the loop, so parsing is not timed. With no parameter types given, the
    // server infers that of $1 from codigo1.
    PQclear(PQprepare(c.get(), "busca", "SELECT rowid, * FROM pr WHERE codigo1 = $1 LIMIT 1", 1,
                      nullptr));
    std::vector<std::string> codigos = Codigos(state.range(0));
    size_t i = 0;
    for (auto _ : state) {
        // With a single parameter, the address of this pointer serves as the array of values. They
        // go as text ending in a null, so no lengths or formats are passed.
        const char* valor = codigos[i++ % codigos.size()].c_str();
        PGresult* r = PQexecPrepared(c.get(), "busca", 1, &valor, nullptr, nullptr, 0);
        // A failed statement also has zero rows, so server errors are reported here along with
        // missing codes.
        if (PQntuples(r) != 1) state.SkipWithError("not found");
        for (int col = 0; col < PQnfields(r); ++col)
            benchmark::DoNotOptimize(PQgetvalue(r, 0, col));
        PQclear(r);
    }
}

void BM_Servidor_NameSearch_FirstScreen(benchmark::State& state) {
    auto dm = AbrirDM1(Banco(state.range(0)));
    const char* texto = kTextos[state.range(1)];
    const SteadyMonotonicClock relogio;
    TPesquisaNome pesquisa(dm->ABSDatabase1, relogio);
    // One search before the loop keeps the cost of the first use out of the figures.
    pesquisa.Abrir(texto, true);
    int64_t linhas = 0;
    for (auto _ : state) {
        pesquisa.Abrir(texto, true);
        linhas += pesquisa.Carregadas();
    }
    // Average rows per search: 100 searches of 60 rows give 6,000 / 100 = 60. It should agree with
    // the counter of the plain SQL benchmark, or the two are not doing the same work.
    state.counters["rows"] = static_cast<double>(linhas) / state.iterations();
    state.SetLabel(texto);
}

// The first screenful's statement in plain SQL: the same rows, read the same way.
void BM_Servidor_NameSearch_PlainSQL(benchmark::State& state) {
    auto c = ConexaoDireta(Banco(state.range(0)));
    // The text is one pattern, spaces included: "sal arroz" becomes "%sal arroz%" and matches only
    // where the two words stand together in that order.
    std::string padrao = std::string("%") + kTextos[state.range(1)] + "%";
    int64_t linhas = 0;
    for (auto _ : state) {
        const char* valores[] = {padrao.c_str()};
        // Sent as text on each pass, so parsing and planning are timed, unlike in the prepared
        // lookup. dobra is applied to both sides so that name and pattern are compared in the same
        // form; ESCAPE '' makes a backslash an ordinary character; rowid settles the order of
        // equal names, so the 60 rows do not vary.
        PGresult* r = PQexecParams(c.get(),
                                   "SELECT rowid, codigo1, codigo2, nome, unidade, aliq_ecf, "
                                   "prco_vsta, prco_przo, aliq_icms FROM pr WHERE dobra(nome) "
                                   "LIKE dobra($1) ESCAPE '' ORDER BY nome, rowid LIMIT 60",
                                   1, nullptr, valores, nullptr, nullptr, 0);
        linhas += PQntuples(r);
        for (int row = 0; row < PQntuples(r); ++row)
            for (int col = 0; col < PQnfields(r); ++col)
                benchmark::DoNotOptimize(PQgetvalue(r, row, col));
        PQclear(r);
    }
    state.counters["rows"] = static_cast<double>(linhas) / state.iterations();
    state.SetLabel(kTextos[state.range(1)]);
}

// Sets both the lines of the import file and the rows of the libpq insert, so the two load the
// same amount.
constexpr int kLinhasImportadas = 10'500;

// Distinct product names, and the register 75 file of them in cp1252.
const std::vector<std::string>& NomesImportados() {
    // The fixed seed repeats the list on each run, and the number at the end keeps names distinct
    // even when the same words are drawn twice.
    static const std::vector<std::string> nomes = [] {
        std::mt19937 random(3);
        std::vector<std::string> v;
        for (int i = 0; i < kLinhasImportadas; ++i)
            v.push_back(ProductName(random, 3) + " " + std::to_string(i));
        return v;
    }();
    return nomes;
}

const std::string& ArquivoSintegra() {
    // Written once, on the first call; the stream closes as the lambda returns, so the file is
    // complete before anyone reads it.
    static const std::string arquivo = [] {
        std::string f = BenchFolder() + "/sintegra-servidor.txt";
        std::ofstream out(f, std::ios::binary);
        for (const std::string& nome : NomesImportados()) {
            // Columns are counted in bytes: cp1252 has one byte per character, while UTF-8 would
            // take two for an "Ã" and shift the unit. A 20-byte name gets 33 spaces, and the line
            // has 2 + 38 + 53 + 6 + 27 = 126 bytes before its end. A name over 53 bytes would wrap
            // the unsigned subtraction, so names must stay within that.
            std::string n = Utf8ToCp1252(nome);
            out << "75" << std::string(38, '0') << n << std::string(53 - n.size(), ' ') << "UN    "
                << std::string(27, '0') << "\r\n";
        }
        return f;
    }();
    return arquivo;
}

// Each pass imports into a new database, since a second import would meet the rows of the first.
// Making the database, its tables and the file is left out of the time.
void BM_Servidor_Importacao_Programa(benchmark::State& state) {
    int64_t importados = 0;
    std::unique_ptr<BancoServidorTeste> banco;
    for (auto _ : state) {
        state.PauseTiming();
        // Releases the previous database before the next is made; the assignment alone would build
        // the new one while the old still existed.
        banco.reset();
        banco = std::make_unique<BancoServidorTeste>(Servidor().Conexao());
        auto dm = AbrirDM1(banco->Nome());
        dm->AbrirProdutosEClientes();
        const std::string& arquivo = ArquivoSintegra();
        state.ResumeTiming();
        importados = ImportarRegistro75(*dm, arquivo).importados;
        state.PauseTiming();
        // Destroyed while the timer is paused; left to the end of the scope, it would go after
        // timing resumed.
        dm.reset();
        state.ResumeTiming();
    }
    // The count of the last pass, not a sum over the passes.
    state.counters["rows"] = static_cast<double>(importados);
}

// The same rows by a statement prepared once, in one transaction, with the codes the
// counter gives and the counter stored once.
void BM_Servidor_Importacao_PlainLibpq(benchmark::State& state) {
    std::unique_ptr<BancoServidorTeste> banco;
    for (auto _ : state) {
        state.PauseTiming();
        banco.reset();
        banco = std::make_unique<BancoServidorTeste>(Servidor().Conexao());
        AbrirDM1(banco->Nome())->AbrirProdutosEClientes();  // the program makes its tables
        auto c = ConexaoDireta(banco->Nome());
        const std::vector<std::string>& nomes = NomesImportados();
        state.ResumeTiming();
        // One transaction around all the rows spares a commit per row; the prepare is inside the
        // timed part too.
        PQclear(PQexec(c.get(), "BEGIN"));
        PQclear(PQprepare(c.get(), "inserir",
                          "INSERT INTO pr (codigo1, nome, unidade, aliq_ecf, imprime, prco_vsta, "
                          "prco_przo, aliq_icms) VALUES ($1, $2, 'UN    ', 'II', '', 0, 0, 0)",
                          2, nullptr));
        int64_t numero = 0;
        for (const std::string& nome : nomes) {
            std::string codigo;
            // The code starts empty, so at least one number is drawn per name; a number whose code
            // does not come out with 13 characters is passed over and the next is tried.
            while (codigo.size() != 13)
                codigo = CalcularDV(BenchUI(), CorpoCodigoInterno(++numero));
            const char* valores[] = {codigo.c_str(), nome.c_str()};
            PQclear(PQexecPrepared(c.get(), "inserir", 2, valores, nullptr, nullptr, 0));
        }
        // numero now holds the last number drawn, including any passed over, so the stored counter
        // is not behind a code in use.
        PQclear(
            PQexec(c.get(), ("UPDATE cd SET codigo_produto = " + std::to_string(numero)).c_str()));
        // Timed as well, since the rows become permanent only here.
        PQclear(PQexec(c.get(), "COMMIT"));
        state.PauseTiming();
        // Closed off the clock and before the next pass releases the database: PostgreSQL refuses
        // to drop one that still has sessions.
        c.reset();
        state.ResumeTiming();
    }
}

// Two sizes by four texts make eight cases; {1'000'000, 3} searches "sal arroz" in the larger
// table.
void Casos(benchmark::internal::Benchmark* b) {
    for (int64_t linhas : {100'000, 1'000'000})
        for (int64_t t = 0; t < static_cast<int64_t>(std::size(kTextos)); ++t) b->Args({linhas, t});
    b->Unit(benchmark::kMillisecond);
}

// Three tills, each a process with its own data module, released together; the time until
// the last one ends.
template <class Trabalho>
double TresCaixas(const Trabalho& trabalho) {
    // The pipe is the starting gate: nothing is ever written to it, and closing its last write end
    // wakes all the waiting tills at once.
    int largada[2];
    if (pipe(largada) != 0) return 0;
    std::vector<pid_t> filhos;
    for (int caixa = 0; caixa < 3; ++caixa) {
        pid_t filho = fork();
        if (filho == 0) {
            // A read sees the end of the pipe only when every write end is closed, so a till that
            // kept its own copy would wait forever.
            close(largada[1]);
            char sinal;
            // Zero is the end of the pipe, the signal to start; anything else skips the work and
            // exits with 2.
            int estado = read(largada[0], &sinal, 1) == 0 ? 0 : 2;
            try {
                if (estado == 0) trabalho(caixa);
            } catch (const std::exception& e) {
                std::fprintf(stderr, "caixa %d: %s\n", caixa, e.what());
                estado = 1;
            }
            // Leaves without running the destructors of static objects, because the child's copies
            // of the server and the databases belong to the parent.
            _exit(estado);
        }
        filhos.push_back(filho);
    }
    close(largada[0]);
    // Read just before the gate opens, so the forks are not timed, but each till's opening of its
    // data module is.
    auto inicio = std::chrono::steady_clock::now();
    close(largada[1]);
    for (pid_t filho : filhos) waitpid(filho, nullptr, 0);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
}

void BM_Servidor_ThreeTills_DrawCodes(benchmark::State& state) {
    const int sorteios = static_cast<int>(state.range(0));
    for (auto _ : state) {
        BancoServidorTeste banco(Servidor().Conexao());
        // Done once before the fork, so the tills do not have to prepare the counter themselves.
        AbrirDM1(banco.Nome())->PrepararProximosCodigos();
        double segundos = TresCaixas([&](int) {
            // Opened inside the child: a libpq connection must not be shared across a fork.
            auto dm = AbrirDM1(banco.Nome());
            for (int i = 0; i < sorteios; ++i) dm->CalcularCodigo();
        });
        state.SetIterationTime(segundos);
        // Every draw took its own number: the counter went past all of them, none twice.
        state.counters["counter"] = std::stod(banco.Valor("SELECT codigo_produto FROM cd"));
        // Draws of the three tills together: 30,000 in 15 seconds would be 2,000 per second.
        state.counters["codes_per_s"] = 3.0 * sorteios / segundos;
    }
}

void BM_Servidor_ThreeTills_StoreSales(benchmark::State& state) {
    const int vendas = static_cast<int>(state.range(0));
    for (auto _ : state) {
        BancoServidorTeste banco(Servidor().Conexao());
        AbrirDM1(banco.Nome())->AbrirProdutosEClientes();
        double segundos = TresCaixas([&](int caixa) {
            auto dm = AbrirDM1(banco.Nome());
            for (int venda = 0; venda < vendas; ++venda) {
                // Till and sale number make each item code unique, such as "A2-15" and "B2-15" for
                // sale 15 of till 2, which the distinct count below relies on.
                std::string n = std::to_string(caixa) + "-" + std::to_string(venda);
                TVendaRegistro registro;
                registro.Usuario = "CAIXA";
                registro.Data = EncodeDate(2026, 12, 16);
                // The texts use a decimal comma: "2,000" is two kilos, and 2 × 7,50 gives the
                // 15,00 of the total. The id returned is what the next call marks as printed.
                const int64_t id =
                    GravarVendaImprimindo(*dm, registro,
                                          {{"A" + n, "ARROZ", "KG", "1,000", "5,00", "5,00"},
                                           {"B" + n, "FEIJÃO", "KG", "2,000", "7,50", "15,00"}});
                MarcarVendaImpressa(*dm, id, venda + 1, 0);
            }
        });
        state.SetIterationTime(segundos);
        // With 1,000 sales per till, 3 × 1,000 × 2 items should give 6,000 here and in the
        // distinct count; a lower total means lost rows, a lower distinct count means repeated
        // ones.
        state.counters["rows"] = std::stod(banco.Valor("SELECT count(*) FROM vd"));
        state.counters["distinct"] =
            std::stod(banco.Valor("SELECT count(DISTINCT codigo1) FROM vd"));
        state.counters["sales_per_s"] = 3.0 * vendas / segundos;
    }
}

BENCHMARK(BM_Servidor_Locate_Adapter)->Arg(1'000'000);
BENCHMARK(BM_Servidor_Locate_PlainSQL)->Arg(1'000'000);
// Three fixed passes, because each needs a new database whose making is not timed and would
// otherwise be repeated until enough timed work had built up.
BENCHMARK(BM_Servidor_Importacao_Programa)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Servidor_Importacao_PlainLibpq)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Servidor_NameSearch_FirstScreen)->Apply(Casos);
BENCHMARK(BM_Servidor_NameSearch_PlainSQL)->Apply(Casos);
// The argument is the draws per till. Manual time is needed because the work runs in child
// processes, so the figure is the one given to SetIterationTime.
BENCHMARK(BM_Servidor_ThreeTills_DrawCodes)
    ->Arg(10'000)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK(BM_Servidor_ThreeTills_StoreSales)
    ->Arg(1'000)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace
}  // namespace zorv::bench

BENCHMARK_MAIN();
