// The engine of the encrypted database file: statements, transactions and table columns on
// one open SQLCipher connection, which it owns and closes.
#pragma once

#include "engines/motor_banco.h"
#include "engines/sqlcipher.h"

namespace zorv {

class TMotorSqlcipher : public TMotorBanco {
  public:
    explicit TMotorSqlcipher(sqlite3* db) : db_(db) {}
    ~TMotorSqlcipher() override;  // takes back an open transaction and closes the file

    sqlite3* Handle() const { return db_; }

    std::unique_ptr<TComandoBanco> Preparar(const std::string& sql) override;
    void Executar(const std::string& sql) override;
    void IniciarTransacao(bool imediata) override;
    void Confirmar() override;
    void Desfazer() override;
    bool EmTransacao() const override;
    std::vector<FieldDef> Colunas(const std::string& tabela) override;
    std::string Nome(std::string_view nome) const override;
    std::string RetornoId() const override { return ""; }
    int64_t UltimoIdInserido() const override;
    bool Servidor() const override { return false; }

  private:
    sqlite3* db_;
};

}  // namespace zorv
