// The earlier contacts of a call are computed in one place: the entry models
// without a previous-contact window collect exactly what the window lists.
#include "desk/previous_contacts.h"

#include <gtest/gtest.h>

#include "desk/entry_ports.h"

namespace quorva {
namespace {

TQSOData Contact(const char* call, const char* band, const char* mode) {
  TQSOData q;
  q.Call = call;
  q.Band = band;
  q.Mode = mode;
  return q;
}

struct Case {
  const char* name;
  int32_t tourLength;
  uint8_t singleMode;
  const char* entryMode;
  std::vector<std::string> bands;  // of the contacts of DL1AA that are collected
  std::vector<int> rows;
};

class PreviousContacts : public ::testing::TestWithParam<Case> {};

TEST_P(PreviousContacts, TheModelsCollectWhatTheWindowLists) {
  const Case& c = GetParam();
  ContestSession session;
  auto contest = std::make_shared<TContest>();
  contest->Bands = {"80m", "40m", "20m"};
  contest->Modes = {"CW", "SSB"};
  contest->TourLength = c.tourLength;
  contest->SingleMode = c.singleMode;
  session.CurrentContest = contest;
  // 2m has no matrix row; the SSB contact none in a single-mode CW listing.
  const TQSODataArr log = {Contact("DL1AA", "40m", "CW"), Contact("DL1AB", "40m", "CW"),
                           Contact("DL1AA", "2m", "CW"), Contact("DL1AA", "20m", "SSB"),
                           Contact("DL1AA", "40m", "CW")};
  TQSODataArr prev;
  const std::vector<int> rows = CollectPreviousContacts(
      log, session.Scoring.LogIndex, "DL1AA", PreviousContactLayout(contest.get(), c.entryMode), prev);
  std::vector<std::string> bands;
  for (const TQSOData& q : prev) bands.push_back(q.Band);
  EXPECT_EQ(bands, c.bands);
  EXPECT_EQ(rows, c.rows);

  TQSODataArr collected;
  LogPreviousContacts model(log, session, collected, [&c] { return std::string(c.entryMode); });
  model.ShowPrevious("DL1AA");
  EXPECT_EQ(collected, prev);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, PreviousContacts,
    ::testing::Values(Case{"Matrix", -1, 0, "CW", {"40m", "20m", "40m"}, {2, 5, 2}},
                      Case{"SingleModeMatrix", -1, 1, "CW", {"40m", "40m"}, {1, 1}},
                      Case{"ToursList", 60, 0, "CW", {"40m", "2m", "20m", "40m"}, {-1, -1, -1, -1}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quorva
