#pragma once
// The first 121 bytes of the table's own index file: the key expression, then zero
// bytes. The entries follow, one per record.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr int IndexHeaderLength = 121;
// The expression keeps at least one zero byte after it.
constexpr std::size_t MaxKeyExprLength = IndexHeaderLength - 1;

inline std::vector<std::uint8_t> IndexHeader(const std::string& keyExpr) {
    std::vector<std::uint8_t> header(IndexHeaderLength, 0);
    const std::size_t n = std::min(keyExpr.size(), MaxKeyExprLength);
    std::copy_n(keyExpr.begin(), n, header.begin());
    return header;
}
