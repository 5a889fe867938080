/*
 * Checks that the default user-interface hooks write messages to stderr and answer a question with
 * false instead of waiting, and that ResetUi brings the defaults back.
 */
#include <gtest/gtest.h>

#include "platform/Ui.h"

using namespace platform;

TEST(Ui, DefaultsNeverBlock) {
    // The hooks are shared by the process, so replacements from an earlier test are cleared first.
    ResetUi();
    UiHooks& ui = Ui();
    ui.beep();
    testing::internal::CaptureStderr();
    ui.messageBox("zprava");
    ui.warningBox("text", "caption");
    ui.errorBox("chyba");
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("zprava"), std::string::npos);
    EXPECT_NE(err.find("caption"), std::string::npos);
    EXPECT_NE(err.find("chyba"), std::string::npos);
    std::string value = "start";
    EXPECT_FALSE(ui.inputQuery("title", "prompt", value));
    EXPECT_FALSE(ui.startProgram("konverze-no-such-program-here"));
}

TEST(Ui, ResetPutsBackWhatATestReplaced) {
    int beeps = 0;
    Ui().beep = [&] { ++beeps; };
    Ui().beep();
    EXPECT_EQ(beeps, 1);
    ResetUi();
    Ui().beep();
    EXPECT_EQ(beeps, 1);
}
