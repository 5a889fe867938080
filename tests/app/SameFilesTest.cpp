// The window and konverze-cli convert the demo agenda into the same files: every
// table, memo and index file and import.log, byte for byte (the date in a table's
// header and the log's date and time aside).
#include <QCheckBox>
#include <QComboBox>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "RunCommand.h"
#include "tests/common/DemoAgenda.h"
#include "WindowFixture.h"
#include "app/RadioGroup.h"
#include "platform/Locale.h"
#include "platform/Path.h"
#include "tests/platform/TempFolder.h"

namespace fs = std::filesystem;

namespace {

using SameFilesTest = WindowFixture;

std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The agenda's history without the times, the backup folders and the paths,
// which two runs cannot share.
std::string HistoryWithoutTimes(const std::string& bytes) {
    std::string kept;
    std::size_t start = 0;
    for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2) {
        std::vector<std::string> items;
        for (std::size_t from = start, tab;; from = tab + 1) {
            tab = bytes.find('\t', from);
            if (tab == std::string::npos || tab > end) tab = end;
            items.push_back(bytes.substr(from, tab - from));
            if (tab == end) break;
        }
        const std::set<std::size_t> varying = items[0] == "prevod"    ? std::set<std::size_t>{1, 2, 5, 6}
                                              : items[0] == "tabulka" ? std::set<std::size_t>{1, 2, 3, 9}
                                                                      : std::set<std::size_t>{};
        for (std::size_t i = 0; i < items.size(); ++i) kept += (varying.contains(i) ? "." : items[i]) + "\t";
        kept += "\n";
    }
    return kept;
}

// A run's protocol and the log's line that names it, without what two runs cannot
// share: the agenda's place, the backup folder's name, dates and times.
std::string WithoutPlaceAndTimes(std::string text, const fs::path& root) {
    for (std::size_t at; (at = text.find(root.string())) != std::string::npos;) text.replace(at, root.string().size(), "ROOT");
    static const std::regex varying(R"(\d{8}-\d{6}(-\d+)?|\d{1,4}[./]\d{1,2}[./]\d{2,4}|\d{1,2}:\d{2}:\d{2})");
    return std::regex_replace(text, varying, "#");
}

// What must agree: tables without their date bytes, the log without its first and
// last line, the history without its times, the protocol without its places and
// times, every other file whole.
std::string Comparable(const fs::path& file, const fs::path& root) {
    std::string bytes = Bytes(file);
    if (file.filename() == "PREVODY.txt") return HistoryWithoutTimes(bytes);
    if (file.filename() == "PROTOKOL.html") return WithoutPlaceAndTimes(bytes, root);
    if (file.extension() == ".DBF" && bytes.size() >= 4) bytes.erase(1, 3);
    if (file.filename() == "import.log") {
        const std::size_t first = bytes.find("\r\n");
        const std::size_t last = bytes.rfind("\r\n", bytes.size() - 3);
        if (first != std::string::npos && last != std::string::npos && last > first)
            bytes = WithoutPlaceAndTimes(bytes.substr(first, last - first), root);
    }
    return bytes;
}

// The backups of a run lie in a folder named by its start time: compared by the
// order of the runs instead.
std::map<fs::path, fs::path> FilesOf(const fs::path& root) {
    std::map<std::string, std::string> runName;
    if (fs::exists(root / "DATA" / "ZALOHA")) {
        std::vector<std::string> runs;
        for (const auto& entry : fs::directory_iterator(root / "DATA" / "ZALOHA"))
            runs.push_back(entry.path().filename().string());
        std::sort(runs.begin(), runs.end());
        for (std::size_t i = 0; i < runs.size(); ++i) runName[runs[i]] = "run" + std::to_string(i + 1);
    }
    std::map<fs::path, fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        fs::path relative = fs::relative(entry.path(), root);
        fs::path named;
        for (const auto& part : relative) named /= runName.contains(part.string()) ? fs::path(runName[part.string()]) : part;
        files[named] = entry.path();
    }
    return files;
}

void ExpectSameFiles(const fs::path& a, const fs::path& b) {
    const auto inA = FilesOf(a);
    const auto inB = FilesOf(b);
    EXPECT_EQ(inA.size(), inB.size());
    for (const auto& [relative, file] : inA) {
        ASSERT_TRUE(inB.contains(relative)) << relative;
        EXPECT_EQ(Comparable(file, a), Comparable(inB.at(relative), b)) << relative;
    }
}

TEST_F(SameFilesTest, DemoAgendaThroughTheWindowAndTheCommandLine) {
    testutil::TempFolder byWindow;
    testutil::TempFolder byCli;
    ASSERT_TRUE(MakeDemoAgenda(byWindow.Host()));
    ASSERT_TRUE(MakeDemoAgenda(byCli.Host()));
    fs::copy_file(KONVERZE_CLI, byCli.Host("konverze-cli"));
    platform::OverrideProgramFilePath(byWindow.Win("KONVERZE.EXE"));
    // Both take the regional settings from the host, as the programs do.
    platform::ResetRegional();
    auto window = NewWindow();
    window->logic.FormShow();

    // Overwrite leaving deleted records out, then append them all, though the
    // tables hold them already.
    const struct {
        int item;
        bool justData;
        std::vector<std::string> cli;
    } runs[] = {
        {0, true, {"--overwrite"}},
        {1, false, {"--append", "--keep-deleted", "--znovu"}},
    };
    threeWayReply = platform::Answer::Yes;
    for (const auto& run : runs) {
        window->edData->setCurrentIndex(0);
        window->logic.edDataChange(window->edData);
        for (const auto& step : convert::RunOrder()) window->TableBox(step.id)->setChecked(true);
        window->rgAkce->SetItemIndex(run.item);
        window->chbJustData->setChecked(run.justData);
        window->logic.BtnAkceClick();
        HandleEventsWhileWorking(*window);

        std::vector<std::string> args{byCli.Host("konverze-cli").string(), "--agenda", "1", "all"};
        args.insert(args.end(), run.cli.begin(), run.cli.end());
        const CommandResult result = RunCommandSplit(args);
        ASSERT_EQ(result.exitCode, 0) << result.errors;
        fs::remove(byCli.Host("konverze-cli"));
        ExpectSameFiles(byWindow.Host(), byCli.Host());
        fs::copy_file(KONVERZE_CLI, byCli.Host("konverze-cli"));
    }
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(questions.size(), 1u);
}

} // namespace
