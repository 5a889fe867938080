// The window's inputs reach the core's job: the folders, the way of transfer,
// chbJustData and the payment methods of edZpUhr; and its run reaches the core.
#include <QCheckBox>
#include <QComboBox>

#include "WindowFixture.h"
#include "app/RadioGroup.h"

namespace {

using WiringTest = WindowFixture;

TEST_F(WiringTest, FoldersComeFromTheWindow) {
    auto& window = Window();
    window.logic.TargetDir = "D:\\UCTO\\";
    window.logic.SetlblDataText("E:\\STARA\\");
    const convert::Job job = window.logic.MakeJob();
    EXPECT_EQ(job.TargetDir, "D:\\UCTO\\");
    EXPECT_EQ(job.SourceDir, "E:\\STARA\\");
    EXPECT_EQ(job.TemplateDir, appDir + "DEFAULT\\");
}

TEST_F(WiringTest, WayOfTransferFromTheRadioGroup) {
    auto& window = Window();
    const struct {
        int item;
        bool overwrite;
    } cases[] = {{0, true}, {1, false}, {-1, false}};
    for (const auto& c : cases) {
        window.rgAkce->SetItemIndex(c.item);
        EXPECT_EQ(window.logic.MakeJob().overwrite, c.overwrite) << c.item;
    }
}

TEST_F(WiringTest, LeavingOutDeletedFollowsTheTick) {
    auto& window = Window();
    EXPECT_TRUE(window.logic.MakeJob().leaveOutDeleted);  // ticked by design
    window.chbJustData->setChecked(false);
    EXPECT_FALSE(window.logic.MakeJob().leaveOutDeleted);
}

TEST_F(WiringTest, PaymentMethodsAreTheItemsOfTheHiddenList) {
    auto& window = Window();
    EXPECT_EQ(window.logic.MakeJob().payMethods, convert::DefaultPayMethods());
    window.edZpUhr->clear();
    window.edZpUhr->addItem(QString::fromUtf8("šekem"));
    EXPECT_EQ(window.logic.MakeJob().payMethods, std::vector<std::string>{Cp("šekem")});
}

TEST_F(WiringTest, TicksChooseTheTablesOfTheRun) {
    auto& window = Window();
    for (const auto& step : convert::RunOrder()) window.TableBox(step.id)->setChecked(false);
    window.HstArcCHB->setChecked(true);
    window.rgAkce->SetItemIndex(1);
    window.logic.BtnAkceClick();
    HandleEventsWhileWorking(window);
    // No old file here: its under-way line, then the line that says so.
    const auto lines = LogLines();
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[2], Cp("Probíhá import historie pohybu ..."));
    EXPECT_EQ(lines[3], Cp(" - soubor HISTORY.arc nebyl nalezen, tabulka zůstala beze změny"));
    EXPECT_TRUE(window.HstArcCHB->isChecked());  // not converted: the tick stays
}

} // namespace
