// The sale screen on a real database file in a scratch program folder, shown offscreen and
// active, with helpers that type and move the focus as an operator does.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTest>
#include <memory>
#include <string>

#include "core/clock.h"
#include "core/monotonic_clock.h"
#include "dados/data_fixture.h"
#include "support/test_clocks.h"
#include "venda/configurar_fisc_ecf.h"
#include "ui/exibir_modal.h"
#include "ui/frm_zorvecf.h"

#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace zorv::test {

class SaleScreenTest : public DataTest {
  protected:
    SaleScreenTest() {
        dm_ = NewDM1();
        ConfigurarFiscECF(fisc_, TConfiguracao(IniFile()), ui_);
        contexto_.Dados = dm_.get();
    }
    ~SaleScreenTest() override {
        SetExibidorModal(nullptr);
        if (w) {
            ui_.answers.clear();
            ui_.answers.push_back(MsgAnswer::No);  // no backup question left hanging
            w->close();
        }
        w.reset();
    }

    // SITUACAO of every sale record, in the order they were made.
    std::vector<std::string> SituacoesVC() {
        TQuery q(dm_->ABSDatabase1);
        q.SetSQL("SELECT SITUACAO FROM VC ORDER BY ID");
        q.Open();
        std::vector<std::string> situacoes;
        for (q.First(); !q.Eof(); q.Next())
            situacoes.push_back(q.FieldByName("SITUACAO").AsString());
        return situacoes;
    }

    void AddProduct(const std::string& codigo, const std::string& nome, const std::string& unidade,
                    double vista, double prazo = 0, const std::string& aliq = "01") {
        TTable& pr = dm_->TbProdutos;
        if (!pr.Active()) pr.Open();
        pr.Append();
        pr.FieldByName("CODIGO1").SetAsString(codigo);
        pr.FieldByName("NOME").SetAsString(nome);
        pr.FieldByName("UNIDADE").SetAsString(unidade);
        pr.FieldByName("ALIQ_ECF").SetAsString(aliq);
        pr.FieldByName("PRCO_VSTA").SetAsFloat(vista);
        pr.FieldByName("PRCO_PRZO").SetAsFloat(prazo);
        pr.Post();
    }

    void AddClient(const std::string& cpf, const std::string& nome, const std::string& rg = "") {
        TTable& cl = dm_->TbClientes;
        if (!cl.Active()) cl.Open();
        cl.Append();
        cl.FieldByName("CNPJ_CPF").SetAsString(cpf);
        cl.FieldByName("NOME").SetAsString(nome);
        cl.FieldByName("IE_RG").SetAsString(rg);
        cl.Post();
    }

    // Creates and shows the window, active, with the focus in the client field; laid out
    // for a common 1366x768 screen unless told another.
    void Open(QSize tela = QSize(1366, 768)) {
        w = std::make_unique<TFrmZorvECF>(contexto_, ui_, *relogioTela_, teclado_, nullptr, tela);
        w->show();
        Activate(w.get());
    }

    static void Activate(QWidget* window) {
        QApplication::setActiveWindow(window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }

    template <typename T = QLineEdit>
    T* Find(const char* name) {
        T* found = w->findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QLineEdit* Edit(const char* name) { return Find<QLineEdit>(name); }
    QString Text(const char* name) { return Edit(name)->text(); }
    QString Label(const char* name) { return Find<QLabel>(name)->text(); }
    QStringList List(const char* name) {
        QListWidget* list = Find<QListWidget>(name);
        QStringList rows;
        for (int i = 0; i < list->count(); ++i) rows << list->item(i)->text();
        return rows;
    }
    QWidget* Focused() { return QApplication::focusWidget(); }
    QString FocusedName() { return Focused() ? Focused()->objectName() : QString(); }

    // A key pressed wherever the focus is.
    void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* target = Focused() ? Focused() : w.get();
        QTest::keyClick(target, static_cast<Qt::Key>(key), modifiers);
    }
    // Replaces the text of the focused field by typing.
    void Type(const QString& text) {
        if (auto* edit = qobject_cast<QLineEdit*>(Focused())) edit->selectAll();
        QTest::keyClicks(Focused(), text);
    }
    void FocusOn(const char* name) {
        QWidget* target = w->findChild<QWidget*>(name);
        ASSERT_NE(target, nullptr) << name;
        target->setFocus(Qt::OtherFocusReason);
    }

    // A barcode scanner reading `code` into the focused field: the characters and the Enter
    // come 5 ms apart.
    void Scan(const QString& code) {
        teclado_.Advance(std::chrono::seconds(1));  // a pause before the trigger is pulled
        teclado_.SetStep(std::chrono::milliseconds(5));
        QTest::keyClicks(Focused(), code);
        Press(Qt::Key_Return);
        teclado_.SetStep(kTeclaDigitada);
    }

    // Types the code (Enter), keeps the unit, types quantity and price and adds with Enter;
    // then leaves the price field with Tab, back to the code field.
    void Sell(const QString& code, const QString& qty = "", const QString& price = "") {
        FocusOn("EdtCodgItem");
        Type(code);
        Press(Qt::Key_Return);  // to the unit
        Press(Qt::Key_Return);  // to the quantity
        if (!qty.isEmpty()) Type(qty);
        Press(Qt::Key_Return);  // to the unit price
        if (!price.isEmpty()) Type(price);
        Press(Qt::Key_Return);  // adds the item
        Press(Qt::Key_Tab);     // back to the code
    }

    // The clock of the code field's keys moves 100 ms at each key: an operator typing.
    static constexpr std::chrono::milliseconds kTeclaDigitada{100};
    ManualMonotonicClock teclado_{kTeclaDigitada};
    SystemClock relogioSistema_;
    const Clock* relogioTela_ = &relogioSistema_;  // the window's wall clock; tests may fix it
    // The printer component, set up as the program sets up its own.
    TFiscECF fisc_{ui_, TestClock(), TestMonotonicClock()};
    std::unique_ptr<TDM1> dm_;
    TContextoVenda contexto_;  // the data module; tests add the windows they open
    std::unique_ptr<TFrmZorvECF> w;
};

}  // namespace zorv::test
