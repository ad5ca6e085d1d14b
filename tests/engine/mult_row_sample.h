#pragma once
// One contact through a multiplier row, as a line of a sample table: the own
// station, the worked call and its exchange, the names in the first two lists
// (none worked yet), and the multiplier text and flags the row must give.
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/mult_rules.h"
#include "engine/scoring_fixture.h"

namespace quorva::test {

struct OwnStation {
  const char* country;
  const char* call;
  const char* state = "";
};

struct RowSample {
  const char* what;
  std::string_view contest;
  OwnStation own;
  const char* call;
  const char* rcvd;
  std::vector<std::string> mults1, mults2;
  const char* text;  // expected MultString
  int flags;
  const char* mode = "CW";
  const char* band = "20m";
};

inline std::ostream& operator<<(std::ostream& os, const RowSample& c) { return os << c.what; }

inline TMultArray Unworked(const std::vector<std::string>& names) {
  TMultArray list;
  for (const std::string& n : names) list.push_back({n, {}});
  return list;
}

// Derives the case's contact in the fixture; the contact keeps what the row
// wrote into it.
inline MultResult DeriveCase(ScoringFixture& f, const RowSample& c, TQSOData& q) {
  f.Select(c.contest);
  f.station.Country = c.own.country;
  f.station.Call = c.own.call;
  f.station.State = c.own.state;
  f.state.Mults1 = Unworked(c.mults1);
  f.state.Mults2 = Unworked(c.mults2);
  q = f.Qso(c.call, c.band, c.mode, "12:00", c.rcvd);
  return CheckNewMults(f.Ctx(), q);
}

inline void ExpectCase(ScoringFixture& f, const RowSample& c) {
  TQSOData q;
  MultResult r = DeriveCase(f, c, q);
  EXPECT_EQ(q.MultString, c.text);
  EXPECT_EQ(r.Flags, c.flags);
}

}  // namespace quorva::test
