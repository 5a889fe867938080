// The question with three answers as the Qt view installs it: its buttons, the
// default one, and the answer each gives.
#include <algorithm>
#include <vector>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include "app/QtUiHooks.h"
#include "platform/Ui.h"
#include "tests/common/UiRecorder.h"

namespace {

// Each test goes through the hooks in the shared platform::Ui(), installed before it and reset
// after it, so that none carries over into the next test.
class QtQuestionBoxTest : public ::testing::Test {
protected:
    void SetUp() override { InstallQtUiHooks(); }
    void TearDown() override { platform::ResetUi(); }
};

TEST_F(QtQuestionBoxTest, ThreeButtonsNoByDefaultEscapeCancels) {
    const struct {
        QMessageBox::StandardButton press;  // NoButton: Escape
        platform::Answer answer;
    } cases[] = {
        {QMessageBox::Yes, platform::Answer::Yes},
        {QMessageBox::No, platform::Answer::No},
        {QMessageBox::Cancel, platform::Answer::Cancel},
        {QMessageBox::NoButton, platform::Answer::Cancel},
    };
    for (const auto& c : cases) {
        QString text, defaultButton;
        std::vector<QString> buttons;
        // Queued before the question is asked, because yesNoCancel returns only once the box is
        // closed: the timer fires inside the box's own event loop, reads the box and then answers
        // it.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            text = box->text();
            for (QAbstractButton* button : box->buttons()) buttons.push_back(button->text());
            // A box without a default button gives an empty text, which fails the comparison with
            // "Ne" below instead of dereferencing null.
            defaultButton = box->defaultButton() ? box->defaultButton()->text() : QString();
            if (c.press == QMessageBox::NoButton)
                box->reject();
            else
                box->button(c.press)->click();
        });
        EXPECT_EQ(platform::Ui().yesNoCancel(Cp("Přidat je znovu?")), c.answer);
        EXPECT_EQ(text, QString::fromUtf8("Přidat je znovu?"));
        // Button order in a QMessageBox follows the platform's style, so the texts are compared
        // sorted.
        std::sort(buttons.begin(), buttons.end());
        EXPECT_EQ(buttons, (std::vector<QString>{"Ano", "Ne", "Storno"}));
        EXPECT_EQ(defaultButton, QString("Ne"));
    }
}

} // namespace
