// What the window does with input that arrives while a run waits, and with an
// exception that ends a run.
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <stdexcept>

#include "app/RadioGroup.h"
#include "WindowFixture.h"
#include "platform/Encoding.h"
#include "platform/Exception.h"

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
        sawRun = window.RunUnderWay();
        window.BtnAkce->click();
    });
    window.BtnAkce->click();
    EXPECT_TRUE(sawRun);
    EXPECT_FALSE(window.RunUnderWay());
    EXPECT_EQ(LogLines().size(), 4u);
    EXPECT_EQ(started.size(), 1u);
}

TEST_F(RunGuardTest, ClosingDuringARunWaitsForItsEnd) {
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
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        started.clear();
        auto window = NewWindow();
        ShownWindowWithNothingTicked(*window);
        bool stillOpen = false;
        onWait = Once([&] {
            c.close(*window);
            stillOpen = window->isVisible();
        });
        window->BtnAkce->click();
        EXPECT_TRUE(stillOpen);
        // The run finished its log and then the window closed.
        EXPECT_EQ(LogLines().size(), 4u);
        EXPECT_EQ(started.size(), 1u);
        EXPECT_FALSE(window->isVisible());
    }
}

TEST_F(RunGuardTest, ClosingOutsideARunClosesAtOnce) {
    auto& window = Window();
    window.show();
    window.btnCancel->click();
    EXPECT_FALSE(window.isVisible());
}

TEST_F(RunGuardTest, ExceptionEndsTheRunAndLeavesTheWindowOpen) {
    auto& window = Window();
    window.rgAkce->SetItemIndex(0);
    window.show();
    const QString addresses = QString::fromUtf8("Probíhá import adres ...");
    onWait = [&] {
        if (window.StatePnl->text() == addresses) {
            onWait = nullptr;
            throw platform::Exception(Cp("Tato transakce vyžaduje výhradní přístup!"));
        }
    };
    window.BtnAkce->click();

    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], Cp("Tato transakce vyžaduje výhradní přístup!"));
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.RunUnderWay());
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
    EXPECT_EQ(LogLines().size(), 11u);
    EXPECT_EQ(started.size(), 1u);
}

} // namespace
