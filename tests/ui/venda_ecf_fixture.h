// The sale screen wired as the program wires it to the data module's component with the
// Bematech driver, against the printer emulator on a pseudo-terminal; the component's calls
// recorded, the VD rows, the sale records and the emulator's paper at hand.
#pragma once

#include <fmt/format.h>
#include <QLabel>
#include <QPushButton>

#include "app/application.h"
#include "core/config_store.h"
#include "ecf-emulator/emulator_thread.h"
#include "frm_zorvecf_fixture.h"
#include "ui/ligar_ecf.h"

namespace zorv::test {

class VendaECFEmulador : public SaleScreenTest {
  protected:
    VendaECFEmulador() {
        options_.link = home_.File("ttyECF");
        options_.state = home_.File("ecf-estado.json");
        options_.paper = home_.File("papel-ecf.txt");
        options_.printMs = 5;
        emulador_ = std::make_unique<emulator::EmulatorThread>(options_, relogio_);
        GravarConfiguracao(IniFile(), "Portas", emulador_->DevicePath(), "COM1");
        Config("UtilizaImpressoraFiscal", "S");
        Config("ImprFiscal", "ecfBematech");
        Config("ECF_Porta", "1");
        Config("Empresa_UF", "SP");
        Config("IBPT_Perc_Fed", "13");
        Config("IBPT_Perc_Est", "18");
        Config("IBPT_Chave", "26.2.A");
    }
    ~VendaECFEmulador() override {
        if (w) {
            ui_.answers.clear();
            ui_.answers.push_back(MsgAnswer::No);
            w->close();
            w.reset();
        }
        contexto_.Impressora = nullptr;
        ecf_.reset();
    }

    void Config(const std::string& chave, const std::string& valor) {
        GravarConfiguracao(IniFile(), "Config", valor, chave);
    }

    // The window wired as the program wires it, its component's calls recorded; shown, so
    // the first show connects the printer.
    void OpenWithPrinter() {
        w = std::make_unique<TFrmZorvECF>(contexto_, ui_, *relogioTela_, teclado_, nullptr,
                                          QSize(1366, 768));
        ecf_ = LigarECF(*w, fisc_, ui_);
        contexto_.Impressora = ecf_.get();
        TFiscECF& f = fisc_;
        f.SetTimeOut(1);
        f.OnAntesAbreCupom = [this](const std::string& doc, const std::string& nome,
                                    const std::string& endereco) {
            chamadas.push_back("AbreCupom|" + doc + "|" + nome + "|" + endereco);
        };
        f.OnAntesVendeItem = [this](const std::string& codigo, const std::string& descricao,
                                    const std::string& aliquota, double qtd, double unitario,
                                    double desconto, const std::string& unidade,
                                    const std::string& tipo, const std::string& descAcresc) {
            chamadas.push_back(fmt::format("VendeItem|{}|{}|{}|{}|{}|{}|{}|{}|{}", codigo,
                                           descricao, aliquota, qtd, unitario, desconto, unidade,
                                           tipo, descAcresc));
        };
        f.OnAntesSubtotalizaCupom = [this](double valor, const std::string& mensagem) {
            chamadas.push_back(fmt::format("SubtotalizaCupom|{}|{}", valor, mensagem));
        };
        f.OnAntesEfetuaPagamento = [this](const std::string& forma, double valor,
                                          const std::string& obs, bool vinculado) {
            chamadas.push_back(
                fmt::format("EfetuaPagamento|{}|{}|{}|{}", forma, valor, obs, vinculado));
        };
        f.OnAntesFechaCupom = [this, &f](const std::string& obs, int bmp) {
            const TFiscECFRodapeImposto& imposto = f.InfoRodapeCupom().Imposto;
            chamadas.push_back(fmt::format("FechaCupom|{}|{}", obs, bmp));
            rodape = fmt::format("{:.2f}|{:.2f}|{:.2f}|{}|{}", imposto.ValorAproximadoFederal,
                                 imposto.ValorAproximadoEstadual, imposto.ValorAproximadoMunicipal,
                                 imposto.Fonte, imposto.ModoCompacto);
        };
        f.OnAntesCancelaCupom = [this] { chamadas.push_back("CancelaCupom"); };
        w->show();
        Activate(w.get());
    }

    void ClickPrint() {
        FocusOn("EdtCodgItem");
        Press(Qt::Key_Return);  // an empty code ends the items
        Press(Qt::Key_Return);  // on to the payment form
        FocusOn("BitBtnImprimeCupom");
        ASSERT_EQ(FocusedName(), "BitBtnImprimeCupom");
        ui_.answers.push_back(MsgAnswer::Yes);
        Press(Qt::Key_Return);
    }

    // Two products on a screen connected to the printer, both sold.
    void VendaDeDoisItens() {
        AddProduct("1", "FEIJAO CARIOCA 1KG", "PC", 8.49, 0, "03");
        AddProduct("2", "OLEO DE SOJA 900ML", "UN", 7.49, 0, "01");
        OpenWithPrinter();
        Sell("1");
        Sell("2");
    }
    // Runs `acao` once, right after the printer took the first item of the coupon.
    void AposPrimeiroItem(std::function<void()> acao) {
        fisc_.OnDepoisVendeItem = [this, acao](auto&&...) {
            const std::function<void()> agora = acao;  // the event is cleared under us
            fisc_.OnDepoisVendeItem = nullptr;
            agora();
        };
    }

    int RowsVD() {
        TTable& vd = dm_->TbVendas;
        if (!vd.Active()) vd.Open();
        vd.Refresh();
        int rows = 0;
        for (vd.First(); !vd.Eof(); vd.Next()) ++rows;
        return rows;
    }
    std::string Papel() { return ReadFile(options_.paper); }

    SystemClock relogio_;
    emulator::EmulatorOptions options_;
    std::unique_ptr<emulator::EmulatorThread> emulador_;
    std::unique_ptr<TECF> ecf_;
    std::vector<std::string> chamadas;
    std::string rodape;
};

}  // namespace zorv::test
