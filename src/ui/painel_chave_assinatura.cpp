/*
 * Shows the data folder and the signing key's file name, and moves that name between the field and
 * the settings. The constructor leaves the texts empty; Restaurar fills them from the settings,
 * and Aplicar writes the field back. Generating a key only changes the field and shows the public
 * key, so the new name is stored by the next Aplicar.
 */
#include "ui/painel_chave_assinatura.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <optional>

#include "core/paths.h"
#include "operacoes_fiscais/chave_assinatura.h"

namespace zorv {
namespace {

constexpr char kRotuloChave[] = "Chave de assinatura (arquivo PEM)";

}  // namespace

TPainelChaveAssinatura::TPainelChaveAssinatura(UIServices& ui, TConfiguracao ini, QWidget* parent)
    : QGroupBox(" Dados e assinatura ", parent), ui_(ui), ini_(std::move(ini)) {
    setObjectName("GrpBxChaveAssinatura");
    auto* g = new QGridLayout(this);
    LblPastaDados = new QLabel(this);
    LblPastaDados->setObjectName("LblPastaDados");
    LblPastaDados->setTextInteractionFlags(Qt::TextSelectableByMouse);
    g->addWidget(LblPastaDados, 0, 0, 1, 3);
    EdtChavePrivada = new QLineEdit(this);
    // Room for a file name such as "chave-loja.pem" however narrow the window is laid out.
    EdtChavePrivada->setMinimumWidth(EdtChavePrivada->fontMetrics().horizontalAdvance('x') * 20);
    EdtChavePrivada->setObjectName("EdtChavePrivada");
    auto* rotulo = new QLabel(QString::fromUtf8(kRotuloChave), this);
    rotulo->setBuddy(EdtChavePrivada);
    EdtChavePrivada->setAccessibleName(QString::fromUtf8(kRotuloChave));
    g->addWidget(rotulo, 1, 0);
    g->addWidget(EdtChavePrivada, 1, 1);
    BttnGerarChave = new QPushButton("Gerar chave", this);
    BttnGerarChave->setObjectName("BttnGerarChave");
    // Inside a dialog, Enter pressed in the field could otherwise click this button and start
    // generating a key.
    BttnGerarChave->setAutoDefault(false);
    g->addWidget(BttnGerarChave, 1, 2);
    LblChavePublica = new QLabel(this);
    LblChavePublica->setObjectName("LblChavePublica");
    LblChavePublica->setWordWrap(true);
    g->addWidget(LblChavePublica, 2, 0, 1, 3);
    connect(BttnGerarChave, &QPushButton::clicked, this, [this] { BttnGerarChaveClick(); });
}

std::string TPainelChaveAssinatura::ChaveGravada() const {
    return ini_.Ler(chaves::kAssinaturaChavePrivada);
}

void TPainelChaveAssinatura::Restaurar() {
    LblPastaDados->setText(QString::fromStdString("Pasta de dados: " + ProgramFolder()));
    EdtChavePrivada->setText(QString::fromStdString(ChaveGravada()));
    // Drops the public key shown by an earlier generation, which need not belong to the name just
    // restored.
    LblChavePublica->clear();
}

void TPainelChaveAssinatura::Aplicar() {
    const std::string chave = EdtChavePrivada->text().trimmed().toStdString();
    // The trimmed text is compared, so blanks typed around an unchanged name cause no write. An
    // emptied field is written as an empty name.
    if (chave != ChaveGravada()) ini_.Gravar(chaves::kAssinaturaChavePrivada, chave);
}

void TPainelChaveAssinatura::BttnGerarChaveClick() {
    const std::optional<TChaveGerada> gerada = GerarChaveNaPastaDoPrograma(ui_);
    // Without a new key, the field and the public key label keep what they showed.
    if (!gerada) return;
    // The settings still hold the previous name at this point, and Restaurar would bring it back.
    EdtChavePrivada->setText(kArquivoChavePrivada);
    LblChavePublica->setText(
        QString::fromStdString("Chave pública salva em " + gerada->ArquivoPublica +
                               " (entregue-a à Secretaria da Fazenda):\n" + gerada->PublicaPEM));
}

}  // namespace zorv
