// A conversion run in a process of its own, for the tests that kill a run or run
// two at once: it converts the tables as konverze-cli does, and at a chosen place
// where the run changes the disk it says so on standard output and waits until
// its standard input ends (the test then kills it, or lets it go on).
//
//   konverze_run_child TARGET TEMPLATES LOG overwrite|append [options] TABLE...
//     --stop POINT PATTERN N   stop before the N-th (from 1) point of that kind
//                              (write, resize, rename, delete, flush) whose
//                              Windows path matches the pattern (ECMAScript,
//                              letter case aside): prints "stopped POINT PATH"
//     --list POINT             prints "point POINT PATH" for every point of that kind
//                              ("all": of every kind)
//     --fail-writes END N      writes to files ending so fail after N of them passed
//     --ctrl-c                 catches Ctrl+C as konverze-cli does, and at the --stop
//                              point raises it (SIGINT) and goes on instead of waiting
//
// Folders in host form. Exit 0 when every table was converted, 1 otherwise.
#include <csignal>
#include <cstdio>
#include <iostream>
#include <mutex>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "cli/CliReporter.h"
#include "convert/Converters.h"
#include "convert/Run.h"
#include "convert/Tables.h"
#include "platform/FailureInjection.h"
#include "platform/Path.h"
#include "platform/TestPoints.h"
#include "platform/Ui.h"

namespace {

using platform::testpoints::Point;

std::string Folder(const std::string& host) {
    std::string win = platform::WindowsPathFromHost(host);
    return win.back() == '\\' ? win : win + "\\";
}

int Usage() {
    std::fputs("usage: konverze_run_child TARGET TEMPLATES LOG overwrite|append [--stop POINT PATTERN N] "
               "[--list POINT] [--fail-writes END N] [--ctrl-c] TABLE...\n",
               stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() < 5) return Usage();
    convert::Job job;
    job.TargetDir = job.SourceDir = Folder(args[0]);
    job.TemplateDir = Folder(args[1]);
    const std::string logPath = platform::WindowsPathFromHost(args[2]);
    job.overwrite = args[3] == "overwrite";
    job.leaveOutDeleted = true;
    job.payMethods = convert::DefaultPayMethods();
    // The tests append the agenda's old files over and over.
    job.appendAgain = true;

    Point stopPoint = Point::Write;
    std::regex stopPattern;
    long stopAt = 0;
    bool listing = false;
    bool listingAll = false;
    bool ctrlC = false;
    Point listPoint = Point::Write;
    std::set<convert::TableId> tables;
    for (std::size_t i = 4; i < args.size(); ++i) {
        if (args[i] == "--stop" && i + 3 < args.size()) {
            const std::optional<Point> point = platform::testpoints::FromName(args[i + 1]);
            if (!point) return Usage();
            stopPoint = *point;
            stopPattern = std::regex(args[i + 2], std::regex::ECMAScript | std::regex::icase);
            stopAt = std::stol(args[i + 3]);
            i += 3;
        } else if (args[i] == "--list" && i + 1 < args.size()) {
            listingAll = args[i + 1] == "all";
            if (!listingAll) {
                const std::optional<Point> point = platform::testpoints::FromName(args[i + 1]);
                if (!point) return Usage();
                listPoint = *point;
            }
            listing = true;
            i += 1;
        } else if (args[i] == "--fail-writes" && i + 2 < args.size()) {
            platform::faults::FailWritesTo(args[i + 1], std::stoll(args[i + 2]));
            i += 2;
        } else if (args[i] == "--ctrl-c") {
            ctrlC = true;
        } else if (const convert::TableStep* step = convert::FindTable(args[i])) {
            tables.insert(step->id);
        } else {
            return Usage();
        }
    }

    auto& ui = platform::Ui();
    ui.messageBox = [](const std::string& text) { std::printf("box %s\n", text.c_str()); };
    ui.beep = [] {};

    std::mutex seenGuard;
    long seen = 0;
    platform::testpoints::SetHook([&](Point point, const std::string& path) {
        if (listing && (listingAll || point == listPoint)) {
            std::printf("point %s %s\n", platform::testpoints::Name(point), path.c_str());
            std::fflush(stdout);
        }
        if (stopAt == 0 || point != stopPoint || !std::regex_search(path, stopPattern)) return;
        {
            std::lock_guard<std::mutex> lock(seenGuard);
            if (++seen != stopAt) return;
        }
        if (ctrlC) {
            std::raise(SIGINT);
            return;
        }
        std::printf("stopped %s %s\n", platform::testpoints::Name(point), path.c_str());
        std::fflush(stdout);
        // Until the test lets go (or kills this process).
        for (std::string line; std::getline(std::cin, line);) {
        }
    });

    if (ctrlC) cli::CatchStopSignals();
    cli::CliReporter reporter(stdout, stderr, false);
    const bool all = convert::Run(job, tables, logPath, reporter);
    std::fflush(stdout);
    return all ? 0 : 1;
}
