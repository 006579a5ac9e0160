// The engine adapter on real encrypted files: opening, navigation, locate, posting and its
// refusals, field conversions and the Portuguese-aware UPPER and LIKE.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/text_codec.h"
#include "dados/database.h"
#include "dados/query.h"
#include "engines/sql_statement.h"
#include "dados/table.h"
#include "engines/text_functions.h"
#include "support/scratch_dir.h"

namespace zorv {
namespace {

constexpr char kPassword[] = "s3nh@ de teste";

// Gives each test its own encrypted file with four rows. The codes are picked to tell apart exact,
// case-blind and repeated matches: "A1" twice, "a1" once. The database object has its name and
// password but is not opened, so each test decides when to connect.
class EngineTest : public ::testing::Test {
  protected:
    EngineTest() {
        // This connection is local to the constructor, so the tests reach the file through
        // connections of their own.
        sql::Connection db(sql::OpenKeyed(file_, kPassword, true));
        sql::Exec(db.get(),
                  "CREATE TABLE T (CODIGO VARCHAR(20) NOT NULL, NOME VARCHAR(60), "
                  "QTDE FLOAT, N INTEGER, QUANDO DATETIME);"
                  "INSERT INTO T VALUES ('A1', 'CAFÉ', 1.5, 10, NULL);"
                  "INSERT INTO T VALUES ('a1', 'açúcar', 2, 20, NULL);"
                  "INSERT INTO T VALUES ('B2', 'PÃO', 3, 30, NULL);"
                  "INSERT INTO T VALUES ('A1', 'SEGUNDO A1', 4, 40, NULL);");
        database_.SetDatabaseFileName(file_);
        database_.SetPassword(kPassword);
    }

    // Walks the whole table from the first row, so it moves the cursor: afterwards the table is at
    // Eof with the last row still current.
    std::vector<std::string> Codes() {
        std::vector<std::string> codes;
        for (table_.First(); !table_.Eof(); table_.Next())
            codes.push_back(table_.FieldByName("CODIGO").AsString());
        return codes;
    }

    // The order of these members matters: file_ is built from dir_, and table_ from database_.
    // Destruction runs backwards, so the table goes before its database, and the folder goes last.
    test::ScratchDir dir_;
    std::string file_ = dir_.File("engine.db");
    TDatabase database_;
    TTable table_{database_, "T"};
};

TEST_F(EngineTest, FileIsEncryptedAndOpensOnlyWithItsPassword) {
    std::string head = dir_.Read("engine.db").substr(0, 16);
    // A plain SQLite file starts with these 16 bytes. The explicit length keeps the final zero
    // byte, which a plain literal would lose in the conversion to std::string.
    EXPECT_NE(head, std::string("SQLite format 3\0", 16));

    TDatabase wrong;
    wrong.SetDatabaseFileName(file_);
    wrong.SetPassword("outra senha");
    try {
        wrong.Open();
        FAIL() << "opened with a wrong password";
    } catch (const EDatabaseError& e) {
        EXPECT_NE(std::string(e.what()).find("senha está incorreta"), std::string::npos);
    }
    // A missing password must be refused as well, not only a wrong one.
    TDatabase none;
    none.SetDatabaseFileName(file_);
    EXPECT_THROW(none.Open(), EDatabaseError);

    table_.Open();
    EXPECT_EQ(table_.RecordCount(), 4);
}

TEST_F(EngineTest, ForeignOrMissingFilesAreRefusedAndNeverCreated) {
    dir_.Write("texto.db", std::string(4096, 'x'));
    TDatabase foreign;
    foreign.SetDatabaseFileName(dir_.File("texto.db"));
    foreign.SetPassword(kPassword);
    EXPECT_THROW(foreign.Open(), EDatabaseError);
    // The refused open must leave the foreign file byte for byte as it was.
    EXPECT_EQ(dir_.Read("texto.db"), std::string(4096, 'x'));

    database_.ApplicationId = 0x12345678;  // the test file carries no mark
    // Name and password are right here, so the mark alone causes the refusal.
    EXPECT_THROW(database_.Open(), EDatabaseError);

    TDatabase missing;
    missing.SetDatabaseFileName(dir_.File("nao-existe.db"));
    missing.SetPassword(kPassword);
    EXPECT_THROW(missing.Open(), EDatabaseError);
    EXPECT_FALSE(dir_.Exists("nao-existe.db"));
}

TEST_F(EngineTest, NavigationWalksTableOrderWithEofAndBof) {
    table_.Open();
    EXPECT_TRUE(table_.Bof());
    EXPECT_EQ(Codes(), (std::vector<std::string>{"A1", "a1", "B2", "A1"}));
    EXPECT_TRUE(table_.Eof());
    EXPECT_EQ(table_.FieldByName("NOME").AsString(), "SEGUNDO A1");  // stays on the last row
    // Eof does not put the cursor beyond the data: row four is still current, so Prior lands on
    // row three, "B2".
    table_.Prior();
    EXPECT_EQ(table_.FieldByName("CODIGO").AsString(), "B2");
    table_.Last();
    EXPECT_TRUE(table_.Eof());
    EXPECT_EQ(table_.FieldByName("N").AsInteger(), 40);
}

TEST_F(EngineTest, LocateIsExactCaseSensitiveAndFirstMatchWins) {
    table_.Open();
    // A search that ignored case would stop at the first row, "A1", and give "CAFÉ".
    ASSERT_TRUE(table_.Locate("CODIGO", "a1"));
    EXPECT_EQ(table_.FieldByName("NOME").AsString(), "açúcar");
    ASSERT_TRUE(table_.Locate("CODIGO", "A1"));
    EXPECT_EQ(table_.FieldByName("NOME").AsString(), "CAFÉ");
    // The second pair of field and value has to match on the same row, which skips the first "A1"
    // and reaches the one with N = 40.
    ASSERT_TRUE(table_.Locate("CODIGO", "A1", "NOME", "SEGUNDO A1"));
    EXPECT_EQ(table_.FieldByName("N").AsInteger(), 40);

    // Puts the cursor on a known row away from the start, so that a failed search that moved it
    // would show.
    table_.Locate("CODIGO", "B2");
    EXPECT_FALSE(table_.Locate("CODIGO", "A"));  // whole value only
    EXPECT_FALSE(table_.Locate("CODIGO", "A1", "NOME", "café"));
    EXPECT_EQ(table_.FieldByName("CODIGO").AsString(), "B2");  // not found: row unchanged
}

TEST_F(EngineTest, RefusedPostRaisesEngineMessageAndKeepsTheRowInInsert) {
    table_.Open();
    int beforePosts = 0;
    // The event runs before the engine judges the row, so it counts even a post that is refused.
    // The count is checked before the second Post, which would raise it again.
    table_.BeforePost = [&](TTable&) { ++beforePosts; };
    table_.Append();
    table_.FieldByName("NOME").SetAsString("SEM CÓDIGO");
    try {
        table_.Post();
        FAIL() << "a row without CODIGO was stored";
    } catch (const EDatabaseError& e) {
        EXPECT_NE(std::string(e.what()).find("NOT NULL"), std::string::npos) << e.what();
    }
    EXPECT_EQ(beforePosts, 1);
    EXPECT_EQ(table_.State(), TDataSetState::dsInsert);
    EXPECT_EQ(table_.FieldByName("NOME").AsString(), "SEM CÓDIGO");
    // The same pending row is completed and posted again, without a new Append: the name typed
    // before the refusal is still in it.
    table_.FieldByName("CODIGO").SetAsString("C3");
    table_.Post();
    EXPECT_EQ(table_.State(), TDataSetState::dsBrowse);
    EXPECT_EQ(table_.RecordCount(), 5);
    EXPECT_EQ(table_.FieldByName("CODIGO").AsString(), "C3");
}

TEST_F(EngineTest, EditPostDeleteAndRefreshSeeTheFile) {
    table_.Open();
    ASSERT_TRUE(table_.Locate("CODIGO", "B2"));
    EXPECT_THROW(table_.FieldByName("N").SetAsInteger(1), EDatabaseError);  // not in edit
    table_.Edit();
    table_.FieldByName("N").SetAsString("31");
    table_.Post();

    // A second connection changes the row; Refresh shows it.
    {
        sql::Connection other(sql::OpenKeyed(file_, kPassword, false));
        sql::Exec(other.get(), "UPDATE T SET N = 99 WHERE CODIGO = 'B2'");
    }
    // The table still shows its own copy of the row, with the 31 it posted, until Refresh reads
    // the file again.
    EXPECT_EQ(table_.FieldByName("N").AsInteger(), 31);
    table_.Refresh();
    EXPECT_EQ(table_.FieldByName("N").AsInteger(), 99);

    table_.Delete();  // the next row becomes current
    EXPECT_EQ(table_.FieldByName("NOME").AsString(), "SEGUNDO A1");
    table_.Delete();  // the last row went: the prior one takes its place
    EXPECT_EQ(table_.FieldByName("NOME").AsString(), "açúcar");
    EXPECT_EQ(Codes(), (std::vector<std::string>{"A1", "a1"}));

    // A row deleted by another connection while in edit: the post says so and keeps the edit.
    ASSERT_TRUE(table_.Locate("CODIGO", "a1"));
    table_.Edit();
    table_.FieldByName("N").SetAsInteger(5);
    {
        sql::Connection other(sql::OpenKeyed(file_, kPassword, false));
        sql::Exec(other.get(), "DELETE FROM T WHERE CODIGO = 'a1'");
    }
    EXPECT_THROW(table_.Post(), EDatabaseError);
    // The failed post must not drop what was typed: the state stays dsEdit and the field keeps its
    // 5 until Cancel.
    EXPECT_EQ(table_.State(), TDataSetState::dsEdit);
    EXPECT_EQ(table_.FieldByName("N").AsInteger(), 5);
    table_.Cancel();
    // Cancel also lets go of the vanished row: the walk finds just "A1" although Refresh was not
    // called.
    EXPECT_EQ(Codes(), (std::vector<std::string>{"A1"}));
}

TEST_F(EngineTest, FieldsConvertTextNumbersAndDates) {
    table_.Open();
    table_.Append();
    table_.FieldByName("CODIGO").SetAsString("D4");
    // Text is read in the Brazilian form, with dots for thousands and a comma for decimals: this
    // becomes 1234.567. Reading it back as text gives "1234,567", without the thousands dot.
    table_.FieldByName("QTDE").SetAsString("1.234,567");
    // Empty text in a number field is stored as null, not as zero, and null reads back as empty
    // text.
    table_.FieldByName("N").SetAsString("");
    TDateTime moment = EncodeDateTime({2026, 12, 14, 15, 48, 34, 0});
    table_.FieldByName("QUANDO").SetAsDateTime(moment);
    // The refusal comes on assignment, before any Post, and leaves the earlier value in the field:
    // 1234.567 is what gets stored.
    EXPECT_THROW(table_.FieldByName("QTDE").SetAsString("abc"), EDatabaseError);
    table_.Post();

    ASSERT_TRUE(table_.Locate("CODIGO", "D4"));
    EXPECT_DOUBLE_EQ(table_.FieldByName("QTDE").AsFloat(), 1234.567);
    EXPECT_EQ(table_.FieldByName("QTDE").AsString(), "1234,567");
    EXPECT_TRUE(table_.FieldByName("N").IsNull());
    EXPECT_EQ(table_.FieldByName("N").AsString(), "");
    EXPECT_EQ(table_.FieldByName("QUANDO").AsDateTime(), moment);
    EXPECT_EQ(table_.FieldByName("QUANDO").AsString(), "14/12/2026 15:48:34");
    EXPECT_THROW(table_.FieldByName("NAO_EXISTE"), EDatabaseError);
}

TEST_F(EngineTest, DisconnectingClosesTablesAndOpeningReconnects) {
    table_.Open();
    TQuery query(database_);
    query.SetSQL("SELECT * FROM T");
    query.Open();
    // Closing the database closes the table and the query on it too. Opening the table then
    // connects again by itself, with no call to database_.Open.
    database_.Close();
    EXPECT_FALSE(table_.Active());
    EXPECT_FALSE(query.Active());
    table_.Open();
    EXPECT_TRUE(database_.Connected());
    EXPECT_EQ(table_.RecordCount(), 4);
}

TEST_F(EngineTest, QueryBindsParametersAsDataAndWalksItsRows) {
    TQuery query(database_);
    query.SetSQL("SELECT CODIGO, N FROM T WHERE NOME = :NOME ORDER BY N");
    // Pasted into the statement, this text would make the condition true for all four rows. Bound
    // as a value, it is merely a name that no row has.
    query.ParamByName("NOME").SetAsString("x' OR '1'='1");
    query.Open();
    EXPECT_EQ(query.RecordCount(), 0);
    EXPECT_TRUE(query.Eof());

    // The new text replaces that of a query still open, with no Close in between.
    query.SetSQL("SELECT CODIGO, N FROM T WHERE N >= :MIN ORDER BY N DESC");
    EXPECT_THROW(query.Open(), EDatabaseError);  // parameter without value
    query.ParamByName("MIN").SetAsInteger(20);
    query.Open();
    // N >= 20 keeps 40, 30 and 20 in that order, so the first row has N = 40 and the last one is
    // "a1".
    ASSERT_EQ(query.RecordCount(), 3);
    EXPECT_EQ(query.FieldByName("N").AsInteger(), 40);
    query.Last();
    EXPECT_EQ(query.FieldByName("CODIGO").AsString(), "a1");
    EXPECT_THROW(query.FieldByName("N").SetAsInteger(1), EDatabaseError);

    query.SetSQL("DELETE FROM T WHERE CODIGO = :C");
    query.ParamByName("C").SetAsString("A1");
    query.ExecSQL();
    // Both "A1" rows go; "a1" stays, since the comparison minds case.
    EXPECT_EQ(query.RowsAffected(), 2);
}

TEST_F(EngineTest, UpperAndLikeKnowPortugueseLetters) {
    TQuery query(database_);
    query.SetSQL("SELECT UPPER('ação, café, pão, órgão') AS U");
    query.Open();
    EXPECT_EQ(query.FieldByName("U").AsString(), "AÇÃO, CAFÉ, PÃO, ÓRGÃO");
    // Mixes letters that have a capital with signs and letters that are special cases, such as ÷
    // and ß. The result is compared with Utf8Upper, so SQL and program must agree on each of them.
    const std::string every = "abc àáâãäåæçèéêëìíîïðñòóôõö÷øùúûüýþÿ ß µ ĉ ÀÇ 123";
    query.SetSQL("SELECT UPPER(:T) AS U");
    query.ParamByName("T").SetAsString(every);
    query.Open();
    EXPECT_EQ(query.FieldByName("U").AsString(), Utf8Upper(every));

    query.SetSQL("SELECT CODIGO FROM T WHERE NOME LIKE :P ORDER BY rowid");
    // Each count holds one rule: "%café%" and "AÇÚ%" ignore case even on accented letters, "P_O"
    // takes Ã as one character, "%Ã%" does not match a plain A, and "CAF" without a wildcard has
    // to be the whole value.
    for (auto [pattern, expected] : std::vector<std::pair<std::string, int>>{
             {"%café%", 1}, {"AÇÚ%", 1}, {"P_O", 1}, {"%Ã%", 1}, {"%", 4}, {"CAF", 0}}) {
        query.ParamByName("P").SetAsString(pattern);
        query.Open();
        EXPECT_EQ(query.RecordCount(), expected) << pattern;
        query.Close();
    }
}

// The engine refuses to replace a function while a statement runs: that refusal must not
// leave the connection with the ASCII-only UPPER and LIKE as if all had gone well.
TEST_F(EngineTest, TextFunctionsRefusedByTheEngineRaiseAClearError) {
    sql::Connection db(sql::OpenKeyed(file_, kPassword, false));
    sql::Statement running(db.get(), "SELECT CODIGO FROM T");
    // One step with more rows to come leaves the statement running, which is the condition that
    // makes the engine refuse.
    ASSERT_TRUE(running.Step());
    try {
        RegisterTextFunctions(db.get());
        FAIL() << "registration refused by the engine was taken as done";
    } catch (const EDatabaseError& e) {
        // Only the start is compared, because the engine's own reason follows the colon.
        EXPECT_EQ(std::string(e.what()).rfind("Não foi possível registrar a função upper no banco "
                                              "de dados: ",
                                              0),
                  0u)
            << e.what();
    }
    // Once the statement is reset, the same registration on the same connection has to succeed, so
    // a refusal does no lasting harm.
    running.Reset();
    EXPECT_NO_THROW(RegisterTextFunctions(db.get()));
}

// Matching goes by characters, not bytes: "P__O" needs four and "PÃO" has three. With '!' as the
// escape, "50!%%" means "50%" and then anything, so "500 OFF" fails at its third character. The
// last part of a pattern must reach the end of the text, and an empty pattern matches only empty
// text.
TEST(LikeMatchTest, WildcardsCountCharactersAndEscapeMakesThemLiteral) {
    EXPECT_TRUE(LikeMatch("P_O", "PÃO"));
    EXPECT_FALSE(LikeMatch("P__O", "PÃO"));
    EXPECT_TRUE(LikeMatch("%D'ÁGUA%", "COPO D'ÁGUA 200ML"));
    EXPECT_TRUE(LikeMatch("50!%%", "50% OFF", U'!'));
    EXPECT_FALSE(LikeMatch("50!%%", "500 OFF", U'!'));
    EXPECT_TRUE(LikeMatch("%A%B%C", "XXAYYBZZC"));
    EXPECT_FALSE(LikeMatch("%A%B%C", "XXAYYBZZCD"));
    EXPECT_TRUE(LikeMatch("", ""));
    EXPECT_FALSE(LikeMatch("", "A"));
}

}  // namespace
}  // namespace zorv
