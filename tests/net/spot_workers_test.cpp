// The on-frequency and spot-update workers: requests served on their threads
// at once, without waiting out the idle poll.
#include "net/spot_workers.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

using namespace quorva;
using namespace std::chrono_literals;

namespace {

TSpot Spot(const char* dx, int32_t freq, bool mult = false) {
  TSpot s;
  s.dx = dx;
  s.freq = freq;
  s.mult = mult ? "*" : "";
  return s;
}

}  // namespace

TEST(OnFreqWorker, ServesTheLastRequestWithTheTextToShow) {
  SpotTable t;
  t.Append(Spot("K1A", 14000000));
  t.Append(Spot("K1B", 14001000));
  OnFreqWorker w(t);
  std::vector<OnFreqResult> got;
  w.OnResult = [&](const OnFreqResult& r) { got.push_back(r); };
  EXPECT_FALSE(w.ServePending());
  w.RequestFreq(7000000, 500);
  w.RequestFreq(14000500, 500);  // replaces the one waiting
  EXPECT_TRUE(w.ServePending());
  EXPECT_FALSE(w.ServePending());
  w.RequestFreq(14003000, 500);
  EXPECT_TRUE(w.ServePending());
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].ReqFreq, 14000500);
  EXPECT_EQ(got[0].Text, "14000.0 - K1A");
  EXPECT_EQ(got[0].Spot, (OnFreqSpot{14000000, "K1A"}));
  EXPECT_EQ(got[1].Text, "No Data");
  EXPECT_FALSE(got[1].Spot);
}

TEST(OnFreqWorker, SpotsTheRequestLeavesOutAreNotOnFrequency) {
  SpotTable t;
  TSpot old = Spot("K1OLD", 14000000);
  old.dt = EncodeDateTime(2026, 8, 9);
  old.rtm = EncodeDateTime(1899, 12, 30, 12, 0);
  TSpot fresh = old;
  fresh.dx = "K1NEW";
  fresh.freq = 14000400;
  fresh.rtm = EncodeDateTime(1899, 12, 30, 12, 8);
  t.Append(old);
  t.Append(fresh);
  OnFreqWorker w(t);
  std::vector<OnFreqResult> got;
  w.OnResult = [&](const OnFreqResult& r) { got.push_back(r); };
  // At 12:10 with a spot life of 300 s the spot of 12:00 has aged out: the one
  // 400 Hz away is the nearest left; a little later none is.
  const auto liveAt = [](TDateTime now) {
    return [now](const TSpot& s) { return !SpotExpired(s, now, 300); };
  };
  w.RequestFreq(14000000, 500, liveAt(EncodeDateTime(2026, 8, 9, 12, 10)));
  ASSERT_TRUE(w.ServePending());
  w.RequestFreq(14000000, 500, liveAt(EncodeDateTime(2026, 8, 9, 12, 14)));
  ASSERT_TRUE(w.ServePending());
  w.RequestFreq(14000000, 500);  // no filter: every spot counts
  ASSERT_TRUE(w.ServePending());
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0].Text, "14000.4 - K1NEW");
  EXPECT_EQ(got[1].Text, "No Data");
  EXPECT_EQ(got[2].Text, "14000.0 - K1OLD");
}

TEST(OnFreqWorker, ThreadWakesOnRequestAndEndsOnStop) {
  SpotTable t;
  t.Append(Spot("K1A", 14000000));
  OnFreqWorker w(t);
  w.IdlePoll = std::chrono::hours(1);  // only a request or the stop can wake it
  std::promise<OnFreqResult> result;
  w.OnResult = [&](const OnFreqResult& r) { result.set_value(r); };
  std::jthread thread([&w](std::stop_token st) { w.Run(st); });
  w.RequestFreq(14000100, 500);
  auto f = result.get_future();
  ASSERT_EQ(f.wait_for(10s), std::future_status::ready);
  EXPECT_EQ(f.get().Text, "14000.0 - K1A");
  const auto start = std::chrono::steady_clock::now();
  thread.request_stop();
  thread.join();
  EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
}

TEST(SpotUpdateWorker, HandsOverTheMarkedSpotsOnly) {
  SpotTable t;
  t.Append(Spot("K1A", 14000000, true));
  t.Append(Spot("DL1A", 7000000, false));
  const SpotKey c = t.Append(Spot("AA1A", 21000000, true));
  SpotUpdateWorker w(t);
  std::vector<std::vector<SpotRecord>> passes;
  w.OnMarked = [&](std::vector<SpotRecord> marked) { passes.push_back(std::move(marked)); };
  w.RequestPass();
  w.RequestPass();  // saves in quick succession: one pass
  EXPECT_TRUE(w.ServePending());
  EXPECT_FALSE(w.ServePending());
  ASSERT_EQ(passes.size(), 1u);
  ASSERT_EQ(passes[0].size(), 2u);
  EXPECT_EQ(passes[0][0].Key, c);  // the table's own order
  EXPECT_EQ(passes[0][1].Spot.dx, "K1A");
  // Nothing marked: nothing to hand over.
  t.Clear();
  w.RequestPass();
  EXPECT_TRUE(w.ServePending());
  EXPECT_EQ(passes.size(), 1u);
}

TEST(SpotUpdateWorker, ThreadServesAPassPerRequest) {
  SpotTable t;
  t.Append(Spot("K1A", 14000000, true));
  SpotUpdateWorker w(t);
  w.IdlePoll = std::chrono::hours(1);
  std::promise<std::size_t> result;
  w.OnMarked = [&](std::vector<SpotRecord> marked) { result.set_value(marked.size()); };
  std::jthread thread([&w](std::stop_token st) { w.Run(st); });
  w.RequestPass();
  auto f = result.get_future();
  ASSERT_EQ(f.wait_for(10s), std::future_status::ready);
  EXPECT_EQ(f.get(), 1u);
}
