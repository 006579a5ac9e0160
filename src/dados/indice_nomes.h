// The index of pieces of the folded product names (upper case without accents): an
// ordinary table of the database file (block of rows, piece, row id of PR) with the number
// of rows holding each piece, so that a search reads the rows holding its rarest piece
// instead of every name. A piece is the three characters from each position of a name,
// shorter at its end, so a text of one or two characters is the start of pieces. Used by
// the name search; the compacted copy leaves it out and the copy builds it again. Each
// piece is kept with the piece three characters on, so a text of frequent pieces reads the
// rows holding two of its pieces in place (six characters of it) instead of every row
// holding one.
//
// The rows are indexed in the order of their row ids: every row up to ATE of the state
// table has its pieces, the rows after it wait for the next batch (an existing file is
// indexed batch by batch in the background, a bulk import indexes its new rows in one
// pass). Any program may write PR, so the triggers use the engine's built-in SQL alone:
// they note in PR_PEDACOS_SUJOS each indexed row inserted, renamed or deleted, with the name
// its pieces came from, and the program indexes those rows again (IndexarSujas). Until
// then the search reads such rows by themselves.
#pragma once

#include "engines/sqlcipher.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zorv {

// Every table and trigger of the index starts with this name.
constexpr char kPrefixoIndiceNomes[] = "PR_PEDACOS";
// Rows of one block (1 << kBitsBloco): a batch writes at the end of the index, in one block.
constexpr int kBitsBlocoIndice = 12;
// Rows indexed by one batch of the background build.
constexpr int kLinhasPorLoteIndice = 1024;

// The rows noted for indexing again are counted up to this many.
constexpr int64_t kLimiteContagemSujas = 1 << 16;

struct EstadoIndiceNomes {
    bool existe = false;  // the index's tables and triggers are on the file, in this form
    int64_t ate = 0;      // every row with a row id up to this one is indexed
    int64_t maiorId = 0;  // the largest row id of PR
    int64_t sujas = 0;    // indexed rows written since (up to kLimiteContagemSujas)
    bool Completo() const { return existe && ate >= maiorId && sujas == 0; }
};

EstadoIndiceNomes LerEstadoIndiceNomes(sqlite3* db);

// Creates the tables and triggers of the index, empty, when the file has none or a form
// it cannot keep; nothing is indexed yet (a file without products is then complete). The
// form whose triggers called the program's own folding gets the present triggers and keeps
// its pieces. Inside the caller's transaction, or in one of its own under the write lock.
// Raises EDatabaseError.
void CriarIndiceNomes(sqlite3* db);

// Whether the rows of PR still have the ids the index was made with: a sample of the indexed
// rows (the last of each batch) still holds the names noted. Another tool rebuilding PR (a
// VACUUM gives its rows new ids) leaves the index pointing at other rows: it is then marked
// as of another form, so the searches do without it and the background build makes it anew.
// The same when the triggers that note the writes to PR are gone (another tool made PR
// anew). Cheap enough for every opening. Returns false when it was out of step.
bool ConferirIndiceNomes(sqlite3* db);

// Indexes again up to `linhas` of the rows noted by the triggers: the pieces of the name
// noted go, the pieces of the present name come, and the counts follow. Returns how many
// rows it took (0: none was noted). Inside the caller's transaction, or in one of its own.
int64_t IndexarSujas(sqlite3* db, int linhas = kLinhasPorLoteIndice);

// Indexes the rows after the last indexed one, `linhas` at most and within one block, in
// one set-based pass; returns how many rows it looked at (0: the index is complete).
// Inside the caller's transaction, or in one of its own.
int64_t IndexarProximoLote(sqlite3* db, int linhas = kLinhasPorLoteIndice);

// Creates the index when missing and indexes every noted and pending row, in batches, on
// this connection's thread. For a new file, the bench and the tests; the program builds the
// index of an existing file in the background (construtor_indice_nomes.h).
void GarantirIndiceNomes(sqlite3* db);

// The bulk writes of the registries: while suspended (inside the caller's transaction) the
// new rows wait for the next batch, and the rows deleted are the caller's to clear from the
// index (EsvaziarJunto); renamed rows are noted as always. Retomar indexes
// the rows added meanwhile in one pass when the index was complete before, and ends the
// suspension; the background build takes them otherwise.
class SuspensaoIndiceNomes {
  public:
    explicit SuspensaoIndiceNomes(sqlite3* db);
    void Retomar();
    // PR emptied: the index is emptied too, and stays complete.
    void EsvaziarJunto();

  private:
    sqlite3* db_;
    bool ativa_ = false, completoAntes_ = false;
};

// A piece of a search pattern: the three characters of an exact piece, or the one or two
// characters that begin the pieces of a short literal run.
struct PedacoPadrao {
    std::string texto;
    bool prefixo = false;
};

// The distinct pieces of the literal runs of a folded LIKE pattern: "%" and "_" split the
// runs; a run of three characters or more gives its pieces, a shorter one itself as a prefix.
std::vector<PedacoPadrao> PedacosDoPadrao(std::string_view padrao);

// Two pieces of a text three characters apart: the postings of a row holding the first
// followed by the second (six characters of the text).
struct ParPedacos {
    std::string primeiro, seguinte;
    bool operator==(const ParPedacos&) const = default;
};

// The distinct pairs of the literal runs of six characters or more of a folded LIKE pattern.
std::vector<ParPedacos> ParesDoPadrao(std::string_view padrao);

// The end of the range of the pieces that begin with `prefixo` (exclusive): a text after
// every piece that begins with it.
std::string FimDoPrefixo(const std::string& prefixo);

}  // namespace zorv
