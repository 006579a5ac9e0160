// The CAT 52 files through the component with the driver base's day loop: one file per day,
// named for the make, the serial number and the day, in the folder given with or without
// its trailing separator.
#include <gtest/gtest.h>

#include "fiscal/cupom_driver_gravador.h"

#include "support/scripted_ui_services.h"
#include "support/test_clocks.h"

namespace zorv::test {
namespace {

class Cat52 : public ::testing::Test, public ECFGravador {};

TEST_F(Cat52, OneFilePerDayOfTheRange) {
    ecf.GerarArquivosCAT52("/tmp/CAT52", EncodeDate(2026, 3, 1), EncodeDate(2026, 3, 3));
    EXPECT_EQ(driver().arquivosMFD,
              (std::vector<std::string>{"/tmp/CAT52/BE145678.13Q#6", "/tmp/CAT52/BE145678.23Q#6",
                                        "/tmp/CAT52/BE145678.33Q#6"}));
}

TEST_F(Cat52, ReversedRangeGivesTheFirstDayOnly) {
    ecf.GerarArquivosCAT52("/tmp/CAT52/", EncodeDate(2026, 12, 31), EncodeDate(2026, 12, 14));
    EXPECT_EQ(driver().arquivosMFD, std::vector<std::string>{"/tmp/CAT52/BE145678.VCQ#6"});
}

TEST_F(Cat52, WithoutADriverOfItsOwnTheFilesAreNotImplemented) {
    ScriptedUIServices ui;
    TFiscECF semDriver{ui, TestClock(), TestMonotonicClock()};
    EXPECT_THROW(
        semDriver.GerarArquivosCAT52("/tmp", EncodeDate(2026, 3, 1), EncodeDate(2026, 3, 1)),
        EFiscECFCMDInvalido);
}

}  // namespace
}  // namespace zorv::test
