// Throughput of the real converters on large generated old files, beside the
// floor of the same positioned reads and writes with nothing else. Run by hand:
//
//   konverze_bench [--history N] [--nadresy N] [--keep]
//
// It converts HISTORY.DTA (default 1,000,000 records) into POHYBY and NADRESY.DTA
// (default 200,000) into ADRESY with its memo and index files, through the
// window's converters (offscreen, UI hooks silent), and prints records per second
// and the peak resident memory of each phase.
#include <chrono>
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
    bool keep = false;
};

bool ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--keep") {
            options.keep = true;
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
    ui.processMessages = [] {};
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

// Runs the work and prints its time without the fixed waits, the old records
// per second and the peak resident memory of the phase.
template <typename Work>
void Measure(const char* name, std::int64_t records, double waitSeconds, Work&& work) {
    bench::ResetPeakMemory();
    const auto start = Clock::now();
    work();
    const double seconds = Seconds(Clock::now() - start) - waitSeconds;
    std::printf("%-34s %9lld old records %8.2f s %10.0f records/s  peak %8lld KiB\n", name,
                static_cast<long long>(records), seconds,
                seconds > 0 ? static_cast<double>(records) / seconds : 0.0,
                static_cast<long long>(bench::PeakMemoryKiB()));
}

// Writes the report lines into the log with the same 200 ms pause as the window.
class LogReporter : public convert::Reporter {
public:
    explicit LogReporter(std::string logPath) : logPath_(std::move(logPath)) {}
    void ShowState(std::int32_t count, const std::string& text) override {
        support::AppendLine(convert::StateLine(count, text), logPath_);
        support::Delay(200);
    }

private:
    std::string logPath_;
};

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::cerr << "usage: konverze_bench [--history N] [--nadresy N] [--keep]\n";
        return 2;
    }
    legacy::ResetTableSettings();
    ResetDbTableSettings();
    Silence();

    std::string pattern = (fs::temp_directory_path() / "konverze-bench-XXXXXX").string();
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
        LogReporter reporter(appDir + "import.log");
        const std::string old = (folder / "STARA").string() + "/";
        const std::string floor = (folder / "FLOOR").string();

        // Every record is converted, deleted ones included.
        job.leaveOutDeleted = false;
        // Times leave out the fixed waits: the log line's 200 ms, and for the
        // movements the 200 ms after the template copy.
        Measure("POHYBY (ImportHst)", options.history, 0.4, [&] { convert::ImportHst(job, reporter, false); });
        const std::int32_t movementLength = RecordLength(folder / "DEFAULT" / "POHYBY.DBF");
        std::int64_t done = 0;
        Measure("  floor: same reads and writes", options.history, 0.0, [&] {
            done = bench::RunFloor(old + legacy::layouts::History::FileName, floor,
                                   {static_cast<std::int32_t>(legacy::layouts::History::RecordSize), movementLength,
                                    nullptr, false});
        });
        if (done != options.history) status = 1;

        Measure("ADRESY (ImportAdr, memo + index)", options.nadresy, 0.2, [&] { convert::ImportAdr(job, reporter); });
        const std::int32_t addressLength = RecordLength(folder / "DEFAULT" / "ADRESY.DBF");
        Measure("  floor: same reads and writes", options.nadresy, 0.0, [&] {
            done = bench::RunFloor(old + legacy::layouts::Nadresy::FileName, floor,
                                   {static_cast<std::int32_t>(legacy::layouts::Nadresy::RecordSize), addressLength,
                                    AddressMemoTexts, true});
        });
        if (done != options.nadresy) status = 1;
        std::cout << "Log:\n";
        std::ifstream log(folder / "import.log");
        for (std::string line; std::getline(log, line);) std::cout << "  " << line << "\n";
    }
    if (!options.keep) fs::remove_all(folder);
    return status;
}
