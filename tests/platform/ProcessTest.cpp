#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/Encoding.h"
#include "platform/Path.h"
#include "platform/Process.h"
#include "tests/platform/TempFolder.h"

using namespace platform;
using testutil::TempFolder;

TEST(Process, CommandLineToProgramAndArguments) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows hands the whole command line to CreateProcessW; only POSIX splits it";
#endif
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

    // This test program again, in its role that creates the files it is given.
    TempFolder dir;
    const auto Quoted = [](const std::string& text) { return '"' + text + '"'; };
    // Not through a shell: the ';' is an ordinary character of a name.
    ASSERT_TRUE(StartProgram(Quoted(ProgramFilePath()) + " --create-files " + Quoted(dir.Win("started")) + " " +
                             Quoted(dir.Win("x;y"))));
    // The program runs on its own; wait (generously) for its effect.
    for (const char* name : {"started", "x;y"}) {
        for (int i = 0; i < 1000 && !std::filesystem::exists(dir.Host(name)); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_TRUE(std::filesystem::exists(dir.Host(name))) << name;
    }
}
