#pragma once
// Runs programs beside a test: with arguments passed as they are (no shell), UTF-8
// texts, the program searched on the PATH unless given by its path, and its
// standard error merged into its standard output unless asked apart.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

struct CommandResult {
    int exitCode = -1;   // -1 when the program could not start or did not end normally
    std::string output;  // standard output, and standard error unless apart
    std::string errors;  // standard error when apart
};

// Runs the program to its end with an empty standard input; collects its output.
CommandResult RunCommand(const std::vector<std::string>& args);
// The same with standard error apart from standard output.
CommandResult RunCommandSplit(const std::vector<std::string>& args);

// A program running beside the test, its standard input and output connected to
// the test through pipes: for tests that work on something while it holds it.
class ChildProcess {
public:
    // Standard error apart goes to a file of its own, read by Errors() at the end.
    enum class ErrorOutput { Merged, Apart };
    explicit ChildProcess(const std::vector<std::string>& args, ErrorOutput errorOutput = ErrorOutput::Merged);
    // Closes both pipes, waits for the program's end and removes its error file.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Started() const;
    // Why it did not start, in the system's words (Windows-1250).
    const std::string& StartFailure() const { return startFailure_; }
    // The next line of its output without the line end; false at the end of the output.
    bool ReadLine(std::string& line);
    // Everything up to the end of its output.
    std::string ReadAll();
    // The program then reads the end of its input.
    void CloseInput();
    // Nobody reads its output any more: its writes fail (on POSIX with SIGPIPE),
    // as when the reader of a pipe ends.
    void CloseOutput();
    // Waits for the end; the exit code, or -1 (see CommandResult).
    int Wait();
    // Ends the program at once, as the system ends a process that is killed
    // (SIGKILL; TerminateProcess on Windows); Wait then collects it.
    void Kill();
    // After Wait: what it wrote to standard error when that was apart.
    std::string Errors() const;

private:
    // More of the output into buffer_; false at its end.
    bool ReadMore();
    void RemoveErrorFile();

    struct Handles;
    std::unique_ptr<Handles> handles_;
    std::filesystem::path errorFile_;  // empty unless standard error is apart
    std::string buffer_;
    std::string startFailure_;
    int exitCode_ = -1;
    bool waited_ = false;
};
