#include "windows/first_start_layout.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <QWidget>
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "windows/calls_grid.h"

namespace quorva {

QSize FirstStartLeast(const QWidget& w) {
  QSize least = w.minimumSizeHint().expandedTo(w.minimumSize());
  int more = 0;
  for (const QAbstractScrollArea* list : w.findChildren<QAbstractScrollArea*>()) {
    if (!list->isVisibleTo(&w)) continue;
    int row = 0, header = 0;
    if (const auto* table = qobject_cast<const QTableView*>(list)) {
      row = table->verticalHeader()->defaultSectionSize();
      if (table->horizontalHeader()->isVisibleTo(&w)) header = table->horizontalHeader()->sizeHint().height();
    } else if (dynamic_cast<const TCallsGrid*>(list)) {
      row = TCallsGrid::kCellHeight;
    } else {
      continue;  // a text, not a list
    }
    const int bar = list->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff
                        ? 0
                        : list->horizontalScrollBar()->sizeHint().height();
    const int needed = header + kFirstStartListRows * row + bar + 2 * list->frameWidth();
    const int has = list->minimumHeight() > 0 ? list->minimumHeight() : list->minimumSizeHint().height();
    more = std::max(more, needed - has);
  }
  least.rheight() += more;
  return least;
}

namespace {

// Between least and wanted, within room where least allows.
int Fit(int wanted, int least, int room) { return std::max(least, std::min(wanted, room)); }

// A cell's rectangle grown to the window's least size, kept inside area as far as it can be.
QRect InCell(const QRect& area, const QRect& cell, const FirstStartWindow& w) {
  QRect r(cell.topLeft(), QSize(std::max(cell.width(), w.Least.width()), std::max(cell.height(), w.Least.height())));
  if (r.right() > area.right()) r.moveRight(area.right());
  if (r.bottom() > area.bottom()) r.moveBottom(area.bottom());
  if (r.left() < area.left()) r.moveLeft(area.left());
  if (r.top() < area.top()) r.moveTop(area.top());
  return r;
}

// A grid of columns and rows for windows, in room of that width and height.
struct Grid {
  int Columns = 1, Rows = 1;
  std::vector<int> RowHeights;
  int Cuts = 0;         // windows that get less than their least size
  double Ratio = 1.0;   // the smallest share of its wanted size any window gets
};

// The share of its wanted size a window gets in a cell of width by height.
double Share(const FirstStartWindow& w, int width, int height) {
  const double rw = w.Wanted.width() > 0 ? double(width) / w.Wanted.width() : 1.0;
  const double rh = w.Wanted.height() > 0 ? double(height) / w.Wanted.height() : 1.0;
  return std::min(rw, rh);
}

bool Cut(const FirstStartWindow& w, int width, int height) {
  return width < w.Least.width() || height < w.Least.height();
}

// Each row gets the least height of its tallest window, and what is left over
// goes to the rows as their windows want more; without room for that, all rows alike.
Grid GridOf(const std::vector<FirstStartWindow>& windows, int columns, int width, int height) {
  Grid g;
  const int count = static_cast<int>(windows.size());
  g.Columns = columns;
  g.Rows = (count + columns - 1) / columns;
  std::vector<int> least(static_cast<std::size_t>(g.Rows), 0), more(static_cast<std::size_t>(g.Rows), 0);
  for (int i = 0; i < count; ++i) {
    const FirstStartWindow& w = windows[static_cast<std::size_t>(i)];
    const std::size_t row = static_cast<std::size_t>(i / columns);
    least[row] = std::max(least[row], w.Least.height());
    more[row] = std::max(more[row], w.Wanted.height() - w.Least.height());
  }
  int leastSum = 0, moreSum = 0;
  for (int r = 0; r < g.Rows; ++r) {
    leastSum += least[static_cast<std::size_t>(r)];
    moreSum += more[static_cast<std::size_t>(r)];
  }
  g.RowHeights.assign(static_cast<std::size_t>(g.Rows), height / g.Rows);
  if (leastSum <= height) {
    const int extra = height - leastSum;
    int given = 0;
    for (int r = 0; r < g.Rows; ++r) {
      const std::size_t k = static_cast<std::size_t>(r);
      const int share = moreSum > 0 ? static_cast<int>(int64_t{extra} * more[k] / moreSum) : extra / g.Rows;
      g.RowHeights[k] = least[k] + share;
      given += share;
    }
    g.RowHeights.back() += extra - given;
  }
  for (int i = 0; i < count; ++i) {
    const FirstStartWindow& w = windows[static_cast<std::size_t>(i)];
    const int row = i / columns;
    const int inRow = row == g.Rows - 1 ? count - row * columns : columns;
    const int cellWidth = width / inRow, cellHeight = g.RowHeights[static_cast<std::size_t>(row)];
    if (Cut(w, cellWidth, cellHeight)) ++g.Cuts;
    g.Ratio = std::min(g.Ratio, Share(w, cellWidth, cellHeight));
  }
  return g;
}

Grid BestGrid(const std::vector<FirstStartWindow>& windows, int width, int height) {
  const int count = static_cast<int>(windows.size());
  Grid best = GridOf(windows, 1, width, height);
  for (int columns = 2; columns <= count; ++columns) {
    const Grid g = GridOf(windows, columns, width, height);
    if (g.Cuts < best.Cuts || (g.Cuts == best.Cuts && g.Ratio > best.Ratio)) best = g;
  }
  return best;
}

// The windows below the top row: a grid over the whole width, or, where that
// cuts a window below its least size, a grid beside one window that takes a
// column of its own at the right, its whole height.
struct Below {
  Grid Cells;
  int Side = -1;  // the index of the window in the column, -1: none
  int SideWidth = 0;
  int Cuts = 0;
  double Ratio = 1.0;
};

Below BestBelow(const std::vector<FirstStartWindow>& windows, int width, int height) {
  Below best;
  best.Cells = BestGrid(windows, width, height);
  best.Cuts = best.Cells.Cuts;
  best.Ratio = best.Cells.Ratio;
  if (best.Cuts == 0 || windows.size() < 2) return best;
  for (std::size_t side = 0; side < windows.size(); ++side) {
    const FirstStartWindow& s = windows[side];
    std::vector<FirstStartWindow> rest = windows;
    rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(side));
    for (int part : {0, 4, 3, 2}) {
      const int sideWidth = std::min(width, std::max(s.Least.width(), part ? std::min(s.Wanted.width(), width / part) : 0));
      if (sideWidth >= width) continue;
      Below b;
      b.Cells = BestGrid(rest, width - sideWidth, height);
      b.Side = static_cast<int>(side);
      b.SideWidth = sideWidth;
      b.Cuts = b.Cells.Cuts + (Cut(s, sideWidth, height) ? 1 : 0);
      b.Ratio = std::min(b.Cells.Ratio, Share(s, sideWidth, height));
      if (b.Cuts < best.Cuts || (b.Cuts == best.Cuts && b.Ratio > best.Ratio)) best = b;
    }
  }
  return best;
}

// The rectangles of the windows of a grid in room.
std::vector<QRect> PlaceGrid(const QRect& area, const QRect& room, const std::vector<FirstStartWindow>& windows,
                             const Grid& grid) {
  std::vector<QRect> out(windows.size());
  const int count = static_cast<int>(windows.size());
  int y = room.top();
  for (int row = 0, i = 0; row < grid.Rows; ++row) {
    // The last row's windows share its whole width.
    const int inRow = row == grid.Rows - 1 ? count - row * grid.Columns : grid.Columns;
    const int height = grid.RowHeights[static_cast<std::size_t>(row)];
    for (int column = 0; column < inRow && i < count; ++column, ++i) {
      const int x0 = room.left() + room.width() * column / inRow, x1 = room.left() + room.width() * (column + 1) / inRow;
      out[static_cast<std::size_t>(i)] = InCell(area, QRect(x0, y, x1 - x0, height), windows[static_cast<std::size_t>(i)]);
    }
    y += height;
  }
  return out;
}

std::vector<QRect> PlaceBelow(const QRect& area, const QRect& room, const std::vector<FirstStartWindow>& windows,
                              const Below& below) {
  if (below.Side < 0) return PlaceGrid(area, room, windows, below.Cells);
  const std::size_t side = static_cast<std::size_t>(below.Side);
  std::vector<FirstStartWindow> rest = windows;
  rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(side));
  const QRect gridRoom(room.topLeft(), QSize(room.width() - below.SideWidth, room.height()));
  std::vector<QRect> out = PlaceGrid(area, gridRoom, rest, below.Cells);
  const QRect column(QPoint(gridRoom.right() + 1, room.top()), QSize(below.SideWidth, room.height()));
  out.insert(out.begin() + static_cast<std::ptrdiff_t>(side), InCell(area, column, windows[side]));
  return out;
}

}  // namespace

std::vector<QRect> FirstStartRects(const QRect& area, const std::vector<FirstStartWindow>& windows) {
  std::vector<QRect> out(windows.size());
  if (windows.empty() || area.isEmpty()) return out;
  const int width = area.width(), height = area.height();

  // The entry window, the one the operator works in, first and whole; beside
  // it up to two of the next windows, for which it gives up width down to its least.
  const FirstStartWindow& entry = windows.front();
  int entryWidth = Fit(entry.Wanted.width(), entry.Least.width(), width);
  int rowHeight = Fit(entry.Wanted.height(), entry.Least.height(), height);
  std::size_t next = 1;
  int beside = 0;
  for (int k = 2; k >= 1 && beside == 0; --k) {
    if (next + static_cast<std::size_t>(k) > windows.size()) continue;
    int leastWidth = 0, leastHeight = 0;
    for (int i = 0; i < k; ++i) {
      const FirstStartWindow& w = windows[next + static_cast<std::size_t>(i)];
      leastWidth = std::max(leastWidth, w.Least.width());
      leastHeight = std::max(leastHeight, w.Least.height());
    }
    const int narrowed = std::min(entry.Wanted.width(), width - k * leastWidth);
    if (narrowed < entry.Least.width() || leastHeight > height) continue;
    beside = k;
    entryWidth = narrowed;
    rowHeight = std::max(rowHeight, leastHeight);
  }
  out[0] = InCell(area, QRect(area.topLeft(), QSize(entryWidth, rowHeight)), entry);
  const int rest = width - out[0].width();
  for (int i = 0; i < beside; ++i) {
    const int x0 = area.left() + out[0].width() + rest * i / beside;
    const int x1 = area.left() + out[0].width() + rest * (i + 1) / beside;
    out[next + static_cast<std::size_t>(i)] =
        InCell(area, QRect(x0, area.top(), x1 - x0, rowHeight), windows[next + static_cast<std::size_t>(i)]);
  }
  next += static_cast<std::size_t>(beside);
  if (next == windows.size()) return out;

  // The rest below: the arrangement that cuts no window below its least size,
  // and of those the one whose cells come nearest what the windows want.
  // Where every arrangement cuts one, the last windows that need not stay
  // whole leave it, one by one, until none is cut.
  const int top = area.top() + rowHeight;
  const QRect room(QPoint(area.left(), top), QSize(width, std::max(0, area.bottom() + 1 - top)));
  std::vector<std::size_t> placed;
  for (std::size_t i = next; i < windows.size(); ++i) placed.push_back(i);
  std::vector<std::size_t> left;  // the windows that leave, last first
  Below best;
  std::vector<FirstStartWindow> ws;
  for (;;) {
    ws.clear();
    for (std::size_t i : placed) ws.push_back(windows[i]);
    best = BestBelow(ws, width, room.height());
    const auto last = std::find_if(placed.rbegin(), placed.rend(), [&](std::size_t i) { return !windows[i].Whole; });
    if (best.Cuts == 0 || last == placed.rend() || placed.size() < 2) break;
    left.push_back(*last);
    placed.erase(std::next(last).base());
  }
  const std::vector<QRect> rects = PlaceBelow(area, room, ws, best);
  for (std::size_t k = 0; k < placed.size(); ++k) out[placed[k]] = rects[k];
  // A window that left lies over another that need not stay whole, or in a
  // corner of the screen: where it covers least of the windows that must.
  std::vector<QRect> whole, hosts;
  for (std::size_t i = 0; i < windows.size(); ++i) {
    if (std::find(left.begin(), left.end(), i) != left.end()) continue;
    (windows[i].Whole ? whole : hosts).push_back(out[i]);
  }
  for (std::size_t i : left) {
    const FirstStartWindow& w = windows[i];
    std::vector<QRect> places;
    for (const QRect& h : hosts) places.push_back(InCell(area, h, w));
    const QSize s(std::min(w.Wanted.width(), width), std::min(w.Wanted.height(), height));
    for (const QRect& corner : {QRect(QPoint(area.right() + 1 - s.width(), area.bottom() + 1 - s.height()), s),
                                QRect(QPoint(area.left(), area.bottom() + 1 - s.height()), s),
                                QRect(QPoint(area.right() + 1 - s.width(), area.top()), s)})
      places.push_back(InCell(area, corner, w));
    int64_t leastCovered = -1;
    for (const QRect& place : places) {
      int64_t covered = 0;
      for (const QRect& k : whole) {
        const QRect c = place.intersected(k);
        if (!c.isEmpty()) covered += int64_t{c.width()} * c.height();
      }
      if (leastCovered < 0 || covered < leastCovered) {
        leastCovered = covered;
        out[i] = place;
      }
    }
  }
  return out;
}

QRect BesideEntry(const QRect& area, const QRect& entry, const QSize& size) {
  const int right = area.right() - entry.right();    // room right of the entry window
  const int under = area.bottom() - entry.bottom();  // room below it
  QSize s(std::min(size.width(), area.width()), std::min(size.height(), area.height()));
  if (right >= s.width() || (right * area.height() >= under * area.width() && right > 0)) {
    s.setWidth(std::min(s.width(), right));
    return QRect(QPoint(entry.right() + 1, area.top()), s);
  }
  if (under > 0) {
    s.setHeight(std::min(s.height(), under));
    return QRect(QPoint(area.left(), entry.bottom() + 1), s);
  }
  return QRect(area.topLeft(), s);
}

QRect AtTheBottomCorner(const QRect& area, const std::vector<QRect>& keep, const QSize& size, const QSize& least) {
  QSize s(std::min(size.width(), area.width()), std::min(size.height(), area.height()));
  QRect r(QPoint(area.right() + 1 - s.width(), area.bottom() + 1 - s.height()), s);
  // Below the lowest of the kept windows that it would cover.
  int top = r.top();
  for (const QRect& k : keep)
    if (k.isValid() && k.left() <= r.right() && k.right() >= r.left()) top = std::max(top, k.bottom() + 1);
  if (top > r.top()) r.setTop(std::min(top, area.bottom() + 1 - std::min(least.height(), area.height())));
  return r;
}

}  // namespace quorva
