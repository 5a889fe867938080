// Fuzz target: a converter's writes on a table that may be damaged. The input's
// parts are the data file, the memo file, the index file and the operations; the
// operations' first byte can also drop the memo or the index file, ask for an index,
// empty the table first, switch the value scrambling on, write in bulk mode and make
// the writes fail from some write on (failure injection: a full disk, one failing
// write, a file size limit), as a converter meets them: it stops at the first failure.
//
// Properties: a table is refused only when its structure does not hold, and a
// refused table keeps its files; otherwise a readable index file is always kept up,
// every setter leaves the field as its type stores it, a number fits its field or
// fills it with '*', what was posted reads back through a new binding, earlier
// records and the header's other bytes stay, the index file as the posts left it
// has the right entry of each posted record and keeps the rest, and a rebuilt index
// holds one right entry per record, both with the key fields its expression names.
// Bulk mode leaves the same bytes as the same writes record by record. After failed
// writes, the header counts the whole records in the data file, and the records
// posted before the failure read back as posted (in bulk mode, those that went out
// before it); the index is made whole again.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <map>
#include <optional>

#include "dbf/NumberText.h"
#include "dbf/dbTable.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/NumberChecks.h"
#include "fuzz/TableModel.h"
#include "platform/Clock.h"
#include "platform/FailureInjection.h"
#include "support/Trim.h"

namespace {

// The scramble key the current input asks for; every table of the input uses it.
std::string scrambleKey;

enum Flags : std::uint8_t {
    DropMemoFile = 1,
    DropIndexFile = 2,
    CreateIndex = 4,
    ZapFirst = 8,
    Scramble = 16,
    BulkMode = 32,
    FailWrites = 64,
};

constexpr int MaxRecords = 6;
constexpr int MaxSetters = 48;
constexpr std::size_t MaxText = 1200;
constexpr std::int32_t MaxIndexRecordsChecked = 256;

std::string PadRight(const std::string& text, std::size_t length) {
    std::string field = text.substr(0, length);
    field.resize(length, ' ');
    return field;
}

std::string NoTrailingBlanks(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

// A date field: YYYYMMDD of the value's day, or blanks when the value has no date.
void CheckDateField(const std::string& raw, double value) {
    platform::DateTimeParts parts;
    if (!platform::DecodeDateTime(value, parts)) {
        FUZZ_CHECK(raw.find_first_not_of(' ') == std::string::npos, "a date that cannot be written is not blank");
        return;
    }
    if (raw.size() < 8) return;
    FUZZ_CHECK(raw.find_first_not_of("0123456789") >= 8, "date digits: [" + raw + "]");
    platform::DateTimeParts day;
    day.year = std::stoi(raw.substr(0, 4));
    day.month = std::stoi(raw.substr(4, 2));
    day.day = std::stoi(raw.substr(6, 2));
    // Whole milliseconds decide the day, toward zero before the epoch.
    const auto ms = static_cast<std::int64_t>(std::round(value * 86400000.0));
    FUZZ_CHECK(platform::EncodeDateTime(day) == static_cast<double>(ms / 86400000), "date [" + raw + "] is another day");
}

// What a memo text reads back as: the format ends a memo at the first pair of end
// bytes (after scrambling), and a blank text is never written.
std::string MemoReadBack(const std::string& text, const std::string& key) {
    if (support::Trim(text).empty()) return {};
    std::string stored = EncodeText(text, key) + "\x1A\x1A";
    stored.resize(stored.find("\x1A\x1A"));
    return DecodeText(stored, key);
}

struct Expected {
    bool deleted = false;
    std::map<int, std::string> values;  // by field number
};

class Writer {
public:
    Writer(dbTable& table, FuzzedDataProvider& ops) : table_(table), ops_(ops) {}

    // One setter on the current record, checked at once.
    void SetSomething() {
        const int kind = ops_.ConsumeIntegralInRange(0, 7);
        if (kind == 6) {
            const bool deleted = ops_.ConsumeBool();
            table_.SetDeleted(deleted);
            FUZZ_CHECK(table_.IsDeleted() == deleted, "deletion mark");
            return;
        }
        const int chosen = ops_.ConsumeIntegralInRange(1, std::max(table_.FieldCount(), 1));
        // Mostly a field's own name; sometimes any name, which may name none.
        const std::string name = ops_.ConsumeBool() ? table_.FieldName(chosen) : ops_.ConsumeRandomLengthString(12);
        const int target = kind == 1 || kind == 7 ? chosen : table_.FieldNo(name);
        if (target < 1 || target > table_.FieldCount()) {
            const auto before = table_.RecordBuffer();
            Set(kind, chosen, name);
            FUZZ_CHECK(table_.RecordBuffer() == before, "a setter of no field changed the record");
            return;
        }
        const FieldDesc& field = table_.Fields()[static_cast<std::size_t>(target - 1)];
        // Converters never put text into a memo field's block number.
        if (kind == 7 && field.type == 'M') return;
        const std::string given = Set(kind, target, name);
        const std::string raw = table_.GetFieldRaw(target);
        if (field.type == 'M') {
            const std::string* waiting = table_.WaitingMemoText(target);
            FUZZ_CHECK(waiting && *waiting == given, "memo text waits for the record");
            memoTexts_[target] = given;
        } else if (kind == 3 && field.type == 'N') {
            fuzz::CheckFittedNumber(raw, floatValue_, field.decimals);
        } else if (field.type == 'N') {
            fuzz::CheckFittedText(raw, NoTrailingBlanks(given));
        } else {
            FUZZ_CHECK(raw == PadRight(given, raw.size()), "text field [" + raw + "]");
            if (kind == 4 && field.type == 'D') CheckDateField(raw, dateValue_);
        }
    }

    // Texts set for memo fields since the append, by field number.
    const std::map<int, std::string>& MemoTexts() const { return memoTexts_; }
    void NewRecord() { memoTexts_.clear(); }

private:
    // Runs the setter; gives the text that it hands to the field.
    std::string Set(int kind, int fieldNo, const std::string& name) {
        switch (kind) {
            case 0: {
                std::string text = ops_.ConsumeRandomLengthString(MaxText);
                table_.SetFieldStr(name, text);
                return text;
            }
            case 1: {
                std::string text = ops_.ConsumeRandomLengthString(MaxText);
                table_.SetFieldStrNo(fieldNo, text);
                return text;
            }
            case 2: {
                const auto value = ops_.ConsumeIntegral<std::int32_t>();
                table_.SetFieldInt(name, value);
                return std::to_string(value);
            }
            case 3: {
                floatValue_ = fuzz::AnyNumber<long double>(ops_);
                table_.SetFieldFloat(name, floatValue_);
                const int no = table_.FieldNo(name);
                const int decimals = no > 0 ? table_.Fields()[static_cast<std::size_t>(no - 1)].decimals : 2;
                const std::string text = dbf::FixedText(floatValue_, decimals);
                return text.empty() ? "0.00" : text;
            }
            case 4: {
                dateValue_ = fuzz::AnyNumber<double>(ops_);
                table_.SetFieldDate(name, dateValue_);
                platform::DateTimeParts parts;
                if (!platform::DecodeDateTime(dateValue_, parts)) return {};
                char text[32];
                std::snprintf(text, sizeof text, "%04d%02d%02d", parts.year, parts.month, parts.day);
                return text;
            }
            case 5: {
                const bool value = ops_.ConsumeBool();
                table_.SetFieldBool(name, value);
                return value ? "Y" : "N";
            }
            default: {
                std::string text = ops_.ConsumeRandomLengthString(MaxText);
                table_.PutFieldText(fieldNo, text);
                return text;
            }
        }
    }

    dbTable& table_;
    FuzzedDataProvider& ops_;
    long double floatValue_ = 0;
    double dateValue_ = 0;
    std::map<int, std::string> memoTexts_;
};

// The record as a new binding must read it after Post.
Expected ExpectedAfterPost(dbTable& table, const std::map<int, std::string>& memoTexts, bool memoFile) {
    Expected e;
    e.deleted = table.IsDeleted();
    const std::string& key = table.Settings().ScrambleKey;
    for (int f = 1; f <= table.FieldCount(); ++f) {
        if (table.Fields()[static_cast<std::size_t>(f - 1)].type != 'M') {
            e.values[f] = table.GetFieldStr(f);
            continue;
        }
        const auto text = memoTexts.find(f);
        e.values[f] = memoFile && text != memoTexts.end() ? MemoReadBack(text->second, key) : std::string();
    }
    return e;
}

// After a failed Post: the record stays as AppendBlank left it.
Expected BlankRecord(const dbTable& table) {
    Expected e;
    for (int f = 1; f <= table.FieldCount(); ++f) e.values[f] = {};
    return e;
}

// Post fails only where a memo's block number cannot fit its field.
bool MemoNumberMayNotFit(const dbTable& table, const std::map<int, std::string>& memoTexts) {
    for (const auto& [f, text] : memoTexts)
        if (!support::Trim(text).empty() && table.Fields()[static_cast<std::size_t>(f - 1)].length < 10) return true;
    return false;
}

struct Files {
    std::string dbf, dbt, idx;
    bool hasDbt = false, hasIdx = false;

    static Files Read(const dbftest::TempFolder& folder) {
        Files f;
        f.dbf = dbftest::ReadBytes(folder.Host("T.DBF"));
        f.hasDbt = std::filesystem::exists(folder.Host("T.DBT"));
        f.hasIdx = std::filesystem::exists(folder.Host("T.idx"));
        f.dbt = dbftest::ReadBytes(folder.Host("T.DBT"));
        f.idx = dbftest::ReadBytes(folder.Host("T.idx"));
        return f;
    }
    bool operator==(const Files&) const = default;
};

// The record that `check` has read, as its bytes.
std::string_view CurrentRecord(const dbTable& check) {
    return {check.RecordBuffer().data(), static_cast<std::size_t>(check.Header().RecordLength())};
}

// The index file as Post left it, before any Reindex (all the index of a table that
// is only appended to ever gets): each posted record has its entry, made from the
// record as it reads back; an entry of another record is what the file had there or,
// where a Post had to make the missing entries, the record's own; the header and
// whatever lies behind the last posted entry are as they were.
void CheckPostedIndex(dbTable& check, const std::vector<fuzz::StoredField>& key, const std::string& before,
                      const std::string& now, std::int32_t base, const std::vector<bool>& posted) {
    const std::size_t length = fuzz::EntryLength(key);
    std::size_t end = 0;
    for (std::size_t i = 0; i < posted.size(); ++i)
        if (posted[i]) end = IndexHeaderLength + (static_cast<std::size_t>(base) + i + 1) * length;
    FUZZ_CHECK(now.size() == std::max(before.size(), end), "index file size after posting");
    std::string old = before;
    old.resize(now.size(), '\0');
    const std::size_t header = std::min<std::size_t>(IndexHeaderLength, now.size());
    FUZZ_CHECK(now.compare(0, header, old, 0, header) == 0, "index header after posting");
    const std::int32_t count = check.RecordCount();
    for (std::int32_t r = 1; r <= count; ++r) {
        const std::size_t at = IndexHeaderLength + static_cast<std::size_t>(r - 1) * length;
        if (at + length > now.size()) break;
        const bool isPosted = r > base && posted[static_cast<std::size_t>(r - base - 1)];
        if (!isPosted && r > MaxIndexRecordsChecked) continue;
        FUZZ_CHECK(check.GoTo(r), "record for the index");
        const std::string expected = fuzz::ExpectedIndexEntry(CurrentRecord(check), key);
        const std::string entry = now.substr(at, length);
        if (isPosted)
            FUZZ_CHECK(entry == expected, "posted entry of record " + std::to_string(r));
        else
            FUZZ_CHECK(entry == expected || entry == old.substr(at, length), "entry of record " + std::to_string(r));
    }
    const std::size_t behind = IndexHeaderLength + static_cast<std::size_t>(count) * length;
    if (now.size() > behind)
        FUZZ_CHECK(now.compare(behind, std::string::npos, old, behind) == 0, "index file behind the records");
}

// The index file after Reindex: the header and one entry per record.
void CheckIndex(dbTable& check, const std::vector<fuzz::StoredField>& key, const std::string& keyExpr,
                const Files& after) {
    if (key.empty()) {
        FUZZ_CHECK(!after.hasIdx, "an index without key fields is not written anew");
        return;
    }
    const std::int32_t count = check.RecordCount();
    const std::size_t length = fuzz::EntryLength(key);
    FUZZ_CHECK(after.idx.size() == IndexHeaderLength + static_cast<std::size_t>(count) * length, "index file size");
    std::string header = keyExpr;
    header.resize(IndexHeaderLength, '\0');
    FUZZ_CHECK(after.idx.compare(0, IndexHeaderLength, header) == 0, "index header");
    for (std::int32_t r = 1; r <= std::min(count, MaxIndexRecordsChecked); ++r) {
        FUZZ_CHECK(check.GoTo(r), "record for the index");
        const std::string entry = after.idx.substr(IndexHeaderLength + static_cast<std::size_t>(r - 1) * length, length);
        FUZZ_CHECK(entry == fuzz::ExpectedIndexEntry(CurrentRecord(check), key),
                   "index entry of record " + std::to_string(r));
    }
}

// The writes that fail, as the operations choose them: of every file or of one, from
// some write on; the disk full from then on, one write failing, or a file that may
// grow only so far (never below its size, where the header would be cut).
platform::faults::WriteFailure ChosenFailure(FuzzedDataProvider& ops, const dbftest::TempFolder& folder) {
    static const char* const names[] = {"", "T.DBF", "T.DBT", "T.idx"};
    const char* name = names[ops.ConsumeIntegralInRange(0, 3)];
    platform::faults::WriteFailure failure;
    if (*name) failure.names = {name};
    failure.after = ops.ConsumeIntegralInRange(0, 60);
    failure.once = ops.ConsumeBool();
    if (*name && ops.ConsumeBool()) {
        std::error_code ignored;
        const auto size = std::filesystem::file_size(folder.Host(name), ignored);
        failure.sizeLimit = static_cast<std::int64_t>(ignored ? 0 : size) + ops.ConsumeIntegralInRange(0, 2048);
    }
    return failure;
}

// The header of a table as this program leaves it: counting its whole records.
std::string CountingWholeRecords(std::string dbf) {
    const fuzz::StoredHeader stored(dbf);
    if (dbf.size() < 32) return dbf;
    auto count = static_cast<std::uint32_t>(stored.Records());
    for (std::size_t i = 4; i < 8; ++i, count >>= 8) dbf[i] = static_cast<char>(count & 0xFF);
    return dbf;
}

// The operations on the files of the parts; the files they leave, none when the
// table was refused or could only be read.
std::optional<Files> Run(const std::vector<std::string>& parts, FuzzedDataProvider& ops, std::uint8_t flags,
                         bool bulk) {
    const auto& folder = fuzz::WorkFolder();
    const std::string* dbt = parts.size() > 1 && !(flags & DropMemoFile) ? &parts[1] : nullptr;
    const std::string* idx = parts.size() > 2 && !(flags & DropIndexFile) ? &parts[2] : nullptr;
    const bool failWrites = flags & FailWrites;
    const std::string dbf = failWrites ? CountingWholeRecords(parts[0]) : parts[0];
    fuzz::PutFile(folder.Host("T.DBF"), &dbf);
    fuzz::PutFile(folder.Host("T.DBT"), dbt);
    fuzz::PutFile(folder.Host("T.idx"), idx);
    const Files before = Files::Read(folder);
    const std::string path = folder.Win("T.DBF");

    dbTable table;
    table.Settings().ScrambleKey = scrambleKey;
    if (!table.Init(path, flags & CreateIndex)) {
        FUZZ_CHECK(!fuzz::StructureHolds(dbf), "a table whose structure holds was refused");
        // A converter stops here; even these find nothing to write to.
        FUZZ_CHECK(!table.AppendBlank(), "AppendBlank on a refused table");
        table.SetFieldStrNo(1, "x");
        FUZZ_CHECK(!table.Post(), "Post on a refused table");
        FUZZ_CHECK(!table.Reindex(), "Reindex on a refused table");
        FUZZ_CHECK(Files::Read(folder) == before, "a refused table's files changed");
        return std::nullopt;
    }
    fuzz::CheckAcceptedTable(table, dbf);
    const fuzz::StoredHeader stored(dbf);
    // Every index file that can be read is kept up, whatever its key.
    FUZZ_CHECK(table.IndexReadFailure(), "a readable index file was refused");
    FUZZ_CHECK(table.HasIndex() == (before.hasIdx || (flags & CreateIndex)), "the index file is kept up");
    const std::string keyExpr = fuzz::StoredKeyExpr(before.idx);
    const std::vector<fuzz::StoredField> key = fuzz::KeyFieldsOf(fuzz::StoredFields(dbf), keyExpr);
    const bool memoFile = (stored.version & 0xF0) == 0x80;

    const bool zap = flags & ZapFirst;
    // Only a memo table without its memo file refuses to be emptied here.
    const bool emptied = !zap || static_cast<bool>(table.Zap());
    if (emptied)
        FUZZ_CHECK(table.Open(), "an accepted table opens");
    else
        FUZZ_CHECK(memoFile && !dbt, "Zap refused a table it could write");
    if (table.ReadOnly() || !table.IsOpen()) {
        FUZZ_CHECK(memoFile && !dbt, "read-only without a missing memo file");
        const bool refused = !table.AppendBlank();
        FUZZ_CHECK(refused || !table.IsOpen(), "a read-only table took a record");
        FUZZ_CHECK(Files::Read(folder).dbf == before.dbf, "a read-only table's data changed");
        return std::nullopt;
    }

    const std::int32_t base = zap ? 0 : static_cast<std::int32_t>(stored.Records());
    // Small runs, so that they go out in the middle of the records too.
    const auto bulkBufferSize = ops.ConsumeIntegralInRange<std::size_t>(1, 4096);
    std::optional<platform::faults::ScopedWriteFailure> failing;
    if (failWrites) failing.emplace(ChosenFailure(ops, folder));
    if (bulk) table.BeginBulk(bulkBufferSize);
    const int records = ops.ConsumeIntegralInRange(0, MaxRecords);
    std::vector<Expected> expected;
    std::vector<bool> posted;
    // The records appended and posted before the first failure, when one came.
    int beforeFailure = records;
    bool failed = false;
    Writer writer(table, ops);
    for (int r = 1; r <= records && !failed; ++r) {
        if (!table.AppendBlank()) {
            FUZZ_CHECK(failWrites, "AppendBlank");
            FUZZ_CHECK(table.RecNo() == 0, "a failed append left a current record");
            beforeFailure = r - 1;
            failed = true;
            break;
        }
        FUZZ_CHECK(table.RecNo() == base + r, "appended record number");
        writer.NewRecord();
        const int setters = ops.ConsumeIntegralInRange(0, MaxSetters);
        for (int s = 0; s < setters; ++s) writer.SetSomething();
        Expected e = ExpectedAfterPost(table, writer.MemoTexts(), memoFile);
        posted.push_back(static_cast<bool>(table.Post()));
        if (posted.back()) {
            expected.push_back(e);
        } else if (failWrites) {
            beforeFailure = r - 1;
            failed = true;
        } else {
            FUZZ_CHECK(MemoNumberMayNotFit(table, writer.MemoTexts()), "Post failed");
            expected.push_back(BlankRecord(table));
        }
    }
    if (bulk && !table.EndBulk()) {
        FUZZ_CHECK(failWrites, "bulk writes went out");
        failed = true;
    }
    if (!table.Close()) FUZZ_CHECK(failWrites, "close");
    const bool writesFailed = failing && platform::faults::WritesFailed() > 0;
    failing.reset();
    const std::string postedIndex = table.HasIndex() ? dbftest::ReadBytes(folder.Host("T.idx")) : std::string();
    const Files failedWrites = Files::Read(folder);
    if (table.HasIndex()) FUZZ_CHECK(static_cast<bool>(table.Reindex()) == !key.empty(), "Reindex");

    const Files after = Files::Read(folder);
    const fuzz::StoredHeader now(after.dbf);
    if (!zap && records == 0) FUZZ_CHECK(after.dbf == before.dbf, "data file changed without a write");
    FUZZ_CHECK(after.dbf.compare(0, 1, before.dbf, 0, 1) == 0 && after.dbf.compare(8, 24, before.dbf, 8, 24) == 0,
               "header bytes other than the count and the date changed");
    // The header counts the whole records of a data file the table wrote (that the
    // input gave is its own); the records behind those already there are those
    // posted, all of them record by record, in bulk mode those whose runs went out
    // before the failure; the record that failed may stay behind them.
    if (failWrites || after.dbf != before.dbf) {
        const fuzz::StoredHeader written(failedWrites.dbf);
        FUZZ_CHECK(written.count == written.Records(), "the header counts " + std::to_string(written.count) +
                                                           " records, the file holds " +
                                                           std::to_string(written.Records()));
    }
    const std::int64_t appended = now.Records() - base;
    if (!failed)
        FUZZ_CHECK(appended == records, "record count after appending");
    else
        FUZZ_CHECK(appended <= beforeFailure + 1 && (bulk || appended >= beforeFailure),
                   std::to_string(appended) + " records after failed writes, " + std::to_string(beforeFailure) +
                       " posted before them");
    const int readBack = static_cast<int>(std::min<std::int64_t>(appended, beforeFailure));
    if (!zap) {
        const auto kept = std::min(static_cast<std::size_t>(stored.headerLength + base * stored.recordLength),
                                   before.dbf.size());
        FUZZ_CHECK(after.dbf.compare(32, kept - 32, before.dbf, 32, kept - 32) == 0,
                   "descriptors or earlier records changed");
        if (dbt && dbt->size() > 5)
            FUZZ_CHECK(after.dbt.compare(4, dbt->size() - 5, *dbt, 4, dbt->size() - 5) == 0, "earlier memos changed");
    }

    dbTable check;
    check.Settings().ScrambleKey = scrambleKey;
    FUZZ_CHECK(check.Init(path, false), "the written table is accepted");
    FUZZ_CHECK(check.Open(), "the written table opens");
    for (int r = 1; r <= readBack; ++r) {
        const std::int32_t recNo = base + r;
        FUZZ_CHECK(check.GoTo(recNo), "posted record reads");
        const Expected& e = expected[static_cast<std::size_t>(r - 1)];
        FUZZ_CHECK(check.IsDeleted() == e.deleted, "deletion mark of record " + std::to_string(recNo));
        for (const auto& [f, value] : e.values)
            FUZZ_CHECK(check.GetFieldStr(f) == value, "field " + std::to_string(f) + " of record " + std::to_string(recNo));
        if (scrambleKey.empty())
            fuzz::CheckCurrentRecord(check, after.dbf, after.hasDbt ? &after.dbt : nullptr, recNo);
    }
    if (table.HasIndex()) {
        // Failed entries are left to the Reindex after the records.
        if (!writesFailed) CheckPostedIndex(check, key, before.idx, postedIndex, base, posted);
        CheckIndex(check, key, keyExpr, after);
    } else {
        FUZZ_CHECK(!after.hasIdx, "an index file was made");
    }
    FUZZ_CHECK(check.Close(), "close of the check");
    return after;
}

// What the operations left, and whether they asked for bulk mode.
struct Outcome {
    std::optional<Files> files;
    bool bulkAsked = false;
    bool failWrites = false;
};

// The operations with the scramble key they ask for; in bulk mode when they ask
// for it and it is allowed.
Outcome RunOperations(const std::vector<std::string>& parts, const std::string& opsPart, bool bulkAllowed) {
    FuzzedDataProvider ops(reinterpret_cast<const std::uint8_t*>(opsPart.data()), opsPart.size());
    const auto flags = ops.ConsumeIntegral<std::uint8_t>();
    scrambleKey.clear();
    if (flags & Scramble) {
        std::string key = ops.ConsumeBytesAsString(ops.ConsumeIntegralInRange(1, 8));
        scrambleKey = key.empty() ? "K" : key;
    }
    Outcome outcome;
    outcome.bulkAsked = flags & BulkMode;
    outcome.failWrites = flags & FailWrites;
    outcome.files = Run(parts, ops, flags, bulkAllowed && outcome.bulkAsked);
    scrambleKey.clear();
    return outcome;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::string> parts = fuzz::SplitParts(data, size, 4);
    const std::string opsPart = parts.size() > 3 ? parts[3] : std::string();
    const Outcome first = RunOperations(parts, opsPart, true);
    // Failed writes differ: bulk mode makes fewer of them.
    if (first.bulkAsked && first.files && !first.failWrites) {
        // The same operations record by record, from the same files.
        const Outcome plain = RunOperations(parts, opsPart, false);
        FUZZ_CHECK(plain.files && *plain.files == *first.files, "bulk mode left other bytes than record by record");
    }
    return 0;
}
