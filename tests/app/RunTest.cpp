// The conversion run as import.log and the hooks see it.
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <regex>

#include "app/RadioGroup.h"
#include "WindowFixture.h"
#include "platform/Encoding.h"
#include "platform/File.h"
#include "tests/common/DemoAgenda.h"

namespace {

using RunTest = WindowFixture;

const char* const HeaderRule = "================";
const char* const FooterRule = "==================";

void UntickAllTables(TMainKonvDlg& window) {
    for (QCheckBox* box : {window.adrChB, window.usrchb, window.uhrChb, window.HdrChb, window.HstchB,
                           window.hdrArcChb, window.HstArcCHB})
        box->setChecked(false);
}

// First and last line, checked byte for byte against the Windows-1250 code page.
void ExpectHeaderAndFooter(const std::vector<std::string>& lines) {
    ASSERT_GE(lines.size(), 4u);
    static const std::regex header("Import datab\xE1ze \\d{1,2}\\.\\d{1,2}\\.\\d{4} \\d{1,2}:\\d{2}:\\d{2}");
    static const std::regex footer("Import ukon\xE8" "en \\d{1,2}:\\d{2}:\\d{2}");
    EXPECT_TRUE(std::regex_match(lines.front(), header)) << lines.front();
    EXPECT_EQ(lines[1], HeaderRule);
    EXPECT_EQ(lines[lines.size() - 2], FooterRule);
    EXPECT_TRUE(std::regex_match(lines.back(), footer)) << lines.back();
}

TEST_F(RunTest, NoWayOfTransferChosenOnlyAsks) {
    WriteHostFile("import.log", "earlier run\r\n");
    auto& window = Window();
    window.BtnAkceClick(window.BtnAkce);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], Cp("Musíte vybrat způsob převodu importovaných záznamů do stávajících dat!"));
    EXPECT_EQ(ReadHostFile("import.log"), "earlier run\r\n");
    EXPECT_EQ(beeps, 0);
    EXPECT_TRUE(started.empty());
    EXPECT_TRUE(window.adrChB->isChecked());
}

TEST_F(RunTest, NothingTickedWritesHeaderAndFooterOnly) {
    WriteHostFile("import.log", "earlier run\r\n");
    auto& window = Window();
    window.rgAkce->SetItemIndex(0);
    UntickAllTables(window);
    window.BtnAkceClick(window.BtnAkce);

    const auto lines = LogLines();
    ASSERT_EQ(lines.size(), 4u);
    ExpectHeaderAndFooter(lines);
    EXPECT_EQ(beeps, 0);  // the old log was there to delete
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0], "NotePad.exe " + appDir + "import.log");
    EXPECT_EQ(window.StatePnl->text().toStdString(), platform::Utf8FromCp1250(lines.back()));
}

TEST_F(RunTest, EveryTickedTableInTheFixedOrder) {
    ASSERT_TRUE(MakeDemoAgenda(HostFile("")));
    auto& window = Window();
    window.rgAkce->SetItemIndex(1);
    window.BtnAkceClick(window.BtnAkce);

    const auto lines = LogLines();
    ExpectHeaderAndFooter(lines);
    std::vector<std::string> underWay;
    for (std::size_t i = 2; i + 2 < lines.size(); i += 2) underWay.push_back(lines[i]);
    const std::vector<std::string> expected{
        Cp("Probíhá import adres ..."),
        Cp("Probíhá import uživatelů ..."),
        Cp("Probíhá import vystavených dokladů ..."),
        Cp("Probíhá import vystavených dokladů ..."),
        Cp("Probíhá import historie pohybu ..."),
        Cp("Probíhá import historie pohybu ..."),
        Cp("Probíhá import úhrad dokladů ..."),
    };
    EXPECT_EQ(lines.size(), 2u + 2u * 7u + 2u);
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
    window.BtnAkceClick(window.BtnAkce);
    EXPECT_EQ(LogLines().size(), 4u);
}

TEST_F(RunTest, OnlyTheTickedTablesRun) {
    ASSERT_TRUE(MakeDemoAgenda(HostFile("")));
    auto& window = Window();
    window.rgAkce->SetItemIndex(0);
    UntickAllTables(window);
    window.hdrArcChb->setChecked(true);
    window.uhrChb->setChecked(true);
    window.BtnAkceClick();

    const auto lines = LogLines();
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[2], Cp("Probíhá import vystavených dokladů ..."));
    EXPECT_EQ(lines[4], Cp("Probíhá import úhrad dokladů ..."));
}

struct StateCase {
    std::int32_t count;
    const char* text;
    const char* line;
};

TEST_F(RunTest, ShowStateFormsTheLineFromCountOrText) {
    const StateCase cases[] = {
        {-1, "Probíhá import adres ...", "Probíhá import adres ..."},
        {-1, "", ""},
        {0, "ignored", " - nebyl nalezen žádný záznam pro akci"},
        {1, "ignored", " - provedeno pro 1 záznamů"},
        {123456, "", " - provedeno pro 123456 záznamů"},
        {-7, "", " - provedeno pro -7 záznamů"},
        {2147483647, "", " - provedeno pro 2147483647 záznamů"},
    };
    auto& window = Window();
    std::string expectedLog;
    for (const auto& c : cases) {
        window.ShowState(c.count, Cp(c.text));
        EXPECT_EQ(window.StatePnl->text().toStdString(), c.line);
        expectedLog += Cp(c.line) + "\r\n";
    }
    EXPECT_EQ(ReadHostFile("import.log"), expectedLog);
}

TEST_F(RunTest, StatusPanelIsSmallAndNavyWhileItWaits) {
    auto& window = Window();
    int waits = 0;
    onWait = [&] {
        ++waits;
        const QFont font = window.StatePnl->font();
        EXPECT_EQ(font.pointSize(), 8);
        EXPECT_TRUE(font.bold());
        EXPECT_EQ(window.StatePnl->palette().color(QPalette::WindowText), QColor(0, 0, 128));
    };
    window.ShowState(-1, "x");
    EXPECT_GE(waits, 1);
    onWait = nullptr;
    EXPECT_EQ(window.StatePnl->font().pointSize(), 10);
    EXPECT_TRUE(window.StatePnl->font().bold());
    EXPECT_EQ(window.StatePnl->palette().color(QPalette::WindowText), QColor(Qt::black));
}

TEST_F(RunTest, LogHeldOpenElsewhereIsAppendedTo) {
    WriteHostFile("import.log", "earlier run\r\n");
    platform::File holder;
    ASSERT_TRUE(holder.Open(appDir + "import.log", platform::Access::Read, platform::Share::DenyNone));
    auto& window = Window();
    window.rgAkce->SetItemIndex(0);
    UntickAllTables(window);
    window.BtnAkceClick();

    EXPECT_EQ(beeps, 1);
    const auto lines = LogLines();
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "earlier run");
    EXPECT_EQ(started.size(), 1u);
}

TEST_F(RunTest, UnwritableLogStillShowsTheLinesAndOpensNothing) {
    // A folder where the log should be: it can be neither deleted nor written.
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(HostFile("import.log"))));
    auto& window = Window();
    window.rgAkce->SetItemIndex(0);
    UntickAllTables(window);
    window.BtnAkceClick();

    EXPECT_EQ(beeps, 1);
    EXPECT_NE(window.StatePnl->text().indexOf(QString::fromUtf8("Import ukončen ")), -1);
    EXPECT_TRUE(started.empty());
    EXPECT_TRUE(errors.empty());
}

} // namespace
