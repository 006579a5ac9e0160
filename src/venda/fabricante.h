// The maker of the program as the shop's documents and windows name it.
#pragma once

namespace zorv {

// The maker's web address: the main window's title, the receipt's closing line and the
// signature of the e-mails.
constexpr char kEnderecoWeb[] = "www.zorvcomercio.com.br";

// The logo picture shown at the foot of the sale screen in place of the built-in one, when
// the file is there; the path as the shops' paths name it.
constexpr char kArquivoLogotipo[] = "C:\\Zorv\\ZorvECF\\ZorvECF.jpg";

}  // namespace zorv
