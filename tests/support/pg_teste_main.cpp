// Starts and stops the cluster one test program shares under CTest:
//   zorv-pg-teste iniciar <pasta>   starts it and writes <pasta>.conexao
//   zorv-pg-teste parar <pasta>     stops it and removes the folder
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "support/servidor_postgres_teste.h"

int main(int argc, char** argv) {
    using zorv::test::ServidorPostgresTeste;
    if (argc != 3 || (std::strcmp(argv[1], "iniciar") != 0 && std::strcmp(argv[1], "parar") != 0)) {
        std::fprintf(stderr, "uso: %s iniciar|parar <pasta>\n", argv[0]);
        return 2;
    }
    std::string pasta = argv[2];
    try {
        if (std::strcmp(argv[1], "iniciar") == 0) {
            ServidorPostgresTeste servidor(pasta);
            ServidorPostgresTeste::GravarConexao(pasta + ".conexao", servidor.Conexao());
            servidor.Manter();  // the cleanup test stops it
        } else {
            std::remove((pasta + ".conexao").c_str());
            ServidorPostgresTeste::PararExistente(pasta);
        }
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
