// The maker of the program as the shop's documents and windows name it.
#pragma once

namespace zorv {

// The maker's web address: the main window's title, the receipt's closing line and the
// signature of the e-mails.
constexpr char kEnderecoWeb[] = "www.zorvcomercio.com.br";

}  // namespace zorv
