#include "ConvertFixture.h"

#include <QPushButton>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "RunCommand.h"
#include "app/RadioGroup.h"
#include "platform/Encoding.h"

namespace fs = std::filesystem;

void PrintTo(const DbfRecord& record, std::ostream* out) {
    *out << (record.deleted ? "deleted {" : "present {");
    for (const auto& [name, value] : record.fields) *out << name << "=" << value << "; ";
    *out << "}";
}

DbfRecord Present(std::map<std::string, std::string> fields) { return {false, std::move(fields)}; }
DbfRecord Deleted(std::map<std::string, std::string> fields) { return {true, std::move(fields)}; }

DbfRecord With(DbfRecord record, const std::map<std::string, std::string>& changes) {
    for (const auto& [name, value] : changes) record.fields[name] = value;
    return record;
}

void ConvertFixture::SetUp() {
    WindowFixture::SetUp();
    fs::create_directories(HostFile("DATA"));
    fs::create_directories(HostFile("STARA"));
    fs::copy(KONVERZE_DEFAULT_DIR, HostFile("DEFAULT"), fs::copy_options::recursive);
    const CommandResult written = RunCommand({OLD_FILES_WRITER, HostFile("STARA")});
    ASSERT_EQ(written.exitCode, 0) << written.output;
    Window().SetlblDataText(appDir + "STARA\\");
}

void ConvertFixture::Run(QCheckBox* TMainKonvDlg::*box, Way way, bool justData) {
    TMainKonvDlg& window = Window();
    for (QCheckBox* each : {window.adrChB, window.usrchb, window.uhrChb, window.HdrChb, window.HstchB,
                            window.hdrArcChb, window.HstArcCHB})
        each->setChecked(false);
    (window.*box)->setChecked(true);
    window.rgAkce->SetItemIndex(way);
    window.chbJustData->setChecked(justData);
    // Through the button, so that an exception meets the window's own handler.
    window.BtnAkce->click();
}

std::vector<DbfRecord> ConvertFixture::ReadTable(const std::string& table, bool raw) {
    std::vector<std::string> args{"/usr/bin/python3", DUMP_TABLE_PY, Target(table + ".DBF")};
    if (raw) args.push_back("raw");
    const CommandResult dump = RunCommand(args);
    EXPECT_EQ(dump.exitCode, 0) << dump.output;

    auto split = [](const std::string& line) {
        std::vector<std::string> items;
        std::size_t start = 0;
        for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
            items.push_back(line.substr(start, tab - start));
        items.push_back(line.substr(start));
        return items;
    };
    std::istringstream lines(dump.output);
    std::string line;
    std::vector<std::string> names;
    std::vector<DbfRecord> records;
    while (std::getline(lines, line)) {
        const auto items = split(line);
        if (items[0] == "FIELDS") {
            names.assign(items.begin() + 1, items.end());
            continue;
        }
        if (items.size() != names.size() + 1) {
            ADD_FAILURE() << "unexpected dbfread line: " << line;
            continue;
        }
        DbfRecord record;
        record.deleted = items[0] == "D";
        for (std::size_t i = 0; i < names.size(); ++i) record.fields[names[i]] = items[i + 1];
        records.push_back(record);
    }
    return records;
}

void ConvertFixture::PutIndex(const std::string& table, const std::string& key) const {
    std::ofstream out(Target(table + ".idx"), std::ios::binary);
    out << IndexHeader(key);
}

std::vector<std::string> ConvertFixture::TableLines() const {
    const auto lines = LogLines();
    if (lines.size() < 4) return {};
    return std::vector<std::string>(lines.begin() + 2, lines.end() - 2);
}

std::string ConvertFixture::CountLine(int count) {
    return count == 0 ? Cp(" - nebyl nalezen žádný záznam pro akci")
                      : Cp(" - provedeno pro ") + std::to_string(count) + Cp(" záznamů");
}
