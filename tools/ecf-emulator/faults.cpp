#include "ecf-emulator/faults.h"

#include <unistd.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace zorv::emulator {
namespace {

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

}  // namespace

void Faults::Apply(const std::string& line) {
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
    if (verb == "paper" && arg == "low") return SetPaperLow(true), SetPaperOut(false);
    if (verb == "paper" && arg == "out") return SetPaperOut(true);
    if (verb == "paper" && arg == "ok") return SetPaperLow(false), SetPaperOut(false);
    if (verb == "reset" && arg.empty()) {
        std::lock_guard lock(mutex_);
        nak_ = ignore_ = garbage_ = cut_ = slowMs_ = 0;
        paperLow_ = paperOut_ = false;
        return;
    }
    throw std::invalid_argument("Comando de controle desconhecido: \"" + line + "\"");
}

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

FrameFault Faults::TakeFrameFault() {
    std::lock_guard lock(mutex_);
    if (ignore_ > 0) return --ignore_, FrameFault::Ignore;
    if (nak_ > 0) return --nak_, FrameFault::Nak;
    if (garbage_ > 0) return --garbage_, FrameFault::Garbage;
    if (cut_ > 0) return --cut_, FrameFault::Cut;
    return FrameFault::None;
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
    return faults.ApplyText(text.str());
}

}  // namespace zorv::emulator
