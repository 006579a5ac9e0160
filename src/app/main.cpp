// The program: without a display it says so and stops; otherwise the single instances in
// their order, then the message loop until the main window closes.
#include <cstdio>
#include <exception>

#include "app/application.h"

int main(int argc, char** argv) {
    if (!zorv::DisplayAvailable()) {
        std::fputs(zorv::kMensagemSemTela, stderr);
        return 1;
    }
    try {
        zorv::TApplication application(argc, argv);
        application.CreateInstances();
        return application.Run();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "ZorvECF: erro inesperado: %s\n", e.what());
        return 1;
    }
}
