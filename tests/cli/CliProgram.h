#pragma once
// The command line program as built, for the tests that run it.
#include <filesystem>
#include <string>
#include <vector>

#include "RunCommand.h"

// Its file name (Windows starts only a name ending in .exe).
inline const std::filesystem::path kCliName = std::filesystem::path(KONVERZE_CLI).filename();

// The program copied into a program folder, and run from there as a script runs it.
inline void PlaceCli(const std::filesystem::path& programFolder) {
    std::filesystem::copy_file(KONVERZE_CLI, programFolder / kCliName);
}
inline CommandResult RunPlacedCli(const std::filesystem::path& programFolder, std::vector<std::string> args) {
    args.insert(args.begin(), (programFolder / kCliName).string());
    return RunCommandSplit(args);
}
