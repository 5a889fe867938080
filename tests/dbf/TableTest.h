#pragma once
// The common ground of the table tests: a temporary folder, and the tables'
// messages and error boxes recorded instead of shown.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TableFiles.h"
#include "dbf/dbTable.h"
#include "platform/Encoding.h"

namespace dbftest {

// Header and record length from a data file's header.
struct DbfLayout {
    std::size_t headerLength = 0;
    std::size_t recordLength = 0;
};
inline DbfLayout LayoutOf(const std::string& dbf) {
    auto u16 = [&](std::size_t at) {
        return static_cast<std::size_t>(static_cast<unsigned char>(dbf[at]) | static_cast<unsigned char>(dbf[at + 1]) << 8);
    };
    return dbf.size() < 32 ? DbfLayout{} : DbfLayout{u16(8), u16(10)};
}

// A data file whose header counts exactly its whole records (an end byte may follow
// them), so that readers trusting the count and readers trusting the size see the
// same table.
inline ::testing::AssertionResult CountAndSizeAgree(const std::string& dbf) {
    if (dbf.size() < 32) return ::testing::AssertionFailure() << "no header";
    const auto [headerLength, recordLength] = LayoutOf(dbf);
    if (dbf.size() < headerLength || recordLength == 0) return ::testing::AssertionFailure() << "cut into the header";
    const std::size_t body = dbf.size() - headerLength;
    const auto count = static_cast<std::size_t>(GetLe32(dbf, 4));
    if (body / recordLength != count || body % recordLength > 1)
        return ::testing::AssertionFailure() << "the header counts " << count << " records, the file holds "
                                             << body / recordLength << " and " << body % recordLength << " bytes";
    return ::testing::AssertionSuccess();
}

class TableTest : public ::testing::Test {
protected:
    // The table's messages go to `messages`, its error boxes to `errors`.
    void Listen(dbTable& table) {
        table.SetShowMessage([this](const std::string& text) { messages.push_back(text); });
        table.SetShowError([this](const std::string& text) { errors.push_back(text); });
    }

    // Writes a data file and gives its Windows path.
    std::string MakeTable(const std::string& name, std::uint8_t version, const std::vector<FieldSpec>& fields,
                          const std::vector<std::string>& records = {}) {
        WriteBytes(folder.Host(name), TableImage(version, fields, records));
        return folder.Win(name);
    }
    std::string Bytes(const std::string& name) const { return ReadBytes(folder.Host(name)); }

    static std::string Cp(const char* utf8) { return platform::Cp1250FromUtf8(utf8); }

    TempFolder folder;
    std::vector<std::string> messages;
    std::vector<std::string> errors;
};

}  // namespace dbftest
