/*
 * Hands each report of a running conversion straight to the window's logic and keeps no state of
 * its own. Stop requests and the question about adding again also carry an answer back to the run.
 * The logic is held by reference and must outlive this object.
 */
#include "app/WindowReporter.h"

#include "app/MainKonvLogic.h"

void WindowReporter::ShowState(const std::string& line) { window_.ShowState(-1, line); }

void WindowReporter::ShowMessage(const std::string& text) { window_.ShowMessage(text); }

void WindowReporter::Beep() { window_.Beep(); }

void WindowReporter::Progress(std::int32_t done, std::int32_t total) { window_.ShowProgress(done, total); }

bool WindowReporter::StopRequested() { return window_.StopAsked(); }

void WindowReporter::TableFinished(convert::TableId table) { window_.TableFinished(table); }

void WindowReporter::RunFinished(bool complete) { window_.ShowRunEnd(complete); }

void WindowReporter::RunRefused(const std::string& why) { window_.ShowRunRefused(why); }
convert::AddAgain WindowReporter::AskAddAgain(const std::string& tables) { return window_.AskAddAgain(tables); }
