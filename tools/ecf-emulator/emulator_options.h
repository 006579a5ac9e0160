// The emulator's command line.
#pragma once

#include <string>
#include <vector>

namespace zorv::emulator {

struct EmulatorOptions {
    std::string link;  // --link PATH: symlink to the pseudo-terminal
    std::string tcp;   // --tcp [HOST:]PORT: listen on TCP instead
    std::string model = "mp4000";
    std::string state;    // --state FILE
    std::string paper;    // --paper FILE
    std::string control;  // --control FILE
    int printMs = 200;
    int nak = 0, ignore = 0, garbage = 0, cut = 0, slowMs = 0;
    bool paperLow = false, paperOut = false;
    std::vector<std::string> at;  // --at "K FAULT": faults armed for the K-th frame
    bool verbose = false;
    bool help = false;
};

// Throws std::invalid_argument with a Portuguese message on an unknown or incomplete option.
EmulatorOptions ParseOptions(const std::vector<std::string>& args);

extern const char* const kUsage;

}  // namespace zorv::emulator
