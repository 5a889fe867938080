// The index files of the demo agenda: their 121-byte key header, keys that fit the
// template tables, and index files that belong to a table left alone.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/platform/TempFolder.h"
#include "dbf/dbTable.h"
#include "platform/Encoding.h"
#include "support/Text.h"
#include "templates/ReadTableDefs.h"
#include "templates/TemplateFiles.h"
#include "tools/AgendaIndexes.h"

namespace {

using testutil::TempFolder;

// Two keys cover both sides of the size limit: one shorter than the header, which has to be
// filled, and one longer, which has to be cut.
TEST(AgendaIndexes, HeaderIsTheKeyEndedAndFilledWithZeroBytes) {
    const std::string h = gendata::IndexHeader("POLOZKA,DATUM");
    ASSERT_EQ(h.size(), 121u);
    EXPECT_EQ(h.substr(0, 13), "POLOZKA,DATUM");
    // The header's 121 bytes less the 13 characters of this key leave 108, and the first of these
    // zero bytes is the one that ends the key.
    EXPECT_EQ(h.substr(13), std::string(108, '\0'));

    // Ten characters more than the header can hold: 120 of them stay, and the last byte, at
    // position 120, must still be the ending zero.
    const std::string cut = gendata::IndexHeader(std::string(130, 'K'));
    ASSERT_EQ(cut.size(), 121u);
    EXPECT_EQ(cut.substr(0, 120), std::string(120, 'K'));
    EXPECT_EQ(cut[120], '\0');
}

TEST(AgendaIndexes, EveryKeyItemNamesACharacterDateOrNumericFieldOfItsTemplate) {
    std::ifstream in(KONVERZE_TABLE_DEFS);
    ASSERT_TRUE(in) << KONVERZE_TABLE_DEFS;
    const auto tables = templates::ReadTableDefs(in, KONVERZE_TABLE_DEFS);
    for (const gendata::AgendaIndex& index : gendata::AgendaIndexes()) {
        const templates::TableDef* table = nullptr;
        // The pointer refers into tables, so that vector must stay alive and unchanged while table
        // is in use.
        for (const auto& t : tables)
            if (t.name == index.table) table = &t;
        ASSERT_NE(table, nullptr) << index.table;
        const int items = support::CountSep(index.key, ',');
        ASSERT_GT(items, 0) << index.table;
        // GetItem counts items from 1, so the loop runs up to and including items.
        for (int i = 1; i <= items; ++i) {
            const std::string item = support::GetItem(index.key, static_cast<std::uint8_t>(i), ',');
            bool found = false;
            // Both names are upper-cased, so letter case does not matter. A field with the right
            // name but another type leaves found false, and the item fails just like an unknown
            // name.
            for (const auto& f : table->fields)
                if (platform::UpperAscii(f.name) == platform::UpperAscii(item))
                    found = f.type == 'C' || f.type == 'D' || f.type == 'N';
            EXPECT_TRUE(found) << index.table << ": " << item;
        }
    }
}

// The table object, bound to a template table copied beside the index file, reads
// the key and finds a field for every item of it.
TEST(AgendaIndexes, TheTableObjectFindsTheKeyFieldsInTheTemplateTables) {
    TempFolder folder;
    // The index files must be written before the tables: once a table's data file is in the
    // folder, WriteAgendaIndex returns KeptBesideTable and writes nothing.
    for (const gendata::AgendaIndex& index : gendata::AgendaIndexes())
        ASSERT_EQ(gendata::WriteAgendaIndex(folder.Host(), index), gendata::IndexWrite::Written);
    std::ifstream in(KONVERZE_TABLE_DEFS);
    templates::WriteTemplateFiles(templates::ReadTableDefs(in, KONVERZE_TABLE_DEFS), folder.Host(), {});

    for (const gendata::AgendaIndex& index : gendata::AgendaIndexes()) {
        dbTable table;
        ASSERT_TRUE(table.Init(folder.Win(index.table + ".DBF"), false)) << index.table;
        EXPECT_TRUE(table.HasIndex()) << index.table;
        EXPECT_EQ(table.KeyExpr(), index.key);
        EXPECT_EQ(table.KeyFields().Count, support::CountSep(index.key, ',')) << index.table;
        // A key is one byte longer than its fields together, so the sum starts at 1; fields of 10
        // and 8 bytes would give 19.
        int keyBytes = 1;
        // FieldNos holds field numbers counted from 1, while Fields() is indexed from 0, hence the
        // subtraction.
        for (int i = 0; i < table.KeyFields().Count; ++i)
            keyBytes += table.Fields()[static_cast<std::size_t>(table.KeyFields().FieldNos[static_cast<std::size_t>(i)] - 1)].length;
        EXPECT_EQ(table.KeyLength(), keyBytes) << index.table;
    }
}

TEST(AgendaIndexes, WrittenWhereTheTableIsMissingKeptWhereItExists) {
    TempFolder folder;
    // The text after the 121-byte header stands for existing entries, so a rewritten index can be
    // told from a kept one by its content.
    const std::string withEntries = gendata::IndexHeader("FIRMA") + " NOVAK1         *DVORAK2        ";
    folder.Write("ADRESY.idx", withEntries);
    folder.Write("adresy.dbf", "a converted table");  // found whatever its letter case
    folder.Write("EVIDENCE.idx", withEntries);        // left over: its table is gone

    for (const gendata::AgendaIndex& index : gendata::AgendaIndexes()) {
        const gendata::IndexWrite result = gendata::WriteAgendaIndex(folder.Host(), index);
        if (index.table == "ADRESY") {
            EXPECT_EQ(result, gendata::IndexWrite::KeptBesideTable);
            EXPECT_EQ(folder.Read("ADRESY.idx"), withEntries);
        } else {
            EXPECT_EQ(result, gendata::IndexWrite::Written) << index.table;
            // The whole file is compared, so entries surviving from a leftover index would show as
            // extra bytes after the header.
            EXPECT_EQ(folder.Read(index.table + ".idx"), gendata::IndexHeader(index.key)) << index.table;
        }
    }
    EXPECT_EQ(folder.Read("adresy.dbf"), "a converted table");
}

TEST(AgendaIndexes, UnwritableFolderIsReportedAsAFailure) {
    TempFolder folder;
    const gendata::AgendaIndex index{"POHYBY", "POLOZKA"};
    // The test never creates this subfolder, so the index file has no folder to go into.
    EXPECT_EQ(gendata::WriteAgendaIndex(folder.Host("missing"), index), gendata::IndexWrite::Failed);
}

} // namespace
