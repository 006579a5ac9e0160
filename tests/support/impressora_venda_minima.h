// A sale printer with only the operations every printer must have, the coupon's, each
// recorded by name in `chamadas`; every other operation is the interface's default. Tests
// derive from it to give the few operations they need.
#pragma once

#include <string>
#include <vector>

#include "venda/impressora_venda.h"

namespace zorv::test {

class ImpressoraVendaMinima : public TImpressoraVenda {
  public:
    void AbrirCupomECF(const std::string& doc, const std::string& nome) override {
        chamadas.push_back("Abrir|" + doc + "|" + nome);
    }
    void VenderItemECF(const std::string& codigo, const std::string& descricao,
                       const std::string& aliquota, const std::string& qtd,
                       const std::string& unitario, const std::string& unidade,
                       const std::string& tipo, const std::string& valor) override {
        chamadas.push_back("Vender|" + codigo + "|" + descricao + "|" + aliquota + "|" + qtd + "|" +
                           unitario + "|" + unidade + "|" + tipo + "|" + valor);
    }
    void SubtotalizarCupomECF(const std::string& tipo, const std::string& valor) override {
        chamadas.push_back("Subtotalizar|" + tipo + "|" + valor);
    }
    void EfetuarPagamentoECF(const std::string& forma, const std::string& obs,
                             const std::string& valor) override {
        chamadas.push_back("Pagamento|" + forma + "|" + obs + "|" + valor);
    }
    void FecharCupomECF(const std::string& mensagem) override {
        chamadas.push_back("Fechar|" + mensagem);
    }
    void CancelarCupomECF() override { chamadas.push_back("Cancelar"); }

    std::vector<std::string> chamadas;
};

}  // namespace zorv::test
