#pragma once
// HEADERS.DTA and its archive HEADERS.arc: issued documents, 292-byte records.
// There is no deletion flag; an empty CDOKL marks a record left out on request.
#include "legacy/layouts/Slots.h"

namespace legacy::layouts {

struct Headers {
    static constexpr const char* FileName = "HEADERS.DTA";
    static constexpr const char* ArchiveFileName = "HEADERS.arc";
    static constexpr std::size_t RecordSize = 292;

    static constexpr TextSlot FIRMA{0, 15};
    static constexpr TextSlot CDOKL{16, 15};
    static constexpr TextSlot ZAPLA{32, 12};  // amount as a decimal text
    static constexpr TextSlot ZPDOP{45, 2};
    static constexpr TextSlot AUTOR{48, 15};
    static constexpr TextSlot UHRA{64, 15};   // amount as a decimal text
    static constexpr TextSlot ADRDO{80, 15};
    static constexpr TextSlot OBJED{96, 15};
    static constexpr TextSlot ZPUHR{112, 15}; // payment method by name
    static constexpr TextSlot KONST{128, 5};
    static constexpr RealSlot KURZ{134};
    static constexpr TextSlot MENA{140, 3};
    static constexpr TextSlot POZN{144, 30};
    static constexpr TextSlot TEXT{175, 74};
    static constexpr RealSlot CASTKA{250};
    static constexpr DateSlot DATV{256};
    static constexpr DateSlot DATS{264};
    static constexpr DateSlot DATZ{272};
    static constexpr CharSlot TYPD{280};
    static constexpr CharSlot ARCP{281};
    // Bytes 282 and 283 are not read.
    static constexpr Int32Slot POCI{284};
    static constexpr ByteSlot ZKOEF{288};
    static constexpr ByteSlot TYPST{289};
    static constexpr BoolSlot ZDD{290};
    static constexpr BoolSlot PROF{291};

    // Every slot, in record order: for the layout check and for whole-record readers.
    static constexpr std::tuple All{FIRMA, CDOKL, ZAPLA, ZPDOP, AUTOR, UHRA, ADRDO, OBJED, ZPUHR, KONST, KURZ,
                                    MENA, POZN, TEXT, CASTKA, DATV, DATS, DATZ, TYPD, ARCP, POCI, ZKOEF, TYPST,
                                    ZDD, PROF};
};

static_assert(FitsWithoutOverlap(Headers::RecordSize, Headers::All),
              "HEADERS slots lie inside the record and apart");

} // namespace legacy::layouts
