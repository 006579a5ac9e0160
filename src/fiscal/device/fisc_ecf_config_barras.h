// Bar-code settings of the fiscal printer component, read by a model driver when it prints a
// bar-code tag.
#pragma once

namespace zorv {

struct TFiscECFConfigBarras {
    bool MostrarCodigo = true;  // print the digits under the bars
    int LarguraLinha = 0;       // bar width; 0 = the printer's default
    int Altura = 0;             // bar height; 0 = the printer's default
    int Margem = 0;             // left margin
};

}  // namespace zorv
