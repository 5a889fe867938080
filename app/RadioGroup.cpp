#include "app/RadioGroup.h"

#include <QButtonGroup>
#include <QFontMetrics>
#include <QRadioButton>
#include <algorithm>

RadioGroup::RadioGroup(const QString& caption, const QStringList& items, int columns, QWidget* parent)
    : QGroupBox(caption, parent), group_(new QButtonGroup(this)), columns_(std::max(1, columns)) {
    group_->setExclusive(true);
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items[i], this);
        group_->addButton(button, i);
        buttons_.push_back(button);
    }
    PlaceButtons();
}

int RadioGroup::ItemIndex() const { return group_->checkedId(); }

void RadioGroup::SetItemIndex(int index) {
    if (index >= 0 && index < Count()) {
        Button(index)->setChecked(true);
        return;
    }
    // An exclusive group refuses to uncheck its last checked button.
    group_->setExclusive(false);
    for (auto* button : buttons_) button->setChecked(false);
    group_->setExclusive(true);
}

void RadioGroup::resizeEvent(QResizeEvent* event) {
    QGroupBox::resizeEvent(event);
    PlaceButtons();
}

// Items fill the box below its caption column by column, in equal cells, as the
// classic radio group lays them out.
void RadioGroup::PlaceButtons() {
    if (buttons_.empty()) return;
    const int rows = (Count() + columns_ - 1) / columns_;
    const int top = QFontMetrics(font()).height() + 2;
    const int left = 8;
    const int cellWidth = (width() - 2 * left) / columns_;
    const int cellHeight = std::max(1, (height() - top - 4) / rows);
    for (int i = 0; i < Count(); ++i) {
        const int column = i / rows;
        const int row = i % rows;
        Button(i)->setGeometry(left + column * cellWidth, top + row * cellHeight, cellWidth, cellHeight);
    }
}
