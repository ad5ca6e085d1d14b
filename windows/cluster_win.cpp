#include "windows/cluster_win.h"

#include <QAbstractTableModel>
#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QTabBar>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

#include "engine/clock.h"
#include "engine/numbers.h"
#include "windows/form_persist.h"
#include "windows/qt_convert.h"

namespace quorva {
namespace {

constexpr int kPlacement = kPlacePosition | kPlaceSize;
constexpr int kTimerMs = 30000;
// How often the window looks whether the table changed behind its back
// (telnet frames, the spot-update worker).
constexpr int kVersionPollMs = 500;
const char* const kTabs[] = {"  All  ", "160m", "80m", "40m", "30m", "20m", "17m",
                             "15m",     "12m",  "10m", "6m",  "2m"};
enum Column { kColFreq, kColMult, kColCall, kColLock, kColumnCount };

std::string ClockHhNn(TDateTime t) {
  const DateTimeParts p = DecodeDateTime(t);
  const auto two = [](int v) { return std::string(v < 10 ? "0" : "") + IntToStr(v); };
  return two(p.Hour) + two(p.Minute);
}

}  // namespace

// The shown spots; cells are drawn by the rules of ClusterSpots.
class SpotListModel : public QAbstractTableModel {
 public:
  explicit SpotListModel(ClusterWinContext& ctx, QObject* parent) : QAbstractTableModel(parent), ctx_(ctx) {}

  void SetRows(std::vector<SpotRecord> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
  }
  const std::vector<SpotRecord>& Rows() const { return rows_; }

  int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : int(rows_.size()); }
  int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : kColumnCount; }

  QVariant headerData(int section, Qt::Orientation o, int role) const override {
    if (o != Qt::Horizontal || role != Qt::DisplayRole) return {};
    static const char* const kTitles[] = {"FREQ", "M", "DX", "Lock"};
    return section >= 0 && section < kColumnCount ? QString::fromLatin1(kTitles[section]) : QVariant();
  }

  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid() || index.row() >= int(rows_.size())) return {};
    const TSpot& s = rows_[std::size_t(index.row())].Spot;
    const int col = index.column();
    if (role == Qt::DisplayRole) return ToQ(Text(s, col));
    if (role == Qt::CheckStateRole && col == kColLock) return s.lock ? Qt::Checked : Qt::Unchecked;
    if (role == Qt::TextAlignmentRole && col == kColMult) return int(Qt::AlignCenter);
    if (role == Qt::TextAlignmentRole && col == kColFreq) return int(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::FontRole && role != Qt::ForegroundRole) return {};
    // An empty cell is left alone.
    if (col == kColLock || Text(s, col).empty()) return {};
    const SpotLook look = Look(s, col);
    if (role == Qt::ForegroundRole) {
      if (look.Slot < 0 || look.Slot >= kColorCount) return {};
      return ToQColor(ctx_.Options.ColorSettings[std::size_t(look.Slot)]);
    }
    QFont font;
    font.setBold(look.Bold);
    font.setUnderline(look.Underline);
    font.setStrikeOut(look.StrikeOut);
    return font;
  }

 private:
  static std::string Text(const TSpot& s, int col) {
    switch (col) {
      case kColFreq: {
        std::string khz = FormatFixed(s.freq / 1000.0, 1);
        if (khz.size() < 8) khz.insert(0, 8 - khz.size(), ' ');
        return khz;
      }
      case kColMult:
        return s.mult;
      case kColCall:
        return s.dx;
      default:
        return {};
    }
  }
  SpotLook Look(const TSpot& s, int col) const {
    const SpotColumn column = col == kColFreq ? SpotColumn::Freq : col == kColMult ? SpotColumn::Mult : SpotColumn::Call;
    const SpotAges ages{ctx_.Options.HotSpotTime, ctx_.Options.NewSpotTime, ctx_.Options.SpotTime};
    return CellLook(s, column, UtcClock().NowUtc(), ages, ctx_.Host);
  }

  ClusterWinContext& ctx_;
  std::vector<SpotRecord> rows_;
};

TClusterWin::TClusterWin(ClusterWinContext ctx, QWidget* parent) : QWidget(parent, Qt::Tool), ctx_(ctx) {
  setObjectName(QStringLiteral("ClusterWin"));
  setWindowTitle(QStringLiteral("Cluster"));

  BandPages = new QTabBar(this);
  BandPages->setObjectName(QStringLiteral("BandPages"));
  for (const char* tab : kTabs) BandPages->addTab(QString::fromUtf8(tab));
  for (int i = 1; i < BandPages->count(); ++i) BandPages->setTabVisible(i, false);
  BandPages->setExpanding(false);

  model_ = new SpotListModel(ctx_, this);
  DBGridEh1 = new QTableView(this);
  DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
  DBGridEh1->setModel(model_);
  DBGridEh1->setSelectionBehavior(QAbstractItemView::SelectRows);
  DBGridEh1->setSelectionMode(QAbstractItemView::SingleSelection);
  DBGridEh1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  DBGridEh1->verticalHeader()->hide();
  DBGridEh1->verticalHeader()->setDefaultSectionSize(DBGridEh1->fontMetrics().height() + 4);
  DBGridEh1->setColumnHidden(kColLock, true);
  DBGridEh1->setColumnWidth(kColFreq, 70);
  DBGridEh1->setColumnWidth(kColMult, 20);
  DBGridEh1->horizontalHeader()->setStretchLastSection(true);
  DBGridEh1->setContextMenuPolicy(Qt::CustomContextMenu);
  DBGridEh1->installEventFilter(this);
  setFocusProxy(DBGridEh1);  // docked, the window gets the keyboard through its list

  popup_ = new QMenu(this);
  mntmLock = popup_->addAction(QStringLiteral("Lock this spot"));
  mntmLock->setObjectName(QStringLiteral("mntmLock"));
  mntmLock->setCheckable(true);
  // The click itself turns the check over; the record takes what it shows.
  connect(mntmLock, &QAction::triggered, this, [this](bool locked) { StoreLock(locked); });
  connect(DBGridEh1, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { popup_->popup(DBGridEh1->viewport()->mapToGlobal(at)); });
  connect(DBGridEh1, &QAbstractItemView::doubleClicked, this, [this] { lbSpotsDblClick(); });
  connect(DBGridEh1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this] { dsSpotBaseAfterScroll(); });
  connect(BandPages, &QTabBar::currentChanged, this, [this] { ShowListKeepingPlace(); });

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(BandPages);
  layout->addWidget(DBGridEh1);

  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  Timer1->setInterval(kTimerMs);
  connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
  Timer1->start();
  versionTimer_ = new QTimer(this);
  versionTimer_->setInterval(kVersionPollMs);
  connect(versionTimer_, &QTimer::timeout, this, [this] {
    if (ctx_.Spots.Table().Version() != shownVersion_) ShowListKeepingPlace();
  });
  versionTimer_->start();

  resize(200, 400);
  RestoreFormPlacement(ctx_.Ini, *this, kPlacement);
  ShowList(std::nullopt, 0);
}

TClusterWin::~TClusterWin() = default;

std::string TClusterWin::ActivePage() const {
  const int i = BandPages->currentIndex();
  return i <= 0 ? std::string() : FromQ(BandPages->tabText(i));
}

std::vector<SpotRecord> TClusterWin::ShownSpots() const { return model_->Rows(); }

std::optional<SpotRecord> TClusterWin::CurrentSpot() const {
  const QModelIndex at = DBGridEh1->currentIndex();
  if (!at.isValid() || at.row() >= int(model_->Rows().size())) return std::nullopt;
  return model_->Rows()[std::size_t(at.row())];
}

void TClusterWin::ShowList(std::optional<SpotKey> key, int32_t freq) {
  SpotTable& table = ctx_.Spots.Table();
  shownVersion_ = table.Version();
  ClusterFilter f;
  f.SpotLifeTime = ctx_.Options.SpotLifeTime;
  f.HideDupes = ctx_.Options.Properties.HideDupes;
  f.Page = ActivePage();
  const TDateTime now = UtcClock().NowUtc();
  // The log check of the filter runs outside the table's lock.
  std::vector<SpotRecord> shown;
  for (SpotRecord& r : table.List(SpotOrder::FreqAsc))
    if (SpotShown(r.Spot, now, f, ctx_.BandPlan, ctx_.Host)) shown.push_back(std::move(r));

  int row = -1;
  for (std::size_t i = 0; key && i < shown.size(); ++i)
    if (shown[i].Key == *key) row = int(i);
  for (std::size_t i = 0; row < 0 && i < shown.size(); ++i)
    if (shown[i].Spot.freq >= freq) row = int(i);
  if (row < 0 && !shown.empty()) row = int(shown.size()) - 1;

  const QSignalBlocker block(DBGridEh1->selectionModel());
  model_->SetRows(std::move(shown));
  if (row >= 0) DBGridEh1->setCurrentIndex(model_->index(row, kColCall));
  dsSpotBaseAfterScroll();
  if (OnListShown) OnListShown();
}

void TClusterWin::ShowListKeepingPlace() {
  const std::optional<SpotRecord> at = CurrentSpot();
  ShowList(at ? std::optional<SpotKey>(at->Key) : std::nullopt, at ? at->Spot.freq : 0);
}

void TClusterWin::AddSpot(const std::string& line, bool resend) {
  ctx_.Spots.AddSpot(line, resend);
  ShowListKeepingPlace();
}

void TClusterWin::AddShDX(const std::string& line, bool resend) {
  ctx_.Spots.AddShDX(line, resend);
  ShowListKeepingPlace();
}

bool TClusterWin::IsDupe(const std::string& call, int32_t hz) const {
  return ctx_.Spots.IsDupe(call, hz).has_value();
}

void TClusterWin::AddCQSpot() {
  const std::optional<int32_t> hz = RigFreq ? RigFreq() : std::nullopt;
  if (!hz) return;
  if (CQFreq && *hz == CQFreq()) return;
  AddSpot(FormatSpotLine(kCQMarkerCall, ClockHhNn(UtcClock().NowUtc()), "CQ", double(*hz)), true);
}

void TClusterWin::UpdateMultStatus() {
  ctx_.Spots.UpdateMultStatus();
  ShowListKeepingPlace();
}

void TClusterWin::UpdateList() {
  UpdateMultStatus();
  if (ctx_.Host.UseBandMaster() && RefreshBandMap) RefreshBandMap();
}

void TClusterWin::AddTabs(const std::vector<std::string>& bands) {
  for (int i = 1; i < BandPages->count(); ++i) {
    bool shown = false;
    for (const std::string& b : bands) shown |= FromQ(BandPages->tabText(i)) == b;
    BandPages->setTabVisible(i, shown);
  }
  if (!BandPages->isTabVisible(BandPages->currentIndex())) BandPages->setCurrentIndex(0);
}

void TClusterWin::SelectPage(const std::string& band) {
  int found = -1;
  for (int i = 0; i < BandPages->count(); ++i)
    if (FromQ(BandPages->tabText(i)) == band && BandPages->isTabVisible(i)) found = i;
  if (found >= 0) BandPages->setCurrentIndex(found);
}

bool TClusterWin::StepSpot(bool forward) {
  const int rows = int(model_->Rows().size());
  if (rows == 0) return false;
  const QModelIndex at = DBGridEh1->currentIndex();
  const int row = at.isValid() ? at.row() + (forward ? 1 : -1) : (forward ? 0 : rows - 1);
  if (row < 0 || row >= rows) return false;
  DBGridEh1->setCurrentIndex(model_->index(row, kColCall));
  return true;
}

void TClusterWin::lbSpotsDblClick() {
  const std::optional<SpotRecord> at = CurrentSpot();
  if (!at) return;
  const TContest* contest = ctx_.Contest ? ctx_.Contest() : nullptr;
  SpotTarget target;
  if (contest)
    target = TakeSpotTarget(ctx_.BandPlan, *contest, at->Spot.freq);
  else
    target.Band = BandOfFreq(ctx_.BandPlan, at->Spot.freq);
  if (OnTakeSpot) OnTakeSpot(at->Spot, target);
}

void TClusterWin::Timer1Timer() {
  // Spots past their life leave the table, not only the list: over a weekend
  // the team's spots would otherwise pile up.
  ctx_.Spots.DeleteExpired(ctx_.Options.SpotLifeTime);
  ShowListKeepingPlace();
}

void TClusterWin::dsSpotBaseAfterScroll() {
  const std::optional<SpotRecord> at = CurrentSpot();
  mntmLock->setChecked(at && at->Spot.lock);
}

void TClusterWin::mntmLockClick() { mntmLock->trigger(); }

void TClusterWin::StoreLock(bool locked) {
  const std::optional<SpotRecord> at = CurrentSpot();
  if (!at) return;
  ctx_.Spots.Table().SetLock(at->Key, locked);
  ShowListKeepingPlace();
}

bool TClusterWin::StoreSettings() { return !isWindow() || StoreFormPlacement(ctx_.Ini, *this, kPlacement); }

void TClusterWin::RestoreSettings() { RestoreFormPlacement(ctx_.Ini, *this, kPlacement); }

bool TClusterWin::eventFilter(QObject* watched, QEvent* event) {
  if (watched == DBGridEh1 && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // The numeric pad's Enter always comes with the keypad modifier.
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
        (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
      lbSpotsDblClick();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void TClusterWin::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    if (OnEscape) OnEscape();
    return;
  }
  // The tool window stays until its button is raised.
  if (event->key() == Qt::Key_F4 && (event->modifiers() & Qt::AltModifier)) return;
  QWidget::keyPressEvent(event);
}

void TClusterWin::closeEvent(QCloseEvent* event) {
  StoreSettings();
  QWidget::closeEvent(event);
  if (OnClosed) OnClosed();
}

}  // namespace quorva
