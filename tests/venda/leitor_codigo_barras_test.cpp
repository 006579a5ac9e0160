// Telling a scanner's burst from typing, and the quantity typed before a reading.
#include "venda/leitor_codigo_barras.h"

#include <gtest/gtest.h>

namespace zorv {
namespace {

using std::chrono::milliseconds;

MonoTime Em(int ms) {
    return MonoTime(milliseconds(ms));
}

TEST(LeitorCodigoBarras, OnlyKeysAndEnterWithinTheIntervalMakeABurst) {
    struct Caso {
        std::vector<int> teclas;  // ms
        int enter;
        int rajada;
    };
    const Caso casos[] = {
        {{0, 5, 10, 15}, 20, 4},            // a scanner
        {{0, 5, 10, 15}, 46, 0},            // Enter pressed by hand after it
        {{0, 150, 300}, 310, 1},            // typed, but the last key and Enter quick
        {{0, 200, 400, 405, 410}, 415, 3},  // "3*" by hand, then a 3-character reading
        {{0, 30, 60}, 90, 3},               // exactly the interval still counts
        {{}, 10, 0},                        // Enter alone
    };
    for (const Caso& caso : casos) {
        TLeitorCodigoBarras leitor(milliseconds(30));
        for (int t : caso.teclas) leitor.Tecla(Em(t));
        EXPECT_EQ(leitor.Enter(Em(caso.enter)), caso.rajada) << caso.enter;
        EXPECT_EQ(leitor.Enter(Em(caso.enter + 1)), 0);  // each Enter starts afresh
    }
    TLeitorCodigoBarras leitor(milliseconds(30));
    leitor.Tecla(Em(0));
    leitor.Reiniciar();  // Backspace, or the field left
    leitor.Tecla(Em(5));
    EXPECT_EQ(leitor.Enter(Em(10)), 1);
}

TEST(LeitorCodigoBarras, QuantityBeforeTheReadingOrNothing) {
    struct Caso {
        const char* texto;
        int rajada;
        bool lido;
        const char* codigo;
        double quantidade;
    };
    const Caso casos[] = {
        {"7891000100103", 13, true, "7891000100103", 1},
        {"3*7891000100103", 13, true, "7891000100103", 3},
        {"1,5*789", 3, true, "789", 1.5},
        {"12*789", 3, true, "789", 12},
        {"789", 20, true, "789", 1},  // a burst longer than the field: the whole field
        {"789", 0, false, "", 0},
        {"", 3, false, "", 0},
        {"x*789", 3, false, "", 0},
        {"3789", 3, false, "", 0},
        {"*789", 3, false, "", 0},
        {"1,2,3*789", 3, false, "", 0},
    };
    for (const Caso& caso : casos) {
        std::optional<CodigoLido> lido = SepararCodigoLido(caso.texto, caso.rajada);
        ASSERT_EQ(lido.has_value(), caso.lido) << caso.texto;
        if (!lido) continue;
        EXPECT_EQ(lido->Codigo, caso.codigo);
        EXPECT_DOUBLE_EQ(lido->Quantidade, caso.quantidade) << caso.texto;
    }
}

TEST(LeitorCodigoBarras, IntervalSettingFallsBackToThirtyMilliseconds) {
    EXPECT_EQ(IntervaloLeitorDoTexto("50"), milliseconds(50));
    EXPECT_EQ(IntervaloLeitorDoTexto(" 15 "), milliseconds(15));
    for (const char* ruim : {"", "0", "-5", "abc", "20ms"})
        EXPECT_EQ(IntervaloLeitorDoTexto(ruim), milliseconds(30)) << ruim;
}

}  // namespace
}  // namespace zorv
