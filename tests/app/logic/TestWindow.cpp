#include "TestWindow.h"

TestWindow::TestWindow() : MainKonvLogic(static_cast<MainKonvView&>(*this)) {
    for (const auto& step : convert::RunOrder()) ticks[step.id] = true;
    Created();
}

void TestWindow::UntickAll() {
    for (auto& [table, ticked] : ticks) ticked = false;
}

void TestWindow::ShowSourceFolder(const std::string& shownFolder, const std::string& tooltip) {
    folder = shownFolder;
    folderTooltip = tooltip;
}

void TestWindow::ShowAgendas(const std::vector<std::string>& items) {
    agendas = items;
    chosenAgenda = -1;
}

void TestWindow::ShowProgressBar(std::int32_t done, std::int32_t total) {
    progressShown = true;
    progressDone = done;
    progressTotal = total;
}

void TestWindow::CloseWindow() {
    if (MayClose()) closed = true;
}
