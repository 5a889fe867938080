#pragma once
// The common ground of the table tests: a temporary folder, the module settings
// at their defaults, and message boxes recorded instead of shown.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TableFiles.h"
#include "dbf/dbTable.h"
#include "platform/Encoding.h"
#include "platform/Ui.h"

namespace dbftest {

class TableTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetDbTableSettings();
        platform::ResetUi();
        platform::Ui().messageBox = [this](const std::string& text) { messages.push_back(text); };
        platform::Ui().errorBox = [this](const std::string& text) { errors.push_back(text); };
    }
    void TearDown() override {
        ResetDbTableSettings();
        platform::ResetUi();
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
