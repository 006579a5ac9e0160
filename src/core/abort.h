// The silent abandonment of an action: a refused validation shows its own message and then
// throws EAbort, which the event boundary (a window's handler) swallows without a word.
#pragma once

#include <exception>

namespace zorv {

class EAbort : public std::exception {
public:
    const char* what() const noexcept override { return "Operation aborted"; }
};

}  // namespace zorv
