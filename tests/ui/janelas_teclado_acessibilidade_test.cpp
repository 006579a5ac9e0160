// Every window as a screen reader and the keyboard meet it: each control named by its visible
// label or its purpose (grids by their caption), and no mnemonic used twice in one window.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTimer>
#include <functional>
#include <map>

#include "frm_zorvecf_fixture.h"
#include "ui/bema_cons_aliq.h"
#include "ui/frm_aguarde.h"
#include "ui/frm_backup.h"
#include "ui/frm_cad_clientes_rapido.h"
#include "ui/frm_cfg_email.h"
#include "ui/frm_config.h"
#include "ui/frm_pesquisa_produtos.h"
#include "ui/frm_precos.h"
#include "ui/frm_ultm_red_z.h"
#include "ui/menu_manutencao.h"

namespace zorv::test {
namespace {

// Climbs from the parent of `w` towards `janela` and stops at the first ancestor that passes the
// test. Neither `w` nor `janela` is tested, so a grid does not count as lying inside itself.
bool Dentro(QWidget* w, QWidget* janela, const std::function<bool(QWidget*)>& teste) {
    for (QWidget* p = w->parentWidget(); p && p != janela; p = p->parentWidget())
        if (teste(p)) return true;
    return false;
}

// The controls a person works with: fields, boxes, buttons, lists and grids, as found by
// Tab or by a screen reader. The parts of a combo box or a grid belong to it, except the
// text field of an editable combo box.
std::vector<QWidget*> Controles(QWidget& janela) {
    std::vector<QWidget*> controles;
    for (QWidget* w : janela.findChildren<QWidget*>()) {
        const bool controle = qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) ||
                              qobject_cast<QAbstractItemView*>(w) || qobject_cast<QComboBox*>(w) ||
                              qobject_cast<QAbstractSpinBox*>(w) ||
                              qobject_cast<QPlainTextEdit*>(w);
        // `isVisibleTo` asks whether the control would appear if the window were shown. Most
        // windows here are created but never shown, and `isVisible` would drop all their controls.
        if (!controle || !w->isVisibleTo(&janela)) continue;
        // Drops what a grid builds for itself, such as a cell editor or a corner button, while the
        // grid stays in the list.
        if (Dentro(w, &janela, [](QWidget* p) { return qobject_cast<QAbstractItemView*>(p); }))
            continue;
        // A spin box holds a line edit of its own, which would otherwise be listed as a second
        // control.
        if (Dentro(w, &janela, [](QWidget* p) { return qobject_cast<QAbstractSpinBox*>(p); }))
            continue;
        auto* combo = qobject_cast<QComboBox*>(w->parentWidget());
        // Anything below a combo box is dropped unless it is a direct child and the combo's own
        // line edit. For a combo that is not editable `lineEdit()` is null, so nothing inside it
        // passes.
        if (Dentro(w, &janela, [](QWidget* p) { return qobject_cast<QComboBox*>(p); }) &&
            !(combo && combo->lineEdit() == w))
            continue;
        controles.push_back(w);
    }
    return controles;
}

// Controls whose accessible name is empty or has no letter ("|<", "✓").
std::vector<std::string> SemNome(QWidget& janela) {
    std::vector<std::string> sem;
    for (QWidget* w : Controles(janela)) {
        QAccessibleInterface* acesso = QAccessible::queryAccessibleInterface(w);
        // A control without an accessible interface gets an empty name and is therefore reported,
        // not skipped.
        const QString nome = acesso ? acesso->text(QAccessible::Name) : QString();
        bool letra = false;
        // Digits and signs do not count: "|<" fails, while "F6" passes through its F.
        for (QChar c : nome) letra = letra || c.isLetter();
        // Each entry reads objectName(class)=name, so a failed comparison tells which control to
        // look for.
        if (!letra)
            sem.push_back(w->objectName().toStdString() + "(" + w->metaObject()->className() +
                          ")=" + nome.toStdString());
    }
    return sem;
}

// Letters marked with "&" used more than once among the window's buttons and labels.
std::vector<std::string> MnemonicosRepetidos(QWidget& janela) {
    // Maps each letter, in lower case, to the texts that mark it; "&Salvar" and "&sair" both land
    // under s.
    std::map<QChar, QStringList> usos;
    auto anotar = [&](const QString& texto) {
        // Stopping one short of the end keeps `i + 1` in range and ignores a lone "&" at the end.
        for (int i = 0; i + 1 < texto.size(); ++i) {
            if (texto[i] != '&') continue;
            // "&&" is Qt's way to show a plain ampersand. Both characters are passed over, so
            // "A&&B &C" records only c.
            if (texto[i + 1] == '&') {
                ++i;
                continue;
            }
            usos[texto[i + 1].toLower()] << texto;
        }
    };
    for (QAbstractButton* b : janela.findChildren<QAbstractButton*>())
        if (b->isVisibleTo(&janela)) anotar(b->text());
    // A label's mnemonic works only through its buddy, so labels without one are left out. Unlike
    // the buttons, labels are taken whether visible or not.
    for (QLabel* l : janela.findChildren<QLabel*>())
        if (l->buddy()) anotar(l->text());
    std::vector<std::string> repetidos;
    for (const auto& [letra, textos] : usos)
        if (textos.size() > 1) repetidos.push_back(textos.join(" / ").toStdString());
    return repetidos;
}

class JanelasTecladoTest : public SaleScreenTest {};

TEST_F(JanelasTecladoTest, EveryControlOfEveryWindowIsNamedAndNoMnemonicRepeats) {
    // Must come before the table is used: `w` is the sale window itself and also supplies settings
    // to the product search.
    Open();
    TMainSettings settings;
    struct Janela {
        const char* nome;
        // Creation is deferred to the loop, so each window is built just before its check and
        // destroyed before the next one.
        std::function<std::unique_ptr<QWidget>()> criar;
    };
    const Janela janelas[] = {
        {"FrmZorvECF", [&] { return std::unique_ptr<QWidget>(); }},
        {"FrmConfig", [&] { return std::make_unique<TFrmConfig>(settings, ui_); }},
        {"FrmPesquisaProdutos",
         [&] {
             return std::make_unique<TFrmPesquisaProdutos>(
                 *dm_, ui_, TestMonotonicClock(), w->Settings, w->FormatoPreco(), w->Aliquotas);
         }},
        {"FrmPrecos",
         [&] { return std::make_unique<TFrmPrecos>(*dm_, ui_, TestMonotonicClock()); }},
        {"FrmCfgEmail", [&] { return std::make_unique<TFrmCfgEmail>(ui_); }},
        {"FrmCadClientesRapido",
         [&] { return std::make_unique<TFrmCadClientesRapido>(*dm_, ui_, "52998224725"); }},
        {"FrmUltmRedZ", [&] { return std::make_unique<TFrmUltmRedZ>(fisc_, ui_); }},
        {"Bema_ConsAliq", [&] { return std::make_unique<TBema_ConsAliq>(fisc_, ui_); }},
        {"FrmBackup", [&] { return std::make_unique<TFrmBackup>(); }},
        {"FrmAguarde", [&] { return std::make_unique<TFrmAguarde>(); }},
    };
    for (const Janela& j : janelas) {
        std::unique_ptr<QWidget> criada = j.criar();
        // An empty pointer from the first entry stands for the sale window that `Open` has already
        // made.
        QWidget& janela = criada ? *criada : *w;
        // Comparing with an empty list, instead of testing for emptiness, prints the offending
        // entries on failure.
        EXPECT_EQ(SemNome(janela), std::vector<std::string>{}) << j.nome;
        EXPECT_EQ(MnemonicosRepetidos(janela), std::vector<std::string>{}) << j.nome;
    }
}

TEST_F(JanelasTecladoTest, ItemGridTakesTheFocusAndF7RemovesTheRowChosenWithTheArrows) {
    for (const char* codigo : {"1", "2", "3"})
        AddProduct(codigo, "ITEM " + std::string(codigo), "UN", 1);
    Open();
    for (const char* codigo : {"1", "2", "3"}) Sell(codigo);
    FocusOn("BitBtnCancelar");
    Press(Qt::Key_Tab);
    // The keys that follow go to whatever has the focus, so the test must stop if that is not the
    // grid.
    ASSERT_EQ(FocusedName(), "LstBxDesc");
    // Home selects the first row whatever was selected before, and Down moves to the second, ITEM
    // 2.
    Press(Qt::Key_Home);
    Press(Qt::Key_Down);
    Press(Qt::Key_F7);
    EXPECT_EQ(List("LstBxDesc"), (QStringList{"ITEM 1", "ITEM 3"}));
    // Descriptions and codes are separate lists, so both are checked to have lost the same row.
    // The total falls from 3 x 1,00 to 2,00.
    EXPECT_EQ(List("LstBxCodg"), (QStringList{"1", "3"}));
    EXPECT_EQ(Text("EdtTotlGerl"), "2,00");
}

TEST_F(JanelasTecladoTest, SettingsMenuOpensFromTheKeyboardAndEmailIsAButton) {
    TMainSettings settings;
    TFrmConfig config(settings, ui_);
    int emails = 0;
    config.AbrirConfigEmail = [&] { ++emails; };
    config.show();
    Activate(&config);
    auto* email = config.findChild<QAbstractButton*>("LbelConfigurarEmail");
    ASSERT_NE(email, nullptr);
    // The policy is a set of flags; only the Tab bit matters here.
    EXPECT_NE(email->focusPolicy() & Qt::TabFocus, 0);
    email->click();
    EXPECT_EQ(emails, 1);

    // Shift+F10, and the menu key, which the window system turns into a keyboard request for
    // the context menu of the focused field.
    for (int vez = 0; vez < 2; ++vez) {
        QStringList itens;
        // Queued before the key is sent, because an open menu holds the call in its own event
        // loop. The timer fires inside that loop, reads the entries and closes the menu, which
        // lets the call return.
        QTimer::singleShot(0, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            // With no menu open `itens` stays empty and the check below fails.
            if (!menu) return;
            for (QAction* a : menu->actions()) itens << a->text();
            menu->close();
        });
        // Looked up again on each pass, with the window itself as target when nothing has the
        // focus.
        QWidget* alvo = QApplication::focusWidget() ? QApplication::focusWidget() : &config;
        if (vez == 0) {
            QTest::keyClick(alvo, Qt::Key_F10, Qt::ShiftModifier);
        } else {
            QContextMenuEvent pedido(QContextMenuEvent::Keyboard, QPoint(0, 0),
                                     alvo->mapToGlobal(QPoint(0, 0)));
            QApplication::sendEvent(alvo, &pedido);
        }
        EXPECT_TRUE(itens.contains("Fechar Janela")) << vez;
    }
}

}  // namespace
}  // namespace zorv::test
