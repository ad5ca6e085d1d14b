/*
 * Builds a titled box of radio buttons whose button-group ids equal their positions, so the
 * checked id read back is the item index, and Qt gives -1 when none is checked.
 */
#include "windows/radio_group.h"

#include <QVBoxLayout>

namespace quorva {

RadioGroup::RadioGroup(const QString& objectName, const QString& title, const QStringList& items, QWidget* parent)
    : QGroupBox(title, parent), group_(new QButtonGroup(this)) {
  setObjectName(objectName);
  auto* layout = new QVBoxLayout(this);
  for (int i = 0; i < items.size(); ++i) {
    auto* b = new QRadioButton(items[i], this);
    b->setObjectName(objectName + QStringLiteral("_%1").arg(i));
    // The id matches the vector position, so ItemIndex and SetItemIndex share one numbering.
    group_->addButton(b, i);
    layout->addWidget(b);
    buttons_.push_back(b);
  }
}

int RadioGroup::ItemIndex() const { return group_->checkedId(); }

void RadioGroup::SetItemIndex(int index) {
  // Any other index, such as -1, or 5 with five items, falls through and unchecks every button.
  if (index >= 0 && index < Count()) {
    buttons_[static_cast<std::size_t>(index)]->setChecked(true);
    return;
  }
  // An exclusive group keeps one button checked; lift that while clearing.
  group_->setExclusive(false);
  for (auto* b : buttons_) b->setChecked(false);
  group_->setExclusive(true);
}

}  // namespace quorva
