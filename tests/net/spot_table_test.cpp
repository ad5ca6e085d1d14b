// The spot table: orderings, searches, the on-frequency pick and spot ages.
#include "net/spot_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <thread>

using namespace quorva;

namespace {

// Sets only the call, frequency and id; times, lock and mult keep their defaults.
TSpot Spot(const char* dx, int32_t freq, const char* id = "") {
  TSpot s;
  s.dx = dx;
  s.freq = freq;
  s.id = id;
  return s;
}

// Renders rows as "call@freq" so that orderings compare as plain string lists.
std::vector<std::string> Calls(const std::vector<SpotRecord>& rows) {
  std::vector<std::string> out;
  for (const SpotRecord& r : rows) out.push_back(r.Spot.dx + "@" + std::to_string(r.Spot.freq));
  return out;
}

}  // namespace

TEST(SpotTable, OrderingsKeepTheOrderOfAdditionAmongEqualKeys) {
  SpotTable t;
  t.Append(Spot("K1A", 14020000));
  t.Append(Spot("DL1A", 7010000));
  t.Append(Spot("K1A", 7010000));
  t.Append(Spot("AA1A", 14020000));
  using V = std::vector<std::string>;
  // Equal frequencies keep the order of addition: DL1A before K1A at 7010000, and K1A before AA1A
  // at 14020000.
  EXPECT_EQ(Calls(t.List(SpotOrder::FreqAsc)), (V{"DL1A@7010000", "K1A@7010000", "K1A@14020000", "AA1A@14020000"}));
  // Descending reverses the frequencies but not the order among equal ones, so K1A still precedes
  // AA1A.
  EXPECT_EQ(Calls(t.List(SpotOrder::FreqDesc)), (V{"K1A@14020000", "AA1A@14020000", "DL1A@7010000", "K1A@7010000"}));
  // The two K1A spots keep the order of addition, the 14 MHz one first.
  EXPECT_EQ(Calls(t.List(SpotOrder::Dx)), (V{"AA1A@14020000", "DL1A@7010000", "K1A@14020000", "K1A@7010000"}));
  // Every spot here has the default time, and the Time order lists the same sequence as Dx.
  EXPECT_EQ(Calls(t.List(SpotOrder::Time)), Calls(t.List(SpotOrder::Dx)));
  EXPECT_EQ(Calls(t.List(SpotOrder::FreqAsc, [](const TSpot& s) { return s.freq > 10000000; })),
            (V{"K1A@14020000", "AA1A@14020000"}));
}

TEST(SpotTable, RecordsAreChangedAndRemovedByKey) {
  SpotTable t;
  const SpotKey a = t.Append(Spot("K1A", 14020000));
  const SpotKey b = t.Append(Spot("DL1A", 7010000));
  const uint64_t v = t.Version();
  // Every change raises Version, which ChangedSince and the kept views rely on.
  EXPECT_TRUE(t.SetMult(a, true));
  EXPECT_GT(t.Version(), v);
  EXPECT_EQ(t.Get(a)->mult, "*");
  EXPECT_TRUE(t.SetMult(a, false));
  EXPECT_EQ(t.Get(a)->mult, "");
  EXPECT_TRUE(t.SetLock(b, true));
  EXPECT_TRUE(t.Get(b)->lock);
  EXPECT_TRUE(t.Delete(a));
  // Once a key is deleted, Delete, SetLock and Get all report that it is missing.
  EXPECT_FALSE(t.Delete(a));
  EXPECT_FALSE(t.SetLock(a, true));
  EXPECT_FALSE(t.Get(a));
  EXPECT_EQ(t.Size(), 1u);
  EXPECT_EQ(t.FindCall("DL1A")->Key, b);
  // FindCall matches the whole call, so "DL1" finds nothing.
  EXPECT_FALSE(t.FindCall("DL1"));
}

TEST(SpotTable, TextsAreCutToTheirFieldsInCharacters) {
  SpotTable t;
  TSpot s = Spot("ABCDEFGHIJKLMNOP", 1);
  s.comment = std::string(40, 'c');
  s.mult = "**";
  // Twelve characters of two bytes each fit, because the limits count characters: dx 12, comment
  // 30, mult 1, spoter 12.
  s.spoter = "ЖЖЖЖЖЖЖЖЖЖЖЖЖЖ";  // two bytes each
  const SpotKey k = t.Append(s);
  const TSpot got = *t.Get(k);
  EXPECT_EQ(got.dx, "ABCDEFGHIJKL");
  EXPECT_EQ(got.comment, std::string(30, 'c'));
  EXPECT_EQ(got.mult, "*");
  EXPECT_EQ(got.spoter, "ЖЖЖЖЖЖЖЖЖЖЖЖ");
  t.Edit(k, [](TSpot& x) { x.id = "12345678901"; });
  // Edit is cut to the same limits as Append, here id to 10 characters.
  EXPECT_EQ(t.Get(k)->id, "1234567890");
}

// Each new spot replaces the one expired longest; refreshed, locked and
// unlocked records move in and out of the running as they change.
TEST(SpotTable, ReplaceExpiredTakesTheSpotExpiredLongest) {
  const TDateTime day = 46000;
  // A time of day as a fraction of a day, so 10:20 is 620 / 1440.
  const auto at = [](int h, int m) { return (h * 60 + m) / 1440.0; };
  const auto received = [&](const char* dx, int h, int m, bool dated = true) {
    TSpot s = Spot(dx, 14000000);
    s.rtm = at(h, m);
    // With dt 0 only the time of day rtm is known.
    s.dt = dated ? day : 0;
    return s;
  };
  SpotTable t;
  t.Append(received("A", 10, 0));
  const SpotKey b = t.Append(received("B", 10, 5));
  t.Append(received("C", 10, 2, false));  // a time of day only
  const SpotKey d = t.Append(received("D", 9, 0));
  t.Append(received(std::string(kCQMarkerCall).c_str(), 8, 0));
  t.SetLock(d, true);
  // At 10:20 the ages are A 1200 s, B 900 s, C 1080 s (by time of day) and D 4800 s.
  const TDateTime now = day + at(10, 20);
  const auto left = [&t] {
    std::vector<std::string> v;
    for (const SpotRecord& r : t.List(SpotOrder::Dx)) v.push_back(r.Spot.dx);
    std::sort(v.begin(), v.end());
    return v;
  };
  using V = std::vector<std::string>;
  // A life of an hour: nothing has expired, the spot is only added.
  t.ReplaceExpired(now, 3600, received("N1", 10, 20));
  EXPECT_EQ(left(), (V{"<-CQ--", "A", "B", "C", "D", "N1"}));
  // Ten minutes: A (10:00) went first, then C on its time of day (10:02),
  // then B; the locked D and the marker never.
  t.ReplaceExpired(now, 600, received("N2", 10, 20));
  EXPECT_EQ(left(), (V{"<-CQ--", "B", "C", "D", "N1", "N2"}));
  // B is heard again and lives on; C goes.
  t.Edit(b, [&](TSpot& s) { s.rtm = at(10, 19); });
  // B is now 60 s old, leaving C at 1080 s as the only unlocked expired spot, so N3 takes its
  // place.
  t.ReplaceExpired(now, 600, received("N3", 10, 20));
  EXPECT_EQ(left(), (V{"<-CQ--", "B", "D", "N1", "N2", "N3"}));
  // Nothing unlocked has expired, so N4 is added beside the rest.
  t.ReplaceExpired(now, 600, received("N4", 10, 20));
  EXPECT_EQ(left(), (V{"<-CQ--", "B", "D", "N1", "N2", "N3", "N4"}));
  // Unlocked, D is the oldest; a cleared table leaves nothing behind to replace.
  t.SetLock(d, false);
  // At 4800 s the unlocked D is the oldest expired spot, and N5 takes its place.
  t.ReplaceExpired(now, 600, received("N5", 10, 20));
  EXPECT_EQ(left(), (V{"<-CQ--", "B", "N1", "N2", "N3", "N4", "N5"}));
  t.Clear();
  t.ReplaceExpired(now, 600, received("N6", 10, 20));
  // Clear removed the marker too, so N6 stands alone.
  EXPECT_EQ(left(), (V{"N6"}));
}

TEST(SpotTable, NeighbourStepsThroughTheOrder) {
  SpotTable t;
  const SpotKey a = t.Append(Spot("A", 7000000));
  const SpotKey b = t.Append(Spot("B", 14000000));
  const SpotKey c = t.Append(Spot("C", 10000000));
  // In FreqAsc the order is A (7 MHz), C (10 MHz), B (14 MHz). Stepping past either end yields
  // nothing.
  EXPECT_EQ(t.Neighbour(SpotOrder::FreqAsc, a, true)->Key, c);
  EXPECT_EQ(t.Neighbour(SpotOrder::FreqAsc, b, false)->Key, c);
  EXPECT_FALSE(t.Neighbour(SpotOrder::FreqAsc, b, true));
  EXPECT_FALSE(t.Neighbour(SpotOrder::FreqAsc, a, false));
  // The filter hides C, so the next spot after A is B.
  EXPECT_EQ(t.Neighbour(SpotOrder::FreqAsc, a, true, [](const TSpot& s) { return s.dx != "C"; })->Key, b);
}

TEST(SpotTable, FindSpotIdTakesTheFirstSpotOfTheCallUnder500Hz) {
  SpotTable t;
  t.Append(Spot("UA3A", 7010000, "id7010"));
  t.Append(Spot("UA3A", 7020000, "id7020"));
  t.Append(Spot("UA3B", 7019500, "other"));
  // UA3B lies only 100 Hz away but has another call. 7020000 is 400 Hz off and is taken.
  EXPECT_EQ(t.FindSpotId("UA3A", 7019600), "id7020");
  // The call is trimmed of spaces before matching.
  EXPECT_EQ(t.FindSpotId(" UA3A ", 7019600), "id7020");
  EXPECT_EQ(t.FindSpotId("UA3A", 7015000), "");  // both 5 kHz away
  EXPECT_EQ(t.FindSpotId("UA3A", 7010500), "");  // exactly 500 Hz is another spot
  // The limit is strict: 499 Hz matches, 500 Hz does not, unlike NearestOnFreq, which takes 500
  // Hz.
  EXPECT_EQ(t.FindSpotId("UA3A", 7010499), "id7010");
  EXPECT_EQ(t.FindSpotId("UA3C", 7010000), "");
}

TEST(SpotTable, NearestOnFreq) {
  const struct {
    const char* what;
    std::vector<int32_t> spots;  // call = "S" + kHz
    int32_t req, tol;
    const char* text;  // empty: "No Data"
  } cases[] = {
      {"tie goes to the lower", {14000000, 14001000}, 14000500, 500, "14000.0 - S14000000"},
      {"500 Hz is on frequency", {14000000}, 14000500, 500, "14000.0 - S14000000"},
      {"501 Hz is not", {14000000}, 14000501, 500, ""},
      {"501 Hz above is not", {14000000}, 13999499, 500, ""},
      {"below every spot takes the one above", {7010300, 14000000}, 7010000, 500, "7010.3 - S7010300"},
      {"above every spot takes the one below", {7010000}, 7010250, 500, "7010.0 - S7010000"},
      {"the nearer side wins", {7010000, 7010300}, 7010200, 500, "7010.3 - S7010300"},
      {"exactly on a spot", {7010000, 7010300}, 7010300, 500, "7010.3 - S7010300"},
      {"the tolerance follows the spot width", {14000000}, 14000200, 150, ""},
      {"empty table", {}, 14000000, 500, ""},
      {"a spot at 0 Hz is never taken", {0}, 100, 500, ""},
  };
  // Each case gets its own table, with calls built as "S" followed by the frequency in hertz.
  for (const auto& c : cases) {
    SpotTable t;
    for (int32_t f : c.spots) t.Append(Spot(("S" + std::to_string(f)).c_str(), f));
    const std::optional<OnFreqSpot> got = t.NearestOnFreq(c.req, c.tol);
    // An empty string stands for no spot found. The case name is printed when a row fails.
    EXPECT_EQ(got ? OnFreqText(*got) : std::string(), c.text) << c.what;
  }
}

TEST(SpotTable, OnFreqTextIsRightAlignedKilohertzTrimmed) {
  // 1830060 Hz is 1830.06 kHz, shown to one decimal as 1830.1.
  EXPECT_EQ(OnFreqText({1830060, "K1A"}), "1830.1 - K1A");
  EXPECT_EQ(OnFreqText({144300000, "K1A"}), "144300.0 - K1A");
  // With an empty call, nothing follows the dash.
  EXPECT_EQ(OnFreqText({14000000, ""}), "14000.0 -");
}

TEST(SpotTable, SpotAge) {
  const TDateTime now = EncodeDateTime(2026, 12, 12, 0, 2, 0);
  TSpot s = Spot("K1A", 14000000);
  // Received yesterday at 23:59: with its date three minutes old.
  s.dt = EncodeDateTime(2026, 12, 11);
  // This is a time of day on the zero date, and dt carries the date: 23:59 on the 11th to 00:02 on
  // the 12th is 180 s.
  s.rtm = EncodeDateTime(1899, 12, 30, 23, 59, 0);
  EXPECT_EQ(SpotAgeSeconds(s, now), 180);
  // A spot expires only when its age exceeds the life: 180 s does not, and one second later 181 s
  // does.
  EXPECT_FALSE(SpotExpired(s, now, 180));
  EXPECT_TRUE(SpotExpired(s, now + 1.0 / 86400, 180));
  // Without a date only the times of day count.
  s.dt = 0;
  s.rtm = EncodeDateTime(1899, 12, 30, 0, 0, 0);
  // Without a date, 00:00 to 00:02 gives 120 s.
  EXPECT_EQ(SpotAgeSeconds(s, now), 120);
  EXPECT_TRUE(SpotExpired(s, now, 100));
  s.lock = true;
  EXPECT_FALSE(SpotExpired(s, now, 100));
  s.lock = false;
  s.dx = std::string(kCQMarkerCall);
  // Locked spots and the CQ marker never expire, whatever their age.
  EXPECT_FALSE(SpotExpired(s, now, 100));
}

// The orders stay right while records come, move and go: each is the stable
// sort of the records in the order they were added.
TEST(SpotTable, KeptOrdersFollowEveryChange) {
  SpotTable t;
  std::map<SpotKey, TSpot> added;  // key order is the order of addition
  std::mt19937 rng(5);
  // Five calls and eight frequencies 250 Hz apart make equal keys common, which tests stable
  // ordering.
  const auto call = [&] { return std::string(1, static_cast<char>('A' + rng() % 5)) + "1A"; };
  const auto freq = [&] { return static_cast<int32_t>(7000000 + (rng() % 8) * 250); };
  const auto anyKey = [&] {
    auto it = added.begin();
    std::advance(it, static_cast<long>(rng() % added.size()));
    return it->first;
  };
  for (int step = 0; step < 600; ++step) {
    // Values 0 and 1 append, so adding is twice as likely. On an empty model only appending is
    // possible.
    const unsigned what = added.empty() ? 0 : rng() % 6;
    if (what <= 1) {
      TSpot s = Spot(call().c_str(), freq());
      added[t.Append(s)] = s;
    } else if (what == 2) {
      const SpotKey k = anyKey();
      added[k].freq = freq();
      ASSERT_TRUE(t.Edit(k, [&](TSpot& s) { s.freq = added[k].freq; }));
    } else if (what == 3) {
      const SpotKey k = anyKey();
      added[k].dx = call();
      ASSERT_TRUE(t.Update(k, added[k]));
    } else if (what == 4) {
      const SpotKey k = anyKey();
      ASSERT_TRUE(t.Delete(k));
      added.erase(k);
    } else {
      const int32_t below = freq();
      TSpot s = Spot(call().c_str(), freq());
      std::optional<SpotKey> gone;
      // The model's answer is the first record, in a stable dx sort of the records in order of
      // addition, that lies below the threshold.
      std::vector<std::pair<SpotKey, TSpot>> byDx(added.begin(), added.end());
      std::stable_sort(byDx.begin(), byDx.end(), [](const auto& a, const auto& b) { return a.second.dx < b.second.dx; });
      for (const auto& [k, r] : byDx)
        if (r.freq < below) {
          gone = k;
          break;
        }
      // FindFirst over the kept Dx order must name the same record before it is replaced.
      const std::optional<SpotRecord> first = t.FindFirst(SpotOrder::Dx, [below](const TSpot& r) { return r.freq < below; });
      ASSERT_EQ(first.has_value(), gone.has_value()) << "step " << step;
      if (gone) {
        ASSERT_EQ(first->Key, *gone) << "step " << step;
        ASSERT_TRUE(t.Delete(*gone));
        added.erase(*gone);
      }
      added[t.Append(s)] = s;
    }
    for (SpotOrder order : {SpotOrder::FreqAsc, SpotOrder::FreqDesc, SpotOrder::Dx}) {
      std::vector<std::pair<SpotKey, TSpot>> want(added.begin(), added.end());
      // Each kept order must equal a stable sort of the model, whose map order is the order of
      // addition.
      std::stable_sort(want.begin(), want.end(), [order](const auto& a, const auto& b) {
        return order == SpotOrder::FreqAsc    ? a.second.freq < b.second.freq
               : order == SpotOrder::FreqDesc ? a.second.freq > b.second.freq
                                              : a.second.dx < b.second.dx;
      });
      const std::vector<SpotRecord> got = t.List(order);
      ASSERT_EQ(got.size(), want.size());
      for (std::size_t i = 0; i < got.size(); ++i) ASSERT_EQ(got[i].Key, want[i].first) << "step " << step;
    }
    const std::string c = call();
    const std::optional<SpotRecord> ofCall = t.FindCall(c);
    const std::vector<SpotRecord> listed = t.List(SpotOrder::Dx, [&c](const TSpot& s) { return s.dx == c; });
    // FindCall must return the first record of that call in Dx order, that is the earliest added
    // one.
    ASSERT_EQ(ofCall.has_value(), !listed.empty()) << "step " << step;
    if (ofCall) {
      ASSERT_EQ(ofCall->Key, listed.front().Key) << "step " << step;
    }
  }
}

TEST(SpotTable, DeleteWhereTakesEveryAcceptedRecord) {
  SpotTable t;
  for (int i = 0; i < 10; ++i) t.Append(Spot(("K" + std::to_string(i)).c_str(), 7000000 + i * 1000));
  const uint64_t version = t.Version();
  // Frequencies 7000000 + i × 1000 are divisible by 2000 for even i only, so five records go.
  EXPECT_EQ(t.DeleteWhere([](const TSpot& s) { return s.freq % 2000 == 0; }), 5u);
  EXPECT_GT(t.Version(), version);
  EXPECT_EQ(Calls(t.List(SpotOrder::FreqDesc)),
            (std::vector<std::string>{"K9@7009000", "K7@7007000", "K5@7005000", "K3@7003000", "K1@7001000"}));
  EXPECT_FALSE(t.FindCall("K4"));
  // 7004600 is 400 Hz from K5 at 7005000.
  ASSERT_TRUE(t.NearestOnFreq(7004600, 500));
  EXPECT_EQ(t.NearestOnFreq(7004600, 500)->call, "K5");
  EXPECT_FALSE(t.NearestOnFreq(7004100, 500));  // the neighbours left 900 and 1100 Hz gaps
  // A predicate that accepts nothing deletes nothing and returns 0.
  EXPECT_EQ(t.DeleteWhere([](const TSpot&) { return false; }), 0u);
}

TEST(SpotTable, ChangesSinceAVersionNameEveryRecordTouched) {
  SpotTable t;
  const SpotKey a = t.Append(Spot("K1A", 7001000));
  const SpotKey b = t.Append(Spot("K1B", 7002000));
  const uint64_t seen = t.Version();
  const SpotKey c = t.Append(Spot("K1C", 7003000));
  t.SetLock(a, true);
  t.Edit(b, [](TSpot& s) { s.freq = 7009000; });
  t.Delete(c);
  const SpotKey d = t.Append(Spot("K1D", 7004000));
  t.Delete(a);
  t.Edit(a, [](TSpot& s) { s.lock = false; });  // gone: no change
  // C was added and deleted after seen, and A was locked then deleted, yet both are still named.
  std::optional<SpotTable::Changes> changes = t.ChangedSince(seen);
  ASSERT_TRUE(changes);
  EXPECT_EQ(changes->Version, t.Version());
  std::vector<SpotKey> keys = changes->Keys;
  std::sort(keys.begin(), keys.end());
  // A key can be named once per change, so duplicates are removed before comparing.
  keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
  EXPECT_EQ(keys, (std::vector<SpotKey>{a, b, c, d}));
  ASSERT_TRUE(t.ChangedSince(t.Version()));
  // Asking from the current version gives an answer with no keys, which differs from no answer at
  // all.
  EXPECT_TRUE(t.ChangedSince(t.Version())->Keys.empty());

  // A view further behind than the table remembers reads the whole table.
  const uint64_t behind = t.Version();
  for (int i = 0; i < 10000; ++i) t.SetLock(b, i % 2 == 0);
  // No answer after 10000 changes means the table no longer remembers that far back, and the
  // reader must reread everything.
  EXPECT_FALSE(t.ChangedSince(behind));
  ASSERT_TRUE(t.ChangedSince(t.Version() - 1));
  EXPECT_EQ(t.ChangedSince(t.Version() - 1)->Keys, std::vector<SpotKey>{b});
  const uint64_t beforeClear = t.Version();
  t.Clear();
  // Clear also forces a full reread.
  EXPECT_FALSE(t.ChangedSince(beforeClear));
  const SpotKey e = t.Append(Spot("K1E", 7005000));
  EXPECT_EQ(t.ChangedSince(t.Version() - 1)->Keys, std::vector<SpotKey>{e});
}

TEST(SpotTable, ReadersOnOtherThreadsSeeWholeRecords) {
  SpotTable t;
  std::atomic<bool> done{false};
  std::thread reader([&] {
    while (!done) {
      // Each record is built with dx "K" plus its frequency, so a mismatch would show a record
      // read half written.
      for (const SpotRecord& r : t.List(SpotOrder::FreqAsc)) ASSERT_EQ(r.Spot.dx, "K" + std::to_string(r.Spot.freq));
      t.NearestOnFreq(50, 500);
    }
  });
  for (int i = 0; i < 2000; ++i) {
    const SpotKey k = t.Append(Spot(("K" + std::to_string(i)).c_str(), i));
    if (i % 3 == 0) t.Delete(k);
  }
  done = true;
  reader.join();
  // Every i divisible by 3, from 0 to 1998, is deleted: 667 of 2000, leaving 1333.
  EXPECT_EQ(t.Size(), 1333u);
}
