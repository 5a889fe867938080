/*
 * Paints one centred status line in a framed label, shortened to the width at hand. The label's
 * text stays whole; ShownText derives the shortened form afresh for each paint, and UpdateToolTip
 * compares the two. A new line, font or width can change that result, so each of them refreshes
 * the tooltip.
 */
#include "app/StatusPanel.h"

#include <QEvent>
#include <QPainter>
#include <string>

#include "app/StatusLineFit.h"

namespace {

// A pixel between the bevel and the line, and between the line's ink and the bar.
constexpr int Clearance = 1;

} // namespace

StatusPanel::StatusPanel(QWidget* parent) : QLabel(parent) { setTextFormat(Qt::PlainText); }

void StatusPanel::ShowLine(const QString& line) {
    setText(line);
    UpdateToolTip();
}

int StatusPanel::TextWidth() const { return contentsRect().width() - 2 * Clearance; }

QString StatusPanel::ShownText() const {
    const QFontMetrics metrics(font());
    const int width = TextWidth();
    return QString::fromStdU16String(
        FittedStatusLine(text().toStdU16String(), u"…", [&metrics, width](const std::u16string& candidate) {
            return metrics.horizontalAdvance(QString::fromStdU16String(candidate)) <= width;
        }));
}

void StatusPanel::UpdateToolTip() {
    const QString shown = ShownText();
    setToolTip(shown == text() ? QString() : text());
}

void StatusPanel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange) UpdateToolTip();
}

void StatusPanel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    UpdateToolTip();
}

// QLabel's own painting is not called, since it would draw the unshortened text.
void StatusPanel::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    drawFrame(&painter);
    const QRect area = contentsRect();
    painter.setClipRect(area);
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    const QString shown = ShownText();
    if (!bar_ || !bar_->isVisible()) {
        painter.drawText(area, Qt::AlignCenter | Qt::TextSingleLine, shown);
        return;
    }
    // The lowest ink of the line a pixel clear of the bar.
    const QFontMetrics metrics(font());
    // bottom() is the lowest ink row counted from the baseline. With the bar's top at 30 and ink
    // reaching 3 rows down, the baseline is 25, the ink ends on row 28 and row 29 stays clear.
    const int baseline = bar_->geometry().top() - Clearance - 1 - metrics.tightBoundingRect(shown).bottom();
    const int left = area.left() + (area.width() - metrics.horizontalAdvance(shown)) / 2;
    painter.drawText(QPoint(left, baseline), shown);
}
