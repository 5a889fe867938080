// Choosing an agenda and entering the folder of the old files through the Qt view.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMouseEvent>

#include "WindowFixture.h"

namespace {

using AgendaTest = WindowFixture;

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
    EXPECT_EQ(window.logic.lblDataText(), "D:\\OLD\\");

    window.edData->setCurrentIndex(0);
    window.logic.edDataChange();
    EXPECT_EQ(window.logic.lblDataText(), appDir + "DATA2\\");
}

} // namespace
