#pragma once
// Runs a program with arguments (no shell interpretation of them) and collects its
// standard output and error.
#include <string>
#include <vector>

struct CommandResult {
    int exitCode = -1;
    std::string output;  // standard output, and standard error unless split
    std::string errors;  // standard error when split
};

CommandResult RunCommand(const std::vector<std::string>& args);
// The same with standard error apart from standard output.
CommandResult RunCommandSplit(const std::vector<std::string>& args);
