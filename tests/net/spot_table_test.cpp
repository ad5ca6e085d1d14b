// The spot table: orderings, searches, the on-frequency pick and spot ages.
#include "net/spot_table.h"

#include <gtest/gtest.h>

#include <thread>

using namespace quorva;

namespace {

TSpot Spot(const char* dx, int32_t freq, const char* id = "") {
  TSpot s;
  s.dx = dx;
  s.freq = freq;
  s.id = id;
  return s;
}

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
  EXPECT_EQ(Calls(t.List(SpotOrder::FreqAsc)), (V{"DL1A@7010000", "K1A@7010000", "K1A@14020000", "AA1A@14020000"}));
  EXPECT_EQ(Calls(t.List(SpotOrder::FreqDesc)), (V{"K1A@14020000", "AA1A@14020000", "DL1A@7010000", "K1A@7010000"}));
  EXPECT_EQ(Calls(t.List(SpotOrder::Dx)), (V{"AA1A@14020000", "DL1A@7010000", "K1A@14020000", "K1A@7010000"}));
  EXPECT_EQ(Calls(t.List(SpotOrder::Time)), Calls(t.List(SpotOrder::Dx)));
  EXPECT_EQ(Calls(t.List(SpotOrder::FreqAsc, [](const TSpot& s) { return s.freq > 10000000; })),
            (V{"K1A@14020000", "AA1A@14020000"}));
}

TEST(SpotTable, RecordsAreChangedAndRemovedByKey) {
  SpotTable t;
  const SpotKey a = t.Append(Spot("K1A", 14020000));
  const SpotKey b = t.Append(Spot("DL1A", 7010000));
  const uint64_t v = t.Version();
  EXPECT_TRUE(t.SetMult(a, true));
  EXPECT_GT(t.Version(), v);
  EXPECT_EQ(t.Get(a)->mult, "*");
  EXPECT_TRUE(t.SetMult(a, false));
  EXPECT_EQ(t.Get(a)->mult, "");
  EXPECT_TRUE(t.SetDupe(b, true));
  EXPECT_TRUE(t.Get(b)->dupe);
  EXPECT_TRUE(t.Delete(a));
  EXPECT_FALSE(t.Delete(a));
  EXPECT_FALSE(t.SetLock(a, true));
  EXPECT_FALSE(t.Get(a));
  EXPECT_EQ(t.Size(), 1u);
  EXPECT_EQ(t.FindCall("DL1A")->Key, b);
  EXPECT_FALSE(t.FindCall("DL1"));
}

TEST(SpotTable, TextsAreCutToTheirFieldsInCharacters) {
  SpotTable t;
  TSpot s = Spot("ABCDEFGHIJKLMNOP", 1);
  s.comment = std::string(40, 'c');
  s.mult = "**";
  s.spoter = "ЖЖЖЖЖЖЖЖЖЖЖЖЖЖ";  // two bytes each
  const SpotKey k = t.Append(s);
  const TSpot got = *t.Get(k);
  EXPECT_EQ(got.dx, "ABCDEFGHIJKL");
  EXPECT_EQ(got.comment, std::string(30, 'c'));
  EXPECT_EQ(got.mult, "*");
  EXPECT_EQ(got.spoter, "ЖЖЖЖЖЖЖЖЖЖЖЖ");
  t.Edit(k, [](TSpot& x) { x.id = "12345678901"; });
  EXPECT_EQ(t.Get(k)->id, "1234567890");
}

TEST(SpotTable, ReplaceFirstDropsOnlyTheFirstAcceptedRecord) {
  SpotTable t;
  t.Append(Spot("ZZ1A", 1));
  t.Append(Spot("BB1A", 2));
  t.Append(Spot("CC1A", 3));
  t.ReplaceFirst(SpotOrder::Time, [](const TSpot& s) { return s.dx != "BB1A"; }, Spot("NEW", 4));
  EXPECT_EQ(Calls(t.List(SpotOrder::Time)), (std::vector<std::string>{"BB1A@2", "NEW@4", "ZZ1A@1"}));
  // Nothing accepted: the spot is simply added.
  t.ReplaceFirst(SpotOrder::Time, [](const TSpot&) { return false; }, Spot("MORE", 5));
  EXPECT_EQ(t.Size(), 4u);
}

TEST(SpotTable, NeighbourStepsThroughTheOrder) {
  SpotTable t;
  const SpotKey a = t.Append(Spot("A", 7000000));
  const SpotKey b = t.Append(Spot("B", 14000000));
  const SpotKey c = t.Append(Spot("C", 10000000));
  EXPECT_EQ(t.Neighbour(SpotOrder::FreqAsc, a, true)->Key, c);
  EXPECT_EQ(t.Neighbour(SpotOrder::FreqAsc, b, false)->Key, c);
  EXPECT_FALSE(t.Neighbour(SpotOrder::FreqAsc, b, true));
  EXPECT_FALSE(t.Neighbour(SpotOrder::FreqAsc, a, false));
  EXPECT_EQ(t.Neighbour(SpotOrder::FreqAsc, a, true, [](const TSpot& s) { return s.dx != "C"; })->Key, b);
}

TEST(SpotTable, FindSpotIdTakesTheFirstSpotOfTheCallUnder500Hz) {
  SpotTable t;
  t.Append(Spot("UA3A", 7010000, "id7010"));
  t.Append(Spot("UA3A", 7020000, "id7020"));
  t.Append(Spot("UA3B", 7019500, "other"));
  EXPECT_EQ(t.FindSpotId("UA3A", 7019600), "id7020");
  EXPECT_EQ(t.FindSpotId(" UA3A ", 7019600), "id7020");
  EXPECT_EQ(t.FindSpotId("UA3A", 7015000), "");  // both 5 kHz away
  EXPECT_EQ(t.FindSpotId("UA3A", 7010500), "");  // exactly 500 Hz is another spot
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
  for (const auto& c : cases) {
    SpotTable t;
    for (int32_t f : c.spots) t.Append(Spot(("S" + std::to_string(f)).c_str(), f));
    const std::optional<OnFreqSpot> got = t.NearestOnFreq(c.req, c.tol);
    EXPECT_EQ(got ? OnFreqText(*got) : std::string(), c.text) << c.what;
  }
}

TEST(SpotTable, OnFreqTextIsRightAlignedKilohertzTrimmed) {
  EXPECT_EQ(OnFreqText({1830060, "K1A"}), "1830.1 - K1A");
  EXPECT_EQ(OnFreqText({144300000, "K1A"}), "144300.0 - K1A");
  EXPECT_EQ(OnFreqText({14000000, ""}), "14000.0 -");
}

TEST(SpotTable, SpotAge) {
  const TDateTime now = EncodeDateTime(2026, 12, 12, 0, 2, 0);
  TSpot s = Spot("K1A", 14000000);
  // Received yesterday at 23:59: with its date three minutes old.
  s.dt = EncodeDateTime(2026, 12, 11);
  s.rtm = EncodeDateTime(1899, 12, 30, 23, 59, 0);
  EXPECT_EQ(SpotAgeSeconds(s, now), 180);
  EXPECT_FALSE(SpotExpired(s, now, 180));
  EXPECT_TRUE(SpotExpired(s, now + 1.0 / 86400, 180));
  // Without a date only the times of day count.
  s.dt = 0;
  s.rtm = EncodeDateTime(1899, 12, 30, 0, 0, 0);
  EXPECT_EQ(SpotAgeSeconds(s, now), 120);
  EXPECT_TRUE(SpotExpired(s, now, 100));
  s.lock = true;
  EXPECT_FALSE(SpotExpired(s, now, 100));
  s.lock = false;
  s.dx = std::string(kCQMarkerCall);
  EXPECT_FALSE(SpotExpired(s, now, 100));
}

TEST(SpotTable, ReadersOnOtherThreadsSeeWholeRecords) {
  SpotTable t;
  std::atomic<bool> done{false};
  std::thread reader([&] {
    while (!done) {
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
  EXPECT_EQ(t.Size(), 1333u);
}
