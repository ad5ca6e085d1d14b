/*
 * Ctx builds a ScoringContext from the fixture's current members, so contacts added with Log and
 * changes made with Select or Own show up in every later context. The constructor loads the
 * country text and sets up six bands, two modes and an own station in Germany, zone 14. Qso relies
 * on that loaded list to fill DXPrefix, so the constructor must run first, as it does for any
 * instance.
 */
#pragma once
// A small world to score contacts in: a country list of the entities the rules
// name, a contest, the scoring state, a log file in a temporary directory and
// the own station.
#include <cstdio>
#include <string>

#include "engine/contest.h"
#include "engine/country_list.h"
#include "engine/scoring_context.h"
#include "engine/temp_dir.h"

namespace quorva::test {

// Formats one entity in country-file layout. The name and its colon are padded to 26 columns,
// followed by the zones, the continent, fixed position and offset columns, and the primary prefix.
// An indented alias line ending in a semicolon comes last. Anything past 255 bytes would be cut by
// snprintf.
inline std::string CtyEntity(const char* name, const char* cq, const char* itu, const char* cont, const char* prefix,
                             const char* aliases) {
  char buf[256];
  std::snprintf(buf, sizeof buf, "%-26s%2s:  %2s:  %2s:%8s:%9s:%8s:  %s:\n    %s;\n", (std::string(name) + ":").c_str(),
                cq, itu, cont, "0.00", "0.00", "0.0", prefix, aliases);
  return buf;
}

inline const std::string& CountryFixtureText() {
  // The function-local static is built once and shared by every fixture in the test binary.
  static const std::string text =
      CtyEntity("United States", "05", "08", "NA", "K", "K,W,N,AA") +
      CtyEntity("Canada", "05", "09", "NA", "VE", "VE,VA,VY") + CtyEntity("Alaska", "01", "01", "NA", "KL", "KL") +
      CtyEntity("Puerto Rico", "08", "11", "NA", "KP4", "KP4") +
      CtyEntity("Mexico", "06", "10", "NA", "XE", "XE") + CtyEntity("Germany", "14", "28", "EU", "DL", "DL,DA,DJ,DK") +
      CtyEntity("France", "14", "27", "EU", "F", "F") + CtyEntity("England", "14", "27", "EU", "G", "G,M") +
      CtyEntity("Scotland", "14", "27", "EU", "GM", "GM") +
      CtyEntity("European Russia", "16", "29", "EU", "UA", "UA,R,RA,RN,RK") +
      CtyEntity("Asiatic Russia", "17", "30", "AS", "UA9", "UA9,UA0,RA9,RA0,R9,R0") +
      CtyEntity("Kaliningrad", "15", "29", "EU", "UA2", "UA2") + CtyEntity("Ukraine", "16", "29", "EU", "UR", "UR,UT,UX") +
      CtyEntity("Kazakhstan", "17", "30", "AS", "UN", "UN") + CtyEntity("Japan", "25", "45", "AS", "JA", "JA,JH") +
      CtyEntity("Croatia", "15", "28", "EU", "9A", "9A") + CtyEntity("Poland", "15", "28", "EU", "SP", "SP,SQ") +
      CtyEntity("Hungary", "15", "28", "EU", "HA", "HA,HG") + CtyEntity("Czech Republic", "15", "28", "EU", "OK", "OK") +
      CtyEntity("Slovak Republic", "15", "28", "EU", "OM", "OM") + CtyEntity("Belgium", "14", "27", "EU", "ON", "ON") +
      CtyEntity("Italy", "15", "28", "EU", "I", "I,IK") + CtyEntity("Switzerland", "14", "28", "EU", "HB", "HB") +
      CtyEntity("Israel", "20", "39", "AS", "4X", "4X,4Z") + CtyEntity("Bulgaria", "20", "28", "EU", "LZ", "LZ") +
      CtyEntity("Spain", "14", "37", "EU", "EA", "EA") + CtyEntity("Netherlands", "14", "27", "EU", "PA", "PA") +
      CtyEntity("Romania", "20", "28", "EU", "YO", "YO") + CtyEntity("Australia", "30", "55", "OC", "VK", "VK") +
      CtyEntity("Brazil", "11", "15", "SA", "PY", "PY") + CtyEntity("China", "24", "44", "AS", "BY", "BY");
  return text;
}

// "hh:nn" as the entry windows store it.
inline std::string HhNn(int h, int n) {
  char buf[8];
  // The % 100 keeps each number to two digits, so the text always fits the eight-byte buffer. For
  // example, HhNn(9, 5) gives "09:05".
  std::snprintf(buf, sizeof buf, "%02d:%02d", h % 100, n % 100);
  return buf;
}

struct ScoringFixture {
  TContest contest;
  ScoringState state;
  TQSODataArr log;
  // The constructor never fills alt, so it stays an empty list.
  CountryList countries, alt;
  TDomesticList domestic;
  TStationCFG station;
  TQSODataArr prev;
  TempDir dir;
  // This initialiser relies on dir being declared, and so constructed, before logFile.
  std::string logFile = dir.File("test.qdk");

  ScoringFixture() {
    LoadPrefixListFromText(countries, CountryFixtureText());
    contest.Bands = {"160m", "80m", "40m", "20m", "15m", "10m"};
    contest.Modes = {"CW", "SSB"};
    station.Call = "DL1ABC";
    station.Country = "DL";
    station.Cont = "EU";
    station.CQ = "14";
    station.ITU = "28";
  }

  ScoringContext Ctx() { return ScoringContext{contest, state, log, countries, alt, domestic, station, prev, logFile}; }

  void Select(std::string_view name, int multCount = 0) {
    contest.Name = std::string(name);
    // Leaving MultCount at 0 by default means a test sets it only when the contest needs it.
    contest.MultCount = multCount;
  }
  void Own(const char* call, const char* country, const char* cont) {
    station.Call = call;
    station.Country = country;
    station.Cont = cont;
  }

  // A contact as an entry window builds it; DXPrefix from the country list.
  TQSOData Qso(const std::string& call, const std::string& band = "20m", const std::string& mode = "CW",
               const std::string& time = "12:00", const std::string& rcvd = "") {
    TQSOData q;
    q.Call = call;
    q.Band = band;
    q.Mode = mode;
    q.QSOTime = time;
    q.RcvdExch = rcvd;
    // The prefix comes from a fresh context, so it reflects the countries and alt lists as they
    // are at this moment.
    q.DXPrefix = Ctx().Country(call).Prefix;
    // The identifier counts only logged contacts. Two Qso calls without a Log call between them
    // therefore get the same QSOId.
    q.QSOId = "1_" + std::to_string(log.size());
    return q;
  }
  // Appends to the in-memory log only (the file is not needed).
  void Log(TQSOData q) { log.push_back(std::move(q)); }
};

}  // namespace quorva::test
