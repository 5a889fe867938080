#pragma once
// One function per old file: fills the record buffer with record n of that file.
// Every slot of the layout is set; text filler and unread bytes keep what the
// buffer held, as in the old program, which reused one record variable.
#include <cstdint>

#include "tools/World.h"

namespace gendata {

void MakeNadresyRecord(std::uint8_t* record, const World& world, std::int64_t n);
void MakeUsersRecord(std::uint8_t* record, const World& world, std::int64_t n);
void MakeFuhradyRecord(std::uint8_t* record, const World& world, std::int64_t n);
void MakeHeadersRecord(std::uint8_t* record, const World& world, bool archive, std::int64_t n);
void MakeHistoryRecord(std::uint8_t* record, const World& world, bool archive, std::int64_t n);

} // namespace gendata
