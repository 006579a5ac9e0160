// A till selling on the printer emulator: the emulator on a pseudo-terminal in the test's
// program folder, ZorvECF.ini pointing the first port at it, the settings of a till that
// prints fiscal coupons on it, a sale of two items on the screen, and the till (data module
// and bridge) opened as the program opens it.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "core/clock.h"
#include "core/config_store.h"
#include "dados/data_fixture.h"
#include "support/test_clocks.h"
#include "ecf-emulator/emulator_thread.h"
#include "venda/configurar_fisc_ecf.h"
#include "venda/ponte_ecf.h"
#include "venda/venda_finalizacao.h"

namespace zorv::test {

// The emulator's clock: the machine's, until a test sets a moment of its own. Set only while
// the printer is idle; the emulator reads it on its own thread.
class RelogioEmulador final : public Clock {
  public:
    TDateTime Now() const override {
        const double fixo = fixo_.load();
        return fixo < 0 ? SystemClock().Now() : TDateTime{fixo};
    }
    void Definir(TDateTime momento) { fixo_.store(momento.value); }

  private:
    std::atomic<double> fixo_{-1};
};

class CaixaECFTeste : public DataTest {
  protected:
    CaixaECFTeste() {
        options_.link = home_.File("ttyECF");
        options_.state = home_.File("ecf-estado.json");
        options_.paper = home_.File("papel-ecf.txt");
        options_.printMs = 1;
        emulador_ = std::make_unique<emulator::EmulatorThread>(options_, relogio_);
        GravarConfiguracao(IniFile(), "Portas", emulador_->DevicePath(), "COM1");
        settings_.UtilizaImpressoraFiscal = true;
        settings_.ImprFiscal = "ecfBematech";
        settings_.ECF_Porta = "1";
        settings_.Empresa_UsuarioAtual = "OPERADOR";
        venda_.Adicionar({"1", "FEIJAO CARIOCA 1KG", "PC", "1,000", "8,49", "8,49", "II"});
        venda_.Adicionar({"2", "OLEO DE SOJA 900ML", "UN", "2,000", "7,50", "15,00", "NN"});
        venda_.Totais.VlrPago = venda_.Totais.VlrLiquido;
    }

    // A till on the database and the emulator: the data module, the bridge as the sale's
    // printer, and the observer of the sale's moments.
    struct Caixa {
        std::unique_ptr<TFiscECF> fisc;  // the printer component, set up as the program's
        std::unique_ptr<TDM1> dm;
        std::string indices;
        std::unique_ptr<TECF> ecf;
        TObservadorPassos aposPasso;
    };
    // `abrirTabelas` opens the data module's tables (the default: as on the encrypted file).
    std::unique_ptr<Caixa> AbrirCaixa(const std::function<void(TDM1&)>& abrirTabelas = {}) {
        auto caixa = std::make_unique<Caixa>();
        caixa->dm = NewDM1();
        caixa->fisc = std::make_unique<TFiscECF>(ui_, TestClock(), TestMonotonicClock());
        ConfigurarFiscECF(*caixa->fisc, TConfiguracao(IniFile()), ui_);
        if (abrirTabelas)
            abrirTabelas(*caixa->dm);
        else
            caixa->dm->AbrirProdutosEClientes();
        caixa->fisc->SetTimeOut(1);
        TJanelaECF janela;
        janela.Settings = &settings_;
        janela.IndicesAliquotas = &caixa->indices;
        caixa->ecf = std::make_unique<TECF>(*caixa->fisc, std::move(janela), ui_);
        caixa->ecf->ConectarECF();
        return caixa;
    }

    // "&IMPRIMIR" on the screen's sale, confirmed, paid with `forma`.
    TResultadoImpressao Imprimir(Caixa& caixa, std::string* chave = nullptr,
                                 const std::string& usuario = "OPERADOR",
                                 const std::string& forma = "01- DINHEIRO") {
        ui_.answers.push_back(MsgAnswer::Yes);  // "Confirma a impressão?"
        TVendaNaTela tela{venda_, "", "", forma, false, chave};
        return BitBtnImprimeCupomClick(*caixa.dm, ui_, relogio_, settings_, usuario, tela,
                                       *caixa.ecf, {}, {}, caixa.aposPasso);
    }

    RelogioEmulador relogio_;
    emulator::EmulatorOptions options_;
    std::unique_ptr<emulator::EmulatorThread> emulador_;
    TMainSettings settings_;
    TVendaEmCurso venda_;
};

}  // namespace zorv::test
