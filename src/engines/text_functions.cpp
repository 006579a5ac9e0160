/*
 * Gives a connection its own upper, like and DOBRA by handing the engine three callbacks through
 * RegisterTextFunctions. Each callback answers NULL for a NULL argument and otherwise folds its
 * text into a per-thread buffer that the next row reuses. LikeFunction upper-cases both operands
 * with UpperInto before it calls LikeMatch, which compares bytes and ignores case only because of
 * that step. Both UpperInto and LikeMatch advance by whole UTF-8 characters through CharLength, so
 * a multi-byte letter is never split.
 */
#include "engines/text_functions.h"

#include <memory>
#include <string>

#include "core/accents.h"
#include "core/text_codec.h"
#include "engines/sql_statement.h"

namespace zorv {
namespace {

// Bytes of the character at `at`: one for ASCII (the common case, kept inline) and for a
// byte that starts no well-formed character.
size_t CharLength(std::string_view text, size_t at) {
    if (static_cast<unsigned char>(text[at]) < 0x80) return 1;
    size_t next = at;
    NextUtf8CodePoint(text, next);
    return next - at;
}

// `at` is a copy, so decoding does not move the caller's position; it must lie inside `text`.
char32_t DecodeChar(std::string_view text, size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) return lead;
    return NextUtf8CodePoint(text, at);
}

// Upper case into `out` (reused between rows, so no allocation per row). ASCII letters and
// the Latin-1 small letters (à … þ, the Portuguese ones among them) are folded here; any
// other character goes through the program's full table.
void UpperInto(std::string_view text, std::string& out) {
    out.clear();
    for (size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            out += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : static_cast<char>(c);
            ++i;
            continue;
        }
        size_t length = CharLength(text, i);
        // Stays 0 unless the character has exactly two bytes, so a stray 0xC3 fails both tests
        // below and goes to the table.
        unsigned char second = length == 2 ? static_cast<unsigned char>(text[i + 1]) : 0;
        // ã is C3 A3 and becomes C3 83, Ã. B7 is left out because it is ÷, whose counterpart 0x20
        // lower is ×, and BF (ÿ) because its capital lies outside this block.
        if (c == 0xC3 && second >= 0xA0 && second <= 0xBE && second != 0xB7) {
            out += static_cast<char>(c);
            out += static_cast<char>(second - 0x20);
        } else if (c == 0xC3 && second >= 0x80 && second <= 0x9F) {
            out.append(text.substr(i, 2));  // capitals, and ß which has no single capital
        } else {
            out += Utf8Upper(text.substr(i, length));
        }
        i += length;
    }
}

// The text call must come before the byte count: it may convert the value to UTF-8, and the count
// then refers to that form. The view belongs to the engine and is good only during the callback.
std::string_view ValueText(sqlite3_value* value) {
    const unsigned char* text = sqlite3_value_text(value);
    return {reinterpret_cast<const char*>(text), static_cast<size_t>(sqlite3_value_bytes(value))};
}

void UpperFunction(sqlite3_context* context, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(context);
    thread_local std::string upper;
    UpperInto(ValueText(argv[0]), upper);
    // SQLITE_TRANSIENT makes the engine copy the bytes at once, which the reused buffer requires:
    // the next row overwrites it.
    sqlite3_result_text(context, upper.data(), static_cast<int>(upper.size()), SQLITE_TRANSIENT);
}

// The name search's folding: upper case without accents.
void FoldFunction(sqlite3_context* context, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(context);
    thread_local std::string folded;
    DobrarParaPesquisa(ValueText(argv[0]), folded);
    sqlite3_result_text(context, folded.data(), static_cast<int>(folded.size()), SQLITE_TRANSIENT);
}

void DeletePattern(void* pattern) {
    delete static_cast<std::string*>(pattern);
}

// The engine turns "x LIKE y" into like(y, x), so the pattern is argument 0 and the searched text
// argument 1.
void LikeFunction(sqlite3_context* context, int argc, sqlite3_value** argv) {
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) return sqlite3_result_null(context);
    char32_t escape = 0;
    if (argc == 3) {
        std::string_view esc = ValueText(argv[2]);
        // The empty test comes first because the other two read byte 0. "ab" fails the second: its
        // first character takes 1 byte of 2.
        if (esc.empty() || CharLength(esc, 0) != esc.size() || DecodeChar(esc, 0) == kInvalidUtf8) {
            sqlite3_result_error(context, "ESCAPE expression must be a single character", -1);
            return;
        }
        escape = DecodeChar(esc, 0);
    }
    // The pattern is usually a bound parameter: fold it once per execution.
    auto* pattern = static_cast<std::string*>(sqlite3_get_auxdata(context, 0));
    if (!pattern) {
        auto folded = std::make_unique<std::string>();
        UpperInto(ValueText(argv[0]), *folded);
        pattern = folded.get();
        // Ownership passes to the engine here, and DeletePattern frees the string when the engine
        // discards it.
        sqlite3_set_auxdata(context, 0, folded.release(), DeletePattern);
        // The engine may drop the aux data at once; fetch it again to stay valid.
        pattern = static_cast<std::string*>(sqlite3_get_auxdata(context, 0));
        if (!pattern) {
            std::string local;
            UpperInto(ValueText(argv[0]), local);
            std::string text;
            UpperInto(ValueText(argv[1]), text);
            return sqlite3_result_int(context, LikeMatch(local, text, escape));
        }
    }
    thread_local std::string text;
    UpperInto(ValueText(argv[1]), text);
    sqlite3_result_int(context, LikeMatch(*pattern, text, escape));
}

}  // namespace

// Greedy scan that backtracks only to the latest "%". With "%AB" on "AAB", the first A matches, B
// fails against the second A, the "%" then swallows one character and AB matches from position 1.
bool LikeMatch(std::string_view pattern, std::string_view text, char32_t escape) {
    size_t p = 0, t = 0;
    size_t starP = std::string_view::npos, starT = 0;
    while (t < text.size()) {
        if (p < pattern.size()) {
            size_t length = CharLength(pattern, p);
            char32_t c = DecodeChar(pattern, p);
            if (c == '%' && c != escape) {
                starP = p += length;
                starT = t;
                continue;
            }
            if (c == '_' && c != escape) {
                p += length;
                t += CharLength(text, t);
                continue;
            }
            size_t literal = p;
            // With "\" as escape, "\%" matches only a percent sign. An escape that ends the
            // pattern has nothing to protect and is compared as itself.
            if (escape != 0 && c == escape && p + length < pattern.size()) {
                literal = p + length;
                length = CharLength(pattern, literal);
            }
            // compare cuts the range at the end of `text`, so a character longer than what remains
            // is a mismatch, not a read past the end.
            if (text.compare(t, length, pattern, literal, length) == 0) {
                p = literal + length;
                t += length;
                continue;
            }
        }
        if (starP == std::string_view::npos) return false;
        // Lets the last "%" swallow one more whole character; a retry from the middle of a
        // character could match stray bytes.
        starT += CharLength(text, starT);
        t = starT;
        p = starP;
    }
    while (p < pattern.size() && pattern[p] == '%' && escape != '%') ++p;
    return p == pattern.size();
}

void RegisterTextFunctions(sqlite3* db) {
    struct Function {
        const char* name;
        int arguments;
        void (*body)(sqlite3_context*, int, sqlite3_value**);
    };
    // The engine picks a function by name and argument count, so LIKE with an ESCAPE clause needs
    // its own three-argument entry.
    static constexpr Function kFunctions[] = {
        {"upper", 1, UpperFunction},
        {"like", 2, LikeFunction},
        {"like", 3, LikeFunction},
        {"DOBRA", 1, FoldFunction},
    };
    constexpr int kFlags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    for (const Function& f : kFunctions)
        if (sqlite3_create_function(db, f.name, f.arguments, kFlags, nullptr, f.body, nullptr,
                                    nullptr) != SQLITE_OK)
            // Without them the searches would silently fold ASCII letters only.
            sql::Fail(db, std::string("Não foi possível registrar a função ") + f.name +
                              " no banco de dados");
}

}  // namespace zorv
