// Qt's standard texts in Portuguese once the program loaded its translation.
#include "app/qt_translations.h"

#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTranslator>

namespace zorv {
namespace {

// Loads the translation, reads a dialog button and a line edit's context menu in Portuguese, then
// destroys the translator and expects English again. The returned pointer owns the translation, so
// the caller must keep it for as long as the texts are needed.
TEST(TraducoesQt, StandardButtonsAndMenusSpeakPortuguese) {
    std::unique_ptr<QTranslator> traducao = CarregarTraducoesQt();
    ASSERT_NE(traducao, nullptr) << "qt6-translations-l10n is missing";
    QDialogButtonBox botoes(QDialogButtonBox::Cancel | QDialogButtonBox::Save);
    EXPECT_EQ(botoes.button(QDialogButtonBox::Cancel)->text(), "Cancelar");
    QLineEdit campo;
    std::unique_ptr<QMenu> menu(campo.createStandardContextMenu());
    QStringList itens;
    for (QAction* a : menu->actions())
        if (!a->isSeparator()) itens << a->text().remove('&').section('\t', 0, 0);
    EXPECT_TRUE(itens.contains("Colar")) << itens.join('|').toStdString();
    EXPECT_FALSE(itens.contains("Paste"));
    traducao.reset();  // gone with its object
    QDialogButtonBox ingles(QDialogButtonBox::Cancel);
    EXPECT_EQ(ingles.button(QDialogButtonBox::Cancel)->text(), "Cancel");
}

}  // namespace
}  // namespace zorv
