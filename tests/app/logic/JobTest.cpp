// What the window's controls give the core's job.
#include "LogicFixture.h"

namespace {

using LogicJobTest = LogicFixture;

TEST_F(LogicJobTest, FoldersComeFromTheWindow) {
    auto& window = Window();
    // Both folders are changed after the window was built, so the job must take their present
    // values, not those from the start.
    window.logic.TargetDir = "D:\\UCTO\\";
    window.logic.SetlblDataText("E:\\STARA\\");
    const convert::Job job = window.logic.MakeJob();
    EXPECT_EQ(job.TargetDir, "D:\\UCTO\\");
    EXPECT_EQ(job.SourceDir, "E:\\STARA\\");
    EXPECT_EQ(job.TemplateDir, appDir + "DEFAULT\\");
    EXPECT_TRUE(job.BackupFolder.empty());  // the run picks it
}

TEST_F(LogicJobTest, WayOfTransferDeletedRecordsAndPaymentMethods) {
    auto& window = Window();
    const struct {
        int item;
        bool overwrite;
    } ways[] = {{0, true}, {1, false}, {-1, false}};
    for (const auto& c : ways) {
        // Each MakeJob call reads the controls anew, so one window serves all the cases.
        window.way = c.item;
        EXPECT_EQ(window.logic.MakeJob().overwrite, c.overwrite) << c.item;
    }
    EXPECT_TRUE(window.logic.MakeJob().leaveOutDeleted);
    window.leaveOutDeleted = false;
    EXPECT_FALSE(window.logic.MakeJob().leaveOutDeleted);
    EXPECT_EQ(window.logic.MakeJob().payMethods, convert::DefaultPayMethods());
    // The window's list replaces the default methods as a whole and is not added to them.
    window.payMethods = {Cp("šekem")};
    EXPECT_EQ(window.logic.MakeJob().payMethods, std::vector<std::string>{Cp("šekem")});
}

} // namespace
