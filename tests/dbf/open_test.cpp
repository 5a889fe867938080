// Binding, opening, sharing, header reading and the error report.
#include <filesystem>
#include <regex>

#include "TableProbe.h"
#include "TableTest.h"
#include "platform/FailureInjection.h"
#include "support/FileNames.h"

using namespace dbftest;

namespace {

// A record takes 1 + 10 + 8 + 8 = 27 bytes and the header 32 + 3 * 32 + 1 = 129. The literal
// positions 2, 12 and 20 and the field count 3 expected below follow from these widths and have to
// be changed with them.
const std::vector<FieldSpec> kOpenFields = {{"NAZEV", 'C', 10}, {"CENA", 'N', 8, 2}, {"DATUM", 'D', 8}};

using OpenTest = TableTest;

}  // namespace

// An index is asked for here (second argument true), so the folder that stays empty shows that
// Init gives up on a blank path before it creates an index file there. Spaces and tabs count as
// blank.
TEST_F(OpenTest, EmptyOrBlankPathBindsNothing) {
    for (const std::string path : {"", "   ", " \t "}) {
        dbTable table;
        EXPECT_FALSE(table.Init(path, true)) << '[' << path << ']';
        EXPECT_FALSE(table.Valid());
        EXPECT_FALSE(table.IsOpen());
    }
    EXPECT_TRUE(std::filesystem::is_empty(folder.Host("")));
}

TEST_F(OpenTest, InitReadsTheStructureAndLeavesTheTableClosed) {
    // The stored count (5) disagrees with the file: the file's size decides.
    std::string image = TableImage(0x03, kOpenFields, {Record(kOpenFields, {"a"}), Record(kOpenFields, {"b"})});
    // Offset 4 holds the stored count. The file has 129 + 2 * 27 + 1 = 184 bytes, and (184 - 129)
    // / 27 gives 2; the end byte falls away in the division.
    PutLe(image, 4, 5, 4);
    WriteBytes(folder.Host("T.DBF"), image);
    dbTable table;
    ASSERT_TRUE(table.Init(folder.Win("T.DBF"), false));
    EXPECT_FALSE(table.IsOpen());
    // Closing a table that is not open counts as success, so a caller need not ask IsOpen first.
    EXPECT_TRUE(table.Close());
    EXPECT_FALSE(table.HasIndex());
    EXPECT_FALSE(std::filesystem::exists(folder.Host("T.idx")));
    EXPECT_EQ(table.FieldCount(), 3);
    EXPECT_EQ(table.Header().RecordCount(), 2);
    // Positions count from 1 and byte 1 is the deletion mark. So the first field starts at 2, the
    // next at 2 + 10 = 12 and the last at 12 + 8 = 20.
    EXPECT_EQ(table.Fields()[0].Position(), 2);
    EXPECT_EQ(table.Fields()[1].Position(), 12);
    EXPECT_EQ(table.Fields()[2].Position(), 20);
    // 64 is the shared mode and 0 the exclusive one, as SetExclusive shows further down. The index
    // name is worked out even though no such file exists.
    EXPECT_EQ(table.OpenMode(), 64);
    EXPECT_EQ(table.IndexFileName(), folder.Win("T.idx"));
}

TEST_F(OpenTest, CreateIndexMakesAnEmptyIndexFile) {
    const std::string path = MakeTable("T.DBF", 0x03, kOpenFields);
    dbTable table;
    ASSERT_TRUE(table.Init(path, true));
    EXPECT_TRUE(table.HasIndex());
    EXPECT_TRUE(std::filesystem::exists(folder.Host("T.idx")));
    // HasIndex tells that an index file belongs to the table, not that it has a key: with zero
    // bytes in the file the expression is empty and no key field is set, yet the key length is 1
    // and not 0.
    EXPECT_EQ(std::filesystem::file_size(folder.Host("T.idx")), 0u);
    EXPECT_EQ(table.KeyExpr(), "");
    EXPECT_EQ(table.KeyFields().Count, 0);
    EXPECT_EQ(table.KeyLength(), 1);
}

// The cases mark the borders of what Init accepts: a header of at least 32 bytes that lies whole
// in the file, no more than 128 fields, and a record length from 2 to 4000 that is not below the
// deletion mark plus the fields. A refused table reports no fields and no records.
TEST_F(OpenTest, HeaderShapes) {
    struct Case {
        const char* what;
        int headerLength;  // 0: as written
        int recordLength;  // 0: as written, -1: zero
        std::string tail;  // bytes after the header
        bool opens;
        int fieldCount;
        int recordCount;
        std::size_t cutAt = 0;  // file cut to this size (before the tail); 0: not cut
    };
    const int rl = RecordLength(kOpenFields);  // 1 + 10 + 8 + 8
    // Field counts come from the header length: 65 leaves room for (65 - 33) / 32 = 1 descriptor.
    // Record counts come from the tail: 2 * 27 + 5 + 1 = 60 bytes hold 2 records of 27, and 56
    // bytes hold 2 of 28. A record longer than its fields is accepted, a shorter one is not.
    const std::vector<Case> cases = {
        {"three descriptors", 0, 0, "", true, 3, 0},
        {"header of 32 bytes: no fields", 32, 0, "", true, 0, 0},
        {"header of 33 + 32: one field", 65, 0, "", true, 1, 0},
        {"partial record and end byte", 0, 0, std::string(2 * rl + 5, ' ') + "\x1A", true, 3, 2},
        {"record length equal to the fields", 0, rl, std::string(2 * rl, ' '), true, 3, 2},
        {"record length one above the fields", 0, rl + 1, std::string(2 * rl + 2, ' '), true, 3, 2},
        {"record length 4000", 0, 4000, std::string(4000, ' '), true, 3, 1},
        {"record length 0", 0, -1, "", false, 0, 0},
        {"record length 1: the deletion mark alone", 0, 1, std::string(60, ' '), false, 0, 0},
        // The end byte behind an appended record would count as one more record.
        {"no fields and record length 1", 32, 1, std::string(5, ' ') + "\x1A", false, 0, 0},
        {"no fields and record length 2", 32, 2, std::string(4, ' ') + "\x1A", true, 0, 2},
        {"record length one below the fields", 0, rl - 1, std::string(2 * rl, ' '), false, 0, 0},
        {"record length above 4000", 0, 4001, "", false, 0, 0},
        {"more than 128 fields", 33 + 32 * 129, 0, "", false, 0, 0},
        {"records inside the header", 20, 0, "", false, 0, 0},
        {"descriptors cut off by the end of the file", 33 + 32 * 3, 0, "", false, 0, 0, 32 + 32 * 2 + 10},
    };
    for (const auto& c : cases) {
        std::string image = TableImage(0x03, kOpenFields);
        image.pop_back();  // the end byte; each case brings its own tail
        // A longer header is filled up with zero bytes so that the file really contains it. A
        // shorter one cuts the image, but not below 32 bytes, so the case of 20 still has the
        // whole fixed part of the header and differs by its stated length.
        if (c.headerLength) {
            PutLe(image, 8, static_cast<std::uint32_t>(c.headerLength), 2);
            if (static_cast<int>(image.size()) < c.headerLength) image.resize(static_cast<std::size_t>(c.headerLength), '\0');
            else image.resize(static_cast<std::size_t>(std::max(c.headerLength, 32)));
        }
        // The header still claims 129 bytes while the file ends at 32 + 64 + 10 = 106, in the
        // middle of the third descriptor.
        if (c.cutAt) image.resize(c.cutAt);
        // Since 0 means that the 27 from TableImage is kept, a stored length of zero needs the
        // mark -1, which max turns into 0.
        if (c.recordLength) PutLe(image, 10, static_cast<std::uint32_t>(std::max(c.recordLength, 0)), 2);
        const std::string before = image + c.tail;
        WriteBytes(folder.Host("S.DBF"), before);
        dbTable table;
        EXPECT_EQ(static_cast<bool>(table.Init(folder.Win("S.DBF"), false)), c.opens) << c.what;
        EXPECT_EQ(table.FieldCount(), c.fieldCount) << c.what;
        EXPECT_EQ(table.Header().RecordCount(), c.recordCount) << c.what;
        if (c.opens) continue;
        // What a converter would do next finds nothing to write to.
        EXPECT_FALSE(table.AppendBlank()) << c.what;
        table.SetFieldStr("NAZEV", "abc");
        EXPECT_FALSE(table.Post()) << c.what;
        EXPECT_FALSE(table.IsOpen()) << c.what;
        EXPECT_EQ(Bytes("S.DBF"), before) << c.what;
    }
}

// A table of 60 records whose header says they are 1 byte long: every byte after
// the header would count as a record, and posted fields would be lost. Refused, it
// keeps its data, memo and index files as they were.
TEST_F(OpenTest, RecordsShorterThanTheirFieldsLeaveEveryFileAlone) {
    // A record takes 1 + 5 + 10 = 16 bytes, so 60 records and the end byte make 961 bytes; with a
    // length of 1 they would count as 961 records. The memo and index files are there because
    // Post, Reindex and Zap could change them too.
    const std::vector<FieldSpec> fields = {{"NAZEV", 'C', 5}, {"POZN", 'M', 10}};
    std::vector<std::string> records;
    for (int i = 0; i < 60; ++i) records.push_back(Record(fields, {"r" + std::to_string(i)}));
    std::string image = TableImage(0x83, fields, records);
    PutLe(image, 10, 1, 2);
    WriteBytes(folder.Host("P.DBF"), image);
    WriteBytes(folder.Host("P.DBT"), MemoHeaderBlock(1));
    // An entry begins with the deletion mark, here a space, followed by the key padded to the 5
    // characters of the field.
    WriteBytes(folder.Host("P.idx"), IndexImage("NAZEV", {" r0   "}));
    const std::string files[] = {"P.DBF", "P.DBT", "P.idx"};
    std::vector<std::string> before;
    for (const auto& f : files) before.push_back(Bytes(f));

    dbTable table;
    // With true Init may create an index file. The one already there must be neither taken up
    // (HasIndex stays false) nor emptied.
    EXPECT_FALSE(table.Init(folder.Win("P.DBF"), true));
    EXPECT_FALSE(table.Valid());
    EXPECT_FALSE(table.HasIndex());
    EXPECT_EQ(table.RecordCount(), 0);
    EXPECT_FALSE(table.AppendBlank());
    table.SetFieldStr("NAZEV", "novy");
    table.SetFieldStr("POZN", "text");
    EXPECT_FALSE(table.Post());
    EXPECT_FALSE(table.Reindex());
    EXPECT_FALSE(table.Zap());
    for (std::size_t i = 0; i < std::size(files); ++i) EXPECT_EQ(Bytes(files[i]), before[i]) << files[i];
}

// The fields need 1 + 16 * 255 = 4081 bytes. The stated length of 4000 is itself within the limit,
// as HeaderShapes shows, so the refusal has to come from comparing it with the field widths.
TEST_F(OpenTest, FieldsLongerThanTheRecordBufferAreRefused) {
    std::vector<FieldSpec> wide;
    for (int i = 0; i < 16; ++i) wide.push_back({"F" + std::to_string(i), 'C', 255});  // 4081 bytes
    std::string image = TableImage(0x03, wide);
    PutLe(image, 10, 4000, 2);
    WriteBytes(folder.Host("W.DBF"), image);
    dbTable table;
    EXPECT_FALSE(table.Init(folder.Win("W.DBF"), false));
}

TEST_F(OpenTest, TooShortFileCannotBeOpened) {
    WriteBytes(folder.Host("X.DBF"), std::string("\x03\x18\x01", 3));
    dbTable table;
    EXPECT_FALSE(table.Init(folder.Win("X.DBF"), false));
    EXPECT_FALSE(table.IsOpen());
}

// The version byte decides, not the field types: POZN is a memo field in each case, but just 0x83
// and 0x8B make the table look for a memo file. Its absence does not stop Open; it makes the table
// read-only.
TEST_F(OpenTest, MemoFlagDecidesWhetherTheMemoFileIsNeeded) {
    // No memo file lies beside any of them.
    struct Case {
        std::uint8_t version;
        bool readOnly;
    } cases[] = {{0x83, true}, {0x8B, true}, {0x03, false}, {0xF5, false}};
    for (const auto& c : cases) {
        const std::string path = MakeTable("M.DBF", c.version, {{"POZN", 'M', 10}});
        dbTable table;
        ASSERT_TRUE(table.Init(path, false)) << int(c.version);
        ASSERT_TRUE(table.Open());
        EXPECT_EQ(table.ReadOnly(), c.readOnly) << int(c.version);
        EXPECT_EQ(table.MemoFile().IsOpen(), false);
    }
}

TEST_F(OpenTest, MemoFileIsOpenedBesideAMemoTable) {
    const std::string path = MakeTable("ADRESY.DBF", 0x83, {{"POZN", 'M', 10}});
    WriteBytes(folder.Host("ADRESY.DBT"), MemoHeaderBlock(1));
    dbTable table;
    ASSERT_TRUE(table.Init(path, false));
    ASSERT_TRUE(table.Open());
    EXPECT_FALSE(table.ReadOnly());
    EXPECT_TRUE(table.MemoFile().IsOpen());
}

// A file that cannot be opened for writing leaves the table read-only, and one that
// cannot be opened even for reading leaves it without that file: each time the
// table keeps which file it was and the system's words.
TEST_F(OpenTest, ReadOnlyOrIncompleteOpeningKeepsWhy) {
    namespace faults = platform::faults;
    // Two results are kept apart: OpenedReadOnlyBecause for lost write access and
    // OpenedWithoutBecause for a file that is not open at all. With a writing binding, the
    // unreadable and the missing memo file set both, the other cases just the first.
    const std::string refused = faults::AccessFaultText();
    const struct Case {
        const char* name;
        const char* refusedFile;  // opening it for writing is refused; nullptr: the memo file is missing
        bool readingToo;
        const char* readOnlyBecause;  // UTF-8, before the system's words
        const char* openedWithout;    // the same for the file the table opens without; "" for none
    } cases[] = {
        {"data file", "R.DBF", false, "otevření pro zápis R.DBF: ", ""},
        {"memo file", "R.DBT", false, "otevření pro zápis R.dbt: ", ""},
        {"index file", "R.idx", false, "otevření pro zápis R.idx: ", ""},
        {"unreadable memo file", "R.DBT", true, "otevření pro zápis R.dbt: ", "otevření souboru R.dbt: "},
        {"missing memo file", nullptr, false, "otevření pro zápis R.dbt: ", "otevření souboru R.dbt: "},
    };
    for (const Case& c : cases) {
        const std::string path = MakeTable("R.DBF", 0x83, {{"POZN", 'M', 10}});
        if (c.refusedFile) WriteBytes(folder.Host("R.DBT"), MemoHeaderBlock(1));
        WriteBytes(folder.Host("R.idx"), IndexImage("POZN"));
        // Declared after the files are made, so it cannot get in the way of the set-up, and gone
        // at the end of the case.
        const faults::ScopedAccessRefusal refusal(c.refusedFile ? c.refusedFile : "", c.readingToo);
        for (const bool reading : {false, true}) {
            dbTable table;
            table.SetReadOnlyBinding(reading);
            ASSERT_TRUE(table.Init(path, false)) << c.name;
            ASSERT_TRUE(table.Open()) << c.name;
            EXPECT_TRUE(table.ReadOnly()) << c.name;
            // A reading binding is read-only by its own choice.
            EXPECT_EQ(table.OpenedReadOnlyBecause().Failed(), !reading) << c.name;
            if (!reading) {
                // rfind(text, 0) gives 0 only if the string starts with text. What follows is
                // compared just for a refusal, whose words AccessFaultText supplies; the system's
                // words for a missing file are not checked.
                EXPECT_EQ(table.OpenedReadOnlyBecause().Reason().rfind(Cp(c.readOnlyBecause), 0), 0u) << c.name;
                if (c.refusedFile) {
                    EXPECT_EQ(table.OpenedReadOnlyBecause().What(), refused) << c.name;
                }
            }
            // An empty prefix matches whatever Reason returns, so for tables that open complete it
            // is Failed on the later line that decides. This holds for both bindings: a reading
            // table misses an unreadable memo file too.
            const std::string without = Cp(c.openedWithout);
            EXPECT_EQ(table.OpenedWithoutBecause().Reason().rfind(without, 0), 0u) << c.name;
            EXPECT_EQ(table.OpenedWithoutBecause().Failed(), !without.empty()) << c.name;
            EXPECT_EQ(table.MemoFile().IsOpen(), without.empty()) << c.name;
        }
        // The last case needs a folder without a memo file, and the case before it wrote one.
        // Removing a file that is not there returns false without an error.
        std::filesystem::remove(folder.Host("R.DBT"));
    }
}

TEST_F(OpenTest, OpenOnAnOpenTableChangesNothing) {
    dbTable table;
    ASSERT_TRUE(table.Init(MakeTable("T.DBF", 0x03, kOpenFields), false));
    ASSERT_TRUE(table.Open());
    // False here does not mean that the table is closed. A caller has to ask IsOpen to tell this
    // from an opening that failed.
    EXPECT_FALSE(table.Open());
    EXPECT_TRUE(table.IsOpen());
    EXPECT_TRUE(table.DataFile().IsOpen());
    EXPECT_TRUE(table.Close());
    EXPECT_FALSE(table.DataFile().IsOpen());
}

TEST_F(OpenTest, SetExclusiveTestsTheModeAndLeavesTheTableClosed) {
    const std::string path = MakeTable("T.DBF", 0x03, kOpenFields);
    dbTable table;
    ASSERT_TRUE(table.Init(path, false));
    ASSERT_TRUE(table.Open());
    EXPECT_TRUE(table.SetExclusive(true));
    EXPECT_FALSE(table.IsOpen());
    EXPECT_EQ(table.OpenMode(), 0);

    // A handle that only reads and denies nothing is enough to refuse exclusive use. The mode
    // stays 0 after the refusal and does not fall back to 64; SetExclusive(false) is needed for
    // that, and it succeeds beside the other handle.
    platform::File other;
    ASSERT_TRUE(other.Open(path, platform::Access::Read, platform::Share::DenyNone));
    EXPECT_FALSE(table.SetExclusive(true));
    EXPECT_FALSE(table.IsOpen());
    EXPECT_EQ(table.OpenMode(), 0);
    EXPECT_TRUE(table.SetExclusive(false));
    EXPECT_EQ(table.OpenMode(), 64);
}

TEST_F(OpenTest, ExclusiveTableKeepsOthersOut) {
    const std::string path = MakeTable("T.DBF", 0x03, kOpenFields);
    dbTable table;
    ASSERT_TRUE(table.Init(path, false));
    // The mode is set through the probe, without the trial that SetExclusive makes, so the test is
    // of Open itself.
    dbTableProbe::SetOpenMode(table, 0);
    ASSERT_TRUE(table.Open());
    platform::File other;
    EXPECT_FALSE(other.Open(path, platform::Access::Read, platform::Share::DenyNone));
    EXPECT_TRUE(table.Close());
    EXPECT_TRUE(other.Open(path, platform::Access::Read, platform::Share::DenyNone));
}

// The path has 3 + 292 + 4 = 299 characters. FileName keeps the first 255, while the index name is
// made from the whole path: 299 - 4 = 295 characters and then .idx.
TEST_F(OpenTest, LongPathKeeps255CharactersButTheIndexNameUsesItAll) {
    const std::string path = "C:\\" + std::string(292, 'a') + ".DBF";
    ASSERT_EQ(path.size(), 299u);
    dbTable table;
    EXPECT_FALSE(table.Init(path, false));
    EXPECT_EQ(table.FileName(), path.substr(0, 255));
    EXPECT_EQ(table.IndexFileName(), path.substr(0, 295) + ".idx");
}

// A path one character longer than FileName holds is refused with that reason,
// even where its first 255 characters name a table: that table is another one.
TEST_F(OpenTest, PathLongerThanFileNameHoldsIsRefusedNotCut) {
    // A real table lies under a path of exactly 255 characters ending in T.DB. With F added there
    // are 256, and the first 255 name that table, so an Init that cut the path would bind it and
    // report 3 fields instead of 0.
    const std::string name = folder.MakeFolderOfLength(251) + "/T.DB";
    const std::string cut = MakeTable(name, 0x03, kOpenFields);
    ASSERT_EQ(cut.size(), 255u);
    dbTable table;
    EXPECT_TRUE(table.Init(cut, false));
    EXPECT_EQ(table.FieldCount(), 3);

    dbTable longer;
    const platform::Result bound = longer.Init(cut + "F", false);
    EXPECT_FALSE(bound);
    EXPECT_FALSE(longer.Valid());
    EXPECT_EQ(longer.FieldCount(), 0);
    // File gives the refused path in full, whereas the reason shows just the file name.
    EXPECT_EQ(bound.File(), cut + "F");
    EXPECT_EQ(bound.Reason(), Cp("otevření souboru T.DBF: cesta k souboru je delší, než tabulka dovoluje (256 znaků, "
                                 "nejvýš 255)"));
    // PathFits gives the same answer without a table object, so a path can be checked before it is
    // bound.
    EXPECT_EQ(dbTable::PathFits(cut + "F").Reason(), bound.Reason());
    EXPECT_TRUE(dbTable::PathFits(cut));
}

// Only a dot in the file name starts an extension: the one in the folder D.V1 is left alone and
// UHRADY gets .idx appended. Of several dots the last one counts, so A.B.DBF becomes A.B.idx.
TEST_F(OpenTest, CompanionFileNames) {
    struct Case {
        const char* path;
        const char* ext;
        const char* expected;
    } cases[] = {
        {"C:\\D\\EVIDENCE.DBF", ".idx", "C:\\D\\EVIDENCE.idx"},
        {"C:\\D\\ADRESY.DBF", ".dbt", "C:\\D\\ADRESY.dbt"},
        {"C:\\D.V1\\UHRADY", ".idx", "C:\\D.V1\\UHRADY.idx"},
        {"A.B.DBF", ".idx", "A.B.idx"},
    };
    for (const auto& c : cases) EXPECT_EQ(support::ChangeExtension(c.path, c.ext), c.expected);
}

TEST_F(OpenTest, ErrorReportGoesWhereTheSettingsSay) {
    const std::string log = folder.Win("errors.log");
    const std::string missing = folder.Win("CHYBI.DBF");
    {
        dbTable table;  // defaults: silent
        Listen(table);
        // Naming a log file turns nothing on. Without ReportErrors the failure shows in the result
        // of Init and the log is not even created.
        table.Settings().ErrorLogFile = log;
        EXPECT_FALSE(table.Init(missing, false));
        EXPECT_FALSE(std::filesystem::exists(folder.Host("errors.log")));
    }
    dbTable table;
    Listen(table);
    table.Settings().ReportErrors = true;
    table.Settings().ErrorBoxDefault = true;
    table.Settings().ErrorLogFile = log;
    EXPECT_FALSE(table.Init(missing, false));
    const std::string line = Bytes("errors.log");
    // The path becomes part of a regular expression, so its backslashes and dots have to be
    // escaped first: in the replacement $& stands for the matched character, and the backslash
    // before it is put in literally.
    const std::regex expected("\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d:\\d\\d - " +
                              Cp("- Vyskytla se chyba při otvírání tabulky: ") +
                              std::regex_replace(missing, std::regex(R"([\\.^$|()\[\]{}*+?])"), R"(\$&)") + "\r\n");
    EXPECT_TRUE(std::regex_match(line, expected)) << line;
    ASSERT_EQ(errors.size(), 1u);
    // The listener gets the very text of the log line, time stamp included, without the closing CR
    // LF. The separate message channel stays empty.
    EXPECT_EQ(errors[0] + "\r\n", line);
    EXPECT_TRUE(messages.empty());
}

TEST_F(OpenTest, FieldErrorText) {
    dbTable table;
    ASSERT_TRUE(table.Init(MakeTable("adresy.dbf", 0x03, kOpenFields), false));
    EXPECT_EQ(table.FieldErrorText(""), Cp("Neplatný název datového pole! (??? on ADRESY.DBF)"));
    EXPECT_EQ(table.FieldErrorText("typM"), Cp("Neplatný název datového pole! (typM on ADRESY.DBF)"));
}
