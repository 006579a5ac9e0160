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

}  // namespace zorv
