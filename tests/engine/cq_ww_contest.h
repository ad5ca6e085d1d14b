#pragma once
// The CQ WW contest the entry, log window and team tests and the benchmarks
// score: six bands, CW and SSB, two multipliers, no tour length.
#include <memory>
#include <string>

#include "engine/contest.h"
#include "engine/contest_names.h"

namespace quorva::test {

inline std::shared_ptr<TContest> CqWwContest() {
  auto contest = std::make_shared<TContest>();
  contest->Name = std::string(kCqWwDxCw);
  contest->Bands = {"160m", "80m", "40m", "20m", "15m", "10m"};
  contest->Modes = {"CW", "SSB"};
  contest->MultCount = 2;
  contest->TourLength = -1;
  return contest;
}

}  // namespace quorva::test
