#include "app/WindowReporter.h"

#include <QCheckBox>

#include "app/MainKonv.h"

void WindowReporter::ShowState(std::int32_t count, const std::string& text) { window_.ShowState(count, text); }

void WindowReporter::TableFinished(convert::TableId table) { window_.TableBox(table)->setChecked(false); }
