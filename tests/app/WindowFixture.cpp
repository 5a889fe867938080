#include "WindowFixture.h"

#include <fstream>
#include <iterator>

#include "platform/Encoding.h"
#include "platform/Locale.h"
#include "platform/Path.h"
#include "platform/Ui.h"

std::string Cp(const char* utf8) { return platform::Cp1250FromUtf8(utf8); }

void WindowFixture::SetUp() {
    ASSERT_TRUE(dir_.isValid());
    appDir = platform::WindowsPathFromHost(dir_.path().toStdString() + "/");
    platform::OverrideProgramFilePath(appDir + "KONVERZE.EXE");

    platform::RegionalSettings czech;
    czech.shortDateFormat = "d.M.yyyy";
    czech.timeSeparator = ':';
    czech.timeLeadingZero = false;
    czech.twelveHourClock = false;
    platform::SetRegional(czech);

    auto& ui = platform::Ui();
    ui.processMessages = [this] {
        if (onWait) onWait();
    };
    ui.messageBox = [this](const std::string& text) { messages.push_back(text); };
    ui.warningBox = [this](const std::string& text, const std::string&) { messages.push_back(text); };
    ui.errorBox = [this](const std::string& text) { errors.push_back(text); };
    ui.beep = [this] { ++beeps; };
    ui.startProgram = [this](const std::string& commandLine) {
        started.push_back(commandLine);
        return true;
    };
    ui.inputQuery = [this](const std::string& title, const std::string& prompt, std::string& value) {
        queries.push_back({title, prompt, value});
        if (!inputReply) return false;
        value = *inputReply;
        return true;
    };
}

void WindowFixture::TearDown() {
    window_.reset();
    platform::ResetUi();
    platform::OverrideProgramFilePath("");
    platform::ResetRegional();
}

TMainKonvDlg& WindowFixture::Window() {
    if (!window_) window_ = NewWindow();
    return *window_;
}

std::unique_ptr<TMainKonvDlg> WindowFixture::NewWindow() const { return std::make_unique<TMainKonvDlg>(); }

std::string WindowFixture::HostFile(const std::string& name) const { return dir_.filePath(QString::fromStdString(name)).toStdString(); }

std::string WindowFixture::ReadHostFile(const std::string& name) const {
    std::ifstream in(HostFile(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WindowFixture::WriteHostFile(const std::string& name, const std::string& bytes) const {
    std::ofstream out(HostFile(name), std::ios::binary);
    out << bytes;
}

std::vector<std::string> WindowFixture::LogLines() const {
    const std::string log = ReadHostFile("import.log");
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < log.size()) {
        const std::size_t end = log.find("\r\n", start);
        if (end == std::string::npos) {
            ADD_FAILURE() << "log does not end in CR LF";
            lines.push_back(log.substr(start));
            break;
        }
        const std::string line = log.substr(start, end - start);
        EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << "stray line end in: " << line;
        lines.push_back(line);
        start = end + 2;
    }
    return lines;
}
