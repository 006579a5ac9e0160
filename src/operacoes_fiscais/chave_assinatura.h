// The shop's signing key for the generated fiscal files: "Gerar chave" of the first-run
// assistant and of the settings window makes a 2048-bit RSA pair, the private key for the
// program (readable by its owner alone) and the public key in PEM for the tax office.
#pragma once

#include <optional>
#include <string>

namespace zorv {

class UIServices;

// The files "Gerar chave" writes in the program's folder; [Assinatura] ChavePrivada of the
// settings names the private one (a relative name is taken from the program's folder).
constexpr char kArquivoChavePrivada[] = "chave-assinatura.pem";
constexpr char kArquivoChavePublica[] = "chave-assinatura-publica.pem";

struct TChaveGerada {
    std::string ArquivoPrivada;  // full paths of the written files
    std::string ArquivoPublica;
    std::string PublicaPEM;  // the public key as shown to the operator
};

// Makes a new 2048-bit RSA key pair and writes the private key (PEM, no pass-phrase, mode
// 0600) to `arquivoPrivada` and the public key (PEM) to `arquivoPublica`, replacing what was
// there. Raises std::runtime_error in Portuguese when the key cannot be made or written.
TChaveGerada GerarChaveAssinatura(const std::string& arquivoPrivada,
                                  const std::string& arquivoPublica);

// "Gerar chave" of the windows: a new pair under the program's folder's names above. When a
// private key is there already the operator is asked first through `ui` (No keeps it); a
// failure is shown.
// Returns the new pair, or nothing when none was made.
std::optional<TChaveGerada> GerarChaveNaPastaDoPrograma(UIServices& ui);

// The public key (PEM) of a private key file; "" when the file cannot be read as a key.
std::string ChavePublicaDoArquivo(const std::string& arquivoPrivada);

}  // namespace zorv
