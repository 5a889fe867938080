#include "tests/platform/SecondProcess.h"

#include <cstdio>

#include "platform/Encoding.h"
#include "platform/File.h"
#include "platform/FileLock.h"
#include "platform/Path.h"
#include "tests/platform/TempFolder.h"

namespace testutil {

std::vector<std::string> SecondProcessArguments(const std::string& role, const std::vector<std::string>& winPaths) {
    std::vector<std::string> args{Utf8(HostFromWin(platform::ProgramFilePath())), role};
    for (const auto& p : winPaths) args.push_back(platform::Utf8FromCp1250(p));
    return args;
}

int RunSecondProcessRole(const std::vector<std::string>& args) {
    if (args.size() == 2 && (args[0] == "--hold-exclusively" || args[0] == "--hold-shared")) {
        // Tells whether it holds the file (alone for reading, or shared for reading
        // and writing, as the new version of the program holds a table), then keeps
        // it until its input ends.
        const bool alone = args[0] == "--hold-exclusively";
        platform::File held;
        const bool opened = static_cast<bool>(
            held.Open(args[1], alone ? platform::Access::Read : platform::Access::ReadWrite,
                      alone ? platform::Share::Exclusive : platform::Share::DenyNone));
        std::fputs(opened ? "held\n" : "refused\n", stdout);
        std::fflush(stdout);
        while (std::fgetc(stdin) != EOF) {
        }
        return 0;
    }
    if (args.size() == 2 && args[0] == "--hold-lock") {
        // Tells whether it got the lock, then keeps it until its input ends or it is killed.
        platform::FileLock lock;
        const bool held = lock.Acquire(args[1]) == platform::FileLock::Acquired::Locked;
        std::fputs(held ? "held\n" : "refused\n", stdout);
        std::fflush(stdout);
        while (std::fgetc(stdin) != EOF) {
        }
        return 0;
    }
    if (args.size() == 2 && (args[0] == "--try-read" || args[0] == "--try-write")) {
        // Tells whether another program opening the file shared, as the new version
        // of the program does, gets in, for reading or for writing; then lets go.
        platform::File other;
        const auto access = args[0] == "--try-read" ? platform::Access::Read : platform::Access::ReadWrite;
        const bool opened = static_cast<bool>(other.Open(args[1], access, platform::Share::DenyNone));
        std::fputs(opened ? "opened\n" : "refused\n", stdout);
        return 0;
    }
    if (args.size() >= 2 && args[0] == "--create-files") {
        bool ok = true;
        for (std::size_t i = 1; i < args.size(); ++i) ok = platform::CreateEmptyFileAt(args[i]) && ok;
        return ok ? 0 : 1;
    }
    return -1;
}

} // namespace testutil
