// The conversion run as import.log and the hooks see it.
#include <QCoreApplication>
#include <algorithm>
#include <thread>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include "app/RadioGroup.h"
#include "WindowFixture.h"
#include "platform/Encoding.h"
#include "tests/common/DemoAgenda.h"
#include "tests/common/LogLines.h"

namespace {

using RunTest = WindowFixture;

void UntickAllTables(TMainKonvDlg& window) {
    for (QCheckBox* box : {window.adrChB, window.usrchb, window.uhrChb, window.HdrChb, window.HstchB,
                           window.hdrArcChb, window.HstArcCHB})
        box->setChecked(false);
}

TEST_F(RunTest, NothingTickedWritesHeaderAndFooterOnly) {
    WriteHostFile("import.log", "earlier run\r\n");
    auto& window = Window();
    window.rgAkce->SetItemIndex(0);
    UntickAllTables(window);
    window.logic.BtnAkceClick(window.BtnAkce);
    HandleEventsWhileWorking(window);

    const auto lines = LogLines();
    ASSERT_EQ(lines.size(), 4u);
    ExpectRunFrame(lines);
    EXPECT_EQ(beeps, 0);  // the old log was there to delete
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0], "NotePad.exe " + appDir + "import.log");
    EXPECT_EQ(window.StatePnl->text().toStdString(), platform::Utf8FromCp1250(lines.back()));
}

TEST_F(RunTest, EveryTickedTableInTheFixedOrder) {
    ASSERT_TRUE(MakeDemoAgenda(HostFile("")));
    auto& window = Window();
    window.rgAkce->SetItemIndex(1);
    window.logic.BtnAkceClick(window.BtnAkce);
    HandleEventsWhileWorking(window);

    const auto lines = LogLines();
    ExpectRunFrame(lines);
    std::vector<std::string> underWay;
    // Each table: its under-way line, the count, the account and the check; then
    // the line that names the run's protocol.
    for (std::size_t i = 2; i + 3 < lines.size(); i += 4) underWay.push_back(lines[i]);
    const std::vector<std::string> expected{
        Cp("Probíhá import adres ..."),
        Cp("Probíhá import uživatelů ..."),
        Cp("Probíhá import vystavených dokladů ..."),
        Cp("Probíhá import vystavených dokladů ..."),
        Cp("Probíhá import historie pohybu ..."),
        Cp("Probíhá import historie pohybu ..."),
        Cp("Probíhá import úhrad dokladů ..."),
    };
    EXPECT_EQ(lines.size(), 2u + 4u * 7u + 1u + 2u);
    EXPECT_TRUE(IsProtocolLine(lines[lines.size() - 3])) << lines[lines.size() - 3];
    EXPECT_EQ(underWay, expected);

    // The run clears the ticks of what it converted, not the option.
    for (QCheckBox* box : {window.adrChB, window.usrchb, window.uhrChb, window.HdrChb, window.HstchB,
                           window.hdrArcChb, window.HstArcCHB})
        EXPECT_FALSE(box->isChecked()) << box->objectName().toStdString();
    EXPECT_TRUE(window.chbJustData->isChecked());
    EXPECT_EQ(window.rgAkceItemIndex(), 1);

    // First run in the folder: nothing to delete, so a beep.
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(started.size(), 1u);

    // Pressed again without ticking: nothing is converted.
    window.logic.BtnAkceClick(window.BtnAkce);
    HandleEventsWhileWorking(window);
    EXPECT_EQ(LogLines().size(), 4u);
}

// Each look the status panel takes: its font size, boldness and colour.
class LookRecorder : public QObject {
public:
    struct Look {
        int pointSize;
        bool bold;
        QColor color;
        bool operator==(const Look&) const = default;
    };
    explicit LookRecorder(QWidget* panel) : panel_(panel) { panel->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange)
            looks.push_back({panel_->font().pointSize(), panel_->font().bold(),
                             panel_->palette().color(QPalette::WindowText)});
        return false;
    }
    std::vector<Look> looks;

private:
    QWidget* panel_;
};

TEST_F(RunTest, StatusPanelIsSmallAndNavyWhileItWaits) {
    auto& window = Window();
    LookRecorder recorder(window.StatePnl);
    // Said from the run's thread, which waits 200 ms after the line.
    std::thread run([&] { window.logic.ShowState(-1, "x"); });
    run.join();
    QCoreApplication::processEvents();
    const LookRecorder::Look reading{8, true, QColor(0, 0, 128)};
    EXPECT_NE(std::find(recorder.looks.begin(), recorder.looks.end(), reading), recorder.looks.end());
    EXPECT_EQ(window.StatePnl->text(), QStringLiteral("x"));
    EXPECT_EQ(window.StatePnl->font().pointSize(), 10);
    EXPECT_TRUE(window.StatePnl->font().bold());
    EXPECT_EQ(window.StatePnl->palette().color(QPalette::WindowText), QColor(Qt::black));
}

} // namespace
