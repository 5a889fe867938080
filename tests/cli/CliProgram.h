#pragma once
// The command line program as built, for the tests that run it.
#include <filesystem>
#include <string>
#include <vector>

#include "RunCommand.h"
#include "platform/Encoding.h"
#include "platform/Path.h"

// Its file name (Windows starts only a name ending in .exe).
inline const std::filesystem::path kCliName = std::filesystem::path(KONVERZE_CLI).filename();

// The program copied into a program folder, and run from there as a script runs it.
inline void PlaceCli(const std::filesystem::path& programFolder) {
    std::filesystem::copy_file(KONVERZE_CLI, programFolder / kCliName);
}
// A path as the program's messages name it on this host, in UTF-8 as the console shows it.
inline std::string ShownUtf8(const std::string& winPath) {
    return platform::Utf8FromCp1250(platform::ShownPath(winPath));
}

inline CommandResult RunPlacedCli(const std::filesystem::path& programFolder, std::vector<std::string> args) {
    args.insert(args.begin(), (programFolder / kCliName).string());
    return RunCommandSplit(args);
}
