#pragma once
// StatePnl of the Qt view: a sunken panel with one centred line. A line wider than
// the panel is shortened as StatusLineFit.h says, the whole of it in the tooltip;
// while the progress bar in its foot is shown, the line stands clear above it.
#include <QLabel>

class StatusPanel : public QLabel {
    Q_OBJECT
public:
    explicit StatusPanel(QWidget* parent = nullptr);

    // The bar that lies in the panel's foot, a child of the panel.
    void SetFootBar(QWidget* bar) { bar_ = bar; }
    // The whole line; text() keeps it.
    void ShowLine(const QString& line);
    // The line as the panel paints it in its present font and width.
    QString ShownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void UpdateToolTip();
    int TextWidth() const;

    QWidget* bar_ = nullptr;
};
