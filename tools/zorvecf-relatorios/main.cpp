// zorvecf-relatorios: the owner's sales report of a period, printed and written as CSV or PDF.
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>

#include "ui/pdf_relatorio.h"
#include "zorvecf-relatorios/executa_relatorios.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // The PDF draws the windows' charts, which need the toolkit; without a screen it draws
    // off-screen.
    std::unique_ptr<QApplication> app;
    auto gerarPdf = [&](const zorv::TRelatorioVendas& relatorio, const std::string& arquivo) {
        if (!app) {
            if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") &&
                !std::getenv("QT_QPA_PLATFORM"))
                setenv("QT_QPA_PLATFORM", "offscreen", 1);
            app = std::make_unique<QApplication>(argc, argv);
        }
        zorv::GerarPdfRelatorio(relatorio, arquivo);
    };
    return zorv::relatorios_cli::Executa(args, std::cout, std::cerr, gerarPdf);
}
