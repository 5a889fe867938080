// Users: every text copied as stored into UZIVATEL, with the deletion marks.
#include "ConvertFixture.h"

namespace {

using convert::TableId;

using UsersTest = ConvertFixture;

// Names every field as empty, so a test overrides only what a user has filled in and any stray
// text in another field fails the comparison.
DbfRecord EmptyUser(bool deleted) {
    return {deleted,
            {{"USERID", ""}, {"ADR1", ""}, {"ADR2", ""}, {"ADR3", ""}, {"TEL", ""}, {"FAX", ""}, {"PASSWD", ""},
             {"RIGHTS", ""}, {"BANKA", ""}, {"CU", ""}, {"POZN", ""}}};
}

TEST_F(UsersTest, EveryTextReachesItsFieldWithTheDeletionMark) {
    // The false keeps users marked as deleted; they are expected below with their marks.
    Run(TableId::Uzivatele, Overwrite, false);

    // The whole 255 characters of the note; the bytes after its slot never.
    const std::string note = "Řádek poznámky " + std::string(239, 'x') + "Ž";
    // The note is 15 + 239 + 1 = 255 characters, and its distinct last letter shows a cut by even
    // one. Unmarked users come before the deleted ones, and the order counts in the comparison.
    // The second user is wholly empty yet still gives a record.
    const std::vector<DbfRecord> expected{
        With(EmptyUser(false), {{"USERID", "novak"},
                                {"ADR1", "Jan Novák"},
                                {"ADR2", "Dlouhá 12"},
                                {"ADR3", "110 00 Praha 1"},
                                {"TEL", "+420 224 123 456"},
                                {"FAX", "224 123 457"},
                                {"PASSWD", "tajné heslo"},
                                {"RIGHTS", "ADMIN"},
                                {"BANKA", "Česká spořitelna"},
                                {"CU", "123456789/0800"},
                                {"POZN", note}}),
        EmptyUser(false),
        With(EmptyUser(true), {{"USERID", "smazany"}, {"ADR1", "Bývalý uživatel"}}),
        With(EmptyUser(true), {{"USERID", "svoboda"}, {"ADR1", "Petr Svoboda"}}),
    };
    EXPECT_EQ(ReadTable("UZIVATEL"), expected);
    // A run can fill the table and still complain, so silence is checked separately.
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(errors.empty());
}

} // namespace
