#pragma once
// The things the old files talk about: firms, users, documents and stock items.
// Each is made afresh from its number, so any file can refer to firm 17 or
// document 230 without keeping a list of them in memory.
#include <cstddef>
#include <cstdint>
#include <string>

#include "tools/Rng.h"
#include "tools/World.h"

namespace gendata {

struct FirmIdentity {
    std::string code;   // FIRMA: capitals, Czech letters included, unique by its number
    std::string name;   // "Dvořák a syn, s.r.o."
    std::string ascii;  // for e-mail and web addresses
    std::size_t town = 0;
};
FirmIdentity FirmOf(const World& world, std::int64_t firm);

struct UserIdentity {
    std::string id;  // USERID
    std::string firstName;
    std::string surname;
};
UserIdentity UserOf(const World& world, std::int64_t user);

struct Currency {
    const char* code;
    long double rateLow;
    long double rateHigh;
};
const Currency& CurrencyAt(std::size_t index);

struct DocumentFacts {
    std::string number;  // CDOKL
    char kind = 'F';     // TYPD
    std::int64_t firm = 0;
    std::int64_t day = 0;  // date of issue
    std::size_t currency = 0;
    long double rate = 1;
    std::int64_t amountCents = 0;  // negative for credit notes
};
DocumentFacts DocumentOf(const World& world, bool archive, std::int64_t document);
// First and one past the last day of the documents of the current data or of the archive.
std::int64_t EraFirstDay(bool archive);
std::int64_t EraEndDay(bool archive);

struct StockItemFacts {
    std::string code;  // POLOZKA
    std::string name;
    std::string unit;
    std::int64_t priceCents = 0;  // purchase price
};
StockItemFacts StockItemOf(const World& world, std::int64_t item);

// Small pieces shared by several files.
std::string Ico(Rng& rng);                 // eight digits with a valid check digit
std::string Dic(Rng& rng, const std::string& ico);
std::string Phone(Rng& rng, bool mobile);  // old and new Czech spellings, at most 15 characters
std::string BankAccount(Rng& rng);
std::string Digits(std::int64_t number, int width);  // zero-padded
long double Money(std::int64_t cents);
// A deletion flag byte, set in about `percent` of the records: mostly 1, sometimes 255.
std::uint8_t DeletedFlag(Rng& rng, unsigned percent);

} // namespace gendata
