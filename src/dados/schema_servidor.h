// The tables of the program on the shared server: created by the program on an empty
// database (the same six tables, columns and indexes as the file, each table with a row id
// of its own), the trigram index of the product names, and the checks that the database
// folds Portuguese letters as the program does.
#pragma once

namespace zorv {

class TMotorBanco;

// Creates whatever is missing, once, under a lock of the database, so tills starting
// together make it once. Raises EDatabaseError with a Portuguese message saying what the
// database lacks (UTF-8, a locale that upper-cases accents, the pg_trgm extension).
void GarantirEsquemaServidor(TMotorBanco& motor);

}  // namespace zorv
