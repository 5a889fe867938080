/*
 * Sets up a program folder and path for each test, then builds windows on demand that pass their
 * waits on to the test's onWait.
 */
#include "LogicFixture.h"

#include "platform/Path.h"
#include "tests/common/LogLines.h"

void LogicFixture::SetUp() {
    appDir = program.Win();
    platform::OverrideProgramFilePath(appDir + "KONVERZE.EXE");
}

void LogicFixture::TearDown() {
    window_.reset();
    platform::OverrideProgramFilePath("");
}

TestWindow& LogicFixture::Window() {
    if (!window_) window_ = NewWindow();
    return *window_;
}

std::unique_ptr<TestWindow> LogicFixture::NewWindow() const {
    auto window = std::make_unique<TestWindow>();
    // onWait is looked up at each wait, so a test may set or clear it after the window is made.
    // The fixture must outlive the window.
    window->onInput = [this] {
        if (onWait) onWait();
    };
    return window;
}

std::vector<std::string> LogicFixture::LogLines() const { return SplitLogLines(program.Read("import.log")); }

std::function<void()> Once(std::function<void()> action) {
    // Shared, so that copies of the returned function still run the action once between them.
    auto done = std::make_shared<bool>(false);
    return [done, action] {
        if (*done) return;
        *done = true;
        action();
    };
}
