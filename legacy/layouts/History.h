#pragma once
// HISTORY.DTA and its archive HISTORY.arc: stock movements, 252-byte records.
// There is no deletion flag; a record with an empty POLOZKA is never converted.
#include "legacy/layouts/Slots.h"

namespace legacy::layouts {

struct History {
    static constexpr const char* FileName = "HISTORY.DTA";
    static constexpr const char* ArchiveFileName = "HISTORY.arc";
    static constexpr std::size_t RecordSize = 252;

    static constexpr TextSlot POLOZKA{0, 15};
    static constexpr TextSlot POPIS{16, 40};
    static constexpr TextSlot FIRMA{57, 15};
    static constexpr TextSlot JEDN{73, 3};
    static constexpr TextSlot typM{77, 2};
    static constexpr TextSlot CDOKL{80, 15};
    static constexpr TextSlot AUTOR{96, 15};
    static constexpr TextSlot SKLAD{112, 28};
    static constexpr TextSlot POZN{141, 40};
    static constexpr CharSlot TYPP{182};
    static constexpr CharSlot FLAG{183};
    static constexpr RealSlot NC{184};
    static constexpr RealSlot MC{190};
    static constexpr RealSlot PC{196};
    static constexpr RealSlot DC{202};
    static constexpr RealSlot KS{208};
    // Bytes 214 to 239 are not read.
    static constexpr DateSlot DATUM{240};  // date and time of day: DATUM and CAS
    static constexpr ByteSlot DN{248};
    static constexpr CharSlot TYPD{249};
    // Bytes 250 and 251 are not read.

    // Every slot, in record order: for the layout check and for whole-record readers.
    static constexpr std::tuple All{POLOZKA, POPIS, FIRMA, JEDN, typM, CDOKL, AUTOR, SKLAD, POZN, TYPP, FLAG,
                                    NC, MC, PC, DC, KS, DATUM, DN, TYPD};
};

static_assert(FitsWithoutOverlap(History::RecordSize, History::All),
              "HISTORY slots lie inside the record and apart");

} // namespace legacy::layouts
