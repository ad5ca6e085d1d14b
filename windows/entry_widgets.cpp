#include "windows/entry_widgets.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QProxyStyle>
#include <QPushButton>
#include <QStatusBar>
#include <QStyleOption>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTime>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <type_traits>

#include "windows/desk_hot_keys.h"
#include "windows/glyph_table.h"
#include "windows/qt_convert.h"
#include "windows/typed_ahead_keys.h"

namespace quorva {

namespace {
const QColor kWorkedColour(0x80, 0x80, 0x80);
// Room left and right of a text in a cell (the grid draws a margin and a line).
constexpr int kMultCellPadding = 4;

// The widths of texts in a font, each measured once. The grid and the labels
// that follow the typed call show the same few band names, zones, countries
// and times over and over; measuring one lays it out (shaping) every time.
template <typename Width>
class TextWidths {
 public:
  Width Of(const QFont& font, const QString& text) {
    // A few fonts at a time (the windows' labels may differ).
    auto kept = std::find_if(fonts_.begin(), fonts_.end(), [&font](const auto& f) { return f.first == font; });
    if (kept == fonts_.end()) {
      if (fonts_.size() >= 4) fonts_.erase(fonts_.begin());
      kept = fonts_.insert(fonts_.end(), {font, {}});
    }
    QHash<QString, Width>& widths = kept->second;
    if (const auto it = widths.constFind(text); it != widths.cend()) return *it;
    if (widths.size() > 512) widths.clear();
    const Width width = Measure(font, text);
    widths.insert(text, width);
    return width;
  }

 private:
  static Width Measure(const QFont& font, const QString& text) {
    if constexpr (std::is_same_v<Width, int>)
      return QFontMetrics(font).horizontalAdvance(text);
    else
      return QFontMetricsF(font).horizontalAdvance(text);
  }
  std::vector<std::pair<QFont, QHash<QString, Width>>> fonts_;
};

// A multiplier still needed shows in bold.
bool Needed(MultMark m) { return m == MultMark::NeededHere || m == MultMark::NeededElsewhere; }

QString MarkText(MultMark m) {
  switch (m) {
    case MultMark::Worked:
      return QStringLiteral("w");
    case MultMark::NeededHere:
    case MultMark::NeededElsewhere:
      return QStringLiteral("!");
    default:
      return QStringLiteral(" ");
  }
}

int BoldTextWidth(const QFont& font, const QString& text) {
  static TextWidths<int> widths;
  return widths.Of(font, text);
}
}

QValidator::State UpperCaseValidator::validate(QString& input, int&) const {
  if (!(chatAware_ && input.startsWith(QLatin1Char('\\')))) input = input.toUpper();
  return Acceptable;
}

void BoxDialogs::Error(const std::string& text) {
  AskGuardingTypedAhead(QMessageBox::Critical, QApplication::applicationName(), ToQ(text), QMessageBox::Cancel,
                        QMessageBox::NoButton, parent_, {});
}

bool BoxDialogs::Confirm(const std::string& text) {
  return AskGuardingTypedAhead(QMessageBox::Critical, QApplication::applicationName(), ToQ(text),
                               QMessageBox::Yes | QMessageBox::No, QMessageBox::No, parent_,
                               [](QMessageBox::StandardButton b) { return b == QMessageBox::Yes; }) == QMessageBox::Yes;
}

void GuardedDialogs::Error(const std::string& text) {
  ++depth_;
  inner_.Error(text);
  --depth_;
  if (closed_) closed_();
}

bool GuardedDialogs::Confirm(const std::string& text) {
  ++depth_;
  const bool yes = inner_.Confirm(text);
  --depth_;
  if (closed_) closed_();
  return yes;
}

QDate ToQDate(TDateTime d) {
  const DateTimeParts p = DecodeDateTime(d);
  return QDate(p.Year, p.Month, p.Day);
}

TDateTime FromQDate(const QDate& d) { return EncodeDateTime(d.year(), d.month(), d.day()); }

void FillEntryCombo(QComboBox* cb, const std::vector<std::string>& items, int index) {
  // Compared in place: every key shows the lists again, and they rarely change.
  bool same = cb->count() == static_cast<int>(items.size());
  for (int i = 0; same && i < cb->count(); ++i)
    same = QAnyStringView::equal(cb->itemText(i), QUtf8StringView(items[static_cast<std::size_t>(i)]));
  if (!same) {
    QStringList list;
    for (const auto& i : items) list << ToQ(i);
    cb->clear();
    cb->addItems(list);
  }
  if (cb->currentIndex() != index) cb->setCurrentIndex(index);
}

void SetText(QLineEdit* e, const std::string& s) {
  const QString q = ToQ(s);
  if (e->text() != q) e->setText(q);
}

void SetText(QLabel* l, const std::string& s) {
  const QString q = ToQ(s);
  if (l->text() != q) l->setText(q);
}

bool IsFieldKeyRelease(const QObject* watched, const QEvent* event) {
  return event->type() == QEvent::KeyRelease && qobject_cast<const QLineEdit*>(watched);
}

void MakeSteady(QLabel* l, const QString& widest) {
  const QString text = l->text();
  l->setText(widest);
  const QSize hint = l->sizeHint();
  l->setText(text);
  // A fixed size: Qt lays out the parent again for a new text only when the
  // label's size may change.
  l->setFixedSize(std::max(hint.width(), l->sizeHint().width()), std::max(hint.height(), l->sizeHint().height()));
}

void SetSteadyText(QLabel* l, const QString& text) {
  if (l->text() == text) return;
  l->setText(text);
  // The text's advance, kept per text, is what is asked on every key: a text
  // whose whole pixels fit the room is what the label's size hint allows too.
  // The size hint, a full layout of the text, only when it may not fit.
  static TextWidths<qreal> widths;
  const int room = l->contentsRect().width() - 2 * l->margin();
  if (std::ceil(widths.Of(l->font(), text)) <= room) return;
  if (const int need = l->sizeHint().width(); need > l->minimumWidth()) l->setFixedWidth(need);
}

void SetSteadyText(QLabel* l, const std::string& s) { SetSteadyText(l, ToQ(s)); }

namespace {
// Before the repaints the same moment posted (at Qt::LowEventPriority): the
// round trip that a repaint makes to the X server takes in the events the
// caption's writes bring back, which would otherwise wake the program again.
constexpr int kCaptionPriority = Qt::NormalEventPriority;
const QEvent::Type kWriteCaption = static_cast<QEvent::Type>(QEvent::registerEventType());
}  // namespace

LaterCaption::LaterCaption(QWidget* window) : QObject(window), window_(window) {}

void LaterCaption::Set(const QString& caption) {
  wanted_ = caption;
  if (posted_ || window_->windowTitle() == caption) return;
  posted_ = true;
  QCoreApplication::postEvent(this, new QEvent(kWriteCaption), kCaptionPriority);
}

bool LaterCaption::event(QEvent* event) {
  if (event->type() != kWriteCaption) return QObject::event(event);
  posted_ = false;
  if (window_->windowTitle() != wanted_) window_->setWindowTitle(wanted_);
  return true;
}

namespace {

class KeptPanelStyle final : public QProxyStyle {
 public:
  explicit KeptPanelStyle(QStyle* base) : QProxyStyle(base) {}
  void drawPrimitive(PrimitiveElement pe, const QStyleOption* opt, QPainter* p, const QWidget* w) const override {
    const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(opt);
    if (pe != PE_PanelLineEdit || !frame || opt->rect.isEmpty() || opt->rect.width() > 4096 ||
        opt->rect.height() > 512) {
      QProxyStyle::drawPrimitive(pe, opt, p, w);
      return;
    }
    // A field that fills its background has the panel drawn on that colour:
    // the picture is then opaque and is copied, not blended, at every key.
    const QRgb behind = w && w->autoFillBackground() ? w->palette().color(w->backgroundRole()).rgba() : 0;
    // The palette's key changes with any colour of it, the dupe colour of the call field too.
    const Look look{opt->rect.size(),
                    static_cast<int>(opt->state),
                    opt->palette.cacheKey(),
                    frame->lineWidth,
                    static_cast<int>(frame->features),
                    p->device() ? p->device()->devicePixelRatio() : 1.0,
                    behind};
    auto it = std::find_if(kept_.begin(), kept_.end(), [&look](const Kept& k) { return k.look == look; });
    if (it == kept_.end()) {
      // A palette set anew has a key of its own even with the colours of one
      // seen before (the call field turns dupe and back): the colours decide,
      // and the picture is kept under the new key too.
      it = std::find_if(kept_.begin(), kept_.end(), [&look, opt](const Kept& k) {
        return k.look.SameButPalette(look) && k.palette == opt->palette;
      });
      if (it != kept_.end()) it = Keep({look, opt->palette, it->picture});
    }
    if (it == kept_.end()) {
      QPixmap picture((QSizeF(look.size) * look.dpr).toSize());
      picture.setDevicePixelRatio(look.dpr);
      picture.fill(qAlpha(behind) == 255 ? QColor::fromRgba(behind) : QColor(Qt::transparent));
      QStyleOptionFrame at(*frame);
      at.rect = QRect(QPoint(0, 0), look.size);
      QPainter painter(&picture);
      QProxyStyle::drawPrimitive(pe, &at, &painter, w);
      painter.end();
      it = Keep({look, opt->palette, picture});
    }
    p->drawPixmap(opt->rect.topLeft(), it->picture);
  }

 private:
  struct Look {
    QSize size;
    int state;
    qint64 palette;
    int lineWidth;
    int features;
    qreal dpr;
    QRgb behind;
    bool operator==(const Look&) const = default;
    bool SameButPalette(const Look& o) const {
      return size == o.size && state == o.state && lineWidth == o.lineWidth && features == o.features &&
             dpr == o.dpr && behind == o.behind;
    }
  };
  struct Kept {
    Look look;
    QPalette palette;
    QPixmap picture;
  };
  using KeptList = std::vector<Kept>;
  KeptList::iterator Keep(Kept k) const {
    if (kept_.size() >= kKept) kept_.erase(kept_.begin());  // the oldest look goes
    return kept_.insert(kept_.end(), std::move(k));
  }
  static constexpr std::size_t kKept = 32;
  mutable KeptList kept_;
};

}  // namespace

void ShowCallColour(QLineEdit* call, CallColour colour) {
  if (colour == CallColour::Window) {
    // An own palette is dropped: the field shows what it inherits, as before
    // it ever turned dupe (and the panel it had then is drawn from its picture).
    if (call->testAttribute(Qt::WA_SetPalette)) call->setPalette(QPalette());
    return;
  }
  const QColor base = colour == CallColour::Dupe ? kDupeColour : kTypeAheadColour;
  if (call->palette().color(QPalette::Base) == base) return;
  QPalette pal = call->palette();
  pal.setColor(QPalette::Base, base);
  call->setPalette(pal);
}

void UseKeptPanels(QObject* owner, const std::vector<QLineEdit*>& fields, QStyle* base) {
  auto* style = new KeptPanelStyle(base);
  style->setParent(owner);
  for (QLineEdit* e : fields) {
    e->setStyle(style);
    // The field fills its corners around the rounded frame with the window's
    // colour itself: the window behind it is not painted again at every key.
    e->setBackgroundRole(QPalette::Window);
    e->setAutoFillBackground(true);
  }
}

void ShowMultGridRows(QTableWidget* grid, const std::vector<std::string>& header, const std::vector<MultGridRow>& rows,
                      MultGridShown& shown) {
  if (shown.Valid && shown.Header == header && shown.Rows == rows) return;
  ShowMultGridRows(grid, header, rows);
  shown.Header = header;
  shown.Rows = rows;
  shown.Valid = true;
}

namespace {

// A cell of the multiplier grid: its text, centred, in the cell's font and
// colour, on its background or the selection's colour where selected. The style's item drawing
// lays every text out as a paragraph and looks up a dozen roles per cell; the
// grid is painted again on most keys of a call.
class MultCellDelegate final : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    Paint(painter, option, index.data(Qt::BackgroundRole), index.data(Qt::DisplayRole).toString(),
          index.data(Qt::FontRole), index.data(Qt::ForegroundRole));
  }

  void Paint(QPainter* painter, const QStyleOptionViewItem& option, const QVariant& back, const QString& text,
             const QVariant& font, const QVariant& fore) const {
    const bool selected = option.state & QStyle::State_Selected;
    const QPalette::ColorGroup group = !(option.state & QStyle::State_Enabled) ? QPalette::Disabled
                                       : option.state & QStyle::State_Active   ? QPalette::Active
                                                                               : QPalette::Inactive;
    if (back.isValid()) painter->fillRect(option.rect, back.value<QBrush>());
    if (selected) painter->fillRect(option.rect, option.palette.brush(group, QPalette::Highlight));
    if (text.isEmpty()) return;
    QColor colour = option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text);
    if (!selected && fore.isValid()) colour = fore.value<QBrush>().color();
    const QFont f = font.isValid() ? font.value<QFont>() : option.font;
    // Placed as the style places a centred line: in the cell less its
    // margins, the line's height (whole pixels) centred, the text's width not.
    const QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, option.widget) + 1;
    const QRect box = option.rect.adjusted(margin, 0, -margin, 0);
    const QFontMetricsF metrics(f);
    const QRect line = QStyle::alignedRect(Qt::LeftToRight, Qt::AlignVCenter,
                                           QSize(box.width(), static_cast<int>(metrics.height())), box);
    const GlyphTable& glyphs = Glyphs(f);
    const qreal width = glyphs.Width(text);
    const QPointF origin(line.left() + (box.width() - (width < 0 ? metrics.horizontalAdvance(text) : width)) / 2,
                         line.top() + metrics.ascent());
    const QPen pen = painter->pen();
    painter->setPen(colour);
    if (width < 0 || !glyphs.Draw(*painter, origin, text)) {
      painter->save();
      painter->setFont(f);
      painter->drawText(origin, text);
      painter->restore();
    }
    painter->setPen(pen);
  }

 private:
  // The grid shows its marks in a font or two: their glyphs are kept.
  const GlyphTable& Glyphs(const QFont& font) const {
    if (!glyphs_ || glyphs_->Font() != font) glyphs_ = GlyphTable::Shared(font);
    return *glyphs_;
  }
  mutable std::shared_ptr<const GlyphTable> glyphs_;
};

// The multiplier grid paints its cells and lines itself, as the table view
// paints them: the view prepares each cell through the model and the style
// and draws each line through the line stroker, several times the cost of
// the few changed cells it has to show. A grid set up otherwise than the
// multiplier grids are (spans aside, which they never have) is left to the view.
class MultGrid final : public QTableWidget {
 public:
  explicit MultGrid(QWidget* parent) : QTableWidget(parent), delegate_(new MultCellDelegate(this)) {
    setItemDelegate(delegate_);
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    const QHeaderView* across = horizontalHeader();
    const QHeaderView* down = verticalHeader();
    if (itemDelegate() != delegate_ || !showGrid() || gridStyle() != Qt::SolidLine || alternatingRowColors() ||
        !isLeftToRight() || across->sectionsHidden() || down->sectionsHidden() || across->sectionsMoved() ||
        down->sectionsMoved()) {
      QTableWidget::paintEvent(event);
      return;
    }
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QColor lines = QColor::fromRgba(static_cast<QRgb>(style()->styleHint(QStyle::SH_Table_GridLineColor, &option, this)));
    const bool leftTopLines = style()->styleHint(QStyle::SH_Table_AlwaysDrawLeftTopGridLines, &option, this);
    QPainter painter(viewport());
    const int columns = across->count(), rows = down->count();
    if (columns == 0 || rows == 0) return;
    const int lastX = across->length() - across->offset() - 1;
    const int lastY = down->length() - down->offset() - 1;
    const int firstRow = std::max(down->visualIndexAt(0), 0);
    int lastRow = down->visualIndexAt(down->height());
    if (lastRow == -1) lastRow = rows - 1;
    int firstColumn = across->visualIndexAt(0), lastColumn = across->visualIndexAt(across->width());
    if (firstColumn == -1) firstColumn = 0;
    if (lastColumn == -1) lastColumn = columns - 1;
    std::vector<bool> drawn(static_cast<std::size_t>((lastRow - firstRow + 1) * (lastColumn - firstColumn + 1)));
    const QItemSelectionModel* selection = selectionModel();
    const QModelIndex current = currentIndex();
    const bool focus = (hasFocus() || viewport()->hasFocus()) && current.isValid();
    for (QRect dirty : event->region()) {
      dirty.setBottom(std::min(dirty.bottom(), lastY));
      dirty.setRight(std::min(dirty.right(), lastX));
      if (!dirty.isValid()) continue;
      int left = across->visualIndexAt(dirty.left()), right = across->visualIndexAt(dirty.right());
      if (left == -1) left = 0;
      if (right == -1) right = columns - 1;
      int bottom = down->visualIndexAt(dirty.bottom());
      if (bottom == -1) bottom = rows - 1;
      const int top = down->visualIndexAt(dirty.top());
      if (top == -1 || top > bottom) continue;
      for (int row = top; row <= bottom; ++row) {
        const int y = rowViewportPosition(row), height = rowHeight(row) - 1;
        for (int column = left; column <= right; ++column) {
          const int bit = (row - firstRow) * (lastColumn - firstColumn + 1) + column - firstColumn;
          if (bit < 0 || bit >= static_cast<int>(drawn.size()) || drawn[static_cast<std::size_t>(bit)]) continue;
          drawn[static_cast<std::size_t>(bit)] = true;
          QStyleOptionViewItem cell = option;
          cell.rect = QRect(columnViewportPosition(column), y, columnWidth(column) - 1, height);
          const QModelIndex index = model()->index(row, column);
          if (selection && selection->isSelected(index)) cell.state |= QStyle::State_Selected;
          const QTableWidgetItem* it = item(row, column);
          if (cell.state & QStyle::State_Enabled) {
            if (it && !(it->flags() & Qt::ItemIsEnabled)) {
              cell.state &= ~QStyle::State_Enabled;
              cell.palette.setCurrentColorGroup(QPalette::Disabled);
            } else {
              cell.palette.setCurrentColorGroup(QPalette::Normal);
            }
          }
          if (focus && index == current) cell.state |= QStyle::State_HasFocus;
          if (cell.state & (QStyle::State_Selected | QStyle::State_HasFocus))
            style()->drawPrimitive(QStyle::PE_PanelItemViewRow, &cell, &painter, this);
          if (it)
            delegate_->Paint(&painter, cell, it->data(Qt::BackgroundRole), it->text(), it->data(Qt::FontRole),
                             it->data(Qt::ForegroundRole));
          else
            delegate_->Paint(&painter, cell, {}, {}, {}, {});
        }
      }
      // The lines below each row and right of each column, one pixel wide.
      for (int row = top; row <= bottom; ++row) {
        const int y = rowViewportPosition(row) + rowHeight(row) - 1;
        painter.fillRect(QRect(QPoint(dirty.left(), y), QPoint(dirty.right(), y)), lines);
      }
      for (int column = left; column <= right; ++column) {
        const int x = columnViewportPosition(column) + columnWidth(column) - 1;
        painter.fillRect(QRect(QPoint(x, dirty.top()), QPoint(x, dirty.bottom())), lines);
      }
      // Both headers hidden: the lines above the first row and left of the first column.
      if (leftTopLines && across->isHidden() && rowViewportPosition(top) == dirty.top())
        painter.fillRect(QRect(QPoint(dirty.left(), dirty.top()), QPoint(dirty.right(), dirty.top())), lines);
      if (leftTopLines && down->isHidden() && columnViewportPosition(left) == dirty.left())
        painter.fillRect(QRect(QPoint(dirty.left(), dirty.top()), QPoint(dirty.left(), dirty.bottom())), lines);
    }
  }

 private:
  MultCellDelegate* delegate_;
};

}  // namespace

QTableWidget* MakeMultGrid(QWidget* parent, const char* name) {
  auto* grid = new MultGrid(parent);
  grid->setObjectName(name);
  grid->horizontalHeader()->hide();
  grid->verticalHeader()->hide();
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->setFocusPolicy(Qt::NoFocus);
  return grid;
}

void ShowMultGridRows(QTableWidget* grid, const std::vector<std::string>& header, const std::vector<MultGridRow>& rows) {
  const int cols = static_cast<int>(header.size()) + 1;
  const int rowCount = static_cast<int>(rows.size()) + 1;
  if (grid->columnCount() != cols) grid->setColumnCount(cols);
  if (grid->rowCount() != rowCount) grid->setRowCount(rowCount);
  auto cell = [grid](int r, int c) {
    QTableWidgetItem* it = grid->item(r, c);
    if (!it) {
      it = new QTableWidgetItem;
      it->setTextAlignment(Qt::AlignCenter);
      grid->setItem(r, c, it);
    }
    return it;
  };
  auto setText = [](QTableWidgetItem* it, const QString& t) {
    if (it->text() != t) it->setText(t);
  };
  // Narrow columns as long as the texts fit: "160" and the marks in bold.
  QFont bold = grid->font();
  bold.setBold(true);
  const auto fitting = [&bold](int least, const QString& text) {
    return std::max(least, BoldTextWidth(bold, text) + 2 * kMultCellPadding);
  };
  // The header holds no column narrower than its least section, which costs a
  // style and font look-up: asked once, and only when a width could change.
  int leastSection = -1;
  const auto setWidth = [grid, &leastSection](int column, int width) {
    if (grid->columnWidth(column) == width) return;
    if (leastSection < 0) leastSection = grid->horizontalHeader()->minimumSectionSize();
    width = std::max(width, leastSection);
    if (grid->columnWidth(column) != width) grid->setColumnWidth(column, width);
  };
  int nameWidth = 39;
  for (const MultGridRow& row : rows) nameWidth = fitting(nameWidth, ToQ(row.Name));
  setWidth(0, nameWidth);
  for (int c = 1; c < cols; ++c) {
    const QString band = ToQ(header[static_cast<std::size_t>(c - 1)]);
    setWidth(c, fitting(17, band));
    setText(cell(0, c), band);
  }
  for (int r = 1; r < rowCount; ++r) {
    const MultGridRow& row = rows[static_cast<std::size_t>(r - 1)];
    setText(cell(r, 0), ToQ(row.Name));
    for (int c = 1; c < cols; ++c) {
      const std::size_t j = static_cast<std::size_t>(c - 1);
      const MultMark m = j < row.Bands.size() ? row.Bands[j] : MultMark::Blank;
      QTableWidgetItem* it = cell(r, c);
      // The mark is kept with the cell, so an unchanged cell is not touched.
      if (it->data(Qt::UserRole).toInt() == static_cast<int>(m) + 1) continue;
      // A changed cell takes all it shows at once: the grid is told of the
      // change once, not once for each of mark, text, font and colour.
      QMap<int, QVariant> look;
      look.insert(Qt::UserRole, static_cast<int>(m) + 1);
      QFont f = it->font();
      f.setBold(Needed(m));
      look.insert(Qt::FontRole, f);
      look.insert(Qt::DisplayRole, MarkText(m));
      // A blank cell keeps the colour it had: it shows no text.
      if (m == MultMark::Worked)
        look.insert(Qt::ForegroundRole, QBrush(kWorkedColour));
      else if (m == MultMark::NeededHere)
        look.insert(Qt::ForegroundRole, QBrush(Qt::red));
      else if (m == MultMark::NeededElsewhere)
        look.insert(Qt::ForegroundRole, QBrush(Qt::blue));
      grid->model()->setItemData(grid->model()->index(r, c), look);
    }
  }
}

bool RouteEntryKey(QObject* watched, QKeyEvent* e, const EntryKeySteps& steps) {
  if (steps.WindowKey && steps.WindowKey(e)) return true;
  if (!e->text().isEmpty()) {
    if (steps.Typed && steps.Typed(e)) return true;
    if (steps.CallTyped) return steps.CallTyped(e);
    if (steps.RcvdTyped) return steps.RcvdTyped(e);
  }
  if (IsEnter(e->key()) && watched && watched == steps.Date) {
    if (auto* time = qobject_cast<QWidget*>(steps.Time)) time->setFocus();
    return true;
  }
  if (IsEnter(e->key()) && watched && watched == steps.Time) {
    if (steps.CallAfterTime) steps.CallAfterTime->setFocus();
    return true;
  }
  return false;
}

bool LeavesField(const QFocusEvent& e) {
  return e.reason() != Qt::ActiveWindowFocusReason && e.reason() != Qt::PopupFocusReason;
}

EntryWindow::EntryWindow(IniFile& ini, QWidget* parent)
    : QWidget(parent, Qt::Window), ini_(ini), boxDialogs_(std::make_unique<BoxDialogs>(this)) {
  setWindowTitle(ToQ(std::string(kEntryCaption)));
  // A box the first save asks already finds the keys typed before it.
  WatchKeyTimes();
}

EntryWindow::~EntryWindow() = default;

void EntryWindow::GuardBoxes(EntryPorts& ports) {
  guardedDialogs_ = std::make_unique<GuardedDialogs>(ports.Dialogs ? *ports.Dialogs : *boxDialogs_, modalDepth_,
                                                     [this] { BoxClosed(); });
  ports.Dialogs = guardedDialogs_.get();
  if (!ports.MainIni) ports.MainIni = &ini_;
}

void EntryWindow::SetUp() {
  BuildControls();
  LayOut();
  Connect();
  Timer2_->start();
  RestoreSettings();
  UpdateFontColors();
  Refresh();
}

void EntryWindow::BuildTime() {
  eTime_ = new QLineEdit(this);
  eTime_->setObjectName("eTime");
  eTime_->setInputMask("90:00; ");
  eTime_->setMaxLength(5);
  eTime_->installEventFilter(this);
}

void EntryWindow::BuildDate() {
  eDate_ = new QDateEdit(this);
  eDate_->setObjectName("eDate");
  eDate_->setDisplayFormat("dd.MM.yyyy");
  eDate_->installEventFilter(this);
}

void EntryWindow::BuildFrame(QLabel* permanent) {
  auto label = [this](const char* name) {
    auto* l = new QLabel(this);
    l->setObjectName(name);
    return l;
  };
  rcUTC_ = label("rcUTC");
  lMessage_ = label("lMessage");
  shNetwork_ = label("shNetwork");
  shNetwork_->hide();
  bSave_ = new QPushButton("&Save", this);
  bSave_->setObjectName("bSave");
  ClearButton_ = new QPushButton("&Clear", this);
  ClearButton_->setObjectName("ClearButton");
  for (QPushButton* b : {bSave_, ClearButton_}) {
    b->setAutoDefault(false);
    b->installEventFilter(this);
  }
  ElStatusBar1_ = new QStatusBar(this);
  ElStatusBar1_->setObjectName("ElStatusBar1");
  ElStatusBar1_->setSizeGripEnabled(false);
  for (std::size_t i = 0; i < panels_.size(); ++i) {
    panels_[i] = label(QString("Panel%1").arg(i).toLatin1().constData());
    ElStatusBar1_->addWidget(panels_[i], i == 0 ? 1 : 0);
  }
  ElStatusBar1_->addWidget(lMessage_, 2);
  if (permanent) ElStatusBar1_->addPermanentWidget(permanent);
  ElStatusBar1_->addPermanentWidget(shNetwork_);
  Timer2_ = new QTimer(this);
  Timer2_->setObjectName("Timer2");
  Timer2_->setInterval(1000);
  connect(bSave_, &QPushButton::clicked, this, [this] { bSaveClick(); });
  connect(ClearButton_, &QPushButton::clicked, this, [this] { ClearButtonClick(); });
  connect(Timer2_, &QTimer::timeout, this, [this] { Timer2Timer(); });
}

void EntryWindow::ShowFrame(bool postContest, TDateTime date, const std::string& message, bool messageRed,
                            bool hideButtons) {
  eDate_->setEnabled(postContest);
  eTime_->setEnabled(postContest);
  rcUTC_->setVisible(!postContest);
  if (const QDate d = ToQDate(date); eDate_->date() != d) eDate_->setDate(d);
  SetText(lMessage_, message);
  if (const QString css = messageRed ? "color: red;" : ""; lMessage_->styleSheet() != css) lMessage_->setStyleSheet(css);
  bSave_->setVisible(!hideButtons);
  ClearButton_->setVisible(!hideButtons);
}

void EntryWindow::ShowFrameFonts(const QFont& small) {
  for (QWidget* w : std::initializer_list<QWidget*>{eDate_, rcUTC_, eTime_}) w->setFont(small);
  // The clock is read whole, whatever the window's width; each second paints it alone.
  MakeSteady(rcUTC_, QStringLiteral("88:88:88"));
}

void EntryWindow::ShowCwStatus(const QString& text) { ShowSenderStatus(*panels_[0], text); }

void EntryWindow::ShowCwSpeed(const QString& text) { panels_[1]->setText(text); }

bool EntryWindow::CommonKeyDown(QKeyEvent* e) {
  const Qt::KeyboardModifiers mods = e->modifiers();
  const bool ctrl = mods & Qt::ControlModifier;
  const bool shift = mods & Qt::ShiftModifier;
  const int key = e->key();
  if (key == Qt::Key_F4 && (mods & Qt::AltModifier)) return true;
  if (IsEnter(key) && ctrl && shift) {
    ClusterKey();
    return true;
  }
  if (IsEnter(key) && shift) {
    SpotKey();
    return true;
  }
  if (IsEnter(key) && ctrl) {
    // A refused save keeps the call, so the operator can put it right.
    bSaveClick();
    return true;
  }
  if (ctrl && key == Qt::Key_Space) {
    PartialCallsKey();
    return true;
  }
  if (key == Qt::Key_Pause) {
    ClearButtonClick();
    return true;
  }
  return false;
}

bool EntryWindow::FormKeyPress(QKeyEvent* e) {
  const QString t = e->text();
  if (TakeSkipKeyPress()) return true;
  StopAutoCQ();
  if (OwnCharKey(t)) return true;
  // A field that takes text (the note) takes these characters as text.
  if ((t == "`" || t == "~") && !TakesText(QApplication::focusWidget())) {
    ClearButtonClick();
    return true;
  }
  if (t == "]") {
    PartialCallsKey();
    return true;
  }
  if (e->key() == Qt::Key_Escape) {
    EscapeKey();
    return false;
  }
  if (t == ";" || t == ":") {
    FirstPartialCallKey();
    return true;
  }
  return false;
}

bool EntryWindow::RcvdKeyPress(QKeyEvent* e, const std::function<void()>& enter, const std::function<void()>& typed) {
  if (e->key() == Qt::Key_Space) {
    QLineEdit* call = CurrentCall();
    call->setFocus();
    call->end(false);
    return true;
  }
  if (IsEnter(e->key())) {
    Run(enter);
    return true;
  }
  if (const QChar c = e->text().at(0); c.isLetterOrNumber()) typed();
  return false;
}

bool EntryWindow::BackspaceEditsLast(QKeyEvent* e, bool callEmpty, bool asked) {
  if (e->key() != Qt::Key_Backspace || e->modifiers() != Qt::NoModifier || !callEmpty || !asked || !OnEditLast)
    return false;
  OnEditLast();
  return true;
}

bool EntryWindow::RouteKey(QObject* watched, QKeyEvent* e, EntryKeySteps steps) {
  steps.Typed = [this](QKeyEvent* k) { return FormKeyPress(k); };
  steps.Date = eDate_;
  steps.Time = eTime_;
  steps.CallAfterTime = CurrentCall();
  return RouteEntryKey(watched, e, steps);
}

void EntryWindow::FocusField(QWidget* target, bool atStart) {
  if (!isVisible()) return;
  target->setFocus();
  if (auto* e = qobject_cast<QLineEdit*>(target)) {
    if (atStart)
      e->home(false);
    else
      e->end(false);
  }
}

void EntryWindow::TakeFocus() {
  if (!isVisible()) return;
  raise();
  activateWindow();
  CurrentCall()->setFocus();
}

void EntryWindow::BoxClosed() {
  if (OnBoxClosed) {
    OnBoxClosed();
  } else if (isVisible()) {
    raise();
    activateWindow();
  }
}

bool EntryWindow::bSaveClick() {
  bool saved = false;
  Run([&] { saved = SaveEntry(); });
  return saved;
}

void EntryWindow::ClearButtonClick() { Run([&] { ClearEntry(); }); }

void EntryWindow::Timer2Timer() {
  // A hidden window only keeps its date: it shows it, and the clock, when shown.
  if (!isVisible()) {
    DateTick();
    return;
  }
  Run([&] { DateTick(); });
  ShowClock();
}

void EntryWindow::ShowClock() {
  const DateTimeParts p = DecodeDateTime(Now());
  rcUTC_->setText(QTime(p.Hour, p.Minute, p.Second).toString("hh:mm:ss"));
}

void EntryWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  Refresh();
  ShowClock();
}

void EntryWindow::hideEvent(QHideEvent* event) {
  StoreSettings();
  QWidget::hideEvent(event);
}

void EntryWindow::closeEvent(QCloseEvent* event) {
  QWidget::closeEvent(event);
  if (OnClosed) OnClosed();
}

void EntryWindow::changeEvent(QEvent* event) {
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) FormActivate();
  QWidget::changeEvent(event);
}

void ShowSenderStatus(QLabel& panel, const QString& text) {
  panel.setText(text);
  panel.setToolTip(text);
  panel.setStyleSheet(text.isEmpty() ? QString() : QStringLiteral("color: red;"));
}

}  // namespace quorva
