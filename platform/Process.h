#pragma once
#include <string>
#include <vector>

namespace platform {

// Starts a program by a Windows command line without a shell; false when it
// cannot be started. On POSIX the program name NotePad.exe (any letter case) is
// served by the desktop's text viewer (xdg-open) with the rest of the line as one
// path argument; there a program is given StartWaitMs to end, since an opener
// ends as soon as a viewer has the file: one that ends in that time with a
// failure (xdg-open without a viewer) was not started either. One still running
// then is left to run.
bool StartProgram(const std::string& commandLine);
inline constexpr int StartWaitMs = 5000;

// What StartProgram runs on POSIX for a command line: the program, then its
// arguments, in host form. The line splits at the first blank (a program name in
// double quotes may hold blanks); the rest is one argument for NotePad.exe and
// blank-separated arguments (double quotes grouping) for any other program.
// Empty when the line names no program.
std::vector<std::string> ProgramArguments(const std::string& commandLine);

} // namespace platform
