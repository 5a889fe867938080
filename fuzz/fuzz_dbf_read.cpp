// Fuzz target: a table bound, opened and read from files that may be damaged. The
// input's parts are the data file, then the memo file and the index file; a part
// that is missing is a file that is missing.
//
// Properties: a table is accepted exactly when its structure holds (TableModel.h);
// a readable index file is used with the key fields its expression names;
// every record, field and memo reads as the files hold them; the index entries made
// while reading match the records; reading never changes the data or memo file,
// and changes the index file only behind the entries it already had. Bound
// read-only first, as the read-back and the trial bind it, the same table is
// accepted with the same structure, key and values, and no file changes or appears.
#include <algorithm>

#include "dbf/dbTable.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/TableModel.h"

namespace {

constexpr std::int32_t MaxRecordsRead = 64;

std::string IndexEntry(const dbTable& table, std::int32_t recNo, std::size_t length) {
    const std::size_t at = IndexHeaderLength + static_cast<std::size_t>(recNo - 1) * length;
    if (at + length > table.IndexData().size()) return {};
    return std::string(reinterpret_cast<const char*>(table.IndexData().data()) + at, length);
}

// The key as the index file states it, against what the table made of it.
void CheckKey(const dbTable& table, const std::string& idx, const std::vector<fuzz::StoredField>& key) {
    FUZZ_CHECK(table.KeyExpr() == fuzz::StoredKeyExpr(idx), "key expression");
    std::vector<int> fieldNos;
    for (const fuzz::StoredField& field : key) fieldNos.push_back(field.no);
    FUZZ_CHECK(table.KeyFields().Count >= 0 && table.KeyFields().Count <= MaxKeyFields, "key field count");
    const auto first = table.KeyFields().FieldNos.begin();
    const std::vector<int> used(first, first + table.KeyFields().Count);
    FUZZ_CHECK(used == fieldNos, "key fields of [" + table.KeyExpr() + "]");
    FUZZ_CHECK(table.KeyLength() == static_cast<std::int32_t>(fuzz::EntryLength(key)), "key length");
}

// The index file after reading: what it held up to its last complete entry stays;
// anything written behind that is what the table holds in memory.
void CheckIndexFile(const dbTable& table, const std::string& before, const std::string& after) {
    if (after == before) return;
    FUZZ_CHECK(table.HasIndex() && table.KeyFields().Count > 0, "index file written without a key");
    std::size_t kept = before.size();
    if (before.size() >= IndexHeaderLength) {
        const std::size_t entries = (before.size() - IndexHeaderLength) / static_cast<std::size_t>(table.KeyLength());
        kept = IndexHeaderLength + entries * static_cast<std::size_t>(table.KeyLength());
    }
    FUZZ_CHECK(after.size() >= kept && after.compare(0, kept, before, 0, kept) == 0, "index entries overwritten");
    const std::string memory(table.IndexData().begin(), table.IndexData().end());
    FUZZ_CHECK(after.size() <= memory.size(), "index file longer than the index in memory");
    // A header cut short is completed with zero bytes, or written whole from memory
    // when the file was empty; the entries behind it come from memory.
    for (std::size_t i = kept; i < after.size(); ++i)
        FUZZ_CHECK(after[i] == memory[i] || (i < IndexHeaderLength && after[i] == '\0'),
                   "index file byte " + std::to_string(i) + " differs from the index in memory");
}

// What a binding read: whether it accepted the table, its key and every record read
// (deletion mark and each field's value, memos included), and its index entries in
// memory afterwards.
struct Reading {
    bool accepted = false;
    std::string keyExpr;
    std::vector<int> keyFields;
    bool hasIndex = false;
    std::vector<std::vector<std::string>> records;
    std::vector<std::uint8_t> indexData;
    bool operator==(const Reading&) const = default;
};

// Binds, opens and reads the table of the files, checking it against them.
Reading Read(bool readOnly, const std::string& dbf, const std::string* dbt, const std::string* idx) {
    const auto& folder = fuzz::WorkFolder();
    dbTable table;
    table.SetReadOnlyBinding(readOnly);
    Reading reading;
    reading.accepted = static_cast<bool>(table.Init(folder.Win("T.DBF"), false));
    FUZZ_CHECK(!table.IsOpen(), "Init leaves the table closed");
    FUZZ_CHECK(table.Valid() == reading.accepted, "Valid keeps the result of Init");
    FUZZ_CHECK(reading.accepted || !fuzz::StructureHolds(dbf), "a table whose structure holds was refused");
    if (!reading.accepted) return reading;
    fuzz::CheckAcceptedTable(table, dbf);
    // Every index file that can be read is kept up, whatever its key.
    FUZZ_CHECK(table.IndexReadFailure(), "a readable index file was refused");
    FUZZ_CHECK(table.HasIndex() == (idx != nullptr), "an index file beside the table is used");
    std::vector<fuzz::StoredField> key;
    if (idx) {
        key = fuzz::KeyFieldsOf(fuzz::StoredFields(dbf), fuzz::StoredKeyExpr(*idx));
        CheckKey(table, *idx, key);
    }
    reading.keyExpr = table.KeyExpr();
    const auto keyFields = table.KeyFields().FieldNos.begin();
    reading.keyFields.assign(keyFields, keyFields + table.KeyFields().Count);
    reading.hasIndex = table.HasIndex();

    const std::int32_t count = table.RecordCount();
    FUZZ_CHECK(count == fuzz::StoredHeader(dbf).Records(), "record count of a closed table");
    FUZZ_CHECK(table.Open(), "an accepted table opens");
    FUZZ_CHECK(table.ReadOnly() || !readOnly, "a read-only binding opened the table for writing");
    // The last record first: with an index, the entries before it are made then.
    std::vector<std::int32_t> order;
    if (count > 0) order.push_back(count);
    for (std::int32_t r = 1; r <= std::min(count, MaxRecordsRead); ++r) order.push_back(r);
    for (const std::int32_t recNo : order) {
        FUZZ_CHECK(table.GoTo(recNo), "record " + std::to_string(recNo) + " reads");
        fuzz::CheckCurrentRecord(table, dbf, dbt, recNo);
        if (idx) {
            const std::string record = fuzz::StoredHeader(dbf).Record(dbf, recNo);
            FUZZ_CHECK(IndexEntry(table, recNo, fuzz::EntryLength(key)) == fuzz::ExpectedIndexEntry(record, key),
                       "index entry in memory of record " + std::to_string(recNo));
        }
        std::vector<std::string>& values = reading.records.emplace_back(1, table.IsDeleted() ? "*" : " ");
        for (int f = 1; f <= table.FieldCount(); ++f) values.push_back(table.GetFieldStr(f));
    }
    FUZZ_CHECK(!table.GoTo(count + 1), "no record after the last");
    reading.indexData = table.IndexData();
    FUZZ_CHECK(table.Close(), "close");
    if (!readOnly) {
        if (idx)
            CheckIndexFile(table, *idx, dbftest::ReadBytes(folder.Host("T.idx")));
        else
            FUZZ_CHECK(!std::filesystem::exists(folder.Host("T.idx")), "an index file was made");
    }
    return reading;
}

// The files are exactly as the input gave them.
void CheckFilesUntouched(const std::string& dbf, const std::string* dbt, const std::string* idx, const char* how) {
    const auto& folder = fuzz::WorkFolder();
    FUZZ_CHECK(dbftest::ReadBytes(folder.Host("T.DBF")) == dbf, std::string(how) + " changed the data file");
    const auto check = [&](const char* name, const std::string* bytes) {
        const auto path = folder.Host(name);
        const bool same = std::filesystem::exists(path) == (bytes != nullptr) &&
                          (!bytes || dbftest::ReadBytes(path) == *bytes);
        FUZZ_CHECK(same, std::string(how) + " changed or made " + name);
    };
    check("T.DBT", dbt);
    check("T.idx", idx);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::string> parts = fuzz::SplitParts(data, size, 3);
    const std::string& dbf = parts[0];
    const std::string* dbt = parts.size() > 1 ? &parts[1] : nullptr;
    const std::string* idx = parts.size() > 2 ? &parts[2] : nullptr;
    const auto& folder = fuzz::WorkFolder();
    fuzz::PutFile(folder.Host("T.DBF"), &dbf);
    fuzz::PutFile(folder.Host("T.DBT"), dbt);
    fuzz::PutFile(folder.Host("T.idx"), idx);

    const Reading readOnly = Read(true, dbf, dbt, idx);
    CheckFilesUntouched(dbf, dbt, idx, "a read-only binding");
    const Reading reading = Read(false, dbf, dbt, idx);
    FUZZ_CHECK(readOnly == reading, "a read-only binding read the table otherwise");
    if (!reading.accepted) CheckFilesUntouched(dbf, dbt, idx, "a refused table");
    FUZZ_CHECK(dbftest::ReadBytes(folder.Host("T.DBF")) == dbf, "reading changed the data file");
    if (dbt) FUZZ_CHECK(dbftest::ReadBytes(folder.Host("T.DBT")) == *dbt, "reading changed the memo file");
    return 0;
}
