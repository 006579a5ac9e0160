/*
 * Drives real Qt dialogs with no operator present. A call that opens a modal window blocks, so a
 * test first arms WhenModal with a callback and then makes the call; the callback runs inside the
 * dialog's event loop, reads and answers it, and the blocked call returns. Locals captured by
 * reference are therefore filled before the checks that follow. The later tests cover what lasts
 * beyond one call: the cursor, the clipboard, the main window and the wait windows. A pointer to a
 * local widget is set back to null before the widget goes out of scope.
 */
#include "app/qt_ui_services.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <stdexcept>

#include "app/wait_window.h"
#include "support/scratch_dir.h"
#include "ui/frm_aguarde.h"

namespace zorv {
namespace {

// Runs `action` on the next modal window as soon as it is up; a window still open two
// seconds later is closed, so a failing test cannot hang.
void WhenModal(std::function<void(QWidget*)> action) {
    // On the heap because it must outlive this function: the caller opens the dialog only after
    // WhenModal has returned.
    auto* timer = new QTimer;
    auto ticks = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, ticks, action] {
        QWidget* modal = QApplication::activeModalWidget();
        // Only ticks without a modal window are counted. At 10 ms each, the 200th such tick gives
        // up after about two seconds, and the action is then not run.
        if (!modal && ++*ticks < 200) return;
        // Stopped before the action runs, so a further tick cannot run it a second time on the
        // same window. deleteLater is needed because this code is running in the timer's own
        // signal.
        timer->stop();
        timer->deleteLater();
        if (!modal) return;
        // Turns null when the dialog is destroyed, so the late check does nothing if the dialog
        // was answered in time.
        QPointer<QWidget> guard(modal);
        QTimer::singleShot(2000, [guard] {
            if (guard && guard->isVisible()) guard->close();
        });
        action(modal);
    });
    timer->start(10);
}

// Sorted because the order of the buttons in a box is not what is tested; the expected lists must
// be written in sorted order too, such as "Cancelar", "Não", "Sim".
QStringList ButtonTexts(QMessageBox* box) {
    QStringList texts;
    for (QAbstractButton* b : box->buttons()) texts << QString(b->text()).remove('&');
    texts.sort();
    return texts;
}

// A text that matches no button clicks nothing; the box then stays up until the time limit of
// WhenModal closes it.
void Click(QMessageBox* box, const QString& text) {
    for (QAbstractButton* b : box->buttons())
        if (QString(b->text()).remove('&') == text) b->click();
}

class QtUIServicesTest : public ::testing::Test {
  protected:
    // GoogleTest builds a new fixture for each test, so no window or cursor state kept in this
    // object passes from one test to the next.
    QtUIServices services;
};

TEST_F(QtUIServicesTest, MessageBoxButtonsArePortugueseAndAnswerByButton) {
    struct Case {
        MsgButtons buttons;
        QStringList texts;
        QString click;
        MsgAnswer answer;
    };
    const Case cases[] = {
        {MsgButtons::OK, {"OK"}, "OK", MsgAnswer::OK},
        {MsgButtons::OKCancel, {"Cancelar", "OK"}, "Cancelar", MsgAnswer::Cancel},
        {MsgButtons::YesNo, {"Não", "Sim"}, "Sim", MsgAnswer::Yes},
        {MsgButtons::YesNo, {"Não", "Sim"}, "Não", MsgAnswer::No},
        {MsgButtons::YesCancel, {"Cancelar", "Sim"}, "Sim", MsgAnswer::Yes},
        {MsgButtons::YesNoCancel, {"Cancelar", "Não", "Sim"}, "Não", MsgAnswer::No},
    };
    for (const Case& c : cases) {
        QStringList seen;
        WhenModal([&](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            // A failed ASSERT leaves only this callback, not the test. The box stays open and the
            // two-second limit of WhenModal lets the blocked call return.
            ASSERT_NE(box, nullptr);
            seen = ButtonTexts(box);
            Click(box, c.click);
        });
        EXPECT_EQ(services.MessageBox("Confirma?", MsgIcon::Confirmation, c.buttons, ""), c.answer)
            << c.click.toStdString();
        EXPECT_EQ(seen, c.texts);
    }
}

TEST_F(QtUIServicesTest, EnterPressesTheDefaultButtonAndEveryButtonHasAMnemonic) {
    struct Case {
        MsgButtons buttons;
        // The button Enter must press; without a value the YesNo case expects Yes.
        std::optional<MsgAnswer> padrao;
        MsgAnswer answer;
    };
    const Case cases[] = {
        {MsgButtons::YesNo, MsgAnswer::No, MsgAnswer::No},
        {MsgButtons::YesNoCancel, MsgAnswer::No, MsgAnswer::No},
        {MsgButtons::YesCancel, MsgAnswer::Cancel, MsgAnswer::Cancel},
        {MsgButtons::YesNo, std::nullopt, MsgAnswer::Yes},
    };
    for (const Case& c : cases) {
        QStringList shortcuts;
        WhenModal([&](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            ASSERT_NE(box, nullptr);
            // The first character must be the mark itself: "&Sim" passes, while "S&im" would give
            // "S" and fail.
            for (QAbstractButton* b : box->buttons()) shortcuts << b->text().left(1);
            // Sent to the box and not to a button, so the dialog's default button is the one that
            // answers.
            QTest::keyClick(box, Qt::Key_Return);
        });
        EXPECT_EQ(services.MessageBox("Apagar?", MsgIcon::Confirmation, c.buttons, "", c.padrao),
                  c.answer);
        for (const QString& s : shortcuts) EXPECT_EQ(s, "&");
    }
}

TEST_F(QtUIServicesTest, ClosingAMessageBoxAnswersCancelElseNoElseOK) {
    struct Case {
        MsgButtons buttons;
        MsgAnswer answer;
    };
    for (Case c : {Case{MsgButtons::OK, MsgAnswer::OK}, Case{MsgButtons::YesNo, MsgAnswer::No},
                   Case{MsgButtons::YesCancel, MsgAnswer::Cancel},
                   Case{MsgButtons::YesNoCancel, MsgAnswer::Cancel},
                   Case{MsgButtons::OKCancel, MsgAnswer::Cancel}}) {
        // Escape makes Qt press the box's escape button, as closing the window does. YesNo has no
        // Cancel, so No answers; a lone OK answers for itself.
        WhenModal([](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); });
        EXPECT_EQ(services.MessageBox("Texto", MsgIcon::Warning, c.buttons, ""), c.answer);
    }
}

TEST_F(QtUIServicesTest, MessageBoxShowsIconTextAndCaption) {
    struct Case {
        MsgIcon icon;
        std::string caption;
        QMessageBox::Icon boxIcon;
        QString title;
    };
    // An empty caption gives the title that belongs to the icon; a given one replaces it, so the
    // Error icon shows "Erro" in one case and "Impressora" in the other.
    const Case cases[] = {
        {MsgIcon::Information, "", QMessageBox::Information, "Informação"},
        {MsgIcon::Warning, "", QMessageBox::Warning, "Aviso"},
        {MsgIcon::Error, "", QMessageBox::Critical, "Erro"},
        {MsgIcon::Confirmation, "", QMessageBox::Question, "Confirmação"},
        {MsgIcon::Error, "Impressora", QMessageBox::Critical, "Impressora"},
    };
    for (const Case& c : cases) {
        // NoIcon is expected by none of the cases, so a callback that never ran cannot pass.
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QString title, text;
        WhenModal([&](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            icon = box->icon();
            title = box->windowTitle();
            text = box->text();
            box->buttons().front()->click();
        });
        services.MessageBox("Produto não encontrado.", c.icon, MsgButtons::OK, c.caption);
        EXPECT_EQ(icon, c.boxIcon);
        EXPECT_EQ(title, c.title);
        EXPECT_EQ(text, "Produto não encontrado.");
    }
}

// The program's texts break lines with CR LF or with CR alone: each is one line break.
TEST_F(QtUIServicesTest, MessageBoxTurnsEveryLineBreakIntoANewLine) {
    QString text;
    WhenModal([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        text = box->text();
        box->buttons().front()->click();
    });
    services.MessageBox("FIM DE PAPEL\r\rA venda continua.\r\nImprima de novo.",
                        MsgIcon::Information, MsgButtons::OK, "");
    // The two CRs become two line breaks, which leaves an empty line, while the CR LF pair becomes
    // a single one.
    EXPECT_EQ(text, "FIM DE PAPEL\n\nA venda continua.\nImprima de novo.");
}

TEST_F(QtUIServicesTest, InputBoxReturnsTypedTextOrTheProposedOneWhenCancelled) {
    QString caption, prompt, proposed;
    WhenModal([&](QWidget* w) {
        auto* dialog = qobject_cast<QInputDialog*>(w);
        caption = dialog->windowTitle();
        prompt = dialog->labelText();
        proposed = dialog->textValue();
        dialog->setTextValue("Maria");
        static_cast<QDialog*>(dialog)->accept();
    });
    EXPECT_EQ(services.InputBox("Confirme seu nome", "Entre com o nome do usuário:", "João"),
              "Maria");
    EXPECT_EQ(caption, "Confirme seu nome");
    EXPECT_EQ(prompt, "Entre com o nome do usuário:");
    EXPECT_EQ(proposed, "João");

    // The text is changed before the refusal to show that typed text is dropped: the answer is the
    // proposed "João", not "Maria".
    WhenModal([](QWidget* w) {
        auto* dialog = qobject_cast<QInputDialog*>(w);
        dialog->setTextValue("Maria");
        dialog->reject();
    });
    EXPECT_EQ(services.InputBox("Confirme seu nome", "Entre com o nome do usuário:", "João"),
              "João");

    // InputQuery takes the value by reference and tells cancelling by its result, so the value
    // must come back unchanged.
    std::string value = "01/11/2026";
    WhenModal([](QWidget* w) { qobject_cast<QInputDialog*>(w)->reject(); });
    EXPECT_FALSE(services.InputQuery("Período", "Informe a data inicial:", value));
    EXPECT_EQ(value, "01/11/2026");
}

TEST_F(QtUIServicesTest, InputDialogButtonsArePortuguese) {
    QString ok, cancel;
    WhenModal([&](QWidget* w) {
        auto* dialog = qobject_cast<QInputDialog*>(w);
        ok = dialog->okButtonText();
        cancel = dialog->cancelButtonText();
        dialog->reject();
    });
    services.InputBox("a", "b", "c");
    EXPECT_EQ(ok, "OK");
    EXPECT_EQ(cancel, "Cancelar");
}

TEST_F(QtUIServicesTest, FileDialogsStartInTheTranslatedFolderAndTellCancelling) {
    test::ScratchHome home;
    // Writing the file also provides the folder, which has to exist for the dialog to start in it.
    home.Write("Arquivos/Sintegra.txt", "75");
    const QString folder = QString::fromStdString(home.File("Arquivos"));

    QString title, directory;
    WhenModal([&](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(dialog, nullptr);
        title = dialog->windowTitle();
        directory = dialog->directory().absolutePath();
        // The name as typed by the operator (selectFile leaves a focused name field alone).
        auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(name, nullptr);
        name->setText("Sintegra.txt");
        // QFileDialog makes done protected, so the call goes through QDialog, where it is public;
        // being virtual, it still runs the QFileDialog version.
        static_cast<QDialog*>(dialog)->done(
            QDialog::Accepted);  // skips the dialog's own (asynchronous) file checks
    });
    // A Windows path from the settings must land in the scratch home: this one, trailing backslash
    // included, opens the Arquivos folder there.
    auto file = services.OpenFileDialog("Arquivo Sintegra", "Texto (*.txt)",
                                        "C:\\Zorv\\ZorvECF\\Arquivos\\");
    EXPECT_EQ(title, "Arquivo Sintegra");
    EXPECT_EQ(directory, folder);
    EXPECT_EQ(file, home.File("Arquivos/Sintegra.txt"));

    // Cancelling gives no value at all rather than an empty path, so a caller can tell the two
    // apart.
    WhenModal([](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); });
    EXPECT_EQ(services.OpenFileDialog("Arquivo Sintegra", "Texto (*.txt)", home.path()),
              std::nullopt);

    WhenModal([&](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(dialog, nullptr);
        directory = dialog->directory().absolutePath();
        static_cast<QDialog*>(dialog)->done(
            QDialog::Accepted);  // the folder it shows is the answer
    });
    auto chosen = services.BrowseFolder("Selecione o destino", "C:\\Zorv\\ZorvECF\\Arquivos");
    EXPECT_EQ(directory, folder);
    EXPECT_EQ(chosen, home.File("Arquivos"));

    WhenModal([](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); });
    EXPECT_EQ(services.BrowseFolder("Selecione o destino", home.path()), std::nullopt);
}

TEST_F(QtUIServicesTest, HourglassIsAStateNotAStack) {
    services.SetHourglass(true);
    // Qt keeps override cursors on a stack. If this second call pushed another one, the single
    // SetHourglass(false) below would leave the wait cursor up.
    services.SetHourglass(true);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    services.SetHourglass(false);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // Switching off once more, with nothing set, must be harmless.
    services.SetHourglass(false);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(QtUIServicesTest, ClipboardAndMainWindow) {
    services.SetClipboardText("/a/ZorvECF_1.txt\n/a/ZorvECF_2.txt");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "/a/ZorvECF_1.txt\n/a/ZorvECF_2.txt");

    EXPECT_FALSE(services.HasMainWindow());
    QWidget main;
    services.SetMainWindow(&main);
    EXPECT_TRUE(services.HasMainWindow());
    // `main` is destroyed at the end of this body, before the fixture's services, which must not
    // keep a pointer to it.
    services.SetMainWindow(nullptr);
}

TEST_F(QtUIServicesTest, PleaseWaitWindowShowsTheOperationAsCaption) {
    TFrmAguarde aguarde;
    services.SetPleaseWaitWindow(&aguarde);
    services.ShowPleaseWait("Enviando email...");
    EXPECT_TRUE(aguarde.isVisible());
    EXPECT_FALSE(aguarde.isModal());
    EXPECT_EQ(aguarde.windowTitle(), "Enviando email...");
    services.ClosePleaseWait();
    EXPECT_FALSE(aguarde.isVisible());
    services.SetPleaseWaitWindow(nullptr);
    // With no window registered the call must still return normally, so work that announces itself
    // can run without one.
    EXPECT_NO_THROW(services.ShowPleaseWait("Gerando arquivos CAT52..."));
}

TEST_F(QtUIServicesTest, WaitWindowStaysWhileItsProcedureRunsAndSendsKeys) {
    QWidget main;
    // A fixed place and size give the wait window something to centre on.
    main.setGeometry(100, 100, 600, 400);
    main.show();
    services.SetMainWindow(&main);
    std::vector<int> keys;
    // Set at the very end of the procedure, so it also tells that no ASSERT left it halfway.
    bool ran = false;
    services.RunInWaitWindow(
        [&] {
            TWaitWindow* window = services.WaitWindow();
            ASSERT_NE(window, nullptr);
            EXPECT_TRUE(window->isVisible());
            EXPECT_TRUE(window->windowFlags() & Qt::FramelessWindowHint);
            EXPECT_TRUE(window->windowFlags() & Qt::WindowStaysOnTopHint);
            EXPECT_FALSE(window->isModal());

            const std::string text = "Aguardando a resposta da Impressora: 5 segundos";
            services.PaintWaitWindow(text);
            QFontMetrics metrics(window->font());
            // The window fits its text: the width is the text's advance plus 20 pixels, the height
            // one line of the font plus 10.
            EXPECT_EQ(window->width(),
                      metrics.horizontalAdvance(QString::fromStdString(text)) + 20);
            EXPECT_EQ(window->height(), metrics.height() + 10);
            EXPECT_EQ(window->geometry().center().x(), main.frameGeometry().center().x());

            // The window paints a single line, so a line break in the text is replaced by a space.
            services.PaintWaitWindow("linha 1\nlinha 2");
            EXPECT_EQ(window->Text(), "linha 1 linha 2");

            EXPECT_FALSE(window->close());  // refused while the procedure runs
            EXPECT_TRUE(window->isVisible());

            QTest::keyClick(window, Qt::Key_Return);
            // The code comes from the typed text, not from the Qt key: Qt::Key_A is 65, but
            // without Shift the text is "a", so 97 is reported.
            QTest::keyClick(window, Qt::Key_A);
            QTest::keyClick(window, Qt::Key_Escape);
            ran = true;
        },
        false, [&](int key) { keys.push_back(key); });
    EXPECT_TRUE(ran);
    EXPECT_EQ(keys, (std::vector<int>{13, 'a', 27}));
    // The window exists only during the procedure; afterwards the pointer is null again.
    EXPECT_EQ(services.WaitWindow(), nullptr);
    services.SetMainWindow(nullptr);
}

TEST_F(QtUIServicesTest, ModalWaitWindowIsUpBeforeTheProcedureStarts) {
    bool visibleAndModal = false;
    services.RunInWaitWindow(
        [&] {
            TWaitWindow* window = services.WaitWindow();
            // Judged inside the procedure and kept as a bool, because the window is gone once
            // RunInWaitWindow returns.
            visibleAndModal =
                window && window->isVisible() && window->windowModality() == Qt::ApplicationModal;
        },
        true, nullptr);
    EXPECT_TRUE(visibleAndModal);
    EXPECT_EQ(services.WaitWindow(), nullptr);
}

TEST_F(QtUIServicesTest, FailureInsideTheWaitWindowPassesThroughAfterItCloses) {
    // The exception must reach the caller in both modes, and the window must be gone by then in
    // both.
    for (bool modal : {false, true}) {
        EXPECT_THROW(services.RunInWaitWindow(
                         [] { throw std::runtime_error("Impressora não está respondendo"); }, modal,
                         nullptr),
                     std::runtime_error);
        EXPECT_EQ(services.WaitWindow(), nullptr);
        // The next command gets a window again.
        bool ran = false;
        // A second run shows that the failure left no state behind that would stop the next
        // procedure from being called.
        services.RunInWaitWindow([&] { ran = true; }, modal, nullptr);
        EXPECT_TRUE(ran);
    }
}

TEST_F(QtUIServicesTest, PaintWithoutWaitWindowDoesNothing) {
    EXPECT_NO_THROW(services.PaintWaitWindow("nada"));
}

TEST(WaitWindowKeyCode, CharactersEnterAndEscape) {
    // Return and the keypad's Enter are different Qt keys but must give the same code, 13.
    EXPECT_EQ(WaitWindowKeyCode(Qt::Key_Return, "\r"), 13);
    EXPECT_EQ(WaitWindowKeyCode(Qt::Key_Enter, "\r"), 13);
    EXPECT_EQ(WaitWindowKeyCode(Qt::Key_Escape, "\x1b"), 27);
    EXPECT_EQ(WaitWindowKeyCode(Qt::Key_S, "S"), 'S');
    // A key without text falls back to its Qt key value, which lies far above the character codes
    // and so cannot be taken for a letter.
    EXPECT_EQ(WaitWindowKeyCode(Qt::Key_F5, ""), Qt::Key_F5);
}

}  // namespace
}  // namespace zorv
