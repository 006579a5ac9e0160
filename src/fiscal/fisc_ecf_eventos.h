// Event types of the fiscal printer component: the before and after events of each printer
// operation with its arguments, the error events with their in/out Tratado, the state change.
#pragma once

#include <functional>
#include <string>

#include "fiscal/driver/fisc_ecf_tipos.h"

namespace zorv {

using TFiscECFEventoSimples = std::function<void()>;
// Tratado enters false; a handler that sets it turns the failure into a continuation.
using TFiscECFOnError = std::function<void(bool& Tratado)>;
using TFiscECFOnErrorRelatorio = std::function<void(bool& Tratado, int Indice)>;

using TFiscECFConsumidorEvento = std::function<void(
    const std::string& CPF_CNPJ, const std::string& Nome, const std::string& Endereco)>;
using TFiscECFVendeItemEvento = std::function<void(
    const std::string& Codigo, const std::string& Descricao, const std::string& AliquotaICMS,
    double Qtd, double ValorUnitario, double ValorDescontoAcrescimo, const std::string& Unidade,
    const std::string& TipoDescontoAcrescimo, const std::string& DescontoAcrescimo)>;
using TFiscECFSubtotalizaEvento =
    std::function<void(double DescontoAcrescimo, const std::string& MensagemRodape)>;
using TFiscECFPagamentoEvento =
    std::function<void(const std::string& CodFormaPagto, double Valor,
                       const std::string& Observacao, bool ImprimeVinculado)>;
using TFiscECFFechaEvento = std::function<void(const std::string& Observacao, int IndiceBMP)>;
using TFiscECFItemEvento = std::function<void(int NumItem)>;
using TFiscECFSangriaEvento =
    std::function<void(double Valor, const std::string& Obs, const std::string& DescricaoCNF,
                       const std::string& DescricaoFPG)>;
using TFiscECFRelatorioEvento = std::function<void(int Indice)>;
using TFiscECFChangeEstado =
    std::function<void(TFiscECFEstado EstadoAnterior, TFiscECFEstado EstadoAtual)>;
using TFiscECFBobinaEvento =
    std::function<void(const std::string& Linhas, const std::string& Operacao)>;
using TFiscECFCalcEAD = std::function<void(const std::string& Arquivo)>;
using TFiscECFGetKeyRSA = std::function<void(std::string& Chave)>;

}  // namespace zorv
