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

class WindowFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A window created as the program creates it (FormCreate has run).
    TMainKonvDlg& Window();
    // A fresh window, for tables of cases.
    std::unique_ptr<TMainKonvDlg> NewWindow() const;

    // Windows-form folder of the program, ending in a backslash.
    std::string appDir;
    // Host path of a file in the program folder.
    std::string HostFile(const std::string& name) const;
    std::string ReadHostFile(const std::string& name) const;
    void WriteHostFile(const std::string& name, const std::string& bytes) const;
    // The log's lines, split at CR LF; fails the test on a line end of another kind.
    std::vector<std::string> LogLines() const;

    // Recorded hook calls.
    std::vector<std::string> messages;
    std::vector<std::string> errors;
    std::vector<std::string> started;
    int beeps = 0;
    struct Query {
        std::string title, prompt, start;
    };
    std::vector<Query> queries;
    // What the input dialog answers: nothing means the user cancels.
    std::optional<std::string> inputReply;
    // Called from every "process pending messages" of a wait.
    std::function<void()> onWait;

private:
    QTemporaryDir dir_;
    std::unique_ptr<TMainKonvDlg> window_;
};

// Windows-1250 of a UTF-8 text.
std::string Cp(const char* utf8);
