#pragma once
// Runs a program with arguments (no shell interpretation of them) and collects its
// standard output and error.
#include <string>
#include <vector>

struct CommandResult {
    int exitCode = -1;
    std::string output;
};

CommandResult RunCommand(const std::vector<std::string>& args);
