/*
 * Cleans typed CPF/CNPJ text and normalises a record's numeric fields before storage. The checking
 * version of the cleaner refuses an empty text and then hands over to the plain one, so both strip
 * the same characters.
 */
#include "core/ufunc.h"

#include <string_view>

#include "core/abort.h"
#include "core/rounding.h"
#include "core/ui_services.h"

namespace zorv {
namespace {

constexpr std::string_view kCPFCNPJPunctuation = ".-/;_=:";

bool IsNumericField(FieldType type) {
    switch (type) {
        case FieldType::SmallInt:
        case FieldType::Integer:
        case FieldType::Word:
        case FieldType::Float:
        case FieldType::Currency:
            return true;
        default:
            return false;
    }
}

}  // namespace

std::string LimparCPFCNPJ(UIServices& ui, const std::string& text) {
    if (text.empty()) {
        ui.MessageBox("CPF/CNPJ em branco!", MsgIcon::Error);
        throw EAbort();
    }
    return SemPontuacaoCPFCNPJ(text);
}

// Characters outside the list, such as spaces and letters, stay: "12.345/6-7" gives "1234567".
std::string SemPontuacaoCPFCNPJ(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (kCPFCNPJPunctuation.find(c) == std::string_view::npos) out += c;
    return out;
}

// Emptiness is tested first, on the text, so an empty currency field just gets "0"; rounding
// touches currency alone, and Float values are left as they are.
void ZerarNumericosVazios(RecordFields& record) {
    for (int i = record.FieldCount() - 1; i >= 0; --i) {
        FieldType type = record.FieldTypeAt(i);
        if (!IsNumericField(type)) continue;
        if (record.FieldTextAt(i).empty())
            record.SetFieldTextAt(i, "0");
        else if (type == FieldType::Currency)
            record.SetFieldFloatAt(i, RoundHalfAwayFromZero(record.FieldFloatAt(i), 2));
    }
}

}  // namespace zorv
