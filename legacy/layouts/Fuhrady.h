#pragma once
// FUHRADY.DTA: payments of documents, 160-byte records.
#include "legacy/layouts/Slots.h"

namespace legacy::layouts {

struct Fuhrady {
    static constexpr const char* FileName = "FUHRADY.DTA";
    static constexpr std::size_t RecordSize = 160;

    static constexpr TextSlot FIRMA{0, 15};
    static constexpr TextSlot CDOKL{16, 15};
    static constexpr TextSlot CBANKV{32, 15};
    static constexpr TextSlot AUTOR{48, 15};
    static constexpr TextSlot POZN{64, 35};
    static constexpr TextSlot MENA{100, 3};
    static constexpr CharSlot TYPD{104};
    static constexpr CharSlot ZPUHR{105};
    static constexpr CharSlot BANKA{106};
    // Byte 107 is not read.
    static constexpr RealSlot KURZ{108};
    static constexpr RealSlot PLATBA{114};
    // Bytes 120 to 123 are not read.
    static constexpr DateSlot DATUM{124};
    // Bytes 132 to 156 are not read.
    static constexpr ByteSlot Deleted{157};
    // Bytes 158 and 159 are not read.

    // Every slot, in record order: for the layout check and for whole-record readers.
    static constexpr std::tuple All{FIRMA, CDOKL, CBANKV, AUTOR, POZN, MENA, TYPD, ZPUHR, BANKA, KURZ, PLATBA,
                                    DATUM, Deleted};
};

static_assert(FitsWithoutOverlap(Fuhrady::RecordSize, Fuhrady::All),
              "FUHRADY slots lie inside the record and apart");

} // namespace legacy::layouts
