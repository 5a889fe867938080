/*
 * Converts text between Windows-1250 and UTF-8 or wide strings, and raises letters to capitals in
 * Windows-1250 or in ASCII alone. The conversions share one pair of lookup tables, built at first
 * use and only read afterwards; the reverse map is derived from the forward one, so the two agree.
 * A character without a counterpart becomes '?' instead of stopping the conversion. Cp1250Holds
 * finds such losses by converting there and back and comparing.
 */
#include "platform/Encoding.h"

#include <array>
#include <cstdint>
#include <unordered_map>

#ifdef _WIN32
#include <windows.h>
#else
#include <iconv.h>
#endif

namespace platform {
namespace {

// Lies above the last Unicode code point, 0x10FFFF, so no decoded character can be mistaken for
// it.
constexpr char32_t kInvalid = 0xFFFFFFFF;

// These five bytes are unassigned in the page. They stand for the code point of the same number,
// so 0x81 becomes U+0081 and returns as 0x81, whatever the host's own table says of them.
bool IsUndefinedCp1250(unsigned byte) {
    return byte == 0x81 || byte == 0x83 || byte == 0x88 || byte == 0x90 || byte == 0x98;
}

// One code point per byte, taken from the host's own Windows-1250 table once.
std::array<char32_t, 256> BuildToUnicode() {
    std::array<char32_t, 256> table{};
    for (unsigned b = 0; b < 256; ++b) table[b] = IsUndefinedCp1250(b) ? char32_t(b) : kInvalid;
#ifdef _WIN32
    for (unsigned b = 0; b < 256; ++b) {
        if (IsUndefinedCp1250(b)) continue;
        char in = static_cast<char>(b);
        wchar_t out = 0;
        if (MultiByteToWideChar(1250, MB_ERR_INVALID_CHARS, &in, 1, &out, 1) == 1) table[b] = char32_t(out);
    }
#else
    // The LE in the name fixes the byte order and keeps a byte order mark out of the four output
    // bytes. Two names are tried because iconv implementations differ in the ones they know.
    iconv_t cd = iconv_open("UTF-32LE", "CP1250");
    if (cd == reinterpret_cast<iconv_t>(-1)) cd = iconv_open("UTF-32LE", "WINDOWS-1250");
    if (cd != reinterpret_cast<iconv_t>(-1)) {
        for (unsigned b = 0; b < 256; ++b) {
            if (IsUndefinedCp1250(b)) continue;
            char in = static_cast<char>(b);
            unsigned char out[4] = {};
            char* inPtr = &in;
            auto* outPtr = reinterpret_cast<char*>(out);
            std::size_t inLeft = 1, outLeft = sizeof out;
            // Resets the converter, so that a byte that failed leaves no state behind for the next
            // one.
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            // A byte counts only if it filled all four output bytes. They are joined by shifts,
            // which works on hosts of either byte order: 0xE8 gives 0D 01 00 00, hence U+010D.
            if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<std::size_t>(-1) && outLeft == 0)
                table[b] = char32_t(out[0] | (out[1] << 8) | (out[2] << 16) | (char32_t(out[3]) << 24));
        }
        iconv_close(cd);
    }
#endif
    // Without a host table only ASCII is known; the rest stays unmapped rather than wrong.
    for (unsigned b = 0; b < 128; ++b)
        if (table[b] == kInvalid) table[b] = char32_t(b);
    return table;
}

struct Tables {
    std::array<char32_t, 256> toUnicode;
    std::unordered_map<char32_t, unsigned char> fromUnicode;
    Tables() : toUnicode(BuildToUnicode()) {
        // Unmapped bytes stay out, so looking up kInvalid finds nothing. If two bytes shared a
        // code point, emplace would keep the lower byte.
        for (unsigned b = 0; b < 256; ++b)
            if (toUnicode[b] != kInvalid) fromUnicode.emplace(toUnicode[b], static_cast<unsigned char>(b));
    }
};

const Tables& GetTables() {
    static const Tables tables;
    return tables;
}

// Expects a code point of at most 0x10FFFF, so callers replace kInvalid first. U+010D takes the
// two-byte form: 0xC0 | 4 and 0x80 | 0x0D, which is C4 8D.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Decodes one UTF-8 sequence at i and advances i; kInvalid for a malformed one
// (then i moves past the first byte only).
char32_t NextUtf8(std::string_view s, std::size_t& i) {
    // The caller must make sure that i is inside the text; it is not checked here.
    auto lead = static_cast<unsigned char>(s[i++]);
    if (lead < 0x80) return lead;
    int extra;
    char32_t cp;
    char32_t minimum;
    if ((lead & 0xE0) == 0xC0) { extra = 1; cp = lead & 0x1F; minimum = 0x80; }
    else if ((lead & 0xF0) == 0xE0) { extra = 2; cp = lead & 0x0F; minimum = 0x800; }
    else if ((lead & 0xF8) == 0xF0) { extra = 3; cp = lead & 0x07; minimum = 0x10000; }
    else return kInvalid;
    // Reads ahead with j and leaves i alone until the sequence proves good. A text ending in E2 82
    // therefore yields kInvalid twice, once for each byte.
    std::size_t j = i;
    for (int k = 0; k < extra; ++k, ++j) {
        if (j >= s.size()) return kInvalid;
        auto c = static_cast<unsigned char>(s[j]);
        if ((c & 0xC0) != 0x80) return kInvalid;
        cp = (cp << 6) | (c & 0x3F);
    }
    // Refuses forms longer than needed (C0 80 would decode to 0, below its minimum of 0x80),
    // values past the end of Unicode, and surrogates.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kInvalid;
    i = j;
    return cp;
}

// Windows-1250 small letter -> capital letter; 0 where the byte has none.
std::array<unsigned char, 256> BuildUpper() {
    std::array<unsigned char, 256> upper{};
    for (unsigned c = 'a'; c <= 'z'; ++c) upper[c] = static_cast<unsigned char>(c - 0x20);
    // Listed one by one because the distance to the capital varies: 0x10 for š, 0x14 for ą, 2 for
    // ľ.
    const unsigned char pairs[][2] = {
        {0x9A, 0x8A}, {0x9C, 0x8C}, {0x9D, 0x8D}, {0x9E, 0x8E}, {0x9F, 0x8F},  // š ś ť ž ź
        {0xB3, 0xA3}, {0xB9, 0xA5}, {0xBA, 0xAA}, {0xBE, 0xBC}, {0xBF, 0xAF},  // ł ą ş ľ ż
    };
    for (const auto& p : pairs) upper[p[0]] = p[1];
    // ŕ..ţ sit 0x20 above their capitals, except ß (no capital) and ÷.
    for (unsigned c = 0xE0; c <= 0xFE; ++c)
        if (c != 0xF7) upper[c] = static_cast<unsigned char>(c - 0x20);
    return upper;
}

} // namespace

std::string Utf8FromCp1250(std::string_view cp1250) {
    const auto& t = GetTables().toUnicode;
    std::string out;
    out.reserve(cp1250.size() + cp1250.size() / 4);
    for (char ch : cp1250) {
        char32_t cp = t[static_cast<unsigned char>(ch)];
        AppendUtf8(out, cp == kInvalid ? char32_t('?') : cp);
    }
    return out;
}

std::string Cp1250FromUtf8(std::string_view utf8) {
    const auto& from = GetTables().fromUnicode;
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t cp = NextUtf8(utf8, i);
        // ASCII skips the map. kInvalid is a large value, so it goes on to the lookup, misses and
        // becomes '?'.
        if (cp < 0x80) {
            out += static_cast<char>(cp);
            continue;
        }
        auto it = from.find(cp);
        out += it == from.end() ? '?' : static_cast<char>(it->second);
    }
    return out;
}

std::wstring WideFromCp1250(std::string_view cp1250) {
    const auto& t = GetTables().toUnicode;
    std::wstring out;
    out.reserve(cp1250.size());
    // Every code point of the page lies in the Basic Multilingual Plane: one unit each.
    for (char ch : cp1250) {
        char32_t cp = t[static_cast<unsigned char>(ch)];
        out += static_cast<wchar_t>(cp == kInvalid ? U'?' : cp);
    }
    return out;
}

std::string Cp1250FromWide(std::wstring_view wide) {
    const auto& from = GetTables().fromUnicode;
    std::string out;
    out.reserve(wide.size());
    for (std::size_t i = 0; i < wide.size(); ++i) {
        const auto cp = static_cast<char32_t>(wide[i]);
        if (cp < 0x80) {
            out += static_cast<char>(cp);
            continue;
        }
        // A surrogate pair is one character and gives one '?'. A surrogate on its own misses the
        // map below and gives one too.
        const bool pair = cp >= 0xD800 && cp <= 0xDBFF && i + 1 < wide.size() &&
                          static_cast<char32_t>(wide[i + 1]) >= 0xDC00 && static_cast<char32_t>(wide[i + 1]) <= 0xDFFF;
        if (pair) {
            ++i;
            out += '?';
            continue;
        }
        auto it = from.find(cp);
        out += it == from.end() ? '?' : static_cast<char>(it->second);
    }
    return out;
}

// A real '?' passes, since it converts to itself. Malformed UTF-8 does not, because its bytes come
// back as '?'.
bool Cp1250Holds(std::string_view utf8) { return Utf8FromCp1250(Cp1250FromUtf8(utf8)) == utf8; }

bool Cp1250Holds(std::wstring_view wide) { return WideFromCp1250(Cp1250FromWide(wide)) == wide; }

std::string UpperCp1250(std::string_view cp1250) {
    static const auto upper = BuildUpper();
    std::string out(cp1250);
    for (char& ch : out) {
        unsigned char u = upper[static_cast<unsigned char>(ch)];
        if (u != 0) ch = static_cast<char>(u);
    }
    return out;
}

namespace {
// Bytes from 0x80 up fall outside a to z whether char is signed or not, so accented letters stay
// as they are.
char UpperAsciiChar(char ch) { return ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 0x20) : ch; }
} // namespace

std::string UpperAscii(std::string_view text) {
    std::string out(text);
    for (char& ch : out) ch = UpperAsciiChar(ch);
    return out;
}

// Compares without building copies. The sizes can be tested first because raising a letter never
// changes the length.
bool EqualUpperAscii(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (UpperAsciiChar(a[i]) != UpperAsciiChar(b[i])) return false;
    return true;
}

} // namespace platform
