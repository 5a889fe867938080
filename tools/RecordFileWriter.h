#pragma once
// Writes an old data file record by record through a fixed buffer, so that a file
// of millions of records needs no more memory than one of ten.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

namespace gendata {

class RecordFileWriter {
public:
    // Creates the file, or cuts an existing one to nothing.
    RecordFileWriter(const std::filesystem::path& path, std::size_t recordSize);
    bool IsOpen() const { return out_.is_open(); }
    bool Append(const std::uint8_t* record);
    // Writes what is buffered and closes the file; false when any write failed.
    bool Finish();

private:
    bool Flush();

    std::ofstream out_;
    std::size_t recordSize_;
    std::vector<std::uint8_t> buffer_;
    std::size_t used_ = 0;
    bool failed_ = false;
};

} // namespace gendata
