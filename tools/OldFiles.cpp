/*
 * Lists the data files to generate and writes them one at a time. Each list entry pairs a name,
 * record size and count with a function that fills record n, so the writing loop needs no
 * knowledge of any layout. WriteOldFile passes the filled records to a RecordFileWriter, whose
 * Finish decides success.
 */
#include "tools/OldFiles.h"

#include "legacy/layouts/Fuhrady.h"
#include "legacy/layouts/Headers.h"
#include "legacy/layouts/History.h"
#include "legacy/layouts/Nadresy.h"
#include "legacy/layouts/Users.h"
#include "tools/RecordFileWriter.h"
#include "tools/RecordMakers.h"

namespace gendata {

using namespace legacy::layouts;

std::vector<OldFile> OldFiles(const World& world) {
    // The makers hold a copy of the world, so the list outlives its argument.
    const World w = world;
    const Counts& c = world.counts;
    return {
        {Nadresy::FileName, Nadresy::RecordSize, c.nadresy,
         [w](std::uint8_t* r, std::int64_t n) { MakeNadresyRecord(r, w, n); }},
        {Users::FileName, Users::RecordSize, c.users, [w](std::uint8_t* r, std::int64_t n) { MakeUsersRecord(r, w, n); }},
        {Fuhrady::FileName, Fuhrady::RecordSize, c.fuhrady,
         [w](std::uint8_t* r, std::int64_t n) { MakeFuhradyRecord(r, w, n); }},
        {Headers::FileName, Headers::RecordSize, c.headers,
         [w](std::uint8_t* r, std::int64_t n) { MakeHeadersRecord(r, w, false, n); }},
        {Headers::ArchiveFileName, Headers::RecordSize, c.headersArc,
         [w](std::uint8_t* r, std::int64_t n) { MakeHeadersRecord(r, w, true, n); }},
        {History::FileName, History::RecordSize, c.history,
         [w](std::uint8_t* r, std::int64_t n) { MakeHistoryRecord(r, w, false, n); }},
        {History::ArchiveFileName, History::RecordSize, c.historyArc,
         [w](std::uint8_t* r, std::int64_t n) { MakeHistoryRecord(r, w, true, n); }},
    };
}

bool WriteOldFile(const std::filesystem::path& folder, const OldFile& file, std::string& error) {
    // Dividing the limit instead of multiplying the count avoids overflow: with 100-byte records,
    // 21474836 are accepted and one more is refused. The record size must not be 0. This check
    // comes before the writer is created, so a refused file leaves an existing one untouched.
    if (file.count < 0 || file.count > MaxOldFileBytes / static_cast<std::int64_t>(file.recordSize)) {
        error = file.name + ": " + std::to_string(file.count) + " records would not fit a file of at most 2 GiB";
        return false;
    }
    RecordFileWriter writer(folder / file.name, file.recordSize);
    // One record variable for the whole file, as the old program had: text filler
    // keeps what earlier, longer texts left there.
    std::vector<std::uint8_t> record(file.recordSize, 0);
    // A count of 0 skips the loop and still produces an empty file.
    for (std::int64_t n = 0; n < file.count && writer.IsOpen(); ++n) {
        file.make(record.data(), n);
        if (!writer.Append(record.data())) break;
    }
    // A failed open, append or close all end up here, so the loop needs no message of its own. A
    // partly written file stays in the folder.
    if (!writer.Finish()) {
        error = (folder / file.name).string() + ": cannot be written";
        return false;
    }
    return true;
}

} // namespace gendata
