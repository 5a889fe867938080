// The platform's UI hooks as the Windows view installs them: the input dialog
// "Vstup dat" and the boxes, answered as a user would answer them.
#include <gtest/gtest.h>

#include "DialogDriver.h"
#include "app/win32/InputDialog.h"
#include "app/win32/MainKonv.h"
#include "app/win32/WinUiHooks.h"
#include "platform/Encoding.h"
#include "platform/Ui.h"
#include "tests/common/UiRecorder.h"

namespace {

// Each test sets up a DialogDriver first and then calls platform::Ui(), which opens a modal dialog
// and does not return until the driver's action has got it closed. The action runs on the test's
// own thread from inside the dialog's message loop, so it may write to the test's locals by
// reference, and the checks after the call read them without a lock. The order matters: a driver
// made after the call would come too late, and a dialog whose caption differs from the driver's
// would stay open with nobody to answer it. The hooks are installed anew for each test and reset
// after it.
class WinHooksTest : public ::testing::Test {
protected:
    void SetUp() override { InstallWinUiHooks(); }
    void TearDown() override { platform::ResetUi(); }
};

// Gives the first direct child of that class in Z order, or null when there is none; the input
// dialog's prompt and edit field are found by class this way, without their control ids.
HWND ChildOfClass(HWND dialog, const wchar_t* windowClass) { return FindWindowExW(dialog, nullptr, windowClass, nullptr); }

// The expected text takes the same way through Windows-1250 as the text given to the hooks, so it
// can hold nothing outside that code page.
std::wstring Wide(const char* utf8) { return platform::WideFromCp1250(Cp(utf8)); }

TEST_F(WinHooksTest, InputDialogStartsWithTheValueAndTakesAtMost255Characters) {
    std::wstring prompt, start;
    LRESULT limit = 0;
    DialogDriver driver(L"Vstup dat", [&](HWND dialog) {
        prompt = TextOf(ChildOfClass(dialog, L"Static"));
        HWND edit = ChildOfClass(dialog, L"Edit");
        start = TextOf(edit);
        // The limit is asked of the edit control itself, so the test sees what the dialog really
        // set, not just the constant.
        limit = SendMessageW(edit, EM_GETLIMITTEXT, 0, 0);
        SetWindowTextW(edit, Wide("D:\\Účty").c_str());
        // SendMessageW returns after the dialog has handled the command, as if OK had been
        // pressed; the text must therefore be in the edit field before this line.
        SendMessageW(dialog, WM_COMMAND, IDOK, 0);
    });
    std::string value = "C:\\DATA\\";
    ASSERT_TRUE(platform::Ui().inputQuery(Cp("Vstup dat"), Cp("Zadejte zdrojové uložiště dat"), value));
    EXPECT_TRUE(driver.Acted());
    EXPECT_EQ(prompt, Wide("Zadejte zdrojové uložiště dat"));
    EXPECT_EQ(start, L"C:\\DATA\\");
    EXPECT_EQ(limit, InputMaxLength);
    // Pins the constant as well: without this line a changed InputMaxLength would alter the dialog
    // and the expectation together, and the comparison above would still pass.
    EXPECT_EQ(InputMaxLength, 255);
    EXPECT_EQ(value, Cp("D:\\Účty"));
}

TEST_F(WinHooksTest, InputDialogRefusesAFolderWindows1250CannotHoldAndStaysOpen) {
    std::wstring box;
    bool boxShown = false, stayedOpen = false;
    DialogDriver driver(L"Vstup dat", [&](HWND dialog) {
        HWND edit = ChildOfClass(dialog, L"Edit");
        // Written as a wide literal because Wide() could not carry these two characters through
        // Windows-1250.
        SetWindowTextW(edit, L"D:\\\u65E5\u672C");
        {
            // The second driver must exist before OK is sent: the refusal box opens while that
            // message is being handled, so SendMessageW does not return until this inner action
            // has answered the box.
            DialogDriver answer(L"Konverze dat", [&](HWND shown) {
                box = TextOf(GetDlgItem(shown, 0xFFFF));
                SendMessageW(shown, WM_COMMAND, IDOK, 0);
            });
            SendMessageW(dialog, WM_COMMAND, IDOK, 0);
            boxShown = answer.Acted();
        }
        // A hidden window and a destroyed one both give 0 here, so a dialog that had closed on the
        // first OK would be noticed.
        stayedOpen = IsWindowVisible(dialog) != 0;
        // The same dialog now gets a folder it can accept; without this second try inputQuery
        // would not return.
        SetWindowTextW(edit, Wide("D:\\Účty").c_str());
        SendMessageW(dialog, WM_COMMAND, IDOK, 0);
    });
    std::string value = "C:\\DATA\\";
    ASSERT_TRUE(platform::Ui().inputQuery(Cp("Vstup dat"), Cp("Zadejte zdrojové uložiště dat"), value));
    EXPECT_TRUE(driver.Acted());
    EXPECT_TRUE(boxShown);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(box, Wide("Název složky obsahuje znaky, které program nemůže zapsat v kódování Windows-1250 (zde místo "
                        "nich stojí ?): D:\\??\nZadejte složku, v jejímž názvu takové znaky nejsou."));
    EXPECT_EQ(value, Cp("D:\\Účty"));
}

TEST_F(WinHooksTest, InputDialogStornoKeepsTheValue) {
    DialogDriver driver(L"Vstup dat", [](HWND dialog) {
        // Another text is put in first, so that the value found unchanged at the end shows that
        // the edit was dropped.
        SetWindowTextW(ChildOfClass(dialog, L"Edit"), L"X:\\");
        // Clicks the button itself instead of sending its command, which also needs a button with
        // the id IDCANCEL in the dialog.
        SendMessageW(GetDlgItem(dialog, IDCANCEL), BM_CLICK, 0, 0);
    });
    std::string value = "C:\\DATA\\";
    EXPECT_FALSE(platform::Ui().inputQuery(Cp("Vstup dat"), Cp("Zadejte"), value));
    EXPECT_TRUE(driver.Acted());
    EXPECT_EQ(value, "C:\\DATA\\");
}

TEST_F(WinHooksTest, BoxesShowTheirTextAndTheQuestionGivesItsAnswer) {
    // MessageBoxW puts its text in the static control 0xFFFF.
    const auto answer = [](int button, std::wstring& text) {
        // The button is copied because the returned action outlives this call; the text is a
        // reference, so the caller's string must outlive the driver.
        return [button, &text](HWND box) {
            text = TextOf(GetDlgItem(box, 0xFFFF));
            SendMessageW(box, WM_COMMAND, button, 0);
        };
    };
    std::wstring text;
    {
        // Each block ends its driver before the next box opens, since several boxes share this
        // caption.
        DialogDriver driver(L"Konverze dat", answer(IDOK, text));
        platform::Ui().messageBox(Cp("Musíte vybrat způsob převodu"));
        EXPECT_TRUE(driver.Acted());
        EXPECT_EQ(text, Wide("Musíte vybrat způsob převodu"));
    }
    {
        // The warning box is given its own caption, so the driver has to wait for that one instead
        // of the program's usual caption.
        DialogDriver driver(L"Chyba", answer(IDOK, text));
        platform::Ui().warningBox(Cp("Vyskytla se chyba při čtení"), "Chyba");
        EXPECT_TRUE(driver.Acted());
        EXPECT_EQ(text, Wide("Vyskytla se chyba při čtení"));
    }
    {
        DialogDriver driver(L"Konverze dat", answer(IDOK, text));
        platform::Ui().errorBox(Cp("Data pouze pro čtení!"));
        EXPECT_TRUE(driver.Acted());
        EXPECT_EQ(text, Wide("Data pouze pro čtení!"));
    }
    // The type of the list comes from the first pair, which is why the second can be bare braces.
    for (const auto& [button, expected] : {std::pair{IDYES, true}, {IDNO, false}}) {
        DialogDriver driver(L"Konverze dat", answer(button, text));
        EXPECT_EQ(platform::Ui().confirm(Cp("Přerušit převod?")), expected);
        EXPECT_TRUE(driver.Acted());
        EXPECT_EQ(text, Wide("Přerušit převod?"));
    }
}

// The window closes the stop question when the run has ended meanwhile.
TEST_F(WinHooksTest, QuestionClosedWhileOpenAnswersNo) {
    // No button is pressed: closing the question from within its own message loop has to be enough
    // to make confirm return, with false as for No.
    DialogDriver driver(L"Konverze dat", [](HWND) { platform::Ui().closeQuestion(); });
    EXPECT_FALSE(platform::Ui().confirm(Cp("Přerušit převod?")));
    EXPECT_TRUE(driver.Acted());
    // Nothing open: nothing happens.
    platform::Ui().closeQuestion();
}

// The question with three answers: "no" is the default button (it has the
// focus, so Enter presses it), and each button (Esc too) gives its answer.
TEST_F(WinHooksTest, ThreeAnswerQuestionDefaultsToNo) {
    for (const auto& [button, expected] : {std::pair{IDYES, platform::Answer::Yes}, {IDNO, platform::Answer::No},
                                           {IDCANCEL, platform::Answer::Cancel}}) {
        std::wstring text;
        int defaultButton = 0;
        bool threeButtons = false;
        // The button is copied under its own name because C++17 does not let a lambda capture a
        // structured binding directly.
        DialogDriver driver(L"Konverze dat", [&, button = button](HWND box) {
            text = TextOf(GetDlgItem(box, 0xFFFF));
            // GetFocus sees the focus of the calling thread, which works because the action runs
            // on the box's thread; it is read before the answer closes the box.
            defaultButton = GetDlgCtrlID(GetFocus());
            threeButtons = GetDlgItem(box, IDYES) && GetDlgItem(box, IDNO) && GetDlgItem(box, IDCANCEL);
            SendMessageW(box, WM_COMMAND, button, 0);
        });
        EXPECT_EQ(platform::Ui().yesNoCancel(Cp("Přidat je znovu?")), expected);
        EXPECT_TRUE(driver.Acted());
        EXPECT_EQ(text, Wide("Přidat je znovu?"));
        EXPECT_EQ(defaultButton, IDNO);
        EXPECT_TRUE(threeButtons);
    }
}

TEST_F(WinHooksTest, BoxesStandInTheMiddleOfTheMainWindow) {
    TMainKonvDlg window;
    window.Show();
    RECT main{};
    GetWindowRect(window.Handle(), &main);
    // Both rectangles are in screen coordinates, so their middles can be compared directly.
    const auto middle = [](const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; };
    for (const bool question : {false, true}) {
        RECT box{};
        bool questionIcon = false;
        DialogDriver driver(L"Konverze dat", [&](HWND dialog) {
            GetWindowRect(dialog, &box);
            // The box's icon: a static control that shows one.
            for (HWND child = nullptr; (child = FindWindowExW(dialog, child, L"Static", nullptr)) != nullptr;)
                if ((GetWindowLongPtrW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON && IsWindowVisible(child) &&
                    SendMessageW(child, STM_GETICON, 0, 0) != 0)
                    questionIcon = true;
            // Each box is answered with a button it has: the question has no OK, and the plain
            // message has no No.
            SendMessageW(dialog, WM_COMMAND, question ? IDNO : IDOK, 0);
        });
        if (question)
            platform::Ui().confirm(Cp("Přerušit převod?"));
        else
            platform::Ui().messageBox(Cp("Musíte vybrat způsob převodu"));
        ASSERT_TRUE(driver.Acted());
        // One pixel is allowed for halves lost in integer division: a box 301 wide placed at 249
        // over a window from 0 to 800 ends at 550, so its middle comes out as 399 against 400.
        EXPECT_NEAR(middle(box).x, middle(main).x, 1) << question;
        EXPECT_NEAR(middle(box).y, middle(main).y, 1) << question;
        EXPECT_EQ(questionIcon, question);
    }
}

} // namespace
