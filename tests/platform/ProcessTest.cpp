#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/Encoding.h"
#include "platform/Process.h"
#include "tests/platform/TempFolder.h"

using namespace platform;
using testutil::TempFolder;

TEST(Process, CommandLineToProgramAndArguments) {
    using Args = std::vector<std::string>;
    const std::pair<std::string, Args> cases[] = {
        {"NotePad.exe C:\\KonvNoSuch\\import.log", {"xdg-open", "/KonvNoSuch/import.log"}},
        {"notepad.EXE C:\\KonvNoSuch\\Moje data\\import.log", {"xdg-open", "/KonvNoSuch/Moje data/import.log"}},
        {"NOTEPAD.EXE \"C:\\KonvNoSuch\\a b.log\"", {"xdg-open", "/KonvNoSuch/a b.log"}},
        {"NotePad.exe", {"xdg-open"}},
        {"NotePadX.exe a", {"NotePadX.exe", "a"}},
        {"touch  a \"b c\" d", {"touch", "a", "b c", "d"}},
        {"\"Z:\\KonvNoSuch\\my tool\" -x", {"/KonvNoSuch/my tool", "-x"}},
        {"", {}},
        {"   ", {}},
    };
    for (const auto& [line, args] : cases) EXPECT_EQ(ProgramArguments(line), args) << line;
    // The log path is Windows-1250 inside and UTF-8 on the host.
    EXPECT_EQ(ProgramArguments(Cp1250FromUtf8("NotePad.exe Z:\\KonvNoSuch\\účto.log")),
              (Args{"xdg-open", "/KonvNoSuch/účto.log"}));
}

TEST(Process, StartsWithoutWaitingAndReportsWhatCannotStart) {
    EXPECT_FALSE(StartProgram("konverze-no-such-program-here"));
    EXPECT_FALSE(StartProgram(""));

    TempFolder dir;
    const auto marker = dir.Host("started");
    // Not through a shell: the ';' is an ordinary argument character.
    ASSERT_TRUE(StartProgram("touch " + marker.string() + " " + dir.Host("x;y").string()));
    // The program runs on its own; wait (generously) for its effect.
    for (int i = 0; i < 1000 && !std::filesystem::exists(marker); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(std::filesystem::exists(marker));
    for (int i = 0; i < 1000 && !std::filesystem::exists(dir.Host("x;y")); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(std::filesystem::exists(dir.Host("x;y")));
}
