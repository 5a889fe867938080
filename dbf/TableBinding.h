#pragma once
// What Init binds a table to: the data file's path, the table's three files, the
// structure that the data file's header declares, and how the files are open.
// Opening, closing and reading the header work on this alone (dbTableOpen.cpp).
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "dbf/FieldDesc.h"
#include "dbf/FileMarks.h"
#include "dbf/FormatLimits.h"
#include "dbf/TableFile.h"
#include "dbf/TableHeader.h"
#include "platform/Result.h"

// Field type codes.
enum FieldTypeCode { ftOther = 0, ftCharacter = 1, ftDate = 2, ftNumeric = 3, ftLogical = 4, ftMemo = 5 };

namespace dbf {

// The structure of a table as its data file's header gives it.
struct TableLayout {
    TableHeader header{};
    std::array<FieldDesc, MaxFields> fields{};  // field i is fields[i - 1]
    std::int32_t fieldCount = 0;

    bool Names(int fieldNo) const { return fieldNo >= 1 && fieldNo <= fieldCount; }
    // Field `fieldNo`, which Names.
    const FieldDesc& Field(int fieldNo) const { return fields[static_cast<std::size_t>(fieldNo - 1)]; }
    // The first field of the name, the letters a to z taken as capitals; 0 for none.
    int FieldNo(const std::string& name) const;
    // The type code of field `fieldNo`, which Names.
    int TypeCode(int fieldNo) const;
};

class TableBinding {
public:
    // Where a failure of an opening or a header read is reported, by the name of
    // the operation (the table's ReportError).
    using Report = std::function<void(const std::string& operation)>;

    // Bound anew to the path (cut to `maxLength`): closed, shared, not yet valid.
    void Start(const std::string& path, std::size_t maxLength);
    void SetValid(bool valid) { valid_ = valid; }
    void SetOpenMode(std::uint16_t openMode) { openMode_ = openMode; }
    void SetReadOnlyBinding(bool readOnly) { readOnlyBinding_ = readOnly; }

    // Opens the data file, for reading and writing unless the binding is read
    // only, and the memo file where the header asks for one and the index file
    // (made empty where it is missing) when `indexFileName` is not empty. When one
    // of them cannot be had for writing, all of them are opened for reading; the
    // data file decides: without it, or with a header the table cannot hold, the
    // table stays closed and this fails.
    platform::Result Open(const std::string& indexFileName, const Report& report);
    // Reads the header and the field descriptors of the open data file.
    platform::Result ReadHeader(const Report& report);
    // Closing is in two steps, the data and memo files first: the progress
    // indicator is set back between them.
    platform::Result CloseDataAndMemo();
    platform::Result CloseIndex();
    // Waits for the flushes beside the writes of every file; the first that failed.
    platform::Result SettleFlushes();

    const std::string& FileName() const { return fileName_; }
    // The memo file beside the data file.
    std::string MemoFileName() const;
    std::uint16_t OpenMode() const { return openMode_; }
    bool IsOpen() const { return isOpen_; }
    bool Valid() const { return valid_; }
    bool ReadOnly() const { return readOnly_; }
    const platform::Result& OpenedReadOnlyBecause() const { return openedReadOnlyBecause_; }
    const platform::Result& OpenedWithoutBecause() const { return openedWithoutBecause_; }

    const TableLayout& Layout() const { return layout_; }
    // The header's record count and date change as records are written.
    TableHeader& Header() { return layout_.header; }
    const TableHeader& Header() const { return layout_.header; }

    TableFile& Data() { return data_; }
    TableFile& Memo() { return memo_; }
    TableFile& Index() { return index_; }
    const TableFile& Data() const { return data_; }
    const TableFile& Memo() const { return memo_; }
    const TableFile& Index() const { return index_; }

private:
    std::string fileName_;  // at most the table's longest path
    std::uint16_t openMode_ = SharedOpenMode;
    bool isOpen_ = false;
    bool valid_ = false;
    bool readOnly_ = false;
    // Set before Init: the files are opened for reading only, even when they could
    // be written (a check or a trial run, which must change nothing).
    bool readOnlyBinding_ = false;
    // Why the last Open gave read-only access to a table that was to be written:
    // the opening for writing that failed.
    platform::Result openedReadOnlyBecause_;
    // Why the last Open left the memo or the index file closed, the table open
    // read-only without it: the opening for reading that failed.
    platform::Result openedWithoutBecause_;
    TableLayout layout_;
    TableFile data_;
    TableFile memo_;
    TableFile index_;
};

}  // namespace dbf
