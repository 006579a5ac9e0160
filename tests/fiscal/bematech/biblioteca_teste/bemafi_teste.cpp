// A stand-in for the printer maker's library that records every call in "chamadas.log"
// beside itself and misbehaves in one way chosen at build time, for the tests of the
// driver's library layer:
//   SEM_ARQUIVO_MFD      lacks Bematech_FI_ArquivoMFDPath
//   VERSAO_ANTIGA        reports version "6,1,1,5"
//   PORTA_MENOS_4        Bematech_FI_AbrePortaSerial answers -4 the first time
//   PORTA_FALHA          Bematech_FI_AbrePortaSerial always answers -5
//   ARQUIVO_FALHA        the file calls answer 0
//   ARQUIVO_NAO_GERADO   the file calls answer 1 without writing anything
// Without any of them it writes one line naming the call into the file asked for.
#include <dlfcn.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "fiscal/bematech/bemafi_api.h"

namespace {

std::string Pasta() {
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(&Pasta), &info) || !info.dli_fname) return "./";
    std::string caminho = info.dli_fname;
    const auto barra = caminho.rfind('/');
    return barra == std::string::npos ? "./" : caminho.substr(0, barra + 1);
}

void Registra(const std::string& linha) {
    std::ofstream(Pasta() + "chamadas.log", std::ios::app) << linha << "\n";
}

int Arquivo(const char* nome, const std::string& chamada) {
    Registra(chamada + " " + nome);
#if defined(ARQUIVO_FALHA)
    return 0;
#elif defined(ARQUIVO_NAO_GERADO)
    return 1;
#else
    std::ofstream(nome) << chamada << "\n";
    return 1;
#endif
}

__attribute__((constructor)) void Carregada() {
    Registra("carregada");
}
__attribute__((destructor)) void Descarregada() {
    Registra("descarregada");
}

}  // namespace

extern "C" {

int BEMAFI_CALL Bematech_FI_VersaoDll(char* versao) {
#if defined(VERSAO_ANTIGA)
    std::strcpy(versao, "6,1,1,5");
#else
    std::strcpy(versao, "6,1,1,10");
#endif
    return 1;
}

int BEMAFI_CALL Bematech_FI_ReloadINIFile() {
    Registra("ReloadINIFile");
    return 1;
}

int BEMAFI_CALL Bematech_FI_AbrePortaSerial() {
    static int chamadas = 0;
    ++chamadas;
    std::ifstream ini(Pasta() + "BemaFi32.INI");
    Registra("AbrePortaSerial " + std::string(ini ? "com INI" : "sem INI"));
#if defined(PORTA_MENOS_4)
    if (chamadas == 1) return -4;
#elif defined(PORTA_FALHA)
    return -5;
#endif
    return 1;
}

int BEMAFI_CALL Bematech_FI_FechaPortaSerial() {
    Registra("FechaPortaSerial");
    return 1;
}

#if !defined(SEM_ARQUIVO_MFD)
int BEMAFI_CALL Bematech_FI_ArquivoMFDPath(const char*, const char* destino, const char* inicial,
                                           const char* final, const char* tipo, const char* usuario,
                                           int finalidade, const char*, const char*, int) {
    return Arquivo(destino, std::string("ArquivoMFDPath ") + inicial + " " + final + " " + tipo +
                                " " + usuario + " " + std::to_string(finalidade));
}
#endif

int BEMAFI_CALL Bematech_FI_DownloadMFD(const char* arquivo, const char* tipo, const char* inicial,
                                        const char* final, const char*) {
    return Arquivo(arquivo, std::string("DownloadMFD ") + tipo + " " + inicial + " " + final);
}

int BEMAFI_CALL Bematech_FI_DownloadMF(const char* arquivo) {
    return Arquivo(arquivo, "DownloadMF");
}

int BEMAFI_CALL Bematech_FI_EspelhoMFD(const char* arquivo, const char* inicial, const char* final,
                                       const char* tipo, const char*, const char*, const char*) {
    return Arquivo(arquivo, std::string("EspelhoMFD ") + inicial + " " + final + " " + tipo);
}

}  // extern "C"
