// The source folder dialog "Vstup dat" as the Qt view installs it, answered as a
// user would answer it; and the stop question, closed as the window closes it
// when the run has ended.
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

#include "app/QtUiHooks.h"
#include "platform/Ui.h"
#include "tests/common/UiRecorder.h"

namespace {

class QtInputDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        InstallQtUiHooks();
        platform::Ui().warningBox = [this](const std::string& text, const std::string&) { boxes.push_back(text); };
    }
    void TearDown() override { platform::ResetUi(); }

    // Asks for the folder; `act` does what the user does in the open dialog.
    bool Ask(std::string& value, std::function<void(QDialog&, QLineEdit&, QPushButton& ok)> act) {
        bool acted = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog) return;
            acted = true;
            act(*dialog, *dialog->findChild<QLineEdit*>(),
                *dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok));
        });
        const bool entered = platform::Ui().inputQuery(Cp("Vstup dat"), Cp("Zadejte zdrojové uložiště dat"), value);
        EXPECT_TRUE(acted);
        return entered;
    }

    std::vector<std::string> boxes;
};

TEST_F(QtInputDialogTest, FolderThatWindows1250CannotHoldIsRefusedAndTheDialogStaysOpen) {
    std::string value = "C:\\DATA\\";
    bool stayedOpen = false;
    EXPECT_TRUE(Ask(value, [&](QDialog& dialog, QLineEdit& edit, QPushButton& ok) {
        edit.setText(QString::fromUtf8("D:\\日本"));
        ok.click();
        stayedOpen = dialog.isVisible();
        edit.setText(QString::fromUtf8("D:\\Účty"));
        ok.click();
    }));
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(boxes, std::vector<std::string>{Cp("Název složky obsahuje znaky, které program nemůže zapsat v kódování "
                                                 "Windows-1250 (zde místo nich stojí ?): D:\\??\nZadejte složku, v "
                                                 "jejímž názvu takové znaky nejsou.")});
    EXPECT_EQ(value, Cp("D:\\Účty"));
}

TEST_F(QtInputDialogTest, StartTextLongerThanTheFieldTakesStaysWhole) {
    // A folder from the agenda list may be longer than one typed in: cut, it would
    // name another folder.
    std::string value = "C:\\" + std::string(300, 'd') + "\\";
    const std::string start = value;
    EXPECT_TRUE(Ask(value, [](QDialog&, QLineEdit& edit, QPushButton& ok) {
        EXPECT_EQ(edit.text().size(), 304);
        ok.click();
    }));
    EXPECT_EQ(value, start);
    // What the user types stays within the 255 characters.
    value = "C:\\";
    EXPECT_TRUE(Ask(value, [](QDialog&, QLineEdit& edit, QPushButton& ok) {
        edit.clear();
        edit.insert(QString(300, QLatin1Char('x')));
        ok.click();
    }));
    EXPECT_EQ(value, std::string(255, 'x'));
}

TEST_F(QtInputDialogTest, QuestionClosedWhileOpenAnswersNo) {
    bool open = false;
    QTimer::singleShot(0, [&] {
        open = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) != nullptr;
        platform::Ui().closeQuestion();
    });
    EXPECT_FALSE(platform::Ui().confirm(Cp("Přerušit převod?")));
    EXPECT_TRUE(open);
    // Nothing open: nothing happens.
    platform::Ui().closeQuestion();
}

} // namespace
