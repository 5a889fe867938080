#pragma once
// The seven old data files the generator writes, each with its layout's record
// size and the maker of its records.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tools/World.h"

namespace gendata {

struct OldFile {
    std::string name;  // file name with its extension, in the letter case the converters use
    std::size_t recordSize = 0;
    std::int64_t count = 0;
    std::function<void(std::uint8_t* record, std::int64_t n)> make;
};

std::vector<OldFile> OldFiles(const World& world);

// The readers of old files take positions as signed 32-bit numbers.
constexpr std::int64_t MaxOldFileBytes = 2147483647;

// Writes every record of the file into the folder; false with a message on failure.
bool WriteOldFile(const std::filesystem::path& folder, const OldFile& file, std::string& error);

} // namespace gendata
