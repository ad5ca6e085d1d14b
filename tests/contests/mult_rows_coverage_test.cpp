// Every contest of the catalogue derives its multipliers through a row of the
// multiplier tables, or is one of the contests that have none.
#include <gtest/gtest.h>

#include <set>
#include <string_view>

#include "contests/contest_definition.h"
#include "engine/call_mults.h"
#include "engine/contest_names.h"
#include "engine/mult_rules.h"

namespace quorva {
namespace {

// Contests with multiplier kinds but no row: their contacts count nothing.
const std::set<std::string_view> kWithoutRow = {kDarc10, kRusChampCupCw, kRusChampCupSsb};

// The North American and the regional families: while a family's table is
// still empty its names are not asked for, so this test tightens by itself
// when the table lands.
const std::set<std::string_view> kNorthAmerican = {
    kArrl160,    kArrlDxCw,  kArrlDxSsb, kCq160Cw,   kCq160Ssb,   kArrlRtty,  kArrl10,     kNaqpCw,
    kNaqpSsb,    kNaqpRtty,  kRacWinter, kFloridaQp, kGeorgiaQp,  kMichiganQp, kOhioQp,    kMinnesotaQp};
const std::set<std::string_view> kRegional = {
    kRdxc,        kRusPsk,       kRusRtty,    kEpcUkraine,       kUdxc,         kRda,        kEpcRussia,
    kQm8flMemorial, kOzChR,      kRusChampCw, kRusChampSsb,      kRusCupCw,     kRusCupSsb,  kRusCupDigi,
    kSouthDistrictCup, kVhfChampFo, kR0Champ, kUralCup,          kUkrRttyChamp, kStPeteCup,  kKdrWeek,
    kPolarRadist, kArcticCup,    kPolarSprint, kVolgaChamp,      kPortalContest, kRusYouth,  kUa3r,
    kUa4n,        kUa3rSprint,   kQk3vtCup,   kUkrChampCw,       kUkrChampSsb,  kUkrChampRtty, kUkrCupLp};

bool Pending(std::string_view name) {
  return (NorthAmericanMultRows().empty() && kNorthAmerican.count(name)) ||
         (RegionalMultRows().empty() && kRegional.count(name));
}

TEST(MultRowCoverage, EveryCatalogueContestReachesARow) {
  for (const ContestFields& f : AllContestFields()) {
    if (kWithoutRow.count(f.Name)) {
      EXPECT_EQ(FindMultRow(f.Name), nullptr) << f.Name;
      continue;
    }
    if (Pending(f.Name)) continue;
    EXPECT_NE(FindMultRow(f.Name), nullptr) << f.Name;
  }
}

TEST(MultRowCoverage, EveryRowNamesACatalogueContestOnce) {
  for (auto table : {WorldMultRows(), NationalMultRows(), NorthAmericanMultRows(), RegionalMultRows()})
    for (const MultRow& row : table)
      for (std::string_view name : row.names) {
        // An empty Name (no contest selected yet) may take a row of its own.
        if (!name.empty()) {
          EXPECT_NE(FindContestFields(name), nullptr) << name;
        }
        EXPECT_EQ(FindMultRow(name), &row) << name;  // listed in no earlier row
      }
  EXPECT_TRUE(MultRowDuplicates().empty());
}

// A contest with kinds shows one element per kind of its row for this station
// (own station unknown here), also for a contact that the row stops for; one
// without kinds shows none.
TEST(MultRowCoverage, WhatACallBringsFitsTheContestsKinds) {
  TContest contest;
  ScoringState state;
  TQSODataArr log, prev;
  CountryList countries, alt;
  TDomesticList domestic;
  TStationCFG station;
  std::string logFile;
  ScoringContext c{contest, state, log, countries, alt, domestic, station, prev, logFile};
  for (const ContestFields& f : AllContestFields()) {
    if (Pending(f.Name)) continue;
    contest.Name = std::string(f.Name);
    TQSOData q;
    q.Call = "K1ABC";
    q.Band = "20m";
    q.Mode = "CW";
    q.QSOTime = "12:00";
    TMultArray mults;
    GetCallMults(c, q, mults);
    // The DL-DX RTTY view keeps a blank third element beside its two kinds.
    const int32_t kinds = f.Name == kDlDxRtty ? 3 : f.MultCount;
    if (kinds == 0)
      EXPECT_TRUE(mults.empty()) << f.Name;
    else if (kWithoutRow.count(f.Name))
      EXPECT_LE(static_cast<int32_t>(mults.size()), kinds) << f.Name;
    else
      EXPECT_TRUE(!mults.empty() && static_cast<int32_t>(mults.size()) <= kinds) << f.Name << ": " << mults.size();
  }
}

}  // namespace
}  // namespace quorva
