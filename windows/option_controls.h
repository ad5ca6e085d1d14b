#pragma once
// Small controls shared by the settings windows.
#include <QComboBox>
#include <QPushButton>

#include "engine/options.h"

namespace quorva {

// A button that shows a colour and lets the operator choose another.
class ColorBox : public QPushButton {
  Q_OBJECT
 public:
  ColorBox(const QString& caption, QWidget* parent = nullptr);
  TColor Color() const { return color_; }
  void SetColor(TColor c);

 signals:
  void ColorChanged(TColor c);

 private:
  void Choose();
  TColor color_ = 0;
};

// The macro list: an empty item, F1 to F12, Ctrl+F1 to Ctrl+F12, Alt+F1 to
// Alt+F12 and a trailing empty item; the item index is the macro number.
class MacroBox : public QComboBox {
  Q_OBJECT
 public:
  explicit MacroBox(QWidget* parent = nullptr);
  // Selects the item of a stored number; a number with no item selects none.
  void SetMacro(int n);
  int Macro() const;
};

}  // namespace quorva
