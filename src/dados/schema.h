// The tables of the program's database file, written out as a table, and the installation
// step that creates a missing file with them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace zorv {

struct ColumnDef {
    const char* table;
    const char* column;
    const char* type;
};

// Widths hold what the program writes: 53 characters of a Sintegra product name, 6 of its
// unit, 14 digits of a CNPJ, 13 of a generated code.
//
// VC holds one row per sale (VD holds its items, pointing to it by VC_ID; rows written before
// VC existed have none): the sale's number ID, its moment, operator, client, payment form and
// totals, the document printed ("CUPOM" or "ORCAMENTO"), the printer's COO and CCF once known
// with the serial number of that printer (NUM_SERIE: each till settles its own coupons) and
// its SITUACAO ("imprimindo", "impresso", "cancelado"); CHAVE, unique, is given by the
// till that made the sale, so a sale kept by the till while the server was away reaches the
// server once however often it is sent. Tables, columns and indexes added after a file or
// server was made are added to it when it is opened (GarantirEsquemaArquivo, and the server's
// own).
constexpr ColumnDef kColunasBanco[] = {
    {"PR", "CODIGO1", "VARCHAR(20)"},
    {"PR", "CODIGO2", "VARCHAR(20)"},
    {"PR", "NOME", "VARCHAR(60)"},
    {"PR", "UNIDADE", "VARCHAR(6)"},
    {"PR", "ALIQ_ECF", "VARCHAR(40)"},
    {"PR", "PRCO_VSTA", "FLOAT"},
    {"PR", "PRCO_PRZO", "FLOAT"},
    {"PR", "ALIQ_ICMS", "FLOAT"},
    {"PR", "IMPRIME", "VARCHAR(10)"},

    {"CL", "CNPJ_CPF", "VARCHAR(14)"},
    {"CL", "NOME", "VARCHAR(60)"},
    {"CL", "IE_RG", "VARCHAR(20)"},

    {"VD", "USUARIO", "VARCHAR(40)"},
    {"VD", "DATA", "DATETIME"},
    {"VD", "HORA", "DATETIME"},
    {"VD", "CODIGO1", "VARCHAR(20)"},
    {"VD", "CODIGO2", "VARCHAR(20)"},
    {"VD", "NOME", "VARCHAR(60)"},
    {"VD", "UNIDADE", "VARCHAR(6)"},
    {"VD", "QTDE", "FLOAT"},
    {"VD", "PRCO_UNTR", "FLOAT"},
    {"VD", "PRCO_TOTL", "FLOAT"},
    {"VD", "VC_ID", "INTEGER"},

    {"VC", "ID", "INTEGER"},
    {"VC", "DATA", "DATETIME"},
    {"VC", "USUARIO", "VARCHAR(40)"},
    {"VC", "CNPJ_CPF", "VARCHAR(14)"},
    {"VC", "FORMA_PAGTO", "VARCHAR(2)"},
    {"VC", "FORMA_PAGTO_NOME", "VARCHAR(40)"},
    {"VC", "TOTAL_BRUTO", "FLOAT"},
    {"VC", "DESCONTO", "FLOAT"},
    {"VC", "TOTAL_LIQU", "FLOAT"},
    {"VC", "VALOR_PAGO", "FLOAT"},
    {"VC", "TROCO", "FLOAT"},
    {"VC", "DOCUMENTO", "VARCHAR(10)"},
    {"VC", "COO", "INTEGER"},
    {"VC", "CCF", "INTEGER"},
    {"VC", "NUM_SERIE", "VARCHAR(21)"},
    {"VC", "SITUACAO", "VARCHAR(12)"},
    {"VC", "CHAVE", "VARCHAR(40)"},

    {"CD", "CODIGO_PRODUTO", "INTEGER"},

    {"ECF1", "CPF_CNPJ", "VARCHAR(18)"},
    {"ECF1", "VISTA_PRAZ", "VARCHAR(1)"},
    {"ECF1", "TOTAL_GERA", "FLOAT"},
    {"ECF1", "DESCONTO", "FLOAT"},
    {"ECF1", "VALOR_LIQU", "FLOAT"},
    {"ECF1", "VALOR_PAGO", "FLOAT"},

    {"ECF2", "CODIGO", "VARCHAR(20)"},
    {"ECF2", "NOME", "VARCHAR(60)"},
    {"ECF2", "UNIDADE", "VARCHAR(6)"},
    {"ECF2", "QUANTIDADE", "FLOAT"},
    {"ECF2", "VALOR_UNIT", "FLOAT"},
    {"ECF2", "VALOR_TOT", "FLOAT"},
    {"ECF2", "ECF_ALIQ", "VARCHAR(4)"},
};

struct IndexDef {
    const char* name;
    const char* table;
    const char* column;
    bool unique = false;
};

// The lookups the program makes: product code at the sale screen, product name in the
// searches, CPF/CNPJ of the client.
constexpr IndexDef kIndicesBanco[] = {
    {"PR_CODIGO1", "PR", "CODIGO1"},   {"PR_NOME", "PR", "NOME"},
    {"CL_CNPJ_CPF", "CL", "CNPJ_CPF"}, {"VD_DATA", "VD", "DATA"},
    {"VD_VC_ID", "VD", "VC_ID"},       {"VC_ID", "VC", "ID", true},
    {"VC_DATA", "VC", "DATA"},         {"VC_SITUACAO", "VC", "SITUACAO"},
    {"VC_CHAVE", "VC", "CHAVE", true},
};

// Marks the file as the program's own ("ZORV"); a file with another mark is refused.
constexpr int32_t kIdAplicacaoBanco = 0x5A4F5256;

// How an engine writes the tables: its quoting of a name, its type for each declared type,
// the row id column it needs declared ("" when it has its own), and whether the statements
// skip what exists.
struct DialetoEsquema {
    std::function<std::string(std::string_view)> nome;
    std::function<std::string(std::string_view)> tipo;
    std::string colunaRowid;
    bool seNaoExiste = false;
};

// CREATE TABLE and CREATE INDEX for every table and index above, in one script; and each
// half of it, for an upgrade that adds columns between the two.
std::string SqlEsquema(const DialetoEsquema& dialeto);
std::string SqlTabelas(const DialetoEsquema& dialeto);
std::string SqlIndices(const DialetoEsquema& dialeto);

// The tables of the database, each once, in their order above.
std::vector<std::string_view> TabelasBanco();

// The columns of `tabela` above, in their order.
std::vector<ColumnDef> ColunasTabela(std::string_view tabela);

// Creates the database file `arquivo` (and its folder) with every table and index, empty,
// encrypted with `senha`, and the name index of the searches (indice_nomes.h) unless
// `comIndiceNomes` is false (a file as another tool writes it). The file appears complete or
// not at all; an existing file is never touched: it raises EDatabaseError instead.
void CriarBancoDeDados(const std::string& arquivo, const std::string& senha,
                       bool comIndiceNomes = true);

// Adds to an open database file what an older version of the program did not create (tables,
// columns, indexes), in one transaction, so tills opening the same file together add it once.
// Reads only when nothing is missing. A file that cannot be written is left as it is: the
// program reads it, and its writes fail with their own message.
void GarantirEsquemaArquivo(sqlite3* db);

}  // namespace zorv
