#pragma once
// A small deterministic random source. Every generated record draws from its own
// source, made from the seed, the kind of record and the record's number, so a
// record never depends on the records generated before it and the output is the
// same on every host and compiler (std:: distributions are not).
#include <cstddef>
#include <cstdint>

namespace gendata {

class Rng {
public:
    Rng(std::uint64_t seed, std::uint64_t stream, std::uint64_t index)
        : state_(Mix(seed ^ Mix(stream * 0xD1B54A32D192ED03ull + index))) {}

    std::uint64_t Next() { return Mix(state_ += 0x9E3779B97F4A7C15ull); }
    // 0 to n - 1; n must not be 0. The bias of the modulo is far below notice here.
    std::uint64_t Below(std::uint64_t n) { return Next() % n; }
    // lo to hi inclusive.
    std::int64_t Between(std::int64_t lo, std::int64_t hi) {
        return lo + static_cast<std::int64_t>(Below(static_cast<std::uint64_t>(hi - lo) + 1));
    }
    bool Percent(unsigned p) { return Below(100) < p; }
    template <typename Container>
    const auto& Pick(const Container& c) {
        return c[static_cast<std::size_t>(Below(c.size()))];
    }

private:
    static std::uint64_t Mix(std::uint64_t z) {
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    std::uint64_t state_;
};

// The kinds of things drawn, one stream each.
enum class Stream : std::uint64_t {
    Firm = 1,
    FirmDetails,
    User,
    UserDetails,
    Document,
    DocumentDetails,
    ArchivedDocument,
    ArchivedDocumentDetails,
    Item,
    Payment,
    Movement,
    ArchivedMovement,
};

inline Rng RngFor(std::uint64_t seed, Stream stream, std::uint64_t index) {
    return Rng(seed, static_cast<std::uint64_t>(stream), index);
}

} // namespace gendata
