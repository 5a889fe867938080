/*
 * Holds the process-wide set of user interface hooks and fills it with defaults that need no
 * window. Ui builds the set at its first call and hands out a reference to it, so callers replace
 * single hooks in place; ResetUi assigns fresh defaults to the same object, so references taken
 * earlier stay valid.
 */
#include "platform/Ui.h"

#include <cstdio>

#include "platform/Encoding.h"
#include "platform/Process.h"

namespace platform {
namespace {

void ToStderr(const std::string& text) {
    std::fprintf(stderr, "%s\n", Utf8FromCp1250(text).c_str());
}

UiHooks Defaults() {
    UiHooks hooks;
    hooks.messageBox = [](const std::string& text) { ToStderr(text); };
    hooks.warningBox = [](const std::string& text, const std::string& caption) { ToStderr(caption + ": " + text); };
    hooks.errorBox = [](const std::string& text) { ToStderr(text); };
    // False means cancelled; the caller's value keeps its start text.
    hooks.inputQuery = [](const std::string&, const std::string&, std::string&) { return false; };
    // Nobody to ask: the answer that changes nothing.
    hooks.confirm = [](const std::string&) { return false; };
    hooks.closeQuestion = [] {};
    hooks.yesNoCancel = [](const std::string&) { return Answer::No; };
    hooks.beep = [] {};
    hooks.startProgram = [](const std::string& commandLine) { return StartProgram(commandLine); };
    return hooks;
}

} // namespace

UiHooks& Ui() {
    static UiHooks hooks = Defaults();
    return hooks;
}

void ResetUi() {
    Ui() = Defaults();
}

} // namespace platform
