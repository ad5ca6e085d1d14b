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

// Puts back what was stored; a window never comes back outside every screen.
void RestoreFormPlacement(const IniFile& ini, QWidget& w, int what);
bool StoreFormPlacement(IniFile& ini, const QWidget& w, int what);

}  // namespace quorva
