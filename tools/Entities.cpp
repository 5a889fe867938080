/*
 * Makes firms, users, documents and stock items from the world's seed and their number alone. Each
 * maker opens its own random stream for that number, so the same number gives the same facts in
 * whatever order the callers ask. Within a maker the draws follow one another, and adding,
 * dropping or moving one changes what the later ones yield. The smaller helpers draw from the
 * caller's generator instead, so their results depend on what was drawn before them.
 */
#include "tools/Entities.h"

#include <algorithm>
#include <array>
#include <string>

#include "platform/Encoding.h"
#include "tools/Calendar.h"
#include "tools/GenTexts.h"

namespace gendata {
namespace {

// Counted in bytes, which in Windows-1250 are also letters.
constexpr std::size_t CodeCapacity = 15;

std::string CodeFrom(std::string base, std::int64_t number) {
    // The base gives way, never the number: a base of 14 letters with number 122 gets the suffix
    // 123 and is cut to 12 letters. Codes cut to the same base still differ by their number.
    std::string suffix = std::to_string(number + 1);
    if (base.size() + suffix.size() > CodeCapacity) base.resize(CodeCapacity - suffix.size());
    return base + suffix;
}

// A text without a space comes back whole, as find then gives npos.
std::string FirstWord(const std::string& text) { return text.substr(0, text.find(' ')); }

std::string UpperAscii(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// Weighted so that most money is in crowns, as in the old data.
constexpr std::array<Currency, 8> Currencies{{
    {"CZK", 1, 1},
    {"CZK", 1, 1},
    {"Kč", 1, 1},  // written by hand in older records
    {"EUR", 24.2L, 27.8L},
    {"USD", 28.0L, 38.5L},
    {"DEM", 17.2L, 18.9L},
    {"SKK", 0.78L, 0.83L},
    {"GBP", 45.0L, 55.0L},
}};

} // namespace

// An index past the end wraps round to the start of the table.
const Currency& CurrencyAt(std::size_t index) { return Currencies[index % Currencies.size()]; }

// A number wider than the width is kept whole: 7 at width 5 gives 00007, 123456 stays as it is.
// Meant for numbers from zero up, as the zeros would go before a minus sign.
std::string Digits(std::int64_t number, int width) {
    std::string s = std::to_string(number);
    if (static_cast<int>(s.size()) < width) s.insert(0, static_cast<std::size_t>(width) - s.size(), '0');
    return s;
}

long double Money(std::int64_t cents) { return static_cast<long double>(cents) / 100.0L; }

std::uint8_t DeletedFlag(Rng& rng, unsigned percent) {
    // The second draw is made only for deleted records. At 10 percent, about 8 records in 100 get
    // 1 and 2 get 255.
    if (!rng.Percent(percent)) return 0;
    return rng.Percent(80) ? 1 : 0xFF;
}

FirmIdentity FirmOf(const World& world, std::int64_t firm) {
    const Vocabulary& w = Words();
    Rng rng = RngFor(world.seed, Stream::Firm, static_cast<std::uint64_t>(firm));
    FirmIdentity id;
    id.town = static_cast<std::size_t>(rng.Below(w.towns.size()));
    const Town& town = w.towns[id.town];
    switch (rng.Below(3)) {
    case 0: {  // a family business
        const Surname& s = rng.Pick(w.surnames);
        id.name = s.male + rng.Pick(w.familyForms);
        id.ascii = s.ascii;
        id.code = CodeFrom(platform::UpperCp1250(s.male), firm);
        break;
    }
    case 1: {  // a trade and its town
        const Trade& t = rng.Pick(w.trades);
        id.name = t.name + " " + town.name + rng.Pick(w.legalForms);
        id.ascii = t.ascii + "-" + town.ascii;
        id.code = CodeFrom(platform::UpperCp1250(FirstWord(t.name)), firm);
        break;
    }
    default: {  // a trade name in capitals
        const Trade& t = rng.Pick(w.trades);
        id.name = platform::UpperCp1250(t.name) + "-" + town.name + rng.Pick(w.legalForms);
        id.ascii = t.ascii + town.ascii;
        id.code = CodeFrom(UpperAscii(t.ascii) + "-", firm);
        break;
    }
    }
    return id;
}

UserIdentity UserOf(const World& world, std::int64_t user) {
    const Vocabulary& w = Words();
    Rng rng = RngFor(world.seed, Stream::User, static_cast<std::uint64_t>(user));
    UserIdentity id;
    const Surname& s = rng.Pick(w.surnames);
    bool female = rng.Percent(50);
    id.firstName = female ? rng.Pick(w.femaleNames) : rng.Pick(w.maleNames);
    id.surname = female ? s.female : s.male;
    // The first user is always ADMIN, though the name is still drawn as for the others.
    if (user == 0) {
        id.id = "ADMIN";
    } else {
        std::string base = UpperAscii(s.ascii);
        id.id = CodeFrom(base, user);
    }
    return id;
}

// The archive ends on the day the current data begin; the end day itself is excluded, so no day
// belongs to both.
std::int64_t EraFirstDay(bool archive) { return archive ? DayNumber(1996, 1, 1) : DayNumber(2001, 1, 1); }
std::int64_t EraEndDay(bool archive) { return archive ? DayNumber(2001, 1, 1) : DayNumber(2004, 7, 1); }

DocumentFacts DocumentOf(const World& world, bool archive, std::int64_t document) {
    Rng rng = RngFor(world.seed, archive ? Stream::ArchivedDocument : Stream::Document,
                     static_cast<std::uint64_t>(document));
    DocumentFacts d;
    // Documents are numbered in the order of their dates, a few a day.
    const std::int64_t first = EraFirstDay(archive);
    const std::int64_t span = EraEndDay(archive) - first;
    const std::int64_t count = world.Documents(archive);
    // Spreads the documents evenly over the era; multiplying before dividing keeps the fraction.
    // The current era has 1277 days, so with 50 documents number 10 falls 10 * 1277 / 50 = 255
    // days after the start. The count must not be zero.
    d.day = first + (document % count) * span / count;
    // The shift of up to two days is held back at the era's last day.
    d.day = std::min(d.day + rng.Between(0, 2), first + span - 1);

    const std::uint64_t kind = rng.Below(100);
    const char* prefix = "FV";
    // Out of 100 documents about 70 are F, 8 D, 10 Z and 12 P.
    if (kind < 70) {
        d.kind = 'F';
    } else if (kind < 78) {
        d.kind = 'D';
        prefix = "DB";
    } else if (kind < 88) {
        d.kind = 'Z';
        prefix = "ZF";
    } else {
        d.kind = 'P';
        prefix = "PD";
    }
    // Document 10 of kind F issued in 2001 becomes FV0100011: prefix, two digits of the year, then
    // the number counted from 1.
    d.number = prefix + Digits(YearOfDay(d.day) % 100, 2) + Digits(document + 1, 5);
    d.firm = static_cast<std::int64_t>(rng.Below(static_cast<std::uint64_t>(world.Firms())));
    // The remaining fifth draws from the whole table, where three of eight rows are crowns, so
    // about 87 percent of documents end up in crowns.
    d.currency = rng.Percent(80) ? 0 : static_cast<std::size_t>(rng.Below(Currencies.size()));
    const Currency& c = Currencies[d.currency];
    if (c.rateLow == c.rateHigh) {
        d.rate = c.rateLow;
    } else {  // four decimals, as the banks quote them
        auto lo = static_cast<std::int64_t>(c.rateLow * 10000);
        auto hi = static_cast<std::int64_t>(c.rateHigh * 10000);
        d.rate = static_cast<long double>(rng.Between(lo, hi)) / 10000.0L;
    }
    // From tens of crowns to hundreds of thousands, most in the thousands.
    std::int64_t scale = 1;
    // The exponent picks the number of digits: 3 gives 1000 to 9999 cents, or 10.00 to 99.99, and
    // 7 reaches 999999.99.
    for (std::int64_t e = rng.Between(3, 7); e > 0; --e) scale *= 10;
    d.amountCents = rng.Between(scale, scale * 10 - 1);
    if (d.kind == 'D') d.amountCents = -d.amountCents;
    return d;
}

StockItemFacts StockItemOf(const World& world, std::int64_t item) {
    const Vocabulary& w = Words();
    Rng rng = RngFor(world.seed, Stream::Item, static_cast<std::uint64_t>(item));
    StockItemFacts f;
    // Items beyond the list reuse its names in turn; the number in the code keeps them apart.
    const StockItem& base = w.stockItems[static_cast<std::size_t>(item) % w.stockItems.size()];
    f.name = base.name + rng.Pick(w.itemVariants);
    f.unit = base.unit;
    f.code = rng.Pick(w.stockItemsPrefix) + "-" + Digits(item + 1, 5);
    f.priceCents = rng.Between(150, 250000);
    return f;
}

std::string Ico(Rng& rng) {
    std::string digits = Digits(rng.Between(0, 9999999), 7);
    int sum = 0;
    // Weights run from 8 down to 2. For 1234567 the sum is 112, which leaves 2 modulo 11, so the
    // check digit is 9. The final modulo 10 turns 11 into 1 and 10 into 0, keeping it a single
    // digit.
    for (int i = 0; i < 7; ++i) sum += (digits[static_cast<std::size_t>(i)] - '0') * (8 - i);
    int check = (11 - sum % 11) % 10;
    return digits + static_cast<char>('0' + check);
}

std::string Dic(Rng& rng, const std::string& ico) {
    // Before 2004 the tax number began with the tax office's code.
    if (rng.Percent(60)) return Digits(rng.Between(1, 400), 3) + "-" + ico;
    return "CZ" + ico;
}

std::string Phone(Rng& rng, bool mobile) {
    std::int64_t area = mobile ? rng.Pick(std::array<std::int64_t, 6>{601, 602, 603, 604, 606, 777})
                               : rng.Pick(std::array<std::int64_t, 8>{2, 5, 54, 69, 59, 38, 48, 57});
    std::string a = std::to_string(area);
    std::string rest = Digits(rng.Between(0, 999999), 6);
    switch (rng.Below(4)) {
    case 0:  // old spelling: 0 before the area, a slash after it
        return "0" + a + "/" + rest;
    case 1:
        // The longest spelling: with a three-digit area it fills exactly 15 characters.
        return "+420 " + a + " " + rest;
    case 2:
        return a + " " + rest.substr(0, 3) + " " + rest.substr(3);
    default:
        return "(0" + a + ") " + rest;
    }
}

std::string BankAccount(Rng& rng) {
    static constexpr std::array<const char*, 6> Banks{"0100", "0800", "0300", "2700", "5500", "0600"};
    std::string number = std::to_string(rng.Between(100000, 9999999999LL));
    // About three accounts in ten get a prefix, as in 19-123456/0100.
    std::string account = rng.Percent(30) ? std::to_string(rng.Between(1, 99999)) + "-" + number : number;
    return account + "/" + rng.Pick(Banks);
}

} // namespace gendata
