#pragma once
// What every fuzz target shares: an input cut into parts (one per file a target
// makes), a folder of the process's own for those files, UI hooks that answer
// silently, and property checks that stop the run with a message, so that
// libFuzzer keeps the input that broke the property.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tests/dbf/TableFiles.h"

namespace fuzz {

// Separates the parts of one input. Seeds are made with JoinParts; a mutated input
// simply has fewer or more parts.
constexpr std::string_view PartMark{"\xFE\xFFPART\xFF\xFE", 8};

// At most maxParts parts, in order; the last one keeps any further marks.
std::vector<std::string> SplitParts(const std::uint8_t* data, std::size_t size, std::size_t maxParts);
std::string JoinParts(const std::vector<std::string>& parts);

// A folder of this process's own, made on first use, removed at exit. Host(name)
// is a file's host path, Win(name) the Windows form the table objects take.
const dbftest::TempFolder& WorkFolder();

// Writes the file, or removes it when the part is absent.
void PutFile(const std::filesystem::path& path, const std::string* bytes);

// Every UI hook answers at once and shows nothing; the harnesses never wait.
void SilenceUi();

[[noreturn]] void Fail(const char* file, int line, const std::string& what);

}  // namespace fuzz

// Stops the run when a property does not hold.
#define FUZZ_CHECK(condition, what)                                                  \
    do {                                                                             \
        if (!(condition)) ::fuzz::Fail(__FILE__, __LINE__, std::string(#condition) + \
                                                                 " -- " + (what));   \
    } while (0)
