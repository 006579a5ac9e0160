/*
 * Asks the fiscal printer for its last Z reduction on a click and shows the result as text in a
 * read-only memo. One reading gives two results, the returned string and the Z record kept in the
 * TFiscECF object, and the report is built from both. The reading therefore has to come first, and
 * the record is checked for an empty printer before it is formatted.
 */
#include "ui/frm_ultm_red_z.h"

#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/ui_services.h"
#include "fiscal/ecf.h"
#include "operacoes_fiscais/operacoes_fiscais.h"
#include "operacoes_fiscais/relatorio_ultima_rz.h"

namespace zorv {

TFrmUltmRedZ::TFrmUltmRedZ(TFiscECF& FiscECF1, UIServices& ui, QWidget* parent)
    : QDialog(parent), fisc_(FiscECF1), ui_(ui) {
    setObjectName("FrmUltmRedZ");
    setWindowTitle("Zorv:    Dados da Última Redução Z");
    auto* layout = new QVBoxLayout(this);
    Memo = new QPlainTextEdit(this);
    Memo->setObjectName("Memo");
    Memo->setAccessibleName("Dados da Última Redução Z");
    Memo->setReadOnly(true);
    Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    layout->addWidget(Memo);
    auto* executar = new QPushButton("&Executar", this);
    executar->setObjectName("BttnExecutar");
    // In a QDialog a push button is auto-default unless told otherwise, so Enter could start a
    // printer reading by itself.
    executar->setAutoDefault(false);
    connect(executar, &QPushButton::clicked, this, &TFrmUltmRedZ::BttnExecutarClick);
    layout->addWidget(executar, 0, Qt::AlignRight);
    resize(560, 600);
}

void TFrmUltmRedZ::BttnExecutarClick() {
    std::string retorno;
    try {
        // ImpressoraAtiva is inside the try as well, so a failure to get the printer is reported
        // like a failed reading.
        retorno = ImpressoraAtiva(fisc_).DadosUltimaReducaoZ();  // fills the Z data record too
    } catch (const std::exception& e) {
        ui_.MessageBox(e.what(), MsgIcon::Error);
        return;  // the previous report stays
    }
    // Before the first Z the record holds only reset values (30/12/1899, -1,00): say so.
    if (NenhumaReducaoZ(fisc_.DadosReducaoZClass())) {
        Memo->setPlainText(QString::fromUtf8(kMsgNenhumaReducaoZ));
        return;
    }
    QString texto;
    for (const std::string& linha : RelatorioUltimaReducaoZ(fisc_.DadosReducaoZClass(), retorno))
        texto += QString::fromStdString(linha) + '\n';
    Memo->setPlainText(texto);
}

QString TFrmUltmRedZ::Texto() const {
    return Memo->toPlainText();
}

}  // namespace zorv
