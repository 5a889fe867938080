// What the user sees when a conversion cannot go on as planned, and what is left
// on disk: a target that cannot be bound or written, an old file that is missing
// or cut short while it is read.
#include <filesystem>
#include <fstream>

#include "ConvertFixture.h"
#include "convert/Run.h"
#include "RunCommand.h"
#include "platform/File.h"
#include "platform/Ui.h"

namespace fs = std::filesystem;

namespace {

using convert::TableId;

using FailuresTest = ConvertFixture;

TEST_F(FailuresTest, ReadOnlyMemoTableEndsTheRunAndReleasesItsFiles) {
    // The data file without its memo file opens read-only.
    fs::copy_file(HostFile("DEFAULT/ADRESY.DBF"), Target("ADRESY.DBF"));
    Run(TableId::Adresy, Append, false);

    EXPECT_EQ(errors, std::vector<std::string>{Cp("Data pouze pro čtení!")});
    // The run ends inside the converter: no count line, no closing lines, no viewer.
    EXPECT_EQ(LogLines().size(), 3u);
    EXPECT_TRUE(reporter.finished.empty());

    // Nothing holds the table's files any more.
    platform::File exclusive;
    EXPECT_TRUE(exclusive.Open(TargetWin("ADRESY.DBF"), platform::Access::ReadWrite, platform::Share::Exclusive));
    exclusive.Close();
    EXPECT_TRUE(platform::DeleteFile(TargetWin("ADRESY.DBF")));
    platform::File old;
    EXPECT_TRUE(old.Open(appDir + "STARA\\NADRESY.DTA", platform::Access::ReadWrite, platform::Share::Exclusive));
    old.Close();

    // The window is ready for another run, which now makes the table from its template.
    Run(TableId::Adresy, Append, false);
    EXPECT_EQ(TableLines(), (std::vector<std::string>{Cp("Probíhá import adres ..."), CountLine(5)}));
    EXPECT_EQ(errors.size(), 1u);
}

TEST_F(FailuresTest, RecordsThatCannotBeReadAreLeftOut) {
    // The old file is cut inside its second record while the first is converted.
    reporter.onStopQuestion = [this](int question) {
        if (question == 2) fs::resize_file(Old("USERS.DTA"), 528 + 100);
    };
    Run(TableId::Uzivatele, Overwrite, false);
    // Records 1 to 3 could not be read: they are not copies of record 0.
    const std::vector<DbfRecord> records = ReadTable("UZIVATEL");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].fields.at("USERID"), "novak");
    EXPECT_EQ(TableLines(), (std::vector<std::string>{Cp("Probíhá import uživatelů ..."), CountLine(1)}));
}

TEST_F(FailuresTest, RecordsThatCannotBeWrittenAreNotCounted) {
    // A memo file that has reached the largest offset takes no further text, so
    // only the address without any memo text can be written.
    fs::copy_file(HostFile("DEFAULT/ADRESY.DBF"), Target("ADRESY.DBF"));
    fs::copy_file(HostFile("DEFAULT/ADRESY.DBT"), Target("ADRESY.DBT"));
    fs::resize_file(Target("ADRESY.DBT"), 2147483000);
    Run(TableId::Adresy, Append, false);

    EXPECT_EQ(TableLines(), (std::vector<std::string>{Cp("Probíhá import adres ..."), CountLine(1)}));
    EXPECT_TRUE(errors.empty());
    // The records that could not be written stay behind blank and deleted, never
    // as live records without data.
    const std::vector<DbfRecord> records = ReadTable("ADRESY");
    ASSERT_EQ(records.size(), 5u);
    EXPECT_FALSE(records[0].deleted);
    for (std::size_t i = 1; i < records.size(); ++i) {
        EXPECT_TRUE(records[i].deleted) << i;
        EXPECT_EQ(records[i].fields.at("FIRMA"), "") << i;
    }
}

TEST_F(FailuresTest, TargetWithoutTemplateIsReportedAndTheRunGoesOn) {
    fs::remove(HostFile("DEFAULT/ADRESY.DBF"));
    EXPECT_FALSE(Run(TableId::Adresy, Overwrite, false));

    EXPECT_EQ(messages, std::vector<std::string>{Cp("Chyba inicializace TB")});
    EXPECT_EQ(TableLines(), std::vector<std::string>{Cp("Probíhá import adres ...")});
    EXPECT_TRUE(reporter.finished.contains(TableId::Adresy));
    EXPECT_FALSE(fs::exists(Target("ADRESY.DBF")));

    EXPECT_FALSE(convert::Run(MakeJob(Overwrite, false), {TableId::Adresy, TableId::Uzivatele},
                              appDir + "import.log", reporter));
    EXPECT_EQ(TableLines(), (std::vector<std::string>{Cp("Probíhá import adres ..."),
                                                      Cp("Probíhá import uživatelů ..."), CountLine(4)}));
}

TEST_F(FailuresTest, MissingOldFileLeavesTheOverwrittenTableEmpty) {
    Run(TableId::Uzivatele, Overwrite, false);
    ASSERT_EQ(ReadTable("UZIVATEL").size(), 4u);
    fs::remove(Old("USERS.DTA"));
    Run(TableId::Uzivatele, Overwrite, false);
    EXPECT_EQ(TableLines(), (std::vector<std::string>{Cp("Probíhá import uživatelů ..."), CountLine(0)}));
    EXPECT_TRUE(ReadTable("UZIVATEL").empty());
}

} // namespace
