// The emulator's own memory command (not one of the real printer): its pieces join into the
// JSON of the whole memory, and the plain-protocol model does not know it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ecf-emulator/command_table.h"
#include "ecf-emulator/fiscal_state_json.h"
#include "emulator_harness.h"

namespace zorv::emulator::test {
namespace {

std::string Pedido(size_t inicio) {
    std::string digitos = std::to_string(inicio);
    return std::string(1, static_cast<char>(kComandoEntregaMemoria)) +
           std::string(8 - digitos.size(), '0') + digitos;
}

TEST(EntregaMemoria, PiecesJoinIntoTheWholeMemoryWithItsDocuments) {
    // A memory larger than one piece: documents with their printed lines.
    FiscalState estado = DefaultState("BE091210100011200001");
    for (int i = 1; i <= 40; ++i) {
        Document doc;
        doc.kind = DocKind::Report;
        doc.coo = i;
        doc.when = At(2024, 3, 11);
        doc.lines = {"RELATORIO GERENCIAL " + std::to_string(i), std::string(48, '-')};
        estado.documents.push_back(doc);
    }
    estado.counters.coo = 40;
    zorv::test::ScratchDir pasta;
    EmulatorOptions options;
    options.model = "mp4000";
    options.state = pasta.File("estado.json");
    options.printMs = 20;
    SaveStateAtomically(options.state, estado);
    EmulatorHarness printer(options, At(2024, 3, 11));

    std::string texto;
    int pedacos = 0;
    for (;;) {
        const HostReply r = printer.Command(Pedido(texto.size()), -1);
        ASSERT_EQ(r.ack, 6);
        ASSERT_EQ(r.st1 | r.st2 | r.st3, 0);
        texto += r.payload;
        ++pedacos;
        if (r.payload.size() < kPedacoEntregaMemoria) break;
    }
    EXPECT_GT(pedacos, 1);
    const nlohmann::json j = nlohmann::json::parse(texto);
    EXPECT_EQ(j.at("modelo"), "BEMATECH       MP-4000 TH FI          01");
    const FiscalState lido = StateFromJson(j.at("memoria").dump());
    ASSERT_EQ(lido.documents.size(), 40u);
    EXPECT_EQ(lido.documents[39].lines[0], "RELATORIO GERENCIAL 40");
    EXPECT_EQ(printer.Command(Pedido(texto.size() + 10), -1).payload, "");  // past the end
}

TEST(EntregaMemoria, PlainProtocolModelDoesNotKnowIt) {
    EmulatorHarness printer("mp20");
    const HostReply r = printer.Command(Pedido(0));  // refused: the status bytes alone
    EXPECT_EQ(r.ack, 6);
    EXPECT_NE(r.st1 | r.st2, 0);
}

}  // namespace
}  // namespace zorv::emulator::test
