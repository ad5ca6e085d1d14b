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
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <set>
#include <tuple>
#include <unordered_map>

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
// More rows than this to change at once, and the list is shown whole.
constexpr std::size_t kMostRowChanges = 64;
const char* const kTabs[] = {"  All  ", "160m", "80m", "40m", "30m", "20m", "17m",
                             "15m",     "12m",  "10m", "6m",  "2m"};
enum Column { kColFreq, kColMult, kColCall, kColLock, kColumnCount };

std::string ClockHhNn(TDateTime t) {
  const DateTimeParts p = DecodeDateTime(t);
  const auto two = [](int v) { return std::string(v < 10 ? "0" : "") + IntToStr(v); };
  return two(p.Hour) + two(p.Minute);
}

}  // namespace

// The shown spots in the order of the table by frequency (frequency, then
// key); cells are drawn by the rules of ClusterSpots. Rows are held by
// pointer so that a spot arriving among thousands moves pointers only.
class SpotListModel : public QAbstractTableModel {
 public:
  explicit SpotListModel(ClusterWinContext& ctx, QObject* parent) : QAbstractTableModel(parent), ctx_(ctx) {}

  void SetRows(std::vector<SpotRecord> rows) {
    beginResetModel();
    rows_.clear();
    freqOf_.clear();
    aging_.clear();
    rows_.reserve(rows.size());
    for (SpotRecord& r : rows) {
      Index(r);
      rows_.push_back(std::make_unique<SpotRecord>(std::move(r)));
    }
    endResetModel();
  }
  // Whether rows are the records shown, in the same order.
  bool Shows(const std::vector<SpotRecord>& rows) const {
    if (rows.size() != rows_.size()) return false;
    for (std::size_t i = 0; i < rows.size(); ++i)
      if (rows[i].Key != rows_[i]->Key || !(rows[i].Spot == rows_[i]->Spot)) return false;
    return true;
  }
  std::vector<SpotRecord> Rows() const {
    std::vector<SpotRecord> out;
    out.reserve(rows_.size());
    for (const auto& r : rows_) out.push_back(*r);
    return out;
  }
  int Size() const { return int(rows_.size()); }
  const SpotRecord& At(int row) const { return *rows_[std::size_t(row)]; }

  // The row of the record of key; -1 when it is not shown.
  int RowOf(SpotKey key) const {
    const auto f = freqOf_.find(key);
    if (f == freqOf_.end()) return -1;
    const int at = Place(f->second, key);
    return at < Size() && rows_[std::size_t(at)]->Key == key ? at : -1;
  }
  // Where a record of freq and key stands or would stand.
  int Place(int32_t freq, SpotKey key) const {
    const auto before = [](const auto& r, const std::pair<int32_t, SpotKey>& k) {
      return std::pair(r->Spot.freq, r->Key) < k;
    };
    const auto it = std::lower_bound(rows_.begin(), rows_.end(), std::pair(freq, key), before);
    return int(it - rows_.begin());
  }

  // The record of key as it is now: shown (spot given) or not. Its row
  // changes in place, moves, comes or goes.
  void Put(SpotKey key, const std::optional<TSpot>& spot) {
    const int row = RowOf(key);
    if (row >= 0 && spot && spot->freq == rows_[std::size_t(row)]->Spot.freq) {
      SpotRecord& r = *rows_[std::size_t(row)];
      Unindex(r);
      r.Spot = *spot;
      Index(r);
      emit dataChanged(index(row, 0), index(row, kColumnCount - 1));
      return;
    }
    if (row >= 0) {
      beginRemoveRows({}, row, row);
      Unindex(*rows_[std::size_t(row)]);
      rows_.erase(rows_.begin() + row);
      endRemoveRows();
    }
    if (!spot) return;
    const int at = Place(spot->freq, key);
    beginInsertRows({}, at, at);
    auto r = std::make_unique<SpotRecord>(SpotRecord{key, *spot});
    Index(*r);
    rows_.insert(rows_.begin() + at, std::move(r));
    endInsertRows();
  }

  // The keys of the shown spots past the spot life at now, at most limit of them.
  std::vector<SpotKey> Aged(TDateTime now, int32_t spotLifeSeconds, std::size_t limit) const {
    std::vector<SpotKey> out;
    for (auto it = aging_.begin(); it != aging_.end() && out.size() < limit;) {
      const auto& [clock, ms, key] = *it;
      if (ReceptionExpired(SpotReception{clock, ms}, now, spotLifeSeconds)) {
        out.push_back(key);
        ++it;
      } else {  // the rest of this clock is younger
        it = aging_.lower_bound({clock + 1, std::numeric_limits<int64_t>::min(), 0});
      }
    }
    return out;
  }

  int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : int(rows_.size()); }
  int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : kColumnCount; }

  QVariant headerData(int section, Qt::Orientation o, int role) const override {
    if (o != Qt::Horizontal || role != Qt::DisplayRole) return {};
    static const char* const kTitles[] = {"FREQ", "M", "DX", "Lock"};
    return section >= 0 && section < kColumnCount ? QString::fromLatin1(kTitles[section]) : QVariant();
  }

  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid() || index.row() >= int(rows_.size())) return {};
    const TSpot& s = rows_[std::size_t(index.row())]->Spot;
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

  void Index(const SpotRecord& r) {
    freqOf_[r.Key] = r.Spot.freq;
    if (const std::optional<SpotReception> at = ExpiringReception(r.Spot)) aging_.emplace(at->Clock, at->Ms, r.Key);
  }
  void Unindex(const SpotRecord& r) {
    freqOf_.erase(r.Key);
    if (const std::optional<SpotReception> at = ExpiringReception(r.Spot)) aging_.erase({at->Clock, at->Ms, r.Key});
  }

  ClusterWinContext& ctx_;
  std::vector<std::unique_ptr<SpotRecord>> rows_;
  std::unordered_map<SpotKey, int32_t> freqOf_;  // frequency of each shown record, to find its row
  // The shown spots that can expire by reception (SpotReception), so that
  // those past the spot life are found without a look at every row.
  std::set<std::tuple<std::size_t, int64_t, SpotKey>> aging_;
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
  if (!at.isValid() || at.row() >= model_->Size()) return std::nullopt;
  return model_->At(at.row());
}

ClusterFilter TClusterWin::Filter() const {
  ClusterFilter f;
  f.SpotLifeTime = ctx_.Options.SpotLifeTime;
  f.HideDupes = ctx_.Options.Properties.HideDupes;
  f.Page = ActivePage();
  return f;
}

std::size_t TClusterWin::LogSizeJudged(const ClusterFilter& f) const { return f.HideDupes ? ctx_.Host.LogSize() : 0; }

void TClusterWin::ShowList(std::optional<SpotKey> key, int32_t freq) {
  SpotTable& table = ctx_.Spots.Table();
  shownVersion_ = table.Version();
  shownFilter_ = Filter();
  shownLogSize_ = LogSizeJudged(shownFilter_);
  const TDateTime now = UtcClock().NowUtc();
  // The log check of the filter runs outside the table's lock.
  std::vector<SpotRecord> shown = table.List(SpotOrder::FreqAsc);
  std::erase_if(shown, [&](const SpotRecord& r) {
    return !SpotShown(r.Spot, now, shownFilter_, ctx_.BandPlan, ctx_.Host);
  });

  const QSignalBlocker block(DBGridEh1->selectionModel());
  // The whole showing every half minute mostly finds the list as the changes
  // left it: thousands of rows are then not built again, only drawn in the
  // colours of their age.
  if (model_->Shows(shown))
    DBGridEh1->viewport()->update();
  else
    model_->SetRows(std::move(shown));
  Select(key, freq);
}

bool TClusterWin::FollowTable() {
  const ClusterFilter f = Filter();
  if (!(f == shownFilter_) || LogSizeJudged(f) != shownLogSize_) return false;
  SpotTable& table = ctx_.Spots.Table();
  std::optional<SpotTable::Changes> changes = table.ChangedSince(shownVersion_);
  if (!changes) return false;
  std::vector<SpotKey>& keys = changes->Keys;
  std::sort(keys.begin(), keys.end());
  keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
  if (keys.size() > kMostRowChanges) return false;
  // Rows whose spots passed the spot life since the list was shown.
  const TDateTime now = UtcClock().NowUtc();
  const std::vector<SpotKey> aged = model_->Aged(now, f.SpotLifeTime, kMostRowChanges + 1 - keys.size());
  if (keys.size() + aged.size() > kMostRowChanges) return false;

  shownVersion_ = changes->Version;
  for (SpotKey key : aged) model_->Put(key, std::nullopt);
  // The log check of the filter runs outside the table's lock.
  for (SpotKey key : keys) {
    std::optional<TSpot> spot = table.Get(key);
    if (spot && !SpotShown(*spot, now, f, ctx_.BandPlan, ctx_.Host)) spot.reset();
    model_->Put(key, spot);
  }
  // The colours go by age: the rows in sight are drawn again, as after a whole showing.
  DBGridEh1->viewport()->update();
  return true;
}

void TClusterWin::Select(std::optional<SpotKey> key, int32_t freq) {
  int row = key ? model_->RowOf(*key) : -1;
  if (row < 0) row = model_->Place(freq, 0);  // the first spot at or above freq
  if (row >= model_->Size()) row = model_->Size() - 1;
  if (row >= 0) DBGridEh1->setCurrentIndex(model_->index(row, kColCall));
  dsSpotBaseAfterScroll();
  if (OnListShown) OnListShown();
}

void TClusterWin::ShowListKeepingPlace(bool whole) {
  const std::optional<SpotRecord> at = CurrentSpot();
  const std::optional<SpotKey> key = at ? std::optional<SpotKey>(at->Key) : std::nullopt;
  const int32_t freq = at ? at->Spot.freq : 0;
  if (whole) return ShowList(key, freq);
  const QSignalBlocker block(DBGridEh1->selectionModel());
  if (!FollowTable()) return ShowList(key, freq);
  Select(key, freq);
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
  const int rows = model_->Size();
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
  // Shown whole now and then: the log check of every spot is made afresh.
  ShowListKeepingPlace(true);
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
