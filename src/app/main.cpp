// The program. No command-line argument is read.
#include "app/application.h"

int main(int argc, char** argv) {
    return zorv::RunProgram(argc, argv);
}
