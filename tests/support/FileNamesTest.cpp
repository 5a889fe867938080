/*
 * Checks how Windows paths are split into folder, name and extension, and how an extension is
 * changed. These are operations on text: the paths need not exist.
 */
#include <gtest/gtest.h>

#include "support/FileNames.h"

using namespace support;

TEST(FileNames, PartsOfWindowsPaths) {
    struct Case {
        std::string path;
        std::string folder;
        std::string name;
        std::string extension;
    };
    const Case cases[] = {
        {"C:\\PROG\\KONVERZE.EXE", "C:\\PROG\\", "KONVERZE.EXE", ".EXE"},
        {"C:KONVERZE.EXE", "C:", "KONVERZE.EXE", ".EXE"},
        {"\\\\server\\share\\DATA\\HEADERS.arc", "\\\\server\\share\\DATA\\", "HEADERS.arc", ".arc"},
        {"C:/PROG/USERS.DTA", "C:/PROG/", "USERS.DTA", ".DTA"},
        {"KONVERZE.EXE", "", "KONVERZE.EXE", ".EXE"},
        {"C:\\DATA.OLD\\README", "C:\\DATA.OLD\\", "README", ""},  // a dot in a folder is no extension
        {"C:\\PROG\\", "C:\\PROG\\", "", ""},
        {"", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(FileFolder(c.path), c.folder);
        EXPECT_EQ(BareFileName(c.path), c.name);
        EXPECT_EQ(FileExtension(c.path), c.extension);
        // The split loses nothing, which is why the folder keeps its last separator, or the bare
        // "C:" of a path without one.
        EXPECT_EQ(FileFolder(c.path) + BareFileName(c.path), c.path);
    }
}

TEST(FileNames, ChangeExtensionReplacesOrAppends) {
    EXPECT_EQ(ChangeExtension("C:\\D\\EVIDENCE.DBF", ".idx"), "C:\\D\\EVIDENCE.idx");
    EXPECT_EQ(ChangeExtension("C:\\D\\EVIDENCE", ".dbt"), "C:\\D\\EVIDENCE.dbt");
    // The dot in the folder D.X does not count, so the extension is appended to the name and the
    // folder stays whole.
    EXPECT_EQ(ChangeExtension("C:\\D.X\\EVIDENCE", ".dbt"), "C:\\D.X\\EVIDENCE.dbt");
}
