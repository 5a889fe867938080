#pragma once
// USERS.DTA: the users of the old version, 528-byte records.
#include "legacy/layouts/Slots.h"

namespace legacy::layouts {

struct Users {
    static constexpr const char* FileName = "USERS.DTA";
    static constexpr std::size_t RecordSize = 528;

    static constexpr TextSlot USERID{0, 15};
    static constexpr TextSlot ADR1{16, 30};
    static constexpr TextSlot ADR2{47, 30};
    static constexpr TextSlot ADR3{78, 30};
    static constexpr TextSlot TEL{109, 30};
    static constexpr TextSlot FAX{140, 30};
    static constexpr TextSlot PASSWD{171, 20};
    static constexpr TextSlot RIGHTS{192, 20};
    static constexpr TextSlot Banka{213, 20};
    static constexpr TextSlot CU{234, 20};
    static constexpr TextSlot POZN{255, 255};
    // Bytes 511 to 526 are not read.
    static constexpr ByteSlot Deleted{527};

    // Every slot, in record order: for the layout check and for whole-record readers.
    static constexpr std::tuple All{USERID, ADR1, ADR2, ADR3, TEL, FAX, PASSWD, RIGHTS, Banka, CU, POZN,
                                    Deleted};
};

static_assert(FitsWithoutOverlap(Users::RecordSize, Users::All),
              "USERS slots lie inside the record and apart");

} // namespace legacy::layouts
