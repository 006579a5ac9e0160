/*
 * Expands a message pattern in one pass from left to right, taking the next argument for each
 * placeholder. Format parses a placeholder into a Directive, has Integer, Text or Number with
 * FormatFloat produce the text, and lets Pad bring it to width. A misfit raises
 * std::invalid_argument, which FormatOuTexto catches.
 */
#include "core/delphi_format.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <stdexcept>

#include "core/number_format.h"
#include "core/text_codec.h"

namespace zorv {
namespace {

// One placeholder: %[-][width][.precision]type.
struct Directive {
    bool leftAlign = false;
    // -1 means not given, for the width and the precision alike; a precision of 0 is a real
    // request.
    int width = -1;
    int precision = -1;
    char type = 0;
};

// Being noreturn lets Number end in this call without a return value.
[[noreturn]] void Invalid(const std::string& pattern) {
    throw std::invalid_argument("Formato '" + pattern +
                                "' inválido ou incompatível com o argumento");
}

// The width is a minimum: longer text is never cut. 42 under "%5d" gets three spaces in front,
// under "%-5d" three behind.
std::string Pad(std::string text, const Directive& directive) {
    size_t length = Utf8Length(text);
    if (directive.width > 0 && length < static_cast<size_t>(directive.width)) {
        std::string fill(directive.width - length, ' ');
        text = directive.leftAlign ? text + fill : fill + text;
    }
    return text;
}

std::string Integer(const FormatArg& arg, const Directive& directive, const std::string& pattern) {
    const long long* value = std::get_if<long long>(&arg);
    if (!value) Invalid(pattern);
    if (directive.type == 'x') {
        char buffer[32];
        // Negative values show their 64-bit two's complement, so -1 prints as sixteen F's.
        std::snprintf(buffer, sizeof buffer, "%llX", static_cast<unsigned long long>(*value));
        std::string text = buffer;
        if (directive.precision > static_cast<int>(text.size()))
            text.insert(0, directive.precision - text.size(), '0');
        return text;
    }
    bool negative = *value < 0;
    // The sign is removed from the text, not by negating, since the lowest long long has no
    // positive counterpart. Zeros then go between sign and digits: -42 under "%.5d" gives -00042.
    std::string digits = std::to_string(*value);
    if (negative) digits.erase(0, 1);
    if (directive.precision > static_cast<int>(digits.size()))
        digits.insert(0, directive.precision - digits.size(), '0');
    return (negative ? "-" : "") + digits;
}

double Number(const FormatArg& arg, const std::string& pattern) {
    if (const double* d = std::get_if<double>(&arg)) return *d;
    if (const long long* i = std::get_if<long long>(&arg)) return static_cast<double>(*i);
    Invalid(pattern);
}

// Accepts each of the three argument kinds, so %s also prints numbers.
std::string Text(const FormatArg& arg) {
    if (const std::string* s = std::get_if<std::string>(&arg)) return *s;
    if (const long long* i = std::get_if<long long>(&arg)) return std::to_string(*i);
    return FloatToStr(std::get<double>(arg));
}

}  // namespace

std::string Format(const std::string& pattern, const std::vector<FormatArg>& args) {
    std::string out;
    size_t next = 0;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%') {
            out += pattern[i];
            continue;
        }
        if (++i >= pattern.size()) Invalid(pattern);
        if (pattern[i] == '%') {
            out += '%';
            continue;
        }
        Directive directive;
        if (pattern[i] == '-') {
            directive.leftAlign = true;
            ++i;
        }
        // Leaves the target alone when no digit follows. The cap of 1000 at each step prevents
        // overflow and huge padding: "%99999d" gets width 1000.
        auto readNumber = [&](int& target) {
            if (i < pattern.size() && std::isdigit(static_cast<unsigned char>(pattern[i]))) {
                target = 0;
                while (i < pattern.size() && std::isdigit(static_cast<unsigned char>(pattern[i])))
                    target = std::min(target * 10 + (pattern[i++] - '0'), 1000);
            }
        };
        readNumber(directive.width);
        if (i < pattern.size() && pattern[i] == '.') {
            ++i;
            // A point without digits means precision 0, so "%.f" prints no decimals while "%f"
            // prints two.
            directive.precision = 0;
            readNumber(directive.precision);
        }
        // The pattern may end after the width or precision, as in "%-5".
        if (i >= pattern.size()) Invalid(pattern);
        directive.type = static_cast<char>(std::tolower(static_cast<unsigned char>(pattern[i])));
        if (next >= args.size())
            throw std::invalid_argument("Formato '" + pattern + "': falta argumento para '%" +
                                        std::string(1, pattern[i]) + "'");
        // Arguments are used strictly in order; "%%" takes none, and surplus ones are ignored.
        const FormatArg& arg = args[next++];
        std::string text;
        switch (directive.type) {
            case 'd':
            case 'u':
            case 'x':
                text = Integer(arg, directive, pattern);
                break;
            case 's':
                text = Text(arg);
                if (directive.precision >= 0) text = Utf8Left(text, directive.precision);
                break;
            case 'f':
            case 'n': {
                int decimals = directive.precision >= 0 ? directive.precision : 2;
                // The mask carries the decimals: "%.3f" becomes "0.000" and "%n" becomes ",0.00".
                std::string mask = directive.type == 'n' ? ",0" : "0";
                if (decimals > 0) mask += "." + std::string(decimals, '0');
                text = FormatFloat(mask, Number(arg, pattern));
                break;
            }
            default:
                Invalid(pattern);
        }
        out += Pad(std::move(text), directive);
    }
    return out;
}

// On failure the reader sees the raw placeholders instead of an error, whether an argument is
// missing or of the wrong kind.
std::string FormatOuTexto(const std::string& pattern, const std::vector<FormatArg>& args) {
    try {
        return Format(pattern, args);
    } catch (const std::exception&) {
        return pattern;
    }
}

}  // namespace zorv
