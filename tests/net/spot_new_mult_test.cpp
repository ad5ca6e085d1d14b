// Whether a spotted station would be a new multiplier on its band and mode.
#include "net/spot_new_mult.h"

#include <gtest/gtest.h>

#include "engine/contest_names.h"
#include "engine/mult_case.h"

using namespace quorva;

TEST(IsSpotNewMult, AMultiplierWorkedOnTheSpotsBandAndModeIsNotNew) {
  test::ScoringFixture f;
  test::SetUpCase(f, {kCqWwDxCw, "DL", "", "", "", "", 0});
  const std::vector<std::string> bands = f.contest.Bands;  // 160m 80m 40m 20m 15m 10m
  const std::vector<std::string> modes = f.contest.Modes;  // CW SSB RTTY
  const TDateTime now = EncodeDateTime(2026, 11, 28, 12, 0);
  auto isNew = [&](const char* call, const char* band, const char* mode) {
    return IsSpotNewMult(f.Ctx(), call, band, mode, bands, modes, now);
  };
  f.state.Mults1 = {{"K", {}}};
  f.state.Mults2 = {{"5", {}}, {"05", {}}};
  EXPECT_TRUE(isNew("K1ABC", "20m", "CW"));
  // The country K worked on 20 m CW (bit 3 of slot 0), the zone too.
  f.state.Mults1 = {{"K", {1u << 3, 0, 0, 0}}};
  f.state.Mults2 = {{"5", {1u << 3, 0, 0, 0}}, {"05", {1u << 3, 0, 0, 0}}};
  EXPECT_FALSE(isNew("K1ABC", "20m", "CW"));
  EXPECT_TRUE(isNew("K1ABC", "15m", "CW"));
  f.state.Mults2 = {{"5", {}}, {"05", {}}};  // the zone alone still needed
  EXPECT_TRUE(isNew("K1ABC", "20m", "CW"));
  f.state.Mults2 = {{"5", {1u << 3, 0, 0, 0}}, {"05", {1u << 3, 0, 0, 0}}};
  EXPECT_TRUE(isNew("K1ABC", "20m", "SSB"));
  // Band or mode missing from the entry window's lists.
  EXPECT_FALSE(isNew("K1ABC", "6m", "CW"));
  EXPECT_FALSE(isNew("K1ABC", "15m", "FM"));
}
