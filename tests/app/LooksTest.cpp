// What the Qt view adds to its controls: a status line too long for its panel
// shortened with the whole in the tooltip, the line clear of the progress bar,
// Qt's own texts in Czech, the program's icon.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTranslator>
#include <memory>

#include "WindowFixture.h"
#include "app/StatusPanel.h"
#include "app/ToolkitTranslations.h"
#include "tests/common/LongStatusLines.h"

namespace {

using LooksTest = WindowFixture;

TEST_F(LooksTest, LongLastLineKeepsItsHeadAndEndWithTheWholeInTheTooltip) {
    auto& window = Window();
    StatusPanel& panel = *window.StatePnl;
    const int width = panel.contentsRect().width();
    for (const auto& c : LongStatusLines) {
        // As a run ends: the line, then the red look of a run that did not convert everything.
        window.logic.ShowState(-1, Cp(c.line));
        window.logic.ShowRunEnd(false);
        const QString line = QString::fromUtf8(c.line);
        const QString shown = panel.ShownText();
        EXPECT_EQ(panel.text(), line);
        ASSERT_NE(shown, line) << c.line;
        EXPECT_LE(QFontMetrics(panel.font()).horizontalAdvance(shown), width) << c.line;
        EXPECT_TRUE(shown.startsWith(QString::fromUtf8(c.head))) << shown.toStdString();
        EXPECT_TRUE(shown.endsWith(QString::fromUtf8(c.end))) << shown.toStdString();
        EXPECT_EQ(panel.toolTip(), line);
    }
    window.logic.ShowState(-1, Cp("Import ukončen 16:17:36"));
    EXPECT_EQ(panel.ShownText(), QString::fromUtf8("Import ukončen 16:17:36"));
    EXPECT_EQ(panel.toolTip(), QString());
}

TEST_F(LooksTest, LineStandsClearOfTheProgressBar) {
    auto& window = Window();
    window.show();
    // Descenders (p, y) and a capital with its accent, in the resting 10-point font.
    window.logic.ShowState(-1, Cp("Probíhá import historie pohybu ... Čj"));
    window.StateProgress->setRange(0, 100);
    window.StateProgress->setValue(0);
    window.StateProgress->setVisible(true);
    const QImage image = window.StatePnl->grab().toImage();
    const int barTop = window.StateProgress->geometry().top();
    const auto inkIn = [&](int row) {
        int ink = 0;
        for (int x = 2; x < image.width() - 2; ++x) ink += qGray(image.pixel(x, row)) < 128;
        return ink;
    };
    int inkAbove = 0;
    for (int row = 1; row < barTop - 1; ++row) inkAbove += inkIn(row);
    EXPECT_GT(inkAbove, 50) << "the line is drawn";
    // The row right above the bar is empty: ink that reached under the bar would cross it.
    EXPECT_EQ(inkIn(barTop - 1), 0);
    window.StateProgress->setVisible(false);
}

TEST_F(LooksTest, QtTextsInCzechWhenItsTranslationsAreInstalled) {
    // Without the translations nothing is installed and Qt keeps its own texts.
    QTemporaryDir empty;
    EXPECT_EQ(InstallToolkitTranslations(*QCoreApplication::instance(), empty.path()), nullptr);
    QLineEdit edit;
    const auto menuTexts = [&edit] {
        std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
        QStringList texts;
        for (const QAction* action : menu->actions())
            if (!action->isSeparator()) texts << action->text().section(QLatin1Char('\t'), 0, 0);
        return texts;
    };
    ASSERT_TRUE(menuTexts().contains(QStringLiteral("&Undo")));

    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!QDir(folder).exists(QStringLiteral("qtbase_cs.qm"))) GTEST_SKIP() << "qt6-translations-l10n is not installed";
    std::unique_ptr<QTranslator> translator(InstallToolkitTranslations(*QCoreApplication::instance()));
    ASSERT_NE(translator, nullptr);
    const QStringList czech = menuTexts();
    for (const char* text : {"&Zpět", "&Vyjmout", "&Kopírovat", "&Vložit"})
        EXPECT_TRUE(czech.contains(QString::fromUtf8(text))) << text << " in " << czech.join(' ').toStdString();
    EXPECT_FALSE(czech.contains(QStringLiteral("&Undo")));
}

TEST_F(LooksTest, WindowAndDesktopEntryHaveTheProgramIcon) {
    const QIcon icon = Window().windowIcon();
    ASSERT_FALSE(icon.isNull());
    for (int size : {16, 32, 48, 256}) EXPECT_EQ(icon.pixmap(size, size).width(), size) << size;

    // The desktop entry beside the built program starts it and shows the icon beside it.
    const QDir program = QFileInfo(QString::fromUtf8(KONVERZE_DEFAULT_DIR)).dir();
    QFile entry(program.filePath(QStringLiteral("konverze.desktop")));
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly | QIODevice::Text));
    QString exec, iconFile;
    for (const QString& line : QString::fromUtf8(entry.readAll()).split(QLatin1Char('\n'))) {
        if (line.startsWith(QStringLiteral("Exec="))) exec = line.mid(5).remove(QLatin1Char('"'));
        if (line.startsWith(QStringLiteral("Icon="))) iconFile = line.mid(5);
    }
    EXPECT_EQ(exec, program.filePath(QStringLiteral("konverze")));
    EXPECT_EQ(iconFile, program.filePath(QStringLiteral("konverze.png")));
    EXPECT_EQ(QImage(iconFile).size(), QSize(256, 256));
}

} // namespace
