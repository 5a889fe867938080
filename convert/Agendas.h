#pragma once
// The agenda list zavody.ini beside the program: one agenda per line, TAB-separated
// items, the third item the agenda's data folder.
#include <optional>
#include <string>

namespace convert {

// The agenda list's path in the program folder.
std::string AgendaListPath(const std::string& appDir);

// The data folder that an agenda line names, ending in a backslash: a folder with
// ':' or "\\" is used as written, any other is taken relative to the program
// folder. Nothing when the line has no third item.
std::optional<std::string> AgendaFolder(const std::string& appDir, const std::string& agendaLine);

// An agenda line's number and name (its first two items), as the transfer
// protocol names the agenda.
std::string AgendaTitle(const std::string& agendaLine);

// The message for a program folder whose name has characters that Windows-1250
// lacks (platform::ProgramFilePathHeld): the agenda list, the templates and the
// log beside the program cannot be reached. Nothing when the name came through.
std::optional<std::string> ProgramFolderProblem(const std::string& appDir);

} // namespace convert
