// The driver of each printer model. Models without a driver of their own (every one but
// Bematech) get the plain TFiscECFClass, so ecfNenhum keeps working as before.
#include "fiscal/bematech/fisc_ecf_bematech.h"
#include "fiscal/fisc_ecf.h"

namespace zorv {

std::unique_ptr<TFiscECFClass> CriaDriverECF(TFiscECFModelo Modelo, TFiscECF& Owner) {
    switch (Modelo) {
        // The model drivers are plugged in here, one case per model.
        case ecfBematech:
            return std::make_unique<TFiscECFBematech>(&Owner);
        default:
            return std::make_unique<TFiscECFClass>(&Owner);
    }
}

}  // namespace zorv
