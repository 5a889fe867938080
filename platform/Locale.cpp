/*
 * Reads the date and time settings of the host's locale and writes dates and times as text by
 * them. Both systems' ReadHost bring their own form of locale data to one RegionalSettings, which
 * is kept for the whole process on first use and shared by the functions that are given no
 * settings of their own. SetRegional replaces the kept settings, and ResetRegional drops them so
 * that the next use asks the host again. Functions that take a day count decode it first and give
 * an empty text when that fails.
 */
#include "platform/Locale.h"

#include <cstring>
#include <optional>

#include "platform/Clock.h"
#include "platform/Encoding.h"

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <langinfo.h>
#include <locale.h>
#endif

namespace platform {
namespace {

// Keeps the last two digits only: 2024 gives "24", 5 gives "05". The number must not be negative.
std::string TwoDigits(int n) {
    return std::string{static_cast<char>('0' + n / 10 % 10), static_cast<char>('0' + n % 10)};
}

// Pads with zeros but never cuts, and drops a minus sign: 7 in width 2 gives "07", 2024 in width 2
// stays "2024".
std::string Digits(int n, std::size_t width) {
    std::string s = std::to_string(n < 0 ? -n : n);
    if (s.size() < width) s.insert(0, width - s.size(), '0');
    return s;
}

// Changes A to Z only, whatever the C locale; accented letters stay as they are.
char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 0x20) : c;
}

// Counts the equal characters from i on: 2 for "dd.MM" at 0. It is at least 1 while i is inside
// the text, which keeps the formatting loops moving.
std::size_t RunLength(const std::string& s, std::size_t i, bool caseless) {
    std::size_t j = i;
    auto same = [&](char a, char b) { return caseless ? Lower(a) == Lower(b) : a == b; };
    while (j < s.size() && same(s[j], s[i])) ++j;
    return j - i;
}

#ifdef _WIN32

std::string LocaleText(const wchar_t* locale, LCTYPE type) {
    wchar_t buffer[128];
    int n = GetLocaleInfoEx(locale, type, buffer, 128);
    // The count includes the closing zero, so 1 means an empty text and 0 a failure; both give an
    // empty text.
    if (n <= 1) return {};
    return Cp1250FromWide(std::wstring_view(buffer, static_cast<std::size_t>(n - 1)));
}

std::optional<RegionalSettings> ReadHost(const std::string& name) {
    const std::wstring wide = WideFromCp1250(name);
    const wchar_t* locale = name.empty() ? LOCALE_NAME_USER_DEFAULT : wide.c_str();
    if (!name.empty() && !IsValidLocaleName(locale)) return std::nullopt;
    RegionalSettings r;
    // An empty answer leaves the default of RegionalSettings in place.
    if (auto s = LocaleText(locale, LOCALE_SSHORTDATE); !s.empty()) r.shortDateFormat = s;
    if (auto s = LocaleText(locale, LOCALE_STIME); !s.empty()) r.timeSeparator = s[0];
    r.timeLeadingZero = LocaleText(locale, LOCALE_ITLZERO) == "1";
    r.twelveHourClock = LocaleText(locale, LOCALE_ITIME) == "0";
    r.timeAM = LocaleText(locale, LOCALE_S1159);
    r.timePM = LocaleText(locale, LOCALE_S2359);
    return r;
}

#else

// strftime date conversions -> our short date letters.
std::string DateFormatFromStrftime(const std::string& f) {
    std::string out;
    for (std::size_t i = 0; i < f.size(); ++i) {
        // Literal text is copied, and so is a lone % at the very end.
        if (f[i] != '%' || i + 1 >= f.size()) {
            out += f[i];
            continue;
        }
        char c = f[++i];
        bool noPad = false;
        // These flags ask for no zero padding: "%-d.%-m.%Y" becomes "d.M.yyyy", while "%d.%m.%Y"
        // becomes "dd.MM.yyyy".
        if ((c == '-' || c == '_') && i + 1 < f.size()) {
            noPad = true;
            c = f[++i];
        }
        if ((c == 'E' || c == 'O') && i + 1 < f.size()) c = f[++i];  // alternative era or digits
        switch (c) {
            case 'd': out += noPad ? "d" : "dd"; break;
            case 'e': out += "d"; break;
            case 'm': out += noPad ? "M" : "MM"; break;
            case 'Y': out += "yyyy"; break;
            case 'y': out += "yy"; break;
            case 'D': out += "MM/dd/yy"; break;
            case 'F': out += "yyyy-MM-dd"; break;
            case '%': out += '%'; break;
            default: break;  // names of days and months have no place in a short date
        }
    }
    return out;
}

// strftime time conversions -> leading zero, 12-hour clock, separator.
void ReadTimeFormat(const std::string& f, RegionalSettings& r) {
    bool hourSeen = false;
    for (std::size_t i = 0; i < f.size(); ++i) {
        if (f[i] != '%' || i + 1 >= f.size()) {
            // The separator is the first character after the hour that is not a space; text before
            // the hour is passed over. In "%H:%M:%S" the hour is noted first, then ':' is taken
            // and the reading ends.
            if (hourSeen && f[i] != ' ') {
                r.timeSeparator = f[i];
                return;
            }
            continue;
        }
        char c = f[++i];
        bool noPad = false;
        if ((c == '-' || c == '_') && i + 1 < f.size()) {
            noPad = true;
            c = f[++i];
        }
        if (c == 'H' || c == 'I' || c == 'k' || c == 'l') {
            hourSeen = true;
            // k and l pad the hour with a space, so they count as having no leading zero.
            r.timeLeadingZero = !noPad && (c == 'H' || c == 'I');
            r.twelveHourClock = c == 'I' || c == 'l';
        } else if (c == 'T' || c == 'R') {
            r.timeLeadingZero = true;
            r.twelveHourClock = false;
            r.timeSeparator = ':';
            return;
        } else if (hourSeen) {
            return;  // the next field follows without a separator
        }
    }
}

std::string LocaleText(locale_t loc, nl_item item) {
    const char* s = nl_langinfo_l(item, loc);
    // Copied at once, because a later nl_langinfo_l call may overwrite the text it returned, and
    // freelocale may end its life.
    std::string text = s ? s : "";
    std::string codeset = nl_langinfo_l(CODESET, loc);
    if (codeset == "UTF-8" || codeset == "utf8") return Cp1250FromUtf8(text);
    // In other code sets each byte beyond ASCII becomes one '?'.
    for (char& ch : text)
        if (static_cast<unsigned char>(ch) >= 0x80) ch = '?';
    return text;
}

std::optional<RegionalSettings> ReadHost(const std::string& name) {
    // "" is the user's locale from the environment, as the process gets it from
    // setlocale(LC_ALL, "") (which Qt calls), whether or not that has run yet.
    locale_t loc = newlocale(LC_ALL_MASK, name.c_str(), static_cast<locale_t>(0));
    if (loc == static_cast<locale_t>(0)) return std::nullopt;
    RegionalSettings r;
    if (auto s = DateFormatFromStrftime(LocaleText(loc, D_FMT)); !s.empty()) r.shortDateFormat = s;
    std::string timeFormat = LocaleText(loc, T_FMT);
    // %r stands for the locale's own 12-hour format, which ReadTimeFormat does not know; its
    // written-out form is read instead.
    if (timeFormat.find("%r") != std::string::npos) timeFormat = LocaleText(loc, T_FMT_AMPM);
    ReadTimeFormat(timeFormat, r);
    r.timeAM = LocaleText(loc, AM_STR);
    r.timePM = LocaleText(loc, PM_STR);
    freelocale(loc);
    return r;
}

#endif

// A static inside the function is made on the first call, so the settings can also be used while
// other files' statics are being set up.
std::optional<RegionalSettings>& Current() {
    static std::optional<RegionalSettings> settings;
    return settings;
}

// Apart from Regional, which a time written for every record asks.
[[gnu::noinline]] const RegionalSettings& ReadRegional(std::optional<RegionalSettings>& current) {
    // A user locale the host cannot load counts as the POSIX one.
    if (!current) current = ReadHost("");
    if (!current) current = ReadHost("C");
    // The last resort needs no host, so the settings are present from here on.
    if (!current) current = RegionalSettings{};
    return *current;
}

} // namespace

// The reference points into the kept settings: SetRegional changes what it shows, and it must not
// be used after ResetRegional.
const RegionalSettings& Regional() {
    std::optional<RegionalSettings>& current = Current();
    return current ? *current : ReadRegional(current);
}

// Asks the host each time and leaves the kept settings alone.
std::optional<RegionalSettings> LocaleRegional(const std::string& name) {
    return ReadHost(name);
}

void SetRegional(const RegionalSettings& settings) {
    Current() = settings;
}

void ResetRegional() {
    Current().reset();
}

// Walks the format by runs of one letter: 5 March 2024 gives "05.03.2024" for "dd.MM.yyyy" and
// "5.3.24" for "d.M.yy".
std::string ShortDateText(double dateTime) {
    DateTimeParts p;
    if (!DecodeDateTime(dateTime, p)) return {};
    const std::string& f = Regional().shortDateFormat;
    std::string out;
    for (std::size_t i = 0; i < f.size();) {
        char c = f[i];
        if (c == '\'') {  // quoted literal text, as Windows formats may hold
            std::size_t end = f.find('\'', i + 1);
            // Without a closing quote the rest of the format is literal, and i then lands past the
            // end, which stops the loop.
            if (end == std::string::npos) end = f.size();
            out += f.substr(i + 1, end - i - 1);
            i = end + 1;
            continue;
        }
        // Case counts here: only a capital M is the month, and a small m is copied as text.
        std::size_t n = (c == 'd' || c == 'M' || c == 'y') ? RunLength(f, i, false) : 1;
        if (c == 'd') out += n >= 2 ? Digits(p.day, 2) : std::to_string(p.day);
        else if (c == 'M') out += n >= 2 ? Digits(p.month, 2) : std::to_string(p.month);
        else if (c == 'y') out += n >= 3 ? Digits(p.year, 4) : TwoDigits(p.year % 100);
        else out += c;
        i += n;
    }
    return out;
}

std::string LongTimeText(double dateTime) {
    DateTimeParts p;
    if (!DecodeDateTime(dateTime, p)) return {};
    return LongTimeText(p);
}

std::size_t PutLongTimeText(const DateTimeParts& p, char* out, std::size_t capacity) {
    return PutLongTimeText(p, Regional(), out, capacity);
}

// Returns the length the text needs. When that exceeds the capacity nothing is written, so the
// caller can try again with more room; no closing zero is added.
std::size_t PutLongTimeText(const DateTimeParts& p, const RegionalSettings& r, char* out, std::size_t capacity) {
    int hour = p.hour;
    if (r.twelveHourClock) {
        // On the 12-hour clock 0 and 12 both show as 12, and 13 as 1.
        hour %= 12;
        if (hour == 0) hour = 12;
    }
    // Exactly enough for two digits of the hour and twice a separator with two digits.
    char text[8];
    std::size_t n = 0;
    if (r.timeLeadingZero || hour >= 10) text[n++] = static_cast<char>('0' + hour / 10 % 10);
    text[n++] = static_cast<char>('0' + hour % 10);
    for (const int part : {p.minute, p.second}) {
        text[n++] = r.timeSeparator;
        text[n++] = static_cast<char>('0' + part / 10 % 10);
        text[n++] = static_cast<char>('0' + part % 10);
    }
    const std::string* designator = nullptr;
    if (r.twelveHourClock) {
        // Chosen by the hour of the full day, since the shortened one no longer tells morning from
        // afternoon. An empty designator also drops the space before it.
        designator = p.hour < 12 ? &r.timeAM : &r.timePM;
        if (designator->empty()) designator = nullptr;
    }
    const std::size_t length = n + (designator ? 1 + designator->size() : 0);
    if (length > capacity) return length;
    std::memcpy(out, text, n);
    if (designator) {
        out[n] = ' ';
        std::memcpy(out + n + 1, designator->data(), designator->size());
    }
    return length;
}

std::string LongTimeText(const DateTimeParts& p) { return LongTimeText(p, Regional()); }

std::string LongTimeText(const DateTimeParts& p, const RegionalSettings& settings) {
    char text[32];
    const std::size_t n = PutLongTimeText(p, settings, text, sizeof text);
    // Only a long designator exceeds the buffer; the second call then writes into a string of the
    // length just learned.
    if (n <= sizeof text) return std::string(text, n);
    std::string out(n, ' ');
    PutLongTimeText(p, settings, out.data(), n);
    return out;
}

// Letters count in either case. With ':' as separator, "yyyy-mm-dd hh:mm" gives "2024-03-05
// 14:07": the first mm follows the year and is the month, the second follows the hour and is the
// minutes.
std::string FormatDateTime(const std::string& pattern, double dateTime) {
    DateTimeParts p;
    if (!DecodeDateTime(dateTime, p)) return {};
    const char separator = Regional().timeSeparator;
    std::string out;
    bool afterHour = false;  // m right after an hour means minutes
    for (std::size_t i = 0; i < pattern.size();) {
        const char c = Lower(pattern[i]);
        const std::size_t run = RunLength(pattern, i, true);
        // A longer run is taken in pieces: "ddd" on day 5 is read as dd and then d, giving "055".
        std::size_t take = run >= 2 ? 2 : 1;
        bool hour = false;
        switch (c) {
            case 'y':
                take = run >= 4 ? 4 : run >= 2 ? 2 : 1;
                out += take == 4 ? Digits(p.year, 4) : TwoDigits(p.year % 100);
                break;
            case 'm':
                if (afterHour) out += take == 2 ? TwoDigits(p.minute) : std::to_string(p.minute);
                else out += take == 2 ? TwoDigits(p.month) : std::to_string(p.month);
                break;
            case 'n': out += take == 2 ? TwoDigits(p.minute) : std::to_string(p.minute); break;
            case 'd': out += take == 2 ? TwoDigits(p.day) : std::to_string(p.day); break;
            case 'h':
                out += take == 2 ? TwoDigits(p.hour) : std::to_string(p.hour);
                hour = true;
                break;
            case 's': out += take == 2 ? TwoDigits(p.second) : std::to_string(p.second); break;
            case ':':
                // The pattern's colon stands for the regional separator. The continue here and in
                // the default case skips the update of afterHour, so the hour is still remembered
                // across literal text.
                out += separator;
                i += 1;
                continue;
            default:
                out += pattern[i];
                i += 1;
                continue;
        }
        afterHour = hour;
        i += take;
    }
    return out;
}

} // namespace platform
