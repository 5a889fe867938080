#include <gtest/gtest.h>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#undef DeleteFile
#else
#include <cerrno>
#endif

#include "platform/File.h"
#include "platform/Folders.h"
#include "platform/Result.h"
#include "platform/SystemError.h"
#include "tests/platform/TempFolder.h"

using namespace platform;
using testutil::TempFolder;

TEST(Result, ReasonNamesTheStepTheFileAndWhy) {
    struct Case {
        Result result;
        std::string reason;
    } cases[] = {
        {Result(), ""},
        {Result::Failure("C:\\DATA\\EVIDENCE.idx", "no header").During("rebuilding"), "rebuilding EVIDENCE.idx: no header"},
        {Result::Failure("C:\\DATA\\EVIDENCE.idx", "no header"), "EVIDENCE.idx: no header"},
        {Result::Failure("C:\\DATA\\EVIDENCE.idx", "").During("reading"), "reading EVIDENCE.idx"},
        {Result::Failure("", "no name").During("opening"), "opening: no name"},
        // The inner step and file stand: the outer ones only fill what is missing.
        {Result::Failure("A.DBF", "full").During("writing").During("emptying", "B.DBF"), "writing A.DBF: full"},
        {Result::Failure("", "full").During("", "B.DBF").During("emptying"), "emptying B.DBF: full"},
        // A success stays one whatever step is named.
        {Result().During("writing", "A.DBF"), ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.result.Reason(), c.reason);
        EXPECT_EQ(static_cast<bool>(c.result), c.reason.empty()) << c.reason;
    }
    EXPECT_EQ(FirstFailure(Result::Failure("A", "first"), Result::Failure("B", "second")).What(), "first");
    EXPECT_EQ(FirstFailure(Result(), Result::Failure("B", "second")).What(), "second");
    EXPECT_TRUE(FirstFailure(Result(), Result()));
}

// The system's words belong to the call that failed: a later failure of another
// kind does not change them.
TEST(Result, SystemWordsAreThoseOfTheCallThatFailed) {
    TempFolder dir;
    File missing;
    const Result opened = missing.Open(dir.Win("MISSING.DBF"), Access::Read, Share::DenyNone);
    ASSERT_FALSE(opened);
    ASSERT_TRUE(CreateFolder(dir.Win("SUB")));
    const Result deleted = DeleteFile(dir.Win("SUB"));  // a folder, not a file
    ASSERT_FALSE(deleted);
    EXPECT_EQ(opened.File(), dir.Win("MISSING.DBF"));
    EXPECT_EQ(deleted.File(), dir.Win("SUB"));
    EXPECT_FALSE(opened.What().empty());
    EXPECT_FALSE(deleted.What().empty());
    EXPECT_NE(opened.What(), deleted.What());
    EXPECT_EQ(opened.Reason(), "MISSING.DBF: " + opened.What());
}

// A folder that cannot be made because a file has its name: the system's own words
// for that (on Windows the library's number would name another error).
TEST(Result, FolderThatCannotBeMadeGivesTheSystemsWords) {
    TempFolder dir;
    dir.Write("ZALOHA", "x");
    const Result made = CreateFolder(dir.Win("ZALOHA") + "\\");
    ASSERT_FALSE(made);
#ifdef _WIN32
    SetLastError(ERROR_ALREADY_EXISTS);
#else
    errno = EEXIST;
#endif
    EXPECT_EQ(made.What(), LastSystemErrorText());
    EXPECT_EQ(made.File(), dir.Win("ZALOHA") + "\\");
}
