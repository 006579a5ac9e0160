/*
 * Composes, as text, one SQL script that creates two summary tables, fills them from VC and VD and
 * adds the triggers that keep them current, then runs it on a database file that lacks them.
 * GarantirResumoVendas decides whether the script is needed and runs it in a transaction;
 * SqlCriarResumos joins the pieces; PassoVc and PassoVd write the trigger bodies that add or
 * subtract one row. An update is handled as a subtraction of the old values and an addition of the
 * new ones.
 */
#include "relatorios/resumo_vendas.h"

#include <string>

#include "engines/database_error.h"
#include "engines/motor_banco.h"
#include "relatorios/relatorio_vendas.h"

namespace zorv {

namespace {

// Every key column holds a value (the tables have no row id), so a missing one is ''.
const std::string kChaveVc =
    "DIA = substr(X.DATA, 1, 10) AND HORA = CAST(substr(X.DATA, 12, 2) AS INTEGER) AND "
    "USUARIO = COALESCE(X.USUARIO, '') AND FORMA = (CASE WHEN COALESCE(X.FORMA_PAGTO, '') = '' "
    "THEN '" +
    std::string(kFormaNaoInformada) +
    "' ELSE X.FORMA_PAGTO || '- ' || COALESCE(X.FORMA_PAGTO_NOME, '') END)";
// The same four expressions as in kChaveVc, in the order of VC_RESUMO's key columns. If the two
// texts differed, a step would insert a row under one key and look for another. A sale at 14:35
// with form 01 named DINHEIRO gets HORA 14 and FORMA '01- DINHEIRO'.
const std::string kValoresChaveVc =
    "substr(X.DATA, 1, 10), CAST(substr(X.DATA, 12, 2) AS INTEGER), COALESCE(X.USUARIO, ''), "
    "CASE WHEN COALESCE(X.FORMA_PAGTO, '') = '' THEN '" +
    std::string(kFormaNaoInformada) +
    "' ELSE X.FORMA_PAGTO || '- ' || COALESCE(X.FORMA_PAGTO_NOME, '') END";
// PassoVd and the first load write these two key expressions out again; change them together.
const std::string kChaveVd = "DIA = substr(X.DATA, 1, 10) AND CODIGO1 = COALESCE(X.CODIGO1, '')";

std::string Com(std::string texto, const char* linha) {
    // The search restarts from the beginning after each replacement, so `linha` must not contain
    // "X." or the loop would not end. With "NEW.", X.DATA becomes NEW.DATA; with an empty `linha`
    // the bare column name is left, as a plain SELECT needs.
    for (size_t p; (p = texto.find("X.")) != std::string::npos;) texto.replace(p, 2, linha);
    return texto;
}

// Adds (sinal "+") or takes away (sinal "-") row `linha` ("NEW." or "OLD.") of VC.
std::string PassoVc(const char* linha, const char* sinal) {
    std::string s;
    // The row of zeros must exist before the UPDATE, which would otherwise match nothing; OR
    // IGNORE leaves a group already there with its sums.
    if (std::string(sinal) == "+")
        s += "INSERT OR IGNORE INTO VC_RESUMO VALUES (" + Com(kValoresChaveVc, linha) +
             ", 0, 0, 0, 0); ";
    // COALESCE keeps one null amount from turning the whole sum into null.
    s += std::string("UPDATE VC_RESUMO SET VENDAS = VENDAS ") + sinal + " 1, BRUTO = BRUTO " +
         sinal + " COALESCE(" + linha + "TOTAL_BRUTO, 0), DESCONTO = DESCONTO " + sinal +
         " COALESCE(" + linha + "DESCONTO, 0), LIQUIDO = LIQUIDO " + sinal + " COALESCE(" + linha +
         "TOTAL_LIQU, 0) WHERE " + Com(kChaveVc, linha) + "; ";
    // A group that lost its last sale is removed, and with it any rounding residue in its REAL
    // columns.
    if (std::string(sinal) == "-")
        s += "DELETE FROM VC_RESUMO WHERE " + Com(kChaveVc, linha) + " AND VENDAS = 0; ";
    return s;
}

std::string PassoVd(const char* linha, const char* sinal) {
    std::string s;
    if (std::string(sinal) == "+")
        s += std::string("INSERT OR IGNORE INTO VD_RESUMO VALUES (substr(") + linha +
             "DATA, 1, 10), COALESCE(" + linha + "CODIGO1, ''), " + linha + "NOME, 0, 0, 0); ";
    // An addition also takes the name of the new row, so the group carries the name last written;
    // a subtraction leaves the name alone.
    s += std::string("UPDATE VD_RESUMO SET ") +
         (std::string(sinal) == "+" ? std::string("NOME = ") + linha + "NOME, " : "") +
         "QTDE = QTDE " + sinal + " COALESCE(" + linha + "QTDE, 0), TOTAL = TOTAL " + sinal +
         " COALESCE(" + linha + "PRCO_TOTL, 0), ITENS = ITENS " + sinal + " 1 WHERE " +
         Com(kChaveVd, linha) + "; ";
    if (std::string(sinal) == "-")
        s += "DELETE FROM VD_RESUMO WHERE " + Com(kChaveVd, linha) + " AND ITENS = 0; ";
    return s;
}

std::string SqlCriarResumos() {
    const char* naoCancelada = "COALESCE(%s.SITUACAO, '') <> 'cancelado'";
    auto quando = [&](const char* linha) {
        // A null SITUACAO counts as not cancelled. On an update OLD and NEW are tested separately:
        // a sale that becomes 'cancelado' passes only the OLD test, so it is subtracted and not
        // added back.
        std::string w = naoCancelada;
        w.replace(w.find("%s"), 2, linha);
        return w;
    };
    // The update triggers fire only when one of these columns is assigned, so a column used by the
    // key, a sum or the cancelled test has to be listed here.
    const std::string colunasVc =
        "DATA, USUARIO, FORMA_PAGTO, FORMA_PAGTO_NOME, TOTAL_BRUTO, DESCONTO, TOTAL_LIQU, SITUACAO";
    const std::string colunasVd = "DATA, CODIGO1, NOME, QTDE, PRCO_TOTL";
    std::string s;
    s += "CREATE TABLE VC_RESUMO (DIA TEXT NOT NULL, HORA INTEGER NOT NULL, USUARIO TEXT NOT NULL, "
         "FORMA TEXT NOT NULL, VENDAS INTEGER, BRUTO REAL, DESCONTO REAL, LIQUIDO REAL, "
         "PRIMARY KEY (DIA, HORA, USUARIO, FORMA)) WITHOUT ROWID; ";
    s += "CREATE TABLE VD_RESUMO (DIA TEXT NOT NULL, CODIGO1 TEXT NOT NULL, NOME TEXT, "
         "QTDE REAL, TOTAL REAL, ITENS INTEGER, PRIMARY KEY (DIA, CODIGO1)) WITHOUT ROWID; ";
    // Rows without DATA are left out here and in the triggers, since DIA is part of the key and
    // cannot be null.
    s += "INSERT INTO VC_RESUMO SELECT " + Com(kValoresChaveVc, "") +
         ", COUNT(*), SUM(COALESCE(TOTAL_BRUTO, 0)), SUM(COALESCE(DESCONTO, 0)), "
         "SUM(COALESCE(TOTAL_LIQU, 0)) FROM VC WHERE DATA IS NOT NULL AND " +
         Com(quando("X"), "") + " GROUP BY 1, 2, 3, 4; ";
    s += "INSERT INTO VD_RESUMO SELECT substr(DATA, 1, 10), COALESCE(CODIGO1, ''), MAX(NOME), "
         "SUM(COALESCE(QTDE, 0)), SUM(COALESCE(PRCO_TOTL, 0)), COUNT(*) FROM VD "
         "WHERE DATA IS NOT NULL GROUP BY 1, 2; ";
    s += "CREATE TRIGGER VC_RESUMO_I AFTER INSERT ON VC WHEN NEW.DATA IS NOT NULL AND " +
         quando("NEW") + " BEGIN " + PassoVc("NEW.", "+") + "END; ";
    s += "CREATE TRIGGER VC_RESUMO_D AFTER DELETE ON VC WHEN OLD.DATA IS NOT NULL AND " +
         quando("OLD") + " BEGIN " + PassoVc("OLD.", "-") + "END; ";
    // The two update triggers reach the same count whichever runs first: a lone sale goes 1, 0
    // (row deleted), 1 or else 1, 2, 1.
    s += "CREATE TRIGGER VC_RESUMO_UA AFTER UPDATE OF " + colunasVc +
         " ON VC WHEN OLD.DATA IS NOT NULL AND " + quando("OLD") + " BEGIN " +
         PassoVc("OLD.", "-") + "END; ";
    s += "CREATE TRIGGER VC_RESUMO_UN AFTER UPDATE OF " + colunasVc +
         " ON VC WHEN NEW.DATA IS NOT NULL AND " + quando("NEW") + " BEGIN " +
         PassoVc("NEW.", "+") + "END; ";
    s += "CREATE TRIGGER VD_RESUMO_I AFTER INSERT ON VD WHEN NEW.DATA IS NOT NULL BEGIN " +
         PassoVd("NEW.", "+") + "END; ";
    s += "CREATE TRIGGER VD_RESUMO_D AFTER DELETE ON VD WHEN OLD.DATA IS NOT NULL BEGIN " +
         PassoVd("OLD.", "-") + "END; ";
    s += "CREATE TRIGGER VD_RESUMO_UA AFTER UPDATE OF " + colunasVd +
         " ON VD WHEN OLD.DATA IS NOT NULL BEGIN " + PassoVd("OLD.", "-") + "END; ";
    // Has to stay the last object of the script: TemResumos takes its presence as the sign that
    // all the others exist.
    s += "CREATE TRIGGER VD_RESUMO_UN AFTER UPDATE OF " + colunasVd +
         " ON VD WHEN NEW.DATA IS NOT NULL BEGIN " + PassoVd("NEW.", "+") + "END";
    return s;
}

bool TemResumos(TMotorBanco& motor) {
    auto comando = motor.Preparar(
        "SELECT COUNT(*) FROM sqlite_master WHERE type = 'trigger' AND name = 'VD_RESUMO_UN'");
    return comando->Step() && comando->ColumnInt(0) == 1;
}

}  // namespace

bool GarantirResumoVendas(TMotorBanco& motor) {
    if (motor.Servidor()) return false;
    // Tested before the transaction check and without the write lock, so a file that already has
    // the sums uses them even inside the caller's transaction.
    if (TemResumos(motor)) return true;
    if (motor.EmTransacao()) return false;
    // Under the write lock, so two tills opening the report together build them once.
    try {
        motor.IniciarTransacao(true);
    } catch (const EDatabaseError&) {
        return false;  // a file that cannot be written: the rows are read as they are
    }
    try {
        // Tested again because another till may have built the sums between the first test and the
        // lock.
        if (!TemResumos(motor)) motor.Executar(SqlCriarResumos());
        motor.Confirmar();
    } catch (...) {
        // Undoing takes back the tables and triggers created so far, so no partial set stays in
        // the file.
        motor.Desfazer();
        throw;
    }
    return true;
}

}  // namespace zorv
