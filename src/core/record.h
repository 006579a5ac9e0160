// A record of typed fields as the storing rules see it: the data module's tables present
// their current row through this interface.
#pragma once

#include <string>

namespace zorv {

enum class FieldType {
    SmallInt,
    Integer,
    Word,
    AutoInc,
    Float,
    Currency,
    String,
    Memo,
    Date,
    DateTime,
    Boolean
};

class RecordFields {
  public:
    virtual ~RecordFields() = default;
    virtual int FieldCount() const = 0;
    virtual FieldType FieldTypeAt(int index) const = 0;
    virtual std::string FieldTextAt(int index) const = 0;  // "" when the field is empty
    virtual void SetFieldTextAt(int index, const std::string& text) = 0;
    virtual double FieldFloatAt(int index) const = 0;
    virtual void SetFieldFloatAt(int index, double value) = 0;
};

}  // namespace zorv
