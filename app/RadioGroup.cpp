/*
 * Builds radio buttons from a list of captions and places them by calculation, once at
 * construction and again on each resize. A button's position in buttons_ is also its id in the
 * button group, so checkedId is the item index, and -1 while none is checked.
 */
#include "app/RadioGroup.h"

#include <QButtonGroup>
#include <QFontMetrics>
#include <QRadioButton>
#include <algorithm>

#include "app/MainKonvLayout.h"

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

// An index outside 0 to Count() - 1 clears the choice, not just -1: with two items, 2 leaves both
// unchecked.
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

void RadioGroup::PlaceButtons() {
    for (int i = 0; i < Count(); ++i) {
        const layout::Rect cell =
            layout::RadioItem(i, Count(), columns_, width(), height(), QFontMetrics(font()).height());
        Button(i)->setGeometry(cell.left, cell.top, cell.width, cell.height);
    }
}
