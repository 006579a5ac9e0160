#include "zorvecf-relatorios/executa_relatorios.h"

#include <filesystem>
#include <memory>
#include <stdexcept>

#include "configuracao/secao_config.h"
#include "core/paths.h"
#include "data/dm1.h"
#include "data/servidor_banco.h"
#include "relatorios/csv_relatorio.h"
#include "zorvecf-relatorios/opcoes_relatorios.h"
#include "zorvecf-relatorios/saida_relatorios.h"

namespace zorv::relatorios_cli {

namespace {

// The program's database as the settings name it. A missing file is reported, not created
// as the program would.
std::unique_ptr<TDM1> AbrirBanco() {
    const TConfiguracao ini(TConfiguracao().Caminho());
    TMainSettings settings;
    settings.Load(ini);
    ConfiguracaoDM1 configuracao;
    configuracao.FonteDados = settings.FonteDados;
    configuracao.MultiUsuario = settings.MultiUsuario;
    configuracao.Ini = ini;
    if (!LerServidorBanco(ini)) {
        std::string arquivo = ResolveProgramFile(configuracao.FonteDados);
        if (!std::filesystem::exists(arquivo))
            throw std::runtime_error("Banco de dados não encontrado: " + arquivo);
    }
    auto dm = std::make_unique<TDM1>(configuracao);
    dm->ABSDatabase1.ConstruirIndiceNomes = false;  // a report does not search names
    dm->AbrirBancoConfigurado();
    return dm;
}

}  // namespace

int Executa(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
            const TGerarPdf& gerarPdf) {
    TOpcoes opcoes;
    try {
        opcoes = LerOpcoes(args);
    } catch (const std::invalid_argument& e) {
        err << e.what() << "\n";
        return 1;
    }
    try {
        std::unique_ptr<TDM1> dm = AbrirBanco();
        TRelatorioVendas relatorio = GerarRelatorioVendas(dm->ABSDatabase1.Motor(), opcoes.Periodo);
        out << TextoRelatorio(relatorio);
        if (!opcoes.ArquivoCsv.empty()) {
            GravarArquivoRelatorio(opcoes.ArquivoCsv, CsvRelatorio(relatorio));
            out << "\nCSV gravado em " << opcoes.ArquivoCsv << "\n";
        }
        if (!opcoes.ArquivoPdf.empty()) {
            gerarPdf(relatorio, opcoes.ArquivoPdf);
            out << "\nPDF gravado em " << opcoes.ArquivoPdf << "\n";
        }
    } catch (const std::exception& e) {
        err << e.what() << "\n";
        return 2;
    }
    return 0;
}

}  // namespace zorv::relatorios_cli
