#include <gtest/gtest.h>

#include <filesystem>

#include "platform/Encoding.h"
#include "platform/File.h"
#include "platform/Path.h"
#include "tests/platform/TempFolder.h"

using namespace platform;
using testutil::TempFolder;

namespace {

// Windows takes a path as it is: the mapping below is the POSIX host's.
#ifdef _WIN32
constexpr bool kWindowsHost = true;
#else
// A constant rather than an #ifdef in each test, so that both branches are compiled on either
// host.
constexpr bool kWindowsHost = false;
#endif

} // namespace

// The drive letter is dropped and the rest starts at the root, even for "C:KonvNoSuch", which has
// no backslash after the colon. A server path keeps its two leading slashes, a relative path stays
// relative, and a separator at the end is kept.
TEST(Path, MapsWindowsFormsToHost) {
    // Names that exist nowhere, so that letter-case matching leaves them as written.
    const std::pair<const char*, const char*> cases[] = {
        {"C:\\KonvNoSuch\\DATA\\X.DBF", "/KonvNoSuch/DATA/X.DBF"},
        {"z:\\KonvNoSuch\\", "/KonvNoSuch/"},
        {"C:", "/"},
        {"C:\\", "/"},
        {"C:KonvNoSuch", "/KonvNoSuch"},
        {"\\\\server\\share\\KonvNoSuch\\a.txt", "//server/share/KonvNoSuch/a.txt"},
        {"\\KonvNoSuch\\DATA", "/KonvNoSuch/DATA"},
        {"KonvNoSuch\\DATA\\", "KonvNoSuch/DATA/"},
        {"..\\KonvNoSuch\\DATA", "../KonvNoSuch/DATA"},
        {"C:/KonvNoSuch/mixed\\x", "/KonvNoSuch/mixed/x"},
        {"C:\\KonvNoSuch\\ÚČTO\\Příliš.txt", "/KonvNoSuch/ÚČTO/Příliš.txt"},
        {"", ""},
    };
    for (const auto& [win, host] : cases) {
        const std::string path = Cp1250FromUtf8(win);
        EXPECT_EQ(HostPath(path), kWindowsHost ? path : host) << win;
    }
}

TEST(Path, FindsNamesThatDifferOnlyInLetterCase) {
    TempFolder dir;
    dir.Write("ADRESY.DBT", "m");
    dir.Write("Data/HEADERS.ARC", "h");
    dir.Write("Data/Účty/ČÍSLO.txt", "c");
    // Each part of the path is matched on its own: in "DATA\headers.arc" the folder is found as
    // Data, then the file inside it as HEADERS.ARC. Accented letters are matched regardless of
    // case too.
    const std::pair<std::string, std::string> found[] = {
        {"ADRESY.dbt", "ADRESY.DBT"},
        {"adresy.DBT", "ADRESY.DBT"},
        {"DATA\\headers.arc", "Data/HEADERS.ARC"},
        {"data\\", "Data/"},
        {"DATA\\ÚČTY\\číslo.TXT", "Data/Účty/ČÍSLO.txt"},
    };
    for (const auto& [win, host] : found) {
        const std::string path = dir.Win(win);
        // POSIX names the existing file; Windows' file system finds it by itself.
        // (Compared without a folder's last separator, which Windows' C library
        // does not take in a folder's name.)
        const auto named = [](std::filesystem::path p) { return p.has_filename() ? p : p.parent_path(); };
        // Asks whether both paths lead to the same file, so it holds on either host; the spelling
        // is compared below, on POSIX alone.
        EXPECT_TRUE(std::filesystem::equivalent(named(testutil::HostFromWin(path)), named(dir.Host(host)))) << win;
        if (!kWindowsHost) {
            EXPECT_EQ(HostPath(path), testutil::Utf8(dir.Host(host))) << win;
        }
    }
    // A missing name keeps its case, below a folder found without it (files to create).
    const std::pair<std::string, std::string> missing[] = {
        {"DATA\\new.DBF", "Data/new.DBF"},
        {"NoFolder\\headers.arc", "NoFolder/headers.arc"},
    };
    for (const auto& [win, host] : missing) {
        const std::string path = dir.Win(win);
        EXPECT_EQ(HostPath(path), kWindowsHost ? path : testutil::Utf8(dir.Host(host))) << win;
    }
    // The folder is given in the wrong case, and the file must still land in the existing Data.
    EXPECT_TRUE(CreateEmptyFileAt(dir.Win("DATA\\new.DBF")));
    EXPECT_TRUE(std::filesystem::exists(dir.Host("Data/new.DBF")));
}

TEST(Path, PrefersTheExactNameAndChoosesStably) {
    if (kWindowsHost) GTEST_SKIP() << "Windows' file system does not tell a.txt from A.TXT: they are one file";
    TempFolder dir;
    dir.Write("a.txt", "1");
    dir.Write("A.TXT", "2");
    // Neither this name nor the next is exactly b.txt, which is asked for below. 'B' (0x42) sorts
    // before 'b' (0x62), so B.txt is chosen although it was written later.
    dir.Write("b.TXT", "3");
    dir.Write("B.txt", "4");
    const std::string root = testutil::Utf8(dir.Host()) + "/";
    EXPECT_EQ(HostPath(dir.Win("a.txt")), root + "a.txt");
    EXPECT_EQ(HostPath(dir.Win("A.TXT")), root + "A.TXT");
    // Two candidates, neither exact: the first by byte order, every time.
    EXPECT_EQ(HostPath(dir.Win("b.txt")), root + "B.txt");
}

TEST(Path, HostPathsInWindowsForm) {
    // An absolute host path gets the drive Z:, a relative one has just its slashes turned, and a
    // double slash at the start becomes a server path without a drive.
    const std::pair<const char*, const char*> cases[] = {
        {"/opt/konverze/", "Z:\\opt\\konverze\\"},
        {"/", "Z:\\"},
        {"rel/dir", "rel\\dir"},
        {"//server/share", "\\\\server\\share"},
        {"/srv/účto/data", "Z:\\srv\\účto\\data"},
    };
    for (const auto& [host, win] : cases) {
        if (kWindowsHost) {
            EXPECT_EQ(WindowsPathFromHost(Cp1250FromUtf8(host)), Cp1250FromUtf8(host)) << host;
        } else {
            EXPECT_EQ(WindowsPathFromHost(host), Cp1250FromUtf8(win)) << host;
        }
    }
}

// A box names a file as the user knows it on the host.
TEST(Path, ShownInTheHostsForm) {
    TempFolder dir;
    dir.Write("Protokol.log", "");
    if (kWindowsHost) {
        EXPECT_EQ(ShownPath("C:\\DATA\\import.log"), "C:\\DATA\\import.log");
    } else {
        EXPECT_EQ(ShownPath("Z:\\tmp\\neni\\import.log"), "/tmp/neni/import.log");
        EXPECT_EQ(ShownPath(Cp1250FromUtf8("Z:\\srv\\účto\\x")), Cp1250FromUtf8("/srv/účto/x"));
        // In the letter case it has on the disk.
        EXPECT_EQ(ShownPath(dir.Win("PROTOKOL.LOG")), Cp1250FromUtf8(dir.Host("Protokol.log").string()));
    }
}

TEST(Path, ProgramFilePath) {
    const std::string path = ProgramFilePath();
    ASSERT_GE(path.size(), 3u);
    EXPECT_EQ(path.substr(1, 2), ":\\");
    if (!kWindowsHost) {
        EXPECT_EQ(path[0], 'Z');
    }
    EXPECT_TRUE(FileExists(path));
    EXPECT_EQ(testutil::HostFromWin(path).stem(), "platform_tests");

    EXPECT_TRUE(ProgramFilePathHeld());

    OverrideProgramFilePath("C:\\PROG\\KONVERZE.EXE");
    EXPECT_EQ(ProgramFilePath(), "C:\\PROG\\KONVERZE.EXE");
    EXPECT_TRUE(ProgramFilePathHeld());
    OverrideProgramFilePath("C:\\??\\KONVERZE.EXE", false);
    EXPECT_FALSE(ProgramFilePathHeld());
    OverrideProgramFilePath("");
    EXPECT_EQ(ProgramFilePath(), path);
    EXPECT_TRUE(ProgramFilePathHeld());
}
