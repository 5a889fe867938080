/*
 * Gives each test a temporary program folder and points the program file path at it before a
 * window exists, since a window takes its folders from that path. Window() builds one on first use
 * and keeps it until TearDown, while NewWindow() hands its caller a separate one. A run works on
 * its own thread, so a test that starts one must then turn the event loop here until the run is
 * over.
 */
#include "WindowFixture.h"

#include <QCoreApplication>
#include <QTimer>
#include <fstream>
#include <iterator>

#include "platform/Encoding.h"
#include "platform/Locale.h"
#include "platform/Path.h"
#include "platform/Ui.h"
#include "tests/common/LogLines.h"

void WindowFixture::SetUp() {
    ASSERT_TRUE(dir_.isValid());
    // The slash added here becomes the closing backslash, so file names can be appended directly.
    appDir = platform::WindowsPathFromHost(dir_.path().toStdString() + "/");
    platform::OverrideProgramFilePath(appDir + "KONVERZE.EXE");
}

void WindowFixture::TearDown() {
    // The kept window goes first, so that it does not outlive the program path it was built with.
    window_.reset();
    platform::OverrideProgramFilePath("");
}

TMainKonvDlg& WindowFixture::Window() {
    if (!window_) window_ = NewWindow();
    return *window_;
}

std::unique_ptr<TMainKonvDlg> WindowFixture::NewWindow() const { return std::make_unique<TMainKonvDlg>(); }

void WindowFixture::HandleEventsWhileWorking(TMainKonvDlg& window) {
    // Wakes the loop when nothing else comes.
    QTimer tick;
    tick.start(2);
    while (window.logic.RunUnderWay()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (onWait) onWait();
    }
}

std::string WindowFixture::HostFile(const std::string& name) const { return dir_.filePath(QString::fromStdString(name)).toStdString(); }

std::string WindowFixture::ReadHostFile(const std::string& name) const {
    std::ifstream in(HostFile(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WindowFixture::WriteHostFile(const std::string& name, const std::string& bytes) const {
    std::ofstream out(HostFile(name), std::ios::binary);
    out << bytes;
}

std::vector<std::string> WindowFixture::LogLines() const { return SplitLogLines(ReadHostFile("import.log")); }
