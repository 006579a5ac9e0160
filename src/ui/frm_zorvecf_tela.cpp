// The controls of the sale screen and their layout: the entry group, the seven item lists
// under their headers, the closing group, the key-help line and the footer.
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <string_view>

#include "core/clock.h"
#include "core/date_time.h"
#include "venda/ponte_ecf.h"
#include "venda/formas_pagamento.h"
#include "ui/estilos.h"
#include "ui/frm_zorvecf.h"
#include "ui/servicos_tela_venda.h"

namespace zorv {
namespace {

// The std::string is taken as UTF-8, so accented Portuguese text must arrive in that encoding.
QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// The panel fills a 1366x768 screen; screens of 1920x1080 and up get a larger one, and a
// smaller screen (1024x768, 1280x720) one of its own size, fonts shrinking with it.
QSize TamanhoPainel(QSize area) {
    // Both sides must reach the limit: a 1920x1000 area fails here on its height and gets the
    // 1340x740 panel of the next line.
    if (area.width() >= 1900 && area.height() >= 1040) return {1880, 1030};
    if (area.width() >= 1366 && area.height() >= 768) return {1340, 740};
    // Leaves 16 pixels on each axis, so 1280x720 gives 1264x704. Below 656x496 the 640x480 floor
    // wins and the panel may be larger than the screen.
    return {std::max(area.width() - 16, 640), std::max(area.height() - 16, 480)};
}

// The picture shown until a logo file is found.
QPixmap BuiltInLogo() {
    // Drawn at 200x60, the size ImgLogo has at scale 1, so the built-in picture is not stretched
    // on a 1340x740 panel.
    QPixmap logo(200, 60);
    logo.fill(Qt::white);
    QPainter painter(&logo);
    QFont font = painter.font();
    font.setBold(true);
    font.setPointSize(16);
    painter.setFont(font);
    painter.setPen(QColor(0, 70, 140));
    painter.drawText(logo.rect(), Qt::AlignCenter, QString::fromUtf8("ZorvComércio"));
    return logo;
}

QLabel* Rotulo(const QString& texto, QWidget* pai, const QFont& fonte) {
    auto* label = new QLabel(texto, pai);
    label->setFont(fonte);
    label->setStyleSheet(estilos::kRotulo);
    return label;
}

// The label names its field, for screen readers and desktop test robots.
QLabel* RotuloDe(const QString& texto, QWidget* campo, QWidget* pai, const QFont& fonte) {
    // The field must exist before its caption, since it is passed in here. The captions carry no
    // "&", so the buddy link adds no shortcut key.
    QLabel* label = Rotulo(texto, pai, fonte);
    label->setBuddy(campo);
    campo->setAccessibleName(texto);
    return label;
}

// The object name repeats the member's name, which lets the control be found by name through Qt's
// object tree. The parent owns the field.
QLineEdit* Campo(const char* nome, QWidget* pai, const QFont& fonte) {
    auto* edit = new QLineEdit(pai);
    edit->setObjectName(nome);
    edit->setFont(fonte);
    return edit;
}

// Calculator edits: digits, sign and separators only; the value is shown with its mask.
void Numerico(QLineEdit* edit) {
    // The pattern checks characters, not the shape of a number: "1.234,56" passes and so does
    // "1,,2", so whoever reads the field still has to parse it. The minus is accepted only in
    // front. A validator filters what is typed, while text put in with setText goes around it.
    static const QRegularExpression kNumero("^-?[0-9.,]*$");
    edit->setValidator(new QRegularExpressionValidator(kNumero, edit));
    edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

// The kFonte values are point sizes for the 1340x740 panel; Fonte scales them to the real one.
constexpr int kFonteCampo = 15;
// How often the main window tries to send the sales that wait for the server.
constexpr int kMsEnvioVendasAguardando = 30000;
constexpr int kFonteLista = 13;
constexpr int kFonteTotal = 20;
constexpr int kFonteRotulo = 10;

// One column of the item grid. The table is private to this file and is read while CriarListas
// builds the headers and lists.
struct Coluna {
    const char* nome;
    const char* cabecalho;
    int largura;  // stretch factor
    // Aligns the header only; the rows of the list do not take their alignment from it.
    bool direita;
};

// The order here is the order on the screen and must match the array of list members in
// CriarListas, which is walked with the same index. The widths are shares of their sum, 102, so
// the description's 40 takes about 39% of the grid.
constexpr Coluna kColunas[] = {
    {"LstBxCodg", "CÓDIGO", 16, false},       {"LstBxDesc", "DESCRIÇÃO", 40, false},
    {"LstBxUnid", "UNIDADE", 8, false},       {"LstBxQtde", "QUANTIDADE", 11, true},
    {"LstBxVlrUntr", "VLR. UNIT.", 11, true}, {"LstBxVlrTotl", "VLR TOTAL", 11, true},
    {"LstBxAliq", "ECF", 5, false},
};

}  // namespace

// Takes a size meant for the 1340x740 panel and drops the fraction. On the 1880x1030 panel the
// scale is about 1.39, so 44 becomes 61; on a 1008x752 panel it is about 0.75 and 44 becomes 33.
// CriarControles must have set escalaFonte_ first, or the size comes back unscaled.
int TFrmZorvECF::Escalar(int pixels) const {
    return static_cast<int>(pixels * escalaFonte_);
}

// Starts from the application's font, so its family is kept and only size and weight change. The
// floating-point size keeps the fraction that Escalar would drop: 15 points on the largest panel
// are about 20.9.
QFont TFrmZorvECF::Fonte(int pontos, bool negrito) const {
    QFont font = QGuiApplication::font();
    font.setPointSizeF(pontos * escalaFonte_);
    font.setBold(negrito);
    return font;
}

// Runs once from the constructor, after tela_ is settled and before LigarTeclado and FormCreate,
// which need the controls. The panel size gives the scale, the scale gives every font and size,
// and only then are the four parts built, in their order from top to bottom.
void TFrmZorvECF::CriarControles() {
    PnlCentral = new QWidget(this);
    PnlCentral->setObjectName("PnlCentral");
    PnlCentral->resize(TamanhoPainel(tela_));
    // The smaller ratio is used so that the text fits both ways. A 1008x752 panel gives 0.75
    // across and 1.02 down; taking the second would make the fields too wide for the screen.
    escalaFonte_ = std::min(PnlCentral->width() / 1340.0, PnlCentral->height() / 740.0);
    PnlCentral->setFont(Fonte(11));

    // Must exist before the four Criar calls below, which add their parts to the panel's layout
    // without checking for one.
    auto* layout = new QVBoxLayout(PnlCentral);
    layout->setContentsMargins(12, 8, 12, 8);
    layout->setSpacing(6);
    CriarEntrada(PnlCentral);
    CriarListas(PnlCentral);
    CriarFechamento(PnlCentral);
    CriarRodape(PnlCentral);

    // A child of the window, not of the panel, and in no layout, so it takes no room on the
    // screen.
    MemoRascunho = new QPlainTextEdit(this);
    MemoRascunho->setObjectName("MemoRascunho");
    MemoRascunho->setVisible(false);

    // Tab order of the screen; the lists, "TOTAL GERAL" and "VLR LIQUIDO" are no tab stops.
    QWidget* ordem[] = {EdtCPFCNPJClie, RdBttnVista,    RdBttnPrazo,        EdtCodgItem,
                        EdtUnidade,     EdtQtde,        EdtVlrUntr,         EdtDesconto,
                        EdtVlrPago,     CmbBxFormaPgto, BitBtnImprimeCupom, BitBtnCancelar,
                        LstBxDesc};
    // Links each control to the one before it, hence the start at 1. All of them must already be
    // created. The description list ends the chain as the only list in it.
    for (size_t i = 1; i < std::size(ordem); ++i) setTabOrder(ordem[i - 1], ordem[i]);
}

// Lays the entry fields out in a grid: captions in row 0, fields in row 1, and the names of the
// client and the product found in row 2.
void TFrmZorvECF::CriarEntrada(QWidget* pai) {
    GrpBxProdutos = new QGroupBox(" INFORME OS PRODUTOS ", pai);
    GrpBxProdutos->setObjectName("GrpBxProdutos");
    GrpBxProdutos->setFont(Fonte(12, true));
    auto* grade = new QGridLayout(GrpBxProdutos);
    grade->setHorizontalSpacing(10);
    grade->setVerticalSpacing(2);

    EdtCPFCNPJClie = Campo("EdtCPFCNPJClie", GrpBxProdutos, Fonte(kFonteCampo, true));
    EdtCPFCNPJClie->setMinimumWidth(Escalar(190));

    GrpBxTipoPreco = new QGroupBox(GrpBxProdutos);
    GrpBxTipoPreco->setObjectName("GrpBxTipoPreco");
    GrpBxTipoPreco->setFlat(true);
    // The two radio buttons share this group as their parent, which makes them exclusive: checking
    // one clears the other. CarregarECFTemporario_Absolute relies on it and checks just the button
    // it wants.
    auto* tipos = new QVBoxLayout(GrpBxTipoPreco);
    tipos->setContentsMargins(4, 0, 4, 0);
    tipos->setSpacing(0);
    RdBttnVista = new QRadioButton("à vista", GrpBxTipoPreco);
    RdBttnVista->setObjectName("RdBttnVista");
    RdBttnVista->setChecked(true);
    RdBttnPrazo = new QRadioButton("a prazo", GrpBxTipoPreco);
    RdBttnPrazo->setObjectName("RdBttnPrazo");
    tipos->addWidget(RdBttnVista);
    tipos->addWidget(RdBttnPrazo);

    EdtCodgItem = Campo("EdtCodgItem", GrpBxProdutos, Fonte(kFonteCampo, true));
    EdtCodgItem->setMinimumWidth(Escalar(230));
    EdtUnidade = Campo("EdtUnidade", GrpBxProdutos, Fonte(kFonteCampo, true));
    EdtUnidade->setMaximumWidth(Escalar(90));
    EdtQtde = Campo("EdtQtde", GrpBxProdutos, Fonte(kFonteCampo, true));
    Numerico(EdtQtde);
    EdtQtde->setMaximumWidth(Escalar(150));
    // A quantity of one with three decimals after a comma, so one unit needs no typing.
    EdtQtde->setText("1,000");
    EdtVlrUntr = Campo("EdtVlrUntr", GrpBxProdutos, Fonte(kFonteCampo, true));
    Numerico(EdtVlrUntr);
    EdtVlrUntr->setMaximumWidth(Escalar(170));
    // Stands until AjustarDecimaisPreco rewrites it with the configured decimals. If the printer
    // cannot be activated at the first show, that step is skipped and the two decimals stay.
    EdtVlrUntr->setText("0,00");

    grade->addWidget(
        RotuloDe("CPF ou CNPJ (F2)", EdtCPFCNPJClie, GrpBxProdutos, Fonte(kFonteRotulo, true)), 0,
        0);
    grade->addWidget(EdtCPFCNPJClie, 1, 0);
    // Spans the caption row and the field row, as the two options stand one above the other.
    grade->addWidget(GrpBxTipoPreco, 0, 1, 2, 1);
    grade->addWidget(RotuloDe("CÓDIGO (F3)", EdtCodgItem, GrpBxProdutos, Fonte(kFonteRotulo, true)),
                     0, 2);
    grade->addWidget(EdtCodgItem, 1, 2);
    grade->addWidget(RotuloDe("UNID.", EdtUnidade, GrpBxProdutos, Fonte(kFonteRotulo, true)), 0, 3);
    grade->addWidget(EdtUnidade, 1, 3);
    grade->addWidget(RotuloDe("QTDE.", EdtQtde, GrpBxProdutos, Fonte(kFonteRotulo, true)), 0, 4);
    grade->addWidget(EdtQtde, 1, 4);
    grade->addWidget(RotuloDe("VLR. UNIT.", EdtVlrUntr, GrpBxProdutos, Fonte(kFonteRotulo, true)),
                     0, 5);
    grade->addWidget(EdtVlrUntr, 1, 5);
    // The code column is the only one with a stretch factor, so it takes the width left over by
    // the others.
    grade->setColumnStretch(2, 1);

    LbelCliente = new QLabel("- - -", GrpBxProdutos);
    LbelCliente->setObjectName("LbelCliente");
    LbelCliente->setFont(Fonte(12, true));
    LbelCliente->setStyleSheet(estilos::kNomeCliente);
    LbelProduto = new QLabel("- - -", GrpBxProdutos);
    LbelProduto->setObjectName("LbelProduto");
    LbelProduto->setFont(Fonte(16, true));
    LbelProduto->setStyleSheet(estilos::kNomeProduto);
    // Starts under the code field and spans columns 2 to 5, leaving the first two to the client's
    // name.
    grade->addWidget(LbelCliente, 2, 0, 1, 2);
    grade->addWidget(LbelProduto, 2, 2, 1, 4);

    PnlCentral->layout()->addWidget(GrpBxProdutos);
}

// Builds seven separate lists side by side and ties them together, so that row n of each one
// belongs to the same item. Scrolling and selection are passed on by signals; the lists share no
// model.
void TFrmZorvECF::CriarListas(QWidget* pai) {
    auto* grade = new QGridLayout;
    grade->setHorizontalSpacing(0);
    grade->setVerticalSpacing(0);
    // Addresses of the members, so that the loop can fill them in. A change in the order of
    // kColunas has to be repeated here, or a list would end up under another column's header.
    QListWidget** listas[] = {&LstBxCodg,    &LstBxDesc,    &LstBxUnid, &LstBxQtde,
                              &LstBxVlrUntr, &LstBxVlrTotl, &LstBxAliq};
    for (int i = 0; i < static_cast<int>(std::size(kColunas)); ++i) {
        const Coluna& coluna = kColunas[i];
        auto* cabecalho = new QLabel(QString::fromUtf8(coluna.cabecalho), pai);
        cabecalho->setFont(Fonte(11, true));
        cabecalho->setAlignment((coluna.direita ? Qt::AlignRight : Qt::AlignLeft) |
                                Qt::AlignVCenter);
        cabecalho->setStyleSheet(estilos::kCabecalhoLista);
        grade->addWidget(cabecalho, 0, i);

        auto* lista = new QListWidget(pai);
        lista->setObjectName(coluna.nome);
        lista->setFont(Fonte(kFonteLista));
        lista->setAccessibleName(QString::fromUtf8(coluna.cabecalho));
        // The description list is the grid's one tab stop: the arrows choose the row F7
        // removes. The others follow it.
        lista->setFocusPolicy(coluna.nome == std::string_view("LstBxDesc") ? Qt::StrongFocus
                                                                           : Qt::ClickFocus);
        lista->setFrameShape(QFrame::NoFrame);
        lista->setAlternatingRowColors(true);
        // Every list has the same font and equal row heights, so one scroll position shows the
        // same items in all seven.
        lista->setUniformItemSizes(true);
        lista->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Only the last list, index 6, may show a vertical bar; it serves the whole grid. The
        // hidden bars still keep a position and still signal its changes.
        lista->setVerticalScrollBarPolicy(i + 1 < static_cast<int>(std::size(kColunas))
                                              ? Qt::ScrollBarAlwaysOff
                                              : Qt::ScrollBarAsNeeded);
        lista->setStyleSheet(estilos::kListaItens);
        grade->addWidget(lista, 1, i);
        grade->setColumnStretch(i, coluna.largura);
        *listas[i] = lista;
    }
    // The seven lists scroll and select as one table.
    QListWidget* todas[] = {LstBxCodg,    LstBxDesc,    LstBxUnid, LstBxQtde,
                            LstBxVlrUntr, LstBxVlrTotl, LstBxAliq};
    for (QListWidget* lista : todas) {
        // The array is captured by copy because the lambda outlives this method. Setting a bar to
        // the value it already has sends no signal, which ends the round of mutual updates. The
        // lists need equal row counts: a shorter one would clamp the value and pass its smaller
        // one back to the others.
        connect(lista->verticalScrollBar(), &QScrollBar::valueChanged, this, [todas](int valor) {
            for (QListWidget* outra : todas) outra->verticalScrollBar()->setValue(valor);
        });
        // Any of the seven lists can start a selection. The row is -1 when a list loses its
        // current item, for instance when it is cleared.
        connect(lista, &QListWidget::currentRowChanged, this,
                [this](int linha) { SelecionarLinha(linha); });
    }
    auto* moldura = new QFrame(pai);
    moldura->setFrameShape(QFrame::Box);
    moldura->setStyleSheet(estilos::kMolduraItens);
    moldura->setObjectName("MolduraItens");
    // The headers and lists were created as children of the panel; installing the grid makes them
    // children of the frame.
    moldura->setLayout(grade);
    // The cast is unchecked, so the parent must have the vertical layout made in CriarControles.
    // The stretch of 1 gives the spare height to the items, as the other parts are added with
    // none.
    static_cast<QVBoxLayout*>(pai->layout())->addWidget(moldura, 1);

    auto* linha = new QHBoxLayout;
    LbelContRegistros = new QLabel(pai);
    LbelContRegistros->setObjectName("LbelContRegistros");
    LbelContRegistros->setFont(Fonte(11, true));
    EdtParaContarRegistros = new QLineEdit(pai);
    EdtParaContarRegistros->setObjectName("EdtParaContarRegistros");
    EdtParaContarRegistros->setVisible(false);
    // textChanged also fires when the program sets the text, but not when the new text equals the
    // old. FormShow calls the same method directly, so the first count does not depend on a
    // change.
    connect(EdtParaContarRegistros, &QLineEdit::textChanged, this,
            [this] { EdtParaContarRegistrosChange(); });
    CkBxExibirMsg = new QCheckBox("Exibir msg a cada item impresso", pai);
    CkBxExibirMsg->setObjectName("CkBxExibirMsg");
    CkBxExibirMsg->setFocusPolicy(Qt::ClickFocus);
    linha->addWidget(LbelContRegistros);
    linha->addStretch();
    linha->addWidget(CkBxExibirMsg);
    static_cast<QVBoxLayout*>(pai->layout())->addLayout(linha);
}

// Builds the closing row: six captioned values, then the two buttons. Total and net value are
// shown only; discount, amount paid and payment form are for the operator.
void TFrmZorvECF::CriarFechamento(QWidget* pai) {
    GrpBxFechamento = new QGroupBox(" FECHAMENTO ", pai);
    GrpBxFechamento->setObjectName("GrpBxFechamento");
    GrpBxFechamento->setFont(Fonte(12, true));
    auto* grade = new QGridLayout(GrpBxFechamento);
    grade->setHorizontalSpacing(12);
    grade->setVerticalSpacing(2);

    auto dinheiro = [&](const char* nome, bool editavel) {
        QLineEdit* edit = Campo(nome, GrpBxFechamento, Fonte(kFonteTotal, true));
        Numerico(edit);
        edit->setText("0,00");
        edit->setMinimumHeight(Escalar(44));
        // A calculated field cannot be edited and Tab passes over it, but a click still gives it
        // the focus, so its text can be selected and copied.
        if (!editavel) {
            edit->setReadOnly(true);
            edit->setFocusPolicy(Qt::ClickFocus);
            edit->setStyleSheet(estilos::kValorCalculado);
        }
        return edit;
    };
    EdtTotlGerl = dinheiro("EdtTotlGerl", false);
    EdtDesconto = dinheiro("EdtDesconto", true);
    EdtVlrLiqd = dinheiro("EdtVlrLiqd", false);
    // Replaces the style that the lambda has just set for calculated fields, so it must come after
    // that call.
    EdtVlrLiqd->setStyleSheet(estilos::kValorLiquido);
    EdtVlrPago = dinheiro("EdtVlrPago", true);

    CmbBxFormaPgto = new QComboBox(GrpBxFechamento);
    CmbBxFormaPgto->setObjectName("CmbBxFormaPgto");
    CmbBxFormaPgto->setEditable(true);  // its text stays apart from the list, as typed or picked
    CmbBxFormaPgto->setFont(Fonte(14, true));
    CmbBxFormaPgto->setMinimumHeight(Escalar(44));
    CmbBxFormaPgto->setMinimumWidth(Escalar(240));
    // These entries serve until CarregarListaFormasPagamento replaces them, and remain if the
    // first show stops earlier at the printer or the pending sale.
    for (const std::string& entry : FormasPagamentoPadrao()) CmbBxFormaPgto->addItem(Q(entry));
    CmbBxFormaPgto->setEditText(Q(kFormasPagamentoPadrao[0]));
    // The inner edit is a widget of its own with its own accessible name; RotuloDe below names
    // only the combo box.
    CmbBxFormaPgto->lineEdit()->setAccessibleName(QString::fromUtf8("FORMA PGTº"));

    // The change to give back, large, as counter staff read it from a distance.
    LbelTroco = new QLabel("0,00", GrpBxFechamento);
    LbelTroco->setObjectName("LbelTroco");
    LbelTroco->setAccessibleName("TROCO");
    LbelTroco->setFont(Fonte(24, true));
    LbelTroco->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    LbelTroco->setMinimumHeight(Escalar(44));
    LbelTroco->setStyleSheet(estilos::kTroco);

    // The order of the pairs is the order of the columns. The controls must all be created by now,
    // because their pointers are copied into the array.
    const std::pair<const char*, QWidget*> valores[] = {
        {"TOTAL GERAL", EdtTotlGerl},   {"DESCONTO", EdtDesconto},
        {"VLR LIQUIDO", EdtVlrLiqd},    {"VLR PAGO À VISTA", EdtVlrPago},
        {"FORMA PGTº", CmbBxFormaPgto}, {"TROCO", LbelTroco},
    };
    int coluna = 0;
    for (const auto& [titulo, controle] : valores) {
        grade->addWidget(
            RotuloDe(QString::fromUtf8(titulo), controle, GrpBxFechamento, Fonte(11, true)), 0,
            coluna);
        grade->addWidget(controle, 1, coluna);
        grade->setColumnStretch(coluna, 1);
        ++coluna;
    }

    BitBtnImprimeCupom = new QPushButton("&IMPRIMIR", GrpBxFechamento);
    BitBtnImprimeCupom->setObjectName("BitBtnImprimeCupom");
    BitBtnImprimeCupom->setToolTip("Salva os dados digitados na tela");
    BitBtnImprimeCupom->setFont(Fonte(14, true));
    BitBtnImprimeCupom->setMinimumSize(Escalar(160), Escalar(44));
    BitBtnImprimeCupom->setStyleSheet(estilos::kBotaoImprimir);
    BitBtnCancelar = new QPushButton("&cancelar", GrpBxFechamento);
    BitBtnCancelar->setObjectName("BitBtnCancelar");
    BitBtnCancelar->setToolTip("Cancela os dados");
    BitBtnCancelar->setFont(Fonte(12, true));
    BitBtnCancelar->setMinimumSize(Escalar(120), Escalar(44));
    BitBtnCancelar->setStyleSheet(estilos::kBotaoCancelar);
    // After the loop coluna is 6, so the buttons take columns 6 and 7. They get no stretch factor:
    // extra width goes to the six values.
    grade->addWidget(BitBtnImprimeCupom, 1, coluna++);
    grade->addWidget(BitBtnCancelar, 1, coluna);

    static_cast<QVBoxLayout*>(pai->layout())->addWidget(GrpBxFechamento);
}

// Builds the help line and the footer, then starts the window's two timers. It already reads the
// clock and the services, so the constructor must have set both references before CriarControles
// runs.
void TFrmZorvECF::CriarRodape(QWidget* pai) {
    LbelAjuda = new QLabel(TextoAjudaTeclas(AjudaTeclas::Inicio), pai);
    LbelAjuda->setObjectName("LbelAjuda");
    LbelAjuda->setFont(Fonte(12, true));
    LbelAjuda->setStyleSheet(estilos::kLinhaAjuda);
    static_cast<QVBoxLayout*>(pai->layout())->addWidget(LbelAjuda);

    auto* rodape = new QHBoxLayout;
    ImgLogo = new QLabel(pai);
    ImgLogo->setObjectName("ImgLogo");
    ImgLogo->setFixedSize(Escalar(200), Escalar(60));
    // The picture is stretched to the fixed size without keeping its proportions, so a logo file
    // is best drawn at 10 to 3, like 200x60.
    ImgLogo->setScaledContents(true);
    ImgLogo->setPixmap(BuiltInLogo());

    LbelGaveta = new QLabel("F6= Abre Gaveta", pai);
    LbelGaveta->setObjectName("LbelGaveta");
    LbelGaveta->setFont(Fonte(10, true));
    LbelConexaoImpressora = new QLabel(kImpressoraDesconectada, pai);
    LbelConexaoImpressora->setObjectName("LbelConexaoImpressora");
    LbelConexaoImpressora->setFont(Fonte(10, true));
    LbelServidor = new QLabel(pai);
    LbelServidor->setObjectName("LbelServidor");
    LbelServidor->setFont(Fonte(10, true));
    LbelRelogio = new QLabel(pai);
    LbelRelogio->setObjectName("LbelRelogio");
    LbelRelogio->setFont(Fonte(14, true));
    LbelVersao = new QLabel("Cód. 15.10", pai);
    LbelVersao->setObjectName("LbelVersao");
    LbelEmpresa = new QLabel(pai);
    LbelEmpresa->setObjectName("LbelEmpresa");
    LbelEmpresa->setFont(Fonte(12, true));
    // With the stretch given to this label below, the company name ends at the right edge. It is
    // empty until AtualizarTituloEmpresa runs.
    LbelEmpresa->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto* centro = new QVBoxLayout;
    centro->addWidget(LbelGaveta);
    centro->addWidget(LbelConexaoImpressora);
    centro->addWidget(LbelServidor);
    rodape->addWidget(ImgLogo);
    rodape->addSpacing(16);
    rodape->addLayout(centro);
    rodape->addStretch();
    rodape->addWidget(LbelRelogio);
    rodape->addSpacing(16);
    rodape->addWidget(LbelVersao);
    rodape->addSpacing(16);
    rodape->addWidget(LbelEmpresa, 1);
    static_cast<QVBoxLayout*>(pai->layout())->addLayout(rodape);

    auto* relogio = new QTimer(this);
    // Runs on the window's thread every second, so a slow SituacaoServidor would hold up the sale
    // screen. The services pointer is looked up anew at each tick; without services the server
    // label is blank.
    auto mostrarHora = [this] {
        LbelRelogio->setText(Q(TimeToStr(relogio_.Now())));
        LbelServidor->setText(contexto_.Servicos ? Q(contexto_.Servicos->SituacaoServidor())
                                                 : QString());
    };
    connect(relogio, &QTimer::timeout, this, mostrarHora);
    // The timer first fires after a full second; this call fills both labels before the window
    // appears.
    mostrarHora();
    relogio->start(1000);
    // The sales kept while the server was away go as soon as it answers again.
    auto envio = new QTimer(this);
    // The window is both the timer's parent and the connection's context, so no tick can reach it
    // once it is destroyed. The call runs on the window's thread, like the clock's.
    connect(envio, &QTimer::timeout, this, [this] {
        if (contexto_.Servicos) contexto_.Servicos->EnviarVendasAguardando();
    });
    // The first attempt comes 30 seconds after creation, not at once, and the timer goes on
    // repeating whatever the outcome of the last one.
    envio->start(kMsEnvioVendasAguardando);
}

}  // namespace zorv
