#pragma once
// The command line program as built, for the tests that run it.
#include <filesystem>

// Its file name (Windows starts only a name ending in .exe).
inline const std::filesystem::path kCliName = std::filesystem::path(KONVERZE_CLI).filename();
