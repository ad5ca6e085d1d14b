#include "windows/first_start_layout.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <QWidget>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <tuple>

#include "windows/calls_grid.h"

namespace quorva {

QSize FirstStartLeast(const QWidget& w) {
  QSize least = w.minimumSizeHint().expandedTo(w.minimumSize());
  int more = 0;
  for (const QAbstractScrollArea* list : w.findChildren<QAbstractScrollArea*>()) {
    // A list that never scrolls is made as tall as its rows: it asks no more.
    if (!list->isVisibleTo(&w) || list->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff) continue;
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

// Rows of windows in room of a width and height: the windows, in their
// order, fill the rows one after another.
struct Grid {
  std::vector<int> RowLengths;           // windows per row
  std::vector<int> RowHeights;
  std::vector<std::vector<int>> Widths;  // per row, the width of each cell
  int Cuts = 0;             // windows that get less than their least size
  double Ratio = 1.0;       // the smallest share of its wanted size any window gets
  double WholeRatio = 1.0;  // the same of the windows that stay whole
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

// Room shared out: each part its least, then what is left as the parts want
// more, and what is left after that alike; where room is short of the least
// sizes, in proportion to them.
std::vector<int> ShareOut(int room, const std::vector<int>& least, const std::vector<int>& wanted) {
  const std::size_t n = least.size();
  std::vector<int> out(n, 0);
  int64_t leastSum = 0, moreSum = 0;
  for (std::size_t i = 0; i < n; ++i) {
    leastSum += least[i];
    moreSum += std::max(0, wanted[i] - least[i]);
  }
  int given = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const int more = std::max(0, wanted[i] - least[i]);
    if (leastSum > room)
      out[i] = leastSum > 0 ? static_cast<int>(int64_t{room} * least[i] / leastSum) : room / static_cast<int>(n);
    else if (moreSum >= room - leastSum)
      out[i] = least[i] + (moreSum > 0 ? static_cast<int>((room - leastSum) * more / moreSum) : 0);
    else
      out[i] = least[i] + more + static_cast<int>((room - leastSum - moreSum) / static_cast<int64_t>(n));
    given += out[i];
  }
  if (n > 0) out.back() += room - given;
  return out;
}

// Each row gets the least height of its tallest window, and what is left over
// goes to the rows as their windows want more; without room for that, all rows
// alike. Within a row the cells are alike, or, fitted, shared out as the
// windows need and want.
Grid GridOf(const std::vector<FirstStartWindow>& windows, std::vector<int> rowLengths, int width, int height,
            bool fitted) {
  Grid g;
  g.RowLengths = std::move(rowLengths);
  const std::size_t rows = g.RowLengths.size();
  std::vector<int> least(rows, 0), more(rows, 0);
  for (std::size_t r = 0, i = 0; r < rows; ++r)
    for (int k = 0; k < g.RowLengths[r]; ++k, ++i) {
      least[r] = std::max(least[r], windows[i].Least.height());
      more[r] = std::max(more[r], windows[i].Wanted.height() - windows[i].Least.height());
    }
  int leastSum = 0, moreSum = 0;
  for (std::size_t r = 0; r < rows; ++r) {
    leastSum += least[r];
    moreSum += more[r];
  }
  g.RowHeights.assign(rows, height / static_cast<int>(rows));
  if (leastSum <= height) {
    const int extra = height - leastSum;
    int given = 0;
    for (std::size_t r = 0; r < rows; ++r) {
      const int share = moreSum > 0 ? static_cast<int>(int64_t{extra} * more[r] / moreSum) : extra / static_cast<int>(rows);
      g.RowHeights[r] = least[r] + share;
      given += share;
    }
    g.RowHeights.back() += extra - given;
  }
  for (std::size_t r = 0, i = 0; r < rows; ++r) {
    const int inRow = g.RowLengths[r];
    std::vector<int> widths;
    if (fitted) {
      std::vector<int> leastWidths, wantedWidths;
      for (int k = 0; k < inRow; ++k) {
        leastWidths.push_back(windows[i + static_cast<std::size_t>(k)].Least.width());
        wantedWidths.push_back(windows[i + static_cast<std::size_t>(k)].Wanted.width());
      }
      widths = ShareOut(width, leastWidths, wantedWidths);
    } else {
      for (int k = 0; k < inRow; ++k) widths.push_back(width * (k + 1) / inRow - width * k / inRow);
    }
    for (int k = 0; k < inRow; ++k, ++i) {
      const FirstStartWindow& w = windows[i];
      const int cellWidth = widths[static_cast<std::size_t>(k)], cellHeight = g.RowHeights[r];
      if (Cut(w, cellWidth, cellHeight)) ++g.Cuts;
      const double share = Share(w, cellWidth, cellHeight);
      g.Ratio = std::min(g.Ratio, share);
      if (w.Whole) g.WholeRatio = std::min(g.WholeRatio, share);
    }
    g.Widths.push_back(std::move(widths));
  }
  return g;
}

// Fewer windows cut; then, fitted, the windows that stay whole nearer what
// they want; then all of them.
bool Better(const Grid& a, const Grid& b, bool fitted) {
  if (a.Cuts != b.Cuts) return a.Cuts < b.Cuts;
  if (fitted && a.WholeRatio != b.WholeRatio) return a.WholeRatio > b.WholeRatio;
  return a.Ratio > b.Ratio;
}

// The grid of alike columns that comes nearest what the windows want; fitted,
// the best of every way to cut the windows into rows.
Grid BestGrid(const std::vector<FirstStartWindow>& windows, int width, int height, bool fitted) {
  const int count = static_cast<int>(windows.size());
  auto columnsOf = [count](int columns) {
    std::vector<int> rows(static_cast<std::size_t>((count + columns - 1) / columns), columns);
    rows.back() = count - columns * (static_cast<int>(rows.size()) - 1);
    return rows;
  };
  Grid best = GridOf(windows, columnsOf(1), width, height, fitted);
  for (int columns = 2; columns <= count; ++columns) {
    const Grid g = GridOf(windows, columnsOf(columns), width, height, fitted);
    if (Better(g, best, fitted)) best = g;
  }
  if (!fitted || count < 2 || count > 12) return best;
  // A row ends after window i where bit i is set.
  for (uint32_t ends = 0; ends < (1u << (count - 1)); ++ends) {
    std::vector<int> rows{0};
    for (int i = 0; i < count; ++i) {
      ++rows.back();
      if (i < count - 1 && (ends >> i & 1u)) rows.push_back(0);
    }
    const Grid g = GridOf(windows, rows, width, height, true);
    if (Better(g, best, true)) best = g;
  }
  return best;
}

// The windows below the top row: a grid of alike columns over the whole
// width. Where that cuts a window below its least size, the windows that stay
// whole come first, the rows are cut and shared out as the windows need, and
// one window may take a column of its own at the right, its whole height.
struct Below {
  Grid Cells;
  std::vector<std::size_t> Order;  // the windows of the grid, in the order they fill it
  int Side = -1;                   // the window in the column, -1: none
  int SideWidth = 0;
};

Below BestBelow(const std::vector<FirstStartWindow>& windows, int width, int height) {
  Below best;
  for (std::size_t i = 0; i < windows.size(); ++i) best.Order.push_back(i);
  best.Cells = BestGrid(windows, width, height, false);
  if (best.Cells.Cuts == 0) return best;
  std::vector<std::size_t> order;
  for (bool whole : {true, false})
    for (std::size_t i = 0; i < windows.size(); ++i)
      if (windows[i].Whole == whole) order.push_back(i);
  auto tryGrid = [&](const std::vector<std::size_t>& cells, int side, int sideWidth) {
    std::vector<FirstStartWindow> ws;
    for (std::size_t i : cells) ws.push_back(windows[i]);
    Below b;
    b.Cells = BestGrid(ws, width - sideWidth, height, true);
    b.Order = cells;
    b.Side = side;
    b.SideWidth = sideWidth;
    if (side >= 0) {
      const FirstStartWindow& s = windows[static_cast<std::size_t>(side)];
      if (Cut(s, sideWidth, height)) ++b.Cells.Cuts;
      const double share = Share(s, sideWidth, height);
      b.Cells.Ratio = std::min(b.Cells.Ratio, share);
      if (s.Whole) b.Cells.WholeRatio = std::min(b.Cells.WholeRatio, share);
    }
    if (Better(b.Cells, best.Cells, true)) best = b;
  };
  tryGrid(order, -1, 0);
  if (windows.size() < 2) return best;
  for (std::size_t side : order) {
    const FirstStartWindow& s = windows[side];
    std::vector<std::size_t> rest = order;
    rest.erase(std::find(rest.begin(), rest.end(), side));
    for (int part : {0, 4, 3, 2}) {
      const int sideWidth = std::min(width, std::max(s.Least.width(), part ? std::min(s.Wanted.width(), width / part) : 0));
      if (sideWidth < width) tryGrid(rest, static_cast<int>(side), sideWidth);
    }
  }
  return best;
}

std::vector<QRect> PlaceBelow(const QRect& area, const QRect& room, const std::vector<FirstStartWindow>& windows,
                              const Below& below) {
  std::vector<QRect> out(windows.size());
  const Grid& grid = below.Cells;
  int y = room.top();
  for (std::size_t r = 0, i = 0; r < grid.RowLengths.size(); ++r) {
    int x = room.left();
    for (int k = 0; k < grid.RowLengths[r]; ++k, ++i) {
      const int cellWidth = grid.Widths[r][static_cast<std::size_t>(k)];
      const std::size_t w = below.Order[i];
      out[w] = InCell(area, QRect(x, y, cellWidth, grid.RowHeights[r]), windows[w]);
      x += cellWidth;
    }
    y += grid.RowHeights[r];
  }
  if (below.Side >= 0) {
    const std::size_t side = static_cast<std::size_t>(below.Side);
    const QRect column(QPoint(room.right() + 1 - below.SideWidth, room.top()), QSize(below.SideWidth, room.height()));
    out[side] = InCell(area, column, windows[side]);
  }
  return out;
}

// The windows that left the arrangement lie over another that need not stay
// whole, or in a corner of the screen: where they cover least of the windows that must.
// Returns the area of those windows they cover.
// spare: free screen beside the main bar, above area.
int64_t PlaceLeft(const QRect& area, const QRect& spare, const std::vector<FirstStartWindow>& windows,
                  const std::vector<std::size_t>& left, std::vector<QRect>& out) {
  int64_t coveredAll = 0;
  std::vector<QRect> whole, hosts;
  for (std::size_t i = 0; i < windows.size(); ++i) {
    if (std::find(left.begin(), left.end(), i) != left.end()) continue;
    (windows[i].Whole ? whole : hosts).push_back(out[i]);
  }
  for (std::size_t i : left) {
    const FirstStartWindow& w = windows[i];
    std::vector<QRect> places;
    for (const QRect& h : hosts) places.push_back(InCell(area, h, w));
    for (const QSize& wanted : {w.Wanted, w.Least}) {
      const QSize s(std::min(wanted.width(), area.width()), std::min(wanted.height(), area.height()));
      for (const QRect& corner : {QRect(QPoint(area.right() + 1 - s.width(), area.bottom() + 1 - s.height()), s),
                                  QRect(QPoint(area.left(), area.bottom() + 1 - s.height()), s),
                                  QRect(QPoint(area.right() + 1 - s.width(), area.top()), s)})
        places.push_back(InCell(area, corner, w));
      if (!spare.isEmpty() && s.width() <= spare.width())
        places.push_back(InCell(area.united(spare), QRect(QPoint(spare.right() + 1 - s.width(), spare.top()), s), w));
    }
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
    coveredAll += std::max<int64_t>(0, leastCovered);
  }
  return coveredAll;
}

// A room short of height for rows under the entry window (the bar grown by a
// docked list on a small screen): the windows go into a column right of the
// entry window, the whole height of area, and under it, each room a grid of
// its own. The windows that need not stay whole leave where they do not fit.
// Empty where even so a window that stays whole would be cut.
std::vector<QRect> BesideAndUnder(const QRect& area, const QRect& spare, const std::vector<FirstStartWindow>& windows,
                                  int64_t& covered) {
  const FirstStartWindow& entry = windows.front();
  const std::size_t rest = windows.size() - 1;
  if (rest == 0 || rest > 8) return {};
  const int height = Fit(entry.Wanted.height(), entry.Least.height(), area.height());
  struct Choice {
    int entryWidth = 0;
    std::vector<int> where;  // per window after the entry: 0 the column, 1 under the entry, 2 left out
    bool upwards = false;    // the column filled from its foot: its top left to a window that may be covered
    Grid column, under;
    std::size_t leftOut = 0;
    double wholeRatio = 0, ratio = 0;
  };
  // The arrangement of a choice, and the area of the windows that stay whole
  // that the windows left out cover.
  auto arrange = [&](const Choice& c, std::vector<QRect>& out) {
    out.assign(windows.size(), QRect());
    out[0] = InCell(area, QRect(area.topLeft(), QSize(c.entryWidth, height)), entry);
    const QRect column(QPoint(out[0].right() + 1, area.top()), QPoint(area.right(), area.bottom()));
    const QRect under(QPoint(area.left(), out[0].bottom() + 1), QPoint(out[0].right(), area.bottom()));
    std::vector<std::size_t> left;
    for (int room : {0, 1}) {
      std::vector<FirstStartWindow> ws;
      Below b;
      std::vector<std::size_t> in;
      for (std::size_t i = 0; i < rest; ++i)
        if (c.where[i] == room) in.push_back(i + 1);
      if (in.empty()) continue;
      if (room == 0 && c.upwards) std::reverse(in.begin(), in.end());
      for (std::size_t i : in) {
        ws.push_back(windows[i]);
        b.Order.push_back(b.Order.size());
      }
      b.Cells = room == 0 ? c.column : c.under;
      const std::vector<QRect> rects = PlaceBelow(area, room == 0 ? column : under, ws, b);
      for (std::size_t k = 0; k < in.size(); ++k) out[in[k]] = rects[k];
    }
    for (std::size_t i = 0; i < rest; ++i)
      if (c.where[i] == 2) left.push_back(i + 1);
    return PlaceLeft(area, spare, windows, left, out);
  };
  std::vector<QRect> best, out;
  int64_t bestCovered = 0;
  std::size_t bestLeftOut = 0;
  double bestWhole = 0, bestRatio = 0;
  int choices = 1;
  for (std::size_t i = 0; i < rest; ++i) choices *= 3;
  for (const int entryWidth : {Fit(entry.Wanted.width(), entry.Least.width(), area.width()), entry.Least.width()}) {
    const QSize column(area.width() - entryWidth, area.height()), under(entryWidth, area.height() - height);
    for (int code = 0; code < 2 * choices; ++code) {
      Choice c;
      c.entryWidth = entryWidth;
      c.upwards = code >= choices;
      std::vector<FirstStartWindow> inColumn, inUnder;
      bool possible = true;
      for (std::size_t i = 0, k = static_cast<std::size_t>(code % choices); i < rest; ++i, k /= 3) {
        const int where = static_cast<int>(k % 3);
        const FirstStartWindow& w = windows[i + 1];
        if (where == 2 && w.Whole) possible = false;
        c.where.push_back(where);
        if (where == 0) inColumn.push_back(w);
        if (where == 1) inUnder.push_back(w);
        if (where == 2) ++c.leftOut;
      }
      if (!possible || (!inColumn.empty() && column.width() <= 0) || (!inUnder.empty() && under.height() <= 0)) continue;
      c.wholeRatio = c.ratio = 1.0;
      bool cut = false;
      if (c.upwards) std::reverse(inColumn.begin(), inColumn.end());
      for (auto [ws, room, grid] : {std::tuple{&inColumn, column, &c.column}, std::tuple{&inUnder, under, &c.under}}) {
        if (ws->empty()) continue;
        *grid = BestGrid(*ws, room.width(), room.height(), true);
        cut = cut || grid->Cuts > 0;
        c.wholeRatio = std::min(c.wholeRatio, grid->WholeRatio);
        c.ratio = std::min(c.ratio, grid->Ratio);
      }
      if (cut) continue;
      const int64_t coveredHere = arrange(c, out);
      // Least covered, then fewest left out, then nearest what they want.
      const bool better = best.empty() || coveredHere < bestCovered ||
                          (coveredHere == bestCovered &&
                           (c.leftOut < bestLeftOut ||
                            (c.leftOut == bestLeftOut &&
                             (c.wholeRatio > bestWhole || (c.wholeRatio == bestWhole && c.ratio > bestRatio)))));
      if (!better) continue;
      best = out;
      bestCovered = coveredHere;
      bestLeftOut = c.leftOut;
      bestWhole = c.wholeRatio;
      bestRatio = c.ratio;
    }
  }
  covered = bestCovered;
  return best;
}

}  // namespace

std::vector<QRect> FirstStartRects(const QRect& area, const std::vector<FirstStartWindow>& windows, const QRect& spare) {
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
    if (best.Cells.Cuts == 0 || last == placed.rend() || placed.size() < 2) break;
    left.push_back(*last);
    placed.erase(std::next(last).base());
  }
  const std::vector<QRect> rects = PlaceBelow(area, room, ws, best);
  for (std::size_t k = 0; k < placed.size(); ++k) out[placed[k]] = rects[k];
  const int64_t covered = PlaceLeft(area, spare, windows, left, out);
  // A window that stays whole cut or covered even so: the rows under the entry
  // window are too low, a column beside the entry window may hold the windows.
  if (best.Cells.Cuts > 0 || covered > 0) {
    int64_t besideCovered = 0;
    std::vector<QRect> beside = BesideAndUnder(area, spare, windows, besideCovered);
    if (!beside.empty() && (best.Cells.Cuts > 0 || besideCovered < covered)) return beside;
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
