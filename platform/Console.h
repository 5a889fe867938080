#pragma once
// What a console program needs of the host: its arguments in Windows-1250, paths
// given in host or Windows form, and the console's text.
#include <cstdio>
#include <string>
#include <vector>

namespace platform {

// The program's arguments after its name, in Windows-1250 (POSIX: from UTF-8;
// Windows: from the wide command line, whatever the console's code page).
// Characters that Windows-1250 lacks stand as '?'; `held`, when asked for, tells
// for each argument whether it came through whole.
std::vector<std::string> ConsoleArguments(int argc, char** argv, std::vector<bool>* held = nullptr);

// A path given by the user, in host form ("/srv/data", "data") or Windows form
// ("Z:\srv\data", "\\server\share"), as an absolute Windows path.
std::string WindowsPathFromArgument(const std::string& cp1250);

// Sets the console up for UTF-8 output (Windows); nothing elsewhere.
void PrepareConsole();
// True when the stream is a terminal (not a file or a pipe).
bool IsTerminal(std::FILE* stream);
// A Windows-1250 text as the console shows it (UTF-8).
std::string ConsoleText(const std::string& cp1250);

} // namespace platform
