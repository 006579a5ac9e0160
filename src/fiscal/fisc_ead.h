// The electronic signature line of generated fiscal files: the file's last "EAD" line is
// replaced by "EAD" + the upper-case hexadecimal RSA signature (PKCS#1, MD5 digest) of
// everything before it. Used by the printer component for the fiscal-memory mirror and the
// detail-tape files.
#pragma once

#include <functional>
#include <string>

#include "fiscal/driver/fisc_ecf_erro.h"

namespace zorv {

// Failures of the signer, with their Portuguese message.
class EFiscEADErro : public EFiscECFErro {
  public:
    using EFiscECFErro::EFiscECFErro;
};

class TFiscEAD {
  public:
    // Asked for the private key as PEM text each time a file is signed.
    std::function<void(std::string& Chave)> OnGetChavePrivada;

    // Signs the file in place. The key is read before the file is touched, so a missing or
    // unreadable key ("Erro ao ler a Chave") leaves the file, and any signature it had,
    // as it was.
    void AssinarArquivoComEAD(const std::string& NomeArquivo);

    // The signed text of a file's content: the content without its "EAD" line, ending in a
    // line break, followed by the new "EAD" line.
    static std::string AssinaConteudo(const std::string& Conteudo, const std::string& ChavePEM);

    // The upper-case hexadecimal PKCS#1 signature of the MD5 digest of a text.
    static std::string CalculaEAD(const std::string& Texto, const std::string& ChavePEM);

    // The PEM text of a key file; empty when the file cannot be read.
    static std::string LerArquivoChave(const std::string& NomeArquivo);

    // Refuses, with a message saying what to fix, a key file that is not named, cannot be
    // read or holds no RSA private key; used before a file to be signed is written.
    static void VerificarArquivoChave(const std::string& NomeArquivo);
};

}  // namespace zorv
