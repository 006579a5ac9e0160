// The whole sale against the printer emulator on a pseudo-terminal: the sale screen wired to
// the bridge ECF and the data module's component with the Bematech driver, a sale typed from
// the CPF to "&IMPRIMIR", the component calls it makes, the VD rows and the emulator's paper;
// the connection at first show, F6, F8 and a printer failure in the middle of the coupon.
#include "ui/instances.h"
#include "venda_ecf_fixture.h"

namespace zorv::test {
namespace {

TEST_F(VendaECFEmulador, VendaDigitadaImprimeOCupomEGravaAsLinhas) {
    AddClient("11144477735", "MARIA DA SILVA");
    AddProduct("7891000100103", "AÇÚCAR REFINADO UNIÃO 1KG PCT", "PC", 4.99, 0, "03");
    AddProduct("7891000100110", "ARROZ BRANCO TIPO 1 5KG", "PC", 24.9, 0, "");
    AddProduct("7891000100127", "CERVEJA PILSEN LATA", "UN", 97.61, 0, "05");
    OpenWithPrinter();
    EXPECT_EQ(Label("LbelConexaoImpressora"), "IMPRESSORA CONECTADA");
    EXPECT_EQ(w->Aliquotas.Indices, "II, NN, FF, SI, SN, SF, 01, 02, 03, 04, 05");
    w->Aliquotas.Indices = "II";
    w->CarregarIndicesAliquotasImpressora();  // as the product window refreshes it
    EXPECT_EQ(w->Aliquotas.Indices, "II, NN, FF, SI, SN, SF, 01, 02, 03, 04, 05");
    ASSERT_TRUE(ui_.messages.empty()) << ui_.LastMessage();

    FocusOn("EdtCPFCNPJClie");
    Type("111.444.777-35");
    Press(Qt::Key_Tab);
    Sell("7891000100103", "2");
    Sell("7891000100110");
    Sell("7891000100127", "1");  // 9,98 + 24,90 + 97,61 = 132,49
    FocusOn("EdtCodgItem");
    Press(Qt::Key_Return);  // to the amount paid
    Press(Qt::Key_Backtab);
    ASSERT_EQ(FocusedName(), "EdtDesconto");
    Type("2,49");  // net 130,00
    Press(Qt::Key_Tab);
    Type("150");
    Press(Qt::Key_Return);
    ASSERT_EQ(FocusedName(), "CmbBxFormaPgto");
    Press(Qt::Key_Tab);
    ui_.answers.push_back(MsgAnswer::Yes);
    Press(Qt::Key_Return);

    EXPECT_EQ(chamadas, (std::vector<std::string>{
                            "AbreCupom|11144477735|MARIA DA SILVA|",
                            // "T03" as the component finds it among the printer's aliquots
                            "VendeItem|7891000100103|ACUCAR REFINADO UNIAO 1KG|03|2|4.99|0|PC|%|D",
                            "VendeItem|7891000100110|ARROZ BRANCO TIPO 1 5KG|II|1|24.9|0|PC|%|D",
                            "VendeItem|7891000100127|CERVEJA PILSEN LATA|05|1|97.61|0|UN|%|D",
                            "SubtotalizaCupom|-2.49|",
                            "EfetuaPagamento|01|150|DINHEIRO|false",
                            // the tax footer goes before the promotional message
                            "FechaCupom|Trib aprox R$:16,90 Federal e 23,40 Estadual\r\nFonte:IBPT/"
                            "FECOMERCIO (26.2.A)\nVOLTE SEMPRE|0",
                        }));
    // 13 % and 18 % of the net 130,00; the key of the table named as the source.
    EXPECT_EQ(rodape, "16.90|23.40|0.00|IBPT/FECOMERCIO (26.2.A)|true");
    // The product without an aliquot got the default II on the screen: a registered index.
    EXPECT_EQ(ui_.MessageTexts(), std::vector<std::string>{"Confirma a impressão?"});
    EXPECT_EQ(RowsVD(), 3);
    EXPECT_TRUE(List("LstBxCodg").isEmpty());

    const std::string papel = Papel();
    for (const char* trecho : {"11144477735", "MARIA DA SILVA", "ACUCAR REFINADO UNIAO 1KG",
                               "ARROZ BRANCO TIPO 1 5KG", "CERVEJA PILSEN LATA", "130,00", "150,00",
                               "20,00", "VOLTE SEMPRE", "IBPT/FECOMERCIO (26.2.A)"})
        EXPECT_NE(papel.find(trecho), std::string::npos) << trecho << "\n" << papel;
    EXPECT_EQ(fisc_.Estado(), estLivre);

    // F8 names the coupon just paid; the Enter of the next customer's scan keeps it.
    const std::string coo = fisc_.NumCupom();
    ui_.answers.push_back(MsgAnswer::Cancel);
    FocusOn("EdtCodgItem");
    Press(Qt::Key_F8);
    EXPECT_EQ(ui_.LastMessage().rfind(
                  "Confirma o CANCELAMENTO do último cupom IMPRESSO?\n\nCOO " + coo, 0),
              0u)
        << ui_.LastMessage();
    EXPECT_EQ(ui_.messages.back().defaultButton, MsgAnswer::Cancel);
    EXPECT_EQ(fisc_.NumCupom(), coo);  // nothing was cancelled
}

// The printer stops answering in the middle of the coupon: the sale stays on the screen with
// no rows stored; once it answers again, the coupon it left open is offered for cancelling
// and the sale is printed once.
TEST_F(VendaECFEmulador, FalhaDaImpressoraNoMeioDoCupom) {
    VendaDeDoisItens();
    AposPrimeiroItem([this] { emulador_->faults().SetIgnore(1000); });
    ClickPrint();

    EXPECT_EQ(chamadas.size(), 3u);  // opened, two items tried, nothing after
    // The event's text with the printer's words, then what became of the sale; the retry
    // questions of the dead printer were answered "Não".
    std::vector<std::string> textos = ui_.MessageTexts();
    ASSERT_GE(textos.size(), 3u);
    EXPECT_TRUE(std::any_of(textos.begin(), textos.end(), [](const std::string& t) {
        return t.rfind("ECF: Erro ao vender item.\r\rImpressora Bematech", 0) == 0;
    }));
    EXPECT_NE(textos.back().find("continua na tela"), std::string::npos) << textos.back();
    // The sale's record waits for the printer to say what became of its coupon.
    EXPECT_EQ(SituacoesVC(), std::vector<std::string>{"imprimindo"});
    EXPECT_EQ(RowsVD(), 2);
    EXPECT_EQ(List("LstBxCodg").size(), 2);
    EXPECT_EQ(Label("LbelConexaoImpressora"), "IMPRESSORA DESCONECTADA");
    EXPECT_FALSE(ui_.hourglass);

    emulador_->faults().Apply("reset");
    // The printer that stopped answering was let go; the next sale activates it again, finds
    // the sale's coupon still open, cancels it, and prints the sale once.
    EXPECT_FALSE(fisc_.Ativo());
    ui_.messages.clear();
    ui_.answers = {MsgAnswer::Yes};
    ClickPrint();
    EXPECT_EQ(ui_.MessageTexts(),
              (std::vector<std::string>{
                  "Confirma a impressão?",
                  "A venda de R$ 15,98 (COO 000001) ficou com o cupom aberto na impressora: o "
                  "cupom foi cancelado e a venda está gravada como cancelada."}));
    EXPECT_EQ(SituacoesVC(), (std::vector<std::string>{"cancelado", "impresso"}));
    EXPECT_EQ(RowsVD(), 4);
    EXPECT_TRUE(List("LstBxCodg").isEmpty());
    EXPECT_EQ(Label("LbelConexaoImpressora"), "IMPRESSORA CONECTADA");
    EXPECT_EQ(fisc_.Estado(), estLivre);

    Press(Qt::Key_F6);  // the drawer
    EXPECT_EQ(ui_.messages.size(), 2u) << ui_.LastMessage();
}

TEST_F(VendaECFEmulador, ModeloComNomeDaMarcaNaoConecta) {
    Config("ImprFiscal", "Bematech");
    Config("Empresa_RazaoSocial", "MERCEARIA BOA VISTA");
    OpenWithPrinter();
    ASSERT_EQ(ui_.MessageTexts(), std::vector<std::string>{"Modelo não definido"});
    EXPECT_EQ(ui_.messages[0].icon, MsgIcon::Error);
    EXPECT_EQ(fisc_.Modelo(), ecfNenhum);
    EXPECT_EQ(Label("LbelConexaoImpressora"), "IMPRESSORA DESCONECTADA");
    EXPECT_EQ(Label("LbelEmpresa"), "");  // the rest of the first show is skipped
    EXPECT_TRUE(w->Aliquotas.Indices.empty());
}

// The program as it starts (the single instances and their wiring), selling on the emulator
// from the keyboard.
TEST_F(VendaECFEmulador, OProgramaVendeNoEmulador) {
    AddClient("52998224725", "JOSE CARLOS PEREIRA");
    AddProduct("7891000100103", "AÇÚCAR REFINADO 1KG", "PC", 4.99, 5.29, "03");
    {
        TApplication application(nullptr, ui_, *relogioTela_, teclado_);
        application.CreateInstances();
        TFrmZorvECF* janela = FrmZorvECF;
        janela->DefinirRelogioLeitor(&teclado_);  // typed by hand
        janela->show();
        Activate(janela);
        EXPECT_EQ(janela->findChild<QLabel*>("LbelConexaoImpressora")->text(),
                  "IMPRESSORA CONECTADA");
        auto press = [](Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); };
        auto type = [](const QString& text) {
            if (auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget()))
                edit->selectAll();
            QTest::keyClicks(QApplication::focusWidget(), text);
        };
        type("529.982.247-25");
        press(Qt::Key_Tab);  // the price kind
        press(Qt::Key_Tab);  // the code
        type("7891000100103");
        for (int i = 0; i < 4; ++i) press(Qt::Key_Return);  // unit, quantity, price, added
        press(Qt::Key_Tab);
        press(Qt::Key_Return);  // an empty code: to the amount paid
        press(Qt::Key_Return);  // to the payment form
        press(Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget()->objectName(), "BitBtnImprimeCupom");
        ui_.answers.push_back(MsgAnswer::Yes);
        press(Qt::Key_Return);
        EXPECT_EQ(ui_.MessageTexts(), std::vector<std::string>{"Confirma a impressão?"});
        ui_.answers.push_back(MsgAnswer::No);  // no backup
        janela->close();
    }
    EXPECT_EQ(RowsVD(), 1);
    const std::string papel = Papel();
    for (const char* trecho :
         {"52998224725", "JOSE CARLOS PEREIRA", "ACUCAR REFINADO 1KG", "VOLTE SEMPRE"})
        EXPECT_NE(papel.find(trecho), std::string::npos) << trecho << "\n" << papel;
}

// The bridge alone, on the data module's component and the emulator.
class PonteECF : public VendaECFEmulador {
  protected:
    PonteECF() {
        settings.Load(TConfiguracao());
        lado.Settings = &settings;
        lado.IndicesAliquotas = &indices;
        lado.LbelConexaoImpressora = [this](const std::string& t) { rotulo = t; };
        lado.EdtVlrTotlPddo = [this] { return total; };
    }
    TMainSettings settings;
    TJanelaECF lado;
    std::string indices, rotulo;
    double total = 0;
};

TEST_F(PonteECF, PortaEModeloDaConfiguracao) {
    const std::pair<const char*, const char*> portas[] = {
        {"1", "COM1"}, {"2", "COM2"}, {"4", "COM4"}, {"5", "procurar"}, {"", "procurar"}};
    for (const auto& [numero, porta] : portas) {
        TFiscECF fisc(ui_, TestClock(), TestMonotonicClock());
        ConfigurarFiscECF(fisc, TConfiguracao(IniFile()), ui_);
        settings.ImprFiscal = "Procurar";
        settings.ECF_Porta = numero;
        TECF ecf(fisc, lado, ui_);
        rotulo = "antes";
        EXPECT_THROW(ecf.ConectarECF(), EFiscECFErro) << numero;
        EXPECT_EQ(fisc.Porta(), porta) << numero;
        EXPECT_EQ(ecf.Porta(), numero);
        // A printer that could not be activated is not shown as connected.
        EXPECT_EQ(rotulo, "IMPRESSORA DESCONECTADA");
    }
}

TEST_F(PonteECF, ItemSubtotalERodapePeloComponente) {
    std::vector<std::string> itens;
    TFiscECF& f = fisc_;
    f.OnAntesVendeItem = [&](const std::string& codigo, const std::string&,
                             const std::string& aliquota, double qtd, double, double desconto,
                             const std::string&, const std::string& tipo, const std::string&) {
        itens.push_back(fmt::format("{}|{}|{}|{}|{}", codigo, aliquota, qtd, desconto, tipo));
    };
    std::vector<double> subtotais;
    f.OnAntesSubtotalizaCupom = [&](double v, const std::string&) { subtotais.push_back(v); };
    TECF ecf(f, lado, ui_);
    ecf.ConectarECF();
    EXPECT_EQ(rotulo, "IMPRESSORA CONECTADA");
    ui_.messages.clear();

    ecf.AbrirCupomECF("", "");
    ecf.VenderItemECF("12345678901234567890", "CODIGO LONGO", "12", "1", "1", "UN", "$",
                      "00000000");
    ecf.VenderItemECF("2", "SEM ALIQUOTA", "", "1,5", "2,00", "UN", "$", "texto");
    settings.UsarAliqPadraoQuandoProdForZero = false;
    ecf.VenderItemECF("3", "SEM PADRAO", "", "2", "3", "UN", "$", "0");
    EXPECT_EQ(itens, (std::vector<std::string>{
                         "1234567890123|02|1|0|%",  // the printer's 12 % rate
                         "2|II|1.5|0|%",
                         "3|II|2|0|%",
                     }));
    // "12" is no registered index; nor is an empty code.
    ASSERT_EQ(ui_.messages.size(), 3u);
    EXPECT_NE(ui_.messages[0].text.find("índice de alíquota: 12\r"), std::string::npos);
    EXPECT_EQ(
        ui_.messages[1].text,
        "Este item está usando índice de alíquota: \r   não cadastrado na impressora "
        "fiscal:\r2-SEM ALIQUOTA\r\rÍndices cadastrados:\rII, NN, FF, SI, SN, SF, 01, 02, 03, "
        "04, 05");

    ecf.SubtotalizarCupomECF("D", "5");
    EXPECT_EQ(subtotais, std::vector<double>{-5});
    ecf.EfetuarPagamentoECF("01", "DINHEIRO", "100");

    settings.IBPT_Perc_Fed = "13";
    settings.IBPT_Perc_Est = "13.5";  // not a whole number
    settings.IBPT_Perc_Mun = "13,45";
    settings.IBPT_Chave = "";
    settings.Empresa_UF = "rj";
    total = 200;
    TFiscECFRodapeImposto visto;
    bool programaEstadual = true;
    f.OnAntesFechaCupom = [&](const std::string&, int) {
        const TFiscECFRodape& r = f.InfoRodapeCupom();
        visto = r.Imposto;
        programaEstadual = r.CupomMania || r.MinasLegal || r.ParaibaLegal || r.NotaLegalDF.Imprimir;
    };
    ecf.FecharCupomECF("OBRIGADO");
    EXPECT_DOUBLE_EQ(visto.ValorAproximadoFederal, 26.0);
    EXPECT_DOUBLE_EQ(visto.ValorAproximadoEstadual, 0);
    EXPECT_DOUBLE_EQ(visto.ValorAproximadoMunicipal, 0);
    EXPECT_EQ(visto.Fonte, "IBPT/FECOMERCIO ()");
    EXPECT_FALSE(programaEstadual);  // "rj" is not "RJ"
    EXPECT_EQ(f.Estado(), estLivre);
}

TEST_F(PonteECF, ComAImpressoraFiscalDesligadaSoAAberturaAtivaOComponente) {
    settings.UtilizaImpressoraFiscal = false;
    TECF ecf(fisc_, lado, ui_);
    ecf.VenderItemECF("1", "X", "01", "1", "1", "UN", "$", "0");
    ecf.SubtotalizarCupomECF("A", "0");
    ecf.EfetuarPagamentoECF("01", "DINHEIRO", "1");
    ecf.FecharCupomECF("VOLTE SEMPRE");
    ecf.CancelarCupomECF();
    EXPECT_TRUE(ui_.messages.empty());
    // The opening still activates the component, which has no model yet.
    EXPECT_THROW(ecf.AbrirCupomECF("", ""), EFiscECFErro);
    EXPECT_FALSE(fisc_.Ativo());
}

// The program's own wiring on a first start: the default model name "Bematech" names no
// model, so the printer is not connected and the rest of the first show is skipped.
TEST_F(PonteECF, PrimeiraExecucaoDoProgramaSemModelo) {
    ScratchHome primeiraVez;
    {
        TApplication application(nullptr, ui_, *relogioTela_, teclado_);
        application.CreateInstances();
        FrmZorvECF->show();
        EXPECT_EQ(ui_.MessageTexts(), std::vector<std::string>{"Modelo não definido"});
        EXPECT_EQ(FrmZorvECF->findChild<QLabel*>("LbelConexaoImpressora")->text(),
                  "IMPRESSORA DESCONECTADA");
        EXPECT_FALSE(primeiraVez.Exists("FormaPgt.opc"));
        ui_.answers.push_back(MsgAnswer::No);
        FrmZorvECF->close();
    }
    EXPECT_EQ(LerConfiguracao(primeiraVez.File("ZorvECF.ini"), "Config", "", "ImprFiscal"),
              "Bematech");
}

TEST(AliquotaParaImpressora, SoOsCodigosDe01a09GanhamT) {
    const std::pair<const char*, const char*> casos[] = {
        {"03", "T03"}, {"05", "T05"}, {"07X", "T07"}, {"12", "12"},   {"10", "10"},
        {"00", "00"},  {"II", "II"},  {"FF", "FF"},   {"T18", "T18"}, {"5", "5"}};
    for (const auto& [codigo, enviado] : casos) EXPECT_EQ(AliquotaParaImpressora(codigo), enviado);
}

}  // namespace
}  // namespace zorv::test
