// What the window does with input that arrives while a run waits, and with an
// exception that ends a run.
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <filesystem>
#include <stdexcept>

#include "app/RadioGroup.h"
#include "WindowFixture.h"
#include "platform/Encoding.h"
#include "platform/Exception.h"
#include "platform/TestPoints.h"
#include "tests/common/DemoAgenda.h"

namespace fs = std::filesystem;

namespace {

using RunGuardTest = WindowFixture;

// A window ready for a run that ticks nothing: four log lines.
TMainKonvDlg& ShownWindowWithNothingTicked(TMainKonvDlg& window) {
    window.rgAkce->SetItemIndex(0);
    for (QCheckBox* box : {window.adrChB, window.usrchb, window.uhrChb, window.HdrChb, window.HstchB,
                           window.hdrArcChb, window.HstArcCHB})
        box->setChecked(false);
    window.show();
    return window;
}

// Runs the action once, at the first wait of the run.
std::function<void()> Once(std::function<void()> action) {
    auto done = std::make_shared<bool>(false);
    return [done, action] {
        if (*done) return;
        *done = true;
        action();
    };
}

TEST_F(RunGuardTest, SecondPressDuringARunDoesNothing) {
    auto& window = ShownWindowWithNothingTicked(Window());
    bool sawRun = false;
    onWait = Once([&] {
        sawRun = window.logic.RunUnderWay();
        window.BtnAkce->click();
    });
    window.BtnAkce->click();
    HandleEventsWhileWorking(window);
    EXPECT_TRUE(sawRun);
    EXPECT_FALSE(window.logic.RunUnderWay());
    EXPECT_EQ(LogLines().size(), 4u);
    EXPECT_EQ(started.size(), 1u);
}

TEST_F(RunGuardTest, ClosingDuringARunAsksWhetherToStop) {
    struct CloseCase {
        const char* name;
        std::function<void(TMainKonvDlg&)> close;
    };
    const CloseCase cases[] = {
        {"Konec", [](TMainKonvDlg& w) { w.btnCancel->click(); }},
        {"Esc",
         [](TMainKonvDlg& w) {
             QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
             QApplication::sendEvent(&w, &esc);
         }},
        {"title bar", [](TMainKonvDlg& w) { w.close(); }},
    };
    ASSERT_TRUE(MakeDemoAgenda(HostFile("")));
    for (const bool stop : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (stop ? ", stop" : ", go on"));
            questions.clear();
            confirmReply = stop;
            auto window = NewWindow();
            ShownWindowWithNothingTicked(*window);
            window->usrchb->setChecked(true);
            onWait = Once([&] { c.close(*window); });
            window->BtnAkce->click();
            HandleEventsWhileWorking(*window);
            onWait = nullptr;
            EXPECT_EQ(questions, std::vector<std::string>{Cp("Přerušit převod? Rozpracovaná tabulka se vrátí do "
                                                             "stavu před převodem.")});
            // The window stays open either way, ready for another run.
            EXPECT_TRUE(window->isVisible());
            EXPECT_FALSE(window->logic.RunUnderWay());
            EXPECT_TRUE(window->BtnAkce->isEnabled());
            // Asked during the first line: a stop comes before the table is touched
            // (and the run, which reached no table, names no protocol).
            const auto lines = LogLines();
            ASSERT_EQ(lines.size(), stop ? 4u : 9u);
            EXPECT_EQ(lines.back().rfind(Cp(stop ? "Import přerušen " : "Import ukončen "), 0), 0u);
            EXPECT_EQ(window->usrchb->isChecked(), stop);
            EXPECT_EQ(fs::exists(HostFile("DATA/UZIVATEL.DBF")), !stop);
            fs::remove(HostFile("DATA/UZIVATEL.DBF"));
        }
    }
}

TEST_F(RunGuardTest, ClosingOutsideARunClosesAtOnce) {
    auto& window = Window();
    window.show();
    window.btnCancel->click();
    EXPECT_FALSE(window.isVisible());
}

TEST_F(RunGuardTest, ExceptionEndsTheRunAndLeavesTheWindowOpen) {
    ASSERT_TRUE(MakeDemoAgenda(HostFile("")));
    auto& window = Window();
    window.rgAkce->SetItemIndex(0);
    window.show();
    // Thrown on the run's thread by the first change the address book's
    // conversion makes on disk (its backup copy).
    platform::testpoints::SetHook([thrown = false](platform::testpoints::Point, const std::string& path) mutable {
        if (thrown || path.find("ADRESY") == std::string::npos) return;
        thrown = true;
        throw platform::Exception(Cp("Tato transakce vyžaduje výhradní přístup!"));
    });
    window.BtnAkce->click();
    HandleEventsWhileWorking(window);
    platform::testpoints::ClearHook();

    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], Cp("Tato transakce vyžaduje výhradní přístup!"));
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.logic.RunUnderWay());
    const auto lines = LogLines();
    ASSERT_EQ(lines.size(), 3u);  // header, rule, the under-way line
    EXPECT_EQ(lines[2], Cp("Probíhá import adres ..."));
    EXPECT_TRUE(window.adrChB->isChecked());  // its converter did not finish
    EXPECT_TRUE(window.uhrChb->isChecked());
    EXPECT_TRUE(started.empty());
    // The panel is back at rest.
    EXPECT_EQ(window.StatePnl->font().pointSize(), 10);

    // Ready for another run.
    window.BtnAkce->click();
    HandleEventsWhileWorking(window);
    EXPECT_EQ(LogLines().back().rfind(Cp("Import ukončen "), 0), 0u);
    EXPECT_EQ(started.size(), 1u);
}

} // namespace
