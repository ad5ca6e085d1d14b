#pragma once
// Where the operating windows go on a first start, when no window has a
// stored place yet: side by side under the main bar, sized to the screen, so
// that none hides another where the screen has room for all.
#include <QRect>
#include <QSize>
#include <vector>

namespace quorva {

// A window's frame: the size it would like and the least it can take.
struct FirstStartWindow {
  QSize Wanted;
  QSize Least;
};

// Frame rectangles inside area, in the order of windows: the first (the
// entry window) at the top left, as wide as it wants; beside it as many of
// the next ones as fit, the rest in a grid below. A window never gets less
// than its least size, so they overlap only where area is too small for them.
std::vector<QRect> FirstStartRects(const QRect& area, const std::vector<FirstStartWindow>& windows);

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
