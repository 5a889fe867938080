#pragma once
// The window's side of a conversion: report lines go to ShowState, and a finished
// table loses its tick.
#include "convert/Reporter.h"

class TMainKonvDlg;

class WindowReporter : public convert::Reporter {
public:
    explicit WindowReporter(TMainKonvDlg& window) : window_(window) {}

    void ShowState(std::int32_t count, const std::string& text) override;
    void TableFinished(convert::TableId table) override;

private:
    TMainKonvDlg& window_;
};
