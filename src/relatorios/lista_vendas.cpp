/*
 * Reads sales and their items for display. Sales come from two places: rows of VC, and older items
 * of VD that point to no sale, which are grouped into one sale by moment and operator. An Id of 0
 * marks the second kind, and ItensDaVenda uses it to choose how to find the items again.
 */
#include "relatorios/lista_vendas.h"

#include <algorithm>
#include <memory>

#include "engines/data_set.h"
#include "engines/motor_banco.h"

namespace zorv {

namespace {

// LerLinha reads these columns by position, so a change in their order or number must be made in
// both places.
constexpr char kColunasVenda[] =
    "SELECT ID, DATA, USUARIO, CNPJ_CPF, FORMA_PAGTO, FORMA_PAGTO_NOME, DOCUMENTO, SITUACAO, "
    "TOTAL_BRUTO, DESCONTO, TOTAL_LIQU, VALOR_PAGO, TROCO, COO, CCF FROM VC ";

TVendaListada LerLinha(const TComandoBanco& c) {
    TVendaListada v;
    v.Id = c.ColumnInt(0);
    v.Momento = field_value::ToDateTime(c.ColumnValue(1));
    v.Usuario = c.ColumnText(2);
    v.CnpjCpf = c.ColumnText(3);
    std::string codigo = c.ColumnText(4), nome = c.ColumnText(5);
    // Code 01 and name Dinheiro show as "01- Dinheiro"; without a code, the name stands alone.
    v.FormaPagamento = codigo.empty() ? nome : codigo + "- " + nome;
    v.Documento = c.ColumnText(6);
    v.Situacao = c.ColumnText(7);
    v.TotalBruto = c.ColumnDouble(8);
    v.Desconto = c.ColumnDouble(9);
    v.TotalLiquido = c.ColumnDouble(10);
    v.ValorPago = c.ColumnDouble(11);
    v.Troco = c.ColumnDouble(12);
    // NULL becomes -1, which keeps a missing counter distinct from a stored 0.
    v.COO = c.ColumnIsNull(13) ? -1 : c.ColumnInt(13);
    v.CCF = c.ColumnIsNull(14) ? -1 : c.ColumnInt(14);
    return v;
}

}  // namespace

std::vector<TVendaListada> ListarVendas(TMotorBanco& motor, const TPeriodoRelatorio& periodo) {
    auto comando = motor.Preparar(std::string(kColunasVenda) +
                                  "WHERE DATA >= :DE AND DATA < :ATE ORDER BY DATA, ID");
    comando->BindText(comando->ParameterIndex(":DE"), periodo.InicioSql());
    comando->BindText(comando->ParameterIndex(":ATE"), periodo.FimSql());
    std::vector<TVendaListada> vendas;
    while (comando->Step()) vendas.push_back(LerLinha(*comando));

    // Both NULL and 0 in VC_ID mean an item without a sale row. Items belong together when DATA
    // and USUARIO are equal, so two items of one operator a second apart become two sales.
    auto antigas = motor.Preparar(
        "SELECT DATA, USUARIO, SUM(PRCO_TOTL) FROM VD WHERE (VC_ID IS NULL OR VC_ID = 0) AND "
        "DATA >= :DE AND DATA < :ATE GROUP BY DATA, USUARIO");
    antigas->BindText(antigas->ParameterIndex(":DE"), periodo.InicioSql());
    antigas->BindText(antigas->ParameterIndex(":ATE"), periodo.FimSql());
    while (antigas->Step()) {
        TVendaListada v;
        v.Momento = field_value::ToDateTime(antigas->ColumnValue(0));
        v.Usuario = antigas->ColumnText(1);
        // There is no sale row to give a discount, so the sum of the items serves as both gross
        // and net.
        v.TotalBruto = v.TotalLiquido = antigas->ColumnDouble(2);
        vendas.push_back(v);
    }
    // The old sales were appended after those of VC, so the joined list needs sorting. Stability
    // keeps the ID order among VC sales of the same moment, and puts them before an old one.
    std::stable_sort(vendas.begin(), vendas.end(),
                     [](const auto& a, const auto& b) { return a.Momento < b.Momento; });
    return vendas;
}

bool LerVenda(TMotorBanco& motor, long long id, TVendaListada& venda) {
    auto comando = motor.Preparar(std::string(kColunasVenda) + "WHERE ID = ?");
    comando->BindInt(1, id);
    // On false, `venda` keeps whatever the caller had in it.
    if (!comando->Step()) return false;
    venda = LerLinha(*comando);
    return true;
}

std::vector<TItemListado> ItensDaVenda(TMotorBanco& motor, long long id) {
    TVendaListada venda;
    // The id must be above zero: the other overload treats the rest as old sales and would search
    // by this empty moment and operator.
    venda.Id = id;
    return ItensDaVenda(motor, venda);
}

std::vector<TItemListado> ItensDaVenda(TMotorBanco& motor, const TVendaListada& venda) {
    const char* colunas = "SELECT CODIGO1, NOME, UNIDADE, QTDE, PRCO_UNTR, PRCO_TOTL FROM VD ";
    std::unique_ptr<TComandoBanco> comando;
    if (venda.Id > 0) {
        comando = motor.Preparar(std::string(colunas) + "WHERE VC_ID = ? ORDER BY rowid");
        comando->BindInt(1, venda.Id);
    } else {
        comando = motor.Preparar(std::string(colunas) +
                                 "WHERE (VC_ID IS NULL OR VC_ID = 0) AND DATA = ? AND "
                                 "USUARIO = ? ORDER BY rowid");
        // The moment is matched for equality as text, so `venda` must carry the Momento and
        // Usuario that ListarVendas returned, unaltered.
        comando->BindText(1, field_value::IsoDateTime(venda.Momento));
        comando->BindText(2, venda.Usuario);
    }
    std::vector<TItemListado> itens;
    while (comando->Step())
        itens.push_back({comando->ColumnText(0), comando->ColumnText(1), comando->ColumnText(2),
                         comando->ColumnDouble(3), comando->ColumnDouble(4),
                         comando->ColumnDouble(5)});
    return itens;
}

}  // namespace zorv
