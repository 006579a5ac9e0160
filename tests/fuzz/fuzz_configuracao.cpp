// libFuzzer target: the settings file read and written by the program, with any content.
// Reading never fails on it; a key written reads back as written and leaves the other keys
// as they were; a protected password written reads back, and one found damaged is refused
// with its message.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "core/config_store.h"

namespace {

using namespace zorv;

void Confere(bool condicao) {
    if (!condicao) std::abort();
}

// A folder of this process for the file and the protection key, removed at exit. In memory
// when the system has such a folder: every write of the file waits for the disk otherwise.
const std::string& Pasta() {
    static const std::string pasta = [] {
        const std::filesystem::path base = std::filesystem::is_directory("/dev/shm")
                                               ? std::filesystem::path("/dev/shm")
                                               : std::filesystem::temp_directory_path();
        std::string modelo = (base / "zorv-fuzz-config-XXXXXX").string();
        if (!mkdtemp(modelo.data())) std::abort();
        setenv("ZORVECF_KEY_FILE", (modelo + "/chave").c_str(), 1);
        static std::string apagar = modelo;
        std::atexit([] { std::filesystem::remove_all(apagar); });
        return modelo;
    }();
    return pasta;
}

std::string Le(const std::string& arquivo, const char* secao, const char* chave) {
    return LerConfiguracao(arquivo, secao, "<ausente>", chave);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string arquivo = Pasta() + "/ZorvECF.ini";
    {
        std::ofstream out(arquivo, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    try {
        VerificarArquivoConfiguracao(arquivo);
    } catch (const std::runtime_error&) {
        // A damaged file is reported; the keys below still read and write.
    }
    const std::string porta = Le(arquivo, "Portas", "COM1");
    const std::string impressora = Le(arquivo, "Config", "ImprFiscal");
    try {
        LerSenhaConfiguracao(arquivo, "Email", "Senha");
    } catch (const std::runtime_error& e) {
        Confere(std::string(e.what()).find("Senha") != std::string::npos);
    }

    GravarConfiguracao(arquivo, "Config", "valor gravado", "Chave");
    Confere(Le(arquivo, "Config", "Chave") == "valor gravado");
    Confere(Le(arquivo, "Portas", "COM1") == porta);
    Confere(Le(arquivo, "Config", "ImprFiscal") == impressora);

    GravarSenhaConfiguracao(arquivo, "Email", "segredo", "Senha");
    Confere(LerSenhaConfiguracao(arquivo, "Email", "Senha") == "segredo");
    Confere(Le(arquivo, "Portas", "COM1") == porta);
    Confere(Le(arquivo, "Config", "Chave") == "valor gravado");
    return 0;
}
