// A status line shortened to a panel's width: one character is one unit here.
#include <gtest/gtest.h>

#include "app/StatusLineFit.h"

namespace {

std::u16string Fitted(const std::u16string& line, std::size_t width) {
    return FittedStatusLine(line, u"…", [width](const std::u16string& text) { return text.size() <= width; });
}

TEST(StatusLineFit, KeepsTheHeadAndTheLastWord) {
    const struct {
        std::u16string line;
        std::size_t width;
        std::u16string shown;
    } cases[] = {
        {u"Import ukončen 16:17:36", 30, u"Import ukončen 16:17:36"},
        {u"Import ukončen 16:17:36", 23, u"Import ukončen 16:17:36"},
        {u"Import neúplný 16:17:36 - nepřevedené tabulky: 2", 30, u"Import neúplný 16:17:36 - n… 2"},
        {u" - tabulka POHYBY_ARC byla vrácena do stavu před převodem: převod přerušil uživatel", 40,
         u" - tabulka POHYBY_ARC byla vrá… uživatel"},
        // The last word only beside a head at least as long: else the head alone.
        {u"Import neúplný - nepřevedené tabulky: 12345678", 10, u"Import ne…"},
        // One word: cut at its end.
        {u"Nepřevedeno", 6, u"Nepře…"},
        {u"Nepřevedeno", 0, u""},
    };
    for (const auto& c : cases) {
        const std::u16string shown = Fitted(c.line, c.width);
        EXPECT_EQ(shown, c.shown) << c.width;
        EXPECT_LE(shown.size(), c.width);
    }
}

} // namespace
