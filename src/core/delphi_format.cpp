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
struct Spec {
    bool leftAlign = false;
    int width = -1;
    int precision = -1;
    char type = 0;
};

[[noreturn]] void Invalid(const std::string& pattern) {
    throw std::invalid_argument("Formato '" + pattern +
                                "' inválido ou incompatível com o argumento");
}

std::string Pad(std::string text, const Spec& spec) {
    size_t length = Utf8Length(text);
    if (spec.width > 0 && length < static_cast<size_t>(spec.width)) {
        std::string fill(spec.width - length, ' ');
        text = spec.leftAlign ? text + fill : fill + text;
    }
    return text;
}

std::string Integer(const FormatArg& arg, const Spec& spec, const std::string& pattern) {
    const long long* value = std::get_if<long long>(&arg);
    if (!value) Invalid(pattern);
    if (spec.type == 'x') {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%llX", static_cast<unsigned long long>(*value));
        std::string text = buffer;
        if (spec.precision > static_cast<int>(text.size()))
            text.insert(0, spec.precision - text.size(), '0');
        return text;
    }
    bool negative = *value < 0;
    std::string digits = std::to_string(*value);
    if (negative) digits.erase(0, 1);
    if (spec.precision > static_cast<int>(digits.size()))
        digits.insert(0, spec.precision - digits.size(), '0');
    return (negative ? "-" : "") + digits;
}

double Number(const FormatArg& arg, const std::string& pattern) {
    if (const double* d = std::get_if<double>(&arg)) return *d;
    if (const long long* i = std::get_if<long long>(&arg)) return static_cast<double>(*i);
    Invalid(pattern);
}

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
        Spec spec;
        if (pattern[i] == '-') {
            spec.leftAlign = true;
            ++i;
        }
        auto readNumber = [&](int& target) {
            if (i < pattern.size() && std::isdigit(static_cast<unsigned char>(pattern[i]))) {
                target = 0;
                while (i < pattern.size() && std::isdigit(static_cast<unsigned char>(pattern[i])))
                    target = std::min(target * 10 + (pattern[i++] - '0'), 1000);
            }
        };
        readNumber(spec.width);
        if (i < pattern.size() && pattern[i] == '.') {
            ++i;
            spec.precision = 0;
            readNumber(spec.precision);
        }
        if (i >= pattern.size()) Invalid(pattern);
        spec.type = static_cast<char>(std::tolower(static_cast<unsigned char>(pattern[i])));
        if (next >= args.size())
            throw std::invalid_argument("Formato '" + pattern + "': falta argumento para '%" +
                                        std::string(1, pattern[i]) + "'");
        const FormatArg& arg = args[next++];
        std::string text;
        switch (spec.type) {
            case 'd':
            case 'u':
            case 'x':
                text = Integer(arg, spec, pattern);
                break;
            case 's':
                text = Text(arg);
                if (spec.precision >= 0) text = Utf8Left(text, spec.precision);
                break;
            case 'f':
            case 'n': {
                int decimals = spec.precision >= 0 ? spec.precision : 2;
                std::string mask = spec.type == 'n' ? ",0" : "0";
                if (decimals > 0) mask += "." + std::string(decimals, '0');
                text = FormatFloat(mask, Number(arg, pattern));
                break;
            }
            default:
                Invalid(pattern);
        }
        out += Pad(std::move(text), spec);
    }
    return out;
}

}  // namespace zorv
