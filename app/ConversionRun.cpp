// The conversion run behind "Spustit" and its status line with the import log.
#include <QCheckBox>
#include <QLabel>
#include <QProgressBar>
#include <algorithm>
#include <set>

#include "app/MainKonv.h"
#include "app/MainKonvTexts.h"
#include "app/RadioGroup.h"
#include "app/ScreenText.h"
#include "app/WindowReporter.h"
#include "convert/ConvertTexts.h"
#include "convert/Converters.h"
#include "convert/Run.h"
#include "platform/File.h"
#include "platform/Ui.h"
#include "support/Files.h"
#include "support/Timing.h"

namespace {

constexpr int StateWaitMs = 200;
constexpr int OverwriteItem = 0;  // rgAkce: "přepsat existující"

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
    if (rgAkce->ItemIndex() < 0) {
        platform::Ui().messageBox(maintexts::CoreTexts().chooseWay);
        return;
    }
    std::set<convert::TableId> chosen;
    for (const auto& step : convert::RunOrder())
        if (TableBox(step.id)->isChecked()) chosen.insert(step.id);

    WindowReporter reporter(*this);
    convert::Run(MakeJob(), chosen, LogPath(), reporter);
    if (!platform::FileExists(LogPath())) return;
    // Without a text viewer the user still learns where the log is.
    if (!platform::Ui().startProgram("NotePad.exe " + LogPath()))
        platform::Ui().messageBox(maintexts::CoreTexts().noLogViewer + LogPath());
}

void TMainKonvDlg::ShowState(std::int32_t count, const std::string& text) {
    SetPanelFont(StatePnl, 8, QColor(0, 0, 128));
    // The panel returns to its resting font even when the wait is cut short.
    struct RestFont {
        QLabel* panel;
        ~RestFont() { SetPanelFont(panel, 10, Qt::black); }
    } restFont{StatePnl};

    const std::string line = convert::StateLine(count, text);
    StateProgress->setVisible(false);
    StatePnl->setText(ScreenText(line));
    support::AppendLine(line, LogPath());
    support::Delay(StateWaitMs);
}

void TMainKonvDlg::ShowProgress(std::int32_t done, std::int32_t total) {
    StateProgress->setRange(0, std::max(total, 1));
    StateProgress->setValue(std::min(done, std::max(total, 1)));
    StateProgress->setVisible(true);
}

void TMainKonvDlg::ShowRunEnd(bool complete) {
    if (!complete) SetPanelFont(StatePnl, 10, Qt::red);
}

convert::Job TMainKonvDlg::MakeJob() const {
    convert::Job job;
    job.TargetDir = TargetDir;
    job.TemplateDir = TemplateDir;
    job.SourceDir = lblDataText();
    // Any item but the first counts as append.
    job.overwrite = rgAkceItemIndex() == OverwriteItem;
    job.leaveOutDeleted = chbJustData->isChecked();
    for (int index = 0; index < edZpUhrCount(); ++index) job.payMethods.push_back(edZpUhrItem(index));
    return job;
}

QCheckBox* TMainKonvDlg::TableBox(convert::TableId table) const {
    using convert::TableId;
    switch (table) {
        case TableId::Adresy: return adrChB;
        case TableId::Uzivatele: return usrchb;
        case TableId::Doklady: return HdrChb;
        case TableId::DokladyArchiv: return hdrArcChb;
        case TableId::Pohyby: return HstchB;
        case TableId::PohybyArchiv: return HstArcCHB;
        case TableId::Uhrady: return uhrChb;
    }
    return nullptr;
}

// --- the converters, asked for with the window's job

void TMainKonvDlg::ImportAdr() {
    WindowReporter reporter(*this);
    convert::ImportAdr(MakeJob(), reporter);
}

void TMainKonvDlg::ImportUsr() {
    WindowReporter reporter(*this);
    convert::ImportUsr(MakeJob(), reporter);
}

void TMainKonvDlg::ImportHdr(bool archive) {
    WindowReporter reporter(*this);
    convert::ImportHdr(MakeJob(), reporter, archive);
}

void TMainKonvDlg::ImportHst(bool archive) {
    WindowReporter reporter(*this);
    convert::ImportHst(MakeJob(), reporter, archive);
}

void TMainKonvDlg::ImportUhr() {
    WindowReporter reporter(*this);
    convert::ImportUhr(MakeJob(), reporter);
}
