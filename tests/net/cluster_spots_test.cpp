#include "net/cluster_spots.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>

#include "engine/contest.h"

namespace quorva {
namespace {

constexpr TDateTime kToday = 46368;  // 12 Dec 2026

TDateTime At(int h, int m, int s = 0) { return kToday + ((h * 60.0 + m) * 60.0 + s) / 86400.0; }

// A "DX de" line as nodes write it.
std::string DxDe(const char* call, double khz, const char* spotter = "W3LPL", const char* time = "1744Z",
                 const char* comment = "CQ") {
  char buf[128];
  std::snprintf(buf, sizeof buf, "DX de %-9.9s%9.1f  %-12.12s %-30.30s %s", (std::string(spotter) + ":").c_str(),
                khz, call, comment, time);
  return buf;
}

// A SH/DX reply line of today.
std::string ShDx(const char* call, double khz, const char* time) {
  char buf[128];
  std::snprintf(buf, sizeof buf, "%8.1f  %-12.12s12-Dec-2026 %s  %-29.29s<W3LPL>", khz, call, time, "CQ");
  return buf;
}

// The station around the spot table: a band plan of four bands, a contest
// on 40 m and 20 m only, scripted multiplier and log answers, and a record
// of what went to the team and the band map.
class FakeHost : public ClusterSpotHost {
 public:
  FakeHost() {
    plan = {{"80m", 3500000, 3800000, 3500000, 3600000, 3580000, 0},
            {"40m", 7000000, 7200000, 7000000, 7040000, 7035000, 0},
            {"20m", 14000000, 14350000, 14000000, 14100000, 14070000, 0},
            {"15m", 21000000, 21450000, 21000000, 21150000, 21070000, 0}};
    contest.Bands = {"40m", "20m"};
    contest.Modes = {"CW", "SSB"};
  }
  bool TeamConnected() const override { return connected; }
  void NetSendSpot(const std::string& line) override { sentSpots.push_back(line); }
  void NetSendShDXSpot(const std::string& line) override { sentShDX.push_back(line); }
  std::string BandOf(int32_t hz) const override { return BandOfFreq(plan, hz); }
  std::string ModeOf(int32_t hz) const override { return ModeOfFreq(plan, contest, hz); }
  std::vector<std::string> EntryBands() const override { return contest.Bands; }
  bool IsSpotNewMult(const std::string& call, const std::string&, const std::string&) override {
    return newMults.count(call) > 0;
  }
  std::string PredictExchange(const std::string& call) override { return call == "JA1ABC" ? "25" : ""; }
  uint8_t CheckQSO(const std::string& call, const std::string&, const std::string&, TDateTime) override {
    return dupes.count(call) ? 1 : 0;
  }
  void ShowError(const std::string& text) override { errors.push_back(text); }
  bool UseBandMaster() const override { return bandMaster; }
  void BandMapAddSpot(const std::string& call, int32_t hz, const std::string& spotter) override {
    bandMap.push_back(call + " " + std::to_string(hz) + " " + spotter);
  }
  void ReadRig() override { ++rigReads; }

  TBandPlan plan;
  TContest contest;
  bool connected = true;
  bool bandMaster = true;
  std::set<std::string> newMults, dupes;
  std::vector<std::string> sentSpots, sentShDX, bandMap, errors;
  int rigReads = 0;
};

class ClusterSpotsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    clock.Set(At(17, 45));
    SetUtcClock(&clock);
  }
  void TearDown() override { SetUtcClock(nullptr); }

  std::vector<TSpot> All() const {
    std::vector<TSpot> v;
    for (const SpotRecord& r : table.List(SpotOrder::FreqAsc)) v.push_back(r.Spot);
    return v;
  }

  FixedClock clock;
  SpotTable table;
  FakeHost host;
  ClusterSpots spots{table, host};
};

TEST_F(ClusterSpotsTest, DxDeLineBecomesARecord) {
  host.newMults = {"JA1ABC"};
  const auto key = spots.AddSpot(DxDe("JA1ABC", 14025.0), true);
  ASSERT_TRUE(key);
  const TSpot s = *table.Get(*key);
  EXPECT_EQ(s.dx, "JA1ABC");
  EXPECT_EQ(s.spoter, "W3LPL    ");
  EXPECT_EQ(s.freq, 14025000);
  EXPECT_EQ(s.band, "20m");
  EXPECT_EQ(s.mode, "CW");
  EXPECT_EQ(s.mult, "*");
  EXPECT_EQ(s.number, "25");
  EXPECT_DOUBLE_EQ(s.dt, kToday);
  EXPECT_NEAR(s.rtm, At(17, 45) - kToday, 1e-9);
  EXPECT_NEAR(s.tm, (17 * 60 + 44) / 1440.0, 1e-9);
  EXPECT_FALSE(s.lock);
  EXPECT_EQ(host.sentSpots.size(), 1u);
  EXPECT_EQ(host.bandMap, std::vector<std::string>{"JA1ABC 14025000 W3LPL"});
  EXPECT_EQ(host.rigReads, 1);
  // A line from another station is not sent back to the team.
  spots.AddSpot(DxDe("UA9CDE", 7012.5), false);
  EXPECT_EQ(host.sentSpots.size(), 1u);
}

TEST_F(ClusterSpotsTest, NearbySpotOfTheSameCallIsReplacedAndKeepsItsLock) {
  const SpotKey first = *spots.AddSpot(DxDe("JA1ABC", 14025.0), false);
  table.SetLock(first, true);
  spots.AddSpot(DxDe("JA1ABC", 14025.3), false);  // 300 Hz away
  auto all = All();
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0].freq, 14025300);
  EXPECT_TRUE(all[0].lock);

  spots.AddSpot(DxDe("JA1ABC", 14025.9), false);  // 600 Hz away
  all = All();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_TRUE(all[0].lock);
  EXPECT_FALSE(all[1].lock);
}

TEST_F(ClusterSpotsTest, SpotOfACallAlsoSpottedOnAnotherBandReplacesItsNearbyRecord) {
  spots.AddSpot(DxDe("JA1ABC", 7025.0), false);
  const SpotKey on20 = *spots.AddSpot(DxDe("JA1ABC", 14025.0), false);
  table.SetLock(on20, true);
  spots.AddSpot(DxDe("JA1ABC", 14025.3), false);
  const auto all = All();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].freq, 7025000);
  EXPECT_EQ(all[1].freq, 14025300);
  EXPECT_TRUE(all[1].lock);
  EXPECT_TRUE(spots.IsDupe("JA1ABC", 14025500));
}

TEST_F(ClusterSpotsTest, OwnCQMarkerIsOneAndStaysHome) {
  const std::string first = FormatSpotLine(kCQMarkerCall, "1740", "CQ", 14030000.0);
  const std::string second = FormatSpotLine(kCQMarkerCall, "1745", "CQ", 7010000.0);
  ASSERT_TRUE(spots.AddSpot(first, true));
  ASSERT_TRUE(spots.AddSpot(second, true));
  auto all = All();
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0].freq, 7010000);
  EXPECT_TRUE(host.sentSpots.empty());

  // Shown whatever its age, on every page.
  clock.Set(At(23, 0));
  ClusterFilter f;
  f.SpotLifeTime = 60;
  f.Page = "20m";
  EXPECT_TRUE(SpotShown(all[0], clock.NowUtc(), f, host.plan, host));
  EXPECT_EQ(CellLook(all[0], SpotColumn::Call, clock.NowUtc(), {}, host), (SpotLook{2, true, false, false}));
}

TEST_F(ClusterSpotsTest, SpotsThatCannotBeStoredStillReachTheTeam) {
  // 15 m is in the band plan but not in the entry window's list.
  EXPECT_FALSE(spots.AddSpot(DxDe("JA1ABC", 21025.0), true));
  // No band at all, an empty call, a line that cannot be read.
  EXPECT_FALSE(spots.AddSpot(DxDe("JA1ABC", 10110.0), true));
  EXPECT_FALSE(spots.AddSpot(DxDe("", 14025.0), true));
  EXPECT_FALSE(spots.AddSpot(DxDe("JA1ABC", 14025.0, "W3LPL", "99xx"), true));
  EXPECT_TRUE(table.List(SpotOrder::FreqAsc).empty());
  EXPECT_TRUE(host.bandMap.empty());
  EXPECT_EQ(host.rigReads, 0);
  EXPECT_EQ(host.sentSpots.size(), 4u);

  // Not connected: nothing goes out.
  host.connected = false;
  spots.AddSpot(DxDe("JA1ABC", 21025.0), true);
  EXPECT_EQ(host.sentSpots.size(), 4u);
}

TEST_F(ClusterSpotsTest, BrokenLineTakesNoKnownSpotAway) {
  spots.AddSpot(DxDe("JA1ABC", 14025.0), false);
  spots.AddSpot(DxDe("JA1ABC", 14025.2, "W3LPL", "2561Z"), false);
  spots.AddSpot(DxDe("JA1ABC", 21025.0), false);  // another band, not stored
  const auto all = All();
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0].freq, 14025000);
}

TEST_F(ClusterSpotsTest, ShDxLines) {
  const std::string line = " 14025.0  JA1ABC      12-Dec-2026 1744Z  CQ CQ                        <W3LPL>";
  const auto key = spots.AddShDX(line, true);
  ASSERT_TRUE(key);
  TSpot s = *table.Get(*key);
  EXPECT_EQ(s.spoter, "<W3LPL>");
  EXPECT_DOUBLE_EQ(s.dt, kToday);
  EXPECT_NEAR(s.rtm, (17 * 60 + 44) / 1440.0, 1e-9);
  EXPECT_DOUBLE_EQ(s.rtm, s.tm);
  EXPECT_EQ(host.sentShDX, std::vector<std::string>{line});
  EXPECT_EQ(host.bandMap, std::vector<std::string>{"JA1ABC 14025000 <W3LPL>"});

  // The same spot 400 Hz away changes nothing.
  table.SetLock(*key, true);
  EXPECT_FALSE(spots.AddShDX(" 14025.4  JA1ABC      12-Dec-2026 1750Z  again                        <K1TTT>", false));
  ASSERT_EQ(All().size(), 1u);
  EXPECT_EQ(*table.Get(*key), (TSpot{s.dx, s.spoter, s.freq, s.dt, s.tm, s.rtm, s.mult, s.comment, s.band, s.mode,
                                     s.dupe, s.number, s.id, true}));

  // A month in lower case leaves the date empty; the spot is stored.
  const auto lower = spots.AddShDX("  7012.5  UA9CDE      12-dec-2026 1744Z  599                          <W3LPL>", false);
  ASSERT_TRUE(lower);
  EXPECT_EQ(table.Get(*lower)->dt, 0);
  EXPECT_EQ(host.sentShDX.size(), 1u);
}

TEST_F(ClusterSpotsTest, FilterHidesOldSpotsAndDupesAndOtherBands) {
  ClusterFilter f;
  f.SpotLifeTime = 300;
  const SpotKey old = *spots.AddSpot(DxDe("JA1ABC", 14025.0), false);
  const SpotKey fresh = *spots.AddSpot(DxDe("UA9CDE", 7012.5), false);
  clock.Set(At(17, 45, 400));
  EXPECT_FALSE(SpotShown(*table.Get(old), clock.NowUtc(), f, host.plan, host));
  table.SetLock(old, true);
  EXPECT_TRUE(SpotShown(*table.Get(old), clock.NowUtc(), f, host.plan, host));

  f.SpotLifeTime = 600;
  host.dupes = {"UA9CDE"};
  EXPECT_TRUE(SpotShown(*table.Get(fresh), clock.NowUtc(), f, host.plan, host));
  f.HideDupes = true;
  EXPECT_FALSE(SpotShown(*table.Get(fresh), clock.NowUtc(), f, host.plan, host));

  // The "20m" page shows the spots of the band plan's 20 m row only.
  f.HideDupes = false;
  f.Page = "20m";
  EXPECT_TRUE(SpotShown(*table.Get(old), clock.NowUtc(), f, host.plan, host));
  EXPECT_FALSE(SpotShown(*table.Get(fresh), clock.NowUtc(), f, host.plan, host));
  TSpot edge = *table.Get(old);
  edge.freq = 14350001;  // one hertz above the row
  EXPECT_FALSE(SpotShown(edge, clock.NowUtc(), f, host.plan, host));
}

TEST_F(ClusterSpotsTest, CallColourFollowsAgeAndLogCheck) {
  const SpotAges ages{60, 60, 240};
  const SpotKey key = *spots.AddSpot(DxDe("JA1ABC", 14025.0), false);
  const TSpot s = *table.Get(key);
  const struct {
    int seconds;
    int slot;
  } cases[] = {{30, 2}, {60, 2}, {61, 4}, {200, 4}, {240, 4}, {241, 5}, {500, 5}};
  for (const auto& c : cases) {
    clock.Set(At(17, 45, c.seconds));
    EXPECT_EQ(CellLook(s, SpotColumn::Call, clock.NowUtc(), ages, host).Slot, c.slot) << c.seconds << " s";
  }
  // New multiplier: bold; locked: underlined; the frequency column stays plain.
  TSpot marked = s;
  marked.mult = "*";
  marked.lock = true;
  EXPECT_EQ(CellLook(marked, SpotColumn::Mult, clock.NowUtc(), ages, host), (SpotLook{-1, true, true, false}));
  EXPECT_EQ(CellLook(marked, SpotColumn::Freq, clock.NowUtc(), ages, host), SpotLook{});
  // Already worked, or on a band the entry window lacks: slot 0, struck out.
  host.dupes = {"JA1ABC"};
  EXPECT_EQ(CellLook(s, SpotColumn::Call, clock.NowUtc(), ages, host), (SpotLook{0, false, false, true}));
  host.dupes.clear();
  TSpot elsewhere = s;
  elsewhere.band = "15m";
  EXPECT_EQ(CellLook(elsewhere, SpotColumn::Call, clock.NowUtc(), ages, host), (SpotLook{0, false, false, true}));
}

TEST_F(ClusterSpotsTest, StaleNewMultMarksAreCleared) {
  host.newMults = {"JA1ABC", "UA9CDE"};
  spots.AddSpot(DxDe("JA1ABC", 14025.0), false);
  spots.AddSpot(DxDe("UA9CDE", 7012.5), false);
  host.newMults = {"UA9CDE"};
  EXPECT_EQ(spots.UpdateMultStatus(), 1);
  const auto all = All();
  EXPECT_EQ(all[0].mult, "*");  // 7012.5 first in frequency order
  EXPECT_EQ(all[1].mult, "");
  EXPECT_FALSE(spots.SpotTableBusy());
  EXPECT_TRUE(host.errors.empty());
}

TEST_F(ClusterSpotsTest, TelnetRepeatsUpdateTheKnownSpot) {
  const SpotKey key = *spots.TelnetAddSpot(DxDe("JA1ABC", 14025.0), true, 300);
  EXPECT_EQ(table.Get(key)->id, "174500000");
  clock.Set(At(17, 50));
  host.newMults = {"JA1ABC"};
  EXPECT_EQ(spots.TelnetAddSpot(DxDe("JA1ABC", 14025.4, "K1TTT", "1749Z"), true, 300), key);
  const auto all = All();
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0].freq, 14025400);
  EXPECT_EQ(all[0].mult, "*");
  EXPECT_EQ(all[0].spoter, "W3LPL    ");  // the first spotter stays
  EXPECT_NEAR(all[0].rtm, At(17, 50) - kToday, 1e-9);
  EXPECT_NEAR(all[0].tm, (17 * 60 + 49) / 1440.0, 1e-9);
  EXPECT_EQ(host.sentSpots.size(), 2u);

  // A spot first known from the team (no identifier) is brought up to date too.
  spots.AddSpot(DxDe("UA9CDE", 7012.5), false);
  spots.TelnetAddSpot(DxDe("UA9CDE", 7012.6), false, 300);
  spots.TelnetAddSpot(DxDe("UA9CDE", 7012.7), false, 300);
  EXPECT_EQ(All().size(), 2u);
}

TEST_F(ClusterSpotsTest, TelnetSpotTakesThePlaceOfTheFirstExpiredUnlockedOne) {
  spots.TelnetAddSpot(DxDe("AA1AA", 14001.0), false, 300);
  spots.TelnetAddSpot(DxDe("BB1BB", 14002.0), false, 300);
  spots.TelnetAddSpot(DxDe("CC1CC", 14003.0), false, 300);
  spots.AddSpot(FormatSpotLine(kCQMarkerCall, "1745", "CQ", 14004000.0), false);
  table.SetLock(table.FindCall("AA1AA")->Key, true);

  // Nothing expired yet: appended.
  clock.Set(At(17, 46));
  spots.TelnetAddSpot(DxDe("DD1DD", 14005.0), false, 300);
  EXPECT_EQ(All().size(), 5u);

  // Ten minutes on every spot but DD1DD has expired; the locked one and the
  // marker stay, BB1BB (the first in call order) gives way, CC1CC stays.
  clock.Set(At(17, 55, 30));
  spots.TelnetAddSpot(DxDe("EE1EE", 14006.0), false, 300);
  std::vector<std::string> calls;
  for (const TSpot& s : All()) calls.push_back(s.dx);
  EXPECT_EQ(calls, (std::vector<std::string>{"AA1AA", "CC1CC", std::string(kCQMarkerCall), "DD1DD", "EE1EE"}));
}

TEST_F(ClusterSpotsTest, TelnetSpotsIgnoreTheEntryWindowsBands) {
  host.bandMaster = true;
  ASSERT_TRUE(spots.TelnetAddSpot(DxDe("JA1ABC", 21025.0), true, 300));
  EXPECT_EQ(table.Get(table.FindCall("JA1ABC")->Key)->number, "");
  EXPECT_TRUE(host.bandMap.empty());
  // Every line goes to the team, even the marker; one that cannot be read is stored nowhere.
  spots.TelnetAddSpot(FormatSpotLine(kCQMarkerCall, "1745", "CQ", 14004000.0), true, 300);
  spots.TelnetAddSpot("DX de W3LPL: broken", true, 300);
  EXPECT_EQ(host.sentSpots.size(), 3u);
  EXPECT_EQ(All().size(), 2u);
}

// Spots of the team come without a telnet id and were never replaced by a
// newer telnet spot: they leave the table with the spot life like any other.
TEST_F(ClusterSpotsTest, ExpiredSpotsLeaveTheTableWhoeverSentThem) {
  clock.Set(At(17, 0));
  spots.AddSpot(DxDe("DL1AA", 14010.0), false);             // from the team
  spots.AddShDX(ShDx("UA9CDE", 14020.0, "1700Z"), false);  // a SH/DX reply from the team
  spots.TelnetAddSpot(DxDe("JA1ABC", 14030.0), false, 300);
  const auto locked = spots.AddSpot(DxDe("K1AA", 14040.0), false);
  table.SetLock(*locked, true);
  spots.AddSpot(DxDe(std::string(kCQMarkerCall).c_str(), 7010.0, "CQ"), false);
  clock.Set(At(17, 3));
  spots.AddSpot(DxDe("F5AA", 7020.0), false);
  ASSERT_EQ(table.Size(), 6u);

  EXPECT_EQ(spots.DeleteExpired(0), 0u);  // no spot life: nothing is old
  EXPECT_EQ(spots.DeleteExpired(300), 0u);
  clock.Set(At(17, 5, 1));
  EXPECT_EQ(spots.DeleteExpired(300), 3u);
  std::vector<std::string> left;
  for (const TSpot& s : All()) left.push_back(s.dx);
  EXPECT_EQ(left, (std::vector<std::string>{std::string(kCQMarkerCall), "F5AA", "K1AA"}));
  // The call index forgot them too: the same spot is new again.
  EXPECT_FALSE(spots.IsDupe("DL1AA", 14010000));
  EXPECT_TRUE(spots.AddShDX(ShDx("UA9CDE", 14020.0, "1705Z"), false));
}

TEST(TakeSpotTarget, BandAndModeOfTheFrequency) {
  FakeHost host;
  EXPECT_EQ(TakeSpotTarget(host.plan, host.contest, 14025000).Band, "20m");
  EXPECT_EQ(TakeSpotTarget(host.plan, host.contest, 14025000).Mode, "CW");
  EXPECT_EQ(TakeSpotTarget(host.plan, host.contest, 14200000).Mode, "SSB");
  EXPECT_EQ(TakeSpotTarget(host.plan, host.contest, 10110000).Band, "");
  TContest single;
  single.Modes = {"CW"};
  EXPECT_EQ(TakeSpotTarget(host.plan, single, 14200000).Mode, "");
}

}  // namespace
}  // namespace quorva
