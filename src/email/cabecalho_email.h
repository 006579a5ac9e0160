// Header lines of an outgoing e-mail written as the mail standards want them: addresses
// checked so that nothing typed can add a header or an SMTP command, names and subjects with
// accents as encoded words, the date in the mail form. Used by TFiscMail.
#pragma once

#include <chrono>
#include <string>

namespace zorv {

// Throws std::invalid_argument ("Endereço de email inválido: ...") for an empty address or
// one holding a space, a control character or one of <>",;()[]\ — characters that would
// change the header or the envelope command the address is written into.
void VerificarEnderecoEmail(const std::string& endereco);

// A header value of free text: printable ASCII as it is, anything else (accents, control
// characters turned into spaces first) as UTF-8 encoded words.
std::string TextoCabecalho(const std::string& texto);

// "Name <address>" with the name quoted or encoded as needed; the address alone when the name
// is empty. The address must have passed VerificarEnderecoEmail.
std::string EnderecoComNome(const std::string& nome, const std::string& endereco);

// "Wed, 16 Dec 2026 18:05:00 +0000" for the instant `quando`, in UTC.
std::string DataCabecalho(std::chrono::system_clock::time_point quando);

}  // namespace zorv
