// The product and price windows and the maintenance menu, offscreen on a real database file:
// search modes, registration with a generated code handed to the sale, the index checks,
// deletion by identity, the search mode setting, the price window's F1 and navigator insert,
// and the menu's items dispatched to the registry rules.
#include "ui/frm_pesquisa_produtos.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <algorithm>
#include <fstream>
#include <stdexcept>

#include "cadastros/cadastro_produtos.h"
#include "core/config_store.h"
#include "dados/construtor_indice_nomes.h"
#include "engines/sql_statement.h"
#include "frm_zorvecf_fixture.h"
#include "support/manual_clock.h"
#include "ui/frm_precos.h"
#include "ui/frm_zorvecf.h"
#include "ui/ligar_pesquisa_produtos.h"
#include "ui/menu_manutencao.h"
#include "ui/regras_janela_principal.h"

namespace zorv::test {
namespace {

class ProductWindowTest : public SaleScreenTest {
  protected:
    // No sale screen: the window works on the settings, price format and aliquot state it is
    // handed, and hands the product chosen to whoever listens. No fiscal printer: the design
    // aliquot list.
    void OpenWindow() {
        settings_.UtilizaImpressoraFiscal = false;
        frm = std::make_unique<TFrmPesquisaProdutos>(*dm_, ui_, TestMonotonicClock(), settings_,
                                                     formatoPreco_, aliquotas_);
        QObject::connect(frm.get(), &TFrmPesquisaProdutos::ProdutoEscolhido,
                         [this](const LinhaProduto& produto) { escolhidos_.push_back(produto); });
        frm->show();
        Activate(frm.get());
    }
    template <typename T = QLineEdit>
    T* F(const char* name) {
        T* found = frm->findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    void Search(const QString& text) {
        F("EdtNomeProduto")->setFocus();
        F("EdtNomeProduto")->clear();
        // Typed key by key; the test keyboard has no accented keys, so those are inserted.
        for (QChar c : text)
            if (c.unicode() < 0x80)
                QTest::keyClick(F("EdtNomeProduto"), c.toLatin1());
            else
                F("EdtNomeProduto")->insert(c);
    }
    std::vector<std::string> Names() {
        std::vector<std::string> names;
        frm->Resultado().CarregarTudo();
        for (const LinhaProduto& l : frm->Resultado().Linhas()) names.push_back(l.NOME);
        return names;
    }
    int64_t Counter() {
        dm_->PrepararProximosCodigos();
        dm_->TbProximosCodigos.Refresh();
        return dm_->TbProximosCodigos.FieldByName("CODIGO_PRODUTO").AsInteger();
    }

    TMainSettings settings_;
    std::string formatoPreco_ = FormatoPrecoUnitario(settings_.Empresa_QtdeDecimais).displayFormat;
    TAliquotasVenda aliquotas_;
    std::vector<LinhaProduto> escolhidos_;
    std::unique_ptr<TFrmPesquisaProdutos> frm;
};

TEST_F(ProductWindowTest, TypingSearchesInTheChosenModeAndEmptyingClearsTheGrid) {
    AddProduct("1", "CAFE", "UN", 10);
    AddProduct("2", "PO DE CAFE", "UN", 12);
    OpenWindow();
    EXPECT_EQ(frm->windowTitle(), "Pesquisa/Cadastro de Produtos");
    Search("caf");
    EXPECT_EQ(Names(), (std::vector<std::string>{"CAFE", "PO DE CAFE"}));
    F<QRadioButton>("RdBttnInicio")->setChecked(true);
    EXPECT_EQ(Names(), std::vector<std::string>{"CAFE"});
    F("EdtNomeProduto")->clear();
    EXPECT_FALSE(frm->Resultado().Aberta());
    EXPECT_EQ(F<QTableView>("DBGrdProdutos")->model()->rowCount(), 0);
}

// A file written by another tool, without the name index: the window answers what is typed
// while the index is built in the background, whole once it is built.
TEST_F(ProductWindowTest, TypingWhileALargeFilesIndexIsBuiltGetsAnswers) {
    dm_->AbrirProdutosEClientes();
    const std::string arquivo = dm_->ABSDatabase1.DatabaseFileName();
    const std::string senha = dm_->ABSDatabase1.Password();
    dm_->ABSDatabase1.Close();
    {
        sql::Connection outro(sql::OpenKeyed(arquivo, senha, false));
        sql::Exec(
            outro.get(),
            "DROP TRIGGER PR_PEDACOS_AI; DROP TRIGGER PR_PEDACOS_AD; DROP TRIGGER "
            "PR_PEDACOS_AU; DROP TABLE PR_PEDACOS; DROP TABLE PR_PEDACOS_CONTAGEM; DROP TABLE "
            "PR_PEDACOS_ESTADO; DROP TABLE PR_PEDACOS_POSICOES; BEGIN");
        sql::Statement inserir(outro.get(), "INSERT INTO PR (CODIGO1, NOME) VALUES (?, ?)");
        for (int i = 0; i < 30000; ++i) {
            static const char* kNomes[] = {"AÇÚCAR CRISTAL ", "FEIJÃO PRETO ", "ARROZ "};
            inserir.BindText(1, std::to_string(i));
            inserir.BindText(2, kNomes[i % 3] + std::to_string(i));
            inserir.Step();
            inserir.Reset();
        }
        sql::Exec(outro.get(), "COMMIT");
    }
    dm_->AbrirProdutosEClientes();  // as the program's first show opens them again
    OpenWindow();
    ConstrutorIndiceNomes* construtor = dm_->ABSDatabase1.ConstrucaoIndiceNomes();
    ASSERT_NE(construtor, nullptr);
    const std::vector<std::string> acucar = {"AÇÚCAR CRISTAL 2997", "AÇÚCAR CRISTAL 29970",
                                             "AÇÚCAR CRISTAL 29973", "AÇÚCAR CRISTAL 29976",
                                             "AÇÚCAR CRISTAL 29979"};
    {
        // Every reading of the clock is past any deadline: each step of a search while the
        // index is built must stop at its first look at the clock, so an answer that says it
        // is partial holds what one such look lets through, never a long read.
        ManualClockScope relogio(std::chrono::hours(1));
        Search("acucar cristal 2997");
        std::vector<std::string> achados = Names();
        // The index may be built already on a fast machine; otherwise the answer says so.
        if (frm->Resultado().Parcial()) {
            EXPECT_EQ(F<QLabel>("LbelAviso")->text().toStdString(), kMsgPesquisaParcial);
            for (const std::string& nome : achados)
                EXPECT_NE(std::find(acucar.begin(), acucar.end(), nome), acucar.end()) << nome;
        } else {
            EXPECT_EQ(achados, acucar);
        }
        // Thousands of names hold these, read through the index or in name order.
        for (const char* texto : {"feijao preto 1", "feijao", "arroz 1", "a"}) {
            Search(texto);
            achados = Names();
            if (frm->Resultado().Parcial())
                EXPECT_LE(achados.size(), size_t{TPesquisaNome::kLinhasPorPagina}) << texto;
            else
                EXPECT_GT(achados.size(), 1000u) << texto;
        }
    }
    construtor->Esperar();
    EXPECT_EQ(construtor->Erro(), "");
    Search("acucar cristal 2997");
    EXPECT_EQ(Names(), acucar);
    EXPECT_FALSE(frm->Resultado().Parcial());
    EXPECT_NE(F<QLabel>("LbelAviso")->text().toStdString(), kMsgPesquisaParcial);
}

TEST_F(ProductWindowTest, SearchModeSettingIsReadAtShowAndWrittenAtClose) {
    GravarConfiguracao(IniFile(), "Config", "N", "Pesquisa");
    OpenWindow();
    EXPECT_TRUE(F<QRadioButton>("RdBttnInicio")->isChecked());
    F<QRadioButton>("RdBttnQualquerParte")->setChecked(true);
    frm->reject();
    EXPECT_EQ(LerConfiguracao(IniFile(), "Config", "", "Pesquisa"), "S");
}

TEST_F(ProductWindowTest, RegistrationGetsAGeneratedCodeAndHandsTheProductToTheSale) {
    OpenWindow();
    Search("ARROZ NOVO");
    F("EdtCodigo1")->setFocus();
    F("EdtCodigo2")->setFocus();  // leaving "Código 1" empty draws a code
    EXPECT_EQ(F("EdtCodigo1")->text(), "7890000000017");
    F("EdtUndd")->setText("KG");
    F<QComboBox>("CmbBxAliqPadr")->setEditText("01");
    F("EdtPrecoVista")->setText("7,50");

    ui_.answers = {MsgAnswer::Cancel};
    frm->Cadastrar();
    EXPECT_EQ(
        ui_.LastMessage(),
        "Confirma o CADASTRO do produto: \nCódigo 1: 7890000000017\nCódigo 2: \nNome: ARROZ NOVO");
    EXPECT_EQ(Counter(), 1);  // the code drawn stays used

    ui_.answers = {MsgAnswer::Yes};
    frm->Cadastrar();
    EXPECT_FALSE(frm->isVisible());
    ASSERT_EQ(escolhidos_.size(), 1u);
    EXPECT_EQ(escolhidos_[0].CODIGO1, "7890000000017");
    EXPECT_EQ(escolhidos_[0].UNIDADE, "KG");
    EXPECT_EQ(escolhidos_[0].PRCO_VSTA, 7.5);
    EXPECT_EQ(aliquotas_.Indices, "01, 02, 03, 04, 05, 06, 07, 08, 09, II, NN, FF");
}

TEST_F(ProductWindowTest, RegistrationTypedWithoutPassingThroughCodeOneStillGetsACode) {
    OpenWindow();
    Search("PAO DE QUEIJO");  // then the mouse goes straight to the other fields
    F("EdtUndd")->setText("KG");
    F<QComboBox>("CmbBxAliqPadr")->setEditText("01");
    F("EdtPrecoVista")->setText("22,50");
    ui_.answers = {MsgAnswer::Yes};
    frm->Cadastrar();
    EXPECT_EQ(ui_.LastMessage(),
              "Confirma o CADASTRO do produto: \nCódigo 1: 7890000000017\nCódigo 2: \nNome: PAO DE "
              "QUEIJO");
    EXPECT_FALSE(frm->isVisible());
    ASSERT_EQ(escolhidos_.size(), 1u);
    EXPECT_EQ(escolhidos_[0].CODIGO1, "7890000000017");
    EXPECT_EQ(escolhidos_[0].PRCO_VSTA, 22.5);
}

// Wired as the program wires it, the product chosen becomes the sale screen's item at the
// price of the kind selected there.
TEST_F(ProductWindowTest, TheSaleScreenTakesTheChosenProductAtItsSelectedPriceKind) {
    AddProduct("123", "ARROZ", "KG", 7.5, 8.25);
    const struct {
        const char* tipoPreco;
        const char* preco;
    } casos[] = {{"RdBttnVista", "7,50"}, {"RdBttnPrazo", "8,25"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tipoPreco);
        Open();
        Find<QRadioButton>(c.tipoPreco)->setChecked(true);
        TFrmPesquisaProdutos pesquisa(*dm_, ui_, TestMonotonicClock(), w->Settings,
                                      w->FormatoPreco(), w->Aliquotas);
        LigarPesquisaProdutos(pesquisa, *w);
        pesquisa.show();
        Activate(&pesquisa);
        pesquisa.findChild<QLineEdit*>("EdtNomeProduto")->setText("ARROZ");
        pesquisa.Selecionar();
        EXPECT_FALSE(pesquisa.isVisible());
        EXPECT_EQ(Text("EdtCodgItem"), "123");
        EXPECT_EQ(Text("EdtUnidade"), "KG");
        EXPECT_EQ(Text("EdtVlrUntr"), c.preco);
        EXPECT_EQ(Label("LbelProduto"), "ARROZ");
        ui_.answers = {MsgAnswer::No};  // no backup question at the close
        w->close();
        w.reset();
    }
}

// With a fiscal printer the window reads the printer's aliquots at its first showing in the
// run, into the state the sale keeps: a reading, failed (and said) or not, is not tried again,
// by this window or by another one on the same state.
TEST_F(ProductWindowTest, ThePrintersAliquotsAreReadOnceForTheRun) {
    settings_.UtilizaImpressoraFiscal = true;
    for (const bool falha : {false, true}) {
        SCOPED_TRACE(falha ? "failed reading" : "reading");
        aliquotas_ = {};
        ui_.messages.clear();
        int leituras = 0;
        auto ler = [&] {
            ++leituras;
            if (falha) throw std::runtime_error("Impressora não responde.");
            return std::vector<AliquotaImpressora>{{"01", 18}};
        };
        for (int janela = 0; janela < 2; ++janela) {
            TFrmPesquisaProdutos pesquisa(*dm_, ui_, TestMonotonicClock(), settings_, formatoPreco_,
                                          aliquotas_, ler);
            for (int vez = 0; vez < 2; ++vez) {
                pesquisa.show();
                Activate(&pesquisa);
                pesquisa.hide();
            }
            EXPECT_EQ(
                pesquisa.findChild<QComboBox*>("CmbBxAliqPadr")->itemText(0).toStdString(),
                janela == 0 && !falha ? "01 - Alíquota: 18" : ListaAliquotasSemImpressora()[0]);
        }
        EXPECT_EQ(leituras, 1);
        EXPECT_TRUE(aliquotas_.Carregadas);
        ASSERT_EQ(ui_.messages.size(), falha ? 1u : 0u);
        if (falha) EXPECT_EQ(ui_.LastMessage(), "Impressora não responde.");
    }
}

TEST_F(ProductWindowTest, AliquotTenIsRefusedWithoutAPrinter) {
    OpenWindow();
    Search("SABAO");
    F("EdtCodigo1")->setText("55");
    F<QComboBox>("CmbBxAliqPadr")->setEditText("10");
    ui_.answers = {MsgAnswer::Yes};
    frm->Cadastrar();
    EXPECT_EQ(ui_.LastMessage(), kMsgIndiceInexistente);
    dm_->TbProdutos.Open();
    EXPECT_EQ(dm_->TbProdutos.RecordCount(), 0);
    EXPECT_TRUE(frm->isVisible());
}

TEST_F(ProductWindowTest, ApostropheNameIsAlteredAndDeletedByItsIdentity) {
    AddProduct("A1", "D'ÁGUA", "UN", 3);
    AddProduct("A2", "D'ÁGUA", "UN", 4);
    OpenWindow();
    Search("d'á");
    ASSERT_EQ(Names().size(), 2u);
    frm->Alterar();
    EXPECT_TRUE(frm->Alteracao());
    EXPECT_EQ(F("EdtCodigo1")->text(), "A1");
    ui_.answers = {MsgAnswer::Yes};
    QTest::keyClick(F("EdtNomeProduto"), Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(ui_.LastMessage(),
              "Confirma a EXCLUSÃO do produto: \nCódigo 1: A1\nCódigo 2: \nNome: D'ÁGUA");
    EXPECT_EQ(Names(), std::vector<std::string>{"D'ÁGUA"});
    EXPECT_EQ(frm->Resultado().Linha(0).CODIGO1, "A2");
}

TEST_F(ProductWindowTest, IndexCheckWithAnEmptyValidListReportsEveryProductOfTheSearch) {
    AddProduct("1", "LEITE", "UN", 3, 0, "01");
    AddProduct("2", "LEITE MOÇA", "UN", 4, 0, "II");
    OpenWindow();
    aliquotas_.Indices.clear();
    Search("LEITE");
    frm->VerificarIndices();
    EXPECT_EQ(ui_.LastMessage(),
              "Alguns produtos não possuem alíquota/índice\ninformado corretamente, são eles:\n"
              "1 - LEITE - Índice: 01\n2 - LEITE MOÇA - Índice: II\n");
    F("EdtNomeProduto")->clear();
    frm->VerificarIndices();
    EXPECT_EQ(ui_.LastMessage(), kMsgTodosComAliquota);
}

TEST_F(ProductWindowTest, PriceWindowF1EditsTheChosenRowAndAnInsertWithoutCodeGetsOne) {
    AddProduct("111", "FEIJÃO", "KG", 8);
    Open();
    TFrmPrecos precos(*dm_, ui_, TestMonotonicClock());
    precos.show();
    Activate(&precos);
    EXPECT_EQ(precos.windowTitle(), "Preços");
    QLineEdit* busca = precos.findChild<QLineEdit*>("EdtNomeProduto");
    busca->setFocus();
    QTest::keyClicks(busca, "feij");
    QTest::keyClick(busca, Qt::Key_F1);
    QLineEdit* vista = precos.findChild<QLineEdit*>("DBEdtPrecoVista");
    EXPECT_EQ(QApplication::focusWidget(), vista);
    EXPECT_EQ(dm_->TbProdutos.State(), TDataSetState::dsEdit);
    vista->clear();
    QTest::keyClicks(vista, "9,25");
    precos.findChild<QPushButton*>("BtnGravar")->click();
    dm_->TbProdutos.Locate("CODIGO1", "111");
    EXPECT_EQ(dm_->TbProdutos.FieldByName("PRCO_VSTA").AsFloat(), 9.25);
    // The grid shows the stored price, not the one it had read before.
    auto* grade = precos.findChild<QTableView*>("DBGrdProdutos");
    QAbstractItemModel* modelo = grade->model();
    int vistaColuna = -1;
    for (int c = 0; c < modelo->columnCount(); ++c)
        if (modelo->headerData(c, Qt::Horizontal).toString() == "Preço à vista") vistaColuna = c;
    ASSERT_GE(vistaColuna, 0);
    EXPECT_EQ(modelo->index(0, vistaColuna).data().toString(), "9,25");

    precos.findChild<QPushButton*>("BtnInserir")->click();
    EXPECT_EQ(precos.findChild<QLineEdit*>("DBEdtAliqEcf")->text(), "II");
    QLineEdit* nome = precos.findChild<QLineEdit*>("DBEdtNome");
    QTest::keyClicks(nome, "SAL");
    precos.findChild<QPushButton*>("BtnPost")->click();
    EXPECT_EQ(precos.findChild<QLineEdit*>("DBEdtCodigo1")->text(), "7890000000017");
}

// The typed fields of both windows, one table: a text that is no number, or a number out of
// its column's range, is refused with its message, keeps the focus and stores nothing; a text
// longer than its column is cut in the field, said, and stored cut.
TEST_F(ProductWindowTest, TypedFieldsAreCheckedBeforeAProductIsStored) {
    struct Caso {
        bool precos;  // the price window; otherwise the product window (F3)
        const char* campo;
        QString texto;
        std::string mensagem;  // its start
        const char* coluna;    // the stored column, when the row is stored
        std::string guardado;
    } casos[] = {
        {false, "EdtPrecoVista", "12abc", "Preço à vista: \"12abc\" não é um número.", nullptr, ""},
        {false, "EdtPrecoPrazo", "99.999.999.999.999",
         "Preço à prazo: 99.999.999.999.999 está fora do limite do campo (de 0,00 a 999.999,99).",
         nullptr, ""},
        {false, "EdtAliqIcms", "-3", "Alíq. Icms: -3 está fora do limite", nullptr, ""},
        {false, "EdtNomeProduto", QString(501, 'N'),
         "Nome Produto: o texto tem 501 caracteres e foi cortado nos 60 que o campo guarda.",
         "NOME", std::string(60, 'N')},
        {false, "EdtUndd", "  PACOTES", "Unidade: o texto tem 9 caracteres e foi cortado nos 6",
         "UNIDADE", "  PACO"},
        {true, "DBEdtPrecoVista", "12abc", "Preço à vista: \"12abc\" não é um número.", nullptr,
         ""},
        {true, "DBEdtPrecoPrazo", "99.999.999.999.999",
         "Preço à prazo: 99.999.999.999.999 está fora", nullptr, ""},
        {true, "DBEdtNome", QString(501, 'N'),
         "Nome: o texto tem 501 caracteres e foi cortado nos 60 que o campo guarda.", "NOME",
         std::string(60, 'N')},
        {true, "DBEdtUnidade", "PACOTES", "Unidade: o texto tem 7 caracteres e foi cortado nos 6",
         "UNIDADE", "PACOTE"},
    };
    OpenWindow();
    int n = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.campo);
        const std::string codigo = "C" + std::to_string(++n);
        AddProduct(codigo, "PRODUTO " + codigo, "UN", 1);
        dm_->TbProdutos.Open();
        const int64_t antes = dm_->TbProdutos.RecordCount();
        ui_.messages.clear();
        ui_.answers = {MsgAnswer::OK, MsgAnswer::Yes};  // the message, then the question
        std::unique_ptr<TFrmPrecos> precos;
        QWidget* janela = frm.get();
        if (c.precos) {
            precos = std::make_unique<TFrmPrecos>(*dm_, ui_, TestMonotonicClock());
            precos->show();
            Activate(precos.get());
            janela = precos.get();
            QLineEdit* busca = precos->findChild<QLineEdit*>("EdtNomeProduto");
            busca->setFocus();
            QTest::keyClicks(busca, QString::fromStdString("PRODUTO " + codigo));
            QTest::keyClick(busca, Qt::Key_F1);  // the row in edit
        } else {
            frm->show();
            Activate(frm.get());
            Search(QString::fromStdString("NOVO " + codigo));
            F("EdtCodigo1")->setText(QString::fromStdString("N" + codigo));
            F<QComboBox>("CmbBxAliqPadr")->setEditText("01");
            F("EdtUndd")->setText("UN");
            F("EdtPrecoVista")->setText("1,00");
            F("EdtPrecoPrazo")->setText("0,00");
            F("EdtAliqIcms")->setText("0,000");
        }
        QLineEdit* campo = janela->findChild<QLineEdit*>(c.campo);
        ASSERT_NE(campo, nullptr);
        campo->setFocus();
        campo->selectAll();
        campo->insert(c.texto);  // typed or pasted
        if (c.precos)
            precos->findChild<QPushButton*>("BtnGravar")->click();
        else
            frm->Cadastrar();

        ASSERT_FALSE(ui_.messages.empty());
        EXPECT_EQ(ui_.messages[0].text.rfind(c.mensagem, 0), 0u) << ui_.messages[0].text;
        dm_->TbProdutos.Refresh();
        if (!c.coluna) {
            EXPECT_EQ(ui_.messages.size(), 1u) << ui_.LastMessage();
            EXPECT_EQ(ui_.messages[0].icon, MsgIcon::Warning);
            EXPECT_EQ(QApplication::focusWidget(), campo);
            EXPECT_EQ(campo->text(), c.texto);  // kept, to be mended
            EXPECT_EQ(dm_->TbProdutos.RecordCount(), antes);
            if (c.precos) {
                ASSERT_TRUE(dm_->TbProdutos.Locate("CODIGO1", codigo));
                EXPECT_EQ(dm_->TbProdutos.FieldByName("PRCO_VSTA").AsFloat(), 1);
                EXPECT_EQ(dm_->TbProdutos.FieldByName("PRCO_PRZO").AsFloat(), 0);
            }
            EXPECT_TRUE(janela->isVisible());
            continue;
        }
        const std::string chave = c.precos ? codigo : "N" + codigo;
        ASSERT_TRUE(dm_->TbProdutos.Locate("CODIGO1", chave)) << ui_.LastMessage();
        EXPECT_EQ(dm_->TbProdutos.FieldByName(c.coluna).AsString(), c.guardado);
    }
}

// Every import ends with its count, an empty or a binary file too; the first ignored lines
// are listed by number.
TEST_F(ProductWindowTest, TheImportAlwaysEndsWithWhatItImportedAndIgnored) {
    Open();
    QMenu menu;
    PreencherMenuManutencao(menu, *dm_, ui_, w.get());
    struct Caso {
        const char* descricao;
        std::string conteudo;
        std::string mensagem;
    } casos[] = {
        {"empty", "", "Importação concluída.\n0 produtos importados, 0 linhas ignoradas."},
        {"binary",
         std::string("\x7F"
                     "ELF\x02\x01\x01\0\0\n\x03\0>\0\n\xFF\xFE\n",
                     18),
         "Importação concluída.\n0 produtos importados, 3 linhas ignoradas (linhas 1, 2, 3)."},
        {"many junk lines",
         [] {
             std::string s;
             for (int i = 0; i < 12; ++i) s += "lixo\n";
             return s;
         }(),
         "Importação concluída.\n0 produtos importados, 12 linhas ignoradas (linhas 1, 2, 3, 4, "
         "5, 6, 7, 8, 9, 10, …)."},
    };
    for (const Caso& c : casos) {
        const std::string arquivo = home_.File("importar.txt");
        std::ofstream(arquivo, std::ios::binary) << c.conteudo;
        ui_.files = {arquivo};
        ui_.answers = {MsgAnswer::Yes};
        menu.actions()[0]->trigger();
        EXPECT_EQ(ui_.LastMessage(), c.mensagem) << c.descricao;
    }
}

TEST_F(ProductWindowTest, MaintenanceMenuHoldsTheItemsInOrderAndDispatchesThem) {
    Open();
    QMenu menu;
    PreencherMenuManutencao(menu, *dm_, ui_, w.get());
    QStringList items;
    for (QAction* a : menu.actions()) items << (a->isSeparator() ? "-" : a->text());
    EXPECT_EQ(items, (QStringList{kItemImportarSintegra, kItemApagarProdutos, kItemApagarClientes,
                                  "-", kItemContarProdutos, kItemRecodificar}));

    std::string arquivo = home_.File("reg75.txt");
    std::ofstream(arquivo) << "75" << std::string(38, '0') << "MILHO VERDE" << std::string(42, ' ')
                           << "LT    " << std::string(27, '0') << "\n"
                           << "lixo\n";
    ui_.files = {arquivo};
    ui_.answers = {MsgAnswer::Yes};
    menu.actions()[0]->trigger();
    EXPECT_EQ(ui_.messages[0].text,
              "Confirma a importação do cadastro de\nprodutos do arquivo: \n" + arquivo + "?");
    EXPECT_EQ(ui_.LastMessage(),
              "Importação concluída.\n1 produto importado, 1 linha ignorada (linha 2).");
    EXPECT_FALSE(ui_.hourglass);
    ui_.files = {arquivo};
    ui_.answers = {MsgAnswer::Yes};
    menu.actions()[0]->trigger();  // the same file again adds nothing
    EXPECT_EQ(ui_.LastMessage(),
              "Importação concluída.\n0 produtos importados, 1 linha ignorada (linha 2).\n"
              "1 produto já cadastrado não foi importado de novo.");
    menu.actions()[4]->trigger();
    EXPECT_EQ(ui_.LastMessage(), "Itens cadastrados até agora: 1");
    ui_.answers = {MsgAnswer::Yes};
    menu.actions()[1]->trigger();
    menu.actions()[4]->trigger();
    EXPECT_EQ(ui_.LastMessage(), "Itens cadastrados até agora: 0");
}

// Enter on a question before what cannot be undone does nothing; the recoding says what the
// scanner loses.
TEST_F(ProductWindowTest, IrreversibleMaintenanceQuestionsDefaultToCancel) {
    AddProduct("7891000100103", "ARROZ", "PC", 5);
    Open();
    QMenu menu;
    PreencherMenuManutencao(menu, *dm_, ui_, w.get());
    for (int item : {1, 2, 5}) {
        ui_.messages.clear();
        menu.actions()[item]->trigger();  // the question closed with its default
        ASSERT_EQ(ui_.messages.size(), 1u) << item;
        EXPECT_EQ(ui_.messages[0].buttons, MsgButtons::YesCancel);
        EXPECT_EQ(ui_.messages[0].defaultButton, MsgAnswer::Cancel) << ui_.messages[0].text;
    }
    EXPECT_NE(ui_.messages[0].text.find("leitor de código de barras deixará de encontrar"),
              std::string::npos);
    if (!dm_->TbProdutos.Active()) dm_->TbProdutos.Open();
    EXPECT_TRUE(dm_->TbProdutos.Locate("CODIGO1", "7891000100103"));  // nothing recoded
}

}  // namespace
}  // namespace zorv::test
