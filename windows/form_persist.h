#pragma once
// Window state, position and size kept in a settings file under the window's
// object name.
#include <QWidget>

#include "engine/ini_file.h"

namespace quorva {

enum FormPlacement : int {
  kPlaceState = 1,
  kPlacePosition = 2,
  kPlaceSize = 4,
};

// Where a window stored at stored goes: moved just far enough to lie wholly
// on the screen that holds most of it (or the nearest, when none does).
QPoint PlaceOnScreen(const QRect& stored, const QList<QRect>& screens);
// Puts back what was stored; a window never comes back outside the screens,
// nor partly off them.
void RestoreFormPlacement(const IniFile& ini, QWidget& w, int what);
bool StoreFormPlacement(IniFile& ini, const QWidget& w, int what);

}  // namespace quorva
