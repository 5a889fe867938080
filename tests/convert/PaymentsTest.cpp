// Payments: the rate check, the amount in the home currency, the key IC from the
// date-time and the record's place, and one-character texts of any byte.
#include "ConvertFixture.h"

namespace {

using convert::TableId;

using PaymentsTest = ConvertFixture;

DbfRecord Payment(bool deleted, const char* firma, const char* cdokl, const char* rate, const char* amount,
                  const char* inCrowns, const char* date, const char* key) {
    return {deleted,
            {{"FIRMA", firma}, {"CDOKL", cdokl}, {"CBANKV", ""}, {"AUTOR", ""}, {"POZN", ""}, {"MENA", "CZK"},
             {"TYPD", "F"}, {"ZPUHR", "H"}, {"BANKA", "K"}, {"KURZ", rate}, {"PLATBA", amount},
             {"PLATBA_KC", inCrowns}, {"DATUM", date}, {"IC", key}}};
}

// Records 0 to 9 of FUHRADY.DTA; 1 and 9 are marked deleted there.
const DbfRecord kFirstPayment = With(
    Payment(false, "Novák s.r.o.", "FV2024001", "25.125", "1234.5", "31016.81", "1999-03-15", "990315102030000"),
    {{"CBANKV", "2400123"}, {"AUTOR", "jana"}, {"POZN", "Záloha na zboží"}, {"MENA", "EUR"}, {"ZPUHR", "P"},
     {"BANKA", ""}});
const DbfRecord kLive[] = {
    kFirstPayment,
    // Rates of 0, below 0, of the limit and huge become 1.0.
    Payment(false, "NULA", "FV2024003", "1.0", "199.99", "199.99", "2001-01-02", "010102000000002"),
    Payment(false, "ZAPORNY", "FV2024004", "1.0", "50.0", "50.0", "2001-01-03", "010103000000003"),
    Payment(false, "HRANICE", "FV2024005", "1.0", "2.0", "2.0", "2001-01-04", "010104000000004"),
    Payment(false, "OBROVSKY", "FV2024006", "1.0", "3.0", "3.0", "2001-01-05", "010105000000005"),
    // The largest rate kept; an amount of 0 gives 0 whatever the rate.
    Payment(false, "POD", "FV2024007", "99999.5", "0.0", "0.0", "2001-01-06", "010106000000006"),
    Payment(false, "BREZEN", "FV2024008", "0.5", "7.0", "3.5", "1999-03-15", "990315000000007"),
    Payment(false, "BEZDATA", "FV2024009", "2.0", "4.25", "8.5", "1899-12-30", "991230000000008"),
};
const DbfRecord kDeleted[] = {
    Payment(true, "Smazaná a.s.", "FV2024002", "1.0", "10.0", "10.0", "2001-01-01", "010101000000001"),
    With(Payment(true, "DRUHY", "FV2024010", "2.0", "1.0", "2.0", "1999-03-15", "990315000000009"), {{"TYPD", "š"}}),
};

TEST_F(PaymentsTest, EveryFieldWithTheRateCheckAndTheKey) {
    Run(TableId::Uhrady, Overwrite, false);
    std::vector<DbfRecord> expected(std::begin(kLive), std::end(kLive));
    expected.insert(expected.end(), std::begin(kDeleted), std::end(kDeleted));
    EXPECT_EQ(ReadTable("UHRADY"), expected);
}

TEST_F(PaymentsTest, LeftOutDeletedPaymentsKeepTheKeysOfTheOthers) {
    Run(TableId::Uhrady, Overwrite, true);
    EXPECT_EQ(ReadTable("UHRADY"), std::vector<DbfRecord>(std::begin(kLive), std::end(kLive)));
}

TEST_F(PaymentsTest, CharacterOfByteZeroIsStoredAsThatByte) {
    Run(TableId::Uhrady, Overwrite, false);
    const auto raw = ReadTable("UHRADY", true);
    ASSERT_FALSE(raw.empty());
    EXPECT_EQ(raw[0].fields.at("BANKA"), "00");
    EXPECT_EQ(raw[0].fields.at("ZPUHR"), "50");
}

} // namespace
