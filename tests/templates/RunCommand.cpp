#include "RunCommand.h"

#include <cstdio>
#include <sys/wait.h>

namespace {

// Each argument in single quotes, so the shell takes it literally.
std::string Quoted(const std::string& arg) {
    std::string q = "'";
    for (char c : arg) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

} // namespace

CommandResult RunCommand(const std::vector<std::string>& args) {
    std::string line;
    for (const auto& a : args) line += Quoted(a) + ' ';
    line += "2>&1";
    CommandResult result;
    FILE* pipe = popen(line.c_str(), "r");
    if (!pipe) return result;
    char buffer[4096];
    for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) result.output.append(buffer, n);
    const int status = pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}
