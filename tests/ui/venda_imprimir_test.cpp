// "&IMPRIMIR" on the sale screen: checks, confirmation, the sale's record stored before printing,
// the printer's calls in their order with their texts, the coupon's failure, the non-fiscal
// receipt as a PDF, and "&cancelar".
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QPrinter>
#include <QPushButton>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>

#include "core/clock.h"
#include "venda/impressora_venda.h"
#include "frm_zorvecf_fixture.h"
#include "support/impressora_venda_minima.h"
#include "support/test_clocks.h"
#include "ui/impressao_orcamento.h"

namespace zorv::test {
namespace {

class VendaImprimirTest : public SaleScreenTest {
  protected:
    VendaImprimirTest() {
        SetClock(&clock_);
        relogioTela_ = &clock_;
    }
    ~VendaImprimirTest() override {
        SetClock(nullptr);
        SetExibidorPreview(nullptr);
    }

    // A printer that records every call in the test's `log`, fails as the test says and
    // answers about its coupon with the test's `situacao`; it keeps no numbers.
    class ImpressoraGravadora final : public TImpressoraVenda {
      public:
        explicit ImpressoraGravadora(VendaImprimirTest& t) : t_(t) {}
        void AbrirCupomECF(const std::string& doc, const std::string& nome) override {
            if (t_.aoAbrir) return t_.aoAbrir();
            t_.Log("Abrir|" + doc + "|" + nome);
        }
        void VenderItemECF(const std::string& codigo, const std::string& descricao,
                           const std::string& aliquota, const std::string& qtd,
                           const std::string& unitario, const std::string& unidade,
                           const std::string& tipo, const std::string& valor) override {
            if (t_.falhaNoItem && --t_.falhaNoItem == 0)
                throw std::runtime_error("ECF: sem resposta");
            t_.Log("Vender|" + codigo + "|" + descricao + "|" + aliquota + "|" + qtd + "|" +
                   unitario + "|" + unidade + "|" + tipo + "|" + valor);
        }
        void SubtotalizarCupomECF(const std::string& tipo, const std::string& valor) override {
            t_.Log("Subtotalizar|" + tipo + "|" + valor);
        }
        void EfetuarPagamentoECF(const std::string& forma, const std::string& obs,
                                 const std::string& valor) override {
            t_.Log("Pagamento|" + forma + "|" + obs + "|" + valor);
        }
        void FecharCupomECF(const std::string& msg) override {
            if (t_.aoFechar) return t_.aoFechar();
            if (t_.falhaNoFechamento) throw std::runtime_error("ECF: sem resposta ao fechar");
            t_.Log("Fechar|" + msg);
        }
        void CancelarCupomECF() override {
            t_.Log("Cancelar");
            t_.situacao = TSituacaoCupom::Livre;
        }
        std::optional<TSituacaoCupom> SituacaoCupomECF(std::string* erro) override {
            if (t_.situacao == TSituacaoCupom::Desconhecida && erro) *erro = "Impressora desligada";
            return t_.situacao;
        }

      private:
        VendaImprimirTest& t_;
    };

    // Opens the window with the printer that records every call in `log`.
    void OpenRecording() {
        contexto_.Impressora = &impressora_;
        Open();
    }
    void Log(const std::string& call) { log.push_back(call); }

    // From the code field as the operator goes: an empty code ends the items, Shift+Tab
    // back to the discount, on to the amount paid and then the payment form.
    void Fechamento(const QString& desconto, const QString& pago = "") {
        FocusOn("EdtCodgItem");
        Press(Qt::Key_Return);
        ASSERT_EQ(FocusedName(), "EdtVlrPago");
        if (!desconto.isEmpty()) {
            Press(Qt::Key_Backtab);
            ASSERT_EQ(FocusedName(), "EdtDesconto");
            Type(desconto);
            Press(Qt::Key_Tab);
        }
        if (!pago.isEmpty()) Type(pago);
        Press(Qt::Key_Return);
        ASSERT_EQ(FocusedName(), "CmbBxFormaPgto");
    }
    void ChoosePayment(const QString& text) {
        Find<QComboBox>("CmbBxFormaPgto")->setEditText(text);
    }
    void ClickPrint() {
        if (FocusedName() == "EdtCodgItem") Fechamento("");
        FocusOn("BitBtnImprimeCupom");
        ASSERT_EQ(FocusedName(), "BitBtnImprimeCupom");
        Press(Qt::Key_Return);
    }

    struct RowVD {
        std::string usuario, codigo1, codigo2, nome, unidade;
        double qtde, unitario, total;
        TDateTime data, hora;
    };
    std::vector<RowVD> RowsVD() {
        TTable& vd = dm_->TbVendas;
        if (!vd.Active()) vd.Open();
        vd.Refresh();
        std::vector<RowVD> rows;
        for (vd.First(); !vd.Eof(); vd.Next())
            rows.push_back(
                {vd.FieldByName("USUARIO").AsString(), vd.FieldByName("CODIGO1").AsString(),
                 vd.FieldByName("CODIGO2").AsString(), vd.FieldByName("NOME").AsString(),
                 vd.FieldByName("UNIDADE").AsString(), vd.FieldByName("QTDE").AsFloat(),
                 vd.FieldByName("PRCO_UNTR").AsFloat(), vd.FieldByName("PRCO_TOTL").AsFloat(),
                 vd.FieldByName("DATA").AsDateTime(), vd.FieldByName("HORA").AsDateTime()});
        return rows;
    }

    void TwoProducts() {
        AddProduct("7891000100103", "AÇÚCAR REFINADO UNIÃO 1KG PCT", "PC", 4.99, 0, "03");
        AddProduct("7896005800027", "ARROZ TIPO 1 5KG", "PC", 21.9, 0, "");
    }

    FixedClock clock_{TDateTime(EncodeDate(2026, 12, 14).value + EncodeTime(15, 48, 34).value)};
    std::vector<std::string> log;
    int falhaNoItem = 0;  // the n-th item sent fails
    bool falhaNoFechamento = false;
    // What the printer answers when asked about its coupon.
    TSituacaoCupom situacao = TSituacaoCupom::Livre;
    // In place of the opening or the closing of the coupon, when set.
    std::function<void()> aoAbrir, aoFechar;
    ImpressoraGravadora impressora_{*this};
};

TEST_F(VendaImprimirTest, VendaDoCPFAoImprimirGravaLinhasEChamaAPonteEmOrdem) {
    AddClient("11144477735", "MARIA DA SILVA");
    TwoProducts();
    ui_.inputs.push_back("CAIXA 1");  // the operator confirms the name
    OpenRecording();
    Type("111.444.777-35");
    Press(Qt::Key_Tab);  // found: no registration window
    Sell("7891000100103", "2");
    Sell("7896005800027");
    Fechamento("1,50", "40");
    Press(Qt::Key_Tab);
    ASSERT_EQ(FocusedName(), "BitBtnImprimeCupom");
    ui_.answers.push_back(MsgAnswer::Yes);
    Press(Qt::Key_Return);

    EXPECT_EQ(log, (std::vector<std::string>{
                       "Abrir|11144477735|MARIA DA SILVA",
                       "Vender|7891000100103|ACUCAR REFINADO UNIAO 1KG|03|2,000|4,99|PC|$|00000000",
                       "Vender|7896005800027|ARROZ TIPO 1 5KG|II|1,000|21,90|PC|$|00000000",
                       "Subtotalizar|D|1,5",
                       "Pagamento|01|DINHEIRO|40",
                       "Fechar|VOLTE SEMPRE",
                   }));
    ASSERT_EQ(ui_.messages.size(), 1u) << ui_.LastMessage();
    EXPECT_EQ(ui_.messages[0].text, "Confirma a impressão?");
    EXPECT_EQ(ui_.messages[0].buttons, MsgButtons::YesCancel);
    EXPECT_EQ(ui_.hourglassOn, ui_.hourglassOff);
    EXPECT_FALSE(ui_.hourglass);

    std::vector<RowVD> rows = RowsVD();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].usuario, "CAIXA 1");
    EXPECT_EQ(rows[0].codigo1, "7891000100103");
    EXPECT_EQ(rows[0].codigo2, "");
    EXPECT_EQ(rows[0].nome, "AÇÚCAR REFINADO UNIÃO 1KG PCT");
    EXPECT_EQ(rows[0].unidade, "PC");
    EXPECT_DOUBLE_EQ(rows[0].qtde, 2);
    EXPECT_DOUBLE_EQ(rows[0].unitario, 4.99);
    EXPECT_DOUBLE_EQ(rows[0].total, 9.98);
    EXPECT_EQ(rows[1].codigo1, "7896005800027");
    EXPECT_DOUBLE_EQ(rows[1].total, 21.9);
    EXPECT_EQ(rows[0].data, clock_.Now());
    EXPECT_EQ(rows[1].hora, clock_.Now());

    // The screen is ready for the next sale.
    EXPECT_EQ(FocusedName(), "EdtCPFCNPJClie");
    EXPECT_EQ(Text("EdtCPFCNPJClie"), "");
    EXPECT_TRUE(List("LstBxCodg").isEmpty());
    EXPECT_EQ(Text("EdtTotlGerl"), "0,00");
    EXPECT_EQ(Find<QComboBox>("CmbBxFormaPgto")->currentText(), "01- DINHEIRO");
}

TEST_F(VendaImprimirTest, RecusasDeixamATelaSemGravarNemImprimir) {
    TwoProducts();
    OpenRecording();
    Sell("7891000100103");

    Fechamento("5,00");  // above the total of 4,99
    ClickPrint();
    ASSERT_EQ(ui_.messages.size(), 1u);
    EXPECT_EQ(ui_.messages[0].text,
              "O valor do desconto não pode ser\rmaior que o valor da mercadoria.");
    EXPECT_EQ(ui_.messages[0].icon, MsgIcon::Error);
    EXPECT_EQ(FocusedName(), "EdtDesconto");

    Type("4,99");  // equal passes the check
    Press(Qt::Key_Tab);
    ChoosePayment("08- PIX");
    ClickPrint();
    EXPECT_EQ(ui_.LastMessage(), "Selecione uma forma de pagamento.");
    EXPECT_EQ(ui_.messages.back().icon, MsgIcon::Information);

    ChoosePayment("01- DINHEIRO");
    ui_.answers.push_back(MsgAnswer::Cancel);
    ClickPrint();
    EXPECT_EQ(ui_.LastMessage(), "Confirma a impressão?");

    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(RowsVD().empty());
    EXPECT_EQ(List("LstBxCodg"), QStringList{"7891000100103"});
    EXPECT_EQ(ui_.hourglassOn, 0);
}

TEST_F(VendaImprimirTest, ChequeEMensagemACadaItem) {
    TwoProducts();
    OpenRecording();
    Sell("7891000100103");
    Sell("7896005800027");
    Fechamento("");
    ChoosePayment("05- CHEQUE");
    Find<QCheckBox>("CkBxExibirMsg")->setChecked(true);
    ui_.answers.push_back(MsgAnswer::Yes);
    ClickPrint();

    // No discount: "A" with "0"; the text is DINHEIRO for every form.
    EXPECT_EQ(log, (std::vector<std::string>{
                       "Abrir||",
                       "Vender|7891000100103|ACUCAR REFINADO UNIAO 1KG|03|1,000|4,99|PC|$|00000000",
                       "Vender|7896005800027|ARROZ TIPO 1 5KG|II|1,000|21,90|PC|$|00000000",
                       "Subtotalizar|A|0",
                       "Pagamento|05|DINHEIRO|26,89",
                       "Fechar|VOLTE SEMPRE",
                   }));
    EXPECT_EQ(ui_.MessageTexts(),
              (std::vector<std::string>{
                  "Confirma a impressão?",
                  "Comando para impressão do Item: \rACUCAR REFINADO UNIAO 1KG\r enviado.",
                  "Comando para impressão do Item: \rARROZ TIPO 1 5KG\r enviado.",
              }));
    // The next sale starts in cash; the check box keeps its state.
    EXPECT_EQ(Find<QComboBox>("CmbBxFormaPgto")->currentText(), "01- DINHEIRO");
    EXPECT_TRUE(Find<QCheckBox>("CkBxExibirMsg")->isChecked());
}

// What the printer would refuse half-way is refused before anything is stored or opened, with
// the focus on the field to mend.
TEST_F(VendaImprimirTest, OQueAImpressoraRecusariaNaoAbreCupom) {
    TwoProducts();
    OpenRecording();

    ClickPrint();  // no item at all
    EXPECT_EQ(ui_.LastMessage(), "Nenhum item na venda.");

    SetExibidorModal([](QDialog&) { return int(QDialog::Rejected); });
    FocusOn("EdtCPFCNPJClie");
    Type("12345678900");  // wrong check digits; the registration window closed with Esc
    Press(Qt::Key_Tab);
    Sell("7891000100103");
    ClickPrint();
    EXPECT_EQ(ui_.LastMessage(), kMsgCPFCNPJInvalido);
    EXPECT_EQ(FocusedName(), "EdtCPFCNPJClie");
    Find<QLineEdit>("EdtCPFCNPJClie")->clear();

    Fechamento("", "4");  // paid below the net total of 4,99
    ClickPrint();
    EXPECT_EQ(ui_.LastMessage(), kMsgValorPagoMenor);
    EXPECT_EQ(FocusedName(), "EdtVlrPago");

    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(RowsVD().empty());
    EXPECT_EQ(List("LstBxCodg"), QStringList{"7891000100103"});
}

// A coupon that fails half-way: the printer is asked how it was left, an open coupon is
// cancelled and the sale stays on the screen. The record goes when no coupon was opened, stays
// "cancelado" with its rows when one was, "imprimindo" while the printer does not answer, and
// "impresso" when a close that failed came after the printer closed the coupon.
TEST_F(VendaImprimirTest, FalhaNoMeioDoCupomNaoDeixaCupomAberto) {
    struct Caso {
        const char* nome;
        int falhaNoItem;
        bool falhaNoFechamento;
        TSituacaoCupom depois;
        bool cancela, impressa;
        const char* registro;  // "" when the record went
    };
    const Caso casos[] = {
        {"item recusado, cupom aberto", 2, false, TSituacaoCupom::Aberto, true, false, "cancelado"},
        {"abertura recusada, nada aberto", 0, false, TSituacaoCupom::Livre, false, false, ""},
        {"impressora desligada", 1, false, TSituacaoCupom::Desconhecida, false, false,
         "imprimindo"},
        {"fechamento sem resposta, cupom emitido", 0, true, TSituacaoCupom::Livre, false, true,
         "impresso"},
    };
    TwoProducts();
    OpenRecording();
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        log.clear();
        ui_.messages.clear();
        const size_t linhasAntes = RowsVD().size();
        const std::vector<std::string> antes = SituacoesVC();
        Sell("7891000100103");
        Sell("7896005800027");
        falhaNoItem = caso.falhaNoItem;
        falhaNoFechamento = caso.falhaNoFechamento;
        situacao = TSituacaoCupom::Livre;
        aoAbrir = [&] {
            Log("Abrir");
            if (caso.falhaNoItem == 0 && !caso.falhaNoFechamento)
                throw std::runtime_error("Cupom fiscal aberto");
            situacao = caso.depois;
        };
        ui_.answers.push_back(MsgAnswer::Yes);
        ClickPrint();

        EXPECT_EQ(std::count(log.begin(), log.end(), "Cancelar"), caso.cancela ? 1 : 0);
        std::vector<std::string> esperadas = antes;
        if (*caso.registro) esperadas.push_back(caso.registro);
        EXPECT_EQ(SituacoesVC(), esperadas);
        EXPECT_EQ(RowsVD().size() - linhasAntes, *caso.registro ? 2u : 0u);
        EXPECT_EQ(List("LstBxCodg").size(), caso.impressa ? 0 : 2);
        EXPECT_FALSE(ui_.hourglass);
        if (!caso.impressa) {
            EXPECT_NE(ui_.LastMessage().find("continua na tela"), std::string::npos)
                << ui_.LastMessage();
            Find<QPushButton>("BitBtnCancelar")->click();
        }
    }
}

// The sale's record is committed as "imprimindo" before the printer is reached: a program or
// a machine that goes down while the coupon prints leaves it for the printer to settle.
TEST_F(VendaImprimirTest, RegistroGravadoAntesDoCupomEMarcadoImpresso) {
    TwoProducts();
    OpenRecording();
    Sell("7891000100103");
    Sell("7896005800027");
    int linhasDuranteOCupom = -1;
    std::vector<std::string> situacoesDuranteOCupom;
    aoFechar = [&] {
        std::unique_ptr<TDM1> outro = NewDM1();  // another program on the same file
        outro->TbVendas.Open();
        linhasDuranteOCupom = outro->TbVendas.RecordCount();
        TQuery q(outro->ABSDatabase1);
        q.SetSQL("SELECT SITUACAO FROM VC");
        q.Open();
        for (q.First(); !q.Eof(); q.Next())
            situacoesDuranteOCupom.push_back(q.FieldByName("SITUACAO").AsString());
    };
    ui_.answers.push_back(MsgAnswer::Yes);
    ClickPrint();
    EXPECT_EQ(linhasDuranteOCupom, 2);
    EXPECT_EQ(situacoesDuranteOCupom, std::vector<std::string>{"imprimindo"});
    EXPECT_EQ(RowsVD().size(), 2u);
    EXPECT_EQ(SituacoesVC(), std::vector<std::string>{"impresso"});
}

// Printed again once the printer is back, the sale is printed once: the try whose coupon was
// cancelled stays "cancelado" beside it.
TEST_F(VendaImprimirTest, NovaTentativaDepoisDoCupomCanceladoImprimeUmaVez) {
    TwoProducts();
    OpenRecording();
    Sell("7891000100103");
    Sell("7896005800027");
    falhaNoItem = 2;
    situacao = TSituacaoCupom::Livre;
    ui_.answers.push_back(MsgAnswer::Yes);
    ClickPrint();
    ASSERT_EQ(List("LstBxCodg").size(), 2);

    ui_.answers.push_back(MsgAnswer::Yes);
    ClickPrint();
    EXPECT_EQ(log.back(), "Fechar|VOLTE SEMPRE");
    EXPECT_EQ(SituacoesVC(), (std::vector<std::string>{"cancelado", "impresso"}));
    EXPECT_EQ(RowsVD().size(), 4u);
    EXPECT_TRUE(List("LstBxCodg").isEmpty());
}

// A coupon left open by an earlier sale is offered for cancelling before the next one opens.
TEST_F(VendaImprimirTest, CupomAbertoDeAntesECanceladoAntesDaVenda) {
    TwoProducts();
    OpenRecording();
    Sell("7891000100103");
    situacao = TSituacaoCupom::Aberto;
    ui_.answers = {MsgAnswer::Yes, MsgAnswer::No};  // print; keep the old coupon
    ClickPrint();
    EXPECT_EQ(ui_.LastMessage(), kMsgCupomAbertoAntes);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(RowsVD().empty());

    ui_.answers = {MsgAnswer::Yes, MsgAnswer::Yes};  // print; cancel it
    ClickPrint();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "Cancelar");
    EXPECT_EQ(log.back(), "Fechar|VOLTE SEMPRE");
    EXPECT_EQ(RowsVD().size(), 1u);
}

// A printer that offers only the coupon's operations sells through the interface's defaults:
// nothing asked or checked beforehand, no coupon numbers, item totals rounded to the cent; a
// coupon that fails is left for the operator to check, its record kept "imprimindo"; F8 asks
// without naming a coupon and cancels with no record to mark.
TEST_F(VendaImprimirTest, ImpressoraSoComOCupomVendePelosPadroes) {
    struct Falhando : ImpressoraVendaMinima {
        bool falhar = false;
        void VenderItemECF(const std::string& codigo, const std::string& descricao,
                           const std::string& aliquota, const std::string& qtd,
                           const std::string& unitario, const std::string& unidade,
                           const std::string& tipo, const std::string& valor) override {
            if (falhar) throw std::runtime_error("ECF: sem resposta");
            ImpressoraVendaMinima::VenderItemECF(codigo, descricao, aliquota, qtd, unitario,
                                                 unidade, tipo, valor);
        }
    } minima;
    struct Caso {
        const char* nome;
        bool falhar;
        std::vector<std::string> chamadas;
        const char* ultimaMensagem;
        const char* registro;
    };
    const std::string item = "Vender|7891000100103|ACUCAR REFINADO UNIAO 1KG|03|0,500|4,99|PC|$|00000000";
    const Caso casos[] = {
        {"impresso", false,
         {"Abrir||", item, "Subtotalizar|A|0", "Pagamento|01|DINHEIRO|2,5", "Fechar|VOLTE SEMPRE"},
         "Confirma a impressão?", "impresso"},
        {"item recusado", true, {"Abrir||"}, kMsgConfiraCupom, "imprimindo"},
    };
    TwoProducts();
    contexto_.Impressora = &minima;
    Open();
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        minima.chamadas.clear();
        minima.falhar = caso.falhar;
        ui_.messages.clear();
        Sell("7891000100103", "0,5");
        EXPECT_EQ(List("LstBxVlrTotl"), QStringList{"2,50"});  // 2,495 rounded, not cut
        ui_.answers.push_back(MsgAnswer::Yes);
        ClickPrint();
        EXPECT_EQ(minima.chamadas, caso.chamadas);
        EXPECT_EQ(ui_.LastMessage(), caso.ultimaMensagem);
        EXPECT_EQ(SituacoesVC().back(), caso.registro);
        TQuery q(dm_->ABSDatabase1);
        q.SetSQL("SELECT MAX(COO) AS COO FROM VC");
        q.Open();
        EXPECT_EQ(q.FieldByName("COO").AsInteger(), 0);  // the numbers are not known
        Find<QPushButton>("BitBtnCancelar")->click();
    }

    minima.chamadas.clear();
    ui_.messages.clear();
    ui_.answers.push_back(MsgAnswer::Yes);
    FocusOn("EdtCPFCNPJClie");
    Press(Qt::Key_F8);
    EXPECT_EQ(ui_.MessageTexts(),
              std::vector<std::string>{"Confirma o CANCELAMENTO do último cupom IMPRESSO?"});
    EXPECT_EQ(minima.chamadas, std::vector<std::string>{"Cancelar"});
    EXPECT_EQ(SituacoesVC(), (std::vector<std::string>{"impresso", "imprimindo"}));
    contexto_.Impressora = nullptr;
}

TEST_F(VendaImprimirTest, CancelarLimpaSemPerguntar) {
    TwoProducts();
    OpenRecording();
    Sell("7891000100103");
    Find<QPushButton>("BitBtnCancelar")->click();
    EXPECT_TRUE(List("LstBxCodg").isEmpty());
    EXPECT_EQ(FocusedName(), "EdtCPFCNPJClie");
    EXPECT_TRUE(ui_.messages.empty());
}

TEST_F(VendaImprimirTest, SemImpressoraFiscalOOrcamentoViraPdfNaPastaDeDados) {
    TwoProducts();
    OpenRecording();
    w->Settings.UtilizaImpressoraFiscal = false;
    w->Settings.Empresa_RazaoSocial = "MERCEARIA BOA VISTA";
    int previews = 0;
    SetExibidorPreview([&](QPrinter&, const std::function<void(QPrinter&)>&) { ++previews; });
    Sell("7891000100103", "2");
    Sell("7896005800027");
    ui_.answers.push_back(MsgAnswer::Yes);
    ClickPrint();

    EXPECT_TRUE(log.empty());
    EXPECT_EQ(RowsVD().size(), 2u);
    // The receipt's record: no printer numbers, printed.
    TQuery vc(dm_->ABSDatabase1);
    vc.SetSQL(
        "SELECT DOCUMENTO, COO, SITUACAO, TOTAL_LIQU, FORMA_PAGTO, FORMA_PAGTO_NOME, "
        "(SELECT COUNT(*) FROM VD WHERE VD.VC_ID = VC.ID) AS ITENS FROM VC");
    vc.Open();
    ASSERT_EQ(vc.RecordCount(), 1);
    EXPECT_EQ(vc.FieldByName("DOCUMENTO").AsString(), "ORCAMENTO");
    EXPECT_EQ(vc.FieldByName("COO").AsString(), "");
    EXPECT_EQ(vc.FieldByName("SITUACAO").AsString(), "impresso");
    EXPECT_DOUBLE_EQ(vc.FieldByName("TOTAL_LIQU").AsFloat(), 31.88);
    EXPECT_EQ(vc.FieldByName("FORMA_PAGTO").AsString(), "01");
    EXPECT_EQ(vc.FieldByName("FORMA_PAGTO_NOME").AsString(), "DINHEIRO");
    EXPECT_EQ(vc.FieldByName("ITENS").AsInteger(), 2);
    EXPECT_EQ(previews, 1);  // VisualizarCupomNaoFiscal is on by default
    EXPECT_TRUE(List("LstBxCodg").isEmpty());
    const std::string pdf = home_.File("Dados/Orcamento_61214154834.pdf");
    ASSERT_TRUE(std::filesystem::exists(pdf)) << ui_.LastMessage();

    const std::string texto = home_.File("orcamento.txt");
    ASSERT_EQ(std::system(("pdftotext -layout '" + pdf + "' '" + texto + "'").c_str()), 0);
    const std::string impresso = ReadFile(texto);
    for (const char* trecho : {"MERCEARIA BOA VISTA", "ORCAMENTO", "14/12/2026", "Nr. 61214154834",
                               "7891000100103 ACUCAR REFINADO UNIAO 1KG PCT", "2,000", "9,98",
                               "TOTAL GERAL:", "31,88", "ZorvComercio - www.zorvcomercio.com.br"})
        EXPECT_NE(impresso.find(trecho), std::string::npos) << trecho << "\n" << impresso;
}

}  // namespace
}  // namespace zorv::test
