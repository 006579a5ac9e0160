#include "engines/motor_banco.h"

namespace zorv {

void TComandoBanco::Bind(int index, const FieldValue& value) {
    if (auto* text = std::get_if<std::string>(&value))
        BindText(index, *text);
    else if (auto* whole = std::get_if<int64_t>(&value))
        BindInt(index, *whole);
    else if (auto* real = std::get_if<double>(&value))
        BindDouble(index, *real);
    else
        BindNull(index);
}

std::string TComandoBanco::ColumnText(int column) const {
    FieldValue value = ColumnValue(column);
    if (auto* text = std::get_if<std::string>(&value)) return *text;
    if (auto* whole = std::get_if<int64_t>(&value)) return std::to_string(*whole);
    if (auto* real = std::get_if<double>(&value))
        return field_value::ToText(*real, FieldType::Float);
    return "";
}

bool TComandoBanco::ColumnIsNull(int column) const {
    return std::holds_alternative<std::monostate>(ColumnValue(column));
}

}  // namespace zorv
