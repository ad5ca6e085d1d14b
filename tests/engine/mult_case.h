#pragma once
// Table cases for the multiplier rows: an own station, the lists as short
// texts, one contact, and the text, flags and appended kinds it must give.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>

#include "engine/mult_rules.h"
#include "engine/scoring_fixture.h"
#include "engine/text_utils.h"

namespace quorva::test {

// The fixture's countries and the further ones that the rows name.
inline const std::string& WideCountryText() {
  static const std::string text =
      CountryFixtureText() + CtyEntity("Asiatic Turkey", "20", "39", "AS", "TA", "TA") +
      CtyEntity("European Turkey", "20", "39", "EU", "TA1", "TA1") +
      CtyEntity("Venezuela", "09", "12", "SA", "YV", "YV") + CtyEntity("New Zealand", "32", "60", "OC", "ZL", "ZL") +
      CtyEntity("South Africa", "38", "57", "AF", "ZS", "ZS") + CtyEntity("Finland", "15", "18", "EU", "OH", "OH") +
      CtyEntity("Aland Islands", "15", "18", "EU", "OH0", "OH0") +
      CtyEntity("Market Reef", "15", "18", "EU", "OJ0", "OJ0") + CtyEntity("Sweden", "14", "18", "EU", "SM", "SM") +
      CtyEntity("Serbia", "15", "28", "EU", "YU", "YU") + CtyEntity("Montenegro", "15", "28", "EU", "4O", "4O") +
      CtyEntity("Chile", "12", "14", "SA", "CE", "CE") + CtyEntity("Argentina", "13", "14", "SA", "LU", "LU") +
      CtyEntity("Sardinia", "15", "28", "EU", "IS", "IS") + CtyEntity("Hawaii", "31", "61", "OC", "KH6", "KH6") +
      CtyEntity("Franz Josef Land", "40", "75", "EU", "R1FJ", "R1FJ") +
      CtyEntity("Slovenia", "15", "28", "EU", "S5", "S5");
  return text;
}

struct MultCase {
  std::string_view contest;
  const char* own;    // own country; the continent is the list's
  const char* call;
  const char* exch;
  // Names of lists 1 to 3 split by "|"; "@s" after a name: worked on the
  // contact's band in slot s.
  const char* lists;
  const char* text;   // MultString
  int flags;
  int grows = 0;      // kinds whose name is to be appended (bit k-1)
  const char* mode = "CW";
  const char* ownState = "";
  const char* domestic = "";  // the domestic list: "KEY" or "KEY=NAME" words
};

inline std::ostream& operator<<(std::ostream& os, const MultCase& c) {
  return os << c.contest << ", own " << c.own << ", " << c.call << " '" << c.exch << "' " << c.mode;
}

// A fixture world for one case: the contest with three modes and six bands.
inline void SetUpCase(ScoringFixture& f, const MultCase& c, const char* band = "20m") {
  LoadPrefixListFromText(f.countries, WideCountryText());
  LoadPrefixListFromText(f.alt, WideCountryText());
  f.contest.Name = std::string(c.contest);
  f.contest.Modes = {"CW", "SSB", "RTTY"};
  f.station.Country = c.own;
  const TCountry* own = CountryOfPrefix(f.countries, c.own);
  f.station.Cont = own ? own->Cont : "";
  f.station.State = c.ownState;
  f.domestic.clear();
  for (int w = 1; w <= WordCount(c.domestic, " "); ++w) {
    std::string word = ExtractWord(w, c.domestic, " ");
    f.domestic.push_back({ExtractWord(1, word, "="), ExtractWord(2, word, "=")});
  }
  const uint16_t bit = BandBit(ContestBandIndex(f.contest, band));
  for (int k = 1; k <= 3; ++k) {
    TMultArray& list = f.state.Mults(k);
    list.clear();
    std::string part = ExtractDelimited(k, c.lists, "|");
    for (int w = 1; w <= WordCount(part, " "); ++w) {
      std::string word = ExtractWord(w, part, " ");
      TMultData e;
      e.Name = ExtractWord(1, word, "@");
      if (std::string slot = ExtractWord(2, word, "@"); !slot.empty()) e.Bands[std::stoi(slot)] = bit;
      list.push_back(e);
    }
  }
}

inline void ExpectCase(const MultCase& c) {
  ScoringFixture f;
  SetUpCase(f, c);
  TQSOData q = f.Qso(c.call, "20m", c.mode, "12:00", c.exch);
  MultResult r = CheckNewMults(f.Ctx(), q, nullptr);
  EXPECT_EQ(q.MultString, c.text);
  EXPECT_EQ(r.Flags, c.flags);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(r.Index[k] == kMultToAppend, ((c.grows >> k) & 1) != 0) << "kind " << k + 1;
}

}  // namespace quorva::test
