/*
 * Shows the current contest's multipliers in up to three captioned grids inside a splitter, under
 * a worked-count label and band and mode boxes. FillMultGrids reads each multiplier list and marks
 * every entry worked or missing for the chosen band and mode, then writes the per-kind counts into
 * the captions and their sum into the label. The number of columns in a grid depends on its width
 * and on CellWidth, and FitColumns recomputes it on each resize through the event filter. The
 * filling_ flag stops the box signals from refilling the grids while SetupLists reloads the boxes.
 * KeepPanels reads the splitter widths from an ini file, and they are written back whenever the
 * program hides the window.
 */
#include "windows/mults_win.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "engine/file_util.h"
#include "windows/log_grid_support.h"
#include "desk/log_views.h"
#include "windows/qt_convert.h"

namespace quorva {
namespace {

// Default cell width, and the smallest width CellWidth returns.
constexpr int kCellWidth = 45;
// FitColumns divides by cell + 46 - 45, so each column takes its cell width plus one pixel. For
// example, a grid 300 wide with 45-pixel cells gets (300 - 15) / 46 = 6 columns.
constexpr int kColumnPitch = 46;
constexpr int kGridMargin = 15;
// Checked by the static_assert in FillMultGrids, where the mode slot is 0, 1 or 2.
constexpr int kModeSlots = 3;
constexpr int kCellPadding = 8;

QString Q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

TMultsWin::TMultsWin(const ContestSession& contest, LogWindowsHost& host, QWidget* parent)
    : QWidget(parent), contest_(contest), host_(host) {
  setObjectName("MultsWin");
  setWindowFlag(Qt::Window);
  setWindowTitle("Multipliers list");
  // Until ApplyColors is called, the window uses the default colours 16 to 19 and the default
  // third font.
  const ProgramOptions defaults = DefaultOptions();
  colors_ = {defaults.ColorSettings[16], defaults.ColorSettings[17], defaults.ColorSettings[18],
             defaults.ColorSettings[19]};
  font_ = ToQFont(defaults.FontSettings[2]);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* top = new QHBoxLayout;
  layout->addLayout(top);
  lblWkd = new QLabel("Wkd mults: 0", this);
  lblWkd->setObjectName("lblWkd");
  cbBands = new QComboBox(this);
  cbBands->setObjectName("cbBands");
  cbModes = new QComboBox(this);
  cbModes->setObjectName("cbModes");
  top->addWidget(lblWkd, 1);
  top->addWidget(cbBands);
  top->addWidget(cbModes);

  splitter_ = new QSplitter(Qt::Horizontal, this);
  layout->addWidget(splitter_, 1);
  // All three panels are built whatever the contest. The second and third stay hidden until LayOut
  // asks for them. Their names, Panel2 to Panel4, are the ini keys used by RestorePanels and
  // StorePanels.
  for (int k = 0; k < 3; ++k) {
    auto* panel = new QWidget(splitter_);
    panel->setObjectName(QString("Panel%1").arg(k + 2));
    auto* v = new QVBoxLayout(panel);
    v->setContentsMargins(0, 0, 0, 0);
    auto* caption = new QLabel("No mult", panel);
    caption->setObjectName(QString("MultPanel%1").arg(k + 1));
    caption->setAlignment(Qt::AlignCenter);
    auto* grid = new QTableWidget(panel);
    grid->setObjectName(QString("sgMults%1").arg(k + 1));
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setDefaultSectionSize(kCellWidth);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionMode(QAbstractItemView::NoSelection);
    grid->setFocusPolicy(Qt::NoFocus);
    grid->setColumnCount(1);
    // The filter receives each grid's resize, so the columns are refitted to the new width.
    grid->installEventFilter(this);
    v->addWidget(caption);
    v->addWidget(grid, 1);
    splitter_->addWidget(panel);
    Panels[static_cast<std::size_t>(k)] = panel;
    MultPanels[static_cast<std::size_t>(k)] = caption;
    Grids[static_cast<std::size_t>(k)] = grid;
  }
  // Only the first panel takes the splitter's extra width.
  splitter_->setStretchFactor(0, 1);
  Panels[1]->hide();
  Panels[2]->hide();

  // Each change of either box refills the grids. While SetupLists runs, filling_ makes
  // FillMultGrids return at once.
  connect(cbBands, &QComboBox::currentIndexChanged, this, [this] { FillMultGrids(); });
  connect(cbModes, &QComboBox::currentIndexChanged, this, [this] { FillMultGrids(); });
  resize(520, 300);
}

TMultsWin::~TMultsWin() = default;

void TMultsWin::LayOut(const ContestLayout& layout) {
  Panels[1]->setVisible(layout.MultPanels >= 2);
  Panels[2]->setVisible(layout.MultPanels >= 3);
}

void TMultsWin::SetupLists(const std::vector<std::string>& Bands, const std::vector<std::string>& Modes, int BandIndex,
                           int ModeIndex) {
  // Clearing and adding items fire currentIndexChanged. Without this flag, every one of those
  // signals would refill the grids against half-loaded boxes.
  filling_ = true;
  cbBands->clear();
  for (const std::string& b : Bands) cbBands->addItem(Q(b));
  cbModes->clear();
  for (const std::string& m : Modes) cbModes->addItem(Q(m));
  // An index below 0 or past the list selects the first item.
  cbBands->setCurrentIndex(BandIndex >= 0 && BandIndex < cbBands->count() ? BandIndex : 0);
  cbModes->setCurrentIndex(ModeIndex >= 0 && ModeIndex < cbModes->count() ? ModeIndex : 0);
  filling_ = false;
  // The columns are fitted first, because FillMultGrids lays the entries out by each grid's
  // current column count.
  for (int k = 0; k < 3; ++k) FitColumns(k);
  FillMultGrids();
  show();
}

void TMultsWin::SelectBoxes(int bandIndex, int modeIndex) {
  // The box signals refill the grids when an index changed.
  if (bandIndex >= 0 && bandIndex < cbBands->count()) cbBands->setCurrentIndex(bandIndex);
  if (modeIndex >= 0 && modeIndex < cbModes->count()) cbModes->setCurrentIndex(modeIndex);
}

void TMultsWin::UpdateMults() { FillMultGrids(); }

void TMultsWin::ApplyColors(const ProgramOptions& options) {
  colors_ = {options.ColorSettings[16], options.ColorSettings[17], options.ColorSettings[18],
             options.ColorSettings[19]};
  font_ = ToQFont(options.FontSettings[2]);
  for (QTableWidget* g : Grids) {
    QPalette p = g->palette();
    // The grid's empty area takes the not-worked background, colours_[1].
    p.setColor(QPalette::Base, ToQColor(colors_[1]));
    g->setPalette(p);
  }
  FillMultGrids();
}

int TMultsWin::CellWidth(int kind) const {
  // 45 pixels, wider when a name of the kind would not fit (in bold, as the missing ones are drawn).
  const TContest* contest = contest_.CurrentContest.get();
  // kind is 0-based. A kind at or beyond the contest's multiplier count, clamped to 0..3, keeps 45
  // pixels, and so does a missing contest.
  if (!contest || kind >= std::clamp(contest->MultCount, 0, 3)) return kCellWidth;
  QFont bold = font_;
  bold.setBold(true);
  const QFontMetrics fm(bold);
  int width = kCellWidth;
  for (const TMultData& m : contest_.Scoring.Mults(kind + 1))
    width = std::max(width, fm.horizontalAdvance(Q(m.Name)) + kCellPadding);
  return width;
}

void TMultsWin::FitColumns(int kind) {
  QTableWidget* g = Grids[static_cast<std::size_t>(kind)];
  const int cell = CellWidth(kind);
  QHeaderView* header = g->horizontalHeader();
  // Column widths are reset only when the cell width changed.
  if (header->defaultSectionSize() != cell) {
    header->setDefaultSectionSize(cell);
    for (int c = 0; c < g->columnCount(); ++c) g->setColumnWidth(c, cell);
  }
  // At least one column. With 68-pixel cells in a 300-wide grid: (300 - 15) / 69 = 4 columns.
  const int cols = std::max(1, (g->width() - kGridMargin) / (cell + kColumnPitch - kCellWidth));
  if (g->columnCount() != cols) g->setColumnCount(cols);
}

void TMultsWin::FillMultGrids() {
  if (filling_) return;
  const TContest* contest = contest_.CurrentContest.get();
  // Clamped to three, since there are only three grids.
  const int kinds = contest ? std::clamp(contest->MultCount, 0, 3) : 0;
  // Kind k takes its caption from line k of MultNames.
  const std::vector<std::string> names = SplitLines(contest_.Scoring.MultNames);
  const int band = cbBands->currentIndex();
  // Only bands 0 to 7 have a bit in the low byte of the mask.
  const uint16_t bit = band >= 0 && band < 8 ? static_cast<uint16_t>(1u << band) : 0;
  const int modeIndex = cbModes->currentIndex();
  // Modes 1 and 2 use their own slot. Every other index, including -1 for an empty box, uses slot
  // 0.
  const std::size_t slot = modeIndex == 1 || modeIndex == 2 ? static_cast<std::size_t>(modeIndex) : 0;
  static_assert(kModeSlots == 3);

  int total = 0;
  for (int k = 1; k <= kinds; ++k) {
    const TMultArray& list = contest_.Scoring.Mults(k);
    // Names wider than the cells widen the columns, and fewer fit.
    if (Grids[static_cast<std::size_t>(k - 1)]->horizontalHeader()->defaultSectionSize() != CellWidth(k - 1))
      FitColumns(k - 1);
    QTableWidget* g = Grids[static_cast<std::size_t>(k - 1)];
    const int cols = std::max(1, g->columnCount());
    const int n = static_cast<int>(list.size());
    // Rounds up. For example, 10 multipliers in 4 columns give 3 rows, and the last 2 cells stay
    // blank.
    const int rows = std::max(1, (n + cols - 1) / cols);
    g->setRowCount(rows);
    g->setFont(font_);
    int worked = 0;
    // Every cell is rewritten, including trailing blanks, so items left over from a longer earlier
    // list are cleared to a space.
    for (int i = 0; i < rows * cols; ++i) {
      const bool entry = i < n;
      // Worked when the slot's band mask has the band's bit in its low byte. For example, band 2
      // tests 0x04. With a band outside 0..7 the bit is 0, so nothing counts as worked.
      const bool wkd = entry && (list[static_cast<std::size_t>(i)].Bands[slot] & 0xFF & bit) != 0;
      QTableWidgetItem* it = g->item(i / cols, i % cols);
      // Items are created once and reused by later fills.
      if (!it) {
        it = new QTableWidgetItem;
        it->setTextAlignment(Qt::AlignCenter);
        g->setItem(i / cols, i % cols, it);
      }
      it->setText(entry ? Q(list[static_cast<std::size_t>(i)].Name) : QStringLiteral(" "));
      QFont f = font_;
      // Missing entries are bold, worked ones plain.
      f.setBold(!wkd);
      it->setFont(f);
      it->setForeground(ToQColor(wkd ? colors_[2] : colors_[0]));
      it->setBackground(ToQColor(wkd ? colors_[3] : colors_[1]));
      // The worked flag is also stored in the item's user role.
      it->setData(Qt::UserRole, wkd);
      if (wkd) ++worked;
    }
    total += worked;
    QLabel* caption = MultPanels[static_cast<std::size_t>(k - 1)];
    // When MultNames has no line for this kind, the caption reads "No mult".
    caption->setText(static_cast<std::size_t>(k) <= names.size()
                         ? Q(names[static_cast<std::size_t>(k - 1)]) + " - " + QString::number(worked)
                         : QStringLiteral("No mult"));
  }
  lblWkd->setText("Wkd mults: " + QString::number(total));
}

bool TMultsWin::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Resize)
    for (int k = 0; k < 3; ++k)
      if (watched == Grids[static_cast<std::size_t>(k)]) {
        const int before = Grids[static_cast<std::size_t>(k)]->columnCount();
        FitColumns(k);
        if (Grids[static_cast<std::size_t>(k)]->columnCount() != before) FillMultGrids();
      }
  return QWidget::eventFilter(watched, event);
}

void TMultsWin::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // When the window stops being active and the callback is set, the band box goes back to the
  // entry window's band. Its index signal then refills the grids.
  if (event->type() == QEvent::ActivationChange && !isActiveWindow() && EntryBandIndex) {
    const int i = EntryBandIndex();
    cbBands->setCurrentIndex(i >= 0 && i < cbBands->count() ? i : 0);
  }
}

void TMultsWin::keyPressEvent(QKeyEvent* event) {
  // Keys the log windows share are handled first. Other keys go to QWidget.
  if (HandleLogWindowKey(*event, host_)) return;
  QWidget::keyPressEvent(event);
}

void TMultsWin::KeepPanels(IniFile& ini) {
  // Only the pointer is kept, so the ini object must outlive every later hide of this window.
  panelsIni_ = &ini;
  RestorePanels(ini);
}

void TMultsWin::RestorePanels(const IniFile& ini) {
  // Section "MultsWin". The keys are the panel names, for example "Panel2.Width".
  const std::string section = objectName().toStdString();
  QList<int> widths = splitter_->sizes();
  bool any = false;
  for (int k = 0; k < static_cast<int>(Panels.size()) && k < widths.size(); ++k) {
    const std::string key = Panels[static_cast<std::size_t>(k)]->objectName().toStdString() + ".Width";
    const int32_t width = ini.ReadInteger(section, key, 0);
    // A missing width or one outside 1..20000 keeps the splitter's current size for that panel.
    if (width <= 0 || width > 20000) continue;
    widths[k] = width;
    any = true;
  }
  // The splitter is changed only when at least one width was read.
  if (any) splitter_->setSizes(widths);
}

bool TMultsWin::StorePanels(IniFile& ini) const {
  const std::string section = objectName().toStdString();
  const QList<int> widths = splitter_->sizes();
  IniFile::Batch batch(ini);  // one save for every panel
  bool ok = true;
  // A panel the contest does not use has no width of its own to keep.
  for (int k = 0; k < static_cast<int>(Panels.size()) && k < widths.size(); ++k) {
    const QWidget* panel = Panels[static_cast<std::size_t>(k)];
    if (panel->isHidden() || widths[k] <= 0) continue;
    const std::string name = panel->objectName().toStdString();
    // Each write runs before ok is tested, so every key is written even after a failure, and the
    // result reports any failure.
    ok = ini.WriteInteger(section, name + ".Left", panel->x()) && ok;
    ok = ini.WriteInteger(section, name + ".Width", widths[k]) && ok;
  }
  return batch.End() && ok;
}

void TMultsWin::hideEvent(QHideEvent* event) {
  // A spontaneous hide, one that comes from outside the application such as a minimise, does not
  // store the widths. Only hides started by the program do.
  if (panelsIni_ && !event->spontaneous()) StorePanels(*panelsIni_);
  QWidget::hideEvent(event);
}

void TMultsWin::closeEvent(QCloseEvent* event) {
  QWidget::closeEvent(event);
  // The callback runs after the base class has handled the close.
  if (OnClosed) OnClosed();
}

}  // namespace quorva
