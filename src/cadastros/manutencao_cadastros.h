// The bulk actions on the registries of the settings window's pop-up menu: the import of
// products from a Sintegra register 75 file, deleting every product or client, the product
// count and the recoding of every product with new internal codes. The writes go in batches
// of rows, each batch one transaction: a failing row stops the action there and keeps every
// row before it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zorv {

class TDM1;
class TTable;

// Rows per transaction of the bulk actions (each commit waits for the disk), and the lines
// or rows between two progress reports.
constexpr int kLinhasPorLote = 10000;
constexpr int kLinhasPorAviso = 500;

// Progress of a bulk action: `feitas` of `total` lines or rows, reported at the start, every
// kLinhasPorAviso and at the end.
using ProgressoManutencao = std::function<void(int64_t feitas, int64_t total)>;

// What an import did.
struct ResultadoImportacao {
    int64_t linhas = 0;                       // lines of the file
    int64_t importados = 0;                   // products appended
    int64_t ignorados = 0;                    // register 75 lines whose product was already there
    int64_t linhasIgnoradas = 0;              // lines that hold no product (LerRegistro75)
    std::vector<int64_t> primeirasIgnoradas;  // the first of them by number, counted from 1

    static constexpr size_t kIgnoradasListadas = 10;
    void AnotarIgnorada(int64_t numero) {
        ++linhasIgnoradas;
        if (primeirasIgnoradas.size() < kIgnoradasListadas) primeirasIgnoradas.push_back(numero);
    }
};

// Appends a product for each register 75 line of the file (single-byte cp1252 text) whose
// product LerRegistro75 reads and whose name is not yet in PR (exact, case-sensitive): NOME,
// UNIDADE, ALIQ_ECF the default aliquot, IMPRIME empty, a new internal code, prices and ICMS
// 0. Every other line (other registers, damaged lines) is skipped and counted.
// A file that cannot be read raises std::runtime_error with the system's message; an engine
// error raises EDatabaseError; the rows appended before stay.
ResultadoImportacao ImportarRegistro75(TDM1& dm, const std::string& arquivo,
                                       const ProgressoManutencao& progresso = {});

// Deletes every row of the table (PR or CL).
void ApagarTodosRegistros(TDM1& dm, TTable& tabela);

// The number of rows of PR.
int64_t ContarProdutos(TDM1& dm);

// Sets the code counter to 0 and gives every product, in table order, the next internal
// code in CODIGO1; CODIGO2 is untouched.
void RecodificarProdutos(TDM1& dm, const ProgressoManutencao& progresso = {});

// "Itens cadastrados até agora: N".
std::string MensagemContagemProdutos(int64_t quantidade);

}  // namespace zorv
