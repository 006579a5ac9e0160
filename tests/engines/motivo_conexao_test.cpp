/*
 * Checks how a connection failure reported by the database client library becomes a message for
 * the user. Recognised texts must turn into a Portuguese reason followed by the original detail,
 * and others must come through with only their white space tidied.
 */
#include "engines/motivo_conexao.h"

#include <gtest/gtest.h>

namespace zorv::test {
namespace {

// The client library's own texts, as it gives them for each failure.
TEST(MotivoConexaoServidor, KnownCausesAreToldInPortugueseWithTheDetailOnOneLine) {
    // The inputs keep the line breaks and tabs of the real texts, since folding them into one line
    // is part of what is tested.
    struct Caso {
        const char* texto;
        const char* motivo;
    } casos[] = {
        {"connection to server at \"127.0.0.1\", port 5432 failed: Connection refused\n"
         "\tIs the server running on that host and accepting TCP/IP connections?\n",
         "o servidor recusou a conexão"},
        {"connection to server at \"127.0.0.1\", port 5432 failed: root certificate file "
         "\"/x.crt\" does not exist\nEither provide the file or change sslmode to disable "
         "server certificate verification.\n",
         "o arquivo do certificado da autoridade (ArquivoCA) não existe"},
        {"connection to server at \"127.0.0.1\", port 5432 failed: FATAL:  database \"outro\" "
         "does not exist\n",
         "o banco não existe no servidor"},
        {"connection to server at \"127.0.0.1\", port 5432 failed: FATAL:  password "
         "authentication failed for user \"caixa\"\n",
         "usuário ou senha recusados pelo servidor"},
        {"could not translate host name \"loja.invalid\" to address: Name or service not known\n",
         "o nome do servidor não foi encontrado"},
        {"connection to server at \"10.0.0.9\", port 5432 failed: SSL error: certificate verify "
         "failed\n",
         "o certificado do servidor não foi aceito"},
        {"connection to server at \"10.0.0.9\", port 5432 failed: timeout expired\n",
         "o servidor não respondeu a tempo"},
    };
    for (const Caso& caso : casos) {
        const std::string motivo = MotivoConexaoServidor(caso.texto);
        // A result of 0 from rfind with position 0 means that the message starts with the reason;
        // the detail after it is free to vary.
        EXPECT_EQ(motivo.rfind(caso.motivo, 0), 0u) << motivo;
        EXPECT_EQ(motivo.find('\n'), std::string::npos) << motivo;
        EXPECT_EQ(motivo.find('\t'), std::string::npos) << motivo;
        EXPECT_NE(motivo.find("(detalhe: "), std::string::npos) << motivo;
    }
}

// The newline and the two spaces after it shrink to one space, and the final newline goes. No
// "(detalhe: " is added when the cause is not recognised.
TEST(MotivoConexaoServidor, AnUnknownTextStandsAsTheLibraryGaveIt) {
    EXPECT_EQ(MotivoConexaoServidor("something new\n  happened\n"), "something new happened");
}

}  // namespace
}  // namespace zorv::test
