// The result texts of the printer maker's library: what a call that did not answer 1 means,
// for the messages of the file operations run through that library.
#pragma once

#include <string>

namespace zorv::bematech {

// "Cod.: " + code, followed by " - " and the message when the code has one.
std::string MensagemRetornoBiblioteca(int codigo);

}  // namespace zorv::bematech
