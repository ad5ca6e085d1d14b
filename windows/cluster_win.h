#pragma once
// "Cluster": the spot table as a list ordered by frequency, one tab per band
// of the contest. Spots too old, or worked already when the options say so,
// are not shown; the call is coloured by its age and status. A double click
// or Enter takes the spot into the entry window and tunes the rig. It is also
// where spot lines of the team, the entry windows and the telnet connection
// become records (through ClusterSpots).
#include <QWidget>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/band_mode.h"
#include "engine/ini_file.h"
#include "engine/options.h"
#include "net/cluster_spots.h"

class QAction;
class QMenu;
class QTabBar;
class QTableView;
class QTimer;

namespace quorva {

class TContest;
class SpotListModel;

struct ClusterWinContext {
  ClusterSpots& Spots;
  ClusterSpotHost& Host;
  const ProgramOptions& Options;
  const TBandPlan& BandPlan;
  // The selected contest; null before the first selection.
  std::function<const TContest*()> Contest;
  IniFile& Ini;  // "quorva.ini": position and size
};

class TClusterWin : public QWidget {
  Q_OBJECT
 public:
  explicit TClusterWin(ClusterWinContext ctx, QWidget* parent = nullptr);
  ~TClusterWin() override;

  // Spot lines; see ClusterSpots. The list follows at once.
  void AddSpot(const std::string& line, bool resend);
  void AddShDX(const std::string& line, bool resend);
  bool IsDupe(const std::string& call, int32_t hz) const;
  // The own-CQ marker at the rig's frequency, unless the rig is still where
  // the last CQ was made.
  void AddCQSpot();
  // New-multiplier marks cleared where stale, the list shown again, the band
  // map refreshed.
  void UpdateList();
  void UpdateMultStatus();
  // The band tabs of the contest; every other tab but "  All  " is hidden.
  void AddTabs(const std::vector<std::string>& bands);
  // Every tab captioned band becomes the active one (the last wins).
  void SelectPage(const std::string& band);
  // Takes the selected spot (double click, Enter, the next-spot command).
  void lbSpotsDblClick();
  // Moves the selection one shown spot forward or back; false at either end.
  bool StepSpot(bool forward);
  // Expired spots leave the table and the list is shown again, the selection kept.
  void Timer1Timer();
  void mntmLockClick();

  // The selected spot and what the list shows, in order.
  std::optional<SpotRecord> CurrentSpot() const;
  std::vector<SpotRecord> ShownSpots() const;
  // Band name of the active tab; empty for "  All  ".
  std::string ActivePage() const;

  // Position and size of its own window; nothing is stored while it is docked.
  bool StoreSettings();
  void RestoreSettings();

  // Taking a spot: the record and where the rig goes. The caller puts it into
  // the entry window and tunes the rig.
  std::function<void(const TSpot& spot, const SpotTarget& target)> OnTakeSpot;
  // The rig's frequency and the last CQ frequency, for the marker.
  std::function<std::optional<int32_t>()> RigFreq;
  std::function<int32_t()> CQFreq;
  // The band map is refreshed (only with "Use BandMaster").
  std::function<void()> RefreshBandMap;
  // Esc: the entry window takes the focus. Closed: the main window's button rises.
  std::function<void()> OnEscape;
  std::function<void()> OnClosed;
  // The list was shown again: spots came, changed or aged out of it.
  std::function<void()> OnListShown;

  QTabBar* BandPages = nullptr;
  QTableView* DBGridEh1 = nullptr;
  QAction* mntmLock = nullptr;
  QTimer* Timer1 = nullptr;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Shows the whole table again, the selection as Select puts it.
  void ShowList(std::optional<SpotKey> key, int32_t freq);
  // Brings the shown list up to the table by the records changed since it
  // was last shown and the rows that aged out of it meanwhile, so that a
  // spot arriving costs the same with 50 spots or 5,000. False, the list
  // untouched, when it must be shown whole instead: the tab or the filter's
  // options changed, the log grew or shrank under "Do not show dupes", or
  // too much changed at once.
  bool FollowTable();
  // The selection stays on the record of key when it is still shown, else
  // goes to the first spot at or above freq, else the last.
  void Select(std::optional<SpotKey> key, int32_t freq);
  // The list follows the table (whole: read it again all through), the
  // selection kept.
  void ShowListKeepingPlace(bool whole = false);
  ClusterFilter Filter() const;
  // The log's size as far as the filter reads the log.
  std::size_t LogSizeJudged(const ClusterFilter& f) const;
  void dsSpotBaseAfterScroll();
  void StoreLock(bool locked);

  ClusterWinContext ctx_;
  SpotListModel* model_ = nullptr;
  QMenu* popup_ = nullptr;
  QTimer* versionTimer_ = nullptr;
  // What the shown list was last judged by.
  uint64_t shownVersion_ = 0;
  ClusterFilter shownFilter_;
  std::size_t shownLogSize_ = 0;
};

}  // namespace quorva
