// The record of one sale: its VC row and its VD rows, committed together as "imprimindo"
// before the printer is reached, so that a program killed or a machine switched off at any
// moment of the printing leaves a record that the printer itself can settle afterwards. The
// sale then becomes "impresso" (with the printer's COO and CCF), "cancelado" (its rows stay),
// or goes altogether when nothing was printed. Used by "&IMPRIMIR", F8 and the start-up.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/date_time.h"

namespace zorv {

class TDM1;

constexpr char kDocumentoCupom[] = "CUPOM";
constexpr char kDocumentoOrcamento[] = "ORCAMENTO";
constexpr char kSituacaoImprimindo[] = "imprimindo";
constexpr char kSituacaoImpresso[] = "impresso";
constexpr char kSituacaoCancelado[] = "cancelado";

struct TLinhaVenda {
    std::string Codigo1, Nome, Unidade, Qtde, PrcoUntr, PrcoTotl;
};

// The VC row of a sale. COO and CCF are 0 when unknown; NumSerie names the fiscal printer
// the coupon goes to, so that each till settles only its own sales.
struct TVendaRegistro {
    int64_t Id = 0;
    std::string Chave;
    TDateTime Data;
    std::string Usuario, CNPJCPF, FormaPagto, FormaPagtoNome;
    double TotalBruto = 0, Desconto = 0, TotalLiqu = 0, ValorPago = 0, Troco = 0;
    std::string Documento = kDocumentoCupom;
    int64_t COO = 0, CCF = 0;
    std::string NumSerie;
    std::string Situacao = kSituacaoImprimindo;
};

// A fresh key for a sale: 32 random hexadecimal digits.
std::string NovaChaveVenda();

// Writes `venda` (a new key when it has none) as "imprimindo" with one VD row per line (the
// operator and the sale's moment on each, CODIGO2 empty, VC_ID the sale's id), in one
// transaction that holds the write lock while the id is drawn, and commits it. Returns the
// id; `venda.Id` and `venda.Chave` are filled. A failure stores nothing and is raised.
int64_t GravarVendaImprimindo(TDM1& dm, TVendaRegistro& venda,
                              const std::vector<TLinhaVenda>& linhas);

// Writes `venda` with its state, COO and CCF as they are (a new key when it has none), as
// GravarVendaImprimindo does otherwise. Used to send the till's journal to the server.
int64_t GravarVendaComoEsta(TDM1& dm, TVendaRegistro& venda,
                            const std::vector<TLinhaVenda>& linhas);

// With the till's journal open (TDM1::DiarioVendas), a server that does not answer does not
// stop a sale: the record and its marks below go to the journal (a journal sale has a
// negative id), the journal is sent before the next sale, and the reads add its sales.

// The document printed: "impresso", with the printer's numbers when known (0 keeps them).
void MarcarVendaImpressa(TDM1& dm, int64_t id, int64_t coo, int64_t ccf);
// The coupon was opened and cancelled: "cancelado"; the VD rows stay.
void MarcarVendaCancelada(TDM1& dm, int64_t id);
// Nothing was printed: the VC row and its VD rows go, in one transaction.
void ApagarVenda(TDM1& dm, int64_t id);
// F8 cancelled the coupon numbered `coo` on the printer `numSerie`: its sale, whatever its
// state, becomes "cancelado". Returns how many sales changed (0 or 1).
int MarcarCupomCancelado(TDM1& dm, const std::string& numSerie, int64_t coo);

// The sales still "imprimindo" of fiscal coupons on the printer `numSerie`, oldest first.
std::vector<TVendaRegistro> VendasImprimindo(TDM1& dm, const std::string& numSerie);
// The sale of `chave`, if any.
bool LerVenda(TDM1& dm, const std::string& chave, TVendaRegistro& venda);

}  // namespace zorv
