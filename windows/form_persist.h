#pragma once
// Window state, position and size kept in a settings file under the window's
// object name.
#include <QWidget>
#include <functional>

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
// nor partly off them. "Left" and "Top" are those of the window's client
// area, which the program knows whether or not a window manager has framed
// the window yet: a frame position read back as the client's would move the
// window by its title bar at every start.
void RestoreFormPlacement(const IniFile& ini, QWidget& w, int what);
bool StoreFormPlacement(IniFile& ini, const QWidget& w, int what);
// Whether the file holds a position for the window (a first start has none).
bool HasStoredPlacement(const IniFile& ini, const QWidget& w);
// The window's form persistence: its placement is restored now and every
// time it is shown, and stored every time it is hidden, so that a window
// shown again comes back where it was left. ini gives the file (null: none now).
void KeepFormPlacement(std::function<IniFile*()> ini, QWidget& w, int what);

}  // namespace quorva
