/*
 * Feeds table definitions as text to ReadTableDefs and checks the tables it returns or the error
 * it throws. One test looks at the parsed result in detail, one at inputs exactly on the limits,
 * and one at inputs just past them or otherwise broken. The last two belong together: a changed
 * limit has to move in both. Errors are checked by line number and by a piece of the message, so
 * rewording a message can break a case here.
 */
#include "templates/ReadTableDefs.h"

#include <gtest/gtest.h>

#include <sstream>

#include "templates/DefinitionError.h"

using templates::ReadTableDefs;
using templates::TableDef;

namespace {

// The name passed along with the stream is the one that error messages start with, which
// RefusesBrokenDefinitions relies on.
std::vector<TableDef> Read(const std::string& text) {
    std::istringstream in(text);
    return ReadTableDefs(in, "t.def");
}

// n field lines named F1, F2, ... with the given type and length.
std::string Fields(int n, const std::string& typeAndLength) {
    // Fields(2, "L 1") gives "F1 L 1\nF2 L 1\n"; the numbering keeps the names distinct, so no
    // case trips over a repeated field by accident.
    std::string text;
    for (int i = 1; i <= n; ++i) text += "F" + std::to_string(i) + " " + typeAndLength + "\n";
    return text;
}

} // namespace

TEST(ReadTableDefs, ReadsTablesFieldsAndCopies) {
    // Mixes what the reader has to put up with: comments on their own and after a definition, a
    // blank line, a CR before the LF, indents by blanks and by a tab, and a version in hexadecimal
    // or decimal.
    const auto tables = Read(
        "# leading comment\n"
        "\n"
        "TABLE MEMOS 0x83   # with a memo\r\n"
        "  NAME    C 15\n"
        "\tPRICE   N 12 2\n"
        "TEXT      M 10\n"
        "TABLE PLAIN 3\n"
        "DAY       D 8\n"
        "OK        L 1\n"
        "TABLE MEMOS_ARC LIKE MEMOS\n");
    ASSERT_EQ(tables.size(), 3u);

    const TableDef& memos = tables[0];
    EXPECT_EQ(memos.name, "MEMOS");
    EXPECT_EQ(memos.version, 0x83);
    EXPECT_EQ(memos.line, 3);
    ASSERT_EQ(memos.fields.size(), 3u);
    EXPECT_EQ(memos.fields[0].name, "NAME");
    EXPECT_EQ(memos.fields[1].type, 'N');
    EXPECT_EQ(memos.fields[1].length, 12);
    EXPECT_EQ(memos.fields[1].decimals, 2);
    EXPECT_EQ(memos.fields[2].line, 6);
    // The 1 is a byte each record has besides its fields; the total is 38.
    EXPECT_EQ(memos.RecordLength(), 1 + 15 + 12 + 10);
    EXPECT_TRUE(memos.HasMemoFile());

    EXPECT_EQ(tables[1].version, 0x03);
    EXPECT_EQ(tables[1].fields[0].decimals, 0);
    EXPECT_FALSE(tables[1].HasMemoFile());

    // LIKE takes over the version as well as the fields; only the name is the copy's own.
    const TableDef& copy = tables[2];
    EXPECT_EQ(copy.name, "MEMOS_ARC");
    EXPECT_EQ(copy.version, 0x83);
    ASSERT_EQ(copy.fields.size(), memos.fields.size());
    for (std::size_t i = 0; i < copy.fields.size(); ++i) {
        EXPECT_EQ(copy.fields[i].name, memos.fields[i].name);
        EXPECT_EQ(copy.fields[i].length, memos.fields[i].length);
    }
}

TEST(ReadTableDefs, AcceptsTheLimits) {
    // The longest record adds up as 1 + 15 * 255 + 174 = 4000. The 128 one-byte fields make only
    // 129 bytes, so that case tests the field count alone.
    const std::string cases[] = {
        "TABLE T 3\nABCDEFGHIJ C 1\n",                              // 10-character name
        "TABLE T 3\nA C 255\nB N 20\nC N 4 2\nD N 1 0\n",           // widest C and N, tightest decimals
        "TABLE T 3\n" + Fields(15, "C 255") + "LAST C 174\n",       // record of exactly 4000 bytes
        "TABLE T 3\n" + Fields(128, "L 1"),                         // 128 fields
        "TABLE A_1 3\nX C 1\nTABLE B 0x3\nY_2 C 1\n",
    };
    for (const auto& text : cases) EXPECT_NO_THROW(Read(text)) << text;
}

TEST(ReadTableDefs, RefusesBrokenDefinitions) {
    // what labels the case in a failure, line is where the error must point, and message is a
    // fragment that must occur in its text.
    struct Case {
        const char* what;
        std::string text;
        int line;
        const char* message;
    };
    // A fault in one field points at that field's line. A fault of the table as a whole, such as
    // its record length, field count or a version that doesn't match its fields, points at the
    // TABLE line, even though it can only be known after the fields are read. A table defined
    // twice is reported at the second definition.
    const Case cases[] = {
        {"nothing defined", "# only a comment\n", 1, "defines no table"},
        {"field before any table", "A C 1\nTABLE T 3\n", 1, "before any TABLE"},
        {"table without fields", "TABLE T 3\nTABLE U 3\nA C 1\n", 1, "has no fields"},
        {"table line short", "TABLE T\nA C 1\n", 1, "expected 'TABLE"},
        {"version not a number", "TABLE T 0x8G\nA C 1\n", 1, "version byte"},
        {"version too big", "TABLE T 256\nA C 1\n", 1, "version byte"},
        {"version unknown", "TABLE T 0x30\nA C 1\n", 1, "0x83 (with memo fields) or 0x03"},
        {"memo field without memo flag", "TABLE T 0x03\nA M 10\n", 1, "must be 0x83"},
        {"memo flag without memo field", "TABLE T 0x83\nA C 10\n", 1, "must be 0x03"},
        {"table twice", "TABLE T 3\nA C 1\nTABLE T 3\nB C 1\n", 3, "defined twice"},
        {"table name with a path", "TABLE ../T 3\nA C 1\n", 1, "table name"},
        {"table name in small letters", "TABLE Adresy 3\nA C 1\n", 1, "table name"},
        {"copy of an unknown table", "TABLE T LIKE U\n", 1, "not defined above"},
        {"copy with its own fields", "TABLE T 3\nA C 1\nTABLE U LIKE T\nB C 1\n", 4, "takes no fields"},
        {"field line short", "TABLE T 3\nA C\n", 2, "expected '<field>"},
        {"field line long", "TABLE T 3\nA N 5 2 1\n", 2, "expected '<field>"},
        {"field twice", "TABLE T 3\nA C 1\nB N 2\nA N 2\n", 4, "appears twice"},
        {"name of 11 characters", "TABLE T 3\nABCDEFGHIJK C 1\n", 2, "field name"},
        {"name in mixed case", "TABLE T 3\ntypM C 2\n", 2, "field name"},
        {"name starting with a digit", "TABLE T 3\n1A C 2\n", 2, "field name"},
        {"unknown type", "TABLE T 3\nA X 1\n", 2, "not one of C N D L M"},
        {"type of two letters", "TABLE T 3\nA CN 1\n", 2, "not one letter"},
        {"length not a number", "TABLE T 3\nA C 1O\n", 2, "length '1O'"},
        {"length over a byte", "TABLE T 3\nA C 256\n", 2, "length '256'"},
        {"decimals not a number", "TABLE T 3\nA N 5 x\n", 2, "decimals 'x'"},
        {"character of length 0", "TABLE T 3\nA C 0\n", 2, "length must be 1 to 255"},
        {"numeric too wide", "TABLE T 3\nA N 21\n", 2, "length must be 1 to 20"},
        {"decimals leave no room", "TABLE T 3\nA N 5 4\n", 2, "decimals must be at most"},
        {"decimals on a text", "TABLE T 3\nA C 5 1\n", 2, "only numeric fields"},
        {"date not 8", "TABLE T 3\nA D 6\n", 2, "length must be 8"},
        {"logical not 1", "TABLE T 3\nA L 2\n", 2, "length must be 1"},
        {"memo not 10", "TABLE T 0x83\nA M 4\n", 2, "length must be 10"},
        {"record of 4001 bytes", "TABLE T 3\n" + Fields(15, "C 255") + "LAST C 175\n", 1, "over 4000"},
        {"129 fields", "TABLE T 3\n" + Fields(129, "L 1"), 1, "more than 128"},
    };
    for (const auto& c : cases) {
        try {
            Read(c.text);
            // Doesn't end the test, so the remaining cases still run.
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const templates::DefinitionError& e) {
            const std::string message = e.what();
            // rfind with position 0 can match only at the start, so this checks that the message
            // begins with, for example, "t.def:2: ".
            EXPECT_EQ(message.rfind("t.def:" + std::to_string(c.line) + ": ", 0), 0u) << c.what << ": " << message;
            EXPECT_NE(message.find(c.message), std::string::npos) << c.what << ": " << message;
        }
    }
}
