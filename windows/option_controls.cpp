/*
 * ColorBox keeps a colour with its top byte cleared, paints it as a framed 16-pixel icon and
 * signals every change, while MacroBox maps macro numbers onto item indexes.
 */
#include "windows/option_controls.h"

#include <QColorDialog>
#include <QPainter>
#include <QPixmap>

#include "engine/auto_send.h"
#include "windows/qt_convert.h"

namespace quorva {

ColorBox::ColorBox(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {
  connect(this, &QPushButton::clicked, this, &ColorBox::Choose);
  SetColor(0);
}

void ColorBox::SetColor(TColor c) {
  // Only the low 24 bits are kept, so Color() never returns a set top byte.
  color_ = c & 0xFFFFFF;
  QPixmap swatch(16, 16);
  swatch.fill(ToQColor(color_));
  QPainter(&swatch).drawRect(0, 0, 15, 15);
  setIcon(QIcon(swatch));
  emit ColorChanged(color_);
}

void ColorBox::Choose() {
  QColor c = QColorDialog::getColor(ToQColor(color_), this, text());
  if (c.isValid()) SetColor(FromQColor(c));
}

MacroBox::MacroBox(QWidget* parent) : QComboBox(parent) {
  for (int i = 0; i < kMacroItemCount; ++i) addItem(ToQ(MacroItemName(i)));
}

void MacroBox::SetMacro(int n) { setCurrentIndex(n >= 0 && n < count() ? n : -1); }

// With nothing selected, the first item, number 0, is reported.
int MacroBox::Macro() const { return currentIndex() < 0 ? 0 : currentIndex(); }

}  // namespace quorva
