#include "cli/CliReporter.h"

#include <csignal>

#include "cli/CliTexts.h"
#include "convert/ConvertTexts.h"
#include "platform/Encoding.h"
#include "platform/Console.h"
#include "platform/Ui.h"

namespace cli {
namespace {

volatile std::sig_atomic_t stopSignalled = 0;

extern "C" void OnStopSignal(int) { stopSignalled = 1; }

} // namespace

void CatchStopSignals() {
    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);
#ifdef SIGPIPE
    // A reader of the output that ends early (`| head`) must not end the run in the
    // middle of a table: the writes to it fail instead, and the log keeps every line.
    std::signal(SIGPIPE, SIG_IGN);
#endif
}

bool StopSignalled() { return stopSignalled != 0; }

std::string ProgressLine(std::int32_t done, std::int32_t total) {
    const long long percent = total > 0 ? static_cast<long long>(done) * 100 / total : 100;
    return "   " + std::to_string(done) + " / " + std::to_string(total) + " (" + std::to_string(percent) + " %)";
}

CliReporter::CliReporter(std::FILE* out, std::FILE* progressOut, bool showProgress)
    : out_(out), progressOut_(progressOut), showProgress_(showProgress) {}

CliReporter::~CliReporter() { EndProgressLine(); }

void CliReporter::ShowState(const std::string& line) {
    EndProgressLine();
    std::fprintf(out_, "%s\n", platform::ConsoleText(line).c_str());
    std::fflush(out_);
}

void CliReporter::ShowMessage(const std::string& text) {
    EndProgressLine();
    ++messagesShown_;
    platform::Ui().messageBox(text);
}

void CliReporter::Beep() { platform::Ui().beep(); }

void CliReporter::Progress(std::int32_t done, std::int32_t total) {
    if (!showProgress_) return;
    // Back to the line's start and clear it, then the line anew.
    std::fprintf(progressOut_, "\r\x1b[K%s", ProgressLine(done, total).c_str());
    std::fflush(progressOut_);
    progressShown_ = true;
}

bool CliReporter::StopRequested() { return StopSignalled(); }

convert::AddAgain CliReporter::AskAddAgain(const std::string& tables) {
    ShowMessage(tables + platform::Cp1250FromUtf8(texts::LeftAsTheyAre));
    return convert::AddAgain::OthersOnly;
}

void CliReporter::EndProgressLine() {
    if (!progressShown_) return;
    // The table's progress line stays as it ended; the log goes on below it.
    std::fputc('\n', progressOut_);
    std::fflush(progressOut_);
    progressShown_ = false;
}

} // namespace cli
