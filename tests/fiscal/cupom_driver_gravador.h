// A model driver for the component's coupon and report tests: it records what the
// component hands it, answers the printer values the footer reads, and fails on demand.
#pragma once

#include <string>
#include <vector>

#include "fiscal/device/fisc_device.h"
#include "fiscal/driver/fisc_ecf_erro.h"
#include "fiscal/driver/listas_ecf.h"
#include "fiscal/fisc_ecf.h"

#include "support/scripted_ui_services.h"
#include "support/test_clocks.h"

namespace zorv::test {

// Arguments of one VendeItem call, in the order of its parameters. VendeItem fills it by position,
// so swapping two fields of the same type here would still compile and mix up the recorded values.
struct ItemGravado {
    std::string Codigo, Descricao, Aliquota;
    double Qtd = 0, ValorUnitario = 0, ValorDescontoAcrescimo = 0;
    std::string Unidade, TipoDescontoAcrescimo, DescontoAcrescimo;
    int CodDepartamento = 0;
};

// Operations pass through Grava before they store their arguments. A call made to fail is
// therefore listed in chamadas but leaves no item, payment or line behind. The value queries
// answer from fixed values or public fields, which a test may change before the component asks.
class TDriverGravador : public TFiscECFClass {
  public:
    explicit TDriverGravador(TFiscECF* owner) : TFiscECFClass(owner) {
        fpModeloStr = "Gravador";
        // The file names expected by the CAT 52 tests begin with this make code.
        CodigoMarca = "BE";
    }

    // An entry is added before a failure is raised, so an attempt that threw is listed and a retry
    // appears as a second entry. Estado queries are listed too.
    std::vector<std::string> chamadas;  // operation names, in order
    std::vector<ItemGravado> itens;
    std::string observacaoFecha;
    double valorSubtotaliza = 0;
    std::string mensagemSubtotaliza;
    struct {
        std::string Codigo, Observacao;
        double Valor = 0;
        bool Vinculado = false;
    } pagamento;
    // Compared as a prefix of the recorded text: "AbreRelatorioGerencial" matches whatever the
    // index, and "AbreCupom" also matches "AbreCupomVinculado(...)". Empty means that nothing
    // fails.
    std::string falhaEm;              // operation that raises EFiscECFErro "Falha de teste"
    // With 2, the first two matching calls throw and the third goes through, which is how a retry
    // can be made to succeed.
    int vezesFalha = -1;              // how many times it fails; -1: every time
    std::vector<std::string> linhas;  // texts of the report and linked voucher lines
    int timeOutAoReabrir = 0;         // the component's TimeOut when a report is opened
    bool arredonda = false;
    double subtotal = 12.30;
    TFiscECFEstado estado = estLivre;
    TFiscECFLinhas linhasLMF = {"LEITURA DA MEMORIA FISCAL", "TOTAL 12,30"};
    std::vector<std::string> arquivosMFD;

    void AbreCupom() override { Grava("AbreCupom"); }
    void VendeItem(const std::string& Codigo, const std::string& Descricao,
                   const std::string& AliquotaECF, double Qtd, double ValorUnitario,
                   double ValorDescontoAcrescimo, const std::string& Unidade,
                   const std::string& TipoDescontoAcrescimo, const std::string& DescontoAcrescimo,
                   int CodDepartamento) override {
        Grava("VendeItem");
        itens.push_back({Codigo, Descricao, AliquotaECF, Qtd, ValorUnitario, ValorDescontoAcrescimo,
                         Unidade, TipoDescontoAcrescimo, DescontoAcrescimo, CodDepartamento});
    }
    void SubtotalizaCupom(double DescontoAcrescimo, const std::string& MensagemRodape) override {
        Grava("SubtotalizaCupom");
        valorSubtotaliza = DescontoAcrescimo;
        mensagemSubtotaliza = MensagemRodape;
    }
    void EfetuaPagamento(const std::string& CodFormaPagto, double Valor,
                         const std::string& Observacao, bool ImprimeVinculado, int) override {
        Grava("EfetuaPagamento");
        // The braces follow the field order of the struct, where Observacao comes before Valor,
        // not the parameter order. A later payment overwrites the earlier one.
        pagamento = {CodFormaPagto, Observacao, Valor, ImprimeVinculado};
    }
    void FechaCupom(const std::string& Observacao, int) override {
        Grava("FechaCupom");
        observacaoFecha = Observacao;
    }
    void CancelaCupom() override { Grava("CancelaCupom"); }
    void AbreRelatorioGerencial(int Indice) override {
        // Read before Grava, so the value is kept even when the opening is made to fail.
        timeOutAoReabrir = Device()->TimeOut();  // the component's TimeOut is its device's
        Grava("AbreRelatorioGerencial(" + std::to_string(Indice) + ")");
    }
    void LinhaRelatorioGerencial(const std::string& Linha, int) override {
        Grava("LinhaRelatorioGerencial");
        linhas.push_back(Linha);
    }
    void AbreCupomVinculado(const std::string& COO, const std::string& CodFormaPagto,
                            const std::string&, double) override {
        Grava("AbreCupomVinculado(" + COO + "," + CodFormaPagto + ")");
    }
    void LinhaCupomVinculado(const std::string& Linha) override {
        Grava("LinhaCupomVinculado");
        linhas.push_back(Linha);
    }
    void IdentificaOperador(const std::string& Nome) override {
        Grava("IdentificaOperador(" + Nome + ")");
    }
    void ReducaoZ(TDateTime) override {
        Grava("ReducaoZ");
        // Reached only if Grava didn't throw: a failed reduction leaves the state as it was, a
        // successful one makes Estado answer estBloqueada.
        estado = estBloqueada;
    }
    void ProgramaAliquota(double Aliquota, char Tipo, const std::string& Posicao) override {
        // std::to_string writes a double with six decimals, so a rate of 18 is recorded as
        // "ProgramaAliquota(18.000000,T,01)" for type T and position 01.
        Grava("ProgramaAliquota(" + std::to_string(Aliquota) + "," + Tipo + "," + Posicao + ")");
    }
    void LeituraMemoriaFiscalSerial(TDateTime, TDateTime, TFiscECFLinhas& Linhas, bool) override {
        Grava("LeituraMemoriaFiscalSerial");
        // Replaces whatever the caller's list held; on a forced failure the list stays untouched.
        Linhas = linhasLMF;
    }
    void ArquivoMFD_DLL(TDateTime, TDateTime, const std::string& NomeArquivo,
                        TFiscECFTipoDocumentoSet, int Finalidade) override {
        Grava("ArquivoMFD_DLL");
        // Path and purpose are joined by '#', as in "/tmp/CAT52/BE145678.13Q#6", so one comparison
        // checks both.
        arquivosMFD.push_back(NomeArquivo + "#" + std::to_string(Finalidade));
    }

    void CarregaAliquotas() override {
        // The base call goes first, then the two rates are added. Aliquota dereferences
        // fpAliquotas, so the list has to exist by then.
        TFiscECFClass::CarregaAliquotas();
        Aliquota("01", 18, 'T');
        Aliquota("02", 5, 'S');
    }
    void CarregaFormasPagamento() override {
        TFiscECFClass::CarregaFormasPagamento();
        Forma("01", "DINHEIRO", false);
        // The form that permits a linked voucher, next to one that doesn't, so both paths can be
        // tested.
        Forma("02", "CARTAO", true);
    }

    // Logs directly instead of through Grava, so falhaEm = "Estado" has no effect here.
    TFiscECFEstado Estado() override {
        chamadas.push_back("Estado");
        return estado;
    }
    bool Arredonda() override { return arredonda; }
    double Subtotal() override { return subtotal; }
    std::string CNPJ() override { return "12.345.678/0001-95"; }
    std::string IE() override { return "123.456.789.012"; }
    std::string NumCupom() override { return "000123"; }
    std::string NumECF() override { return "001"; }
    // Its last five digits, 45678, reappear in the file names the CAT 52 tests expect.
    std::string NumSerie() override { return "BE0123456789045678"; }
    TDateTime DataHora() override { return EncodeDate(2026, 12, 14); }

  private:
    // Logs first, then decides on the failure. rfind with position 0 can match only at the start,
    // which makes it a prefix test. A negative vezesFalha is not counted down and so keeps
    // failing; a positive one drops by one at each throw until 0 lets calls through.
    void Grava(const std::string& operacao) {
        chamadas.push_back(operacao);
        if (!falhaEm.empty() && operacao.rfind(falhaEm, 0) == 0 && vezesFalha != 0) {
            if (vezesFalha > 0) --vezesFalha;
            throw EFiscECFErro("Falha de teste");
        }
    }
    void Aliquota(const std::string& indice, double taxa, char tipo) {
        TFiscECFAliquota& a = fpAliquotas->New();
        a.Indice = indice;
        a.Aliquota = taxa;
        a.SetTipo(tipo);
    }
    void Forma(const std::string& indice, const std::string& descricao, bool vinculado) {
        TFiscECFFormaPagamento& f = fpFormasPagamento->New();
        f.Indice = indice;
        f.Descricao = descricao;
        f.PermiteVinculado = vinculado;
    }
};

// A component whose driver is a TDriverGravador.
class ECFGravador {
  public:
    ECFGravador() {
        // Set before the model is chosen, so that a driver built from then on is the recorder. It
        // ignores the model it is given.
        ecf.FabricaDriver = [](TFiscECFModelo, TFiscECF& owner) {
            return std::make_unique<TDriverGravador>(&owner);
        };
        ecf.SetModelo(ecfBematech);
    }
    // The cast holds because the factory returns a TDriverGravador for every model; a test that
    // replaces FabricaDriver must not use it.
    TDriverGravador& driver() { return static_cast<TDriverGravador&>(ecf.Driver()); }
    // Declared before ecf, whose initializer uses it: members are built in this order and
    // destroyed in reverse.
    ScriptedUIServices ui;
    TFiscECF ecf{ui, TestClock(), TestMonotonicClock()};
};

}  // namespace zorv::test
