#pragma once
// What one contact is worth in the selected contest.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "engine/rule_table.h"
#include "engine/scoring_context.h"

namespace quorva {

struct TQSOPoints {
  int32_t Points = 0;
  int32_t ExtraPoints = 0;
  int32_t BonusPoints = 0;
  bool operator==(const TQSOPoints&) const = default;
};

// Which text the worked country is looked up by.
enum class PointsLookup : uint8_t { None, RecordPrefix, ByCall };

// What a points rule sees: the contact, the state, and the worked country.
struct PointsInput {
  const ScoringContext& c;
  const TQSOData& q;
  const TCountry& worked;

  const TStationCFG& own() const { return c.StationCFG; }
  bool Own(std::string_view x) const { return c.StationCFG.Country == x; }
  bool OwnStarts(std::string_view x) const { return c.StationCFG.Country.starts_with(x); }
  bool Worked(std::string_view x) const { return worked.Prefix == x; }
  bool WorkedStarts(std::string_view x) const { return worked.Prefix.starts_with(x); }
  bool SameCountry() const { return c.StationCFG.Country == worked.Prefix; }
  bool SameCountryRecord() const { return c.StationCFG.Country == q.DXPrefix; }
  bool SameCont() const { return c.StationCFG.Cont == worked.Cont; }
  bool OwnCont(std::string_view x) const { return c.StationCFG.Cont == x; }
  bool WorkedCont(std::string_view x) const { return worked.Cont == x; }
  bool SameITU() const { return c.StationCFG.ITU == worked.ITU; }
  bool LowBand() const { return q.Band == "160m" || q.Band == "80m" || q.Band == "40m"; }
  bool Band8040() const { return q.Band == "80m" || q.Band == "40m"; }
  // The first "/x" of the call starts at its second-to-last character.
  bool CallEndsWith(std::string_view x) const;
  bool CallContains(std::string_view x) const { return q.Call.find(x) != std::string::npos; }
};

using PointsFn = TQSOPoints (*)(const PointsInput&, const struct PointsRow&);

struct PointsRow {
  ContestNames names;
  PointsFn rule;
  PointsLookup lookup = PointsLookup::None;
  // The row's numbers: a fixed value, or the three tiers (-1: tier not tested).
  std::array<int32_t, 3> n{};
};

// Rows whose outcome depends on the exchange, a distance, a points table or
// the log; kept beside the rows by country, band and mode.
std::span<const PointsRow> ExchangePointsRows();
// Whether a contact's points in the contest read the contacts of other calls
// logged before it (a bonus for the first of an hour and zone), so that a
// change of any contact can change the points of every later one.
bool PointsReadOtherCalls(std::string_view contestName);

// Points, extra points and bonus points of the contact; 0, 0, 0 for a contest
// without a row. An empty Name takes the row of "ARRL 160 Meter Contest".
// Never gives Points -1, the mark of a contact deleted by a team station.
TQSOPoints CalcQSOPoints(const ScoringContext& c, const TQSOData& QSO);

// The largest points (and extra or bonus points) a contact gets in any
// contest: derived from the numbers of the points rows and from the points
// table in use. Points beyond it (or below -1) come from a damaged record or
// a peer that sent rubbish.
int32_t MaxContactPoints(const ScoringState& s);
bool ContactPointsPlausible(const ScoringState& s, const TQSOData& q);
// A contact received or loaded with implausible points is scored again as
// the contest scores it (0, 0, 0 where it does not) and counted in
// DamagedPoints; true when that was done.
bool RepairDamagedPoints(const ScoringContext& c, TQSOData& q);

// The rule of one row applied to the contact (the steps after the row was found).
TQSOPoints ApplyPointsRow(const ScoringContext& c, const TQSOData& QSO, const PointsRow& row);

// Whether a points row names the contest (an empty Name takes the 160-metre contest's).
bool HasPointsRow(std::string_view name);
const std::vector<std::string_view>& PointsDuplicates();

}  // namespace quorva
