/*
 * Puts recording lambdas in place of the platform's UI hooks and sets a Czech regional profile.
 * Each hook appends to the recorder's vectors or raises its counters, and the hooks that must
 * answer take the answer from its reply fields at the time of the call. The lambdas capture
 * `this`, so the destructor resets the hooks as well as the profile.
 */
#include "UiRecorder.h"

#include "platform/Encoding.h"
#include "platform/Locale.h"
#include "platform/Ui.h"

std::string Cp(const char* utf8) { return platform::Cp1250FromUtf8(utf8); }

UiRecorder::UiRecorder() {
    platform::RegionalSettings czech;
    czech.shortDateFormat = "d.M.yyyy";
    czech.timeSeparator = ':';
    czech.timeLeadingZero = false;
    czech.twelveHourClock = false;
    platform::SetRegional(czech);

    auto& ui = platform::Ui();
    ui.messageBox = [this](const std::string& text) { messages.push_back(text); };
    ui.warningBox = [this](const std::string& text, const std::string&) { messages.push_back(text); };
    ui.errorBox = [this](const std::string& text) { errors.push_back(text); };
    ui.beep = [this] { ++beeps; };
    ui.confirm = [this](const std::string& text) {
        questions.push_back(text);
        // With questionsClosed at 0 before whileAsked and 1 after it, the answer is no even when
        // confirmReply is true.
        const int closedBefore = questionsClosed;
        if (whileAsked) whileAsked();
        return questionsClosed == closedBefore && confirmReply;
    };
    ui.closeQuestion = [this] { ++questionsClosed; };
    ui.yesNoCancel = [this](const std::string& text) {
        questions.push_back(text);
        return threeWayReply;
    };
    ui.startProgram = [this](const std::string& commandLine) {
        started.push_back(commandLine);
        return true;
    };
    ui.inputQuery = [this](const std::string& title, const std::string& prompt, std::string& value) {
        // Recorded before the reply overwrites `value`, so the query keeps the text the dialog
        // started with.
        queries.push_back({title, prompt, value});
        if (!inputReply) return false;
        value = *inputReply;
        return true;
    };
}

UiRecorder::~UiRecorder() {
    platform::ResetUi();
    platform::ResetRegional();
}
