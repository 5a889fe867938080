/*
 * Replaces the user interface's warning hook to check that WarningBox shows its text unchanged,
 * once, under the Czech caption.
 */
#include <gtest/gtest.h>

#include "platform/Encoding.h"
#include "platform/Ui.h"
#include "support/WarningBox.h"

TEST(WarningBox, ShowsTheTextUnderTheWarningCaption) {
    std::string shownText, shownCaption;
    int shown = 0;
    platform::Ui().warningBox = [&](const std::string& text, const std::string& caption) {
        ++shown;
        shownText = text;
        shownCaption = caption;
    };
    const std::string text = platform::Cp1250FromUtf8("Vyskytla se chyba při čtení");
    support::WarningBox(text);
    // The hook holds references to this test's locals, so it must not outlive them.
    platform::ResetUi();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(shownText, text);
    EXPECT_EQ(platform::Utf8FromCp1250(shownCaption), "Varování");
    EXPECT_EQ(shownCaption.size(), 8u);  // one byte per letter: Windows-1250, not UTF-8
}
