/*
 * Decides which frames the emulated printer mishandles. Apply parses text lines, from the command
 * line or a control file, into counters, flags and faults armed for a given frame; the server then
 * calls TakeFrameFault once per frame to collect the one that applies. mutex_ guards this state,
 * so another thread may change faults while the server runs. The setters take the lock themselves,
 * so Apply must not hold it when calling them.
 */
#include "ecf-emulator/faults.h"

#include <unistd.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace zorv::emulator {
namespace {

// std::stoi stops at the first character it cannot use, so the length check refuses "12x", where
// `used` is 2 out of 3. An empty word (a missing argument) and a number too large both throw, and
// end in the same message.
int ParseCount(const std::string& word, const std::string& line) {
    try {
        size_t used = 0;
        int n = std::stoi(word, &used);
        if (used == word.size() && n >= 0) return n;
    } catch (const std::exception&) {
    }
    throw std::invalid_argument("Comando de controle inválido: \"" + line +
                                "\" (esperado um número inteiro não negativo)");
}

// "at K FAULT [ARG]": the fault armed for the K-th frame from now.
void ApplyAt(Faults& faults, const std::string& line) {
    std::istringstream in(line);
    std::string at, k, verb, arg, extra;
    in >> at >> k >> verb >> arg >> extra;
    const int frame = ParseCount(k, line);
    if (frame < 1)
        throw std::invalid_argument("Comando de controle inválido: \"" + line +
                                    "\" (o quadro K conta a partir de 1)");
    FrameAction a;
    // A word too many or an unknown verb leaves None, which the check below turns into a refusal.
    if (!extra.empty())
        a.fault = FrameFault::None;
    else if (verb == "nak" && arg.empty())
        a.fault = FrameFault::Nak;
    else if (verb == "garbage" && arg.empty())
        a.fault = FrameFault::Garbage;
    else if (verb == "ignore" && arg.empty())
        a.fault = FrameFault::Ignore;
    else if (verb == "cut" && arg.empty())
        a.fault = FrameFault::Cut;
    else if (verb == "die-before" && arg.empty())
        a.fault = FrameFault::DieBefore;
    else if (verb == "die-after" && arg.empty())
        a.fault = FrameFault::DieAfter;
    else if (verb == "paper" && arg == "out")
        a.fault = FrameFault::PaperOut;
    else if (verb == "late")
        a.fault = FrameFault::Late, a.lateMs = ParseCount(arg, line);
    if (a.fault == FrameFault::None)
        throw std::invalid_argument("Comando de controle desconhecido: \"" + line + "\"");
    faults.ArmAt(frame, a);
}

}  // namespace

void Faults::Apply(const std::string& line) {
    if (line.rfind("at ", 0) == 0) return ApplyAt(*this, line);
    std::istringstream in(line);
    std::string verb, arg, extra;
    in >> verb >> arg >> extra;
    if (!extra.empty())
        throw std::invalid_argument("Comando de controle inválido: \"" + line + "\"");
    if (verb == "nak") return SetNak(ParseCount(arg, line));
    if (verb == "ignore") return SetIgnore(ParseCount(arg, line));
    if (verb == "garbage") return SetGarbage(ParseCount(arg, line));
    if (verb == "cut") return SetCut(ParseCount(arg, line));
    if (verb == "slow") return SetSlowMs(ParseCount(arg, line));
    // Low paper means there is still some, so this also ends a paper-out; "paper out" leaves the
    // low flag as it was.
    if (verb == "paper" && arg == "low") return SetPaperLow(true), SetPaperOut(false);
    if (verb == "paper" && arg == "out") return SetPaperOut(true);
    if (verb == "paper" && arg == "ok") return SetPaperLow(false), SetPaperOut(false);
    if (verb == "reset" && arg.empty()) {
        // One lock covers the whole reset, so no frame sees it half done. frames_ keeps its count,
        // and later "at K" lines go on counting from there.
        std::lock_guard lock(mutex_);
        nak_ = ignore_ = garbage_ = cut_ = slowMs_ = 0;
        paperLow_ = paperOut_ = false;
        armed_.clear();
        dead_ = false;
        return;
    }
    throw std::invalid_argument("Comando de controle desconhecido: \"" + line + "\"");
}

// A bad line is reported and skipped, and the lines after it still apply. The '\r' is dropped so
// that files with Windows line ends work.
std::string Faults::ApplyText(const std::string& text) {
    std::istringstream in(text);
    std::string line, errors;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.find_first_not_of(" \t") == std::string::npos || line[0] == '#') continue;
        try {
            Apply(line);
        } catch (const std::invalid_argument& e) {
            errors += std::string(e.what()) + "\n";
        }
    }
    return errors;
}

// Order of precedence: dead, armed for this frame, ignore, nak, garbage, cut. An armed fault
// leaves the counters alone: with nak at 2 and a cut armed for frame 2, frame 1 gets a NAK, frame
// 2 the cut and frame 3 the last NAK.
FrameAction Faults::TakeFrameFault() {
    std::lock_guard lock(mutex_);
    const long long frame = ++frames_;
    if (dead_) return {FrameFault::Ignore};
    for (auto it = armed_.begin(); it != armed_.end(); ++it) {
        if (it->frame != frame) continue;
        const FrameAction a = it->action;
        armed_.erase(it);
        // This frame still gets its own action; the lasting silence starts with the next one and
        // ends with "reset".
        if (a.fault == FrameFault::DieBefore || a.fault == FrameFault::DieAfter) dead_ = true;
        // Set before the server executes this frame, so that it is refused for lack of paper, and
        // left on for later ones.
        if (a.fault == FrameFault::PaperOut) paperOut_ = true;
        return a;
    }
    if (ignore_ > 0) return --ignore_, FrameAction{FrameFault::Ignore};
    if (nak_ > 0) return --nak_, FrameAction{FrameFault::Nak};
    if (garbage_ > 0) return --garbage_, FrameAction{FrameFault::Garbage};
    if (cut_ > 0) return --cut_, FrameAction{FrameFault::Cut};
    return {};
}

void Faults::ArmAt(int k, FrameAction action) {
    std::lock_guard lock(mutex_);
    // With 4 frames taken so far, k = 1 arms frame 5, the next one.
    armed_.push_back({frames_ + k, action});
}

void Faults::Die() {
    std::lock_guard lock(mutex_);
    dead_ = true;
}

long long Faults::frames() const {
    std::lock_guard lock(mutex_);
    return frames_;
}

bool Faults::dead() const {
    std::lock_guard lock(mutex_);
    return dead_;
}

void Faults::SetNak(int n) {
    std::lock_guard lock(mutex_);
    nak_ = n;
}
void Faults::SetIgnore(int n) {
    std::lock_guard lock(mutex_);
    ignore_ = n;
}
void Faults::SetGarbage(int n) {
    std::lock_guard lock(mutex_);
    garbage_ = n;
}
void Faults::SetCut(int n) {
    std::lock_guard lock(mutex_);
    cut_ = n;
}
void Faults::SetPaperLow(bool on) {
    std::lock_guard lock(mutex_);
    paperLow_ = on;
}
void Faults::SetPaperOut(bool on) {
    std::lock_guard lock(mutex_);
    paperOut_ = on;
}
void Faults::SetSlowMs(int ms) {
    std::lock_guard lock(mutex_);
    slowMs_ = ms;
}

bool Faults::paperLow() const {
    std::lock_guard lock(mutex_);
    return paperLow_;
}
bool Faults::paperOut() const {
    std::lock_guard lock(mutex_);
    return paperOut_;
}
int Faults::slowMs() const {
    std::lock_guard lock(mutex_);
    return slowMs_;
}

std::string ControlFile::Poll(Faults& faults) {
    if (path_.empty() || ::access(path_.c_str(), F_OK) != 0) return {};
    std::ifstream in(path_, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    in.close();
    ::unlink(path_.c_str());
    // The file is unlinked before its lines are applied, so a refused line is not reported again
    // at the next poll.
    return faults.ApplyText(text.str());
}

}  // namespace zorv::emulator
