// Throughput of the real converters on large generated old files, measured in the
// same run against two loops over the same records and against the durable floor.
// Run by hand:
//
//   konverze_bench [--history N] [--nadresy N] [--rounds N] [--folder DIR] [--keep]
//                  [--scale-run] [--scale-history N]
//
// It converts HISTORY.DTA (default 1,000,000 records) into POHYBY and NADRESY.DTA
// (default 200,000) into ADRESY with its memo and index files through the
// conversion core. Every timed conversion starts from the same state: the table as
// its empty template copy, as in an agenda of the new version before its first
// conversion (ADRESY with its empty index file), with no backups yet; the state is
// put back and the disk settled (sync) before each run, outside the timing. Each
// converter runs --rounds times (default 3) with every safety step and the
// control totals, writing its table's transfer protocol as a run's end does; as
// often without the totals and the protocol, as often without the fingerprints
// that the agenda's history keeps, and as often without those and the read-back
// check, in turn; the best time of each counts.
//
// For each converter it prints: records per second, peak memory, its time divided
// by loop (i)'s (the faithful per-record calls of record-by-record writing: size,
// blank record with its end byte, header, read back, record, header, memo writes)
// and by loop (ii)'s (one positioned write per record); the read-back check's cost;
// the durable floor (the old file read and the converted table's bytes written in
// 256 KiB blocks and flushed once) and the converter as a multiple of it; where the
// safety steps of the best run went (backup copy and journal, flushes, read-back);
// and the cost of overwriting the table once it is full, when the backup copies the
// whole table; the cost of the fingerprints that the agenda's history keeps, of the second
// reading an append check makes when the history holds a file of the same size,
// and of one line added to a history of a thousand lines, and what the control
// totals with the protocol cost (the ratio of the runs with them to those
// without them). Then it converts the
// demo-size agenda as the window does and shows apart how much of that run is the
// 200 ms pauses that let a person read each line.
//
// --scale-run (off by default: it needs about 5 GB of disk and some minutes) also
// converts --scale-history movements (default 7,900,000: an old file of about
// 2.0 GB, a POHYBY.DBF just under the format's 2 GiB) and, for comparison, 1,000,
// 100,000 and 1,000,000, and prints time per record, records per second, peak
// memory and the ratio to the durable floor of each in one table.
// --folder puts the work in DIR (e.g. /dev/shm for tmpfs).
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include <sched.h>

#include "bench/FloorLoop.h"
#include "bench/PeakMemory.h"
#include "convert/BlankText.h"
#include "convert/ControlTotals.h"
#include "convert/ConvertTexts.h"
#include "convert/Converters.h"
#include "convert/History.h"
#include "convert/ImageMaker.h"
#include "convert/Run.h"
#include "convert/TableBackup.h"
#include "convert/Tables.h"
#include "convert/TransferProtocol.h"
#include "dbf/TableHeader.h"
#include "dbf/dbTable.h"
#include "legacy/Table.h"
#include "legacy/layouts/History.h"
#include "legacy/layouts/Nadresy.h"
#include "platform/Machine.h"
#include "platform/Path.h"
#include "platform/Sha256.h"
#include "platform/Ui.h"
#include "support/Files.h"
#include "support/Timing.h"
#include "tools/AgendaIndexes.h"
#include "tools/OldFiles.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

struct Options {
    std::int64_t history = 1000000;
    std::int64_t nadresy = 200000;
    int rounds = 3;
    std::string folder;  // empty: the system's temporary folder
    bool keep = false;
    bool scaleRun = false;
    std::int64_t scaleHistory = 7900000;
};

bool ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool valued = i + 1 < argc;
        if (arg == "--keep") {
            options.keep = true;
        } else if (arg == "--scale-run") {
            options.scaleRun = true;
        } else if (arg == "--folder" && valued) {
            options.folder = argv[++i];
        } else if (arg == "--rounds" && valued) {
            options.rounds = std::atoi(argv[++i]);
        } else if ((arg == "--history" || arg == "--nadresy" || arg == "--scale-history") && valued) {
            std::int64_t& count = arg == "--history" ? options.history
                                  : arg == "--nadresy" ? options.nadresy
                                                       : options.scaleHistory;
            count = std::atoll(argv[++i]);
        } else {
            return false;
        }
    }
    return options.history >= 0 && options.nadresy >= 0 && options.rounds >= 1 && options.scaleHistory > 0;
}

void Silence() {
    auto& ui = platform::Ui();
    ui.messageBox = [](const std::string& text) { std::cerr << "message: " << text << "\n"; };
    ui.warningBox = [](const std::string& text, const std::string&) { std::cerr << "warning: " << text << "\n"; };
    ui.errorBox = [](const std::string& text) { std::cerr << "error: " << text << "\n"; };
    ui.beep = [] {};
    ui.startProgram = [](const std::string&) { return true; };
}

// The old files of the world that have records, or only the one named.
bool Generate(const fs::path& folder, const gendata::World& world, const char* only = nullptr) {
    for (const auto& file : gendata::OldFiles(world)) {
        if (file.count == 0 || (only && file.name != only)) continue;
        std::string error;
        if (!gendata::WriteOldFile(folder, file, error)) {
            std::cerr << error << "\n";
            return false;
        }
    }
    return true;
}

TableHeader HeaderOf(const fs::path& table) {
    std::ifstream in(table, std::ios::binary);
    TableHeader header{};
    in.read(reinterpret_cast<char*>(&header), sizeof header);
    return header;
}

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Everything written so far on its way to the disk, so that no run waits for what
// an earlier one (or a copy between them) left in memory.
void Settle() { ::sync(); }

// The memo texts an address brings: the address, the contact list, the note.
int AddressMemoTexts(const std::uint8_t* record) {
    using Old = legacy::layouts::Nadresy;
    using legacy::layouts::Get;
    bool contacts = false;
    for (const auto& contact : Old::SpojContacts) contacts = contacts || !convert::IsBlank(Get(record, contact.slot));
    return int{!convert::IsBlank(Get(record, Old::FADR))} + int{contacts} + int{!convert::IsBlank(Get(record, Old::POZN))};
}

// Seconds the work took, the peak resident memory while it ran, and where the
// table's safety work went.
struct Timing {
    double seconds = 0;
    long long peakKiB = 0;
    convert::TableBackup::Clock safety;
};

template <typename Work>
Timing Measure(Work&& work) {
    Timing timing;
    convert::TableBackup::SetClock(&timing.safety);
    bench::ResetPeakMemory();
    const auto start = Clock::now();
    work();
    timing.seconds = Seconds(Clock::now() - start);
    timing.peakKiB = static_cast<long long>(bench::PeakMemoryKiB());
    convert::TableBackup::SetClock(nullptr);
    return timing;
}

// The better of two timings; the peak is the higher of both.
Timing Best(const Timing& a, const Timing& b) {
    Timing best = a.seconds <= b.seconds ? a : b;
    best.peakKiB = std::max(a.peakKiB, b.peakKiB);
    return best;
}

// The files a table NAME may have in a folder.
std::vector<fs::path> TableFiles(const fs::path& folder, const std::string& table) {
    return {folder / (table + ".DBF"), folder / (table + ".DBT"), folder / (table + ".idx")};
}

std::int64_t TableBytes(const fs::path& folder, const std::string& table) {
    std::int64_t bytes = 0;
    for (const fs::path& file : TableFiles(folder, table))
        if (fs::exists(file)) bytes += static_cast<std::int64_t>(fs::file_size(file));
    return bytes;
}

// The table's files as `from` holds them, in place of those in `to`.
void CopyTable(const fs::path& from, const fs::path& to, const std::string& table) {
    fs::create_directories(to);
    const std::vector<fs::path> source = TableFiles(from, table);
    const std::vector<fs::path> target = TableFiles(to, table);
    for (std::size_t i = 0; i < source.size(); ++i) {
        fs::remove(target[i]);
        if (fs::exists(source[i])) fs::copy_file(source[i], target[i]);
    }
}

// The agenda as before a run: the table as the state folder has it, no backups,
// and the disk settled.
void PutBack(const fs::path& state, const fs::path& agenda, const std::string& table) {
    CopyTable(state, agenda, table);
    fs::remove_all(agenda / "ZALOHA");
    Settle();
}

// The durable floors for so many bytes of a table, each the best of `rounds`: one
// flush at the end, and writes started on their way with one flush at the end.
// The floor is the lesser: a floor the converters beat would be none.
struct Floors {
    double atTheEnd = 0;
    double streaming = 0;
    double Least() const { return std::min(atTheEnd, streaming); }
};

Floors DurableFloors(const std::string& oldFile, const std::string& scratch, std::int64_t tableBytes, int rounds,
                     int& status) {
    auto best = [&](bench::FloorFlush flush) {
        double fastest = 0;
        for (int round = 0; round < rounds; ++round) {
            Settle();
            const double seconds = Measure([&] {
                                       if (bench::RunDurableFloor(oldFile, scratch, tableBytes, flush) < 0) status = 1;
                                   }).seconds;
            fastest = round == 0 ? seconds : std::min(fastest, seconds);
        }
        return fastest;
    };
    Floors floors;
    floors.atTheEnd = best(bench::FloorFlush::AtTheEnd);
    floors.streaming = best(bench::FloorFlush::Streaming);
    fs::remove(fs::path(scratch) / "durable.bin");
    return floors;
}

double Share(double part, double whole) { return whole > 0 ? 100.0 * part / whole : 0.0; }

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

// Where the safety steps of a run with all of them went; the read-back check's
// and the fingerprints' parts are the differences between the best runs with and
// without them.
void ReportSafety(const Timing& with, double check, double prints) {
    const double backup = with.safety.save + with.safety.journalRemoval;
    const double flushes = with.safety.flushes;
    std::printf("  safety steps of the best run with every step (%.2f s): backup copy + journal %6.3f s (%4.1f %%), "
                "flushes of the table's files and folder %6.3f s (%4.1f %%), read-back check %6.3f s (%4.1f %%), "
                "fingerprints %6.3f s (%4.1f %%); the rest %6.2f s\n",
                with.seconds, backup, Share(backup, with.seconds), flushes, Share(flushes, with.seconds), check,
                Share(check, with.seconds), prints, Share(prints, with.seconds),
                with.seconds - backup - flushes - check - prints);
}

// What the fingerprints cost: the converter with them beside the converter
// without them; and what an append check costs that reads the old file once more
// because the history holds a file of its size.
void ReportFingerprints(double with, double without, const std::string& oldFile, int rounds) {
    double again = 0;
    for (int round = 0; round < rounds; ++round) {
        const auto start = Clock::now();
        const platform::Expected<platform::FileFingerprint> print =
            platform::FingerprintOfFile(platform::WindowsPathFromHost(oldFile));
        const double seconds = Seconds(Clock::now() - start);
        again = round == 0 ? seconds : std::min(again, seconds);
        if (!print) std::fprintf(stderr, "no fingerprint of %s\n", oldFile.c_str());
    }
    std::printf("  fingerprints (SHA-256 of the old file as it is read, of the table's files as written or after): converter with "
                "them %8.2f s, without them %8.2f s: %5.3f x (%4.1f %%); an append check that reads the old file "
                "again (%.1f MB) %6.3f s, %4.1f %% of the conversion\n",
                with, without, with / without, 100.0 * (with - without) / without,
                static_cast<double>(fs::file_size(oldFile)) / 1e6, again, 100.0 * again / with);
}

// One table's line added to a history of a thousand lines, replaced whole and
// flushed as each table's commit does.
void ReportHistoryLine(const fs::path& data, const std::string& target) {
    convert::HistoryEntry entry;
    entry.table = {.runStart = "1.1.2027 10:00:00", .backup = "ZALOHA\\20270101-100000\\", .finished = "1.1.2027 10:00:05",
                   .table = "POHYBY", .overwrite = false, .leaveOutDeleted = true, .oldFile = "HISTORY.DTA",
                   .oldSize = 252000000, .oldChanged = "31.12.2026 18:00:00", .oldFingerprint = std::string(64, 'a'),
                   .account = {}, .tableFingerprint = "POHYBY.DBF:" + std::string(64, 'b')};
    fs::remove_all(data / "ZALOHA");
    for (int i = 0; i < 1000; ++i) (void)convert::AddToHistory(target, entry);
    Settle();
    double best = 0;
    for (int round = 0; round < 5; ++round) {
        const auto start = Clock::now();
        if (!convert::AddToHistory(target, entry)) std::fprintf(stderr, "history line not written\n");
        const double seconds = Seconds(Clock::now() - start);
        best = round == 0 ? seconds : std::min(best, seconds);
    }
    std::printf("history: a table's line added to a history of 1000 lines (%.0f KB, replaced whole and flushed) "
                "%.2f ms\n",
                static_cast<double>(fs::file_size(data / "ZALOHA" / "PREVODY.txt")) / 1e3, best * 1e3);
    fs::remove_all(data / "ZALOHA");
}

// Writes the report lines into the log, as a front-end of a conversion outside a
// run (a run writes its log itself: no path then); with a pause it is the
// window's ShowState, whose pauses are counted.
class LogReporter : public convert::Reporter {
public:
    LogReporter(std::string logPath, std::int32_t pauseMs) : logPath_(std::move(logPath)), pauseMs_(pauseMs) {}
    void ShowState(const std::string& line) override {
        // As the window's log: a line that cannot be written is lost, the run goes on.
        if (!logPath_.empty()) (void)support::AppendLine(line, logPath_);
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
    LogReporter window("", 200);
    const auto start = Clock::now();
    convert::Run(job, all, win + "import.log", window);
    const double total = Seconds(Clock::now() - start);
    // Tables with a wait after their template copy: documents, their archive, movements, their archive.
    const double copyWaits = 4 * 0.2;
    std::printf("demo agenda, every table, as the window runs it: %.2f s, of which %.2f s in the 200 ms pauses "
                "(%.2f s after the log lines, about %.2f s after template copies) and %.2f s converting\n",
                total, window.paused + copyWaits, window.paused, copyWaits, total - window.paused - copyWaits);
}

// An agenda of the benchmark in a folder: the new tables (DATA), the old files
// (STARA), scratch files of the floors (FLOOR) and the tables' start states.
struct Agenda {
    fs::path folder;
    convert::Job job;

    explicit Agenda(fs::path at) : folder(std::move(at)) {
        for (const char* sub : {"DATA", "STARA", "FLOOR", "EMPTY"}) fs::create_directories(folder / sub);
        const std::string win = platform::WindowsPathFromHost(folder.string() + "/");
        job.TargetDir = win + "DATA\\";
        job.TemplateDir = platform::WindowsPathFromHost(std::string(KONVERZE_DEFAULT_DIR) + "/");
        job.SourceDir = win + "STARA\\";
        job.overwrite = true;
        job.payMethods = convert::DefaultPayMethods();
        // Every record is converted, deleted ones included.
        job.leaveOutDeleted = false;
    }
    fs::path Data() const { return folder / "DATA"; }
    fs::path Empty() const { return folder / "EMPTY"; }
    std::string OldFile(const char* name) const { return (folder / "STARA" / name).string(); }
    std::string Floor() const { return (folder / "FLOOR").string(); }
    std::string Log() const { return platform::WindowsPathFromHost((folder / "import.log").string()); }

    // The table as its empty template copy, as in an agenda of the new version
    // before its first conversion; with an index, the empty index file that the
    // demo agenda has for it.
    void MakeEmptyState(const std::string& table, bool withIndex) const {
        CopyTable(KONVERZE_DEFAULT_DIR, Empty(), table);
        // Made beside no table (the generator keeps an index that sits beside one).
        const fs::path apart = folder / "INDEX";
        for (const auto& index : gendata::AgendaIndexes()) {
            if (!withIndex || index.table != table) continue;
            fs::create_directories(apart);
            if (gendata::WriteAgendaIndex(apart, index) == gendata::IndexWrite::Written)
                fs::rename(apart / (table + ".idx"), Empty() / (table + ".idx"));
        }
        fs::remove_all(apart);
    }
};

using Converter = std::function<convert::TableResult(const convert::Job&)>;

// One conversion from the table's start state; a failed one sets the status.
Timing ConvertFrom(const Agenda& agenda, const fs::path& state, const std::string& table, const Converter& convert,
                   const convert::Job& job, int& status) {
    PutBack(state, agenda.Data(), table);
    convert::TableResult result;
    const Timing timing = Measure([&] { result = convert(job); });
    if (result.outcome != convert::Outcome::Converted) {
        std::fprintf(stderr, "%s: not converted: %s\n", table.c_str(), result.why.c_str());
        status = 1;
    }
    return timing;
}

// Time per record from a thousand records up to a table near the format's 2 GiB:
// POHYBY from HISTORY.DTA, every safety step, from the empty template.
void ScaleRun(const fs::path& folder, const Options& options, int& status) {
    Agenda agenda(folder);
    LogReporter reporter(agenda.Log(), 0);
    const std::string table = "POHYBY";
    agenda.MakeEmptyState(table, false);
    const Converter convert = [&](const convert::Job& j) { return convert::ImportHst(j, reporter, false); };
    std::printf("Scale: POHYBY from HISTORY.DTA with every safety step, from the empty template, no index "
                "(best of %d runs; the largest once)\n",
                options.rounds);
    std::printf("  %10s %12s %10s %12s %11s %10s %10s %15s %8s %10s\n", "old recs", "old file MB", "table MB",
                "converter s", "rec/s", "us/record", "flushes s", "floor s", "x floor", "peak KiB");
    const std::string oldFile = agenda.OldFile(legacy::layouts::History::FileName);
    std::vector<std::int64_t> sizes{1000, 100000, 1000000, options.scaleHistory};
    std::sort(sizes.begin(), sizes.end());
    sizes.erase(std::unique(sizes.begin(), sizes.end()), sizes.end());
    for (const std::int64_t records : sizes) {
        const bool last = records == sizes.back();
        gendata::World world;
        world.counts.history = records;
        if (!Generate(folder / "STARA", world, legacy::layouts::History::FileName)) {
            status = 1;
            return;
        }
        const int rounds = last ? 1 : options.rounds;
        Timing best;
        const int before = status;
        for (int round = 0; round < rounds; ++round) {
            const Timing run = ConvertFrom(agenda, agenda.Empty(), table, convert, agenda.job, status);
            best = round == 0 ? run : Best(best, run);
        }
        if (status != before) return;
        const std::int64_t tableBytes = TableBytes(agenda.Data(), table);
        // The table's room is the floor's: only the old file and one table are on
        // the disk at a time.
        CopyTable(agenda.Empty(), agenda.Data(), table);
        const double floor = DurableFloors(oldFile, agenda.Floor(), tableBytes, rounds, status).Least();
        const double oldBytes = static_cast<double>(fs::file_size(oldFile));
        std::printf("  %10lld %12.1f %10.1f %12.3f %11.0f %10.3f %10.3f %15.3f %8.2f %10lld\n",
                    static_cast<long long>(records), oldBytes / 1e6, static_cast<double>(tableBytes) / 1e6,
                    best.seconds, static_cast<double>(records) / best.seconds,
                    1e6 * best.seconds / static_cast<double>(records), best.safety.flushes, floor,
                    best.seconds / floor, best.peakKiB);
        std::fflush(stdout);
        fs::remove(oldFile);
    }
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::cerr << "usage: konverze_bench [--history N] [--nadresy N] [--rounds N] [--folder DIR] [--keep] "
                     "[--scale-run] [--scale-history N]\n";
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
    platform::OverrideProgramFilePath(platform::WindowsPathFromHost(folder.string() + "/") + "KONVERZE.EXE");
    int status = 0;
    {
        Agenda agenda(folder);
        cpu_set_t usable;
        const int processors = ::sched_getaffinity(0, sizeof usable, &usable) == 0 ? CPU_COUNT(&usable) : 0;
        std::printf("Processors this process may use (as nproc counts them): %d\n", processors);
        std::printf("Threads beside a conversion's own: %d making the record images where every field is copied in "
                    "place (and counting there the old side of the control totals), %d counting it for the other "
                    "tables, %d reading the old file ahead, 1 taking its fingerprint\n",
                    convert::ImageMaker::Threads(), convert::ControlTotals::OldSideThreads(),
                    platform::UsableProcessors() > 2 ? 1 : 0);
        std::cout << "Generating " << options.history << " movements and " << options.nadresy << " addresses in "
                  << folder.string() << "\n";
        gendata::World world;
        world.counts.history = options.history;
        world.counts.nadresy = options.nadresy;
        if (!Generate(folder / "STARA", world)) return 1;
        // No pauses here: they are shown apart below.
        LogReporter reporter(agenda.Log(), 0);
        // The converter as a run has it, without the fingerprints of the history,
        // and without those and the check of what it wrote.
        const convert::Job& job = agenda.job;
        convert::Job unprinted = job;
        unprinted.fingerprints = false;
        convert::Job unread = unprinted;
        unread.readBack = false;
        // And without the control totals and the transfer protocol, everything else on.
        convert::Job untotalled = job;
        untotalled.controlTotals = false;

        struct Case {
            const char* name;
            convert::TableId id;
            std::int64_t records;
            Converter convert;
            const char* oldFile;
            std::int32_t oldRecordSize;
            const char* table;
            std::function<int(const std::uint8_t*)> memoTexts;
            bool indexEntry;
        };
        const Case cases[] = {
            {"POHYBY (movements)", convert::TableId::Pohyby, options.history,
             [&](const convert::Job& j) { return convert::ImportHst(j, reporter, false); },
             legacy::layouts::History::FileName, static_cast<std::int32_t>(legacy::layouts::History::RecordSize),
             "POHYBY", nullptr, false},
            {"ADRESY (address book, memo + index)", convert::TableId::Adresy, options.nadresy,
             [&](const convert::Job& j) { return convert::ImportAdr(j, reporter); },
             legacy::layouts::Nadresy::FileName, static_cast<std::int32_t>(legacy::layouts::Nadresy::RecordSize),
             "ADRESY", AddressMemoTexts, true},
        };
        for (const Case& c : cases) {
            agenda.MakeEmptyState(c.table, c.indexEntry);
            const bench::FloorShape shape{c.oldRecordSize,
                                          HeaderOf(agenda.Empty() / (std::string(c.table) + ".DBF")).RecordLength(),
                                          c.memoTexts, c.indexEntry};
            // As a run converts the table: its part of the transfer protocol gathered,
            // and the page written beside the table once it is done.
            const Converter protocolled = [&](const convert::Job& j) {
                convert::RunProtocol protocol;
                protocol.Begin(c.id);
                convert::Job noted = j;
                noted.protocol = &protocol;
                const convert::TableResult result = c.convert(noted);
                if (!support::ReplaceFileWhole(j.TargetDir + "PROTOKOL.html", convert::ProtocolPage(protocol)))
                    status = 1;
                return result;
            };
            // With and without reading the records back, in turn, each from the
            // empty table: the best time of each, so that neither pays for the
            // other's cache or for a moment when the machine was busy elsewhere.
            Timing with;
            double without = 0;
            double withoutPrints = 0;
            double withoutTotals = 0;
            for (int round = 0; round < options.rounds; ++round) {
                const Timing run = ConvertFrom(agenda, agenda.Empty(), c.table, protocolled, job, status);
                with = round == 0 ? run : Best(with, run);
                const double untotal = ConvertFrom(agenda, agenda.Empty(), c.table, c.convert, untotalled, status).seconds;
                withoutTotals = round == 0 ? untotal : std::min(withoutTotals, untotal);
                const double unchecked = ConvertFrom(agenda, agenda.Empty(), c.table, c.convert, unread, status).seconds;
                without = round == 0 ? unchecked : std::min(without, unchecked);
                const double unprint =
                    ConvertFrom(agenda, agenda.Empty(), c.table, c.convert, unprinted, status).seconds;
                withoutPrints = round == 0 ? unprint : std::min(withoutPrints, unprint);
            }
            // The table's files as the converter left them: what the durable floor
            // writes, and the full table that an overwrite saves first.
            const std::int64_t tableBytes = TableBytes(agenda.Data(), c.table);
            const fs::path full = folder / "FULL";
            CopyTable(agenda.Data(), full, c.table);
            Timing overwrite;
            for (int round = 0; round < options.rounds; ++round) {
                const Timing run = ConvertFrom(agenda, full, c.table, c.convert, job, status);
                overwrite = round == 0 ? run : Best(overwrite, run);
            }
            fs::remove_all(full);
            fs::remove_all(agenda.Data() / "ZALOHA");
            const Floors floors =
                DurableFloors(agenda.OldFile(c.oldFile), agenda.Floor(), tableBytes, options.rounds, status);
            const double durable = floors.Least();

            const std::string oldFile = agenda.OldFile(c.oldFile);
            std::int64_t faithfulDone = 0;
            std::int64_t oneWriteDone = 0;
            const Timing faithful = Measure([&] { faithfulDone = bench::RunFloor(oldFile, agenda.Floor(), shape); });
            const Timing oneWrite =
                Measure([&] { oneWriteDone = bench::RunOneWritePerRecord(oldFile, agenda.Floor(), shape); });
            if (faithfulDone != c.records || oneWriteDone != c.records) status = 1;
            Report(c.name, c.records, with, faithful, oneWrite);
            std::printf("  read-back check (no fingerprints either way): converter with it %8.2f s, without it %8.2f s: "
                        "%5.3f x (the check %4.1f %%)\n",
                        withoutPrints, without, withoutPrints / without, 100.0 * (withoutPrints - without) / without);
            std::printf("  durable floor (old file read, %.1f MB written in 256 KiB blocks; flushed at the end %.3f s, "
                        "started on their way every 8 MiB and flushed at the end %.3f s) %8.3f s: "
                        "converter %5.2f x with every safety step, %5.2f x without the read-back and the fingerprints\n",
                        static_cast<double>(tableBytes) / 1e6, floors.atTheEnd, floors.streaming, durable,
                        with.seconds / durable, without / durable);
            ReportSafety(with, withoutPrints - without, with.seconds - withoutPrints);
            ReportFingerprints(with.seconds, withoutPrints, agenda.OldFile(c.oldFile), options.rounds);
            std::printf("  control totals (old beside new) and the transfer protocol: converter with them %8.2f s, "
                        "without them %8.2f s: %5.3f x (%4.1f %%)\n",
                        with.seconds, withoutTotals, with.seconds / withoutTotals,
                        100.0 * (with.seconds - withoutTotals) / withoutTotals);
            std::printf("  overwriting the full table (its %.1f MB saved first) %8.2f s: %5.2f x the durable floor; "
                        "backup copy + journal %6.3f s, flushes %6.3f s\n",
                        static_cast<double>(tableBytes) / 1e6, overwrite.seconds, overwrite.seconds / durable,
                        overwrite.safety.save + overwrite.safety.journalRemoval, overwrite.safety.flushes);
            std::fflush(stdout);
        }
        std::cout << "Log:\n";
        std::ifstream log(folder / "import.log");
        for (std::string line; std::getline(log, line);) std::cout << "  " << line << "\n";
        ReportHistoryLine(agenda.Data(), agenda.job.TargetDir);
        DemoRun(folder);
        if (options.scaleRun) {
            // The scale run needs the room: the files above go first.
            for (const char* sub : {"STARA", "FLOOR", "DATA"}) fs::remove_all(folder / sub);
            ScaleRun(folder / "SCALE", options, status);
        }
    }
    if (!options.keep) fs::remove_all(folder);
    return status;
}
