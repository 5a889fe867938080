#pragma once
#include <string>

namespace platform {

// Starts a program by a Windows command line without waiting and without a shell.
// On POSIX the program name NotePad.exe (any letter case) is served by the
// desktop's text viewer (xdg-open) with the rest of the line as one path argument.
bool StartProgram(const std::string& commandLine);

} // namespace platform
