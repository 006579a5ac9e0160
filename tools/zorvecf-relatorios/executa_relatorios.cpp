#include "zorvecf-relatorios/executa_relatorios.h"

#include <filesystem>
#include <memory>
#include <stdexcept>

#include "configuracao/secao_config.h"
#include "core/clock.h"
#include "core/monotonic_clock.h"
#include "core/paths.h"
#include "core/ui_services.h"
#include "dados/dm1.h"
#include "engines/servidor_banco.h"
#include "relatorios/conciliacao_ecf.h"
#include "relatorios/csv_relatorio.h"
#include "venda/configurar_fisc_ecf.h"
#include "venda/ponte_ecf.h"
#include "zorvecf-relatorios/opcoes_relatorios.h"
#include "zorvecf-relatorios/saida_relatorios.h"

namespace zorv::relatorios_cli {

namespace {

// The program's database as the settings name it. A missing file is reported, not created
// as the program would.
std::unique_ptr<TDM1> AbrirBanco(UIServices& ui) {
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
    auto dm = std::make_unique<TDM1>(ui, configuracao);
    dm->ABSDatabase1.ConstruirIndiceNomes = false;  // a report does not search names
    dm->AbrirBancoConfigurado();
    return dm;
}

// The printer of the program's settings, connected as the sale screen connects it, and the
// check of its days that fall within the period: the day it has open and that of its last Z.
std::vector<TConciliacaoDia> ConferirComImpressora(TDM1& dm, const TPeriodoRelatorio& periodo) {
    TMainSettings settings;
    settings.Load(dm.Configuracao.Ini);
    if (!settings.UtilizaImpressoraFiscal)
        throw std::runtime_error(
            "O programa não usa impressora fiscal (UtilizaImpressoraFiscal): não há o que "
            "conferir.");
    std::string indices;
    TJanelaECF janela;
    janela.Settings = &settings;
    janela.IndicesAliquotas = &indices;
    // The tool's own component, set up as the program sets up its own.
    const SystemClock relogio;
    const SteadyMonotonicClock relogioMonotonico;
    TFiscECF fisc(dm.Servicos(), relogio, relogioMonotonico);
    ConfigurarFiscECF(fisc, dm.Configuracao.Ini, dm.Servicos());
    TECF ecf(fisc, std::move(janela), dm.Servicos());
    ecf.ConectarECF();
    if (!fisc.Ativo())
        throw std::runtime_error("A impressora fiscal não respondeu: não foi possível conferir.");
    const TDadosZDia diaAberto = DadosDoDiaAberto(fisc);
    const TDadosZDia ultimaReducaoZ = DadosDaUltimaReducaoZ(fisc);
    std::vector<TConciliacaoDia> conciliacoes;
    for (const TDadosZDia& z : DiasDaImpressora(diaAberto, ultimaReducaoZ))
        if (z.Dia.value >= periodo.De.value && z.Dia.value < periodo.Ate.value + 1)
            conciliacoes.push_back(ConciliarDia(dm.ABSDatabase1.Motor(), z));
    fisc.Desativar();
    return conciliacoes;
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
        // The tool runs without a person to answer boxes: they take their defaults.
        SilentUIServices ui;
        std::unique_ptr<TDM1> dm = AbrirBanco(ui);
        TRelatorioVendas relatorio = GerarRelatorioVendas(dm->ABSDatabase1.Motor(), opcoes.Periodo);
        out << TextoRelatorio(relatorio);
        std::vector<TConciliacaoDia> conciliacoes;
        if (opcoes.Conferir) {
            conciliacoes = ConferirComImpressora(*dm, opcoes.Periodo);
            out << "\nConferência com a impressora\n";
            if (conciliacoes.empty()) out << "Nenhum dia da impressora no período.\n";
            for (const TConciliacaoDia& dia : conciliacoes) out << TextoConciliacao(dia);
        }
        if (!opcoes.ArquivoCsv.empty()) {
            GravarArquivoRelatorio(opcoes.ArquivoCsv, CsvRelatorio(relatorio, conciliacoes));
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
