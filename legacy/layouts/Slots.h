#pragma once
// Typed places of one field in an old record. A layout names its fields with these
// slots, and both readers and writers reach the bytes through Get and Put, so an
// offset or capacity is written down exactly once.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <tuple>

#include "legacy/OldFields.h"

namespace legacy::layouts {

// Fixed-capacity text: length byte plus `capacity` characters.
struct TextSlot {
    std::size_t offset;
    std::size_t capacity;
    constexpr std::size_t Size() const { return capacity + 1; }
};
// 6-byte real.
struct RealSlot {
    std::size_t offset;
    static constexpr std::size_t Size() { return 6; }
};
// 8-byte date-time, days from 30 December 1899.
struct DateSlot {
    std::size_t offset;
    static constexpr std::size_t Size() { return 8; }
};
struct Int32Slot {
    std::size_t offset;
    static constexpr std::size_t Size() { return 4; }
};
// One Windows-1250 character, read as a one-character text whatever the byte.
struct CharSlot {
    std::size_t offset;
    static constexpr std::size_t Size() { return 1; }
};
// Unsigned byte 0 to 255 (also the deletion flags: 0 live, anything else deleted).
struct ByteSlot {
    std::size_t offset;
    static constexpr std::size_t Size() { return 1; }
};
// Truth value: 0 false, any other byte true.
struct BoolSlot {
    std::size_t offset;
    static constexpr std::size_t Size() { return 1; }
};

inline std::string Get(const std::uint8_t* record, TextSlot s) { return ReadText(record, s.offset, s.capacity); }
inline long double Get(const std::uint8_t* record, RealSlot s) { return ReadReal48(record, s.offset); }
inline double Get(const std::uint8_t* record, DateSlot s) { return ReadDateTime(record, s.offset); }
inline std::int32_t Get(const std::uint8_t* record, Int32Slot s) { return ReadInt32(record, s.offset); }
inline std::string Get(const std::uint8_t* record, CharSlot s) { return ReadChar(record, s.offset); }
inline std::uint8_t Get(const std::uint8_t* record, ByteSlot s) { return ReadByte(record, s.offset); }
inline bool Get(const std::uint8_t* record, BoolSlot s) { return ReadBool(record, s.offset); }

// Texts and characters in place, valid while the record is.
inline std::string_view View(const std::uint8_t* record, TextSlot s) { return TextView(record, s.offset, s.capacity); }
inline std::string_view View(const std::uint8_t* record, CharSlot s) {
    return std::string_view(reinterpret_cast<const char*>(record + s.offset), 1);
}

// The length byte alone: an empty text is what the skip tests look for.
inline bool IsEmpty(const std::uint8_t* record, TextSlot s) { return record[s.offset] == 0; }

inline void Put(std::uint8_t* record, TextSlot s, const std::string& text) { WriteText(record, s.offset, s.capacity, text); }
// False (bytes untouched) when the value has no 6-byte form.
inline bool Put(std::uint8_t* record, RealSlot s, long double value) { return WriteReal48(record, s.offset, value); }
inline void Put(std::uint8_t* record, DateSlot s, double value) { WriteDateTime(record, s.offset, value); }
inline void Put(std::uint8_t* record, Int32Slot s, std::int32_t value) { WriteInt32(record, s.offset, value); }
inline void Put(std::uint8_t* record, CharSlot s, char c) { record[s.offset] = static_cast<std::uint8_t>(c); }
inline void Put(std::uint8_t* record, ByteSlot s, std::uint8_t value) { record[s.offset] = value; }
// Stores the byte as given, so that old files' "true" values other than 1 can be made.
inline void Put(std::uint8_t* record, BoolSlot s, std::uint8_t value) { record[s.offset] = value; }

// The bytes a slot occupies, for the layout checks below.
struct Extent {
    std::size_t offset;
    std::size_t size;
};
template <typename Slot>
constexpr Extent ExtentOf(Slot s) {
    return {s.offset, s.Size()};
}

// True when every slot lies inside a record of the given size and no two slots
// share a byte. Layouts check themselves with it in a static_assert.
constexpr bool FitsWithoutOverlap(std::size_t recordSize, std::initializer_list<Extent> extents) {
    for (const Extent* a = extents.begin(); a != extents.end(); ++a) {
        if (a->size == 0 || a->offset + a->size > recordSize) return false;
        for (const Extent* b = a + 1; b != extents.end(); ++b) {
            bool apart = a->offset + a->size <= b->offset || b->offset + b->size <= a->offset;
            if (!apart) return false;
        }
    }
    return true;
}

// The same check over a layout's tuple of all its slots. (The parameter is not
// named "slots": Qt defines that word away in every file that sees its headers.)
template <typename... Slot>
constexpr bool FitsWithoutOverlap(std::size_t recordSize, const std::tuple<Slot...>& layoutSlots) {
    return std::apply([recordSize](auto... s) { return FitsWithoutOverlap(recordSize, {ExtentOf(s)...}); }, layoutSlots);
}

} // namespace legacy::layouts
