#include "windows/calls_grid.h"

#include <QFontMetrics>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOption>
#include <algorithm>
#include <optional>
#include <vector>

namespace quorva {
namespace {

constexpr int kTextMargin = 3;

// A new list changes the scroll bar's range with nearly every key, and the
// bar paints itself again for each change, though with thousands of rows the
// slider keeps its smallest size at the top. It paints again only when the
// slider or the state of its ends would look different, and then a look it
// has drawn before is taken from a few kept pictures: typing goes through the
// same few looks (the slider at the top, all the calls in sight, ...).
class SteadyScrollBar final : public QScrollBar {
 public:
  using QScrollBar::QScrollBar;

 protected:
  void sliderChange(SliderChange change) override {
    if (change == SliderValueChange || change == SliderOrientationChange || Look() != painted_)
      QScrollBar::sliderChange(change);
  }
  void paintEvent(QPaintEvent*) override {
    painted_ = Look();
    QStyleOptionSlider option;
    initStyleOption(&option);
    option.subControls = QStyle::SC_All;
    if (pressed_ != QStyle::SC_None) {
      option.activeSubControls = pressed_;
      option.state |= QStyle::State_Sunken;
    } else if (hovered_) {
      option.activeSubControls = style()->hitTestComplexControl(QStyle::CC_ScrollBar, &option, *hovered_, this);
    }
    const Picture key{painted_,
                      option.rect.size(),
                      devicePixelRatioF(),
                      option.sliderPosition <= option.minimum,
                      option.sliderPosition >= option.maximum,
                      option.state,
                      option.activeSubControls,
                      option.direction,
                      option.orientation,
                      option.upsideDown,
                      option.palette.cacheKey(),
                      style()};
    auto kept = std::find_if(kept_.begin(), kept_.end(), [&](const Kept& k) { return k.key == key; });
    if (kept == kept_.end()) {
      if (kept_.size() == kKept) kept_.pop_back();
      kept = kept_.insert(kept_.begin(), Kept{key, Draw(option)});
    } else {
      std::rotate(kept_.begin(), kept, kept + 1);  // the latest first, the longest unseen goes
      kept = kept_.begin();
    }
    QPainter(this).drawPixmap(QPoint(0, 0), kept->picture);
  }
  bool event(QEvent* event) override {
    switch (event->type()) {
      case QEvent::HoverEnter:
      case QEvent::HoverMove:
        hovered_ = static_cast<QHoverEvent*>(event)->position().toPoint();
        break;
      case QEvent::HoverLeave:
        hovered_.reset();
        break;
      default:
        break;
    }
    return QScrollBar::event(event);
  }
  void changeEvent(QEvent* event) override {
    // The style may draw with the colours or metrics of its own; pictures of
    // the old ones are no use.
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::PaletteChange) kept_.clear();
    QScrollBar::changeEvent(event);
  }
  void mousePressEvent(QMouseEvent* event) override {
    QStyleOptionSlider option;
    initStyleOption(&option);
    pressed_ = style()->hitTestComplexControl(QStyle::CC_ScrollBar, &option, event->position().toPoint(), this);
    QScrollBar::mousePressEvent(event);
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    pressed_ = QStyle::SC_None;
    QScrollBar::mouseReleaseEvent(event);
    update();
  }

 private:
  struct Shown {
    QRect slider;
    bool atMinimum = true, atMaximum = true;
    bool operator==(const Shown&) const = default;
  };
  // Everything the bar's picture is drawn from: the slider and its ends, the
  // size, the state with the part under the mouse or pressed, the colours and
  // the style.
  struct Picture {
    Shown shown;
    QSize size;
    qreal dpr = 1;
    bool sliderAtMinimum = true, sliderAtMaximum = true;  // while dragged without tracking
    QStyle::State state;
    QStyle::SubControls active;
    Qt::LayoutDirection direction = Qt::LeftToRight;
    Qt::Orientation orientation = Qt::Vertical;
    bool upsideDown = false;
    qint64 palette = 0;
    const QStyle* style = nullptr;
    bool operator==(const Picture&) const = default;
  };
  struct Kept {
    Picture key;
    QPixmap picture;  // opaque pictures are kept without alpha: painted as a copy
  };
  Shown Look() const {
    QStyleOptionSlider option;
    initStyleOption(&option);
    return {style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this),
            value() <= minimum(), value() >= maximum()};
  }
  // The bar's own drawing, with the part under the mouse or pressed lit as
  // the bar lights it. Drawn in bands of fewer lines than the raster engine
  // hands to its thread pool: for a bar this size the wake-ups of the pool's
  // threads cost more than the pixels.
  QPixmap Draw(const QStyleOptionSlider& option) const {
    const qreal dpr = devicePixelRatioF();
    QImage whole((QSizeF(size()) * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
    whole.setDevicePixelRatio(dpr);
    whole.fill(Qt::transparent);
    QPainter painter(&whole);
    const int band = std::max(1, static_cast<int>(kBand / dpr));
    // Each band is drawn into a picture of its own: the style sets clips of
    // its own, so a clip on one painter would not hold it to the band.
    for (int top = 0; top < height(); top += band) {
      const int rows = std::min(band, height() - top);
      QImage part((QSizeF(width(), rows) * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
      part.setDevicePixelRatio(dpr);
      part.fill(palette().color(backgroundRole()));
      QPainter bandPainter(&part);
      bandPainter.translate(0, -top);
      style()->drawComplexControl(QStyle::CC_ScrollBar, &option, &bandPainter, this);
      bandPainter.end();
      painter.drawImage(QPoint(0, top), part);
    }
    painter.end();
    return QPixmap::fromImage(std::move(whole));
  }
  static constexpr int kBand = 64;  // device lines; the engine shares out fills of 96 and more
  static constexpr std::size_t kKept = 6;
  Shown painted_;
  QStyle::SubControl pressed_ = QStyle::SC_None;
  std::optional<QPoint> hovered_;
  std::vector<Kept> kept_;
};

}  // namespace

TCallsGrid::TCallsGrid(QWidget* parent) : QAbstractScrollArea(parent) {
  setFocusPolicy(Qt::StrongFocus);
  setVerticalScrollBar(new SteadyScrollBar(Qt::Vertical, this));
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The scroll bar stays, greyed while the calls fit: shown and hidden as the
  // list grows and shrinks it would narrow the cells in sight, lay the grid
  // out and paint it whole twice for every call typed.
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // The scroll bar changes with nearly every key: it paints its own background
  // instead of having the window and the frame behind it painted again.
  verticalScrollBar()->setAutoFillBackground(true);
  verticalScrollBar()->setSingleStep(1);
  viewport()->setBackgroundRole(QPalette::Base);
  viewport()->setAutoFillBackground(true);
  SetFonts(font());
}

void TCallsGrid::SetFonts(const QFont& font) {
  font_ = plain_ = bold_ = font;
  plain_.setBold(false);
  bold_.setBold(true);
  plainGlyphs_ = GlyphTable::Shared(plain_);
  boldGlyphs_ = GlyphTable::Shared(bold_);
}

void TCallsGrid::SetLooks(const QColor& background, const std::array<QColor, 3>& colours, const QFont& font) {
  // Every refresh passes the looks: nothing is done while they stay.
  if (background == palette().color(QPalette::Base) && colours == colours_ && font == font_) return;
  if (palette().color(QPalette::Base) != background) {
    QPalette pal = palette();
    pal.setColor(QPalette::Base, background);
    setPalette(pal);
  }
  colours_ = colours;
  if (font != font_) SetFonts(font);
  viewport()->update();
}

int TCallsGrid::FirstRow() const { return verticalScrollBar()->value(); }

int TCallsGrid::RowsInSight() const { return std::max(1, viewport()->height() / kCellHeight); }

QRect TCallsGrid::CellRect(int row, int column) const {
  return {column * kCellWidth, (row - FirstRow()) * kCellHeight, kCellWidth, kCellHeight};
}

QString TCallsGrid::Text(int row, int column) const {
  const Cell* cell = CellAt(row, column);
  return cell ? QString::fromStdString(cell->call) : QString();
}

const TCallsGrid::Cell* TCallsGrid::CellAt(int row, int column) const {
  if (row < 0 || column < 0 || column >= columns_) return nullptr;
  const std::size_t n = static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) + column;
  return n < cells_.size() ? &cells_[n] : nullptr;
}

void TCallsGrid::UpdateScrollRange() {
  QScrollBar* bar = verticalScrollBar();
  // The scroll area hears of a new range by a queued call, to show or hide
  // a bar that is always shown; a row moved into sight is painted by SetCells.
  const QSignalBlocker quiet(bar);
  const int inSight = RowsInSight();
  const int max = std::max(0, rows_ - inSight);
  if (bar->maximum() != max) bar->setRange(0, max);
  if (bar->pageStep() != inSight) bar->setPageStep(inSight);
}

void TCallsGrid::SetCells(std::vector<Cell> cells, int columns) {
  columns = std::max(1, columns);
  const int rows = std::max(1, static_cast<int>((cells.size() + columns - 1) / columns));
  if (columns != columns_) {
    columns_ = columns;
    rows_ = rows;
    cells_ = std::move(cells);
    UpdateScrollRange();
    viewport()->update();
  } else {
    // Only the cells in sight that show something else are painted again.
    const int first = FirstRow();
    const std::size_t from = static_cast<std::size_t>(first) * columns_;
    const std::size_t to = std::min(std::max(cells.size(), cells_.size()),
                                    static_cast<std::size_t>(first + RowsInSight() + 1) * columns_);
    QRegion dirty;
    static const Cell kEmpty;
    for (std::size_t n = from; n < to; ++n) {
      const Cell& was = n < cells_.size() ? cells_[n] : kEmpty;
      const Cell& now = n < cells.size() ? cells[n] : kEmpty;
      if (was.call != now.call || (!now.call.empty() && was.look != now.look))
        dirty += CellRect(static_cast<int>(n) / columns_, static_cast<int>(n) % columns_);
    }
    // Rows that come or go: their empty cells' lines too.
    if (rows != rows_) {
      const int low = std::min(rows, rows_) - first, high = std::max(rows, rows_) - first;
      dirty += QRect(0, low * kCellHeight, viewport()->width(), (high - low) * kCellHeight);
    }
    cells_ = std::move(cells);
    rows_ = rows;
    UpdateScrollRange();  // a shorter list may move the rows in sight
    if (FirstRow() != first)
      viewport()->update();
    else if (!dirty.isEmpty())
      viewport()->update(dirty);
  }
  if (current_ >= rows_ * columns_) MoveTo(rows_ * columns_ - 1);
}

void TCallsGrid::setCurrentCell(int row, int column) {
  if (row < 0 || column < 0 || row >= rows_ || column >= columns_) return;
  MoveTo(row * columns_ + column);
}

void TCallsGrid::UpdateCell(int index) {
  if (index >= 0) viewport()->update(CellRect(index / columns_, index % columns_));
}

void TCallsGrid::MoveTo(int index) {
  index = std::clamp(index, 0, rows_ * columns_ - 1);
  if (index != current_) {
    UpdateCell(current_);
    current_ = index;
    UpdateCell(current_);
  }
  // The current cell stays in sight.
  const int row = current_ / columns_;
  QScrollBar* bar = verticalScrollBar();
  if (row < bar->value())
    bar->setValue(row);
  else if (row >= bar->value() + RowsInSight())
    bar->setValue(row - RowsInSight() + 1);
}

int TCallsGrid::IndexAt(const QPoint& pos) const {
  if (pos.x() < 0 || pos.y() < 0) return -1;
  const int column = pos.x() / kCellWidth, row = FirstRow() + pos.y() / kCellHeight;
  if (column >= columns_ || row >= rows_) return -1;
  return row * columns_ + column;
}

void TCallsGrid::paintEvent(QPaintEvent* event) {
  QPainter painter(viewport());
  const QRect area = event->rect();
  const int first = FirstRow();
  const int top = first + std::max(0, area.top()) / kCellHeight;
  const int bottom = std::min(rows_ - 1, first + area.bottom() / kCellHeight);
  const int left = std::max(0, area.left()) / kCellWidth;
  const int right = std::min(columns_ - 1, area.right() / kCellWidth);
  const QPalette::ColorGroup group = isEnabled() ? QPalette::Normal : QPalette::Disabled;
  QStyleOption option;
  option.initFrom(this);
  const QColor lines = QColor::fromRgba(static_cast<QRgb>(style()->styleHint(QStyle::SH_Table_GridLineColor, &option, this)));
  const QFontMetrics plainMetrics(plain_), boldMetrics(bold_);
  for (int row = top; row <= bottom; ++row) {
    for (int column = left; column <= right; ++column) {
      const int n = row * columns_ + column;
      const QRect box = CellRect(row, column);
      if (!event->region().intersects(box)) continue;
      const bool selected = n == current_ && isEnabled();
      if (selected) painter.fillRect(box.adjusted(0, 0, -1, -1), palette().brush(group, QPalette::Highlight));
      if (static_cast<std::size_t>(n) < cells_.size() && !cells_[static_cast<std::size_t>(n)].call.empty()) {
        const Cell& cell = cells_[static_cast<std::size_t>(n)];
        const bool plain = cell.look == Look::Database;
        const QFontMetrics& metrics = plain ? plainMetrics : boldMetrics;
        const GlyphTable& glyphs = plain ? *plainGlyphs_ : *boldGlyphs_;
        const int width = box.width() - 2 * kTextMargin - 1;
        painter.setPen(selected ? palette().color(group, QPalette::HighlightedText) : Colour(cell.look));
        const QPoint origin(box.left() + kTextMargin,
                            box.top() + (box.height() - 1 - metrics.height()) / 2 + metrics.ascent());
        // A call wider than its cell (in whole pixels) is cut short with an ellipsis.
        const qreal whole = glyphs.Width(cell.call);
        const bool drawn = whole >= 0 && (qRound(whole) <= width ? glyphs.Draw(painter, origin, cell.call)
                                                                 : glyphs.DrawElided(painter, origin, cell.call, width));
        if (!drawn) {
          // A call is measured only when its widest letters could overrun the cell.
          const QString call = QString::fromStdString(cell.call);
          const bool fits = call.size() * metrics.maxWidth() <= width || metrics.horizontalAdvance(call) <= width;
          painter.setFont(plain ? plain_ : bold_);
          painter.drawText(origin, fits ? call : metrics.elidedText(call, Qt::ElideRight, width));
        }
      }
      // The cell's right and bottom lines, as filled rectangles: a drawn line
      // goes through the rasteriser scan line by scan line.
      painter.fillRect(QRect(box.right(), box.top(), 1, box.height()), lines);
      painter.fillRect(QRect(box.left(), box.bottom(), box.width(), 1), lines);
    }
  }
}

void TCallsGrid::keyPressEvent(QKeyEvent* event) {
  if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) {
    QAbstractScrollArea::keyPressEvent(event);
    return;
  }
  const int at = std::max(0, current_);
  switch (event->key()) {
    case Qt::Key_Left:
      MoveTo(at - 1);
      break;
    case Qt::Key_Right:
      MoveTo(current_ < 0 ? 0 : at + 1);
      break;
    case Qt::Key_Up:
      MoveTo(at >= columns_ ? at - columns_ : at);
      break;
    case Qt::Key_Down:
      MoveTo(current_ < 0 ? 0 : at + columns_ < rows_ * columns_ ? at + columns_ : at);
      break;
    case Qt::Key_PageUp:
      MoveTo(std::max(at % columns_, at - RowsInSight() * columns_));
      break;
    case Qt::Key_PageDown:
      MoveTo(std::min((rows_ - 1) * columns_ + at % columns_, at + RowsInSight() * columns_));
      break;
    case Qt::Key_Home:
      MoveTo(0);
      break;
    case Qt::Key_End:
      MoveTo(rows_ * columns_ - 1);
      break;
    default:
      QAbstractScrollArea::keyPressEvent(event);
      return;
  }
  event->accept();
}

void TCallsGrid::mousePressEvent(QMouseEvent* event) {
  if (const int n = IndexAt(event->position().toPoint()); n >= 0) MoveTo(n);
  event->accept();
}

void TCallsGrid::mouseDoubleClickEvent(QMouseEvent* event) {
  const int n = IndexAt(event->position().toPoint());
  if (n < 0) return;
  MoveTo(n);
  if (OnDoubleClick) OnDoubleClick();
}

void TCallsGrid::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  UpdateScrollRange();
}

void TCallsGrid::scrollContentsBy(int, int dy) { viewport()->scroll(0, dy * kCellHeight); }

void TCallsGrid::changeEvent(QEvent* event) {
  QAbstractScrollArea::changeEvent(event);
  if (event->type() == QEvent::EnabledChange) UpdateCell(current_);
}

}  // namespace quorva
