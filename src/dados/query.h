// The query object: a statement text with named parameters (":NOME"), opened into a result
// set that a grid can walk in both directions, or executed when it returns no rows.
// Parameter values are always bound, never pasted into the text.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engines/data_set.h"

namespace zorv {

class TDatabase;

class TParam {
  public:
    void SetAsString(const std::string& text) { value_ = text; }
    void SetAsFloat(double value) { value_ = value; }
    void SetAsInteger(int64_t value) { value_ = value; }
    void SetAsDateTime(TDateTime value) { value_ = field_value::IsoDateTime(value); }
    void Clear() { value_ = std::monostate{}; }
    const FieldValue& Value() const { return value_; }

  private:
    FieldValue value_;
};

class TQuery : public TDataSet {
  public:
    explicit TQuery(TDatabase& database, std::string name = "Query");
    ~TQuery() override;

    // Changing the text closes the result and forgets the parameter values.
    void SetSQL(const std::string& text);
    const std::string& SQL() const { return sql_; }
    // Name without the colon. Every parameter of the text needs a value before running.
    TParam& ParamByName(const std::string& name);

    void Open() override;  // runs the statement and keeps its rows
    void Close() override;
    void ExecSQL();  // runs a statement without result rows
    int RowsAffected() const { return rowsAffected_; }

    void First() override;
    void Next() override;
    void Prior() override;
    void Last() override;
    int RecordCount() override;
    int RecNo() const { return empty_ ? 0 : current_ + 1; }  // 1-based

  protected:
    const FieldValue& ValueAt(int index) const override;
    void StoreValue(int, FieldValue) override;

  private:
    void Run(bool keepRows);

    TDatabase& database_;
    std::string sql_;
    std::map<std::string, TParam> params_;
    std::vector<std::vector<FieldValue>> rows_;
    int current_ = 0;
    int rowsAffected_ = 0;
};

}  // namespace zorv
