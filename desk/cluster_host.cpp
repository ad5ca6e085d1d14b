/*
 * Answers the spot table's questions about bands, modes and contacts by passing them to the
 * session's band plan and scoring routines. Each scoring question first checks that a contest is
 * selected, because Scoring() dereferences the selected contest.
 */
#include "desk/cluster_host.h"

#include "contests/log_check.h"
#include "engine/guess_exchange.h"
#include "net/spot_new_mult.h"

namespace quorva {

std::string DeskClusterHost::BandOf(int32_t hz) const { return BandOfFreq(session_.BandPlan.BandPlan, hz); }

std::string DeskClusterHost::ModeOf(int32_t hz) const {
  const TContest* contest = session_.Contest.CurrentContest.get();
  return contest ? ModeOfFreq(session_.BandPlan.BandPlan, *contest, hz) : std::string();
}

bool DeskClusterHost::IsSpotNewMult(const std::string& call, const std::string& band, const std::string& mode) {
  // Without a contest no spot counts as new, and Scoring() is never reached.
  if (!session_.Contest.CurrentContest) return false;
  return quorva::IsSpotNewMult(session_.Scoring(), call, band, mode, EntryBands(),
                               EntryModeList ? EntryModeList() : Empty(), UtcClock().NowUtc());
}

// Without a contest the prediction is empty text. The true asks GuessExchange for its full guess,
// as PredictedRcvd does for an untyped field.
std::string DeskClusterHost::PredictExchange(const std::string& call) {
  if (!session_.Contest.CurrentContest) return {};
  return GuessExchange(session_.Scoring(), call, true);
}

uint8_t DeskClusterHost::CheckQSO(const std::string& call, const std::string& band, const std::string& mode,
                                  TDateTime time) {
  // Returns 0 without a contest, before the scoring context is built.
  if (!session_.Contest.CurrentContest) return 0;
  return quorva::CheckQSO(session_.Scoring(), call, band, mode, time);
}

}  // namespace quorva
