// The paper: everything the printer prints is appended, as readable UTF-8 text, to the paper
// file (when one is given), one document after the other. Also the column layout helpers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zorv::emulator {

constexpr int kPaperColumns = 48;

class PaperPrinter {
  public:
    explicit PaperPrinter(std::string path) : path_(std::move(path)) {}
    // Appends the lines, each ended by a newline; throws std::runtime_error when the file
    // cannot be written.
    void Print(const std::vector<std::string>& lines);
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

// Layout of one paper line (UTF-8, widths in characters).
std::string Centered(const std::string& text, int width = kPaperColumns);
std::string LeftRight(const std::string& left, const std::string& right, int width = kPaperColumns);
std::string Rule(char c = '-', int width = kPaperColumns);
// Money in cents as "1.234,56", quantities in thousandths as "1,500" (or "2" when whole).
std::string Money(int64_t cents);
std::string Quantity(int64_t thousandths);
std::string Percent(int64_t hundredths);  // "18,00%"
// Splits text at newlines and cuts lines longer than the paper.
std::vector<std::string> WrapText(const std::string& text, int width = kPaperColumns);

}  // namespace zorv::emulator
