#include "platform/Process.h"

#include "platform/Encoding.h"
#include "platform/Path.h"

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <cerrno>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
extern char** environ;
#endif

namespace platform {
namespace {

// Splits off one item: blanks before it are skipped; double quotes group blanks
// and are dropped. `pos` moves past the item and the blank that ends it.
std::string NextItem(const std::string& line, std::size_t& pos) {
    while (pos < line.size() && line[pos] == ' ') ++pos;
    std::string item;
    bool quoted = false;
    for (; pos < line.size(); ++pos) {
        char c = line[pos];
        if (c == '"') quoted = !quoted;
        else if (c == ' ' && !quoted) break;
        else item += c;
    }
    if (pos < line.size()) ++pos;
    return item;
}

// A program named by a path is mapped; a bare name is searched on PATH.
std::string HostProgram(const std::string& name) {
    if (name.find_first_of("\\/:") != std::string::npos) return HostPath(name);
    return Utf8FromCp1250(name);
}

} // namespace

std::vector<std::string> ProgramArguments(const std::string& commandLine) {
    std::size_t pos = 0;
    std::string program = NextItem(commandLine, pos);
    if (program.empty()) return {};
    std::string rest = commandLine.substr(pos);
    if (UpperAscii(program) == "NOTEPAD.EXE") {
        // The rest is a single path, blanks and all; quotes around it are not part of it.
        if (rest.size() >= 2 && rest.front() == '"' && rest.back() == '"') rest = rest.substr(1, rest.size() - 2);
        std::vector<std::string> args{"xdg-open"};
        if (!rest.empty()) args.push_back(HostPath(rest));
        return args;
    }
    std::vector<std::string> args{HostProgram(program)};
    for (std::size_t p = 0; p < rest.size();) {
        std::string item = NextItem(rest, p);
        if (!item.empty()) args.push_back(Utf8FromCp1250(item));
    }
    return args;
}

#ifdef _WIN32

bool StartProgram(const std::string& commandLine) {
    std::wstring wide = WideFromCp1250(commandLine);
    wide.push_back(L'\0');  // CreateProcessW may write into the command line
    STARTUPINFOW si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESHOWWINDOW;
    si.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessW(nullptr, wide.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return false;
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return true;
}

#else

bool StartProgram(const std::string& commandLine) {
    std::vector<std::string> args = ProgramArguments(commandLine);
    if (args.empty()) return false;
    // Everything the child needs is built before fork: only system calls after it.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    // The intermediate child starts the program in a session of its own and waits
    // a few seconds for it: an opener such as xdg-open ends once it has handed the
    // file to a viewer, and its exit status says whether it could. A program still
    // running then counts as started. The intermediate child ends either way, so
    // the program is nobody's child here and never left as a zombie; its exit code
    // tells the outcome.
    pid_t middle = fork();
    if (middle < 0) return false;
    if (middle == 0) {
        setsid();
        pid_t pid;
        if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) _exit(1);
        // Only calls that are safe after fork in a program with threads: waitpid, nanosleep, _exit.
        constexpr int PollMs = 10;
        const timespec poll{0, PollMs * 1000000L};
        for (int waited = 0; waited < StartWaitMs; waited += PollMs) {
            int status = 0;
            const pid_t ended = waitpid(pid, &status, WNOHANG);
            if (ended == pid) _exit(WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : 1);
            if (ended < 0 && errno != EINTR) _exit(1);
            nanosleep(&poll, nullptr);
        }
        _exit(0);
    }
    int status = 0;
    pid_t waited;
    do {
        waited = waitpid(middle, &status, 0);
    } while (waited < 0 && errno == EINTR);
    return waited == middle && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

#endif

} // namespace platform
