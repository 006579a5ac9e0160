#include "engines/motivo_conexao.h"

#include <string_view>

#include "core/text_lines.h"
#include "core/trim.h"

namespace zorv {
namespace {

struct Causa {
    std::string_view trecho;  // what the client library's text contains
    std::string_view motivo;
};

// The first match wins: the certificate-file cases come before the plain "does not exist".
constexpr Causa kCausas[] = {
    {"root certificate file", "o arquivo do certificado da autoridade (ArquivoCA) não existe"},
    {"certificate verify failed", "o certificado do servidor não foi aceito"},
    {"does not match host name", "o certificado do servidor não é deste endereço"},
    {"does not support SSL", "o servidor não aceita conexão segura (TLS)"},
    {"password authentication failed", "usuário ou senha recusados pelo servidor"},
    {"no password supplied", "falta a senha do usuário"},
    {"database \"", "o banco não existe no servidor"},
    {"role \"", "o usuário não existe no servidor"},
    {"could not translate host name", "o nome do servidor não foi encontrado"},
    {"Connection refused",
     "o servidor recusou a conexão: verifique se ele está ligado e se o endereço e a porta estão "
     "certos"},
    {"timeout expired", "o servidor não respondeu a tempo: verifique a rede e o servidor"},
    {"timed out", "o servidor não respondeu a tempo: verifique a rede e o servidor"},
    {"No route to host", "não há caminho de rede até o servidor: verifique o cabo e a rede"},
    {"Network is unreachable", "não há caminho de rede até o servidor: verifique o cabo e a rede"},
    {"server closed the connection", "o servidor fechou a conexão"},
    {"the database system is starting up", "o servidor ainda está iniciando: tente de novo"},
    {"the database system is shutting down", "o servidor está sendo desligado"},
    {"too many connections", "o servidor já atende o máximo de conexões"},
};

// The library's text on one line: its hint sits on an indented line of its own.
std::string UmaLinha(const std::string& texto) {
    std::string linha;
    for (const std::string& parte : QuebrarLinhas(texto)) {
        const std::string aparada = Trim(parte);
        if (aparada.empty()) continue;
        if (!linha.empty()) linha += ' ';
        linha += aparada;
    }
    return linha;
}

}  // namespace

std::string MotivoConexaoServidor(const std::string& textoBiblioteca) {
    const std::string detalhe = UmaLinha(textoBiblioteca);
    for (const Causa& causa : kCausas)
        if (detalhe.find(causa.trecho) != std::string::npos)
            return std::string(causa.motivo) + " (detalhe: " + detalhe + ")";
    return detalhe;
}

}  // namespace zorv
