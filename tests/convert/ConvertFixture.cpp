/*
 * Builds an agenda in a temporary folder, runs the converter on it and turns what comes out into
 * values a test can compare. SetUp lays out the folders first; Run then converts one table, with
 * its log going to import.log and its boxes to the UI hooks. ReadTable reads a table back through
 * an external script, while TableFiles and IndexOfRecords work on the raw bytes. The log helpers
 * build expected lines in Windows-1250 to compare with those cut out of the log.
 */
#include "ConvertFixture.h"

#include <exception>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "RunCommand.h"
#include "convert/ConvertTexts.h"
#include "convert/Run.h"
#include "convert/TrialRun.h"
#include "platform/Path.h"
#include "platform/Ui.h"
#include "support/Files.h"
#include "tests/common/LogLines.h"

namespace fs = std::filesystem;

// GoogleTest finds this by argument lookup when it prints a failed comparison. The fields come out
// in name order, as the map keeps them, not in table order.
void PrintTo(const DbfRecord& record, std::ostream* out) {
    *out << (record.deleted ? "deleted {" : "present {");
    for (const auto& [name, value] : record.fields) *out << name << "=" << value << "; ";
    *out << "}";
}

DbfRecord Present(std::map<std::string, std::string> fields) { return {false, std::move(fields)}; }
DbfRecord Deleted(std::map<std::string, std::string> fields) { return {true, std::move(fields)}; }

// The record is taken by value, so a shared base record stays as it was. A name that the record
// lacks is added, so a misspelt field makes a later comparison fail.
DbfRecord With(DbfRecord record, const std::map<std::string, std::string>& changes) {
    for (const auto& [name, value] : changes) record.fields[name] = value;
    return record;
}

void RecordingReporter::ShowState(const std::string& line) {
    // Without a log path (a reporter that only counts) nothing is written.
    if (!logPath_.empty()) {
        EXPECT_TRUE(support::AppendLine(line, logPath_));
    }
}

// Goes through the UI hook, so the text lands in the `messages` of the UiRecorder that is alive.
void RecordingReporter::ShowMessage(const std::string& text) { platform::Ui().messageBox(text); }

void RecordingReporter::Beep() { platform::Ui().beep(); }

void RecordingReporter::Progress(std::int32_t done, std::int32_t total) {
    progress.emplace_back(done, total);
    if (onProgress) onProgress(done, total);
}

bool RecordingReporter::StopRequested() {
    // Counted before the callback, which therefore sees 1 for the first question. With stopAt 4
    // the first three questions get no, the fourth and later ones yes; the callback may still
    // change stopAt for the question at hand.
    ++stopQuestions;
    if (onStopQuestion) onStopQuestion(stopQuestions);
    return stopAt > 0 && stopQuestions >= stopAt;
}

void ConvertFixture::SetUp() {
    appDir = folder_.Win("");
    // The run writes its log; the reporter only takes the rest.
    reporter = RecordingReporter("");
    fs::create_directories(HostFile("DATA"));
    fs::create_directories(HostFile("STARA"));
    fs::copy(KONVERZE_DEFAULT_DIR, HostFile("DEFAULT"), fs::copy_options::recursive);
    const CommandResult written = RunCommand({OLD_FILES_WRITER, HostFile("STARA")});
    // A fatal failure here keeps the test body from running without its old files.
    ASSERT_EQ(written.exitCode, 0) << written.output;
}

std::string ConvertFixture::TargetShown(const std::string& name) const { return platform::ShownPath(TargetWin(name)); }

convert::Job ConvertFixture::MakeJob(Way way, bool justData) const {
    convert::Job job;
    job.TargetDir = appDir + "DATA\\";
    job.TemplateDir = appDir + "DEFAULT\\";
    job.SourceDir = appDir + "STARA\\";
    job.overwrite = way == Overwrite;
    job.leaveOutDeleted = justData;
    job.payMethods = convert::DefaultPayMethods();
    // Read at each call, so a test can change appendAgain between two runs.
    job.appendAgain = appendAgain;
    return job;
}

bool ConvertFixture::Run(convert::TableId table, Way way, bool justData) {
    // Just these two start afresh. stopQuestions, stopAt and the recorded boxes carry over from
    // run to run, so a test that counts them resets them itself.
    reporter.finished.clear();
    reporter.progress.clear();
    try {
        return convert::Run(MakeJob(way, justData), {table}, appDir + "import.log", reporter);
    } catch (const std::exception& error) {
        platform::Ui().errorBox(error.what());
    }
    // Reached after an exception alone; the false then looks like that of a run that did not
    // finish, and `errors` tells them apart.
    return false;
}

std::vector<DbfRecord> ConvertFixture::ReadTable(const std::string& table, bool raw) {
    std::vector<std::string> args{"/usr/bin/python3", DUMP_TABLE_PY, Target(table + ".DBF")};
    if (raw) args.push_back("raw");
    const CommandResult dump = RunCommand(args);
    // Not an ASSERT, which needs a function returning void; whatever was printed is still parsed.
    EXPECT_EQ(dump.exitCode, 0) << dump.output;

    std::istringstream lines(dump.output);
    std::string line;
    std::vector<std::string> names;
    std::vector<DbfRecord> records;
    while (std::getline(lines, line)) {
        const auto items = SplitTabs(line);
        if (items[0] == "FIELDS") {
            names.assign(items.begin() + 1, items.end());
            continue;
        }
        // A record line is a mark and then one value per field: with three names, four items.
        // Another count is reported and skipped, as the loop below would pair values with the
        // wrong names or read past the end.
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

std::set<std::string> ConvertFixture::LeftInBackupFolder() const {
    std::set<std::string> names;
    // Without this the directory iterator would throw when no run has made the folder.
    if (!fs::exists(Target("ZALOHA"))) return names;
    for (const auto& entry : fs::directory_iterator(Target("ZALOHA")))
        if (entry.path().filename() != "PREVODY.txt" && !RunsProtocolOnly(entry.path()))
            names.insert(entry.path().filename().string());
    return names;
}

bool ConvertFixture::RunsProtocolOnly(const fs::path& path) {
    if (path.filename() == "PROTOKOL.html") return true;
    // The protocol exists and the folder has exactly one entry, so that entry is the protocol.
    return fs::is_directory(path) && fs::exists(path / "PROTOKOL.html") &&
           std::distance(fs::directory_iterator(path), fs::directory_iterator()) == 1;
}

std::map<std::string, std::string> ConvertFixture::TableFiles(const std::string& table) const {
    std::map<std::string, std::string> files;
    for (const char* extension : {".DBF", ".DBT", ".idx"}) {
        const std::string name = table + extension;
        // An empty file gives an empty string, so it stays distinct from a file that does not
        // exist.
        files[name] = fs::exists(Target(name)) ? ReadHostFile("DATA/" + name) : "absent";
    }
    return files;
}

void ConvertFixture::PutIndex(const std::string& table, const std::string& key) const {
    // Opening truncates, so an index already there is replaced. Binary mode keeps the header's
    // bytes unchanged on Windows.
    std::ofstream out(Target(table + ".idx"), std::ios::binary);
    out << gendata::IndexHeader(key);
}

std::string ConvertFixture::IndexOfRecords(const std::string& table, const std::string& header,
                                           const std::vector<std::string>& keyFields) const {
    const std::string dbf = ReadHostFile("DATA/" + table + ".DBF");
    // Reads a little-endian 16-bit number: bytes 0x2C 0x01 give 44 + 256 = 300. The casts keep
    // bytes above 127 from being sign-extended, and at() throws if the file is too short.
    auto word = [&](std::size_t at) {
        return static_cast<std::size_t>(static_cast<unsigned char>(dbf.at(at)) |
                                        static_cast<unsigned char>(dbf.at(at + 1)) << 8);
    };
    // The record count has 32 bits, put together from its low and high words.
    const std::size_t count = word(4) | word(6) << 16;
    const std::size_t headerLength = word(8);
    const std::size_t recordLength = word(10);
    // Field descriptors of 32 bytes from byte 32 up to the 0x0D that ends them.
    std::map<std::string, std::pair<std::size_t, std::size_t>> places;
    // Byte 0 of a record is its deletion mark, so the first field starts at 1; if it is 15 bytes
    // long, the next starts at 16.
    std::size_t position = 1;
    for (std::size_t at = 32; dbf.at(at) != '\r'; at += 32) {
        const std::string name = dbf.substr(at, dbf.find('\0', at) - at);
        const std::size_t length = static_cast<unsigned char>(dbf.at(at + 16));
        places[name] = {position, length};
        position += length;
    }
    std::string index = header;
    for (std::size_t i = 0; i < count; ++i) {
        // With a header of 97 bytes and records of 20, record 2 starts at 97 + 2 * 20 = 137.
        const std::string record = dbf.substr(headerLength + i * recordLength, recordLength);
        index += record[0] == '*' ? '*' : ' ';
        // The bytes are taken with their padding, in the order of keyFields rather than of the
        // table. A name the table lacks makes at() throw.
        for (const std::string& name : keyFields) index += record.substr(places.at(name).first, places.at(name).second);
    }
    return index;
}

std::string ConvertFixture::MovedAside() const {
    // With an error code, a missing ZALOHA gives an empty loop instead of an exception.
    std::error_code missing;
    for (const auto& run : std::filesystem::directory_iterator(Target("ZALOHA"), missing))
        if (std::filesystem::is_directory(run.path() / "pred-vracenim"))
            return Cp("; soubory, které vrácení nahradilo, jsou v ZALOHA\\") + run.path().filename().string() +
                   "\\pred-vracenim\\";
    return {};
}

TrialLines TrialOf(const convert::Job& job, const std::set<convert::TableId>& tables) {
    struct Lines : convert::Reporter {
        std::vector<std::string> lines;
        void ShowState(const std::string& line) override { lines.push_back(line); }
        void ShowMessage(const std::string&) override {}
        void Beep() override {}
    } trial;
    // Run before the result is built: a braced list is evaluated left to right, so a call inside
    // it would come after the lines had been moved out.
    const bool complete = convert::TrialRun(job, tables, trial);
    return {std::move(trial.lines), complete};
}

std::vector<std::string> ConvertFixture::LogLines() const { return SplitLogLines(folder_.Read("import.log")); }

std::vector<std::string> ConvertFixture::TableLines() const {
    const auto lines = LogLines();
    // The first two and last two lines belong to the run. With fewer than four in all, the range
    // below would end before it begins; with six, it gives the third and fourth.
    if (lines.size() < 4) return {};
    // The lines that name the run's protocol are the run's, not a table's.
    return WithoutProtocolLines(std::vector<std::string>(lines.begin() + 2, lines.end() - 2));
}

// No records has a sentence of its own; it is not the usual line with a 0.
std::string ConvertFixture::CountLine(int count) {
    return count == 0 ? Cp(" - nebyl nalezen žádný záznam pro akci")
                      : Cp(" - provedeno pro ") + std::to_string(count) + Cp(" záznamů");
}

std::vector<std::string> ConvertFixture::DoneLines(int count, int oldRecords, const std::string& leftOut,
                                                   int mended) {
    // leftOut is converted here, so callers pass it in UTF-8; text already in Windows-1250 would
    // be converted twice.
    std::vector<std::string> lines{CountLine(count),
                                   Cp(" - ve starém souboru ") + std::to_string(oldRecords) + Cp(" záznamů: ") +
                                       Cp(leftOut.empty() ? "žádný nevynechán" : leftOut.c_str())};
    if (mended > 0)
        lines.push_back(Cp(" - hodnoty, které se nevešly do svých polí a uložily se jako * nebo s méně desetinnými "
                           "místy: ") +
                        std::to_string(mended));
    // The check repeats the count of converted records, not oldRecords, which also takes in those
    // left out.
    lines.push_back(Cp(" - kontrola: ") + std::to_string(count) + Cp(" záznamů přečteno zpět a shoduje se"));
    return lines;
}

std::vector<std::string> ConvertFixture::Converted(const std::string& underWay, int count, int oldRecords,
                                                   const std::string& leftOut, int mended) {
    // underWay goes in as it is, so unlike leftOut it must already be in Windows-1250.
    std::vector<std::string> lines{underWay};
    for (std::string& line : DoneLines(count, oldRecords, leftOut, mended)) lines.push_back(std::move(line));
    return lines;
}
