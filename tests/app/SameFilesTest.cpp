// The window and konverze-cli convert the demo agenda into the same files: every
// table, memo and index file and import.log, byte for byte (the date in a table's
// header and the log's date and time aside).
#include <QCheckBox>
#include <QComboBox>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "RunCommand.h"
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

// The program folder with the demo agenda and nothing converted yet.
void CopyDemo(const testutil::TempFolder& folder) {
    fs::copy(KONVERZE_OUTPUT_DIR, folder.Host(), fs::copy_options::recursive);
    for (const char* program : {"konverze", "konverze-cli"}) fs::remove(folder.Host(program));
    for (const auto& entry : fs::directory_iterator(folder.Host("DATA")))
        if (entry.path().extension() == ".DBF" || entry.path().extension() == ".DBT") fs::remove(entry.path());
}

// What must agree: tables without their date bytes, the log without its first and
// last line, every other file whole.
std::string Comparable(const fs::path& file) {
    std::string bytes = Bytes(file);
    if (file.extension() == ".DBF" && bytes.size() >= 4) bytes.erase(1, 3);
    if (file.filename() == "import.log") {
        const std::size_t first = bytes.find("\r\n");
        const std::size_t last = bytes.rfind("\r\n", bytes.size() - 3);
        if (first != std::string::npos && last != std::string::npos && last > first)
            bytes = bytes.substr(first, last - first);
    }
    return bytes;
}

void ExpectSameFiles(const fs::path& a, const fs::path& b) {
    std::size_t compared = 0;
    for (const auto& entry : fs::recursive_directory_iterator(a)) {
        if (!entry.is_regular_file()) continue;
        const fs::path relative = fs::relative(entry.path(), a);
        ASSERT_TRUE(fs::exists(b / relative)) << relative;
        EXPECT_EQ(Comparable(entry.path()), Comparable(b / relative)) << relative;
        ++compared;
    }
    std::size_t inB = 0;
    for (const auto& entry : fs::recursive_directory_iterator(b)) inB += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(compared, inB);
}

TEST_F(SameFilesTest, DemoAgendaThroughTheWindowAndTheCommandLine) {
    testutil::TempFolder byWindow;
    testutil::TempFolder byCli;
    CopyDemo(byWindow);
    CopyDemo(byCli);
    fs::copy_file(KONVERZE_CLI, byCli.Host("konverze-cli"));
    platform::OverrideProgramFilePath(byWindow.Win("KONVERZE.EXE"));
    // Both take the regional settings from the host, as the programs do.
    platform::ResetRegional();
    auto window = NewWindow();
    window->FormShow();

    // Overwrite leaving deleted records out, then append them all.
    const struct {
        int item;
        bool justData;
        std::vector<std::string> cli;
    } runs[] = {
        {0, true, {"--overwrite"}},
        {1, false, {"--append", "--keep-deleted"}},
    };
    for (const auto& run : runs) {
        window->edData->setCurrentIndex(0);
        window->edDataChange(window->edData);
        for (const auto& step : convert::RunOrder()) window->TableBox(step.id)->setChecked(true);
        window->rgAkce->SetItemIndex(run.item);
        window->chbJustData->setChecked(run.justData);
        window->BtnAkceClick();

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
}

} // namespace
