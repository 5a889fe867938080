// What stops the address book, told in the window's box: the file or folder the
// user knows, and the system's words.
#include <filesystem>
#include <functional>

#include "LogicFixture.h"
#include "platform/FailureInjection.h"
#include "platform/Path.h"
#include "tests/common/DemoAgenda.h"

namespace {

namespace faults = platform::faults;

using LogicRefusalsTest = LogicFixture;

// Runs three refusals through one window. Each pass first converts the address book cleanly, then
// arms a fault and converts again, so the box must come from the second run.
TEST_F(LogicRefusalsTest, BoxNamesTheFileAndTheSystemsWords) {
    ASSERT_TRUE(MakeDemoAgenda(program.Host()));
    const std::string data = appDir + "DATA\\";
    const std::string refused = faults::AccessFaultText();
    const struct {
        const char* name;
        std::function<void()> arm;
        // Compared only up to the first line feed; a box without one is compared whole.
        std::string box;  // its first line
    } cases[] = {
        {"backup folder cannot be made", [] { faults::RefuseAccessTo("\\DATA\\ZALOHA"); },
         Cp("Převod do agendy ") + platform::ShownPath(data) + Cp(" nelze spustit: složku ") +
             platform::ShownPath(data + "ZALOHA") + Cp(" nelze vytvořit: ") + refused},
        {"memo file read-only", [] { faults::RefuseAccessTo("\\DATA\\ADRESY.DBT"); },
         Cp("Tabulku ADRESY se nepodařilo převést: Data pouze pro čtení! (otevření pro zápis ADRESY.dbt: ") + refused +
             ")"},
        {"backup copy cannot be written", [] { faults::FailWritesTo("\\ADRESY.DBT.part"); },
         Cp("Zálohu tabulky ADRESY nelze vytvořit, tabulka zůstala beze změny: záloha do ADRESY.DBT: ") +
             faults::DiskFullText()},
    };
    // Shared by the cases, so each pass has to set ticks, way and messages anew.
    auto& window = Window();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Converted once, so that the run has files to save; the backup goes.
        window.UntickAll();
        window.ticks[convert::TableId::Adresy] = true;
        window.way = 0;
        window.BtnAkceClick();
        std::filesystem::remove_all(program.Host("DATA/ZALOHA"));
        messages.clear();

        // A table that converts loses its tick, so without this the second press would have
        // nothing to refuse.
        window.ticks[convert::TableId::Adresy] = true;
        window.way = 1;
        // Armed only now, or the preparing run above would meet the fault as well.
        c.arm();
        window.BtnAkceClick();
        // Both kinds of fault are lifted before the checks, since a failed ASSERT leaves the test
        // at once and would pass an armed fault on to later tests.
        faults::RefuseAccessTo({});
        faults::Disarm();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].substr(0, messages[0].find('\n')), c.box);
        EXPECT_TRUE(window.ticks.at(convert::TableId::Adresy));  // not converted
    }
}

} // namespace
