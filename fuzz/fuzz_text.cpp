// Fuzz target: the text and number routines under the converters and the table:
// the number reader of the old texts, the number formatting of the fields, block
// numbers, lines and items, trimming, the code page conversion and date-times.
//
// Properties: a number read is a 6-byte real and the nearest one to the text; a
// formatted number has its decimals, is the value rounded and fits its width (or
// is '*' throughout); texts split into lines and items put back together; every
// byte string survives the way to the screen and back.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "dbf/NumberText.h"
#include "fuzz/FuzzSupport.h"
#include "legacy/OldFields.h"
#include "fuzz/NumberChecks.h"
#include "fuzz/TableModel.h"
#include "platform/Clock.h"
#include "platform/Encoding.h"
#include "support/Real48Round.h"
#include "support/StrToFloatDot.h"
#include "support/Text.h"
#include "support/Trim.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A whole text that is one number as the old files write it: sign, digits, a point
// or a comma with digits, an exponent; blanks in front.
bool IsWholeNumberText(const std::string& text) {
    std::size_t i = text.find_first_not_of(' ');
    if (i == std::string::npos) return false;
    if (text[i] == '+' || text[i] == '-') ++i;
    std::size_t digits = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i) ++digits;
    if (i < text.size() && (text[i] == '.' || text[i] == ',')) {
        for (++i; i < text.size() && IsDigit(text[i]); ++i) ++digits;
    }
    if (digits == 0) return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        std::size_t exponent = 0;
        for (; i < text.size() && IsDigit(text[i]); ++i) ++exponent;
        if (exponent == 0) return false;
    }
    return i == text.size();
}

void CheckStrToFloatDot(const std::string& text) {
    const std::optional<long double> read = support::StrToFloatDot(text);
    const bool overflow = !read;
    const long double value = read.value_or(0);
    long double rounded = 0;
    if (!overflow) FUZZ_CHECK(support::RoundToReal48(value, rounded) && rounded == value, "not a 6-byte real");
    if (!IsWholeNumberText(text) || text.size() > 400) return;
    // The C library's reader (the process keeps the "C" locale) as the witness.
    std::string dotted = text;
    std::replace(dotted.begin(), dotted.end(), ',', '.');
    errno = 0;
    const long double exact = std::strtold(dotted.c_str(), nullptr);
    const bool fits = std::isfinite(exact) && support::RoundToReal48(exact, rounded);
    FUZZ_CHECK(overflow == !fits, "overflow of [" + text + "]");
    if (fits) FUZZ_CHECK(value == rounded, "[" + text + "] read as another number");
}

void CheckNumberFormats(FuzzedDataProvider& in) {
    const auto value = fuzz::AnyNumber<long double>(in);
    const int decimals = in.ConsumeIntegralInRange(0, 20);
    const int width = in.ConsumeIntegralInRange(0, 40);

    const std::string fixed = dbf::FixedText(value, decimals);
    if (!std::isfinite(value)) {
        FUZZ_CHECK(fixed.empty(), "text of a value that is not a number");
    } else {
        const std::size_t point = fixed.find('.');
        FUZZ_CHECK(decimals == 0 ? point == std::string::npos : fixed.size() - point - 1 == std::size_t(decimals),
                   "decimals of " + fixed);
        fuzz::CheckFittedNumber(fixed, value, decimals);
    }

    const std::string fitted = dbf::FitNumber(value, decimals, width);
    FUZZ_CHECK(static_cast<int>(fitted.size()) <= width, "[" + fitted + "] wider than its field");
    const std::string padded = std::string(static_cast<std::size_t>(width) - fitted.size(), ' ') + fitted;
    fuzz::CheckFittedNumber(padded, value, decimals);
    // As many decimals as fit: one more would not.
    const std::size_t point = fitted.find('.');
    const int shown = point == std::string::npos ? 0 : static_cast<int>(fitted.size() - point - 1);
    if (fitted != std::string(static_cast<std::size_t>(width), '*') && shown < decimals)
        FUZZ_CHECK(static_cast<int>(dbf::FixedText(value, shown + 1).size()) > width, "[" + fitted + "] drops decimals that fit");
}

// An old 6-byte real into a number field of any width and decimals, as a
// converter copies it in place: straight from its binary parts when that is quick,
// otherwise from its value as the table's setter does.
void CheckBinaryNumber(FuzzedDataProvider& in) {
    std::uint8_t real[6] = {};
    const std::string bytes = in.ConsumeBytesAsString(sizeof real);
    std::memcpy(real, bytes.data(), bytes.size());
    const int decimals = in.ConsumeIntegralInRange(0, in.ConsumeBool() ? 255 : 12);
    const int width = in.ConsumeIntegralInRange(0, in.ConsumeBool() ? 255 : 24);
    const std::string untouched(static_cast<std::size_t>(width), '?');
    std::string quick = untouched;
    const legacy::Real48Parts parts = legacy::ReadReal48Parts(real, 0);
    if (!dbf::PutBinaryNumber(parts.negative, parts.significand, parts.exponent, decimals, quick.data(), width)) {
        FUZZ_CHECK(quick == untouched, "the quick way wrote a field it left to the other");
        return;
    }
    std::string setter = untouched;
    const bool exact = dbf::PutNumber(legacy::ReadReal48(real, 0), decimals, setter.data(), width);
    FUZZ_CHECK(exact, "the quick way wrote [" + quick + "], the setter mended it to [" + setter + "]");
    FUZZ_CHECK(quick == setter, "the quick way wrote [" + quick + "], the setter [" + setter + "]");
}

// A number text as a field of the width takes it.
void CheckFitNumberText(const std::string& text, int width) {
    const std::string stored = dbf::FitNumberText(text, width);
    FUZZ_CHECK(static_cast<int>(stored.size()) == width, "[" + stored + "] is not as wide as its field");
    fuzz::CheckFittedText(stored, text);
}

void CheckLines(const std::string& text) {
    // Lines end at CR; one LF right after a CR belongs to the line end.
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t cr = text.find('\r', start);
        lines.push_back(text.substr(start, cr == std::string::npos ? std::string::npos : cr - start));
        if (cr == std::string::npos) break;
        start = cr + 1 + (cr + 1 < text.size() && text[cr + 1] == '\n' ? 1 : 0);
    }
    FUZZ_CHECK(support::ExtractLine(text, 0).empty(), "line 0");
    for (std::size_t n = 1; n <= std::min<std::size_t>(lines.size() + 1, 255); ++n) {
        const std::string expected = n <= lines.size() ? lines[n - 1] : std::string();
        FUZZ_CHECK(support::ExtractLine(text, static_cast<std::uint8_t>(n)) == expected, "line " + std::to_string(n));
    }
}

void CheckItems(const std::string& text, char separator) {
    const int count = support::CountSep(text, separator);
    std::string joined;
    for (int n = 1; n <= std::min(count, 255); ++n) {
        if (n > 1) joined += separator;
        joined += support::GetItem(text, static_cast<std::uint8_t>(n), separator);
    }
    if (count <= 255) {
        std::string expected = text;
        if (!expected.empty() && expected.back() == separator) expected.pop_back();
        FUZZ_CHECK(joined == expected, "items put back together");
        FUZZ_CHECK(count == 255 || support::GetItem(text, static_cast<std::uint8_t>(count + 1), separator).empty(),
                   "item after the last");
    }
    FUZZ_CHECK(support::GetItem(text, 0, separator).empty(), "item 0");
}

void CheckTrim(const std::string& text) {
    const std::string trimmed = support::Trim(text);
    const std::size_t at = text.find(trimmed);
    FUZZ_CHECK(at != std::string::npos, "trimmed text is part of the text");
    auto blank = [](const std::string& s) {
        return std::all_of(s.begin(), s.end(), [](char c) { return support::IsBlankOrControl(c); });
    };
    if (trimmed.empty()) {
        FUZZ_CHECK(blank(text), "only blanks trimmed away");
        return;
    }
    FUZZ_CHECK(!support::IsBlankOrControl(trimmed.front()) && !support::IsBlankOrControl(trimmed.back()), "ends");
    const std::size_t first = text.find_first_not_of(std::string_view(
        "\x00\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A\x0B\x0C\x0D\x0E\x0F\x10\x11\x12\x13\x14\x15\x16\x17\x18\x19\x1A\x1B\x1C\x1D\x1E\x1F\x20",
        33));
    FUZZ_CHECK(text.compare(first, trimmed.size(), trimmed) == 0 && blank(text.substr(first + trimmed.size())),
               "only blanks trimmed away");
}

void CheckCodePage(const std::string& bytes) {
    const std::string screen = platform::Utf8FromCp1250(bytes);
    FUZZ_CHECK(platform::Cp1250FromUtf8(screen) == bytes, "bytes lost on the way to the screen and back");
    // Whatever the screen gives back converts to the code page and stays so.
    const std::string back = platform::Cp1250FromUtf8(bytes);
    FUZZ_CHECK(platform::Cp1250FromUtf8(platform::Utf8FromCp1250(back)) == back, "code page text not stable");
    const std::string upper = platform::UpperCp1250(bytes);
    FUZZ_CHECK(upper.size() == bytes.size() && platform::UpperCp1250(upper) == upper, "upper case");
    const std::string ascii = platform::UpperAscii(bytes);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        FUZZ_CHECK(ascii[i] == (c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c), "a to z only");
    }
    FUZZ_CHECK(platform::EqualUpperAscii(bytes, ascii), "names equal after upper-casing");
}

void CheckDateTime(double value) {
    platform::DateTimeParts parts;
    if (!platform::DecodeDateTime(value, parts)) return;
    FUZZ_CHECK(parts.year >= 1 && parts.year <= 9999 && parts.month >= 1 && parts.month <= 12 && parts.day >= 1 &&
                   parts.day <= 31 && parts.hour < 24 && parts.minute < 60 && parts.second < 60 &&
                   parts.millisecond < 1000,
               "date-time parts");
    const double back = platform::EncodeDateTime(parts);
    platform::DateTimeParts again;
    FUZZ_CHECK(platform::DecodeDateTime(back, again) && again.year == parts.year && again.month == parts.month &&
                   again.day == parts.day && again.hour == parts.hour && again.minute == parts.minute &&
                   again.second == parts.second && again.millisecond == parts.millisecond,
               "date-time round trip");
    // Day 0 holds the times of both signs; elsewhere the value comes back.
    if (value >= 0 || value <= -1)
        FUZZ_CHECK(std::fabs(back - value) <= 0.5 / 86400000.0 + std::fabs(value) * 1e-15, "date-time value");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    const std::string text = in.ConsumeRandomLengthString(600);
    CheckStrToFloatDot(text);
    CheckLines(text);
    CheckItems(text, in.ConsumeBool() ? '\t' : static_cast<char>(in.ConsumeIntegral<std::uint8_t>()));
    CheckTrim(text);
    CheckCodePage(text);
    FUZZ_CHECK(dbf::WholeNumberOrZero(text) == fuzz::StoredBlock(text), "block number of [" + text + "]");
    const auto whole = in.ConsumeIntegral<std::int32_t>();
    const std::string blanks(in.ConsumeIntegralInRange(0, 3), ' ');
    FUZZ_CHECK(dbf::WholeNumberOrZero(blanks + std::to_string(whole) + blanks) == whole, "block number");
    CheckNumberFormats(in);
    CheckFitNumberText(in.ConsumeBool() ? text : dbf::FixedText(fuzz::AnyNumber<long double>(in), in.ConsumeIntegralInRange(0, 12)),
                       in.ConsumeIntegralInRange(0, 30));
    CheckDateTime(fuzz::AnyNumber<double>(in));
    CheckBinaryNumber(in);
    return 0;
}
