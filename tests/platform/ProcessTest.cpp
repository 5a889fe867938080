#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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

#ifndef _WIN32
// An opener in place of xdg-open, found first on PATH while the test runs: it
// notes the file it was given and ends as the script says.
class FakeOpener {
public:
    FakeOpener(const TempFolder& dir, const std::string& script) : oldPath_(std::getenv("PATH")) {
        const std::string opener = dir.Host("bin/xdg-open").string();
        std::filesystem::create_directories(dir.Host("bin"));
        std::FILE* file = std::fopen(opener.c_str(), "w");
        std::fprintf(file, "#!/bin/sh\necho \"$1\" > '%s'\n%s\n", dir.Host("opened").string().c_str(), script.c_str());
        std::fclose(file);
        std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
        setenv("PATH", (dir.Host("bin").string() + ":" + oldPath_).c_str(), 1);
    }
    ~FakeOpener() { setenv("PATH", oldPath_.c_str(), 1); }

private:
    std::string oldPath_;
};
#endif

TEST(Process, LogViewerThatFailsIsNotStarted) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows starts Notepad itself; CreateProcessW says whether it could";
#else
    const struct {
        const char* script;
        bool started;
    } cases[] = {
        {"exit 0", true},
        // As xdg-open ends on a machine without a desktop viewer.
        {"echo 'x-terminal-emulator: not found' >&2; exit 3", false},
        {"kill -9 $$", false},
        // A viewer that keeps the opener waiting has the file.
        {"sleep 7", true},
    };
    for (const auto& c : cases) {
        TempFolder dir;
        FakeOpener opener(dir, c.script);
        EXPECT_EQ(StartProgram("NotePad.exe " + dir.Win("import.log")), c.started) << c.script;
        std::ifstream opened(dir.Host("opened"));
        std::string path;
        std::getline(opened, path);
        EXPECT_EQ(path, dir.Host("import.log").string()) << c.script;
    }
    // Any other program that ends at once with a failure was not started either.
    EXPECT_FALSE(StartProgram("false"));
#endif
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
