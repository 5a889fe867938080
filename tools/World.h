#pragma once
// What one run of the generator makes: the seed and the number of records of each
// old file. The files refer to each other (payments name documents, movements name
// firms and users), and references are drawn from these counts.
#include <cstdint>

namespace gendata {

struct Counts {
    std::int64_t nadresy = 0;
    std::int64_t users = 0;
    std::int64_t fuhrady = 0;
    std::int64_t headers = 0;
    std::int64_t headersArc = 0;
    std::int64_t history = 0;
    std::int64_t historyArc = 0;
};

// The counts of --scale 1: some tens of records per file, enough for the demo.
inline Counts CountsAtScale(std::int64_t scale) {
    return {40 * scale, 8 * scale, 60 * scale, 50 * scale, 30 * scale, 80 * scale, 40 * scale};
}

struct World {
    std::uint64_t seed = 1;
    Counts counts;

    // Sizes of the pools references are drawn from; a file left empty still has
    // names to refer to.
    std::int64_t Firms() const { return counts.nadresy > 0 ? counts.nadresy : 50; }
    std::int64_t Users() const { return counts.users > 0 ? counts.users : 5; }
    std::int64_t Documents(bool archive) const {
        std::int64_t n = archive ? counts.headersArc : counts.headers;
        return n > 0 ? n : 100;
    }
    std::int64_t StockItems() const { return 60 + (counts.history + counts.historyArc) / 200; }
};

} // namespace gendata
