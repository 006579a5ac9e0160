// The tables of the program's database file, written out as a table, and the installation
// step that creates a missing file with them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zorv {

struct ColumnDef {
    const char* table;
    const char* column;
    const char* type;
};

// Widths hold what the program writes: 53 characters of a Sintegra product name, 6 of its
// unit, 14 digits of a CNPJ, 13 of a generated code.
constexpr ColumnDef kColunasBanco[] = {
    {"PR", "CODIGO1", "VARCHAR(20)"},    {"PR", "CODIGO2", "VARCHAR(20)"},
    {"PR", "NOME", "VARCHAR(60)"},       {"PR", "UNIDADE", "VARCHAR(6)"},
    {"PR", "ALIQ_ECF", "VARCHAR(40)"},   {"PR", "PRCO_VSTA", "FLOAT"},
    {"PR", "PRCO_PRZO", "FLOAT"},        {"PR", "ALIQ_ICMS", "FLOAT"},
    {"PR", "IMPRIME", "VARCHAR(10)"},

    {"CL", "CNPJ_CPF", "VARCHAR(14)"},   {"CL", "NOME", "VARCHAR(60)"},
    {"CL", "IE_RG", "VARCHAR(20)"},

    {"VD", "USUARIO", "VARCHAR(40)"},    {"VD", "DATA", "DATETIME"},
    {"VD", "HORA", "DATETIME"},          {"VD", "CODIGO1", "VARCHAR(20)"},
    {"VD", "CODIGO2", "VARCHAR(20)"},    {"VD", "NOME", "VARCHAR(60)"},
    {"VD", "UNIDADE", "VARCHAR(6)"},     {"VD", "QTDE", "FLOAT"},
    {"VD", "PRCO_UNTR", "FLOAT"},        {"VD", "PRCO_TOTL", "FLOAT"},

    {"CD", "CODIGO_PRODUTO", "INTEGER"},

    {"ECF1", "CPF_CNPJ", "VARCHAR(18)"}, {"ECF1", "VISTA_PRAZ", "VARCHAR(1)"},
    {"ECF1", "TOTAL_GERA", "FLOAT"},     {"ECF1", "DESCONTO", "FLOAT"},
    {"ECF1", "VALOR_LIQU", "FLOAT"},     {"ECF1", "VALOR_PAGO", "FLOAT"},

    {"ECF2", "CODIGO", "VARCHAR(20)"},   {"ECF2", "NOME", "VARCHAR(60)"},
    {"ECF2", "UNIDADE", "VARCHAR(6)"},   {"ECF2", "QUANTIDADE", "FLOAT"},
    {"ECF2", "VALOR_UNIT", "FLOAT"},     {"ECF2", "VALOR_TOT", "FLOAT"},
    {"ECF2", "ECF_ALIQ", "VARCHAR(4)"},
};

struct IndexDef {
    const char* name;
    const char* table;
    const char* column;
};

// The lookups the program makes: product code at the sale screen, product name in the
// searches, CPF/CNPJ of the client.
constexpr IndexDef kIndicesBanco[] = {
    {"PR_CODIGO1", "PR", "CODIGO1"},
    {"PR_NOME", "PR", "NOME"},
    {"CL_CNPJ_CPF", "CL", "CNPJ_CPF"},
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

// CREATE TABLE and CREATE INDEX for every table and index above, in one script.
std::string SqlEsquema(const DialetoEsquema& dialeto);

// The tables of the database, each once, in their order above.
std::vector<std::string_view> TabelasBanco();

// Creates the database file `arquivo` (and its folder) with every table and index, empty,
// encrypted with `senha`, and the name index of the searches (indice_nomes.h) unless
// `comIndiceNomes` is false (a file as another tool writes it). The file appears complete or
// not at all; an existing file is never touched: it raises EDatabaseError instead.
void CriarBancoDeDados(const std::string& arquivo, const std::string& senha,
                       bool comIndiceNomes = true);

}  // namespace zorv
