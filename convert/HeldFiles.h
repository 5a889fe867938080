#pragma once
// Renames and deletions of the files that keep a table safe (its journal, its
// commit mark, its saved copies, the table's own files in a put-back). Another
// program may hold such a file open for a moment: an indexer, a virus scanner or
// a sync client opens a new file without sharing its deletion, and Windows then
// refuses to rename or delete it. So a step that fails is tried again after short
// pauses, growing from 10 ms, for about three seconds in all; the failure of the
// last try is the reason when the file stays held (rule J11 in RunJournal.h).
#include <string>

#include "platform/Result.h"

namespace convert {

// Renames as platform::RenameFile does. Given up at once when `from` is gone.
platform::Result RenameWhenFree(const std::string& from, const std::string& to);
// Deletes as platform::DeleteFile does; success when the file is gone after a
// failed try (another program deleted it).
platform::Result DeleteWhenFree(const std::string& path);

} // namespace convert
