#include "windows/master_dat_win.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QRegion>
#include <QStyledItemDelegate>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>
#include <string_view>
#include <unordered_set>

#include "engine/codepoints.h"
#include "windows/qt_convert.h"

namespace quorva {
namespace {

constexpr int kCellWidth = 90;
constexpr int kCellHeight = 16;
constexpr int kTextMargin = 3;

// A cell is its call in the cell's font and colour, cut with an ellipsis
// where it is wider than the cell, on the grid's background or the
// selection's. The style's item drawing lays every cell's text out as a
// paragraph, and nearly every key changes the cells in sight.
class CallCellDelegate final : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const bool selected = option.state & QStyle::State_Selected;
    const QPalette::ColorGroup group = option.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
    if (selected) painter->fillRect(option.rect, option.palette.brush(group, QPalette::Highlight));
    const QString text = index.data(Qt::DisplayRole).toString();
    if (text.isEmpty()) return;
    const QVariant font = index.data(Qt::FontRole);
    const QFont& f = font.metaType() == QMetaType::fromType<QFont>() ? *static_cast<const QFont*>(font.constData())
                                                                     : option.font;
    QColor colour = option.palette.color(group, QPalette::Text);
    if (selected) {
      colour = option.palette.color(group, QPalette::HighlightedText);
    } else if (const QVariant brush = index.data(Qt::ForegroundRole); brush.isValid()) {
      colour = brush.value<QBrush>().color();
    }
    if (!metrics_ || metricsFont_ != f) {
      metricsFont_ = f;
      metrics_.emplace(f);
    }
    const QRect box = option.rect.adjusted(kTextMargin, 0, -kTextMargin, 0);
    painter->setFont(f);
    painter->setPen(colour);
    painter->drawText(box, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                      metrics_->horizontalAdvance(text) > box.width()
                          ? metrics_->elidedText(text, Qt::ElideRight, box.width())
                          : text);
  }

 private:
  mutable QFont metricsFont_;
  mutable std::optional<QFontMetrics> metrics_;
};

}  // namespace

TMasterDatWin::TMasterDatWin(QWidget* parent) : QWidget(parent, Qt::Tool) {
  setObjectName("MasterDatWin");
  setWindowTitle("Calls");
  sgCalls = new QTableWidget(1, 1, this);
  sgCalls->horizontalHeader()->hide();
  sgCalls->verticalHeader()->hide();
  sgCalls->horizontalHeader()->setDefaultSectionSize(kCellWidth);
  sgCalls->verticalHeader()->setDefaultSectionSize(kCellHeight);
  sgCalls->setEditTriggers(QAbstractItemView::NoEditTriggers);
  sgCalls->setSelectionMode(QAbstractItemView::SingleSelection);
  sgCalls->setEnabled(false);
  sgCalls->setItemDelegate(new CallCellDelegate(sgCalls));
  sgCalls->installEventFilter(this);
  // The scroll bar changes with nearly every key: it paints its own background
  // instead of having the window and the grid's frame behind it painted again.
  sgCalls->verticalScrollBar()->setAutoFillBackground(true);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(sgCalls);
  connect(sgCalls, &QTableWidget::cellDoubleClicked, this, [this] { TakeSelected(); });
  resize(4 * kCellWidth + 2, 10 * kCellHeight);
  UpdateCalls("", "", "");
}

void TMasterDatWin::LoadDatabase(const std::string& fileName) {
  std::string error;
  MasterCallDB1.LoadFromFile(fileName, error);  // a missing database just finds nothing
}

void TMasterDatWin::ApplyColors(const ProgramOptions& options) {
  colors_ = {options.ColorSettings[6], options.ColorSettings[7], options.ColorSettings[8], options.ColorSettings[9]};
  font_ = ToQFont(options.FontSettings[4]);
  UpdateCalls("%", "%", "%");
}

int TMasterDatWin::Columns() const { return std::max(1, (sgCalls->width() - 2) / sgCalls->columnWidth(0)); }

void TMasterDatWin::UpdateCalls(const std::string& Partial, const std::string& Band, const std::string& Mode) {
  if (const QColor base = ToQColor(colors_[0]); sgCalls->palette().color(QPalette::Base) != base) {
    QPalette pal = sgCalls->palette();
    pal.setColor(QPalette::Base, base);
    sgCalls->setPalette(pal);
  }
  if (Partial != "%") lastPartial_ = Partial;
  if (Band != "%") lastBand_ = Band;
  if (Mode != "%") lastMode_ = Mode;

  std::vector<std::string> found;
  if (MasterCallDB1.Search(lastPartial_)) found = MasterCallDB1.Results();
  std::sort(found.begin(), found.end());

  logMatches_.clear();
  std::vector<std::string> invalid;
  std::vector<std::string> shown;
  std::unordered_set<std::string_view> notValid;
  if (CpLength(lastPartial_) > 1) {
    if (LogCalls) {
      PartialLogCalls log = LogCalls(lastPartial_, lastBand_, lastMode_);
      logMatches_ = std::move(log.Calls);
      invalid = std::move(log.Invalid);
    }
    notValid.insert(invalid.begin(), invalid.end());
    shown = logMatches_;
    const std::unordered_set<std::string_view> inLog(logMatches_.begin(), logMatches_.end());
    for (std::string& call : found)
      if (!inLog.contains(call)) shown.push_back(std::move(call));
  }

  if (const QString title = QString("Calls (%1)").arg(shown.size()); windowTitle() != title) setWindowTitle(title);
  const int cols = columns_ = Columns();
  const int rows = std::max<int>(1, static_cast<int>((shown.size() + cols - 1) / cols));
  const bool reshaped = sgCalls->rowCount() != rows || sgCalls->columnCount() != cols;
  // The cells are kept and only what differs is set: a key changes the list
  // of thousands of calls, and each new cell costs more than a changed one.
  if (sgCalls->columnCount() != cols) {
    sgCalls->clearContents();
    sgCalls->setColumnCount(cols);
  }
  sgCalls->setRowCount(rows);
  QFont plain = font_, bold = font_;
  plain.setBold(false);
  bold.setBold(true);
  const QColor logColour = ToQColor(colors_[1]), badColour = ToQColor(colors_[2]), dbColour = ToQColor(colors_[3]);
  const std::size_t cells = static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols);
  // The cells are filled with the grid's model silent (each changed cell would
  // tell the view on its own); the changed cells in sight are painted afterwards.
  QWidget* view = sgCalls->viewport();
  const int firstInSight = std::max(0, sgCalls->rowAt(0));
  const int lastInSight = sgCalls->rowAt(view->height() - 1) < 0 ? rows - 1 : sgCalls->rowAt(view->height() - 1);
  QRegion repaint;
  const auto changed = [&](int row, int column) {
    if (row < firstInSight || row > lastInSight) return;
    repaint += QRect(sgCalls->columnViewportPosition(column), sgCalls->rowViewportPosition(row),
                     sgCalls->columnWidth(column), sgCalls->rowHeight(row));
  };
  {
    const QSignalBlocker silent(sgCalls->model());
    for (std::size_t n = 0; n < cells; ++n) {
      const int r = static_cast<int>(n) / cols, c = static_cast<int>(n) % cols;
      if (n >= shown.size()) {
        if (QTableWidgetItem* gone = sgCalls->takeItem(r, c)) {
          delete gone;
          changed(r, c);
        }
        continue;
      }
      const bool fromLog = n < logMatches_.size();
      const QString text = QString::fromStdString(shown[n]);
      const QFont& f = fromLog ? bold : plain;
      const QColor& colour = !fromLog ? dbColour : notValid.contains(shown[n]) ? badColour : logColour;
      QTableWidgetItem* item = sgCalls->item(r, c);
      if (!item) {
        item = new QTableWidgetItem(text);
        item->setFont(f);
        item->setForeground(colour);
        sgCalls->setItem(r, c, item);
        changed(r, c);
        continue;
      }
      if (item->text() != text) {
        item->setText(text);
        changed(r, c);
      }
      if (item->font() != f) {
        item->setFont(f);
        changed(r, c);
      }
      if (item->foreground().color() != colour) {
        item->setForeground(colour);
        changed(r, c);
      }
    }
  }
  // Rows or columns added or taken away: the grid lays itself out and paints all it shows.
  if (!reshaped && !repaint.isEmpty()) view->update(repaint);
}

std::vector<std::string> TMasterDatWin::ShownCalls() const {
  std::vector<std::string> calls;
  for (int r = 0; r < sgCalls->rowCount(); ++r)
    for (int c = 0; c < sgCalls->columnCount(); ++c)
      if (const QTableWidgetItem* item = sgCalls->item(r, c); item && !item->text().isEmpty())
        calls.push_back(item->text().toStdString());
  return calls;
}

void TMasterDatWin::TakeSelected() {
  const QTableWidgetItem* item = sgCalls->currentItem();
  if (item && !item->text().isEmpty() && OnTakeCall) OnTakeCall(item->text().toStdString());
}

bool TMasterDatWin::HandleKey(QKeyEvent* event) {
  const auto mods = event->modifiers();
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      TakeSelected();
      return true;
    case Qt::Key_Escape:
      if (OnEscape) OnEscape();
      return true;
    case Qt::Key_F4:
      return (mods & Qt::AltModifier) != 0;  // the window stays until its button closes it
    case Qt::Key_Up:
    case Qt::Key_Down:
      if (!(mods & Qt::ControlModifier)) return false;
      if (OnBandStep) OnBandStep(event->key() == Qt::Key_Up);
      return true;
    default:
      return false;
  }
}

void TMasterDatWin::keyPressEvent(QKeyEvent* event) {
  if (!HandleKey(event)) QWidget::keyPressEvent(event);
}

bool TMasterDatWin::eventFilter(QObject* watched, QEvent* event) {
  if (watched == sgCalls && event->type() == QEvent::KeyPress && HandleKey(static_cast<QKeyEvent*>(event)))
    return true;
  return QWidget::eventFilter(watched, event);
}

void TMasterDatWin::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (Columns() != columns_) UpdateCalls("%", "%", "%");
}

void TMasterDatWin::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() != QEvent::ActivationChange) return;
  if (isActiveWindow()) {
    sgCalls->setEnabled(true);
    sgCalls->setFocus();
    sgCalls->setCurrentCell(0, 0);
  } else {
    sgCalls->setEnabled(false);
  }
}

void TMasterDatWin::closeEvent(QCloseEvent* event) {
  QWidget::closeEvent(event);
  if (OnClosed) OnClosed();
}

}  // namespace quorva
