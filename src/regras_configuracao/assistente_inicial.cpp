/*
 * Checks the first-run data, writes it as settings, and probes a fiscal printer. Writing runs the
 * same check first and throws on its message, so a caller that skipped the check still cannot
 * store refused data. The probe is independent of both: it builds its own printer component,
 * configures it, activates it, reads two values and deactivates it, storing nothing.
 */
#include "regras_configuracao/assistente_inicial.h"

#include <cctype>
#include <stdexcept>

#include "configuracao/secao_config.h"
#include "configuracao/secao_portas.h"
#include "core/ascii_case.h"
#include "core/clock.h"
#include "core/monotonic_clock.h"
#include "core/trim.h"
#include "core/ui_services.h"
#include "cadastros/verifica_cnpj_cpf.h"
#include "fiscal/ecf.h"
#include "operacoes_fiscais/chave_assinatura.h"

namespace zorv {
namespace {

// Seconds the printer test waits for an answer.
constexpr int kTempoTesteImpressora = 5;

bool DuasLetras(const std::string& uf) {
    return uf.size() == 2 && std::isalpha(static_cast<unsigned char>(uf[0])) &&
           std::isalpha(static_cast<unsigned char>(uf[1]));
}

}  // namespace

std::string VerificarDadosAssistente(const TDadosAssistente& dados) {
    if (Trim(dados.RazaoSocial).empty()) return "Informe a Razão Social da empresa.";
    TVerificaCnpjCpf cnpj(dados.CNPJ);
    // Verifying is not enough: a number that verifies as another document type is refused too.
    if (!cnpj.Verificar() || cnpj.TipoDocumento() != "Cnpj") return "CNPJ inválido.";
    // A blank state passes; only a filled one must be two letters, in either case, since it is
    // stored in upper case.
    if (!Trim(dados.UF).empty() && !DuasLetras(Trim(dados.UF)))
        return "UF deve ter duas letras (ex.: SP).";
    if (dados.ComEmail && !SMTPTemPorta(dados.Email.SMTP)) return kMsgPortaSMTP;
    return "";
}

void GravarDadosAssistente(const TConfiguracao& ini, const TDadosAssistente& dados) {
    if (std::string erro = VerificarDadosAssistente(dados); !erro.empty())
        throw std::invalid_argument(erro);
    // Starts from a fresh object, not from what `ini` holds, so fields not assigned below are
    // saved with their initial values.
    TMainSettings s;
    s.Empresa_RazaoSocial = Trim(dados.RazaoSocial);
    s.Empresa_CNPJ = Trim(dados.CNPJ);
    s.Empresa_IE = Trim(dados.IE);
    s.Empresa_Edrc = Trim(dados.Endereco);
    s.Empresa_Bairro = Trim(dados.Bairro);
    s.Empresa_Cidade = Trim(dados.Cidade);
    s.Empresa_UF = AsciiUpper(Trim(dados.UF));
    s.Empresa_Cep = Trim(dados.Cep);
    s.Empresa_Tlfn = Trim(dados.Telefone);
    s.UtilizaImpressoraFiscal = !dados.SemImpressoraFiscal;
    // Without a printer, the model and port given by the assistant are ignored.
    if (!dados.SemImpressoraFiscal) {
        s.ImprFiscal = dados.ImprFiscal;
        s.ECF_Porta = dados.Porta;
    }
    s.Save(ini);
    // An empty path writes no key at all, rather than an empty one.
    if (!dados.ChavePrivada.empty())
        ini.Gravar(chaves::kAssinaturaChavePrivada, dados.ChavePrivada);
    if (dados.ComEmail) GravarCfgEmail(ini, dados.Email);
}

TImpressoraTestada TestarImpressora(UIServices& ui, const TConfiguracao& ini,
                                    const std::string& modelo, const std::string& porta) {
    // The clocks are declared before the component so that they are destroyed after it.
    const SystemClock relogio;
    const SteadyMonotonicClock relogioMonotonico;
    TFiscECF ecf(ui, relogio, relogioMonotonico);
    ecf.SetPortasConfiguradas(PortasConfiguradas(ini));
    bool conhecido = false;
    for (int i = 0; i < kQuantidadeModelos; ++i) {
        const auto m = static_cast<TFiscECFModelo>(i);
        // The two models that stand for no fiscal printer are refused even when the name matches,
        // and end in the same error as an unknown name.
        if (ModeloNome(m) == modelo && m != ecfNenhum && m != ecfNaoFiscal) {
            ecf.SetModelo(m);
            conhecido = true;
        }
    }
    if (!conhecido) throw std::invalid_argument("Escolha o modelo da impressora fiscal.");
    ecf.SetPorta("COM" + porta);
    // The limit and the retry setting go in before Ativar, so they already apply to the
    // activation.
    ecf.SetTimeOut(kTempoTesteImpressora);
    ecf.SetReTentar(false);
    ecf.Ativar();
    // Both values are read while the component is active and kept in the result before it is
    // released.
    TImpressoraTestada achada{ecf.ModeloStr(), ecf.NumSerie()};
    ecf.Desativar();
    return achada;
}

}  // namespace zorv
