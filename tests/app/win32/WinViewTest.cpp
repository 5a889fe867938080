// The Windows view: every control at its design place with its text and font, the
// focus order, the default and cancel buttons, and the controls' notifications
// reaching the window's logic.
#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "DialogDriver.h"
#include "RunCommand.h"
#include "app/MainKonvLayout.h"
#include "app/win32/MainKonv.h"
#include "app/win32/WinControls.h"
#include "app/win32/WinUiHooks.h"
#include "platform/Encoding.h"
#include "platform/Path.h"
#include "tests/common/DemoAgenda.h"
#include "tests/common/LogLines.h"
#include "tests/common/LongStatusLines.h"
#include "tests/common/PollGaps.h"
#include "tests/common/UiRecorder.h"
#include "tests/platform/TempFolder.h"

namespace layout {
// Must stand in the namespace of Rect, where the test library finds it by the argument's type;
// without it a failed comparison would print raw bytes.
void PrintTo(const Rect& r, std::ostream* out) { *out << r.left << ", " << r.top << ", " << r.width << ", " << r.height; }
} // namespace layout

namespace {

// The window and its controls are real, but the boxes are not: a test sets inputReply or
// confirmReply as the answer and reads what was asked from queries and questions, and what was
// started from started.
class WinViewTest : public ::testing::Test, public UiRecorder {
protected:
    // The path is set before any window exists, since the window takes its DATA folder from it
    // when it is created.
    void SetUp() override {
        appDir = program.Win();
        platform::OverrideProgramFilePath(appDir + "KONVERZE.EXE");
    }
    void TearDown() override {
        // The window goes first, while the program path it was built with still holds.
        window_.reset();
        platform::OverrideProgramFilePath("");
    }
    TMainKonvDlg& Window() {
        // Created on first use, so a test can still change the program path or write files for the
        // window to find.
        if (!window_) window_ = std::make_unique<TMainKonvDlg>();
        return *window_;
    }
    std::vector<std::string> LogLines() const { return SplitLogLines(program.Read("import.log")); }
    // The window's message loop while its work goes on on the run's thread:
    // onWait after each turn, at least every couple of milliseconds, until the
    // window has taken the work's end.
    void HandleEventsWhileWorking(TMainKonvDlg& window) {
        while (window.logic.RunUnderWay()) {
            // Wakes on any message or after 2 ms, so onWait gets its turn even when the run sends
            // nothing.
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 2, QS_ALLINPUT);
            ProcessWindowMessages();
            if (onWait) onWait();
        }
    }

    // Where a control stands in the window's client area.
    layout::Rect PlaceOf(HWND control) {
        RECT rect{};
        GetWindowRect(control, &rect);
        // GetWindowRect gives screen coordinates; both corners are converted at once, as two
        // points.
        MapWindowPoints(nullptr, Window().Handle(), reinterpret_cast<POINT*>(&rect), 2);
        return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
    }
    static std::string CoreTextOf(HWND control) { return platform::Cp1250FromWide(TextOf(control)); }
    static LOGFONTW FontOf(HWND control) {
        // Zeroed first: for a control without a font of its own WM_GETFONT gives null, and the
        // comparison then fails on an empty description.
        LOGFONTW font{};
        GetObjectW(reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)), sizeof font, &font);
        return font;
    }
    static bool Checked(HWND button) { return SendMessageW(button, BM_GETCHECK, 0, 0) == BST_CHECKED; }
    // Sends the window what the control itself would send to its parent, for actions that a
    // message to the control does not announce.
    void Notify(HWND control, int code) {
        SendMessageW(Window().Handle(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(control), code),
                     reinterpret_cast<LPARAM>(control));
    }
    // Setting the check directly, unlike a click, gives the same result whatever the state was
    // before and sends no notification.
    void UntickAllTables() {
        for (const auto& design : layout::TableBoxes)
            SendMessageW(Window().TableBox(design.table), BM_SETCHECK, BST_UNCHECKED, 0);
    }

    testutil::TempFolder program;
    std::string appDir;

private:
    std::unique_ptr<TMainKonvDlg> window_;
};

// The design places of the table boxes count from the group box's corner, while PlaceOf measures
// from the client area's, so the two offsets are added.
layout::Rect InGroupBox1(const layout::Rect& r) {
    return {layout::GroupBox1.left + r.left, layout::GroupBox1.top + r.top, r.width, r.height};
}

TEST_F(WinViewTest, EveryControlAtItsDesignPlaceWithItsText) {
    // A short folder, shown whole.
    platform::OverrideProgramFilePath("C:\\PROG\\KONVERZE.EXE");
    auto& window = Window();
    // At another resolution the window is scaled and the pixel comparisons below would not hold.
    if (ScreenDpi() != 96) GTEST_SKIP() << "the design places are pixels at 96 dots per inch";
    RECT client{};
    GetClientRect(window.Handle(), &client);
    EXPECT_EQ(client.right, layout::ClientWidth);
    EXPECT_EQ(client.bottom, layout::ClientHeight);
    EXPECT_EQ(CoreTextOf(window.Handle()), "Konverze dat");

    struct Expected {
        HWND control;
        layout::Rect place;
        const char* text;
    };
    std::vector<Expected> controls{
        {window.Label2, layout::Label2, maintexts::Label2},
        {window.Label1, layout::Label1, maintexts::Label1},
        {window.rgAkce, layout::rgAkce, maintexts::rgAkce},
        {window.BtnAkce, layout::BtnAkce, maintexts::BtnAkce},
        {window.StatePnl, layout::StatePnl, " "},
        {window.btnCancel, layout::btnCancel, maintexts::btnCancel},
        {window.GroupBox1, layout::GroupBox1, maintexts::GroupBox1},
        {window.chbJustData, layout::chbJustData, maintexts::chbJustData},
    };
    for (const auto& design : layout::TableBoxes)
        controls.push_back({window.TableBox(design.table), InGroupBox1(design.rect), design.caption});
    // Place and text are only expected, not asserted, so one misplaced control does not hide the
    // others.
    for (const auto& c : controls) {
        EXPECT_EQ(PlaceOf(c.control), c.place) << c.text;
        EXPECT_EQ(CoreTextOf(c.control), Cp(c.text));
    }
    // The drop-down lists: their closed height follows the font, the rest is the design's.
    for (const auto& [list, place] : {std::pair{window.edData, layout::edData}, {window.edZpUhr, layout::edZpUhr}}) {
        const layout::Rect at = PlaceOf(list);
        EXPECT_EQ(at.left, place.left);
        EXPECT_EQ(at.top, place.top);
        EXPECT_EQ(at.width, place.width);
    }
    // The radio items share rgAkce's inside below its caption, in two columns.
    const layout::Rect first = PlaceOf(window.rgAkceItems[0]);
    const layout::Rect second = PlaceOf(window.rgAkceItems[1]);
    // Side by side: the same top, and the second one must still end inside the group.
    EXPECT_EQ(first.top, second.top);
    EXPECT_GT(first.top, layout::rgAkce.top);
    EXPECT_LE(second.right(), layout::rgAkce.right());
    EXPECT_EQ(CoreTextOf(window.rgAkceItems[0]), Cp(maintexts::rgAkceOverwrite));
    EXPECT_EQ(CoreTextOf(window.rgAkceItems[1]), Cp(maintexts::rgAkceAppend));

    // lblData at start: the program's DATA folder, its right edge at 328.
    EXPECT_EQ(CoreTextOf(window.lblData), "C:\\PROG\\DATA\\");
    EXPECT_EQ(PlaceOf(window.lblData).right(), layout::lblData.right());
}

TEST_F(WinViewTest, FontsAndLooksOfTheDesign) {
    auto& window = Window();
    for (HWND control : {window.Label1, window.lblData, window.btnCancel, window.adrChB, window.edData}) {
        const LOGFONTW font = FontOf(control);
        EXPECT_EQ(std::wstring(font.lfFaceName), L"MS Sans Serif");
        // A negative height asks for the size of the characters without their internal leading. At
        // 96 dots per inch 8 points give 8 * 96 / 72 = 10.67, rounded to -11, and the 10 points of
        // the status panel give -13.
        EXPECT_EQ(font.lfHeight, -MulDiv(8, ScreenDpi(), 72));
        EXPECT_EQ(font.lfWeight, FW_NORMAL);
    }
    for (HWND control : {window.Label2, window.BtnAkce}) EXPECT_EQ(FontOf(control).lfWeight, FW_BOLD);
    // StatePnl: bold 10 pt, black, with a sunken edge; the progress bar hidden in it.
    EXPECT_EQ(FontOf(window.StatePnl).lfHeight, -MulDiv(10, ScreenDpi(), 72));
    EXPECT_EQ(FontOf(window.StatePnl).lfWeight, FW_BOLD);
    EXPECT_EQ(window.StatePnlColor(), RGB(0, 0, 0));
    EXPECT_TRUE(GetWindowLongPtrW(window.StatePnl, GWL_EXSTYLE) & WS_EX_STATICEDGE);
    // The progress bar is a child of the panel, so it moves and hides with it.
    EXPECT_EQ(GetParent(window.StateProgress), window.StatePnl);
    EXPECT_FALSE(IsWindowVisible(window.StateProgress));

    // Every tick set, no way of transfer chosen, the hidden list of payment methods.
    window.Show();
    for (const auto& design : layout::TableBoxes) EXPECT_TRUE(Checked(window.TableBox(design.table)));
    EXPECT_TRUE(Checked(window.chbJustData));
    // -1 means that neither item is chosen: the user has to decide before a run can start.
    EXPECT_EQ(window.rgAkceItemIndex(), -1);
    EXPECT_FALSE(IsWindowVisible(window.edZpUhr));
    // The list cannot be seen, so its items are checked through the job that is made from them.
    EXPECT_EQ(window.logic.MakeJob().payMethods, convert::DefaultPayMethods());
    EXPECT_EQ(window.lblDataTooltip(),
              platform::WideFromCp1250(appDir + "DATA\\\n" + Cp("Dvojklikem zadáte jinou složku starých dat.")));
}

TEST_F(WinViewTest, FocusOrderDefaultAndCancelButtons) {
    auto& window = Window();
    window.Show();
    // The second radio item is left out because Tab stops once in the group and the arrow keys
    // move inside it; edZpUhr is left out because it is hidden. The first item stands at the end
    // again, which checks that the order goes round.
    std::vector<HWND> order{window.rgAkceItems[0], window.BtnAkce, window.btnCancel};
    for (const auto& design : layout::TableBoxes) order.push_back(window.TableBox(design.table));
    order.insert(order.end(), {window.chbJustData, window.edData, window.rgAkceItems[0]});
    // Each control is asked for its successor, so one wrong place shows up with its index instead
    // of shifting the rest.
    for (std::size_t i = 1; i < order.size(); ++i)
        EXPECT_EQ(GetNextDlgTabItem(window.Handle(), order[i - 1], FALSE), order[i]) << i;
    // Enter presses Spustit and Esc Konec.
    EXPECT_EQ(LOWORD(SendMessageW(window.Handle(), DM_GETDEFID, 0, 0)), GetDlgCtrlID(window.BtnAkce));
    // Esc makes the dialog handling send IDCANCEL, so having this id is what ties the key to the
    // button.
    EXPECT_EQ(GetDlgCtrlID(window.btnCancel), IDCANCEL);
}

TEST_F(WinViewTest, LongFolderGrowsToTheLeftAndIsShortenedInTheMiddle) {
    auto& window = Window();
    window.logic.SetlblDataText("D:\\");
    const layout::Rect shortFolder = PlaceOf(window.lblData);
    window.logic.SetlblDataText("D:\\A\\VERY\\LONG\\FOLDER\\");
    const layout::Rect longer = PlaceOf(window.lblData);
    // A longer text widens the label, and as the right edge stays put, it can only grow to the
    // left.
    EXPECT_GT(longer.width, shortFolder.width);
    EXPECT_EQ(longer.right(), shortFolder.right());
    // 3 + 200 + 10 = 213 characters, far more than the space beside Label1 can take.
    const std::string endless = "D:\\" + std::string(200, 'X') + "\\OLD\\DATA\\";
    window.logic.SetlblDataText(endless);
    const std::string shown = CoreTextOf(window.lblData);
    EXPECT_EQ(shown.rfind("D:\\X", 0), 0u) << shown;
    EXPECT_NE(shown.find("..."), std::string::npos) << shown;
    // The last five characters are the innermost folder with its backslash, the part that tells
    // the user most.
    EXPECT_EQ(shown.substr(shown.size() - 5), "DATA\\") << shown;
    // However long the folder is, the label stops short of the caption to its left.
    EXPECT_GE(PlaceOf(window.lblData).left, PlaceOf(window.Label1).right());
    // Only the display is shortened. The logic keeps the whole folder, which a run needs to find
    // its files.
    EXPECT_EQ(window.logic.lblDataText(), endless);
}

TEST_F(WinViewTest, NotificationsReachTheLogic) {
    // One agenda a line, its fields separated by tabs: number, name, folder. The second folder is
    // absolute and has no closing backslash, which the logic has to add.
    program.Write("zavody.ini", Cp("1\tÚčetnictví\tDATA2\r\n2\tSklad\tD:\\SKLAD\r\n"));
    auto& window = Window();
    window.Show();  // FormShow fills the agenda list
    ASSERT_EQ(SendMessageW(window.edData, CB_GETCOUNT, 0, 0), 2);

    SendMessageW(window.edData, CB_SETCURSEL, 1, 0);
    // CB_SETCURSEL changes the choice without telling the parent, so the notification a user's
    // choice would bring is sent by hand.
    Notify(window.edData, CBN_SELCHANGE);
    EXPECT_EQ(window.logic.TargetDir, "D:\\SKLAD\\");
    EXPECT_EQ(CoreTextOf(window.lblData), "D:\\SKLAD\\");

    inputReply = "E:\\STARA";
    // The double click asks for a folder and gets inputReply; the backslash is added here as well.
    Notify(window.lblData, STN_DBLCLK);
    ASSERT_EQ(queries.size(), 1u);
    EXPECT_EQ(window.logic.lblDataText(), "E:\\STARA\\");

    // A click on the second item chooses appending, so the job below must not overwrite.
    SendMessageW(window.rgAkceItems[1], BM_CLICK, 0, 0);
    EXPECT_EQ(window.rgAkceItemIndex(), 1);
    // The box starts ticked, so one click clears it.
    SendMessageW(window.chbJustData, BM_CLICK, 0, 0);
    const convert::Job job = window.logic.MakeJob();
    EXPECT_FALSE(job.overwrite);
    EXPECT_FALSE(job.leaveOutDeleted);
    EXPECT_EQ(job.SourceDir, "E:\\STARA\\");

    // Spustit with one table ticked; its old file is not there.
    UntickAllTables();
    // The boxes were just cleared, so this click sets the tick.
    SendMessageW(window.HstArcCHB, BM_CLICK, 0, 0);
    // Points the source at the program's own folder, where this test has put no HISTORY.arc.
    window.logic.SetlblDataText(appDir);
    SendMessageW(window.BtnAkce, BM_CLICK, 0, 0);
    // The click only starts the run and returns. The log, the panel and the tick are final once
    // this loop has ended.
    HandleEventsWhileWorking(window);
    const auto lines = LogLines();
    // Header 2, the under-way line and the reason, footer 2.
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[3], Cp(" - soubor HISTORY.arc nebyl nalezen, tabulka zůstala beze změny"));
    EXPECT_TRUE(Checked(window.HstArcCHB));
    EXPECT_EQ(CoreTextOf(window.StatePnl), lines.back());
    // Red marks a run that left something unconverted.
    EXPECT_EQ(window.StatePnlColor(), RGB(255, 0, 0));
    EXPECT_EQ(started, std::vector<std::string>{"NotePad.exe " + appDir + "import.log"});
}

TEST_F(WinViewTest, StatusPanelIsSmallAndNavyWhileItWaits) {
    auto& window = Window();
    // Said from the run's thread, which waits 200 ms after the line; the window
    // takes each call in turn, and the first one shows the line in its reading look.
    std::thread run([&] { window.logic.ShowState(-1, Cp("Probíhá import adres ...")); });
    MSG message;
    // The filter takes just one call of the run out of the queue and leaves the others there.
    // Handling all messages at once could already bring the resting look and skip the state to be
    // checked.
    while (!PeekMessageW(&message, window.Handle(), TMainKonvDlg::WM_RUNCALL, TMainKonvDlg::WM_RUNCALL, PM_REMOVE))
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 2, QS_POSTMESSAGE);
    DispatchMessageW(&message);
    EXPECT_EQ(FontOf(window.StatePnl).lfHeight, -MulDiv(8, ScreenDpi(), 72));
    EXPECT_EQ(FontOf(window.StatePnl).lfWeight, FW_BOLD);
    EXPECT_EQ(window.StatePnlColor(), RGB(0, 0, 128));
    EXPECT_EQ(CoreTextOf(window.StatePnl), Cp("Probíhá import adres ..."));
    // After the join no further call can come, so handling the messages once is enough to bring
    // the panel back to rest.
    run.join();
    ProcessWindowMessages();
    EXPECT_EQ(FontOf(window.StatePnl).lfHeight, -MulDiv(10, ScreenDpi(), 72));
    EXPECT_EQ(window.StatePnlColor(), RGB(0, 0, 0));
}

TEST_F(WinViewTest, ClosingAsksDuringARunAndClosesOutsideOne) {
    // The input is posted, not sent, so it passes through the message loop, where Esc is turned
    // into the cancel command. Without a focused control the key goes to the window itself.
    const struct {
        const char* name;
        void (*close)(TMainKonvDlg&);
    } cases[] = {
        {"Esc", [](TMainKonvDlg& w) { PostMessageW(GetFocus() ? GetFocus() : w.Handle(), WM_KEYDOWN, VK_ESCAPE, 0); }},
        {"Konec", [](TMainKonvDlg& w) { PostMessageW(w.btnCancel, BM_CLICK, 0, 0); }},
        {"title bar", [](TMainKonvDlg& w) { PostMessageW(w.Handle(), WM_SYSCOMMAND, SC_CLOSE, 0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        questions.clear();
        // The user answers no, so the run must go on to its end and the window stay open.
        confirmReply = false;
        // A window of its own for each case, because each case ends with the window closed.
        TMainKonvDlg window;
        window.Show();
        SetForegroundWindow(window.Handle());
        // A way of transfer is chosen, as the press would otherwise only bring up the question for
        // it. With no table ticked the run is short: header and footer.
        SendMessageW(window.rgAkceItems[0], BM_CLICK, 0, 0);
        for (const auto& design : layout::TableBoxes)
            SendMessageW(window.TableBox(design.table), BM_SETCHECK, BST_UNCHECKED, 0);
        // During the run's first line the input arrives and the messages are handled.
        bool posted = false;
        // onWait comes once a turn, but the input must arrive only once, or the questions would
        // add up; posted sees to that.
        onWait = [&] {
            if (!posted) c.close(window);
            posted = true;
            ProcessWindowMessages();
        };
        SendMessageW(window.BtnAkce, BM_CLICK, 0, 0);
        HandleEventsWhileWorking(window);
        // The function refers to window and posted, which end with this turn of the loop, so it
        // must not outlive them.
        onWait = nullptr;
        // One question was asked and declined, and after the run the button can be pressed again.
        EXPECT_EQ(questions.size(), 1u);
        EXPECT_TRUE(window.IsOpen());
        EXPECT_TRUE(IsWindowEnabled(window.BtnAkce));

        // Outside a run the same input closes the window.
        c.close(window);
        ProcessWindowMessages();
        EXPECT_FALSE(window.IsOpen());
        // Still the one question from the run: closing at rest asks nothing.
        EXPECT_EQ(questions.size(), 1u);
    }
}

TEST_F(WinViewTest, ProgressAndDisabledOptionsDuringATable) {
    ASSERT_TRUE(MakeDemoAgenda(program.Host()));
    // Adds enough history for the table to take a while; 150000 is also the total the progress bar
    // must show at the end.
    const CommandResult made = RunCommand(
        {KONVERZE_GENDATA, program.Host("DATA").string(), "--scale", "1", "--seed", "1", "--history", "150000"});
    ASSERT_EQ(made.exitCode, 0) << made.output;
    auto& window = Window();
    window.Show();
    UntickAllTables();
    SendMessageW(window.HstchB, BM_SETCHECK, BST_CHECKED, 0);
    SendMessageW(window.rgAkceItems[0], BM_CLICK, 0, 0);
    int progressShown = 0;
    // Gathered over all turns: a single option found enabled in a single turn is enough to fail
    // the test.
    bool optionsEnabled = false;
    PollGaps gaps;
    SlowWrites slowWrites;
    onWait = [&] {
        // Every step of the run, the index rebuild and the pauses included.
        gaps.Handled();
        // Turns without the bar count for the gaps only; the options are judged while a table is
        // being converted.
        if (!IsWindowVisible(window.StateProgress)) return;
        ++progressShown;
        for (HWND option : {window.BtnAkce, window.edData, window.HstchB, window.rgAkceItems[1], window.chbJustData,
                            window.lblData})
            optionsEnabled = optionsEnabled || IsWindowEnabled(option);
        // The cancel button has to stay usable, as it is the user's way to stop the run.
        EXPECT_TRUE(IsWindowEnabled(window.btnCancel));
    };
    SendMessageW(window.BtnAkce, BM_CLICK, 0, 0);
    HandleEventsWhileWorking(window);
    onWait = nullptr;
    EXPECT_LE(gaps.Longest().count(), 100);
    EXPECT_LE(gaps.LongestWait().count(), 500);
    // Proves that the bar was seen at least once; otherwise the check of the options would pass
    // without having looked at any.
    EXPECT_GE(progressShown, 1);
    EXPECT_FALSE(optionsEnabled);
    // With FALSE the message returns the upper limit, which the bar keeps after it is hidden: one
    // unit for each history record.
    EXPECT_EQ(SendMessageW(window.StateProgress, PBM_GETRANGE, FALSE, 0), 150000);
    EXPECT_FALSE(IsWindowVisible(window.StateProgress));
    EXPECT_TRUE(IsWindowEnabled(window.BtnAkce));
    EXPECT_EQ(LogLines().back().rfind(Cp("Import ukončen "), 0), 0u);
}

std::wstring Wide(const char* utf8) { return platform::WideFromCp1250(Cp(utf8)); }

TEST_F(WinViewTest, LongLastLineKeepsItsHeadAndEndWithTheWholeInTheTooltip) {
    auto& window = Window();
    RECT panel{};
    GetClientRect(window.StatePnl, &panel);
    for (const auto& c : LongStatusLines) {
        window.logic.ShowState(-1, Cp(c.line));
        window.logic.ShowRunEnd(false);
        const std::wstring line = Wide(c.line);
        const std::wstring shown = window.ShownStatusLine();
        // The line must really be too long for the panel, or the checks below would prove nothing
        // about the shortening.
        ASSERT_NE(shown, line) << c.line;
        // Measured in the font the panel has at this moment, since the look of the line decides
        // how much of it fits.
        EXPECT_LE(TextWidth(window.StatePnl, shown), panel.right - panel.left) << c.line;
        EXPECT_EQ(shown.rfind(Wide(c.head), 0), 0u) << c.line;
        const std::wstring end = Wide(c.end);
        // The end is counted back from the last character, so the shown line has to be at least as
        // long as the expected end.
        EXPECT_EQ(shown.substr(shown.size() - end.size()), end) << c.line;
        EXPECT_EQ(window.StatePnlTooltip(), line);
    }
    // A line that fits is shown whole, without a tooltip.
    window.logic.ShowState(-1, Cp("Import ukončen 16:17:36"));
    EXPECT_EQ(window.ShownStatusLine(), Wide("Import ukončen 16:17:36"));
    // The lines before this one set a tooltip; it must be cleared, or it would show a line that is
    // no longer there.
    EXPECT_EQ(window.StatePnlTooltip(), L"");
}

TEST_F(WinViewTest, WindowAndProgramFileHaveTheIcon) {
    auto& window = Window();
    EXPECT_NE(SendMessageW(window.Handle(), WM_GETICON, ICON_BIG, 0), 0);
    EXPECT_NE(SendMessageW(window.Handle(), WM_GETICON, ICON_SMALL, 0), 0);

    // Opened as data only: its resources can be read without running any of its code.
    const HMODULE exe = LoadLibraryExW(platform::WideFromCp1250(KONVERZE_EXE).c_str(), nullptr,
                                       LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    // With a null module the search below would look into the test program instead and could pass
    // for the wrong file.
    ASSERT_NE(exe, nullptr);
    constexpr WORD GroupIcon = 14;  // RT_GROUP_ICON, which names a narrow type here
    EXPECT_NE(FindResourceW(exe, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(GroupIcon)), nullptr);
    // Loaded at a definite size as well, which shows that the entry leads to a usable picture. The
    // handle is not shared, so it is destroyed here, before the file is released.
    const HANDLE icon = LoadImageW(exe, MAKEINTRESOURCEW(1), IMAGE_ICON, 32, 32, 0);
    EXPECT_NE(icon, nullptr);
    if (icon) DestroyIcon(static_cast<HICON>(icon));
    FreeLibrary(exe);
}

} // namespace
