// Faults the emulated printer can be told to show, from the command line or while it runs:
// refuse (NAK), ignore, garble the acknowledge of, or cut the reply of the next N frames;
// report paper low or out; answer slowly; or one fault armed for the K-th frame from now
// (late reply, paper running out, the printer dying before or after carrying it out).
// Shared between the server and whoever controls it.
#pragma once

#include <mutex>
#include <string>
#include <vector>

namespace zorv::emulator {

enum class FrameFault {
    None,
    Nak,
    Ignore,
    Garbage,
    Cut,
    Late,       // the reply leaves `lateMs` later
    PaperOut,   // the paper runs out at this frame (and stays out)
    DieBefore,  // the printer stops before carrying the frame out: no acknowledge, no more
    DieAfter,   // it acknowledges and carries the frame out, then answers nothing more
};

struct FrameAction {
    FrameFault fault = FrameFault::None;
    int lateMs = 0;
};

class Faults {
  public:
    // One control line: "nak N", "ignore N", "garbage N", "cut N", "paper low", "paper out",
    // "paper ok", "slow MS", "reset", or "at K FAULT" for the K-th frame from now (K ≥ 1),
    // FAULT being nak, garbage, ignore, cut, "late MS", "paper out", die-before or die-after.
    // Throws std::invalid_argument with a Portuguese message.
    void Apply(const std::string& line);
    // Several lines; blank lines and lines starting with "#" are skipped. Returns the
    // messages of the lines it refused (the others are applied).
    std::string ApplyText(const std::string& text);

    // The fault for the frame that just arrived, counting it down. A dead printer ignores
    // every frame until "reset".
    FrameAction TakeFrameFault();
    void ArmAt(int k, FrameAction action);  // the k-th frame from now, k ≥ 1
    void Die();
    bool dead() const;
    long long frames() const;  // frames received so far

    void SetNak(int n);
    void SetIgnore(int n);
    void SetGarbage(int n);
    void SetCut(int n);
    void SetPaperLow(bool on);
    void SetPaperOut(bool on);
    void SetSlowMs(int ms);

    bool paperLow() const;
    bool paperOut() const;
    int slowMs() const;

  private:
    mutable std::mutex mutex_;
    int nak_ = 0, ignore_ = 0, garbage_ = 0, cut_ = 0;
    bool paperLow_ = false, paperOut_ = false;
    int slowMs_ = 0;
    struct Armed {
        long long frame;
        FrameAction action;
    };
    long long frames_ = 0;  // frames seen so far
    std::vector<Armed> armed_;
    bool dead_ = false;
};

// A control file polled between frames: when it exists its lines are applied to the faults and
// it is removed, so each write is taken once. Write it elsewhere and rename it into place.
class ControlFile {
  public:
    explicit ControlFile(std::string path) : path_(std::move(path)) {}
    // Returns the messages of refused lines ("" when all were fine or there was no file).
    std::string Poll(Faults& faults);
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

}  // namespace zorv::emulator
