/*
 * Starts a program with pipes on its standard input and output and collects what it prints and its
 * exit code. Its standard error either joins the output pipe or goes to a temporary file. The
 * class is written twice, for Windows and for POSIX, around handles or descriptors that are reset
 * once closed; ReadLine and ReadAll are common to both and take their bytes from buffer_, which
 * ReadMore fills. Run shows the order a caller needs: close the input, read the output to its end,
 * wait, then read the errors.
 */
#include "RunCommand.h"

#include <atomic>
#include <fstream>
#include <iterator>
#include <utility>

#include "platform/SystemError.h"

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <process.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <spawn.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
extern char** environ;
#endif

namespace {

// A file for one program's standard error, unique among the processes running tests.
std::filesystem::path NewErrorFile() {
    // The process id tells processes apart, the atomic counter the calls within one process, from
    // several threads too.
    static std::atomic<int> counter{0};
    return std::filesystem::temp_directory_path() /
           ("konverze-stderr-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
}

} // namespace

#ifdef _WIN32

namespace {

std::wstring Wide(const std::string& utf8) {
    // MultiByteToWideChar fails on a length of zero. Otherwise the first call measures and the
    // second converts; as the length is given, no terminating zero is counted.
    if (utf8.empty()) return {};
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), n);
    return wide;
}

// One argument as the C runtime of the started program splits it again: in double
// quotes when it holds blanks or quotes, backslashes doubled where a quote follows.
std::wstring Quoted(const std::wstring& arg) {
    // An empty argument needs its quotes too, or it would vanish from the command line.
    if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos) return arg;
    std::wstring q = L"\"";
    for (std::size_t i = 0;; ++i) {
        std::size_t backslashes = 0;
        while (i < arg.size() && arg[i] == L'\\') ++i, ++backslashes;
        if (i == arg.size()) {
            q.append(backslashes * 2, L'\\');
            break;
        }
        // Doubled backslashes stand for themselves and the extra one escapes the quote, so \"
        // becomes \\\". Before other characters backslashes are literal and stay as they are.
        if (arg[i] == L'"') q.append(backslashes * 2 + 1, L'\\');
        else q.append(backslashes, L'\\');
        q.push_back(arg[i]);
    }
    return q + L"\"";
}

void CloseHandleOnce(HANDLE& h) {
    if (h) CloseHandle(h);
    h = nullptr;
}

} // namespace

struct ChildProcess::Handles {
    HANDLE process = nullptr;
    HANDLE input = nullptr;
    HANDLE output = nullptr;
};

// On failure the handles stay null, so Started() gives false, and startFailure_ holds the system's
// words. Empty arguments start nothing and leave no such words from here.
ChildProcess::ChildProcess(const std::vector<std::string>& args, ErrorOutput errorOutput)
    : handles_(std::make_unique<Handles>()) {
    if (args.empty()) return;
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    // Call this before closing anything, as a later system call may overwrite the last error.
    const auto failed = [this] { startFailure_ = platform::LastSystemErrorText(); };
    HANDLE errors = nullptr;
    if (errorOutput == ErrorOutput::Apart) {
        errorFile_ = NewErrorFile();
        errors = CreateFileW(errorFile_.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                             &inherit, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (errors == INVALID_HANDLE_VALUE) {
            failed();
            return;
        }
    }
    HANDLE inRead = nullptr, inWrite = nullptr, outRead = nullptr, outWrite = nullptr;
    if (!CreatePipe(&inRead, &inWrite, &inherit, 0)) {
        failed();
        CloseHandleOnce(errors);
        return;
    }
    if (!CreatePipe(&outRead, &outWrite, &inherit, 0)) {
        failed();
        CloseHandle(inRead);
        CloseHandle(inWrite);
        CloseHandleOnce(errors);
        return;
    }
    // Only the program's ends are inherited.
    SetHandleInformation(inWrite, HANDLE_FLAG_INHERIT, 0);
    // If the program inherited the write end of its own input, it would never see that input end.
    SetHandleInformation(outRead, HANDLE_FLAG_INHERIT, 0);

    std::wstring line;
    for (const auto& a : args) line += (line.empty() ? L"" : L" ") + Quoted(Wide(a));
    STARTUPINFOW si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = inRead;
    si.hStdOutput = outWrite;
    si.hStdError = errors ? errors : outWrite;
    PROCESS_INFORMATION pi{};
    // CreateProcessW may change the command line in place, so it gets the string's own writable
    // buffer.
    const bool started =
        CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr, nullptr, &si, &pi) != 0;
    if (!started) failed();
    // Our copies of the program's ends must go: while we held outWrite, reading the output would
    // never reach its end.
    CloseHandle(inRead);
    CloseHandle(outWrite);
    CloseHandleOnce(errors);
    if (!started) {
        CloseHandle(inWrite);
        CloseHandle(outRead);
        return;
    }
    CloseHandle(pi.hThread);
    handles_->process = pi.hProcess;
    handles_->input = inWrite;
    handles_->output = outRead;
}

// Closing the input ends a program that reads until end of input, and closing the output keeps one
// from blocking on a full pipe. Both come before Wait, which has no time limit.
ChildProcess::~ChildProcess() {
    CloseInput();
    CloseHandleOnce(handles_->output);
    Wait();
    CloseHandleOnce(handles_->process);
    RemoveErrorFile();
}

bool ChildProcess::Started() const {
    return handles_->process != nullptr;
}

bool ChildProcess::ReadMore() {
    if (!handles_->output) return false;
    char chunk[4096];
    DWORD n = 0;
    // Once the writers have closed their ends, ReadFile fails with a broken pipe; this counts as
    // the end, as does any other failure.
    if (!ReadFile(handles_->output, chunk, sizeof chunk, &n, nullptr) || n == 0) return false;
    buffer_.append(chunk, n);
    return true;
}

void ChildProcess::CloseInput() {
    CloseHandleOnce(handles_->input);
}

void ChildProcess::CloseOutput() {
    CloseHandleOnce(handles_->output);
}

void ChildProcess::Kill() {
    if (!waited_ && handles_->process) TerminateProcess(handles_->process, 137);
}

// The exit code is fetched once and kept, so later calls return the same value without waiting.
int ChildProcess::Wait() {
    if (!waited_ && handles_->process) {
        WaitForSingleObject(handles_->process, INFINITE);
        DWORD code = 0;
        if (GetExitCodeProcess(handles_->process, &code)) exitCode_ = static_cast<int>(code);
        waited_ = true;
    }
    return exitCode_;
}

#else

namespace {

void CloseOnce(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

} // namespace

struct ChildProcess::Handles {
    pid_t pid = -1;
    int input = -1;
    int output = -1;
};

ChildProcess::ChildProcess(const std::vector<std::string>& args, ErrorOutput errorOutput)
    : handles_(std::make_unique<Handles>()) {
    if (args.empty()) return;
    // posix_spawnp returns its error instead of setting errno, so the code is passed in and put
    // where the system's text is looked up.
    const auto failed = [this](int error) {
        errno = error;
        startFailure_ = platform::LastSystemErrorText();
    };
    int errors = -1;
    if (errorOutput == ErrorOutput::Apart) {
        errorFile_ = NewErrorFile();
        errors = ::open(errorFile_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (errors < 0) {
            failed(errno);
            return;
        }
    }
    int in[2], out[2];
    // Close-on-exec keeps the original descriptors out of started programs; the copies that dup2
    // makes as 0, 1 and 2 lack the flag and stay open.
    if (::pipe2(in, O_CLOEXEC) != 0) {
        failed(errno);
        CloseOnce(errors);
        return;
    }
    if (::pipe2(out, O_CLOEXEC) != 0) {
        failed(errno);
        ::close(in[0]);
        ::close(in[1]);
        CloseOnce(errors);
        return;
    }
    // argv needs writable char pointers, and copies must outlive the spawn call they point into.
    std::vector<std::string> copies = args;
    std::vector<char*> argv;
    for (auto& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, errors >= 0 ? errors : out[1], 2);
    pid_t pid = -1;
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    CloseOnce(errors);
    if (rc != 0) {
        failed(rc);
        ::close(in[1]);
        ::close(out[0]);
        return;
    }
    handles_->pid = pid;
    handles_->input = in[1];
    handles_->output = out[0];
}

ChildProcess::~ChildProcess() {
    CloseInput();
    CloseOnce(handles_->output);
    Wait();
    RemoveErrorFile();
}

bool ChildProcess::Started() const {
    return handles_->pid > 0;
}

bool ChildProcess::ReadMore() {
    if (handles_->output < 0) return false;
    char chunk[4096];
    ssize_t n;
    do {
        n = ::read(handles_->output, chunk, sizeof chunk);
    } while (n < 0 && errno == EINTR);
    if (n <= 0) return false;
    buffer_.append(chunk, static_cast<std::size_t>(n));
    return true;
}

void ChildProcess::CloseInput() {
    CloseOnce(handles_->input);
}

void ChildProcess::CloseOutput() {
    CloseOnce(handles_->output);
}

void ChildProcess::Kill() {
    // After Wait has reaped the process its id may belong to another one, so no signal is sent
    // then.
    if (!waited_ && handles_->pid > 0) ::kill(handles_->pid, SIGKILL);
}

int ChildProcess::Wait() {
    if (!waited_ && handles_->pid > 0) {
        int status = 0;
        pid_t done;
        do {
            done = ::waitpid(handles_->pid, &status, 0);
        } while (done < 0 && errno == EINTR);
        // A program ended by a signal has no exit status, so exitCode_ keeps the value it had.
        if (done == handles_->pid && WIFEXITED(status)) exitCode_ = WEXITSTATUS(status);
        waited_ = true;
    }
    return exitCode_;
}

#endif

// Reads until a newline is buffered or the output ends, and strips the line end, CR LF too. From
// "a\r\nb" the calls give "a", then "b" once the output has ended, then false.
bool ChildProcess::ReadLine(std::string& line) {
    std::size_t end;
    while ((end = buffer_.find('\n')) == std::string::npos)
        if (!ReadMore()) break;
    if (end == std::string::npos) {
        if (buffer_.empty()) return false;
        end = buffer_.size();
    }
    line = buffer_.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    buffer_.erase(0, end < buffer_.size() ? end + 1 : end);
    return true;
}

std::string ChildProcess::ReadAll() {
    while (ReadMore()) {
    }
    // Includes what earlier ReadLine calls left in the buffer, and empties it.
    return std::exchange(buffer_, std::string());
}

// Gives "" when the errors were merged, as there is no file to open. The text is complete only
// after the program has ended.
std::string ChildProcess::Errors() const {
    std::ifstream in(errorFile_, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void ChildProcess::RemoveErrorFile() {
    std::error_code ignored;
    if (!errorFile_.empty()) std::filesystem::remove(errorFile_, ignored);
}

namespace {

CommandResult Run(const std::vector<std::string>& args, ChildProcess::ErrorOutput errorOutput) {
    ChildProcess child(args, errorOutput);
    CommandResult result;
    if (!child.Started()) {
        result.output = "cannot start " + (args.empty() ? std::string("(nothing)") : args[0]) + ": " +
                        child.StartFailure();
        // Where the test looks when the errors are apart, too.
        if (errorOutput == ChildProcess::ErrorOutput::Apart) result.errors = result.output;
        return result;
    }
    // A program that reads its input to the end would otherwise never finish, and ReadAll would
    // wait with it.
    child.CloseInput();
    // Read before waiting: a program that fills the pipe blocks until someone reads it, and Wait
    // would then never return.
    result.output = child.ReadAll();
    result.exitCode = child.Wait();
    result.errors = child.Errors();
    return result;
}

} // namespace

CommandResult RunCommand(const std::vector<std::string>& args) {
    return Run(args, ChildProcess::ErrorOutput::Merged);
}

// With the errors in a file, reading just the output cannot leave the program stuck on a full
// error pipe.
CommandResult RunCommandSplit(const std::vector<std::string>& args) {
    return Run(args, ChildProcess::ErrorOutput::Apart);
}
