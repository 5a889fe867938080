/*
 * Cuts a fuzz input into strings, places such strings as files, and ends the process when a
 * property breaks. The work folder is made on first use and shared by later calls, so files
 * outlive one input unless replaced or removed.
 */
#include "fuzz/FuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <system_error>

#include "platform/Ui.h"

namespace fuzz {

// Gives at least one part, even for empty input. The last takes the rest, marks included: with
// maxParts 2, three marked pieces give the first and the other two still joined.
std::vector<std::string> SplitParts(const std::uint8_t* data, std::size_t size, std::size_t maxParts) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (parts.size() + 1 < maxParts) {
        const std::size_t mark = input.find(PartMark, start);
        if (mark == std::string_view::npos) break;
        parts.emplace_back(input.substr(start, mark - start));
        start = mark + PartMark.size();
    }
    parts.emplace_back(input.substr(start));
    return parts;
}

std::string JoinParts(const std::vector<std::string>& parts) {
    std::string joined;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) joined += PartMark;
        joined += parts[i];
    }
    return joined;
}

const dbftest::TempFolder& WorkFolder() {
    static const dbftest::TempFolder folder;
    return folder;
}

// Null means the file must be absent, so a leftover goes; an empty string still writes a file.
void PutFile(const std::filesystem::path& path, const std::string* bytes) {
    if (bytes) {
        dbftest::WriteBytes(path, *bytes);
    } else {
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
    }
}

void SilenceUi() {
    platform::UiHooks& ui = platform::Ui();
    ui.messageBox = [](const std::string&) {};
    ui.warningBox = [](const std::string&, const std::string&) {};
    ui.errorBox = [](const std::string&) {};
    ui.inputQuery = [](const std::string&, const std::string&, std::string&) { return false; };
    ui.beep = [] {};
    ui.startProgram = [](const std::string&) { return false; };
}

void Fail(const char* file, int line, const std::string& what) {
    std::fprintf(stderr, "\n%s:%d: property broken: %s\n", file, line, what.c_str());
    std::fflush(stderr);
    // Aborting makes libFuzzer keep the input as a crash.
    std::abort();
}

}  // namespace fuzz
