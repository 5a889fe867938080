// The conversion run behind "Spustit" and its status line with the import log.
#include <QCheckBox>
#include <QLabel>
#include <array>
#include <charconv>
#include <functional>

#include "app/MainKonv.h"
#include "app/MainKonvTexts.h"
#include "app/RadioGroup.h"
#include "app/ScreenText.h"
#include "platform/Clock.h"
#include "platform/File.h"
#include "platform/Locale.h"
#include "platform/Ui.h"
#include "support/Files.h"
#include "support/Timing.h"

namespace {

constexpr int StateWaitMs = 200;

std::string Decimal(std::int32_t number) {
    std::array<char, 16> digits{};
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), number).ptr;
    return std::string(digits.data(), end);
}

void SetPanelFont(QLabel* panel, int pointSize, const QColor& color) {
    QFont font = panel->font();
    font.setPointSize(pointSize);
    panel->setFont(font);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::WindowText, color);
    panel->setPalette(palette);
}

} // namespace

void TMainKonvDlg::BtnAkceClick(QObject* /*Sender*/) {
    const auto& texts = maintexts::CoreTexts();
    if (rgAkce->ItemIndex() < 0) {
        platform::Ui().messageBox(texts.chooseWay);
        return;
    }
    const std::string logPath = LogPath();
    support::EraseFile(logPath);

    // Date and time each from a reading of their own.
    const std::string date = platform::ShortDateText(platform::Now());
    const std::string time = platform::LongTimeText(platform::Now());
    ShowState(-1, texts.importHeader + date + " " + time);
    ShowState(-1, texts.headerRule);

    struct Step {
        QCheckBox* box;
        const std::string& underWay;
        std::function<void()> convert;
    };
    // The fixed order of the run, not the order on the screen.
    const Step steps[] = {
        {adrChB, texts.underWayAdr, [this] { ImportAdr(); }},
        {usrchb, texts.underWayUsr, [this] { ImportUsr(); }},
        {HdrChb, texts.underWayHdr, [this] { ImportHdr(false); }},
        {hdrArcChb, texts.underWayHdr, [this] { ImportHdr(true); }},
        {HstchB, texts.underWayHst, [this] { ImportHst(false); }},
        {HstArcCHB, texts.underWayHst, [this] { ImportHst(true); }},
        {uhrChb, texts.underWayUhr, [this] { ImportUhr(); }},
    };
    for (const Step& step : steps) {
        if (!step.box->isChecked()) continue;
        ShowState(-1, step.underWay);
        step.convert();
        step.box->setChecked(false);
    }

    ShowState(-1, texts.footerRule);
    ShowState(-1, texts.importEnded + platform::LongTimeText(platform::Now()));
    if (platform::FileExists(logPath)) platform::Ui().startProgram("NotePad.exe " + logPath);
}

void TMainKonvDlg::ShowState(std::int32_t count, const std::string& text) {
    const auto& texts = maintexts::CoreTexts();
    SetPanelFont(StatePnl, 8, QColor(0, 0, 128));
    // The panel returns to its resting font even when the wait is cut short.
    struct RestFont {
        QLabel* panel;
        ~RestFont() { SetPanelFont(panel, 10, Qt::black); }
    } restFont{StatePnl};

    const std::string line = count == -1  ? text
                             : count == 0 ? texts.noRecord
                                          : texts.doneFor + Decimal(count) + texts.records;
    StatePnl->setText(ScreenText(line));
    support::AppendLine(line, LogPath());
    support::Delay(StateWaitMs);
}
