/*
 * Closes each database of a session, then marks it inactive.
 */
#include "data/session.h"

#include "data/database.h"

namespace zorv {

void TSession::Close() {
    for (TDatabase* database : databases_) database->Close();
    active_ = false;
}

}  // namespace zorv
