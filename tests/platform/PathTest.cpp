#include <gtest/gtest.h>

#include <filesystem>

#include "platform/Encoding.h"
#include "platform/Path.h"
#include "tests/platform/TempFolder.h"

using namespace platform;
using testutil::TempFolder;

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
    for (const auto& [win, host] : cases) EXPECT_EQ(HostPath(Cp1250FromUtf8(win)), host) << win;
}

TEST(Path, FindsNamesThatDifferOnlyInLetterCase) {
    TempFolder dir;
    dir.Write("ADRESY.DBT", "m");
    dir.Write("Data/HEADERS.ARC", "h");
    dir.Write("Data/Účty/ČÍSLO.txt", "c");
    const std::string root = dir.Host().string() + "/";
    const std::pair<std::string, std::string> cases[] = {
        {"ADRESY.dbt", "ADRESY.DBT"},
        {"adresy.DBT", "ADRESY.DBT"},
        {"DATA\\headers.arc", "Data/HEADERS.ARC"},
        {"data\\", "Data/"},
        {"DATA\\ÚČTY\\číslo.TXT", "Data/Účty/ČÍSLO.txt"},
        // A missing name keeps its case, below a folder found without it (files to create).
        {"DATA\\new.DBF", "Data/new.DBF"},
        {"NoFolder\\headers.arc", "NoFolder/headers.arc"},
    };
    for (const auto& [win, host] : cases)
        EXPECT_EQ(HostPath(dir.Win() + Cp1250FromUtf8(win)), root + host) << win;
}

TEST(Path, PrefersTheExactNameAndChoosesStably) {
    TempFolder dir;
    dir.Write("a.txt", "1");
    dir.Write("A.TXT", "2");
    dir.Write("b.TXT", "3");
    dir.Write("B.txt", "4");
    const std::string root = dir.Host().string() + "/";
    EXPECT_EQ(HostPath(dir.Win("a.txt")), root + "a.txt");
    EXPECT_EQ(HostPath(dir.Win("A.TXT")), root + "A.TXT");
    // Two candidates, neither exact: the first by byte order, every time.
    EXPECT_EQ(HostPath(dir.Win("b.txt")), root + "B.txt");
}

TEST(Path, HostPathsInWindowsForm) {
    const std::pair<const char*, const char*> cases[] = {
        {"/opt/konverze/", "Z:\\opt\\konverze\\"},
        {"/", "Z:\\"},
        {"rel/dir", "rel\\dir"},
        {"//server/share", "\\\\server\\share"},
        {"/srv/účto/data", "Z:\\srv\\účto\\data"},
    };
    for (const auto& [host, win] : cases) EXPECT_EQ(Utf8FromCp1250(WindowsPathFromHost(host)), win) << host;
}

TEST(Path, ProgramFilePath) {
    std::string path = ProgramFilePath();
    ASSERT_GE(path.size(), 3u);
    EXPECT_EQ(path.substr(0, 3), "Z:\\");
    EXPECT_TRUE(std::filesystem::equivalent(HostPath(path), "/proc/self/exe"));

    OverrideProgramFilePath("C:\\PROG\\KONVERZE.EXE");
    EXPECT_EQ(ProgramFilePath(), "C:\\PROG\\KONVERZE.EXE");
    OverrideProgramFilePath("");
    EXPECT_EQ(ProgramFilePath(), path);
}
