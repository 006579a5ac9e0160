// The report's files as their readers see them: the CSV read as a spreadsheet reads it, and
// the PDF rendered page by page.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace zorv::test {

using LinhaCsv = std::vector<std::string>;

// A minimal reader of the file's dialect: ";" fields, quoted fields with doubled quotes,
// CR LF lines.
inline std::vector<LinhaCsv> LerCsv(const std::string& texto) {
    std::vector<LinhaCsv> linhas(1, LinhaCsv(1));
    bool aspas = false;
    for (size_t i = 0; i < texto.size(); ++i) {
        char c = texto[i];
        if (aspas) {
            if (c == '"' && i + 1 < texto.size() && texto[i + 1] == '"') {
                linhas.back().back() += '"';
                ++i;
            } else if (c == '"') {
                aspas = false;
            } else {
                linhas.back().back() += c;
            }
        } else if (c == '"') {
            aspas = true;
        } else if (c == ';') {
            linhas.back().emplace_back();
        } else if (c == '\r' && i + 1 < texto.size() && texto[i + 1] == '\n') {
            linhas.emplace_back(1);
            ++i;
        } else {
            linhas.back().back() += c;
        }
    }
    if (linhas.back() == LinhaCsv(1)) linhas.pop_back();
    return linhas;
}

// Renders each page of `pdf` with pdftoppm and returns, per page, whether it has any
// non-white pixel.
inline std::vector<bool> PaginasDesenhadas(const std::string& pdf, const std::string& pasta) {
    std::string comando = "pdftoppm -r 20 -gray '" + pdf + "' '" + pasta + "/pg'";
    EXPECT_EQ(std::system(comando.c_str()), 0);
    std::vector<std::string> imagens;
    for (const auto& e : std::filesystem::directory_iterator(pasta))
        if (e.path().extension() == ".pgm") imagens.push_back(e.path().string());
    std::sort(imagens.begin(), imagens.end());
    std::vector<bool> desenhadas;
    for (const auto& imagem : imagens) {
        std::ifstream in(imagem, std::ios::binary);
        std::string magica;
        int largura = 0, altura = 0, maximo = 0;
        in >> magica >> largura >> altura >> maximo;
        in.get();
        std::string pixels((std::istreambuf_iterator<char>(in)), {});
        EXPECT_EQ(magica, "P5");
        EXPECT_EQ(pixels.size(), static_cast<size_t>(largura * altura));
        // A4 portrait.
        EXPECT_NEAR(double(altura) / largura, 297.0 / 210.0, 0.02);
        desenhadas.push_back(std::any_of(pixels.begin(), pixels.end(), [](char p) {
            return static_cast<unsigned char>(p) < 128;
        }));
    }
    return desenhadas;
}

}  // namespace zorv::test
