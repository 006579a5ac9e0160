// What a model driver asks of the component that owns it, and nothing more: the device it
// talks through, whether the component is active (to let go of a printer that stopped
// answering), the table loads and report steps that run through the component so that they
// log and fire its events, the component's settings a driver reads, and the services and
// clocks the component was given. The component
// implements it and hands itself to the driver it creates.
#pragma once

#include <string>

#include "fiscal/device/fisc_ecf_config_barras.h"

namespace zorv {

class TFiscDevice;
class UIServices;
class Clock;
class MonotonicClock;

class TFiscECFDono {
  public:
    virtual TFiscDevice& Device() = 0;
    virtual bool Ativo() const = 0;
    virtual void Desativar() = 0;

    // --- tables
    virtual void CarregaAliquotas() = 0;
    virtual void LerTotaisAliquota() = 0;
    virtual void CarregaTotalizadoresNaoTributados() = 0;
    virtual void CarregaFormasPagamento() = 0;
    virtual void LerTotaisFormaPagamento() = 0;
    virtual void CarregaRelatoriosGerenciais() = 0;
    virtual void CarregaComprovantesNaoFiscais() = 0;
    virtual void LerTotaisComprovanteNaoFiscal() = 0;
    virtual void CarregaUnidadesMedida() = 0;

    // --- steps of the composite operations (reports in several copies, a complete
    // non-fiscal voucher)
    virtual void LinhaRelatorioGerencial(const std::string& Linha, int IndiceBMP = 0) = 0;
    virtual void LinhaCupomVinculado(const std::string& Linha) = 0;
    virtual void FechaRelatorio() = 0;
    virtual void PulaLinhas(int NumLinhas = 0) = 0;
    virtual void CortaPapel(bool CorteParcial = false) = 0;
    virtual void AbreNaoFiscal(const std::string& CPF_CNPJ = "", const std::string& Nome = "",
                               const std::string& Endereco = "") = 0;
    virtual void RegistraItemNaoFiscal(const std::string& CodCNF, double Valor,
                                       const std::string& Obs = "") = 0;
    virtual void SubtotalizaNaoFiscal(double DescontoAcrescimo = 0,
                                      const std::string& MensagemRodape = "") = 0;
    virtual void EfetuaPagamentoNaoFiscal(const std::string& CodFormaPagto, double Valor,
                                          const std::string& Observacao = "",
                                          bool ImprimeVinculado = false) = 0;
    virtual void FechaNaoFiscal(const std::string& Observacao = "", int IndiceBMP = 0) = 0;
    virtual void CancelaNaoFiscal() = 0;

    // --- settings of the component
    virtual const TFiscECFConfigBarras& ConfiguracaoBarras() const = 0;
    // The folder of the printer maker's library and the key pair handed to it.
    virtual const std::string& PastaDLL() const = 0;
    virtual const std::string& ChavePublicaDLL() const = 0;
    virtual const std::string& ChavePrivadaDLL() const = 0;

    // --- services: boxes and the wait window, the wall-clock time of log lines and dates,
    // the monotonic clock of the deadlines
    virtual UIServices& ServicosUI() = 0;
    virtual const Clock& Relogio() const = 0;
    virtual const MonotonicClock& RelogioMonotonico() const = 0;

  protected:
    ~TFiscECFDono() = default;
};

}  // namespace zorv
