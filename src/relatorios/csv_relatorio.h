// The report as a CSV file that Brazilian spreadsheets open as they are: UTF-8 with a byte
// order mark, ";" between fields, decimal comma, one section per table with its own heading
// line, sections separated by an empty line.
#pragma once

#include <string>
#include <vector>

#include "relatorios/conciliacao_ecf.h"
#include "relatorios/relatorio_vendas.h"

namespace zorv {

std::string CsvRelatorio(const TRelatorioVendas& relatorio,
                         const std::vector<TConciliacaoDia>& conciliacoes = {});

// Writes `conteudo` to `arquivo` whole or not at all. Raises std::runtime_error with a
// Portuguese message naming the file.
void GravarArquivoRelatorio(const std::string& arquivo, const std::string& conteudo);

// One field as the file holds it: quoted when it carries ";", a quote or a line break.
std::string CampoCsv(const std::string& texto);

}  // namespace zorv
