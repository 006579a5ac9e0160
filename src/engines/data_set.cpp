/*
 * Gives typed access to the fields of a data set, converting between stored values and text,
 * numbers or dates. A TField works through its owner and its index: reads take the owner's ValueAt
 * through a field_value conversion, and writes convert to the form of the field's type and end in
 * PutValue, which demands edit or insert state. defs_ and fields_ run in parallel, so an index
 * means the same column in both. Dates are written as ISO text whatever form they arrive in.
 */
#include "engines/data_set.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "core/number_format.h"
#include "engines/database_error.h"

namespace zorv {
namespace {

std::string UpperAscii(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

bool IsNumeric(FieldType type) {
    switch (type) {
        case FieldType::SmallInt:
        case FieldType::Integer:
        case FieldType::Word:
        case FieldType::AutoInc:
        case FieldType::Float:
        case FieldType::Currency:
            return true;
        default:
            return false;
    }
}

// Boolean is included because truth values are stored as the integers 0 and 1. IsNumeric leaves it
// out, so FromFloat and SetAsInteger ask this first.
bool IsIntegral(FieldType type) {
    return type == FieldType::SmallInt || type == FieldType::Integer || type == FieldType::Word ||
           type == FieldType::AutoInc || type == FieldType::Boolean;
}

bool IsDate(FieldType type) {
    return type == FieldType::Date || type == FieldType::DateTime;
}

// "yyyy-mm-dd[ hh:nn:ss[.zzz]]", the stored form of dates.
bool ParseIso(const std::string& text, TDateTime& out) {
    DateParts p;
    int n = std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d.%3d", &p.year, &p.month, &p.day,
                        &p.hour, &p.minute, &p.second, &p.msec);
    // Year, month and day are enough; the time is optional. "16/12/2026" stops at the first slash
    // with n = 1, and the false result lets the caller try another form.
    if (n < 3) return false;
    try {
        out = EncodeDateTime(p);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// "dd/mm/yyyy[ hh:nn[:ss]]", as the operator and the screens write dates.
TDateTime ParseLocalDateTime(const std::string& text) {
    size_t space = text.find(' ');
    TDateTime date = StrToDate(text.substr(0, space));
    if (space == std::string::npos) return date;
    int h = 0, m = 0, s = 0;
    std::string time = text.substr(space + 1);
    // Hours and minutes are required once there is a space; seconds stay 0 when left out, as in
    // "16/12/2026 18:05".
    if (std::sscanf(time.c_str(), "%d:%d:%d", &h, &m, &s) < 2)
        throw std::invalid_argument("'" + text + "' não é uma data válida");
    // The whole part counts days and the fraction is the time of day: 18:00 adds 0.75.
    return TDateTime(date.value + EncodeTime(h, m, s).value);
}

}  // namespace

// Derives the type from words found anywhere in the declaration, in any case, so the order of the
// tests matters: SMALLINT must come before INT and DATETIME before DATE, since each contains the
// shorter word. "VARCHAR(40)" gives a String of size 40; without a parenthesis the size stays 0.
// An empty declaration counts as String.
FieldDef MakeFieldDef(const std::string& name, const std::string& declared) {
    FieldDef def{name, FieldType::String, 0};
    std::string type = UpperAscii(declared);
    auto has = [&](const char* word) { return type.find(word) != std::string::npos; };
    if (has("CHAR") || has("TEXT") || has("CLOB") || type.empty()) {
        def.type = FieldType::String;
        size_t open = type.find('(');
        if (open != std::string::npos) def.size = std::atoi(type.c_str() + open + 1);
    } else if (has("MEMO")) {
        def.type = FieldType::Memo;
    } else if (has("SMALLINT")) {
        def.type = FieldType::SmallInt;
    } else if (has("WORD")) {
        def.type = FieldType::Word;
    } else if (has("AUTOINC")) {
        def.type = FieldType::AutoInc;
    } else if (has("BOOL")) {
        def.type = FieldType::Boolean;
    } else if (has("INT")) {
        def.type = FieldType::Integer;
    } else if (has("CURRENCY") || has("MONEY")) {
        def.type = FieldType::Currency;
    } else if (has("DATETIME") || has("TIMESTAMP")) {
        def.type = FieldType::DateTime;
    } else if (has("DATE")) {
        def.type = FieldType::Date;
    } else {
        def.type = FieldType::Float;  // FLOAT, DOUBLE, REAL, NUMERIC, DECIMAL
    }
    return def;
}

namespace field_value {

// Fixed widths with the largest unit first, as in "2026-12-16 18:05:00.000", so that comparing the
// texts also orders the dates.
std::string IsoDateTime(TDateTime value) {
    DateParts p = DecodeDateTime(value);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.%03d", p.year, p.month, p.day,
                  p.hour, p.minute, p.second, p.msec);
    return text;
}

// Text is tried in the stored form first and then in the operator's. A number is taken as a count
// of days, and null gives the zero date.
TDateTime ToDateTime(const FieldValue& value) {
    if (auto* text = std::get_if<std::string>(&value)) {
        TDateTime out;
        if (ParseIso(*text, out)) return out;
        return ParseLocalDateTime(*text);
    }
    if (auto* real = std::get_if<double>(&value)) return TDateTime(*real);
    if (auto* whole = std::get_if<int64_t>(&value)) return TDateTime(static_cast<double>(*whole));
    return TDateTime(0);
}

std::string ToText(const FieldValue& value, FieldType type) {
    if (std::holds_alternative<std::monostate>(value)) return "";
    if (IsDate(type)) {
        TDateTime dt = ToDateTime(value);
        // A DateTime at exactly midnight has no fraction and is shown as a date alone.
        if (type == FieldType::Date || dt.value == std::floor(dt.value)) return DateToStr(dt);
        return DateToStr(dt) + " " + TimeToStr(dt);
    }
    if (auto* text = std::get_if<std::string>(&value)) return *text;
    if (auto* whole = std::get_if<int64_t>(&value)) {
        if (type == FieldType::Boolean) return *whole ? "True" : "False";
        return std::to_string(*whole);
    }
    return FloatToStr(std::get<double>(value));
}

double ToFloat(const FieldValue& value) {
    if (auto* real = std::get_if<double>(&value)) return *real;
    if (auto* whole = std::get_if<int64_t>(&value)) return static_cast<double>(*whole);
    if (auto* text = std::get_if<std::string>(&value)) {
        if (text->empty()) return 0;
        TDateTime dt;
        // Tried before the number, so that a stored date yields its day count instead of going to
        // StrToFloat.
        if (ParseIso(*text, dt)) return dt.value;
        return StrToFloat(*text);
    }
    return 0;
}

int64_t ToInteger(const FieldValue& value) {
    if (auto* whole = std::get_if<int64_t>(&value)) return *whole;
    // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3. Stored integers return above
    // without passing through double, which would lose digits beyond 2^53.
    return std::llround(ToFloat(value));
}

FieldValue FromText(const std::string& text, FieldType type) {
    if (type == FieldType::String || type == FieldType::Memo) return text;
    // Empty text means null for all types but String and Memo, which returned above and keep it as
    // an empty string.
    if (text.empty()) return std::monostate{};
    if (IsDate(type)) return IsoDateTime(ParseLocalDateTime(text));
    if (type == FieldType::Boolean) {
        std::string upper = UpperAscii(text);
        // Accepts the "True" that ToText writes, in any case, besides "S" and "1". Other text that
        // is not empty counts as false and raises no error.
        return int64_t{upper == "TRUE" || upper == "S" || upper == "1"};
    }
    double number = StrToFloat(text);
    if (IsIntegral(type)) return int64_t{std::llround(number)};
    return number;
}

// Integral types round, dates take the number as a day count, and types that are neither numeric
// nor dates receive it as text.
FieldValue FromFloat(double value, FieldType type) {
    if (IsIntegral(type)) return int64_t{std::llround(value)};
    if (IsDate(type)) return IsoDateTime(TDateTime(value));
    if (IsNumeric(type)) return value;
    return FloatToStr(value);
}

FieldValue FromDateTime(TDateTime value, FieldType type) {
    if (IsDate(type)) return IsoDateTime(value);
    if (IsNumeric(type)) return FromFloat(value.value, type);
    return DateToStr(value) + " " + TimeToStr(value);
}

}  // namespace field_value

const std::string& TField::FieldName() const {
    return owner_.defs_.at(index_).name;
}
FieldType TField::DataType() const {
    return owner_.defs_.at(index_).type;
}
int TField::Size() const {
    return owner_.defs_.at(index_).size;
}

bool TField::IsNull() const {
    return std::holds_alternative<std::monostate>(owner_.ValueAt(index_));
}

std::string TField::AsString() const {
    return field_value::ToText(owner_.ValueAt(index_), DataType());
}
double TField::AsFloat() const {
    return field_value::ToFloat(owner_.ValueAt(index_));
}
int64_t TField::AsInteger() const {
    return field_value::ToInteger(owner_.ValueAt(index_));
}
TDateTime TField::AsDateTime() const {
    return field_value::ToDateTime(owner_.ValueAt(index_));
}

void TField::SetAsString(const std::string& text) {
    FieldValue value;
    try {
        value = field_value::FromText(text, DataType());
    } catch (const std::invalid_argument& e) {
        throw EDatabaseError("Campo " + FieldName() + ": " + e.what());
    }
    owner_.PutValue(index_, std::move(value));
}

void TField::SetAsFloat(double value) {
    owner_.PutValue(index_, field_value::FromFloat(value, DataType()));
}

void TField::SetAsInteger(int64_t value) {
    if (IsIntegral(DataType()))
        owner_.PutValue(index_, value);
    else if (IsNumeric(DataType()))
        owner_.PutValue(index_, static_cast<double>(value));
    else
        owner_.PutValue(index_, field_value::FromText(std::to_string(value), DataType()));
}

void TField::SetAsDateTime(TDateTime value) {
    owner_.PutValue(index_, field_value::FromDateTime(value, DataType()));
}

void TField::Clear() {
    owner_.PutValue(index_, std::monostate{});
}

// Compares names without regard to case and returns the first match, or nullptr. The field stays
// owned by the data set, and the pointer is valid until SetFieldDefs or ClearFieldDefs runs.
TField* TDataSet::FindField(const std::string& name) {
    std::string wanted = UpperAscii(name);
    for (size_t i = 0; i < defs_.size(); ++i)
        if (UpperAscii(defs_[i].name) == wanted) return fields_[i].get();
    return nullptr;
}

TField& TDataSet::FieldByName(const std::string& name) {
    // Comes first so that a closed data set is reported as closed and not as lacking the field.
    CheckActive();
    if (TField* field = FindField(name)) return *field;
    throw EDatabaseError(name_ + ": campo '" + name + "' não encontrado");
}

std::string TDataSet::FieldTextAt(int index) const {
    return field_value::ToText(ValueAt(index), defs_.at(index).type);
}

void TDataSet::SetFieldTextAt(int index, const std::string& text) {
    // Goes through the field, so that a conversion error names it just as SetAsString does.
    fields_.at(index)->SetAsString(text);
}

double TDataSet::FieldFloatAt(int index) const {
    return field_value::ToFloat(ValueAt(index));
}

void TDataSet::SetFieldFloatAt(int index, double value) {
    fields_.at(index)->SetAsFloat(value);
}

void TDataSet::CheckActive() const {
    if (state_ == TDataSetState::dsInactive)
        throw EDatabaseError(name_ + ": operação não permitida com o conjunto de dados fechado");
}

// Replaces the columns and builds one TField for each, in the same order. Fields obtained earlier
// are destroyed, so callers must look them up again.
void TDataSet::SetFieldDefs(std::vector<FieldDef> defs) {
    defs_ = std::move(defs);
    fields_.clear();
    for (size_t i = 0; i < defs_.size(); ++i)
        fields_.push_back(std::make_unique<TField>(*this, static_cast<int>(i)));
}

void TDataSet::ClearFieldDefs() {
    fields_.clear();
    defs_.clear();
}

// The setters of TField and Clear all pass here, which makes it the one place that enforces the
// editing state. modified_ is set after StoreValue, so a store that throws does not mark the
// record as changed.
void TDataSet::PutValue(int index, FieldValue value) {
    if (state_ != TDataSetState::dsEdit && state_ != TDataSetState::dsInsert)
        throw EDatabaseError(name_ + ": o registro não está em edição ou inclusão");
    StoreValue(index, std::move(value));
    modified_ = true;
}

}  // namespace zorv
