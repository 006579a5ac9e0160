// The plain printer of the "ORÇAMENTO" receipt: draws the 40-column lines in a monospaced
// font at 17 characters per inch and 6 lines per inch on the system's default printer, shows
// the print preview when asked, and writes a PDF in the data folder when there is no printer.
#pragma once

#include <functional>
#include <string>

#include "venda/orcamento.h"

class QPrinter;

namespace zorv {

// Prints `orcamento`. With no printer installed the PDF is always written (and previewed as
// well when asked). Returns the PDF path, or "" when a printer took it. Raises
// std::runtime_error with a Portuguese message when the PDF cannot be written.
std::string ImprimirOrcamento(const TOrcamento& orcamento, bool visualizar);

// Draws the receipt on `printer`, set up beforehand with SetupOrcamento.
void DesenharOrcamento(const TOrcamento& orcamento, QPrinter& printer);
void SetupOrcamento(const TOrcamento& orcamento, QPrinter& printer);

// Where the PDF of a receipt goes: the data folder, named after the receipt number.
std::string ArquivoPdfOrcamento(const std::string& numero);

// How the preview is shown; tests replace it (an empty function restores the dialog).
using ExibidorPreview =
    std::function<void(QPrinter& printer, const std::function<void(QPrinter&)>& desenhar)>;
void SetExibidorPreview(ExibidorPreview exibidor);

}  // namespace zorv
