/*
 * Carries out the program's UI requests with Qt widgets, converting between UTF-8 std::string and
 * QString on the way. Boxes and dialogs take their parent from Dono(). The two wait windows are
 * held differently: the please-wait window is borrowed through a setter, while the printer's is
 * created and destroyed inside RunInWaitWindow. Showing, painting, hiding or closing one that is
 * not there does nothing, so callers need not test for it first.
 */
#include "app/qt_ui_services.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <map>
#include <stdexcept>

#include "app/wait_window.h"
#include "core/paths.h"
#include "ui/frm_aguarde.h"

namespace zorv {
namespace {

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

QMessageBox::Icon BoxIcon(MsgIcon icon) {
    switch (icon) {
        case MsgIcon::Information:
            return QMessageBox::Information;
        case MsgIcon::Warning:
            return QMessageBox::Warning;
        case MsgIcon::Error:
            return QMessageBox::Critical;
        case MsgIcon::Confirmation:
            return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

// `text` is UTF-8, with & before the shortcut letter. `role` lets Qt place the button where the
// platform expects it, so the order in ButtonsOf does not fix the order on screen.
struct ButtonText {
    MsgAnswer answer;
    const char* text;
    QMessageBox::ButtonRole role;
};

constexpr ButtonText kOk{MsgAnswer::OK, "OK", QMessageBox::AcceptRole};
constexpr ButtonText kYes{MsgAnswer::Yes, "&Sim", QMessageBox::YesRole};
constexpr ButtonText kNo{MsgAnswer::No, "&Não", QMessageBox::NoRole};
constexpr ButtonText kCancel{MsgAnswer::Cancel, "&Cancelar", QMessageBox::RejectRole};

std::vector<ButtonText> ButtonsOf(MsgButtons buttons) {
    switch (buttons) {
        case MsgButtons::OK:
            return {kOk};
        case MsgButtons::OKCancel:
            return {kOk, kCancel};
        case MsgButtons::YesNo:
            return {kYes, kNo};
        case MsgButtons::YesCancel:
            return {kYes, kCancel};
        case MsgButtons::YesNoCancel:
            return {kYes, kNo, kCancel};
    }
    // A value with no case above still gets a box that can be answered.
    return {kOk};
}

// Paths from settings may still be Windows paths ("C:\Zorv\ZorvECF\Arquivos\").
QString DialogFolder(const std::string& folder) {
    // A colon followed by a backslash marks a Windows path: "C:\Zorv" goes through TranslatePath,
    // "/home/loja" reaches the dialog as it is.
    if (folder.find(":\\") != std::string::npos) return Q(TranslatePath(folder));
    return Q(folder);
}

}  // namespace

QString DefaultMessageCaption(MsgIcon icon) {
    switch (icon) {
        case MsgIcon::Information:
            return "Informação";
        case MsgIcon::Warning:
            return "Aviso";
        case MsgIcon::Error:
            return "Erro";
        case MsgIcon::Confirmation:
            return "Confirmação";
    }
    return "ZorvECF";
}

QtUIServices::QtUIServices() = default;
QtUIServices::~QtUIServices() {
    // The override cursor belongs to the whole application, so one still set here would outlive
    // this object.
    if (hourglass_) QApplication::restoreOverrideCursor();
}

QWidget* QtUIServices::Dono() const {
    // A box asked for by a secondary window (the settings window, say) sits over it, so the
    // window manager does not raise the main window over the one that asked. The wait
    // windows are not owners: they go when their work ends.
    QWidget* modal = QApplication::activeModalWidget();
    const bool espera = modal && (modal == static_cast<QWidget*>(pleaseWait_) ||
                                  (waitWindow_ && modal == waitWindow_.get()));
    // The main window may still be null before SetMainWindow; boxes then open without a parent.
    return modal && !espera ? modal : mainWindow_;
}

// Shows the box, waits, and maps the clicked button back to a MsgAnswer. CR LF is replaced before
// a lone CR, so "A\r\nB" gives one line break and not two.
MsgAnswer QtUIServices::MessageBox(const std::string& text, MsgIcon icon, MsgButtons buttons,
                                   const std::string& caption,
                                   std::optional<MsgAnswer> defaultButton) {
    // Texts break lines with CR LF, as the printer's messages do, or with CR alone; the box
    // wants LF.
    QMessageBox box(BoxIcon(icon), caption.empty() ? DefaultMessageCaption(icon) : Q(caption),
                    Q(text).replace("\r\n", "\n").replace('\r', '\n'), QMessageBox::NoButton,
                    Dono());
    // Qt reports the button object that was clicked, so each one is remembered with the answer it
    // stands for.
    std::map<QAbstractButton*, MsgAnswer> answers;
    QAbstractButton* escape = nullptr;
    MsgAnswer closing = ClosedBoxAnswer(buttons);
    for (const ButtonText& b : ButtonsOf(buttons)) {
        QPushButton* button = box.addButton(QString::fromUtf8(b.text), b.role);
        answers[button] = b.answer;
        // Esc and the window's close button then act as a click on the button with the closing
        // answer.
        if (b.answer == closing) escape = button;
        // A default that is not among the buttons shown is ignored, and Qt picks its own.
        if (defaultButton && b.answer == *defaultButton) box.setDefaultButton(button);
    }
    box.setEscapeButton(escape);
    box.exec();
    auto found = answers.find(box.clickedButton());
    // A click that matches no button in the map, a null one included, counts as closing the box.
    return found == answers.end() ? closing : found->second;
}

// InputQuery leaves `value` alone on cancel, so the proposed text comes back then; a caller that
// must tell cancel from OK needs InputQuery itself.
std::string QtUIServices::InputBox(const std::string& caption, const std::string& prompt,
                                   const std::string& proposed) {
    std::string value = proposed;
    InputQuery(caption, prompt, value);
    return value;
}

// `value` is both the initial text and the result, and is written only when the dialog is
// accepted. An accepted empty text returns true with `value` empty.
bool QtUIServices::InputQuery(const std::string& caption, const std::string& prompt,
                              std::string& value) {
    QInputDialog dialog(Dono());
    dialog.setWindowTitle(Q(caption));
    dialog.setLabelText(Q(prompt));
    dialog.setTextValue(Q(value));
    dialog.setOkButtonText("OK");
    dialog.setCancelButtonText("Cancelar");
    if (dialog.exec() != QDialog::Accepted) return false;
    value = dialog.textValue().toStdString();
    return true;
}

std::optional<std::string> QtUIServices::OpenFileDialog(const std::string& title,
                                                        const std::string& filter,
                                                        const std::string& initialDir) {
    // The filter goes to Qt unchanged, so it must be in Qt's form, such as "Textos (*.txt)". An
    // empty result means the user cancelled.
    QString file =
        QFileDialog::getOpenFileName(Dono(), Q(title), DialogFolder(initialDir), Q(filter));
    if (file.isEmpty()) return std::nullopt;
    return file.toStdString();
}

std::optional<std::string> QtUIServices::BrowseFolder(const std::string& title,
                                                      const std::string& initialDir) {
    QString folder = QFileDialog::getExistingDirectory(Dono(), Q(title), DialogFolder(initialDir));
    if (folder.isEmpty()) return std::nullopt;
    return folder.toStdString();
}

void QtUIServices::SetHourglass(bool on) {
    // A state, not a stack: two "on" calls are undone by one "off".
    if (on == hourglass_) return;
    // Qt stacks override cursors. The test above keeps at most one entry from this object on that
    // stack, so a restore never removes a cursor set elsewhere through a surplus "off".
    if (on)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
    hourglass_ = on;
}

void QtUIServices::ProcessMessages() {
    // Timers, slots and key handlers run inside this call, so the code that called it can be
    // entered again before it returns.
    QCoreApplication::processEvents();
}

void QtUIServices::ShowPleaseWait(const std::string& caption) {
    if (pleaseWait_) pleaseWait_->Mostrar(Q(caption));
}

void QtUIServices::ClosePleaseWait() {
    if (pleaseWait_) pleaseWait_->close();
}

// The printer's window lives exactly as long as this call. A set waitWindow_ also marks it as in
// use, so a nested call from inside `procedure` throws before anything is shown.
void QtUIServices::RunInWaitWindow(const std::function<void()>& procedure, bool modal,
                                   const std::function<void(int key)>& onKey) {
    if (waitWindow_) throw std::logic_error("Janela de espera da impressora já está aberta.");
    waitWindow_ = std::make_unique<TWaitWindow>(mainWindow_, onKey);
    try {
        waitWindow_->Run(procedure, modal);
    } catch (...) {
        // Without this reset a failed procedure would leave waitWindow_ set, and the next call
        // would throw.
        waitWindow_.reset();
        throw;
    }
    waitWindow_.reset();
}

void QtUIServices::PaintWaitWindow(const std::string& text) {
    if (waitWindow_) waitWindow_->Paint(text);
}

// Shrinks the window to nothing while a question is on screen; the next paint sizes it again.
void QtUIServices::HideWaitWindow() {
    // The window stays visible to Qt, which Paint() requires. Paint() asks for at least 20 pixels
    // of width, more than 4 away from 0, so it resizes and centres again.
    if (waitWindow_) waitWindow_->resize(0, 0);
}

bool QtUIServices::HasMainWindow() const {
    return mainWindow_ != nullptr;
}

void QtUIServices::SetClipboardText(const std::string& text) {
    QGuiApplication::clipboard()->setText(Q(text));
}

}  // namespace zorv
