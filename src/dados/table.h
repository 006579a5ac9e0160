// A table object: the rows of one table in their stored order, one current row, append,
// edit, post, delete, exact locate and the row events. Positions are kept by row id, so a
// table of a million rows costs no more to open than one of ten.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engines/data_set.h"
#include "engines/motor_banco.h"

namespace zorv {

class TDatabase;

class TTable : public TDataSet {
  public:
    TTable(TDatabase& database, std::string tableName);
    ~TTable() override;

    const std::string& TableName() const { return name_; }

    // Opening connects the database when needed and moves to the first row.
    void Open() override;
    void Close() override;

    // Navigation and locate post a row left in edit first (or drop it when unchanged).
    void First() override;
    void Next() override;  // past the last row: Eof, the current row stays
    void Prior() override;
    void Last() override;
    int RecordCount() override;
    // Re-reads the current row from the file (another connection may have changed it).
    void Refresh();

    // Exact, case-sensitive, whole-value match; the first row in table order wins and
    // becomes the current row. An empty value matches an empty or unset field.
    bool Locate(const std::string& field, const std::string& value);
    bool Locate(const std::string& field1, const std::string& value1, const std::string& field2,
                const std::string& value2);

    // A new empty row in insert (AfterInsert runs); the current row re-read into edit.
    void Append();
    void Edit();
    // Runs BeforePost, then stores the row. A refused row raises EDatabaseError with the
    // engine's message and stays in edit or insert, as typed.
    void Post();
    void Cancel();
    // Removes the current row; the next one (or the prior, at the end) becomes current.
    void Delete();

    std::function<void(TTable&)> AfterInsert;
    std::function<void(TTable&)> BeforePost;

  protected:
    const FieldValue& ValueAt(int index) const override { return values_.at(index); }
    void StoreValue(int index, FieldValue value) override;

  private:
    using Condition = std::vector<std::pair<std::string, std::string>>;

    void CheckBrowseMode();
    bool LocateWhere(const Condition& condition);
    // Runs a row query (row id first, then every column); true when a row came back.
    bool Fetch(TComandoBanco& statement);
    void SetEmpty();
    bool Reload(int64_t rowid);
    TComandoBanco& Cached(const std::string& key, const std::string& sql);
    std::string Quoted(const std::string& name);  // as the engine writes names
    std::string SelectSql(const std::string& tail) const;

    TDatabase& database_;
    std::vector<FieldValue> values_;
    std::vector<bool> changed_;
    int64_t rowid_ = 0;
    int64_t rowidBeforeInsert_ = 0;
    std::string columns_;  // quoted column list, in field order
    std::map<std::string, std::unique_ptr<TComandoBanco>> statements_;
};

}  // namespace zorv
