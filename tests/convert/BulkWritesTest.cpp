// Writing in large blocks leaves the same files as writing record by record: the
// demo agenda and a larger generated one, every table, in both ways of transfer
// (the date in a table's header aside).
#include <filesystem>
#include <fstream>
#include <iterator>

#include "ConvertFixture.h"
#include "RunCommand.h"
#include "convert/Run.h"
#include "platform/Path.h"
#include "tests/common/DemoAgenda.h"

namespace fs = std::filesystem;

namespace {

using convert::TableId;

std::string Comparable(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (file.extension() == ".DBF" && bytes.size() >= 4) bytes.erase(1, 3);
    return bytes;
}

class BulkWritesTest : public ConvertFixture {
protected:
    // Converts every table of the agenda in `folder` twice over (overwrite, then
    // append with the deleted records), in the given way of writing.
    void ConvertAgenda(const fs::path& folder, bool bulk) {
        const std::string win = platform::WindowsPathFromHost(folder.string() + "/");
        convert::Job job;
        job.TargetDir = win + "DATA\\";
        job.TemplateDir = win + "DEFAULT\\";
        job.SourceDir = job.TargetDir;
        job.payMethods = convert::DefaultPayMethods();
        job.bulkWrites = bulk;
        job.appendAgain = true;
        std::set<TableId> all;
        for (const auto& step : convert::RunOrder()) all.insert(step.id);
        RecordingReporter quiet("");
        for (const bool overwrite : {true, false}) {
            job.overwrite = overwrite;
            job.leaveOutDeleted = overwrite;
            ASSERT_TRUE(convert::Run(job, all, win + "import.log", quiet));
        }
    }

    void ExpectSameTables(const fs::path& a, const fs::path& b) {
        std::size_t compared = 0;
        for (const auto& entry : fs::directory_iterator(a / "DATA")) {
            const std::string ext = entry.path().extension().string();
            if (ext != ".DBF" && ext != ".DBT" && ext != ".idx") continue;
            EXPECT_EQ(Comparable(entry.path()), Comparable(b / "DATA" / entry.path().filename()))
                << entry.path().filename();
            ++compared;
        }
        EXPECT_EQ(compared, 7u + 3u + 4u);  // tables, memo files, index files
    }
};

TEST_F(BulkWritesTest, DemoAgendaAndALargerOneGiveTheSameFiles) {
    const std::vector<std::vector<std::string>> sizes{
        {},  // the demo agenda
        {"--history", "6000", "--history-arc", "3000", "--nadresy", "2500", "--headers", "2000", "--fuhrady", "3000"},
    };
    for (const auto& size : sizes) {
        SCOPED_TRACE(size.empty() ? "demo agenda" : "larger agenda");
        const fs::path bulk = HostFile("BULK");
        const fs::path single = HostFile("SINGLE");
        for (const fs::path& folder : {bulk, single}) {
            fs::remove_all(folder);
            ASSERT_TRUE(MakeDemoAgenda(folder));
            if (size.empty()) continue;
            std::vector<std::string> args{KONVERZE_GENDATA, (folder / "DATA").string(), "--scale", "1", "--seed", "1"};
            args.insert(args.end(), size.begin(), size.end());
            const CommandResult made = RunCommand(args);
            ASSERT_EQ(made.exitCode, 0) << made.output;
        }
        ConvertAgenda(bulk, true);
        ConvertAgenda(single, false);
        ExpectSameTables(bulk, single);
    }
}

} // namespace
