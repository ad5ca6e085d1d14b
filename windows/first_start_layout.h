#pragma once
// Where the operating windows go on a first start, when no window has a
// stored place yet: side by side under the main bar, sized to the screen, so
// that none hides another where the screen has room for all.
#include <QRect>
#include <QSize>
#include <vector>

class QWidget;

namespace quorva {

// A window's frame: the size it would like and the least it can take.
// Whole: the operator reads it while typing, so no other window is put over
// it, even where the screen is too small for all.
struct FirstStartWindow {
  QSize Wanted;
  QSize Least;
  bool Whole = false;
};

// The rows a list shows at least after a first start.
inline constexpr int kFirstStartListRows = 3;

// A window's least size in a first-start arrangement: its layout's least,
// made taller where a list in it (a table, the calls grid) would show fewer
// than kFirstStartListRows rows.
QSize FirstStartLeast(const QWidget& w);

// Frame rectangles inside area, in the order of windows: the first (the
// entry window) at the top left, as wide as it wants; beside it as many of
// the next ones as fit, the rest in a grid below. Where a grid of equal
// columns cannot give every window its least size, the windows that stay
// whole fill the grid first, its rows are shared out as the windows need and
// want, and one window may take a column of its own at the right. A window
// never gets less than its least size; where area is too small for all even
// so, the last windows that need not stay whole leave the grid and lie over
// another such window or in a corner of area, wherever they cover least of
// the windows that must; or in spare, free screen beside the main bar. Where
// the rows under the entry window are too low for the windows that stay
// whole, they go into a column beside it and into the room under it.
std::vector<QRect> FirstStartRects(const QRect& area, const std::vector<FirstStartWindow>& windows,
                                   const QRect& spare = QRect());

// The place of a window opened later over the first-start arrangement (the
// DX information): in area, beside or else below the entry window's frame,
// never over it.
QRect BesideEntry(const QRect& area, const QRect& entry, const QSize& size);

// The place of a window opened now and then over the first-start arrangement
// (the DX information, the CW terminal): the bottom right corner of area,
// where the windows read least while typing lie, and over none of keep (the
// entry window and those read with it); shorter, down to least, where it must.
QRect AtTheBottomCorner(const QRect& area, const std::vector<QRect>& keep, const QSize& size, const QSize& least);

}  // namespace quorva
