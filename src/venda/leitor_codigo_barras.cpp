/*
 * Measures the pauses between keys to count how many characters arrived in one burst with Enter,
 * then uses that count to split the field's text into a typed quantity and a scanned code. Enter
 * returns the count that SepararCodigoLido takes as `rajada`.
 */
#include "venda/leitor_codigo_barras.h"

#include <charconv>

#include "core/trim.h"
#include "venda/venda_em_curso.h"

namespace zorv {

std::chrono::milliseconds IntervaloLeitorDoTexto(const std::string& texto) {
    const std::string_view numero = TrimView(texto);
    int ms = 0;
    auto [fim, erro] = std::from_chars(numero.data(), numero.data() + numero.size(), ms);
    // The whole trimmed text must be consumed: " 25 " gives 25, while "25 ms", an overflowing
    // number or "0" gives the default.
    if (numero.empty() || erro != std::errc() || fim != numero.data() + numero.size() || ms <= 0)
        ms = kIntervaloLeitorPadraoMs;
    return std::chrono::milliseconds(ms);
}

void TLeitorCodigoBarras::Tecla(MonoTime quando) {
    if (ultima_ && quando - *ultima_ <= intervalo_)
        ++rajada_;
    else
        rajada_ = 1;
    ultima_ = quando;
}

void TLeitorCodigoBarras::Reiniciar() {
    ultima_.reset();
    rajada_ = 0;
}

int TLeitorCodigoBarras::Enter(MonoTime quando) {
    // Enter must itself follow the last key within the interval; a pause before it gives 0 however
    // fast the characters came.
    const int rajada = ultima_ && quando - *ultima_ <= intervalo_ ? rajada_ : 0;
    Reiniciar();
    return rajada;
}

std::optional<CodigoLido> SepararCodigoLido(const std::string& texto, int rajada) {
    if (rajada <= 0 || texto.empty()) return std::nullopt;
    // "3*789" with a burst of 3 splits at 2 into "3*" and "789"; a burst as long as the text or
    // longer takes it whole.
    const size_t inicio = texto.size() > static_cast<size_t>(rajada) ? texto.size() - rajada : 0;
    CodigoLido lido{texto.substr(inicio)};
    const std::string prefixo = texto.substr(0, inicio);
    if (prefixo.empty()) return lido;

    // "N*": a quantity of digits and at most one decimal comma (or point), then the star.
    if (prefixo.size() < 2 || prefixo.back() != '*') return std::nullopt;
    const std::string quantidade = prefixo.substr(0, prefixo.size() - 1);
    int separadores = 0;
    for (char c : quantidade) {
        if (c == ',' || c == '.')
            ++separadores;
        else if (c < '0' || c > '9')
            return std::nullopt;
    }
    if (separadores > 1 || quantidade.front() == ',' || quantidade.front() == '.')
        return std::nullopt;
    lido.Quantidade = ValorDigitado(quantidade);
    return lido;
}

}  // namespace zorv
