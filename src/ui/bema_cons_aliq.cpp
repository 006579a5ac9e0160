/*
 * Shows the printer's aliquots in a read-only memo and reads them again whenever the window gains
 * activation. The activation event leads to Atualizar, which loads the list from the active
 * printer and then fills the memo. The flag lendo_ keeps a reading from starting inside another.
 */
#include "ui/bema_cons_aliq.h"

#include <QEvent>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/ui_services.h"
#include "fiscal/ecf.h"
#include "operacoes_fiscais/consulta_aliquotas.h"
#include "operacoes_fiscais/operacoes_fiscais.h"

namespace zorv {

TBema_ConsAliq::TBema_ConsAliq(TFiscECF& FiscECF1, UIServices& ui, QWidget* parent)
    : QDialog(parent), fisc_(FiscECF1), ui_(ui) {
    setObjectName("Bema_ConsAliq");
    setWindowTitle("Consulta de Alíquotas");
    auto* layout = new QVBoxLayout(this);
    Memo = new QPlainTextEdit(this);
    Memo->setObjectName("Memo");
    Memo->setAccessibleName("Alíquotas");
    Memo->setReadOnly(true);
    Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    layout->addWidget(Memo);
    auto* sair = new QPushButton("&Sair", this);
    sair->setObjectName("BttnSair");
    sair->setToolTip("Retorna ao Menu Principal");
    // Keeps Enter pressed elsewhere in the dialog from triggering this button.
    sair->setAutoDefault(false);
    connect(sair, &QPushButton::clicked, this, &QDialog::reject);  // Esc does the same
    layout->addWidget(sair, 0, Qt::AlignRight);
    resize(520, 360);
}

void TBema_ConsAliq::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // ActivationChange arrives when activation is lost as well as gained, so isActiveWindow picks
    // the gain alone.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !lendo_) Atualizar();
}

void TBema_ConsAliq::Atualizar() {
    lendo_ = true;  // a message box taking and giving back the focus must not read again
    try {
        TFiscECF& ecf = ImpressoraAtiva(fisc_);
        ecf.CarregaAliquotas();
        // Cleared only after the printer has answered, so a failed reading does not wipe the
        // previous listing.
        Memo->clear();
        for (const std::string& linha : ListagemAliquotas(ecf.Aliquotas()))
            Memo->appendPlainText(QString::fromStdString(linha));
    } catch (const std::exception& e) {
        ui_.MessageBox(e.what(), MsgIcon::Error);
        lendo_ = false;
        reject();
        return;
    }
    lendo_ = false;
}

}  // namespace zorv
