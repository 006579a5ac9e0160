// The exception every database failure raises: the engine's own message, in the words the
// operator sees. Callers that must tell failures apart catch it before std::exception.
#pragma once

#include <stdexcept>
#include <string>

namespace zorv {

class EDatabaseError : public std::runtime_error {
  public:
    explicit EDatabaseError(const std::string& message) : std::runtime_error(message) {}
};

// The database server could not be reached, or its connection went down: the server did not
// refuse the data, it never answered. What was being written may be kept for it elsewhere.
class EServidorInacessivel : public EDatabaseError {
  public:
    using EDatabaseError::EDatabaseError;
};

// The connection to the database server went down and took the transaction in progress
// with it: nothing of that transaction is stored, so writing it again stores it once.
class EConexaoPerdida : public EServidorInacessivel {
  public:
    using EServidorInacessivel::EServidorInacessivel;
};

}  // namespace zorv
