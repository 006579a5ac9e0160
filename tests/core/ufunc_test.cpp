/*
 * Checks two helpers: one strips the separators from a CPF or CNPJ, the other fills the empty
 * number fields of a record and rounds its money. The first reports through a scripted UI whose
 * messages the test reads back; the second works on FakeRecord, which holds texts and notes the
 * order of the visits.
 */
#include "core/ufunc.h"

#include <vector>

#include <gtest/gtest.h>

#include "core/abort.h"
#include "support/scripted_ui_services.h"

namespace zorv {
namespace {

// A record held as texts, the float view parsed from and written back to them.
class FakeRecord final : public RecordFields {
  public:
    struct Field {
        FieldType type;
        std::string text;
    };
    std::vector<Field> fields;
    std::vector<int> visited;

    int FieldCount() const override { return static_cast<int>(fields.size()); }
    FieldType FieldTypeAt(int i) const override {
        // The interface makes this method const, but the visit must be recorded; the test's record
        // is not a const object, so the cast is allowed.
        const_cast<FakeRecord*>(this)->visited.push_back(i);
        return fields[i].type;
    }
    std::string FieldTextAt(int i) const override { return fields[i].text; }
    void SetFieldTextAt(int i, const std::string& text) override { fields[i].text = text; }
    // std::stod throws on an empty text, so an empty field has to be handled before its number is
    // read.
    double FieldFloatAt(int i) const override { return std::stod(fields[i].text); }
    void SetFieldFloatAt(int i, double value) override {
        char buffer[64];
        // 15 significant digits print 10.01 as "10.01", without the tail of its binary form.
        std::snprintf(buffer, sizeof buffer, "%.15g", value);
        fields[i].text = buffer;
    }
};

TEST(LimparCPFCNPJ, RemovesTheSevenSeparators) {
    test::ScriptedUIServices ui;
    EXPECT_EQ(LimparCPFCNPJ(ui, "123.456.789-09"), "12345678909");
    EXPECT_EQ(LimparCPFCNPJ(ui, "12.345.678/0001-95"), "12345678000195");
    EXPECT_EQ(LimparCPFCNPJ(ui, "abc"), "abc");
    // These four and the three above make the seven separators. The space is not one of them and
    // stays.
    EXPECT_EQ(LimparCPFCNPJ(ui, "1;2_3=4:5 6"), "12345 6");
    // Text made only of separators gives an empty result without an error; only empty input is
    // refused.
    EXPECT_EQ(LimparCPFCNPJ(ui, "..."), "");
    EXPECT_TRUE(ui.messages.empty());
}

TEST(LimparCPFCNPJ, EmptyTextShowsTheErrorAndAbandons) {
    test::ScriptedUIServices ui;
    EXPECT_THROW(LimparCPFCNPJ(ui, ""), EAbort);
    // ASSERT stops the test here, so messages[0] is not read from an empty list.
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "CPF/CNPJ em branco!");
    EXPECT_EQ(ui.messages[0].icon, MsgIcon::Error);
    EXPECT_EQ(ui.messages[0].buttons, MsgButtons::OK);
}

TEST(ZerarNumericosVazios, EmptyNumbersBecomeZeroAndMoneyIsRoundedToCents) {
    FakeRecord record;
    // Money halves go away from zero: 10.005 gives 10.01 and -2.345 gives -2.35. A Float keeps its
    // decimals, and empty text, date, boolean and AutoInc fields stay empty.
    record.fields = {
        {FieldType::SmallInt, ""},       {FieldType::Integer, ""},
        {FieldType::Word, ""},           {FieldType::Float, ""},
        {FieldType::Currency, ""},       {FieldType::Currency, "10.005"},
        {FieldType::Currency, "-2.345"}, {FieldType::Float, "1.23456"},
        {FieldType::Integer, "7"},       {FieldType::String, ""},
        {FieldType::Memo, ""},           {FieldType::Date, ""},
        {FieldType::DateTime, ""},       {FieldType::Boolean, ""},
        {FieldType::AutoInc, ""},
    };
    ZerarNumericosVazios(record);
    const char* expected[] = {"0", "0", "0", "0", "0", "10.01", "-2.35", "1.23456",
                              "7", "",  "",  "",  "",  "",      ""};
    for (size_t i = 0; i < record.fields.size(); ++i)
        EXPECT_EQ(record.fields[i].text, expected[i]) << "field " << i;
    // front() and back() need at least one visit.
    ASSERT_FALSE(record.visited.empty());
    EXPECT_EQ(record.visited.front(), 14);  // from the last field to the first
    EXPECT_EQ(record.visited.back(), 0);
}

}  // namespace
}  // namespace zorv
