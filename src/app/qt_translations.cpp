/*
 * Loads Qt's pt_BR texts and registers them with the application, which keeps only a pointer: the
 * caller must hold the returned object.
 */
#include "app/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace zorv {

std::unique_ptr<QTranslator> CarregarTraducoesQt() {
    auto traducao = std::make_unique<QTranslator>();
    if (!traducao->load("qtbase_pt_BR", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return nullptr;
    QCoreApplication::installTranslator(traducao.get());
    return traducao;
}

}  // namespace zorv
