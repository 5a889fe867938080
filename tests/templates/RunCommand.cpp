#include "RunCommand.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Each argument in single quotes, so the shell takes it literally.
std::string Quoted(const std::string& arg) {
    std::string q = "'";
    for (char c : arg) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

CommandResult Run(const std::vector<std::string>& args, const std::string& errorFile) {
    std::string line;
    for (const auto& a : args) line += Quoted(a) + ' ';
    line += errorFile.empty() ? "2>&1" : "2>" + Quoted(errorFile);
    CommandResult result;
    FILE* pipe = popen(line.c_str(), "r");
    if (!pipe) return result;
    char buffer[4096];
    for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) result.output.append(buffer, n);
    const int status = pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

} // namespace

CommandResult RunCommand(const std::vector<std::string>& args) { return Run(args, ""); }

CommandResult RunCommandSplit(const std::vector<std::string>& args) {
    const std::filesystem::path errorFile =
        std::filesystem::temp_directory_path() / ("konverze-stderr-" + std::to_string(getpid()));
    CommandResult result = Run(args, errorFile.string());
    std::ifstream in(errorFile, std::ios::binary);
    result.errors.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    std::filesystem::remove(errorFile);
    return result;
}
