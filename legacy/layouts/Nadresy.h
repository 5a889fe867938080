#pragma once
// NADRESY.DTA: the company address book, 728-byte records.
#include <array>

#include "legacy/layouts/Slots.h"

namespace legacy::layouts {

// One of the six contact texts that are joined into SPOJ, with its line prefix.
struct ContactSlot {
    TextSlot slot;
    const char* prefix;
};

struct Nadresy {
    static constexpr const char* FileName = "NADRESY.DTA";
    static constexpr std::size_t RecordSize = 728;

    static constexpr TextSlot FIRMA{0, 15};
    static constexpr TextSlot FADR{16, 100};  // lines ended by CR (LF may follow); line 1 is NAZEV
    static constexpr TextSlot KADR{117, 100};
    static constexpr TextSlot KONT{218, 60};
    static constexpr TextSlot SPOJ_EMAIL{279, 30};
    static constexpr TextSlot SPOJ_WEB{310, 51};
    static constexpr TextSlot UCET{362, 20};
    static constexpr TextSlot SPOJ_TEL1{383, 15};
    static constexpr TextSlot SPOJ_TEL2{399, 15};
    static constexpr TextSlot SPOJ_FAX{415, 15};
    static constexpr TextSlot SPOJ_MOBIL{431, 15};
    static constexpr TextSlot SKUP{447, 15};
    static constexpr TextSlot DIC{463, 15};
    static constexpr TextSlot ICO{479, 10};
    static constexpr TextSlot POZN{490, 201};
    static constexpr DateSlot LASTO{692};
    static constexpr RealSlot HODNODB{700};
    static constexpr RealSlot HODNDOD{706};
    static constexpr RealSlot SLEVAP{712};
    // Bytes 718 to 723 are not read.
    static constexpr ByteSlot DSPF{724};
    static constexpr ByteSlot TYPST{725};
    static constexpr ByteSlot Deleted{726};
    // Byte 727 is not read.

    // The contact slots in the order of the SPOJ list, each with its prefix.
    static constexpr std::array<ContactSlot, 6> SpojContacts{{
        {SPOJ_TEL1, "T|"},
        {SPOJ_TEL2, "T|"},
        {SPOJ_FAX, "F|"},
        {SPOJ_MOBIL, "M|"},
        {SPOJ_EMAIL, "E|"},
        {SPOJ_WEB, "W|"},
    }};

    // Every slot, in record order: for the layout check and for whole-record readers.
    static constexpr std::tuple All{FIRMA, FADR, KADR, KONT, SPOJ_EMAIL, SPOJ_WEB, UCET, SPOJ_TEL1, SPOJ_TEL2,
                                    SPOJ_FAX, SPOJ_MOBIL, SKUP, DIC, ICO, POZN, LASTO, HODNODB, HODNDOD, SLEVAP,
                                    DSPF, TYPST, Deleted};
};

static_assert(FitsWithoutOverlap(Nadresy::RecordSize, Nadresy::All),
              "NADRESY slots lie inside the record and apart");

} // namespace legacy::layouts
