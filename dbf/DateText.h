#pragma once
// The eight characters "YYYYMMDD" of a date field. Years past 9999 keep their last
// four digits, as eight characters allow.
#include <cstddef>

#include "platform/Clock.h"

namespace dbf {

constexpr std::size_t DateTextLength = 8;

inline void PutDateText(const platform::DateTimeParts& parts, char* text) {
    auto put = [text](std::size_t end, int value, int digits) {
        for (int i = 0; i < digits; ++i, value /= 10) text[end - 1 - static_cast<std::size_t>(i)] = static_cast<char>('0' + value % 10);
    };
    put(4, parts.year % 10000, 4);
    put(6, parts.month, 2);
    put(8, parts.day, 2);
}

}  // namespace dbf
