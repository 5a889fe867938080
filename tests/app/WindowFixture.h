#pragma once
// A window whose program file lies in a fresh temporary folder, with the UI hooks
// replaced by recorders and a Czech regional profile.
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/MainKonv.h"
#include "tests/common/UiRecorder.h"

class WindowFixture : public ::testing::Test, public UiRecorder {
protected:
    void SetUp() override;
    void TearDown() override;

    // A window created as the program creates it (FormCreate has run).
    TMainKonvDlg& Window();
    // A fresh window, for tables of cases.
    std::unique_ptr<TMainKonvDlg> NewWindow() const;
    // The window's event loop while the window's work (a run, a put-back) goes on
    // on the run's thread: onWait is called after each turn of it, at least every
    // couple of milliseconds. Returns once the window has taken the work's end.
    void HandleEventsWhileWorking(TMainKonvDlg& window);

    // Windows-form folder of the program, ending in a backslash.
    std::string appDir;
    // Host path of a file in the program folder.
    std::string HostFile(const std::string& name) const;
    std::string ReadHostFile(const std::string& name) const;
    void WriteHostFile(const std::string& name, const std::string& bytes) const;
    // The log's lines, split at CR LF; fails the test on a line end of another kind.
    std::vector<std::string> LogLines() const;

private:
    QTemporaryDir dir_;
    std::unique_ptr<TMainKonvDlg> window_;
};
