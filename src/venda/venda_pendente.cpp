/*
 * Carries a waiting sale over in two steps: one function copies the table rows into a plain
 * structure, the other turns that structure into the totals and rows of the sale in progress. The
 * structure holds its own copies, so the second step needs no open table. Amounts stay doubles
 * until then and become Money only there; CPFCNPJ and AVista are not passed on by it.
 */
#include "venda/venda_pendente.h"

#include "core/ui_services.h"
#include "dados/dm1.h"

namespace zorv {

std::optional<VendaPendente> LerVendaPendente(TDM1& dm, UIServices& ui) {
    TTable& ecf1 = dm.TbECF1;
    TTable& ecf2 = dm.TbECF2;
    ecf1.Open();
    ecf2.Open();
    if (ecf1.IsEmpty()) return std::nullopt;

    ui.SetHourglass(true);
    // Declared after the empty check, so the early return does not run it; from here on its
    // destructor runs on a normal return and on an exception alike.
    struct Encerrar {
        UIServices& ui;
        TTable &ecf1, &ecf2;
        ~Encerrar() {
            ui.SetHourglass(false);
            ecf1.Close();
            ecf2.Close();
        }
    } encerrar{ui, ecf1, ecf2};

    VendaPendente venda;
    ecf1.First();
    venda.CPFCNPJ = ecf1.FieldByName("CPF_CNPJ").AsString();
    venda.AVista = ecf1.FieldByName("VISTA_PRAZ").AsString() == "V";
    venda.TotalGeral = ecf1.FieldByName("TOTAL_GERA").AsFloat();
    venda.Desconto = ecf1.FieldByName("DESCONTO").AsFloat();
    venda.VlrLiquido = ecf1.FieldByName("VALOR_LIQU").AsFloat();
    venda.VlrPago = ecf1.FieldByName("VALOR_PAGO").AsFloat();

    for (ecf2.First(); !ecf2.Eof(); ecf2.Next()) {
        venda.Itens.push_back(ItemVenda{
            ecf2.FieldByName("CODIGO").AsString(),
            ecf2.FieldByName("NOME").AsString(),
            ecf2.FieldByName("UNIDADE").AsString(),
            ecf2.FieldByName("QUANTIDADE").AsString(),
            ecf2.FieldByName("VALOR_UNIT").AsString(),
            ecf2.FieldByName("VALOR_TOT").AsString(),
            ecf2.FieldByName("ECF_ALIQ").AsString(),
        });
    }
    return venda;
}

void ColocarVendaPendente(const VendaPendente& pendente, TVendaEmCurso& venda) {
    // Filled apart from `venda`, so a conversion that throws does so before the sale is touched.
    TotaisVenda totais;
    totais.TotalGeral = Money::FromDouble(pendente.TotalGeral);
    totais.Desconto = Money::FromDouble(pendente.Desconto);
    totais.VlrLiquido = Money::FromDouble(pendente.VlrLiquido);
    totais.VlrPago = Money::FromDouble(pendente.VlrPago);
    venda.Totais = totais;
    for (const ItemVenda& item : pendente.Itens) venda.AdicionarSemTotalizar(item);
}

}  // namespace zorv
