// Throughput of the real converters on large generated old files, measured in the
// same run against two loops over the same records. Run by hand:
//
//   konverze_bench [--history N] [--nadresy N] [--folder DIR] [--keep]
//
// It converts HISTORY.DTA (default 1,000,000 records) into POHYBY and NADRESY.DTA
// (default 200,000) into ADRESY with its memo and index files through the
// conversion core, and prints for each: records per second, its time divided by
// loop (i)'s (the faithful per-record calls of record-by-record writing: size,
// blank record with its end byte, header, read back, record, header, memo writes)
// and by loop (ii)'s (one positioned write per record), and the peak resident
// memory. Then it converts the demo-size agenda as the window does and shows
// apart how much of that run is the 200 ms pauses that let a person read each
// line. Each converter also runs without the read-back check of what it wrote, and
// the ratio of the two times is its cost. Each is also measured against the
// durable floor: the old file read and the converted table's bytes written in
// 256 KiB blocks and flushed once. --folder puts the work in DIR (e.g. /dev/shm
// for tmpfs).
#include <algorithm>
#include <chrono>
#include <functional>
#include <set>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "bench/FloorLoop.h"
#include "bench/PeakMemory.h"
#include "convert/BlankText.h"
#include "convert/ConvertTexts.h"
#include "convert/Converters.h"
#include "convert/Run.h"
#include "convert/Tables.h"
#include "dbf/dbTable.h"
#include "legacy/Table.h"
#include "support/Files.h"
#include "support/Timing.h"
#include "dbf/TableHeader.h"
#include "legacy/layouts/History.h"
#include "legacy/layouts/Nadresy.h"
#include "platform/Path.h"
#include "platform/Ui.h"
#include "tools/AgendaIndexes.h"
#include "tools/OldFiles.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

struct Options {
    std::int64_t history = 1000000;
    std::int64_t nadresy = 200000;
    std::string folder;  // empty: the system's temporary folder
    bool keep = false;
};

bool ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--keep") {
            options.keep = true;
        } else if (arg == "--folder" && i + 1 < argc) {
            options.folder = argv[++i];
        } else if ((arg == "--history" || arg == "--nadresy") && i + 1 < argc) {
            (arg == "--history" ? options.history : options.nadresy) = std::atoll(argv[++i]);
        } else {
            return false;
        }
    }
    return options.history >= 0 && options.nadresy >= 0;
}

void Silence() {
    auto& ui = platform::Ui();
    ui.messageBox = [](const std::string& text) { std::cerr << "message: " << text << "\n"; };
    ui.warningBox = [](const std::string& text, const std::string&) { std::cerr << "warning: " << text << "\n"; };
    ui.errorBox = [](const std::string& text) { std::cerr << "error: " << text << "\n"; };
    ui.beep = [] {};
    ui.startProgram = [](const std::string&) { return true; };
}

bool Generate(const fs::path& folder, const Options& options) {
    gendata::World world;
    world.counts.history = options.history;
    world.counts.nadresy = options.nadresy;
    for (const auto& file : gendata::OldFiles(world)) {
        if (file.count == 0) continue;
        std::string error;
        if (!gendata::WriteOldFile(folder, file, error)) {
            std::cerr << error << "\n";
            return false;
        }
    }
    return true;
}

std::int32_t RecordLength(const fs::path& table) {
    std::ifstream in(table, std::ios::binary);
    TableHeader header{};
    in.read(reinterpret_cast<char*>(&header), sizeof header);
    return header.RecordLength();
}

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// The memo texts an address brings: the address, the contact list, the note.
int AddressMemoTexts(const std::uint8_t* record) {
    using Old = legacy::layouts::Nadresy;
    using legacy::layouts::Get;
    bool contacts = false;
    for (const auto& contact : Old::SpojContacts) contacts = contacts || !convert::IsBlank(Get(record, contact.slot));
    return int{!convert::IsBlank(Get(record, Old::FADR))} + int{contacts} + int{!convert::IsBlank(Get(record, Old::POZN))};
}

// Seconds the work took and the peak resident memory while it ran.
struct Timing {
    double seconds = 0;
    long long peakKiB = 0;
};

template <typename Work>
Timing Measure(Work&& work) {
    bench::ResetPeakMemory();
    const auto start = Clock::now();
    work();
    return {Seconds(Clock::now() - start), static_cast<long long>(bench::PeakMemoryKiB())};
}

// One converter beside the two loops over the same old file.
void Report(const char* name, std::int64_t records, const Timing& converter, const Timing& faithful,
            const Timing& oneWrite) {
    std::printf("%-36s %9lld records %8.2f s %10.0f rec/s  %5.2f x loop (i)  %5.2f x loop (ii)  peak %7lld KiB\n",
                name, static_cast<long long>(records), converter.seconds,
                converter.seconds > 0 ? static_cast<double>(records) / converter.seconds : 0.0,
                converter.seconds / faithful.seconds, converter.seconds / oneWrite.seconds, converter.peakKiB);
    std::printf("  loop (i) faithful per-record calls %8.2f s;  loop (ii) one write per record %8.2f s\n",
                faithful.seconds, oneWrite.seconds);
}

// Writes the report lines into the log; with a pause it is the window's
// ShowState, whose pauses are counted.
class LogReporter : public convert::Reporter {
public:
    LogReporter(std::string logPath, std::int32_t pauseMs) : logPath_(std::move(logPath)), pauseMs_(pauseMs) {}
    void ShowState(std::int32_t count, const std::string& text) override {
        // As the window's log: a line that cannot be written is lost, the run goes on.
        (void)support::AppendLine(convert::StateLine(count, text), logPath_);
        if (pauseMs_ <= 0) return;
        const auto start = Clock::now();
        support::Delay(pauseMs_);
        paused += Seconds(Clock::now() - start);
    }
    void ShowMessage(const std::string& text) override { std::fprintf(stderr, "%s\n", text.c_str()); }
    void Beep() override { platform::Ui().beep(); }
    double paused = 0;

private:
    std::string logPath_;
    std::int32_t pauseMs_;
};

// The demo agenda, every table, as the window converts it: its whole time and the
// part of it spent in the 200 ms pauses (after each log line and template copy).
void DemoRun(const fs::path& folder) {
    const fs::path demo = folder / "DEMO";
    fs::create_directories(demo / "DATA");
    gendata::World world;
    for (const auto& file : gendata::OldFiles(world)) {
        std::string error;
        gendata::WriteOldFile(demo / "DATA", file, error);
    }
    for (const auto& index : gendata::AgendaIndexes()) gendata::WriteAgendaIndex(demo / "DATA", index);
    fs::copy(KONVERZE_DEFAULT_DIR, demo / "DEFAULT", fs::copy_options::recursive);
    const std::string win = platform::WindowsPathFromHost(demo.string() + "/");
    convert::Job job;
    job.TargetDir = win + "DATA\\";
    job.TemplateDir = win + "DEFAULT\\";
    job.SourceDir = job.TargetDir;
    job.overwrite = true;
    job.payMethods = convert::DefaultPayMethods();
    std::set<convert::TableId> all;
    for (const auto& step : convert::RunOrder()) all.insert(step.id);
    LogReporter window(win + "import.log", 200);
    const auto start = Clock::now();
    convert::Run(job, all, win + "import.log", window);
    const double total = Seconds(Clock::now() - start);
    // Tables with a wait after their template copy: documents, their archive, movements, their archive.
    const double copyWaits = 4 * 0.2;
    std::printf("demo agenda, every table, as the window runs it: %.2f s, of which %.2f s in the 200 ms pauses "
                "(%.2f s after the log lines, about %.2f s after template copies) and %.2f s converting\n",
                total, window.paused + copyWaits, window.paused, copyWaits, total - window.paused - copyWaits);
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::cerr << "usage: konverze_bench [--history N] [--nadresy N] [--folder DIR] [--keep]\n";
        return 2;
    }
    Silence();

    const fs::path base = options.folder.empty() ? fs::temp_directory_path() : fs::path(options.folder);
    std::string pattern = (base / "konverze-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        std::cerr << "cannot create a temporary folder\n";
        return 1;
    }
    const fs::path folder = pattern;
    fs::create_directories(folder / "DATA");
    fs::create_directories(folder / "STARA");
    fs::create_directories(folder / "FLOOR");
    fs::copy(KONVERZE_DEFAULT_DIR, folder / "DEFAULT", fs::copy_options::recursive);
    std::cout << "Generating " << options.history << " movements and " << options.nadresy << " addresses in "
              << folder.string() << "\n";
    if (!Generate(folder / "STARA", options)) return 1;
    // The address book keeps an index, as in an agenda of the new version.
    for (const auto& index : gendata::AgendaIndexes())
        if (index.table == "ADRESY") gendata::WriteAgendaIndex(folder / "DATA", index);

    const std::string appDir = platform::WindowsPathFromHost(folder.string() + "/");
    platform::OverrideProgramFilePath(appDir + "KONVERZE.EXE");
    int status = 0;
    {
        convert::Job job;
        job.TargetDir = appDir + "DATA\\";
        job.TemplateDir = appDir + "DEFAULT\\";
        job.SourceDir = appDir + "STARA\\";
        job.overwrite = true;
        job.payMethods = convert::DefaultPayMethods();
        // Every record is converted, deleted ones included.
        job.leaveOutDeleted = false;
        // No pauses here: they are shown apart below.
        LogReporter reporter(appDir + "import.log", 0);
        // The converter as a run has it, and without the check of what it wrote.
        convert::Job unread = job;
        unread.readBack = false;
        // The tables are there already (copied from their templates), as in an
        // agenda of the new version, so no copy and no wait after it is timed.
        for (const char* name : {"POHYBY.DBF", "ADRESY.DBF", "ADRESY.DBT"})
            fs::copy_file(folder / "DEFAULT" / name, folder / "DATA" / name);
        const std::string old = (folder / "STARA").string() + "/";
        const std::string floor = (folder / "FLOOR").string();

        struct Case {
            const char* name;
            std::int64_t records;
            std::function<void(const convert::Job&)> convert;
            const char* oldFile;
            std::int32_t oldRecordSize;
            const char* table;
            std::function<int(const std::uint8_t*)> memoTexts;
            bool indexEntry;
        };
        const Case cases[] = {
            {"POHYBY (movements)", options.history, [&](const convert::Job& j) { convert::ImportHst(j, reporter, false); },
             legacy::layouts::History::FileName, static_cast<std::int32_t>(legacy::layouts::History::RecordSize),
             "POHYBY.DBF", nullptr, false},
            {"ADRESY (address book, memo + index)", options.nadresy, [&](const convert::Job& j) { convert::ImportAdr(j, reporter); },
             legacy::layouts::Nadresy::FileName, static_cast<std::int32_t>(legacy::layouts::Nadresy::RecordSize),
             "ADRESY.DBF", AddressMemoTexts, true},
        };
        for (const Case& c : cases) {
            const bench::FloorShape shape{c.oldRecordSize, RecordLength(folder / "DEFAULT" / c.table), c.memoTexts,
                                          c.indexEntry};
            std::int64_t faithfulDone = 0;
            std::int64_t oneWriteDone = 0;
            const Timing converter = Measure([&] { c.convert(job); });
            // The same conversion without reading its records back, three times each
            // in turn: the best time of each, so that neither pays for the other's
            // cache or for a moment when the machine was busy elsewhere.
            double with = converter.seconds;
            double without = Measure([&] { c.convert(unread); }).seconds;
            for (int round = 0; round < 2; ++round) {
                with = std::min(with, Measure([&] { c.convert(job); }).seconds);
                without = std::min(without, Measure([&] { c.convert(unread); }).seconds);
            }
            // The table's files as the converter left them: what the durable floor writes.
            std::int64_t tableBytes = 0;
            for (const char* extension : {".DBF", ".DBT", ".idx"}) {
                const fs::path file = folder / "DATA" / (fs::path(c.table).stem().string() + extension);
                if (fs::exists(file)) tableBytes += static_cast<std::int64_t>(fs::file_size(file));
            }
            double durable = 0;
            for (int round = 0; round < 3; ++round) {
                const double seconds = Measure([&] {
                                           if (bench::RunDurableFloor(old + c.oldFile, floor, tableBytes) < 0) status = 1;
                                       }).seconds;
                durable = round == 0 ? seconds : std::min(durable, seconds);
            }
            const Timing faithful = Measure([&] { faithfulDone = bench::RunFloor(old + c.oldFile, floor, shape); });
            const Timing oneWrite =
                Measure([&] { oneWriteDone = bench::RunOneWritePerRecord(old + c.oldFile, floor, shape); });
            if (faithfulDone != c.records || oneWriteDone != c.records) status = 1;
            Report(c.name, c.records, converter, faithful, oneWrite);
            std::printf("  read-back check: converter with it %8.2f s, without it %8.2f s: %5.3f x (the check %4.1f %%)\n",
                        with, without, with / without, 100.0 * (with - without) / without);
            std::printf("  durable floor (old file read, %.1f MB written in 256 KiB blocks and flushed) %8.2f s: "
                        "converter %5.2f x with every safety step, %5.2f x without the read-back\n",
                        static_cast<double>(tableBytes) / 1e6, durable, with / durable, without / durable);
        }
        std::cout << "Log:\n";
        std::ifstream log(folder / "import.log");
        for (std::string line; std::getline(log, line);) std::cout << "  " << line << "\n";
        DemoRun(folder);
    }
    if (!options.keep) fs::remove_all(folder);
    return status;
}
