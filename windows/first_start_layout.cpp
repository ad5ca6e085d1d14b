#include "windows/first_start_layout.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace quorva {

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

// A grid of columns and rows for the windows from first on, in room of that width and height.
struct Grid {
  int Columns = 1, Rows = 1;
  std::vector<int> RowHeights;
  int Cuts = 0;         // windows that get less than their least size
  double Ratio = 0.0;   // the smallest share of its wanted size any window gets
};

// Each row gets the least height of its tallest window, and what is left over
// goes to the rows as their windows want more; without room for that, all rows alike.
Grid GridOf(const std::vector<FirstStartWindow>& windows, std::size_t first, int columns, int width, int height) {
  Grid g;
  const int count = static_cast<int>(windows.size() - first);
  g.Columns = columns;
  g.Rows = (count + columns - 1) / columns;
  std::vector<int> least(static_cast<std::size_t>(g.Rows), 0), more(static_cast<std::size_t>(g.Rows), 0);
  for (int i = 0; i < count; ++i) {
    const FirstStartWindow& w = windows[first + static_cast<std::size_t>(i)];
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
  g.Ratio = 1.0;
  for (int i = 0; i < count; ++i) {
    const FirstStartWindow& w = windows[first + static_cast<std::size_t>(i)];
    const int row = i / columns;
    const int inRow = row == g.Rows - 1 ? count - row * columns : columns;
    const int cellWidth = width / inRow, cellHeight = g.RowHeights[static_cast<std::size_t>(row)];
    if (cellWidth < w.Least.width() || cellHeight < w.Least.height()) ++g.Cuts;
    const double rw = w.Wanted.width() > 0 ? double(cellWidth) / w.Wanted.width() : 1.0;
    const double rh = w.Wanted.height() > 0 ? double(cellHeight) / w.Wanted.height() : 1.0;
    g.Ratio = std::min({g.Ratio, rw, rh});
  }
  return g;
}

Grid BestGrid(const std::vector<FirstStartWindow>& windows, std::size_t first, int width, int height) {
  const int count = static_cast<int>(windows.size() - first);
  Grid best = GridOf(windows, first, 1, width, height);
  for (int columns = 2; columns <= count; ++columns) {
    const Grid g = GridOf(windows, first, columns, width, height);
    if (g.Cuts < best.Cuts || (g.Cuts == best.Cuts && g.Ratio > best.Ratio)) best = g;
  }
  return best;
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

  // The rest in a grid below: the column count that cuts no window below its
  // least size, and of those the one whose cells come nearest what the windows want.
  const int count = static_cast<int>(windows.size() - next);
  if (count == 0) return out;
  const int top = area.top() + rowHeight;
  const int below = std::max(0, area.bottom() + 1 - top);
  const Grid best = BestGrid(windows, next, width, below);
  int y = top;
  for (int row = 0, i = 0; row < best.Rows; ++row) {
    // The last row's windows share its whole width.
    const int inRow = row == best.Rows - 1 ? count - row * best.Columns : best.Columns;
    const int height = best.RowHeights[static_cast<std::size_t>(row)];
    for (int column = 0; column < inRow; ++column, ++i) {
      const int x0 = area.left() + width * column / inRow, x1 = area.left() + width * (column + 1) / inRow;
      const FirstStartWindow& w = windows[next + static_cast<std::size_t>(i)];
      out[next + static_cast<std::size_t>(i)] = InCell(area, QRect(x0, y, x1 - x0, height), w);
    }
    y += height;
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
