// What a screen reader or a desktop test robot sees of a window's input fields: the name the
// accessibility interface gives each one, which must be the text of a label of that window (or
// the title of the group a field sits alone in).
#pragma once

#include <QAbstractSpinBox>
#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSet>
#include <QWidget>
#include <string>
#include <vector>

namespace zorv::test {

// Whether the accessibility interface ties a field to a label: by its name, by the caption of
// a check box, or by a "labelled by" relation (how the desktop names combo boxes, whose
// name is their current text).
inline bool Rotulado(QWidget& campo, const QSet<QString>& rotulos) {
    QAccessibleInterface* acesso = QAccessible::queryAccessibleInterface(&campo);
    if (!acesso) return false;
    const QString nome = acesso->text(QAccessible::Name).trimmed();
    if (auto* caixa = qobject_cast<QCheckBox*>(&campo); caixa && !caixa->text().isEmpty())
        return nome == caixa->text().remove('&').trimmed();
    if (!nome.isEmpty() && rotulos.contains(nome)) return true;
    for (const auto& [rotulo, relacao] : acesso->relations(QAccessible::Label))
        if (rotulo && rotulos.contains(rotulo->text(QAccessible::Name).remove('&').trimmed()))
            return true;
    return false;
}

// The visible input fields (by object name) that no label names.
inline std::vector<std::string> CamposSemRotulo(QWidget& janela) {
    QSet<QString> rotulos;
    for (QLabel* label : janela.findChildren<QLabel*>())
        rotulos.insert(label->text().remove('&').trimmed());
    // A field alone in its group has the group's title as label.
    for (QGroupBox* grupo : janela.findChildren<QGroupBox*>())
        rotulos.insert(grupo->title().trimmed());
    std::vector<std::string> sem;
    for (QWidget* campo : janela.findChildren<QWidget*>()) {
        const bool entrada = qobject_cast<QLineEdit*>(campo) || qobject_cast<QCheckBox*>(campo) ||
                             qobject_cast<QAbstractSpinBox*>(campo) ||
                             qobject_cast<QComboBox*>(campo);
        if (!entrada || !campo->isVisibleTo(&janela) || qobject_cast<QComboBox*>(campo->parent()) ||
            qobject_cast<QAbstractSpinBox*>(campo->parent()))
            continue;  // the edit inside a combo or spin box belongs to it
        if (!Rotulado(*campo, rotulos)) sem.push_back(campo->objectName().toStdString());
    }
    return sem;
}

}  // namespace zorv::test
