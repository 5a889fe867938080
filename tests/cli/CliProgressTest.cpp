// Progress goes to standard error only when that is a terminal; its line shows
// records done, all records and percent, and is rewritten in place.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "cli/CliReporter.h"
#include "convert/RunLog.h"
#include "convert/ConvertTexts.h"
#include "platform/Console.h"
#include "platform/Encoding.h"
#include "tests/platform/TempFolder.h"

namespace {

// Returns everything written to the stream so far. The flush and rewind are needed because a
// stream may not go straight from writing to reading. The character is kept as an int so that byte
// 0xFF is not taken for EOF.
std::string ReadBack(std::FILE* file) {
    std::fflush(file);
    std::rewind(file);
    std::string text;
    for (int c; (c = std::fgetc(file)) != EOF;) text += static_cast<char>(c);
    return text;
}

TEST(CliProgressTest, LineShowsDoneTotalAndPercent) {
    // No records at all count as 100 %, which avoids a division by zero. The largest int must also
    // give 100 %, though multiplying it by 100 would overflow 32 bits.
    EXPECT_EQ(cli::ProgressLine(0, 290000), "   0 / 290000 (0 %)");
    EXPECT_EQ(cli::ProgressLine(1200, 5000), "   1200 / 5000 (24 %)");
    EXPECT_EQ(cli::ProgressLine(2147483647, 2147483647), "   2147483647 / 2147483647 (100 %)");
    EXPECT_EQ(cli::ProgressLine(0, 0), "   0 / 0 (100 %)");
}

TEST(CliProgressTest, ShownOnlyWhenAskedAndRewrittenInPlace) {
    testutil::TempFolder folder;
    for (const bool show : {false, true}) {
        std::FILE* out = std::tmpfile();
        std::FILE* progress = std::tmpfile();
        {
            cli::CliReporter shown(out, progress, show);
            // As a run sends its lines: into its log, then to the reporter.
            convert::LoggedReporter reporter(shown, folder.Win("import.log"));
            reporter.ShowState(platform::Cp1250FromUtf8("Probíhá"));
            reporter.Progress(0, 4);
            reporter.Progress(4, 4);
            reporter.ShowState(convert::CountLine(4));
        }
        EXPECT_EQ(ReadBack(out), "Probíhá\n - provedeno pro 4 záznamů\n");
        EXPECT_EQ(ReadBack(progress), show ? "\r\x1b[K   0 / 4 (0 %)\r\x1b[K   4 / 4 (100 %)\n" : "");
        std::fclose(out);
        std::fclose(progress);
    }
    // The lines also went to the log, twice over.
    EXPECT_EQ(folder.Read("import.log"),
              platform::Cp1250FromUtf8("Probíhá\r\n - provedeno pro 4 záznamů\r\nProbíhá\r\n - provedeno pro 4 záznamů\r\n"));
}

TEST(CliProgressTest, PipeIsNoTerminal) {
    std::FILE* file = std::tmpfile();
    EXPECT_FALSE(platform::IsTerminal(file));
    std::fclose(file);
}

} // namespace
