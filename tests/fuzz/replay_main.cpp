// Replays fuzz inputs without libFuzzer, so that ./test runs every corpus as an ordinary test
// and a mended fault stays mended. Each argument is a file or a folder of files; every file is
// fed once to the target's LLVMFuzzerTestOneInput, in name order. A fault aborts the program
// after the name of the input that caused it; a corpus without files fails.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> Entradas(int argc, char** argv) {
    std::vector<fs::path> entradas;
    for (int i = 1; i < argc; ++i) {
        const fs::path caminho = argv[i];
        if (fs::is_directory(caminho)) {
            for (const fs::directory_entry& e : fs::directory_iterator(caminho))
                if (e.is_regular_file()) entradas.push_back(e.path());
        } else {
            entradas.push_back(caminho);
        }
    }
    std::sort(entradas.begin(), entradas.end());
    return entradas;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<fs::path> entradas = Entradas(argc, argv);
    if (entradas.empty()) {
        std::fprintf(stderr, "Nenhuma entrada para repetir.\n");
        return 1;
    }
    for (const fs::path& entrada : entradas) {
        std::ifstream in(entrada, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "Não foi possível ler %s\n", entrada.c_str());
            return 1;
        }
        const std::string bytes{std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>()};
        // Written before the call, so a fault's report follows the name of its input.
        std::fprintf(stderr, "%s\n", entrada.c_str());
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    }
    std::printf("%zu entradas repetidas sem falha\n", entradas.size());
    return 0;
}
