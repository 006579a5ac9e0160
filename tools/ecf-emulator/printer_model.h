// The two printers the emulator can be: a thermal one with a detail-tape memory that speaks the
// extended protocol (mp4000), and an older one that only speaks the plain protocol (mp20).
#pragma once

#include <string>
#include <string_view>

namespace zorv::emulator {

struct PrinterModel {
    const char* name;          // the --model value
    bool extended;             // takes FS frames and answers with ST3
    bool mfd;                  // keeps a detail-tape memory, thermal
    const char* subModel;      // information register 60, 42 characters
    const char* version;       // register 41 (6 digits) on extended printers
    const char* plainVersion;  // register 1 (4 digits)
    const char* serial;        // default serial number
    int paymentForms;          // how many payment forms it keeps
};

constexpr PrinterModel kModels[] = {
    {"mp4000", true, true, "BEMATECH       MP-4000 TH FI          01", "010300", "0103",
     "BE091210100011200001", 20},
    {"mp20", false, false, "", "", "0320", "4708060010012", 50},
};

// nullptr for an unknown name.
const PrinterModel* FindModel(std::string_view name);

}  // namespace zorv::emulator
