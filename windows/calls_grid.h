#pragma once
// The grid of the "Calls" window: fixed cells, each a call in one of three
// looks, filled row by row. A key in the entry window gives it a new list of
// up to thousands of calls; it keeps the list as plain values and paints only
// the cells in sight that changed, so that a refresh costs what the eye sees
// change rather than a model, items and a layout pass per cell.
#include <QAbstractScrollArea>
#include <QColor>
#include <QFont>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "windows/glyph_table.h"

namespace quorva {

class TCallsGrid : public QAbstractScrollArea {
 public:
  // How a call is shown: logged (bold), logged but not valid now (bold), or
  // from the database (normal weight).
  enum class Look : unsigned char { Log, LogInvalid, Database };
  struct Cell {
    std::string call;  // UTF-8: a list of thousands is made into texts only where it is seen
    Look look = Look::Database;
    bool operator==(const Cell&) const = default;
  };

  explicit TCallsGrid(QWidget* parent = nullptr);

  // The calls, written row by row over the given number of columns.
  void SetCells(std::vector<Cell> cells, int columns);
  // Background, the colours of the three looks and the font (made bold for
  // logged calls).
  void SetLooks(const QColor& background, const std::array<QColor, 3>& colours, const QFont& font);

  int rowCount() const { return rows_; }
  int columnCount() const { return columns_; }
  int columnWidth() const { return kCellWidth; }
  // The call of a cell, empty beyond the list.
  QString Text(int row, int column) const;
  const Cell* CellAt(int row, int column) const;
  QColor Colour(Look look) const { return colours_[static_cast<std::size_t>(look)]; }
  QFont Font(Look look) const { return look == Look::Database ? plain_ : bold_; }

  int currentRow() const { return current_ < 0 ? -1 : current_ / columns_; }
  int currentColumn() const { return current_ < 0 ? -1 : current_ % columns_; }
  void setCurrentCell(int row, int column);
  // Where a cell is drawn, in the viewport's coordinates.
  QRect CellRect(int row, int column) const;

  // A double click on a cell (after it became the current one).
  std::function<void()> OnDoubleClick;

  static constexpr int kCellWidth = 90;
  static constexpr int kCellHeight = 16;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void changeEvent(QEvent* event) override;

 private:
  int FirstRow() const;
  int RowsInSight() const;
  int IndexAt(const QPoint& pos) const;
  void UpdateScrollRange();
  void UpdateCell(int index);
  void MoveTo(int index);
  void SetFonts(const QFont& font);

  std::vector<Cell> cells_;
  int columns_ = 1;
  int rows_ = 1;
  int current_ = -1;
  std::array<QColor, 3> colours_{QColor(Qt::black), QColor(Qt::blue), QColor(Qt::gray)};
  QFont font_, plain_, bold_;
  std::shared_ptr<const GlyphTable> plainGlyphs_, boldGlyphs_;
};

}  // namespace quorva
