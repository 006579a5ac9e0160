/*
 * Computes the sales report of a period from the database. GerarRelatorioVendas first settles
 * whether the summary table can be used, then builds one SELECT of the period's sales that the
 * totals and the groupings wrap as a subquery. Products are summed separately in memory, with the
 * items of cancelled sales subtracted. Sums are rounded after adding, and the lists are put in
 * their final order here.
 */
#include "relatorios/relatorio_vendas.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <unordered_map>

#include "engines/data_set.h"
#include "engines/motor_banco.h"
#include "relatorios/resumo_vendas.h"
#include "relatorios/sql_relatorio.h"

namespace zorv {

namespace {

// Money summed by the engine as floating point, brought back to cents.
double Centavos(double valor) {
    return std::round(valor * 100.0) / 100.0;
}

// Binds just the parameters the statement mentions, since a zero index means absent; one helper
// thus serves statements by moment and by day.
std::unique_ptr<TComandoBanco> Preparar(TMotorBanco& motor, const std::string& sql,
                                        const TPeriodoRelatorio& periodo) {
    auto comando = motor.Preparar(sql);
    if (int i = comando->ParameterIndex(":DE")) comando->BindText(i, periodo.InicioSql());
    if (int i = comando->ParameterIndex(":ATE")) comando->BindText(i, periodo.FimSql());
    if (int i = comando->ParameterIndex(":DIA_DE"))
        comando->BindText(i, periodo.InicioSql().substr(0, 10));
    // The day bounds are both inclusive, unlike :ATE. For a period ending on 31/03, :ATE is the
    // start of 01/04 while :DIA_ATE is the 31st itself; using FimSql here would bring in an extra
    // day.
    if (int i = comando->ParameterIndex(":DIA_ATE"))
        comando->BindText(i, field_value::IsoDateTime(DateOf(periodo.Ate)).substr(0, 10));
    return comando;
}

// The number of sales and their net total over the period's sales, grouped by `chave`.
std::vector<TLinhaAgrupada> Agrupar(TMotorBanco& motor, const TPeriodoRelatorio& periodo,
                                    const std::string& vendas, const std::string& chave) {
    // `chave` is pasted into the SQL as a column name, so it must be a fixed name from the code
    // and never typed text. The subquery must supply that column along with VENDAS and LIQUIDO.
    auto comando = Preparar(motor,
                            "SELECT " + chave + " AS CHAVE, SUM(VENDAS), SUM(LIQUIDO) FROM (" +
                                vendas + ") V GROUP BY " + chave + " ORDER BY 1",
                            periodo);
    std::vector<TLinhaAgrupada> linhas;
    while (comando->Step())
        linhas.push_back(
            {comando->ColumnText(0), comando->ColumnInt(1), Centavos(comando->ColumnDouble(2))});
    return linhas;
}

void OrdenarPorTotal(std::vector<TLinhaAgrupada>& linhas) {
    // Stable, so groups with equal totals keep the key order that Agrupar gave them.
    std::stable_sort(linhas.begin(), linhas.end(),
                     [](const auto& a, const auto& b) { return a.Total > b.Total; });
}

void LerTotais(TMotorBanco& motor, TRelatorioVendas& r, const std::string& sqlVendas) {
    auto vendas = Preparar(
        motor,
        "SELECT SUM(VENDAS), SUM(BRUTO), SUM(DESCONTO), SUM(LIQUIDO) FROM (" + sqlVendas + ") V",
        r.Periodo);
    if (vendas->Step()) {
        r.Totais.Vendas = vendas->ColumnInt(0);
        r.Totais.TotalBruto = Centavos(vendas->ColumnDouble(1));
        r.Totais.Descontos = Centavos(vendas->ColumnDouble(2));
        r.Totais.TotalLiquido = Centavos(vendas->ColumnDouble(3));
    }
    auto canceladas = Preparar(motor,
                               "SELECT COUNT(*), SUM(TOTAL_LIQU) FROM VC WHERE DATA >= :DE AND "
                               "DATA < :ATE AND SITUACAO = 'cancelado'",
                               r.Periodo);
    if (canceladas->Step()) {
        r.Totais.Canceladas = canceladas->ColumnInt(0);
        r.Totais.TotalCancelado = Centavos(canceladas->ColumnDouble(1));
    }
    // Guards the division when the period has no sales. A net total of 100.00 over 3 sales gives
    // 33.33.
    if (r.Totais.Vendas > 0)
        r.Totais.TicketMedio = Centavos(r.Totais.TotalLiquido / double(r.Totais.Vendas));
}

// Running sums of one product code. `itens` counts item rows, not units, and decides whether the
// product is still listed after the cancellations.
struct SomaProduto {
    std::string nome;
    double quantidade = 0, total = 0;
    long long itens = 0;
};

// Every item of the period by product (from the file's sums by day and product, or grouped
// by the server), less the items of the cancelled sales (few, reached through their sales).
void LerProdutos(TMotorBanco& motor, TRelatorioVendas& r, int maisVendidos, bool comResumo) {
    std::unordered_map<std::string, SomaProduto> produtos;
    auto todos = Preparar(motor,
                          comResumo ? "SELECT CODIGO1, NOME, QTDE, TOTAL, ITENS FROM VD_RESUMO "
                                      "WHERE DIA >= :DIA_DE AND DIA <= :DIA_ATE"
                                    : "SELECT CODIGO1, MAX(NOME), SUM(QTDE), SUM(PRCO_TOTL), "
                                      "COUNT(*) FROM VD WHERE DATA >= :DE AND DATA < :ATE "
                                      "GROUP BY CODIGO1",
                          r.Periodo);
    while (todos->Step()) {
        // The summary holds sums by day, so a code can come back once for each day and its rows
        // must be added up; the grouped query gives one row for a code. Both go through the same
        // additions.
        SomaProduto& p = produtos[todos->ColumnText(0)];
        // Keeps the greatest name in text order, the counterpart of MAX(NOME) in the other query,
        // so the name does not depend on the order of the rows.
        p.nome = std::max(p.nome, todos->ColumnText(1));
        p.quantidade += todos->ColumnDouble(2);
        p.total += todos->ColumnDouble(3);
        p.itens += todos->ColumnInt(4);
    }
    auto cancelados =
        Preparar(motor,
                 "SELECT VD.CODIGO1, SUM(VD.QTDE), SUM(VD.PRCO_TOTL), COUNT(*) FROM VC "
                 "JOIN VD ON VD.VC_ID = VC.ID WHERE VC.DATA >= :DE AND VC.DATA < :ATE AND "
                 "VC.SITUACAO = 'cancelado' GROUP BY VD.CODIGO1",
                 r.Periodo);
    while (cancelados->Step()) {
        // Looked up with find, because operator[] would create an empty product and push its sums
        // below zero.
        auto it = produtos.find(cancelados->ColumnText(0));
        if (it == produtos.end()) continue;  // the sale's items lie outside the period
        it->second.quantidade -= cancelados->ColumnDouble(1);
        it->second.total -= cancelados->ColumnDouble(2);
        it->second.itens -= cancelados->ColumnInt(3);
    }

    std::vector<TLinhaProduto> lista;
    for (const auto& [codigo, p] : produtos) {
        // Added before the filter below. With 10 item rows of a product and 3 of them cancelled, 7
        // count here; a product whose rows were all cancelled adds 0 and is left out of the lists.
        r.Totais.Itens += p.itens;
        if (p.itens > 0)
            lista.push_back(
                {codigo, p.nome, std::round(p.quantidade * 1000.0) / 1000.0, Centavos(p.total)});
    }
    // Works on a copy, so each ranking starts from the full list. The size is capped at the number
    // of products and a negative `maisVendidos` counts as 0; partial_sort then orders just the
    // part that is kept.
    auto primeiros = [&](auto maior) {
        std::vector<TLinhaProduto> copia = lista;
        size_t n = std::min(copia.size(), static_cast<size_t>(std::max(maisVendidos, 0)));
        std::partial_sort(copia.begin(), copia.begin() + static_cast<long>(n), copia.end(), maior);
        copia.resize(n);
        return copia;
    };
    r.ProdutosPorValor = primeiros([](const auto& a, const auto& b) {
        // The code breaks ties because the unordered_map gives the products in no defined order;
        // without it, equal totals could change places, or drop in and out of the list, between
        // runs.
        return a.Total != b.Total ? a.Total > b.Total : a.Codigo < b.Codigo;
    });
    r.ProdutosPorQuantidade = primeiros([](const auto& a, const auto& b) {
        return a.Quantidade != b.Quantidade ? a.Quantidade > b.Quantidade : a.Codigo < b.Codigo;
    });
}

// "aaaa-mm-dd" of the engine as "dd/mm/aaaa".
std::string DiaBrasileiro(const std::string& iso) {
    // A key too short to be a date is returned as it came, since substr throws when its start lies
    // beyond the end.
    if (iso.size() < 10) return iso;
    return iso.substr(8, 2) + "/" + iso.substr(5, 2) + "/" + iso.substr(0, 4);
}

std::vector<TLinhaAgrupada> CadaDia(const TPeriodoRelatorio& periodo,
                                    const std::vector<TLinhaAgrupada>& comVendas) {
    std::map<std::string, TLinhaAgrupada> porDia;
    // Keys are converted to the form DateToStr gives, as the lookup below compares them as text.
    for (const auto& linha : comVendas) porDia[DiaBrasileiro(linha.Chave)] = linha;
    std::vector<TLinhaAgrupada> dias;
    for (TDateTime d = DateOf(periodo.De); d <= DateOf(periodo.Ate); d = IncDay(d, 1)) {
        std::string chave = DateToStr(d);
        auto it = porDia.find(chave);
        // A day without sales gets a line of zeros. For 01/03 to 03/03 with sales on the 2nd
        // alone, three lines come out, the first and last empty.
        TLinhaAgrupada linha = it == porDia.end() ? TLinhaAgrupada{} : it->second;
        linha.Chave = chave;
        dias.push_back(linha);
    }
    return dias;
}

std::string DoisDigitos(const std::string& hora) {
    return hora.size() == 1 ? "0" + hora : hora;
}

}  // namespace

TRelatorioVendas GerarRelatorioVendas(TMotorBanco& motor, const TPeriodoRelatorio& periodo,
                                      int maisVendidos) {
    TRelatorioVendas r;
    r.Periodo = periodo;
    // Must come first: its answer chooses the source for both the sales SELECT and LerProdutos, so
    // the two have to receive the same value.
    bool comResumo = GarantirResumoVendas(motor);
    const std::string vendas = SqlVendasDoPeriodo(DialetoRelatorio(motor), comResumo);
    LerTotais(motor, r, vendas);
    LerProdutos(motor, r, maisVendidos, comResumo);

    r.PorHora = Agrupar(motor, periodo, vendas, "HORA");
    // Sorted as numbers, because as text "10" would come before "9". The leading "0" lets an empty
    // key parse as 0 instead of making stoi throw.
    std::sort(r.PorHora.begin(), r.PorHora.end(), [](const auto& a, const auto& b) {
        return std::stoi("0" + a.Chave) < std::stoi("0" + b.Chave);
    });
    // Padded after the sort, so "9" is shown as "09"; an empty key stays empty.
    for (auto& linha : r.PorHora) linha.Chave = DoisDigitos(linha.Chave);
    // CadaDia puts the days in calendar order itself, so the order of the grouped rows does not
    // matter here.
    r.PorDia = CadaDia(periodo, Agrupar(motor, periodo, vendas, "DIA"));
    r.PorFormaPagamento = Agrupar(motor, periodo, vendas, "FORMA");
    OrdenarPorTotal(r.PorFormaPagamento);
    r.PorOperador = Agrupar(motor, periodo, vendas, "USUARIO");
    OrdenarPorTotal(r.PorOperador);
    return r;
}

}  // namespace zorv
