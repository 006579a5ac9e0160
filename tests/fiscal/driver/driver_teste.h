// A small model driver for the tests. It frames nothing: a command is its bytes ending in
// ETX and a reply is complete at its ETX. Its state query asks the printer "EST" and reads
// the state from the reply; replies carrying POUCO or SEMPAPEL raise the paper warnings.
#pragma once

#include <functional>
#include <string>

#include "fiscal/fisc_ecf.h"

namespace zorv::test {

class TDriverTeste : public TFiscECFClass {
  public:
    explicit TDriverTeste(TFiscECF* owner) : TFiscECFClass(owner) { fpModeloStr = "Teste"; }
    ~TDriverTeste() override { Desativar(); }

    // Runs at each check of the reply (the read loop is waiting then).
    std::function<void()> AoVerificarFimLeitura;
    // Answers of EmLinha, consumed in order; true once they run out.
    std::vector<bool> RespostasEmLinha;

    std::string EnviaComando_ECF(const std::string& cmd) override {
        while (!TransmitirComando(cmd)) {
        }
        LerResposta();
        GravaLog("        resposta completa");
        if (RespostaComando.find("POUCO") != std::string::npos) DoOnMsgPoucoPapel();
        if (RespostaComando.find("SEMPAPEL") != std::string::npos) DoOnErrorSemPapel();
        return RespostaComando;
    }

    bool VerificaFimLeitura(std::string& Retorno, TFiscPrazo&) override {
        if (AoVerificarFimLeitura) AoVerificarFimLeitura();
        return Retorno.find('\x03') != std::string::npos;
    }

    bool EmLinha(int TimeOut) override {
        if (RespostasEmLinha.empty()) return TFiscECFClass::EmLinha(TimeOut);
        bool r = RespostasEmLinha.front();
        RespostasEmLinha.erase(RespostasEmLinha.begin());
        return r;
    }

    TFiscECFEstado Estado() override {
        if (!Ativo()) return estNaoInicializada;
        std::string r = EnviaComando("EST\x03");
        if (r.find("LIVRE") != std::string::npos) return estLivre;
        if (r.find("VENDA") != std::string::npos) return estVenda;
        return estDesconhecido;
    }
};

// Builds test drivers for every model, for TFiscECF::FabricaDriver.
inline std::unique_ptr<TFiscECFClass> FabricaTeste(TFiscECFModelo, TFiscECF& owner) {
    return std::make_unique<TDriverTeste>(&owner);
}

}  // namespace zorv::test
