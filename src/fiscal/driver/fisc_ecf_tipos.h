// The enumerations of the fiscal printer subsystem: printer models, printer states, cheque
// printing states and the kind of the last printed document, with their names as texts.
#pragma once

#include <string>

namespace zorv {

// Printer models, in their fixed order; the component creates a driver by this value.
enum TFiscECFModelo {
    ecfNenhum,
    ecfNaoFiscal,
    ecfBematech,
    ecfSweda,
    ecfDaruma,
    ecfSchalter,
    ecfMecaf,
    ecfYanco,
    ecfDataRegis,
    ecfUrano,
    ecfICash,
    ecfQuattro,
    ecfFiscNET,
    ecfEpson,
    ecfNCR,
    ecfSwedaSTX,
    ecfEscECF,
    ecfECFVirtual,
};
constexpr int kQuantidadeModelos = 18;

enum TFiscECFEstado {
    estNaoInicializada,
    estDesconhecido,
    estLivre,
    estVenda,
    estPagamento,
    estRelatorio,
    estBloqueada,
    estRequerZ,
    estRequerX,
    estNaoFiscal,
};

enum TFiscECFCHQEstado {
    chqIdle,
    chqPosicione,
    chqImprimindo,
    chqFimImpressao,
    chqRetire,
    chqAutenticacao,
};

// Kind of the last document the printer issued, as the model driver reports it: "no
// document" from a driver that cannot tell; the Bematech driver tells a fiscal coupon issued
// and not cancelled from anything else (another document, or a cancelled coupon).
using TFiscECFTipoDocumento = int;
constexpr TFiscECFTipoDocumento kDocumentoCupomFiscal = 0;
constexpr TFiscECFTipoDocumento kDocumentoNenhum = 19;
constexpr TFiscECFTipoDocumento kDocumentoOutro = 20;

// Set of document kinds for the detail-tape readings and files (bit n = kind n).
using TFiscECFTipoDocumentoSet = unsigned;
constexpr TFiscECFTipoDocumentoSet kTodosDocumentos = ~0u;

// The enumeration names, as written in messages ("ecfBematech", "estLivre").
std::string ModeloNome(TFiscECFModelo modelo);
std::string EstadoNome(TFiscECFEstado estado);

}  // namespace zorv
