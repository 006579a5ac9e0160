// What tables and queries have in common: the fields of the current row, read and written as
// text, number or date-time, the edit state and the end-of-table flags. The current row is
// also a RecordFields, so the storing rules of the program run over it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "core/date_time.h"
#include "core/record.h"

namespace zorv {

class TDataSet;

enum class TDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert };

// A stored value as the engine keeps it.
using FieldValue = std::variant<std::monostate, int64_t, double, std::string>;

struct FieldDef {
    std::string name;
    FieldType type = FieldType::String;
    int size = 0;  // characters of a text field; 0 when the type has none
};

// The field type of a column declared as `declared` ("VARCHAR(60)", "INTEGER", "DATETIME" …).
FieldDef MakeFieldDef(const std::string& name, const std::string& declared);

// One field of the current row. Reads of an empty field give "", 0 and 30/12/1899.
class TField {
  public:
    TField(TDataSet& owner, int index) : owner_(owner), index_(index) {}

    const std::string& FieldName() const;
    FieldType DataType() const;
    int Size() const;

    bool IsNull() const;
    std::string AsString() const;
    double AsFloat() const;
    int64_t AsInteger() const;
    TDateTime AsDateTime() const;

    // Writing needs the data set in edit or insert. Text goes through the field's type:
    // "1,5" into a number field, "14/12/2026 15:48:34" into a date-time; "" empties a number
    // or date field.
    void SetAsString(const std::string& text);
    void SetAsFloat(double value);
    void SetAsInteger(int64_t value);
    void SetAsDateTime(TDateTime value);
    void Clear();

  private:
    TDataSet& owner_;
    int index_;
};

class TDataSet : public RecordFields {
  public:
    explicit TDataSet(std::string name) : name_(std::move(name)) {}
    ~TDataSet() override = default;
    TDataSet(const TDataSet&) = delete;
    TDataSet& operator=(const TDataSet&) = delete;

    const std::string& Name() const { return name_; }
    TDataSetState State() const { return state_; }
    bool Active() const { return state_ != TDataSetState::dsInactive; }
    bool Eof() const { return eof_; }
    bool Bof() const { return bof_; }
    bool IsEmpty() const { return empty_; }
    bool Modified() const { return modified_; }

    virtual void Open() = 0;
    virtual void Close() = 0;
    void SetActive(bool active) { active ? Open() : Close(); }
    virtual void First() = 0;
    virtual void Next() = 0;
    virtual void Prior() = 0;
    virtual void Last() = 0;
    virtual int RecordCount() = 0;

    TField& FieldByName(const std::string& name);  // raises when there is no such field
    TField* FindField(const std::string& name);
    TField& Fields(int index) { return *fields_.at(index); }
    const std::vector<FieldDef>& FieldDefs() const { return defs_; }

    // RecordFields: the current row.
    int FieldCount() const override { return static_cast<int>(defs_.size()); }
    FieldType FieldTypeAt(int index) const override { return defs_.at(index).type; }
    std::string FieldTextAt(int index) const override;
    void SetFieldTextAt(int index, const std::string& text) override;
    double FieldFloatAt(int index) const override;
    void SetFieldFloatAt(int index, double value) override;

  protected:
    friend class TField;

    void CheckActive() const;
    void SetFieldDefs(std::vector<FieldDef> defs);
    void ClearFieldDefs();

    virtual const FieldValue& ValueAt(int index) const = 0;
    // Stores a value into the row being edited; the base checks the state first.
    virtual void StoreValue(int index, FieldValue value) = 0;
    void PutValue(int index, FieldValue value);

    std::string name_;
    TDataSetState state_ = TDataSetState::dsInactive;
    bool eof_ = true, bof_ = true, empty_ = true, modified_ = false;
    std::vector<FieldDef> defs_;
    std::vector<std::unique_ptr<TField>> fields_;
};

// Conversions shared by fields and statement parameters.
namespace field_value {
std::string ToText(const FieldValue& value, FieldType type);
double ToFloat(const FieldValue& value);
int64_t ToInteger(const FieldValue& value);
TDateTime ToDateTime(const FieldValue& value);
FieldValue FromText(const std::string& text, FieldType type);
FieldValue FromFloat(double value, FieldType type);
FieldValue FromDateTime(TDateTime value, FieldType type);
std::string IsoDateTime(TDateTime value);  // "yyyy-mm-dd hh:nn:ss.zzz", as stored
}  // namespace field_value

}  // namespace zorv
