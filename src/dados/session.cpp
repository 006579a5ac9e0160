/*
 * Closes the session's databases in turn, then marks it inactive.
 */
#include "dados/session.h"

#include "dados/database.h"

namespace zorv {

void TSession::Close() {
    for (TDatabase* database : databases_) database->Close();
    active_ = false;
}

}  // namespace zorv
