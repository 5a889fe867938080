#pragma once
// A program folder with the demo agenda made afresh: zavody.ini, the built
// templates in DEFAULT, the generated old files with their index files in DATA
// and the empty practice agenda CVICNA. Nothing converted yet.
#include <filesystem>
#include <string>
#include <vector>

// Fails the test (and gives false) when the generator fails. More arguments for
// the generator ("--headers", "3000") make some old files larger.
bool MakeDemoAgenda(const std::filesystem::path& programFolder, const std::vector<std::string>& generatorArgs = {});
