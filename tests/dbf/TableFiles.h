#pragma once
// Small tables for the tests, written byte by byte in a temporary folder so that
// the table object is checked against files it did not write itself.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/platform/TempFolder.h"

namespace dbftest {

namespace fs = std::filesystem;

struct FieldSpec {
    std::string name;
    char type;
    int length;
    int decimals = 0;
};

using testutil::TempFolder;

inline void PutLe(std::string& bytes, std::size_t at, std::uint32_t value, int width) {
    for (int i = 0; i < width; ++i) bytes[at + static_cast<std::size_t>(i)] = static_cast<char>(value >> (8 * i));
}

inline std::int32_t GetLe32(const std::string& bytes, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return static_cast<std::int32_t>(v);
}

inline int RecordLength(const std::vector<FieldSpec>& fields) {
    int length = 1;
    for (const auto& f : fields) length += f.length;
    return length;
}

// One record image: the mark, then each value padded as dBase stores it
// (numbers and memo block numbers to the right, the rest to the left).
inline std::string Record(const std::vector<FieldSpec>& fields, const std::vector<std::string>& values,
                          bool deleted = false) {
    std::string record(deleted ? "*" : " ");
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const auto length = static_cast<std::size_t>(fields[i].length);
        std::string value = i < values.size() ? values[i] : std::string();
        if (value.size() > length) value.resize(length);
        const std::string pad(length - value.size(), ' ');
        const bool right = fields[i].type == 'N' || fields[i].type == 'M';
        record += right ? pad + value : value + pad;
    }
    return record;
}

// A data file: header, descriptors, the 0x0D terminator, the records and an end byte.
inline std::string TableImage(std::uint8_t version, const std::vector<FieldSpec>& fields,
                              const std::vector<std::string>& records = {}) {
    const std::size_t headerLength = 32 + 32 * fields.size() + 1;
    std::string bytes(headerLength, '\0');
    bytes[0] = static_cast<char>(version);
    bytes[1] = 24;
    bytes[2] = 1;
    bytes[3] = 1;
    PutLe(bytes, 4, static_cast<std::uint32_t>(records.size()), 4);
    PutLe(bytes, 8, static_cast<std::uint32_t>(headerLength), 2);
    PutLe(bytes, 10, static_cast<std::uint32_t>(RecordLength(fields)), 2);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const std::size_t at = 32 * (i + 1);
        bytes.replace(at, fields[i].name.size(), fields[i].name);
        bytes[at + 11] = fields[i].type;
        bytes[at + 16] = static_cast<char>(fields[i].length);
        bytes[at + 17] = static_cast<char>(fields[i].decimals);
    }
    bytes[headerLength - 1] = 0x0D;
    for (const auto& r : records) bytes += r;
    bytes += '\x1A';
    return bytes;
}

// The header block of a memo file.
inline std::string MemoHeaderBlock(std::int32_t nextFreeBlock) {
    std::string block(512, '\0');
    PutLe(block, 0, static_cast<std::uint32_t>(nextFreeBlock), 4);
    return block;
}

// An index file: the key expression in its 121 bytes, then the entries.
inline std::string IndexImage(const std::string& keyExpr, const std::vector<std::string>& entries = {}) {
    std::string bytes(121, '\0');
    bytes.replace(0, keyExpr.size(), keyExpr);
    for (const auto& e : entries) bytes += e;
    return bytes;
}

inline void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

inline std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The first bytes of a file, for files too large to read whole.
inline std::string ReadPrefix(const fs::path& path, std::size_t n) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes(n, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(n));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

} // namespace dbftest
