// The database engine behind TDatabase: what differs between the encrypted file and the
// shared server (connecting, running a statement with bound parameters and reading its rows,
// transactions, the columns of a table, how a name is written in a statement). Tables,
// queries and the data module's statements use only this, so they run on either engine.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engines/data_set.h"

namespace zorv {

// One statement of an engine. Parameters are written "?" (numbered in order) or ":NOME"
// (one number per distinct name) and are always bound, never pasted into the text.
class TComandoBanco {
  public:
    virtual ~TComandoBanco() = default;

    // 1-based parameter positions.
    virtual void BindNull(int index) = 0;
    virtual void BindInt(int index, int64_t value) = 0;
    virtual void BindDouble(int index, double value) = 0;
    virtual void BindText(int index, std::string_view value) = 0;
    void Bind(int index, const FieldValue& value);
    // The position of ":NOME" (given with its colon); 0 when the text has no such parameter.
    virtual int ParameterIndex(const std::string& name) const = 0;
    virtual int ParameterCount() const = 0;
    // The name of a parameter without its colon; "" for a "?".
    virtual std::string ParameterName(int index) const = 0;

    // Runs the statement on the first call; true while a row is available. Raises
    // EDatabaseError with the engine's message.
    virtual bool Step() = 0;
    // Ready to run again; the bindings are cleared.
    virtual void Reset() = 0;
    // Rows inserted, changed or deleted by the last run.
    virtual int64_t RowsChanged() const = 0;

    virtual int ColumnCount() const = 0;
    virtual std::string ColumnName(int column) const = 0;
    // The column's declared type as MakeFieldDef reads it; "" when the engine does not say.
    virtual std::string ColumnDeclaredType(int column) const = 0;
    virtual FieldValue ColumnValue(int column) const = 0;

    int64_t ColumnInt(int column) const { return field_value::ToInteger(ColumnValue(column)); }
    double ColumnDouble(int column) const { return field_value::ToFloat(ColumnValue(column)); }
    std::string ColumnText(int column) const;
    bool ColumnIsNull(int column) const;
};

class TMotorBanco {
  public:
    virtual ~TMotorBanco() = default;

    virtual std::unique_ptr<TComandoBanco> Preparar(const std::string& sql) = 0;
    // Statements without rows and without parameters (";"-separated allowed).
    virtual void Executar(const std::string& sql) = 0;

    // `imediata` on the file takes its write lock at once, so what is read inside cannot
    // change before the commit; on the server every row written is locked until then.
    virtual void IniciarTransacao(bool imediata) = 0;
    virtual void Confirmar() = 0;
    virtual void Desfazer() = 0;
    virtual bool EmTransacao() const = 0;

    // The fields of a table in their stored order; empty when there is no such table.
    virtual std::vector<FieldDef> Colunas(const std::string& tabela) = 0;
    // A table or column name as the engine's statements write it.
    virtual std::string Nome(std::string_view nome) const = 0;
    // An INSERT followed by this text gives back the new row id as its one row; "" when the
    // engine reports it by UltimoIdInserido instead.
    virtual std::string RetornoId() const = 0;
    virtual int64_t UltimoIdInserido() const = 0;
    // Whether each write inside a transaction runs under its own savepoint, so that a refused
    // one is undone alone (the server's way; the file undoes a failed statement by itself).
    // Off, a refused write spoils the transaction; bulk writes turn it off for speed.
    virtual void SalvamentoPorComando(bool) {}
    // True for the shared server, false for the encrypted file.
    virtual bool Servidor() const = 0;
};

}  // namespace zorv
