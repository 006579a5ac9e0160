// Tells a code typed by a barcode scanner from one typed by hand: a scanner sends its
// characters and the closing Enter as one burst, every key within a few milliseconds of the
// one before. Used by the code field of the sale screen, which sells a scanned code at once.
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "core/monotonic_clock.h"

namespace zorv {

// The longest pause between two keys of one burst, unless the setting names another.
constexpr int kIntervaloLeitorPadraoMs = 30;

// The pause of the setting IntervaloLeitorCodigoBarras (milliseconds); text that is not a
// whole number above zero gives the default.
std::chrono::milliseconds IntervaloLeitorDoTexto(const std::string& texto);

class TLeitorCodigoBarras {
  public:
    explicit TLeitorCodigoBarras(
        std::chrono::milliseconds intervalo = std::chrono::milliseconds(kIntervaloLeitorPadraoMs))
        : intervalo_(intervalo) {}

    void DefinirIntervalo(std::chrono::milliseconds intervalo) { intervalo_ = intervalo; }

    // A character typed into the field at `quando`.
    void Tecla(MonoTime quando);
    // Anything that is not a typed character (Backspace, arrows, the field left or emptied):
    // the next character starts afresh.
    void Reiniciar();
    // Enter at `quando`: how many of the last characters of the field came in one burst
    // with it (0: typed by hand). Starts afresh for the next code.
    int Enter(MonoTime quando);

  private:
    std::chrono::milliseconds intervalo_;
    std::optional<MonoTime> ultima_;
    int rajada_ = 0;
};

// A code the scanner read, with the quantity typed before it.
struct CodigoLido {
    std::string Codigo;
    double Quantidade = 1;
};

// Splits the field's text when its last `rajada` characters came from the scanner: what
// stands before them must be empty (quantity 1) or a quantity followed by "*" ("3*",
// "1,5*"). Nothing when there is no burst or the text before it is anything else.
std::optional<CodigoLido> SepararCodigoLido(const std::string& texto, int rajada);

}  // namespace zorv
