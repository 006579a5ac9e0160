// The sections and keys of ZorvECF.ini outside [Config] (whose table is in secao_config.h),
// with their defaults and how their values are read.
#pragma once

namespace zorv {

enum class TConversao {
    Texto,    // as stored
    SimNao,   // "S" or "N"
    Caminho,  // a file name, relative to the program's folder or a C:\Zorv\... path
    Senha,    // stored protected (ProtectSecret), in the clear only in memory
};

struct TChave {
    const char* secao;
    const char* chave;
    const char* padrao;
    TConversao conversao;
};

namespace chaves {

// [Email]: the e-mail settings window and the sending of the fiscal files. The defaults are
// the ones the window proposes.
inline constexpr TChave kEmailRemetente{
    "Email", "Remetente", "Coloque aqui o nome Fantasia ou Razão Social", TConversao::Texto};
inline constexpr TChave kEmailEndereco{"Email", "Endereco", "voce@seuprovedor.com.br",
                                       TConversao::Texto};
inline constexpr TChave kEmailSMTP{"Email", "SMTP", "smtp.seuprovedor.com.br:587",
                                   TConversao::Texto};
inline constexpr TChave kEmailConta{"Email", "Conta", "voce", TConversao::Texto};
inline constexpr TChave kEmailSenha{"Email", "Senha", "", TConversao::Senha};
inline constexpr TChave kEmailRequerConexaoSegura{"Email", "RequerConexaoSegura", "S",
                                                  TConversao::SimNao};
// The accountant's address: the recipient offered for the fiscal files once the shop sets it.
inline constexpr TChave kEmailContador{"Email", "EmailContador", "", TConversao::Texto};
// The sending of the fiscal files falls back on the maker's server and account when the shop
// set none (the window proposes the placeholders above instead).
inline constexpr TChave kEmailSMTPEnvio{"Email", "SMTP", "smtp.zorvcomercio.com.br:587",
                                        TConversao::Texto};
inline constexpr TChave kEmailContaEnvio{"Email", "Conta", "arquivos@zorvcomercio.com.br",
                                         TConversao::Texto};
// The last recipient typed when the fiscal files were sent.
inline constexpr TChave kEmailUltimoEnviado{"Email", "UltmEmailEnviado", "", TConversao::Texto};
// Optional, not shown by the window: a PEM file of certificate authorities trusted besides
// the system's, for a mail server with a certificate of a private authority.
inline constexpr TChave kEmailCertificadoCA{"Email", "CertificadoCA", "", TConversao::Caminho};

// [Banco]: the shared database server (none: the encrypted file) and the password of either.
inline constexpr TChave kBancoServidor{"Banco", "Servidor", "", TConversao::Texto};
inline constexpr TChave kBancoNome{"Banco", "Nome", "", TConversao::Texto};
inline constexpr TChave kBancoUsuario{"Banco", "Usuario", "", TConversao::Texto};
inline constexpr TChave kBancoSenha{"Banco", "Senha", "", TConversao::Senha};
// The password of the journal of sales a till keeps while the server is away.
inline constexpr TChave kBancoSenhaDiario{"Banco", "SenhaDiario", "", TConversao::Senha};
inline constexpr TChave kBancoArquivoCA{"Banco", "ArquivoCA", "", TConversao::Caminho};

// [BibliotecaECF]: the printer maker's library, its folder and the key pair it is handed.
inline constexpr TChave kBibliotecaPasta{"BibliotecaECF", "Pasta", "", TConversao::Caminho};
inline constexpr TChave kBibliotecaChavePublica{"BibliotecaECF", "ChavePublica", "",
                                                TConversao::Texto};
inline constexpr TChave kBibliotecaChavePrivada{"BibliotecaECF", "ChavePrivada", "",
                                                TConversao::Senha};

// [Assinatura]: the PEM file of the private key that signs the generated fiscal files.
inline constexpr TChave kAssinaturaChavePrivada{"Assinatura", "ChavePrivada", "",
                                                TConversao::Caminho};

// [Portas]: COMn and LPTn → the device of this machine; the keys are the port names.
inline constexpr char kSecaoPortas[] = "Portas";

}  // namespace chaves
}  // namespace zorv
