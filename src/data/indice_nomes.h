// The index of three-character pieces of the upper-cased product names: an ordinary table of
// the database file (piece, row id of PR), kept in step with PR by triggers, so that a search
// for a rare text reads the rows holding its rarest piece instead of every name.
// Used by the name search; the compacted copy leaves it out and the copy rebuilds it.
#pragma once

#include "data/sqlcipher.h"

#include <string>
#include <string_view>
#include <vector>

namespace zorv {

// Every table and trigger of the index starts with this name.
constexpr char kPrefixoIndiceNomes[] = "PR_PEDACOS";

// Creates the index with its triggers when the file has none yet, filled from the rows of PR,
// all in one transaction (nothing changes when it fails). Raises EDatabaseError.
void GarantirIndiceNomes(sqlite3* db);

// The distinct three-character pieces of the literal runs of a LIKE pattern already
// upper-cased: "%" and "_" split the runs, runs under three characters give none.
std::vector<std::string> PedacosDoPadrao(std::string_view padrao);

}  // namespace zorv
