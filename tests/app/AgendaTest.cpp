// Choosing an agenda and entering the folder of the old files.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMouseEvent>

#include "WindowFixture.h"

namespace {

using AgendaTest = WindowFixture;

struct AgendaCase {
    const char* line;
    const char* expected;  // $ stands for the program folder
};

std::string Expand(const std::string& pattern, const std::string& appDir) {
    std::string out;
    for (char c : pattern) out += c == '$' ? appDir : std::string(1, c);
    return out;
}

TEST_F(AgendaTest, ThirdItemOfTheChosenLineIsTheAgendaFolder) {
    const AgendaCase cases[] = {
        {"1\tFirma\tDATA2", "$DATA2\\"},
        {"1\tFirma\tD:\\UCTO\\DATA", "D:\\UCTO\\DATA\\"},
        {"1\tFirma\t\\\\server\\share\\", "\\\\server\\share\\"},
        {"1\tFirma\t..\\DATA", "$..\\DATA\\"},
        {"1\tFirma\t\\DATA", "$\\DATA\\"},  // relative: the program folder's backslash doubles
        {"1\tFirma\t DATA ", "$ DATA \\"},  // used untrimmed
        {"a\tb\t", "$DATA\\"},              // two items only: no folder
        {"1\tFirma\t", "$DATA\\"},
        {"jen jedna polozka", "$DATA\\"},
        {"1\tFirma\tDATA3\tnavic", "$DATA3\\"},  // a fourth item is ignored
    };
    std::string list;
    for (const auto& c : cases) list += std::string(c.line) + "\r\n";
    WriteHostFile("zavody.ini", list);

    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
        SCOPED_TRACE(cases[i].line);
        auto window = NewWindow();
        window->FormShow();
        ASSERT_EQ(window->edData->count(), static_cast<int>(std::size(cases)));
        window->SetlblDataText("D:\\OLD\\");
        window->edData->setCurrentIndex(i);
        window->edDataChange(window->edData);
        const std::string expected = Expand(cases[i].expected, appDir);
        EXPECT_EQ(window->TargetDir, expected);
        // A folder entered before is replaced in every case.
        EXPECT_EQ(window->lblDataText(), expected);
    }
}

TEST_F(AgendaTest, AgendaWithoutFolderKeepsThePreviousAgenda) {
    WriteHostFile("zavody.ini", "1\tA\tD:\\UCTO\r\na\tb\t\r\n");
    auto& window = Window();
    window.FormShow();
    window.edData->setCurrentIndex(0);
    window.edDataChange();
    window.edData->setCurrentIndex(1);
    window.edDataChange();
    EXPECT_EQ(window.TargetDir, "D:\\UCTO\\");
    EXPECT_EQ(window.lblDataText(), "D:\\UCTO\\");
}

struct InputCase {
    const char* name;
    std::optional<std::string> reply;
    std::string expectedLabel;  // $ stands for the program folder
};

TEST_F(AgendaTest, DoubleClickOnTheLabelAsksForTheSourceFolder) {
    const InputCase cases[] = {
        {"confirmed", "D:\\OLD", "D:\\OLD\\"},
        {"confirmed with backslash", "D:\\OLD\\", "D:\\OLD\\"},
        {"cancelled", std::nullopt, "$DATA\\"},
        {"empty text confirmed", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        queries.clear();
        inputReply = c.reply;
        auto window = NewWindow();
        window->lblDataDblClick(window->lblData);
        ASSERT_EQ(queries.size(), 1u);
        EXPECT_EQ(queries[0].title, "Vstup dat");
        EXPECT_EQ(queries[0].prompt, Cp("Zadejte zdrojové uložiště dat"));
        EXPECT_EQ(queries[0].start, appDir + "DATA\\");
        EXPECT_EQ(window->lblDataText(), Expand(c.expectedLabel, appDir));
        EXPECT_EQ(window->TargetDir, appDir + "DATA\\");
    }
}

TEST_F(AgendaTest, ChoosingAnAgendaReplacesTheEnteredFolder) {
    WriteHostFile("zavody.ini", "1\tFirma\tDATA2\r\n");
    auto& window = Window();
    window.show();
    inputReply = "D:\\OLD";
    // The real double click reaches the handler.
    const QPointF at(1, 1);
    QMouseEvent click(QEvent::MouseButtonDblClick, at, window.lblData->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window.lblData, &click);
    ASSERT_EQ(queries.size(), 1u);
    EXPECT_EQ(window.lblDataText(), "D:\\OLD\\");

    window.edData->setCurrentIndex(0);
    window.edDataChange();
    EXPECT_EQ(window.lblDataText(), appDir + "DATA2\\");
}

} // namespace
