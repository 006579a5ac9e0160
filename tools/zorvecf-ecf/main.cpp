// zorvecf-ecf: drives the fiscal printer from the command line, one operation per run.
#include <iostream>
#include <string>
#include <vector>

#include "zorvecf-ecf/cli_comandos.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return zorv::cli::Executa(args, std::cout, std::cerr);
}
