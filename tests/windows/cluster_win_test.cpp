// The cluster list follows the spot table change by change; whatever came,
// changed, moved, aged or went, it must show what a list read afresh from
// the table shows, and keep its selection as a fresh showing would.
#include "windows/cluster_win.h"

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QFont>
#include <QSignalSpy>
#include <QTableView>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>

#include "engine/clock.h"
#include "qt_app.h"

namespace quorva {
namespace {

constexpr TDateTime kToday = 46368;  // 12 Dec 2026
constexpr double kSecond = 1.0 / 86400;

// Three bands of a contest; scripted log answers.
class FakeHost : public ClusterSpotHost {
 public:
  bool TeamConnected() const override { return false; }
  void NetSendSpot(const std::string&) override {}
  void NetSendShDXSpot(const std::string&) override {}
  std::string BandOf(int32_t hz) const override { return BandOfFreq(plan, hz); }
  std::string ModeOf(int32_t) const override { return "CW"; }
  std::vector<std::string> EntryBands() const override { return {"40m", "20m", "15m"}; }
  bool IsSpotNewMult(const std::string& call, const std::string&, const std::string&) override {
    return newMults.count(call) > 0;
  }
  std::string PredictExchange(const std::string&) override { return {}; }
  uint8_t CheckQSO(const std::string& call, const std::string&, const std::string&, TDateTime) override {
    return worked.count(call) ? 1 : 0;
  }
  std::size_t LogSize() const override { return worked.size(); }
  void ShowError(const std::string&) override {}

  TBandPlan plan{{"40m", 7000000, 7200000, 7000000, 7040000, 7035000, 0},
                 {"20m", 14000000, 14350000, 14000000, 14100000, 14070000, 0},
                 {"15m", 21000000, 21450000, 21000000, 21150000, 21070000, 0}};
  std::set<std::string> newMults, worked;
};

// A table, the window on it, and the same table shown afresh by a second window.
class ClusterListWorld {
 public:
  ClusterListWorld() {
    test::App();
    clock.Set(kToday + 0.5);
    SetUtcClock(&clock);
    win = NewWindow();
  }
  ~ClusterListWorld() {
    win.reset();
    SetUtcClock(nullptr);
  }

  std::unique_ptr<TClusterWin> NewWindow() {
    auto w = std::make_unique<TClusterWin>(
        ClusterWinContext{spots, host, options, host.plan, [] { return static_cast<const TContest*>(nullptr); }, ini});
    w->AddTabs({"40m", "20m", "15m"});
    return w;
  }

  // A team spot received ageSeconds ago.
  SpotKey Add(const std::string& call, double khz, int ageSeconds = 0) {
    TSpot s;
    s.dx = call;
    s.freq = static_cast<int32_t>(khz * 1000);
    s.band = host.BandOf(s.freq);
    s.mode = "CW";
    const TDateTime at = clock.NowUtc() - ageSeconds * kSecond;
    s.dt = std::floor(at);
    s.rtm = at - s.dt;
    return table.Append(s);
  }

  // What a list read afresh shows on the same tab, and its selection there.
  std::vector<SpotRecord> Afresh() {
    std::unique_ptr<TClusterWin> fresh = NewWindow();
    fresh->SelectPage(win->ActivePage().empty() ? "  All  " : win->ActivePage());
    return fresh->ShownSpots();
  }

  // The list follows the table (as after every saved contact).
  void Follow() { win->UpdateMultStatus(); }

  FixedClock clock;
  SpotTable table;
  FakeHost host;
  ClusterSpots spots{table, host};
  ProgramOptions options;
  IniFile ini{(std::filesystem::temp_directory_path() / "quorva-cluster-win-test.ini").string()};
  std::unique_ptr<TClusterWin> win;
};

std::vector<std::pair<SpotKey, TSpot>> Plain(const std::vector<SpotRecord>& rows) {
  std::vector<std::pair<SpotKey, TSpot>> out;
  for (const SpotRecord& r : rows) out.emplace_back(r.Key, r.Spot);
  return out;
}

struct FollowCase {
  const char* what;
  const char* page;  // the active tab
  std::function<void(ClusterListWorld&, std::vector<SpotKey>&)> change;
};

TEST(ClusterList, FollowingTheTableShowsWhatAFreshListShows) {
  const FollowCase cases[] = {
      {"a spot arrives between two", "  All  ", [](ClusterListWorld& w, auto&) { w.Add("DL5XYZ", 14020.0); }},
      {"a spot arrives on another band's tab", "20m", [](ClusterListWorld& w, auto&) { w.Add("JA1ABC", 7010.0); }},
      {"a spot arrives on the active tab", "20m", [](ClusterListWorld& w, auto&) { w.Add("JA1ABC", 14001.0); }},
      {"a spot's mark and lock change in place", "  All  ",
       [](ClusterListWorld& w, auto& keys) {
         w.table.SetMult(keys[1], true);
         w.table.SetLock(keys[2], true);
       }},
      {"a spot moves up the band", "  All  ",
       [](ClusterListWorld& w, auto& keys) {
         w.table.Edit(keys[0], [](TSpot& s) { s.freq = 14090000; });
       }},
      {"a spot moves to another band's tab", "20m",
       [](ClusterListWorld& w, auto& keys) {
         w.table.Edit(keys[1], [](TSpot& s) { s.freq = 21010000; });
       }},
      {"a spot is deleted", "  All  ", [](ClusterListWorld& w, auto& keys) { w.table.Delete(keys[3]); }},
      {"spots pass the spot life; a locked one stays", "  All  ",
       [](ClusterListWorld& w, auto& keys) {
         w.table.SetLock(keys[4], true);
         w.Add("OH2BH", 14070.0);
         w.clock.Advance(200 * kSecond);  // the spots made 150 s before the others now pass 300 s
       }},
      {"more spots at once than are followed one by one", "  All  ",
       [](ClusterListWorld& w, auto&) {
         for (int i = 0; i < 100; ++i) w.Add("K" + std::to_string(i) + "AA", 14000.0 + i * 0.5);
       }},
      {"a contact is logged while dupes are hidden", "  All  ",
       [](ClusterListWorld& w, auto&) {
         w.options.Properties.HideDupes = true;
         w.win->UpdateList();
         w.host.worked.insert("F5ABC");
         w.Add("G4XYZ", 21005.0);
       }},
  };
  for (const FollowCase& c : cases) {
    SCOPED_TRACE(c.what);
    ClusterListWorld w;
    std::vector<SpotKey> keys = {w.Add("W1AW", 14010.0), w.Add("F5ABC", 14030.0), w.Add("VK2DX", 14050.0),
                                 w.Add("ZS6AA", 7020.0, 150), w.Add("PY2AA", 21030.0, 150)};
    w.win->SelectPage(c.page);
    w.Follow();
    c.change(w, keys);
    w.Follow();
    EXPECT_EQ(Plain(w.win->ShownSpots()), Plain(w.Afresh()));
  }
}

// The whole showing every half minute checks every spot against the log
// afresh: a contact edited in place (the log as long as before) is shown
// then, and a showing that finds nothing new leaves the rows as they are.
TEST(ClusterList, TheWholeShowingFindsEditsAndKeepsAnUnchangedList) {
  ClusterListWorld w;
  w.options.Properties.HideDupes = true;
  w.host.worked.insert("K1ZZ");
  w.Add("W1AW", 14010.0);
  w.Add("F5ABC", 14030.0);
  w.Add("VK2DX", 14050.0);
  w.win->UpdateList();
  ASSERT_EQ(w.win->ShownSpots().size(), 3u);
  QSignalSpy resets(w.win->DBGridEh1->model(), &QAbstractItemModel::modelReset);
  w.win->Timer1Timer();
  EXPECT_EQ(resets.count(), 0);
  EXPECT_EQ(Plain(w.win->ShownSpots()), Plain(w.Afresh()));

  w.host.worked = {"F5ABC"};  // K1ZZ's contact edited to F5ABC
  w.Follow();
  w.win->Timer1Timer();
  EXPECT_EQ(Plain(w.win->ShownSpots()), Plain(w.Afresh()));
  EXPECT_EQ(w.win->ShownSpots().size(), 2u);
}

TEST(ClusterList, TheSelectionStaysOnItsSpotAsRowsComeAndGo) {
  ClusterListWorld w;
  w.Add("W1AW", 14010.0);
  const SpotKey chosen = w.Add("F5ABC", 14030.0);
  w.Add("VK2DX", 14050.0);
  w.Follow();
  ASSERT_TRUE(w.win->StepSpot(true));
  ASSERT_EQ(w.win->CurrentSpot()->Key, chosen);

  // Rows come in above and below it: it keeps its spot, not its row number.
  w.Add("JA1ABC", 14005.0);
  w.Add("K1ABC", 14040.0);
  w.Follow();
  EXPECT_EQ(w.win->CurrentSpot()->Key, chosen);
  EXPECT_EQ(w.win->DBGridEh1->currentIndex().row(), 2);

  // Its spot goes: the next one at or above its frequency is selected.
  w.table.Delete(chosen);
  w.Add("OH2BH", 14045.0);
  w.Follow();
  EXPECT_EQ(w.win->CurrentSpot()->Spot.dx, "K1ABC");

  // It moves within the band: it stays selected on its new row.
  const SpotKey k1abc = w.win->CurrentSpot()->Key;
  w.table.Edit(k1abc, [](TSpot& s) { s.freq = 14060000; });
  w.Follow();
  EXPECT_EQ(w.win->CurrentSpot()->Key, k1abc);
  EXPECT_EQ(w.win->ShownSpots().back().Key, k1abc);
}

TEST(ClusterList, ACellChangedInPlaceIsDrawnAsItIsNow) {
  ClusterListWorld w;
  const SpotKey key = w.Add("W1AW", 14010.0);
  w.Add("F5ABC", 14030.0);
  w.Follow();
  QAbstractItemModel* model = w.win->DBGridEh1->model();
  const QModelIndex call = model->index(0, 2);
  EXPECT_FALSE(model->data(call, Qt::FontRole).value<QFont>().bold());

  w.table.SetMult(key, true);  // a new multiplier now
  w.host.newMults.insert("W1AW");
  w.Follow();
  EXPECT_TRUE(model->data(call, Qt::FontRole).value<QFont>().bold());
  EXPECT_EQ(model->data(model->index(0, 1), Qt::DisplayRole).toString(), QStringLiteral("*"));
}

}  // namespace
}  // namespace quorva
