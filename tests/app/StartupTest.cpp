// The window as the program starts it: folders, controls' start state, the agenda list.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>

#include "app/RadioGroup.h"
#include "WindowFixture.h"
#include "platform/File.h"
#include "platform/Path.h"

namespace {

using StartupTest = WindowFixture;

TEST_F(StartupTest, FoldersFollowTheProgramFile) {
    // Replaces the path that SetUp gave. It has to come before NewWindow, because the folders are
    // already read before FormShow and so are set while the window is built.
    platform::OverrideProgramFilePath("C:\\PROG\\KONV.EXE");
    auto window = NewWindow();
    EXPECT_EQ(window->logic.AppDir, "C:\\PROG\\");
    EXPECT_EQ(window->logic.TargetDir, "C:\\PROG\\DATA\\");
    EXPECT_EQ(window->logic.TemplateDir, "C:\\PROG\\DEFAULT\\");
    EXPECT_EQ(window->logic.lblDataText(), "C:\\PROG\\DATA\\");
    // QRect::right() is left + width - 1, so the 1 added back gives the label's true right edge.
    EXPECT_EQ(window->lblData->geometry().right() + 1, 328);

    // No agenda list there: the list stays empty and nothing is said.
    window->logic.FormShow();
    EXPECT_EQ(window->edData->count(), 0);
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(errors.empty());
}

TEST_F(StartupTest, ControlsStartFromTheirDesignValues) {
    auto& window = Window();
    EXPECT_EQ(window.windowTitle().toStdString(), "Konverze dat");
    for (QCheckBox* box : {window.adrChB, window.usrchb, window.uhrChb, window.HdrChb, window.HstchB,
                           window.hdrArcChb, window.HstArcCHB, window.chbJustData})
        EXPECT_TRUE(box->isChecked()) << box->objectName().toStdString();
    // In the radio group and in the agenda list alike, -1 means that nothing is chosen.
    EXPECT_EQ(window.rgAkceItemIndex(), -1);
    EXPECT_EQ(window.edData->currentIndex(), -1);
    EXPECT_EQ(window.StatePnl->text().toStdString(), " ");
    EXPECT_EQ(window.StatePnl->font().pointSize(), 10);
    EXPECT_TRUE(window.StatePnl->font().bold());

    // The payment-method names are read, never shown.
    window.show();
    EXPECT_FALSE(window.edZpUhr->isVisible());
    const char* methods[] = {"v hotovosti", "převodem", "dobírka", "kartou", "šekem"};
    ASSERT_EQ(window.edZpUhrCount(), 5);
    // The items come back in the program's code page, so the UTF-8 literals go through Cp first;
    // compared raw, "převodem" would not match.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(window.edZpUhrItem(i), Cp(methods[i]));
    // Index 5 is one past the last of the five items and gives empty text instead of failing.
    EXPECT_EQ(window.edZpUhrItem(5), "");
    EXPECT_EQ(window.edZpUhr->toolTip().toStdString(), "Způsob úhrady");
}

TEST_F(StartupTest, RadioGroupHasNoItemUntilOneIsChosen) {
    RadioGroup group("g", {"a", "b"}, 2);
    EXPECT_EQ(group.ItemIndex(), -1);
    group.Button(1)->click();
    EXPECT_EQ(group.ItemIndex(), 1);
    group.Button(0)->click();
    EXPECT_EQ(group.ItemIndex(), 0);
    // Qt keeps one button of an exclusive group checked, so going back to no choice is tested on
    // the button itself as well as on the index.
    group.SetItemIndex(-1);
    EXPECT_EQ(group.ItemIndex(), -1);
    EXPECT_FALSE(group.Button(0)->isChecked());
    group.SetItemIndex(1);
    EXPECT_EQ(group.ItemIndex(), 1);
}

TEST_F(StartupTest, SourceLabelGrowsToTheLeft) {
    auto& window = Window();
    // The right edge stays at 328 whatever the length, empty text included, so a longer folder can
    // only move the left edge.
    for (const std::string folder : {"", "D:\\", "D:\\A\\VERY\\LONG\\FOLDER\\OF\\OLD\\DATA\\"}) {
        window.logic.SetlblDataText(folder);
        EXPECT_EQ(window.lblData->geometry().right() + 1, 328) << folder;
        EXPECT_EQ(window.logic.lblDataText(), folder);
    }
    window.logic.SetlblDataText("D:\\");
    const int shortWidth = window.lblData->width();
    window.logic.SetlblDataText("D:\\A\\VERY\\LONG\\FOLDER\\");
    EXPECT_GT(window.lblData->width(), shortWidth);
}

TEST_F(StartupTest, AgendaListShowsEveryLineAsReadableCzech) {
    // Windows-1250, with each kind of line end.
    WriteHostFile("zavody.ini", Cp("1\tÚčetnictví Žďár\tDATA\r\n2\tSklad\tSKLAD\r3\tPobočka\tPOB\n4\tPoslední\tX"));
    auto& window = Window();
    window.show();  // FormShow runs as the window appears
    // CR LF counts as one line end and the last line has none. Splitting at both characters would
    // give five items, and insisting on a closing line end would give three.
    ASSERT_EQ(window.edData->count(), 4);
    // Item texts are Unicode by now, unlike the bytes in the file. The name is searched for, not
    // compared whole, so this test does not depend on how the items of a line are spaced.
    EXPECT_NE(window.edData->itemText(0).indexOf(QString::fromUtf8("Účetnictví Žďár")), -1);
    EXPECT_NE(window.edData->itemText(3).indexOf(QString::fromUtf8("Poslední")), -1);
    EXPECT_EQ(window.edData->currentIndex(), -1);
    EXPECT_TRUE(errors.empty());
}

TEST_F(StartupTest, UnreadableAgendaListIsNamedAndLeavesTheListEmpty) {
    WriteHostFile("zavody.ini", "1\ta\tDATA\r\n");
    // Held by another program that lets nobody else in.
    platform::File holder;
    // The exclusive hold has to begin before the window is shown, as showing it is what reads the
    // list, and holder has to stay in scope until then.
    ASSERT_TRUE(holder.Open(appDir + "zavody.ini", platform::Access::ReadWrite, platform::Share::Exclusive));

    auto& window = Window();
    window.show();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(appDir + "zavody.ini"), std::string::npos) << errors[0];
    EXPECT_EQ(window.edData->count(), 0);
    // The error is reported once and does not keep the window from opening.
    EXPECT_TRUE(window.isVisible());
}

} // namespace
