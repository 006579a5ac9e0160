// A week of sales with known totals for the report tests, written straight into VC and VD:
// fiscal coupons and "ORÇAMENTO" receipts, one cancelled coupon, two operators, three payment
// forms, an old sale stored as items only, and a sale the day after the week.
//
// The week 07/12/2026 (Monday) to 13/12/2026, not cancelled: 7 sales, 11 items, gross
// 191,00, discounts 2,60, net 188,40; cancelled: 1 of 31,80.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "core/date_time.h"
#include "engines/data_set.h"
#include "engines/motor_banco.h"

namespace zorv::test {

struct ItemSemana {
    std::string codigo, nome;
    double qtde, preco;
};

// Tests fill this by position, so a field added or moved in the middle would shift the values in
// each list.
struct VendaSemana {
    long long id;
    DateParts momento;
    std::string usuario, forma, formaNome, documento, situacao;
    long long coo, ccf;  // -1: none
    double desconto;
    std::vector<ItemSemana> itens;
};

// Each product stands for one unit; Vezes gives other quantities.
inline const ItemSemana kArroz{"001", "ARROZ 5KG", 1, 25.00};
inline const ItemSemana kFeijao{"002", "FEIJAO 1KG", 1, 8.50};
inline const ItemSemana kCafe{"003", "CAFE 500G", 1, 15.90};
inline const ItemSemana kAcucar{"004", "AÇÚCAR 1KG", 1, 4.20};

// Takes the item by value, so the shared constant keeps its quantity of 1.
inline ItemSemana Vezes(ItemSemana item, double qtde) {
    item.qtde = qtde;
    return item;
}

// The tests' expected figures are worked out from these rows, and some tests update or delete
// sales by number. Sale 5 is the cancelled one, and sale 8 falls on the 14th to show that the
// week's end is kept.
inline std::vector<VendaSemana> VendasDaSemana() {
    return {
        {1,
         {2026, 12, 7, 9, 15},
         "ANA",
         "01",
         "DINHEIRO",
         "CUPOM",
         "impresso",
         10,
         5,
         0,
         {Vezes(kArroz, 2), kFeijao}},
        {2, {2026, 12, 7, 10, 40}, "BETO", "03", "CARTAO", "CUPOM", "impresso", 11, 6, 0, {kCafe}},
        {3,
         {2026, 12, 8, 9, 5},
         "ANA",
         "01",
         "DINHEIRO",
         "CUPOM",
         "impresso",
         14,
         7,
         2.60,
         {Vezes(kAcucar, 3), kArroz}},
        {4,
         {2026, 12, 8, 15, 30},
         "BETO",
         "02",
         "CHEQUE",
         "ORCAMENTO",
         "impresso",
         -1,
         -1,
         0,
         {Vezes(kFeijao, 2)}},
        {5,
         {2026, 12, 9, 10, 10},
         "ANA",
         "03",
         "CARTAO",
         "CUPOM",
         "cancelado",
         16,
         8,
         0,
         {Vezes(kCafe, 2)}},
        {6,
         {2026, 12, 10, 15, 45},
         "BETO",
         "01",
         "DINHEIRO",
         "CUPOM",
         "impresso",
         17,
         9,
         0,
         {kArroz, kCafe}},
        {7,
         {2026, 12, 12, 10, 20},
         "ANA",
         "03",
         "CARTAO",
         "ORCAMENTO",
         "impresso",
         -1,
         -1,
         0,
         {kAcucar}},
        {8,
         {2026, 12, 14, 9, 0},
         "ANA",
         "01",
         "DINHEIRO",
         "CUPOM",
         "impresso",
         18,
         10,
         0,
         {kArroz}},
    };
}

inline std::string Iso(const DateParts& momento) {
    return field_value::IsoDateTime(EncodeDateTime(momento));
}

// Writes one item row, with the same full moment in both DATA and HORA. A negative vcId leaves the
// sale's column empty, while 0 is stored as 0; old items can have either form.
inline void GravarItem(TMotorBanco& motor, const std::string& momento, const std::string& usuario,
                       const ItemSemana& item, long long vcId) {
    auto vd = motor.Preparar(
        "INSERT INTO VD (USUARIO, DATA, HORA, CODIGO1, CODIGO2, NOME, UNIDADE, QTDE, PRCO_UNTR, "
        "PRCO_TOTL, VC_ID) VALUES (?, ?, ?, ?, '', ?, 'UN', ?, ?, ?, ?)");
    vd->BindText(1, usuario);
    vd->BindText(2, momento);
    vd->BindText(3, momento);
    vd->BindText(4, item.codigo);
    vd->BindText(5, item.nome);
    vd->BindDouble(6, item.qtde);
    vd->BindDouble(7, item.preco);
    // Rounds to the cent, because a product such as 3 x 4,20 may not be exactly 12,60 as a double.
    vd->BindDouble(8, std::round(item.qtde * item.preco * 100) / 100);
    if (vcId >= 0)
        vd->BindInt(9, vcId);
    else
        vd->BindNull(9);
    vd->Step();
}

// Writes the sale's row and then its items, each stamped with the sale's moment and user. Numbers
// must be new to the file: the week takes 1 to 8, so tests add theirs from 40 up.
inline void GravarVenda(TMotorBanco& motor, const VendaSemana& v) {
    double bruto = 0;
    // Rounds item by item just as GravarItem does, so the sale's gross equals the sum of its
    // stored items.
    for (const auto& item : v.itens) bruto += std::round(item.qtde * item.preco * 100) / 100;
    std::string momento = Iso(v.momento);
    auto vc = motor.Preparar(
        "INSERT INTO VC (ID, DATA, USUARIO, CNPJ_CPF, FORMA_PAGTO, FORMA_PAGTO_NOME, TOTAL_BRUTO, "
        "DESCONTO, TOTAL_LIQU, VALOR_PAGO, TROCO, DOCUMENTO, COO, CCF, SITUACAO, CHAVE) VALUES "
        "(?, ?, ?, '', ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?)");
    vc->BindInt(1, v.id);
    vc->BindText(2, momento);
    vc->BindText(3, v.usuario);
    vc->BindText(4, v.forma);
    vc->BindText(5, v.formaNome);
    vc->BindDouble(6, bruto);
    vc->BindDouble(7, v.desconto);
    vc->BindDouble(8, bruto - v.desconto);
    // The amount paid equals the net, which fits the change of 0 written in the statement.
    vc->BindDouble(9, bruto - v.desconto);
    vc->BindText(10, v.documento);
    // A receipt has no coupon numbers, so -1 becomes NULL and never reaches the column as a
    // number.
    if (v.coo >= 0)
        vc->BindInt(11, v.coo);
    else
        vc->BindNull(11);
    if (v.ccf >= 0)
        vc->BindInt(12, v.ccf);
    else
        vc->BindNull(12);
    vc->BindText(13, v.situacao);
    // The key is built from the sale's number, so it differs from sale to sale.
    vc->BindText(14, "teste-" + std::to_string(v.id));
    vc->Step();
    for (const auto& item : v.itens) GravarItem(motor, momento, v.usuario, item, v.id);
}

// The week, and the old sale of 11/12 15:00 by CARLOS stored as two items without a sale:
// one from before the sale's column existed (empty), one as the storing rule leaves it (0).
inline void GravarSemana(TMotorBanco& motor) {
    for (const auto& venda : VendasDaSemana()) GravarVenda(motor, venda);
    // Both old items share this one moment and operator, which is what lets the report count them
    // as a single sale of 8,50 + 8,40 = 16,90.
    std::string antiga = Iso({2026, 12, 11, 15, 0});
    GravarItem(motor, antiga, "CARLOS", kFeijao, -1);
    GravarItem(motor, antiga, "CARLOS", Vezes(kAcucar, 2), 0);
}

}  // namespace zorv::test
