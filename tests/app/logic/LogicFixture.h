#pragma once
// The window's logic in a program folder of its own (a fresh temporary folder),
// with the UI hooks replaced by recorders and a Czech regional profile.
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "TestWindow.h"
#include "tests/common/UiRecorder.h"
#include "tests/platform/TempFolder.h"

class LogicFixture : public ::testing::Test, public UiRecorder {
protected:
    void SetUp() override;
    void TearDown() override;

    // A window created as the program creates it.
    TestWindow& Window();
    // A fresh one, for tables of cases.
    std::unique_ptr<TestWindow> NewWindow() const;

    testutil::TempFolder program;
    // Windows-form folder of the program, ending in a backslash.
    std::string appDir;
    // The log's lines, split at CR LF; fails the test on a line end of another kind.
    std::vector<std::string> LogLines() const;

private:
    std::unique_ptr<TestWindow> window_;
};

// Runs the action once, at the first wait it is given to.
std::function<void()> Once(std::function<void()> action);
