/*
 * Appends printed lines to the paper file and lays out text and numbers for it. Widths count UTF-8
 * characters rather than bytes, through Chars and Left, so that accented text lines up in the
 * columns. Amounts arrive as scaled integers and are formatted by integer arithmetic, with a comma
 * for decimals and dots between thousands.
 */
#include "ecf-emulator/paper_printer.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace zorv::emulator {
namespace {

size_t Chars(const std::string& utf8) {
    size_t n = 0;
    // Bytes of the form 10xxxxxx continue a character and are not counted: "não" has 4 bytes and 3
    // characters.
    for (char c : utf8)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

// The first `chars` characters of a UTF-8 text.
std::string Left(const std::string& utf8, size_t chars) {
    size_t n = 0;
    for (size_t i = 0; i < utf8.size(); ++i) {
        if ((static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80) {
            // Cuts where the next character begins, so no character is split.
            if (n == chars) return utf8.substr(0, i);
            ++n;
        }
    }
    return utf8;
}

std::string Grouped(int64_t whole) {
    std::string digits = std::to_string(whole);
    std::string out;
    int count = 0;
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        // Works from the last digit, with a dot before every further group of three: 1234567 gives
        // "1.234.567".
        if (count > 0 && count % 3 == 0) out.insert(out.begin(), '.');
        out.insert(out.begin(), *it);
        ++count;
    }
    return out;
}

}  // namespace

void PaperPrinter::Print(const std::vector<std::string>& lines) {
    if (path_.empty()) return;
    std::ofstream out(path_, std::ios::app | std::ios::binary);
    if (!out)
        throw std::runtime_error("Não foi possível gravar o papel em " + path_ + ": " +
                                 std::strerror(errno));
    for (const auto& line : lines) out << line << '\n';
}

std::string Centered(const std::string& text, int width) {
    std::string cut = Left(text, static_cast<size_t>(width));
    // Only the left is padded: 11 characters on 48 columns get 18 spaces, and an odd space left
    // over is not written.
    size_t pad = (static_cast<size_t>(width) - Chars(cut)) / 2;
    return std::string(pad, ' ') + cut;
}

std::string LeftRight(const std::string& left, const std::string& right, int width) {
    size_t used = Chars(left) + Chars(right);
    // Text that fills or exceeds the width is not cut; one space keeps the two parts apart, so the
    // line runs over.
    if (used >= static_cast<size_t>(width)) return left + " " + right;
    return left + std::string(static_cast<size_t>(width) - used, ' ') + right;
}

std::string Rule(char c, int width) {
    return std::string(static_cast<size_t>(width), c);
}

std::string Money(int64_t cents) {
    std::string sign = cents < 0 ? "-" : "";
    int64_t v = cents < 0 ? -cents : cents;
    std::string frac = std::to_string(v % 100);
    // 5 cents gives "0,05"; without the zero it would read "0,5".
    if (frac.size() < 2) frac.insert(frac.begin(), '0');
    return sign + Grouped(v / 100) + "," + frac;
}

std::string Quantity(int64_t thousandths) {
    if (thousandths % 1000 == 0) return std::to_string(thousandths / 1000);
    std::string frac = std::to_string(thousandths % 1000);
    while (frac.size() < 3) frac.insert(frac.begin(), '0');
    return std::to_string(thousandths / 1000) + "," + frac;
}

std::string Percent(int64_t hundredths) {
    // Hundredths of a percent have the same two decimals as cents: 1800 gives "18,00%".
    return Money(hundredths) + "%";
}

std::vector<std::string> WrapText(const std::string& text, int width) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        std::string line = text.substr(start, end == std::string::npos ? end : end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // A line of 100 characters comes out as 48, 48 and 4. The width must be at least 1, or the
        // line would never get shorter.
        while (Chars(line) > static_cast<size_t>(width)) {
            std::string head = Left(line, static_cast<size_t>(width));
            out.push_back(head);
            line = line.substr(head.size());
        }
        if (end == std::string::npos) {
            // A newline at the end of the text adds no blank line, while blank lines in the middle
            // are kept.
            if (!line.empty()) out.push_back(line);
            break;
        }
        out.push_back(line);
        start = end + 1;
    }
    return out;
}

}  // namespace zorv::emulator
