#pragma once
// A window whose agenda is a fresh temporary folder: the built templates in
// DEFAULT\, an empty target folder DATA\, and the old files written by the Free
// Pascal writer in STARA\ (the folder lblData names). The produced tables are
// read back with Debian's dbfread.
#include <QCheckBox>
#include <map>
#include <string>
#include <vector>

#include "WindowFixture.h"
#include "tools/AgendaIndexes.h"

// The bytes of an index file with only the key expression: 121 bytes.
using gendata::IndexHeader;

// One record as dbfread gives it: values by field name, texts in UTF-8.
struct DbfRecord {
    bool deleted = false;
    std::map<std::string, std::string> fields;
    bool operator==(const DbfRecord&) const = default;
};
void PrintTo(const DbfRecord& record, std::ostream* out);

class ConvertFixture : public WindowFixture {
protected:
    void SetUp() override;

    enum Way { Overwrite = 0, Append = 1 };
    // Ticks the one table, chooses the way and the option and presses Spustit.
    void Run(QCheckBox* TMainKonvDlg::*box, Way way, bool justData);

    // Present records first, then deleted ones, each in file order (dbfread's view).
    std::vector<DbfRecord> ReadTable(const std::string& table, bool raw = false);
    // Host path of a file in the target folder.
    std::string Target(const std::string& name) const { return HostFile("DATA/" + name); }
    // Windows path of the same file, as the program names it.
    std::string TargetWin(const std::string& name) const { return appDir + "DATA\\" + name; }
    std::string Old(const std::string& name) const { return HostFile("STARA/" + name); }

    // An index file with only the key expression, as the demo agenda has them.
    void PutIndex(const std::string& table, const std::string& key) const;

    // The lines a run of one table writes between the header and the footer.
    std::vector<std::string> TableLines() const;
    static std::string CountLine(int count);
};

// A record of expected values; texts in UTF-8, as dbfread shows them.
DbfRecord Present(std::map<std::string, std::string> fields);
DbfRecord Deleted(std::map<std::string, std::string> fields);
// The same record with some values changed.
DbfRecord With(DbfRecord record, const std::map<std::string, std::string>& changes);
