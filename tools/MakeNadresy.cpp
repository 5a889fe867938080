// Records of the company address book.
#include <string>

#include "legacy/layouts/Nadresy.h"
#include "tools/Calendar.h"
#include "tools/Entities.h"
#include "tools/GenTexts.h"
#include "tools/RecordMakers.h"

namespace gendata {
namespace {

using legacy::layouts::Nadresy;
using legacy::layouts::Put;

// In 30 of 100 cases the first line is thrown away and a new one is drawn, with a new street and a
// double number such as "1234/12".
std::string StreetLine(Rng& rng) {
    const Vocabulary& w = Words();
    std::string line = rng.Pick(w.streets) + " " + std::to_string(rng.Between(1, 120));
    if (rng.Percent(30)) line = rng.Pick(w.streets) + " " + std::to_string(rng.Between(100, 3200)) + "/" +
                                std::to_string(rng.Between(1, 60));
    return line;
}

// Post code and town on one line, as in "602 00 Brno".
std::string TownLine(const Town& town) { return town.postCode + " " + town.name; }

// The address as typed into the old program: lines ended by CR LF, with the
// variations found in real files.
std::string AddressText(Rng& rng, const std::string& name, const Town& town) {
    const std::string street = StreetLine(rng);
    const std::string place = TownLine(town);
    // Only the last, regular shape uses this line, so about 11 of 100 addresses show it (15% of
    // the remaining 75%).
    std::string box = rng.Percent(15) ? rng.Pick(Words().poBoxes) : std::string();
    // The limits rise and each test relies on the earlier ones having returned: 4% are a single
    // line, 3% start with an empty line, 3% use LF, 15% use CR and the other 75% use CR LF. A
    // shape of 12 fails the first three tests and gets CR.
    const std::uint64_t shape = rng.Below(100);
    if (shape < 4) return name;                                          // one line, no line end
    if (shape < 7) return "\r\n" + name + "\r\n" + street + "\r\n" + place;  // begins with an empty line
    if (shape < 10) return name + "\n" + street + "\n" + place;           // line feeds alone
    if (shape < 25) return name + "\r" + street + "\r" + place + "\r";    // CR alone, closing CR
    std::string text = name + "\r\n";
    if (!box.empty()) text += box + "\r\n";
    return text + street + "\r\n" + place;
}

// One flag selects both the list of first names and the form of the surname, so the two can't
// disagree.
std::string ContactPerson(Rng& rng) {
    const Vocabulary& w = Words();
    const Surname& s = rng.Pick(w.surnames);
    bool female = rng.Percent(45);
    std::string first = female ? rng.Pick(w.femaleNames) : rng.Pick(w.maleNames);
    return rng.Pick(w.titles) + first + " " + (female ? s.female : s.male) + rng.Pick(w.roles);
}

// A contact slot: mostly a value, sometimes empty, a few only blanks or with
// blanks after the text.
std::string ContactText(Rng& rng, const std::string& value, unsigned presentPercent) {
    // The caller has built the value by now, so its draws are used up even if the slot stays
    // empty. With 55 percent present, 45 are missing, and about 2 of those hold one to four blanks
    // instead of nothing.
    if (!rng.Percent(presentPercent)) return rng.Percent(5) ? std::string(static_cast<std::size_t>(rng.Between(1, 4)), ' ') : std::string();
    return rng.Percent(5) ? value + "  " : value;
}

// Half the notes are empty, 6% are blanks alone, 4% are a line end with two blanks, and the
// remaining 40% have text. The blank ones look empty but are not empty strings.
std::string Note(Rng& rng) {
    const Vocabulary& w = Words();
    const std::uint64_t kind = rng.Below(100);
    if (kind < 50) return {};
    if (kind < 56) return std::string(static_cast<std::size_t>(rng.Between(1, 201)), ' ');
    if (kind < 60) return "\r\n  ";
    std::string note = rng.Pick(w.firmNotes);
    // Some notes run on to the end of the slot.
    while (rng.Percent(25) && note.size() < Nadresy::POZN.capacity) note += " " + rng.Pick(w.firmNotes);
    return note;
}

} // namespace

// Record n describes firm n of FirmOf, the function the other record makers use for their firm
// codes, so a code they write can be looked up here. Contacts, accounts and amounts are drawn from
// a separate stream for the same n.
void MakeNadresyRecord(std::uint8_t* record, const World& world, std::int64_t n) {
    const Vocabulary& w = Words();
    const FirmIdentity firm = FirmOf(world, n);
    const Town& town = w.towns[firm.town];
    Rng rng = RngFor(world.seed, Stream::FirmDetails, static_cast<std::uint64_t>(n));

    Put(record, Nadresy::FIRMA, firm.code);
    Put(record, Nadresy::FADR, AddressText(rng, firm.name, town));
    // The second address keeps the firm's name but draws its street and town afresh; the town may
    // happen to be the same.
    Put(record, Nadresy::KADR, rng.Percent(25) ? AddressText(rng, firm.name, rng.Pick(w.towns)) : std::string());
    Put(record, Nadresy::KONT, rng.Percent(80) ? ContactPerson(rng) : std::string());

    // Built once and used for both the e-mail and the web address, so the two always share a
    // domain.
    const std::string domain = firm.ascii + (rng.Percent(85) ? ".cz" : ".com");
    Put(record, Nadresy::SPOJ_EMAIL, ContactText(rng, (rng.Percent(60) ? "info@" : "obchod@") + domain, 55));
    Put(record, Nadresy::SPOJ_WEB, ContactText(rng, (rng.Percent(80) ? "www." : "http://www.") + domain, 40));
    Put(record, Nadresy::UCET, rng.Percent(75) ? BankAccount(rng) : std::string());
    Put(record, Nadresy::SPOJ_TEL1, ContactText(rng, Phone(rng, false), 85));
    Put(record, Nadresy::SPOJ_TEL2, ContactText(rng, Phone(rng, false), 30));
    Put(record, Nadresy::SPOJ_FAX, ContactText(rng, Phone(rng, false), 45));
    Put(record, Nadresy::SPOJ_MOBIL, ContactText(rng, Phone(rng, true), 50));
    Put(record, Nadresy::SKUP, rng.Percent(85) ? rng.Pick(w.groups) : std::string());

    // Drawn before either field is written because Dic works from it. A firm without an ICO gets
    // no DIC, so about 72 of 100 firms have both (90% times 80%).
    const std::string ico = rng.Percent(90) ? Ico(rng) : std::string();
    Put(record, Nadresy::DIC, !ico.empty() && rng.Percent(80) ? Dic(rng, ico) : std::string());
    Put(record, Nadresy::ICO, ico);
    Put(record, Nadresy::POZN, Note(rng));

    // The range runs from the start of the archive's era to the last day of the live one; the end
    // day itself is excluded, hence the - 1.
    const std::int64_t lastOrder = rng.Between(EraFirstDay(true), EraEndDay(false) - 1);
    Put(record, Nadresy::LASTO, rng.Percent(10) ? 0.0 : DateTime(lastOrder, 0));
    Put(record, Nadresy::HODNODB, Money(rng.Percent(30) ? 0 : rng.Between(0, 250000000)));
    Put(record, Nadresy::HODNDOD, Money(rng.Percent(70) ? 0 : rng.Between(0, 90000000)));
    // In hundredths, the unit Money takes: 750 stands for 7.50. Four of the ten places are zero,
    // so many firms have no discount.
    static constexpr std::int64_t Discounts[] = {0, 0, 0, 0, 200, 300, 500, 750, 1000, 1500};
    Put(record, Nadresy::SLEVAP, Money(Discounts[rng.Below(std::size(Discounts))]));
    // Repeats make 14 and 30 days common; 0 and 200 are there as extremes, and each value must fit
    // into one byte.
    static constexpr std::uint8_t Terms[] = {14, 14, 14, 21, 30, 30, 60, 0, 7, 200};
    Put(record, Nadresy::DSPF, Terms[rng.Below(std::size(Terms))]);
    Put(record, Nadresy::TYPST, static_cast<std::uint8_t>(rng.Percent(5) ? 200 : rng.Below(6)));
    Put(record, Nadresy::Deleted, DeletedFlag(rng, 8));
}

} // namespace gendata
