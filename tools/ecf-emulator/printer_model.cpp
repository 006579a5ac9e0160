/*
 * Finds a model by exact, case-sensitive name and points into static kModels.
 */
#include "ecf-emulator/printer_model.h"

namespace zorv::emulator {

const PrinterModel* FindModel(std::string_view name) {
    for (const auto& model : kModels)
        if (name == model.name) return &model;
    return nullptr;
}

}  // namespace zorv::emulator
