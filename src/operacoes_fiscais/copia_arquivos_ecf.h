// The copy of the printer's files (the "Arquivos" folder under the program's folder) to a
// removable drive: the files modified within a period, each copied or reported with the
// system's reason, so that the operator is never told a file went when it did not.
#pragma once

#include <string>
#include <vector>

#include "operacoes_fiscais/periodo_fiscal.h"

namespace zorv {

struct TFalhaCopia {
    std::string Arquivo;  // full source path
    std::string Motivo;   // the system's reason, in Portuguese
};

struct TResultadoCopia {
    std::vector<std::string> Copiados;  // full source paths, in name order
    std::vector<TFalhaCopia> Falhas;
};

// Every file of `origem` (not its folders) whose last change t has Inicial <= t <= Final,
// both dates taken at 00:00, is copied into `destino` under its own name, replacing a file of
// that name. So a file changed during the final day itself is outside the period. A missing
// `origem` copies nothing.
TResultadoCopia CopiarArquivosDoPeriodo(const std::string& origem, const std::string& destino,
                                        const TPeriodo& periodo);

// "Nenhum arquivo foi copiado. Verifique o período informado.", "1 arquivo copiado." or
// "<n> arquivos copiados.".
std::string MensagemArquivosCopiados(size_t copiados);

// The files that could not be copied, one per line with the reason.
std::string MensagemFalhasCopia(const std::vector<TFalhaCopia>& falhas);

}  // namespace zorv
