// What the sale screen knows, for the run, of the printer's aliquots; the product window reads
// and fills it.
#pragma once

#include <string>

namespace zorv {

struct TAliquotasVenda {
    // The printer's aliquots were already loaded into the product window (or tried).
    bool Carregadas = false;
    // Aliquot indices known to the printer, filled when the printer is connected.
    std::string Indices;
};

}  // namespace zorv
