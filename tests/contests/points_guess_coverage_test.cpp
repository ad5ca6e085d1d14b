// Every contest of the catalogue scores its contacts and predicts exchanges
// through a row, or is one of the contests that have none.
#include <gtest/gtest.h>

#include <set>
#include <string_view>

#include "contests/contest_definition.h"
#include "engine/contest_names.h"
#include "engine/guess_exchange.h"
#include "engine/qso_points.h"

namespace quorva {
namespace {

// Contests that propose no exchange at all (they have no prediction row).
const std::set<std::string_view> kWithoutGuess = {kDarc10, kHaDxOld, kArrlRtty, kSartg, kRusChampCupCw,
                                                  kRusChampCupSsb};

TEST(PointsAndGuessCoverage, EveryCatalogueContestReachesARow) {
  for (const ContestFields& f : AllContestFields()) {
    EXPECT_TRUE(HasPointsRow(f.Name)) << f.Name;
    EXPECT_EQ(HasGuessRow(f.Name), !kWithoutGuess.count(f.Name)) << f.Name;
  }
  EXPECT_TRUE(HasPointsRow(""));
  EXPECT_TRUE(HasGuessRow(""));
  EXPECT_TRUE(PointsDuplicates().empty());
  EXPECT_TRUE(GuessDuplicates().empty());
}

}  // namespace
}  // namespace quorva
