#pragma once
// An agenda in a fresh temporary folder, converted through the core as the window
// and the command line ask for it: the built templates in DEFAULT\, an empty
// target folder DATA\, and the old files written by the Free Pascal writer in
// STARA\. The produced tables are read back with Debian's dbfread.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "convert/Job.h"
#include "convert/Reporter.h"
#include "convert/Tables.h"
#include "tests/common/UiRecorder.h"
#include "tests/platform/TempFolder.h"
#include "tools/AgendaIndexes.h"

// One record as dbfread gives it: values by field name, texts in UTF-8.
struct DbfRecord {
    bool deleted = false;
    std::map<std::string, std::string> fields;
    bool operator==(const DbfRecord&) const = default;
};
void PrintTo(const DbfRecord& record, std::ostream* out);

// What a run reported, besides the log: the tables it finished, the progress, and
// how often it asked whether to stop.
class RecordingReporter : public convert::Reporter {
public:
    explicit RecordingReporter(std::string logPath) : logPath_(std::move(logPath)) {}
    void ShowState(const std::string& line) override;
    // Recorded with the boxes, as the window shows them.
    void ShowMessage(const std::string& text) override;
    void Beep() override;
    void Progress(std::int32_t done, std::int32_t total) override;
    bool StopRequested() override;
    void TableFinished(convert::TableId table) override { finished.insert(table); }
    convert::AddAgain AskAddAgain(const std::string& tables) override {
        addAgainQuestions.push_back(tables);
        return addAgainAnswer;
    }

    std::set<convert::TableId> finished;
    std::vector<std::pair<std::int32_t, std::int32_t>> progress;
    int stopQuestions = 0;
    // Called at every stop question, before it is answered, and at every progress report.
    std::function<void(int question)> onStopQuestion;
    std::function<void(std::int32_t done, std::int32_t total)> onProgress;
    // Answers yes from this question on (counting from 1); 0 never.
    int stopAt = 0;
    // Whether to add again records that the history shows in their tables, and
    // the tables each question named.
    convert::AddAgain addAgainAnswer = convert::AddAgain::OthersOnly;
    std::vector<std::string> addAgainQuestions;

private:
    std::string logPath_;
};

class ConvertFixture : public ::testing::Test, public UiRecorder {
public:
    enum Way { Overwrite = 0, Append = 1 };

protected:
    void SetUp() override;

    // Converts the one table with the way and the option as a run does; an
    // exception that ends the run is recorded in `errors`, as the window shows it.
    bool Run(convert::TableId table, Way way, bool justData);
    convert::Job MakeJob(Way way, bool justData) const;

    // Present records first, then deleted ones, each in file order (dbfread's view).
    std::vector<DbfRecord> ReadTable(const std::string& table, bool raw = false);
    // Host path of a file in the agenda's folder (and of one in the target folder).
    std::string HostFile(const std::string& name) const { return folder_.Host(name).string(); }
    std::string Target(const std::string& name) const { return HostFile("DATA/" + name); }
    std::string ReadHostFile(const std::string& name) const { return folder_.Read(name); }
    // Windows path of the same file, as the program names it.
    std::string TargetWin(const std::string& name) const { return appDir + "DATA\\" + name; }
    // The same as a box names it on this host.
    std::string TargetShown(const std::string& name) const;
    std::string Old(const std::string& name) const { return HostFile("STARA/" + name); }
    // A folder inside the agenda's whose Windows form, ending in a backslash, is that
    // long: that form.
    std::string FolderOfLength(std::size_t length) const {
        return folder_.Win(folder_.MakeFolderOfLength(length)) + "\\";
    }

    // What a put-back adds to its log line when it moved the files it replaced into
    // the backup: "; soubory, které vrácení nahradilo, jsou v ZALOHA\<run>\pred-vracenim\"
    // for the backup folder that has them; empty when none has.
    std::string MovedAside() const;
    // What DATA\ZALOHA holds besides the agenda's history and the runs' protocols:
    // backups, the lock.
    std::set<std::string> LeftInBackupFolder() const;
    // Whether the path is a run's transfer protocol, or a run's folder that holds
    // nothing else: what a run leaves that changed no table.
    static bool RunsProtocolOnly(const std::filesystem::path& path);

    // The table's three files as bytes, "absent" for one that does not exist.
    std::map<std::string, std::string> TableFiles(const std::string& table) const;

    // An index file with only the key expression, as the demo agenda has them.
    void PutIndex(const std::string& table, const std::string& key) const;

    // What the table's index file holds after a run kept it up with the key fields
    // named: the 121 bytes of `header`, then one entry per record of the table's
    // data file in file order (its deletion mark and the named fields' bytes as the
    // file holds them), worked out from the data file's own bytes.
    std::string IndexOfRecords(const std::string& table, const std::string& header,
                               const std::vector<std::string>& keyFields) const;

    std::vector<std::string> LogLines() const;
    // The lines a run of one table writes between the header and the footer, without
    // those that name the run's transfer protocol.
    std::vector<std::string> TableLines() const;
    static std::string CountLine(int count);
    // The lines that follow a converted table's under-way line: the count, the
    // account of the old file's records (leftOut the parts after the colon, UTF-8;
    // empty when none was left out), the values that did not fit their fields when
    // there were any, and the check.
    static std::vector<std::string> DoneLines(int count, int oldRecords, const std::string& leftOut = "",
                                              int mended = 0);
    // The under-way line followed by those.
    static std::vector<std::string> Converted(const std::string& underWay, int count, int oldRecords,
                                              const std::string& leftOut = "", int mended = 0);

    std::string appDir;  // Windows form of the folder, ending in a backslash
    RecordingReporter reporter{""};
    // An append adds again what the agenda's history shows in the table already,
    // as --znovu does: the tests of the converters append one old file many times.
    bool appendAgain = true;

private:
    testutil::TempFolder folder_;
};

// The lines that a trial run of the tables reports, and whether it said that
// every table would convert.
struct TrialLines {
    std::vector<std::string> lines;
    bool complete = false;
};
TrialLines TrialOf(const convert::Job& job, const std::set<convert::TableId>& tables);

// A record of expected values; texts in UTF-8, as dbfread shows them.
DbfRecord Present(std::map<std::string, std::string> fields);
DbfRecord Deleted(std::map<std::string, std::string> fields);
// The same record with some values changed.
DbfRecord With(DbfRecord record, const std::map<std::string, std::string>& changes);
