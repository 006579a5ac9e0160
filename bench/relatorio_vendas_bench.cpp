// The owner's report of a busy shop's month (1,000,000 items of 200,000 sales in December, on
// the encrypted file, beside 50,000 items of the month before) through the report service,
// which reads the file's running sums, beside the reference: the same figures by the plain
// set-based statements over the rows on the same file (one aggregate over the sales for each
// breakdown, one over the items by product), on a plain connection with the program's page
// cache.
// Run interleaved: --benchmark_repetitions=N --benchmark_enable_random_interleaving=true
#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "relatorios/relatorio_vendas.h"

namespace zorv::bench {
namespace {

constexpr int64_t kItensMes = 1'000'000;
constexpr int64_t kItensMesAnterior = 50'000;
constexpr int kProdutos = 5000;

const char* const kOperadores[] = {"ANA", "BETO", "CARLA", "DUDA"};
const char* const kFormas[][2] = {{"01", "DINHEIRO"}, {"02", "CHEQUE"}, {"03", "CARTAO"},
                                  {"04", "CREDIARIO"}, {"05", "PIX"}};

int64_t Contar(sqlite3* db, const char* sql) {
    sql::Statement contagem(db, sql);
    return contagem.Step() ? contagem.ColumnInt(0) : 0;
}

// Sales from the first day of `ano`/`mes` on, a few seconds apart during opening hours, until
// `itens` items are written; sale ids go on from `proximoId`.
void GravarMes(sqlite3* db, int ano, int mes, int64_t itens, int64_t& proximoId,
               std::mt19937& aleatorio) {
    sql::Statement vc(db,
                      "INSERT INTO VC (ID, DATA, USUARIO, CNPJ_CPF, FORMA_PAGTO, FORMA_PAGTO_NOME, "
                      "TOTAL_BRUTO, DESCONTO, TOTAL_LIQU, VALOR_PAGO, TROCO, DOCUMENTO, COO, CCF, "
                      "SITUACAO, CHAVE) VALUES (?, ?, ?, '', ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?)");
    sql::Statement vd(db,
                      "INSERT INTO VD (USUARIO, DATA, HORA, CODIGO1, CODIGO2, NOME, UNIDADE, QTDE, "
                      "PRCO_UNTR, PRCO_TOTL, VC_ID) VALUES (?, ?, ?, ?, '', ?, 'UN', ?, ?, ?, ?)");
    int dias = DaysInMonth(ano, mes);
    int64_t vendas = itens / 5;
    int64_t escritos = 0;
    for (int64_t v = 0; escritos < itens; ++v) {
        double decorrido = static_cast<double>(v) * dias / static_cast<double>(vendas);  // days
        int dia = std::min(static_cast<int>(decorrido), dias - 1);
        double fracao = std::min(decorrido - dia, 0.999);  // of the 12 opening hours
        TDateTime momento(EncodeDate(ano, mes, dia + 1).value + (8.0 + 12.0 * fracao) / 24.0);
        std::string data = field_value::IsoDateTime(momento);
        int64_t id = proximoId++;
        const char* operador = kOperadores[aleatorio() % std::size(kOperadores)];
        const auto& forma = kFormas[aleatorio() % std::size(kFormas)];
        int quantos = static_cast<int>(std::min<int64_t>(1 + aleatorio() % 9, itens - escritos));
        double bruto = 0;
        for (int i = 0; i < quantos; ++i) {
            int produto = static_cast<int>(aleatorio() % kProdutos);
            double preco = 1.0 + (produto % 400) * 0.25;
            double qtde = 1 + aleatorio() % 3;
            double total = std::round(preco * qtde * 100) / 100;
            bruto += total;
            vd.Reset();
            vd.BindText(1, operador);
            vd.BindText(2, data);
            vd.BindText(3, data);
            vd.BindText(4, ProductCode(produto));
            vd.BindText(5, "PRODUTO " + std::to_string(produto));
            vd.BindDouble(6, qtde);
            vd.BindDouble(7, preco);
            vd.BindDouble(8, total);
            vd.BindInt(9, id);
            vd.Step();
        }
        escritos += quantos;
        double desconto = aleatorio() % 10 == 0 ? std::round(bruto * 5) / 100 : 0;
        vc.Reset();
        vc.BindInt(1, id);
        vc.BindText(2, data);
        vc.BindText(3, operador);
        vc.BindText(4, forma[0]);
        vc.BindText(5, forma[1]);
        vc.BindDouble(6, bruto);
        vc.BindDouble(7, desconto);
        vc.BindDouble(8, bruto - desconto);
        vc.BindDouble(9, bruto - desconto);
        vc.BindText(10, "CUPOM");
        vc.BindInt(11, id + 100);
        vc.BindInt(12, id);
        vc.BindText(13, aleatorio() % 100 == 0 ? "cancelado" : "impresso");
        vc.BindText(14, "bench-" + std::to_string(id));
        vc.Step();
    }
}

const std::string& Arquivo() {
    static const std::string arquivo = [] {
        std::string f = BenchFolder() + "/vendas-mes-" + std::to_string(kItensMes) + ".abs";
        if (std::filesystem::exists(f)) {
            sql::Connection db = OpenPlain(f);
            if (Contar(db.get(), "SELECT count(*) FROM VD") == kItensMes + kItensMesAnterior)
                return f;
            db.Close();
            std::filesystem::remove(f);
        }
        CriarBancoDeDados(f, kSenha, false);
        sql::Connection db = OpenPlain(f);
        sql::Exec(db.get(), "PRAGMA cache_size = -65536; BEGIN");
        std::mt19937 aleatorio(30);
        int64_t id = 1;
        GravarMes(db.get(), 2026, 11, kItensMesAnterior, id, aleatorio);
        GravarMes(db.get(), 2026, 12, kItensMes, id, aleatorio);
        sql::Exec(db.get(), "COMMIT");
        return f;
    }();
    return arquivo;
}

TPeriodoRelatorio Dezembro() {
    return PeriodoDasDatas("01/12/2026", "31/12/2026");
}

void BM_Relatorio_Mes(benchmark::State& state) {
    auto dm = OpenDM1(Arquivo());
    dm->ABSDatabase1.ConstruirIndiceNomes = false;
    TMotorBanco& motor = dm->ABSDatabase1.Motor();
    TRelatorioVendas r = GerarRelatorioVendas(motor, Dezembro());  // the cache as after a first
    for (auto _ : state) {
        r = GerarRelatorioVendas(motor, Dezembro());
        benchmark::DoNotOptimize(r.Totais.TotalLiquido);
    }
    state.counters["itens"] = static_cast<double>(r.Totais.Itens);
    state.counters["vendas"] = static_cast<double>(r.Totais.Vendas);
}

// The same figures by plain statements: the sales' totals, the cancelled ones, the four
// breakdowns of the sales, the items by product, and the items of the cancelled sales to take
// away from them.
const char* const kReferencia[] = {
    "SELECT COUNT(*), SUM(TOTAL_BRUTO), SUM(DESCONTO), SUM(TOTAL_LIQU) FROM VC "
    "WHERE DATA >= :DE AND DATA < :ATE AND SITUACAO <> 'cancelado'",
    "SELECT COUNT(*), SUM(TOTAL_LIQU) FROM VC WHERE DATA >= :DE AND DATA < :ATE AND "
    "SITUACAO = 'cancelado'",
    "SELECT substr(DATA, 12, 2), COUNT(*), SUM(TOTAL_LIQU) FROM VC WHERE DATA >= :DE AND "
    "DATA < :ATE AND SITUACAO <> 'cancelado' GROUP BY 1",
    "SELECT substr(DATA, 1, 10), COUNT(*), SUM(TOTAL_LIQU) FROM VC WHERE DATA >= :DE AND "
    "DATA < :ATE AND SITUACAO <> 'cancelado' GROUP BY 1",
    "SELECT FORMA_PAGTO, FORMA_PAGTO_NOME, COUNT(*), SUM(TOTAL_LIQU) FROM VC WHERE DATA >= :DE "
    "AND DATA < :ATE AND SITUACAO <> 'cancelado' GROUP BY 1, 2",
    "SELECT USUARIO, COUNT(*), SUM(TOTAL_LIQU) FROM VC WHERE DATA >= :DE AND DATA < :ATE AND "
    "SITUACAO <> 'cancelado' GROUP BY 1",
    "SELECT CODIGO1, MAX(NOME), SUM(QTDE), SUM(PRCO_TOTL), COUNT(*) FROM VD "
    "WHERE DATA >= :DE AND DATA < :ATE GROUP BY CODIGO1",
    "SELECT VD.CODIGO1, SUM(VD.QTDE), SUM(VD.PRCO_TOTL), COUNT(*) FROM VC "
    "JOIN VD ON VD.VC_ID = VC.ID WHERE VC.DATA >= :DE AND VC.DATA < :ATE AND "
    "VC.SITUACAO = 'cancelado' GROUP BY VD.CODIGO1",
};

void BM_Referencia_SqlSimples(benchmark::State& state) {
    sql::Connection db = OpenPlain(Arquivo());
    sql::Exec(db.get(), "PRAGMA cache_size = -65536");  // as the program's connection
    std::vector<sql::Statement> comandos;
    for (const char* texto : kReferencia) comandos.emplace_back(db.get(), texto);
    TPeriodoRelatorio periodo = Dezembro();
    auto rodar = [&] {
        int64_t linhas = 0;
        for (auto& c : comandos) {
            c.Reset();
            c.BindText(c.ParameterIndex(":DE"), periodo.InicioSql());
            c.BindText(c.ParameterIndex(":ATE"), periodo.FimSql());
            while (c.Step()) {
                for (int i = 0; i < c.ColumnCount(); ++i) benchmark::DoNotOptimize(c.ColumnText(i));
                ++linhas;
            }
        }
        return linhas;
    };
    int64_t linhas = rodar();
    for (auto _ : state) linhas = rodar();
    state.counters["linhas"] = static_cast<double>(linhas);
}

BENCHMARK(BM_Relatorio_Mes)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Referencia_SqlSimples)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace zorv::bench

BENCHMARK_MAIN();
