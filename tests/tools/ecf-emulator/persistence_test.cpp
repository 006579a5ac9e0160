// The fiscal memory in the state file: written after every change, read back at start.
#include <gtest/gtest.h>

#include "ecf-emulator/fiscal_state_json.h"
#include "emulator_harness.h"

namespace zorv::emulator::test {
namespace {

using namespace std::string_literals;

// Checks that the fiscal memory survives in the state file. The first tests run a printer on a
// scratch folder, stop or restart it and compare registers, paper and file; the last one turns a
// state into JSON and back with no printer at all. Ok accepts only a reply with acknowledgement 6
// and all status bytes zero.
void Ok(const HostReply& reply, const std::string& what) {
    EXPECT_EQ(reply.ack, 6) << what;
    EXPECT_EQ(reply.st1 | reply.st2 | reply.st3, 0) << what;
}

TEST(Persistence, ANewStateFileStartsWithDefaultTables) {
    EmulatorHarness printer("mp4000");
    // No command has been sent yet: the file must exist once the printer has started.
    std::string text = printer.dir_.Read("state.json");
    ASSERT_FALSE(text.empty());
    FiscalState state = StateFromJson(text);
    EXPECT_EQ(state.aliquots.size(), 5u);
    // The tables count from zero, so index 3 is the aliquot that commands call 04.
    EXPECT_TRUE(state.aliquots[3].iss);
    ASSERT_GE(state.paymentForms.size(), 2u);
    EXPECT_EQ(state.paymentForms[0].description, "Dinheiro");
    EXPECT_EQ(state.paymentForms[1].description, "Cartao Credito");
    EXPECT_EQ(state.serial, "BE091210100011200001");
}

TEST(Persistence, ARestartKeepsCountersTotalsTheOpenCouponAndTheReductions) {
    // The date is fixed because the last refusal holds only for the day of the reduction.
    EmulatorHarness printer("mp4000", At(2024, 3, 11));
    for (const auto& step :
         {std::string(1, '\0'), SaleC("1", "A", "01", "0001", "00000200"), " a00000000000000"s,
          "H01"
          "00000000000200"s,
          "\""s})
        Ok(printer.Command(step), "first coupon");
    Ok(printer.Command(std::string(1, '\0')), "second coupon");
    Ok(printer.Command(SaleC("2", "B", "02", "0003", "00000100")), "item of the open coupon");

    printer.Restart();
    // No temporary file may remain beside the state.
    EXPECT_FALSE(printer.dir_.Exists("state.json.tmp"));
    EXPECT_EQ(BcdDigits(printer.Command("\x1e", 3).payload), "000002");
    // The open coupon's item already counts: 1 * 2,00 + 3 * 1,00 = 5,00.
    EXPECT_EQ(BcdDigits(printer.Register(3, 9)), "000000000000000500");
    EXPECT_EQ(printer.Register(17, 1), "\x21"s);  // the coupon is still open
    // Only the second coupon's 3,00 is paid here, since the first was closed before the restart.
    for (const auto& step : {" a00000000000000"s,
                             "H01"
                             "00000000000300"s,
                             "\""s})
        Ok(printer.Command(step), "closing after the restart");
    Ok(printer.Command("\x05"), "ReducaoZ");

    printer.Restart();
    EXPECT_EQ(BcdDigits(printer.Register(9, 2)), "0001");
    EXPECT_EQ(printer.Command(std::string(1, '\0')).st3, 63);  // still blocked today
    std::string z = BcdDigits(printer.Command("X", 621).payload);
    // The reduction's stored data must show the same 5,00 after a second restart.
    EXPECT_EQ(z.substr(300, 18), "000000000000000500");
    // The paper keeps growing across runs.
    std::string paper = printer.Paper();
    EXPECT_NE(paper.find("COO:000001"), std::string::npos);
    EXPECT_NE(paper.find("REDUÇÃO Z"), std::string::npos);
}

TEST(Persistence, AStateFileThatIsNotOneIsRefusedAndLeftAlone) {
    EmulatorHarness printer("mp4000");
    // The printer must be stopped first, so that Start reads the replaced file.
    printer.Stop();
    // The three cases are text that does not parse, a field of the wrong type, and an array in
    // place of an object.
    for (const std::string bad : {"{ not json", "{\"numero_serie\": 5}", "[]"}) {
        printer.dir_.Write("state.json", bad);
        try {
            printer.Start();
            // Reached only if Start did not throw. The failure is recorded without ending the
            // loop, and the printer is stopped for the next case.
            ADD_FAILURE() << "accepted: " << bad;
            printer.Stop();
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("Arquivo de estado da impressora inválido"),
                      std::string::npos);
        }
        // A refused file must keep its exact bytes, not be overwritten with a default state.
        EXPECT_EQ(printer.dir_.Read("state.json"), bad);
    }
}

TEST(Persistence, EveryDocumentKeepsItsItemsAndPayments) {
    FiscalState state = DefaultState("X1");
    Document doc;
    doc.kind = DocKind::Coupon;
    doc.coo = 7;
    doc.when = At(2024, 3, 11, 9, 30);
    // The values differ so that swapped fields would show. Net is 3000 - 100 = 2900, even though
    // the item is marked cancelled.
    doc.items.push_back({1, "123", "CAFÉ", "01", "KG", 1500, 20000, 3000, 100, 0, true});
    doc.payments.push_back({2, 2900, "Visa"});
    doc.lines = {"linha"};
    state.documents.push_back(doc);
    state.lastZ = At(2024, 3, 10, 22, 0);
    FiscalState back = StateFromJson(StateToJson(state));
    // This check ends the test on failure, because the next line indexes the first document.
    ASSERT_EQ(back.documents.size(), 1u);
    const Document& d = back.documents[0];
    EXPECT_EQ(d.coo, 7);
    EXPECT_EQ(d.when, doc.when);
    ASSERT_EQ(d.items.size(), 1u);
    EXPECT_EQ(d.items[0].description, "CAFÉ");
    EXPECT_EQ(d.items[0].Net(), 2900);
    EXPECT_TRUE(d.items[0].cancelled);
    ASSERT_EQ(d.payments.size(), 1u);
    EXPECT_EQ(d.payments[0].note, "Visa");
    EXPECT_EQ(back.lastZ, state.lastZ);
}

}  // namespace
}  // namespace zorv::emulator::test
