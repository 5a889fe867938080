#pragma once
// What the core asks of the user interface. The app installs Qt implementations;
// tests install recorders. Texts are Windows-1250. The defaults do nothing visible
// (message texts go to standard error), so the core never blocks without a window.
#include <functional>
#include <string>

namespace platform {

// The answers of a question with three buttons.
enum class Answer { Yes, No, Cancel };

struct UiHooks {
    // Plain message box with an OK button.
    std::function<void(const std::string& text)> messageBox;
    std::function<void(const std::string& text, const std::string& caption)> warningBox;
    std::function<void(const std::string& text)> errorBox;
    // Modal input dialog; value holds the start text and, on true, the entered text
    // (at most 255 characters).
    std::function<bool(const std::string& title, const std::string& prompt, std::string& value)> inputQuery;
    // Question with the answers yes and no; true for yes.
    std::function<bool(const std::string& text)> confirm;
    // Closes the question that confirm shows, if one is open, as the answer no:
    // what it asked about has ended meanwhile. Called on the thread that shows it.
    std::function<void()> closeQuestion;
    // Question with the answers yes, no and cancel; "no" is the default button,
    // Esc and closing the box give cancel.
    std::function<Answer(const std::string& text)> yesNoCancel;
    std::function<void()> beep;
    // Starts a program by command line in a normal window, without waiting.
    std::function<bool(const std::string& commandLine)> startProgram;
};

UiHooks& Ui();
// Puts back the defaults (startProgram: the real StartProgram of Process.h).
void ResetUi();

} // namespace platform
