// Why a conversion could not start or could not write, as the box and the log tell
// it: the file or folder concerned, by the name the user knows, and the system's
// words. An agenda whose backup folder cannot be made, a table that can only be
// read, a backup and a check of the written table that fail on their way.
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "ConvertFixture.h"
#include "convert/Run.h"
#include "platform/Path.h"
#include "platform/FailureInjection.h"
#include "platform/File.h"
#include "platform/Folders.h"

namespace fs = std::filesystem;
namespace faults = platform::faults;

namespace {

using convert::TableId;
using RefusalsTest = ConvertFixture;

std::string FirstLine(const std::string& box) { return box.substr(0, box.find('\n')); }

// The system's words for opening a file that is not there.
std::string MissingFileText(const std::string& winPath) {
    platform::File file;
    const platform::Result opened = file.Open(winPath, platform::Access::Read, platform::Share::DenyNone);
    EXPECT_FALSE(opened);
    return opened.What();
}

bool HasLine(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST_F(RefusalsTest, BackupFolderThatCannotBeMadeIsTheReasonTheRunCannotStart) {
    const std::string folder = appDir + "DATA\\ZALOHA";
    const struct {
        const char* name;
        bool fileInItsPlace;  // otherwise the agenda folder refuses a new folder, as one the user may only read
    } cases[] = {{"agenda folder refuses it", false}, {"a file in its place", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        std::string words = faults::AccessFaultText();
        if (c.fileInItsPlace) {
            std::ofstream(Target("ZALOHA")) << "x";
            words = platform::CreateFolder(folder + "\\").What();
        }
        {
            const faults::ScopedAccessRefusal refusal(c.fileInItsPlace ? "" : "\\DATA\\ZALOHA");
            EXPECT_FALSE(Run(TableId::Uzivatele, Overwrite, false));
        }
        EXPECT_FALSE(words.empty());
        EXPECT_EQ(messages, std::vector<std::string>{Cp("Převod do agendy ") + platform::ShownPath(appDir + "DATA\\") +
                                                     Cp(" nelze spustit: složku ") + platform::ShownPath(folder) +
                                                     Cp(" nelze vytvořit: ") + words});
        // Nothing was touched, not even the log.
        EXPECT_FALSE(fs::exists(HostFile("import.log")));
        EXPECT_FALSE(fs::exists(Target("UZIVATEL.DBF")));
        fs::remove(Target("ZALOHA"));
    }
}

struct ReadOnlyCase {
    const char* name;
    const char* refused;  // opening it for writing is refused; nullptr: the memo file is missing
    const char* named;    // the file the reason names
};
void PrintTo(const ReadOnlyCase& c, std::ostream* out) { *out << c.name; }

class ReadOnlyTableTest : public ConvertFixture, public ::testing::WithParamInterface<ReadOnlyCase> {};

// A table one of whose files can only be read stays as it was; the box and the log
// name that file and why it could not be opened for writing. Appending meets the
// table's own refusal, which keeps its words.
TEST_P(ReadOnlyTableTest, NamesTheFileThatCannotBeWrittenAndWhy) {
    const ReadOnlyCase& c = GetParam();
    PutIndex("ADRESY", "NAZEV");
    ASSERT_TRUE(Run(TableId::Adresy, Overwrite, false));
    if (!c.refused) fs::remove(Target("ADRESY.DBT"));
    const std::string words = c.refused ? faults::AccessFaultText() : MissingFileText(TargetWin("ADRESY.DBT"));
    const auto before = TableFiles("ADRESY");
    for (const Way way : {Overwrite, Append}) {
        SCOPED_TRACE(way == Overwrite ? "overwrite" : "append");
        messages.clear();
        {
            const faults::ScopedAccessRefusal refusal(c.refused ? std::string("\\DATA\\") + c.refused : "");
            EXPECT_FALSE(Run(TableId::Adresy, way, false));
        }
        EXPECT_EQ(TableFiles("ADRESY"), before);
        const std::string reason = Cp("otevření pro zápis ") + c.named + ": " + words;
        const std::string why = way == Append ? Cp("Data pouze pro čtení! (") + reason + ")" : reason;
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(FirstLine(messages[0]), Cp("Tabulku ADRESY se nepodařilo převést: ") + why);
        const auto lines = LogLines();
        // Then, when the run wrote to a file, where that file went.
        const std::string restored = Cp(" - tabulka ADRESY byla vrácena do stavu před převodem: ") + why;
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                                [&](const std::string& line) { return line.rfind(restored, 0) == 0; }))
            << why;
        EXPECT_NE(lines.back().find(" - ADRESY: " + why), std::string::npos) << lines.back();
    }
}

INSTANTIATE_TEST_SUITE_P(Files, ReadOnlyTableTest,
                         ::testing::Values(ReadOnlyCase{"DataFile", "ADRESY.DBF", "ADRESY.DBF"},
                                           ReadOnlyCase{"MemoFile", "ADRESY.DBT", "ADRESY.dbt"},
                                           ReadOnlyCase{"IndexFile", "ADRESY.idx", "ADRESY.idx"},
                                           ReadOnlyCase{"MissingMemoFile", nullptr, "ADRESY.dbt"}),
                         [](const ::testing::TestParamInfo<ReadOnlyCase>& c) { return std::string(c.param.name); });

// A backup that cannot be made names the table's file, not the temporary name its
// copy has on the way; the box says it in a sentence of its own.
TEST_F(RefusalsTest, BackupThatCannotBeMadeNamesTheTablesFile) {
    ASSERT_TRUE(Run(TableId::Adresy, Overwrite, false));
    const auto before = TableFiles("ADRESY");
    const std::string diskFull = faults::DiskFullText();
    const struct {
        const char* failing;  // the end of the temporary file whose writes fail
        const char* reason;   // UTF-8, before the system's words
    } cases[] = {
        {"\\ADRESY.DBT.part", "záloha do ADRESY.DBT: "},
        {"\\ADRESY.jnl.part", "zápis deníku převodu ADRESY.jnl: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.failing);
        messages.clear();
        faults::FailWritesTo(c.failing);
        EXPECT_FALSE(Run(TableId::Adresy, Append, false));
        faults::Disarm();
        EXPECT_EQ(TableFiles("ADRESY"), before);
        const std::string failure = Cp("nelze vytvořit, tabulka zůstala beze změny: ") + Cp(c.reason) + diskFull;
        EXPECT_EQ(messages, std::vector<std::string>{Cp("Zálohu tabulky ADRESY ") + failure + "\n" +
                                                     Cp("Převod skončil.")});
        EXPECT_TRUE(HasLine(LogLines(), Cp(" - zálohu tabulky ADRESY ") + failure));
        EXPECT_TRUE(LeftInBackupFolder().empty());
    }
}

// The check reads the written table back through a binding of its own: a data or
// memo file that this binding cannot open is named with the system's words.
TEST_F(RefusalsTest, CheckThatCannotOpenTheWrittenTableSaysWhy) {
    const struct {
        const char* refused;
        const char* named;
    } cases[] = {{"\\DATA\\ADRESY.DBF", "ADRESY.DBF"}, {"\\DATA\\ADRESY.DBT", "ADRESY.dbt"}};
    const std::string words = faults::AccessFaultText();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.refused);
        messages.clear();
        // From the last record's progress on: the table is then written, and its
        // closing opens nothing (there is no index file to rebuild).
        reporter.onProgress = [&c](std::int32_t done, std::int32_t total) {
            if (done == total) faults::RefuseAccessTo(c.refused, true);
        };
        EXPECT_FALSE(Run(TableId::Adresy, Overwrite, false));
        faults::RefuseAccessTo({});
        reporter.onProgress = nullptr;
        const std::string mismatch = c.named + Cp(" nelze přečíst: ") + words;
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(FirstLine(messages[0]),
                  Cp("Tabulku ADRESY se nepodařilo převést: kontrola zapsaných dat nesouhlasí: ") + mismatch);
        EXPECT_TRUE(HasLine(LogLines(), Cp(" - kontrola nesouhlasí: ") + mismatch));
        EXPECT_FALSE(fs::exists(Target("ADRESY.DBF")));  // made from its template, so gone again
    }
}

} // namespace
