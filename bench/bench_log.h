#pragma once
// The log that the per-keystroke benchmarks ask about: a contest, the country
// and district lists, a DL station and a log of random counted contacts of a
// given length, built alike for every benchmark so that their medians compare.
#include <filesystem>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/log_totals.h"
#include "engine/numbers.h"
#include "engine/scoring_context.h"

namespace quorva::bench {

// Prefixes the random calls start with: world-wide ones, and a mix with
// Russian and Ukrainian calls for the district and oblast lookups.
inline constexpr const char* kDxPrefixes[] = {"K",  "W",  "N",  "DL", "F",  "G",  "JA", "UA", "UA9", "VE",
                                              "I",  "EA", "SP", "OK", "HA", "PY", "S5", "9A", "LZ",  "YO",
                                              "OH", "SM", "LA", "ON", "PA", "HB", "OE", "VK", "ZL",  "LU"};
inline constexpr const char* kDxAndRussianPrefixes[] = {"K", "W",   "N",  "DL", "F", "G",  "JA", "UA",
                                                        "UA9", "RA3", "VE", "I",  "EA", "SP", "UR", "PY"};
inline constexpr const char* kBands[] = {"160m", "80m", "40m", "20m", "15m", "10m"};

inline const std::filesystem::path kDataDir = std::filesystem::path(__FILE__).parent_path().parent_path() / "data";

inline std::string RandomCall(std::mt19937& rng, std::span<const char* const> prefixes) {
  std::string call = prefixes[rng() % prefixes.size()];
  call += static_cast<char>('0' + rng() % 10);
  int letters = 1 + static_cast<int>(rng() % 3);
  for (int i = 0; i < letters; ++i) call += static_cast<char>('A' + rng() % 26);
  return call;
}

struct BenchLog {
  TContest contest;
  ScoringState state;
  TQSODataArr log;
  CountryList countries, alt;
  TDomesticList domestic;
  TStationCFG station;
  TQSODataArr prev;
  std::string logFile;
  std::mt19937 rng{4242};
  std::span<const char* const> prefixes;

  ScoringContext Ctx() { return ScoringContext{contest, state, log, countries, alt, domestic, station, prev, logFile}; }
  std::string RandomCall() { return bench::RandomCall(rng, prefixes); }

  // Builds the log only: the caller fills the lists and indexes what it measures.
  BenchLog(std::size_t contacts, std::string_view name, std::span<const char* const> callPrefixes)
      : prefixes(callPrefixes) {
    if (!LoadPrefixListFromFile(countries, "/usr/share/hamradio-files/cty.dat"))
      LoadPrefixListFromText(countries, "Germany:                  14:  28:  EU:   51.00:   -10.00:    -1.0:  DL:\n    DL;\n");
    LoadPrefixListFromFile(alt, (kDataDir / "cty_rus.dat").string());
    contest.Name = std::string(name);
    contest.Bands = {"160m", "80m", "40m", "20m", "15m", "10m"};
    contest.Modes = {"CW", "SSB"};
    station.Call = "DL1ABC";
    station.Country = "DL";
    station.Cont = "EU";
    for (int i = 0; i < 80; ++i) domestic.push_back({std::to_string(i / 10) + static_cast<char>('A' + i % 10), "XX"});
    log.reserve(contacts);
    for (std::size_t i = 0; i < contacts; ++i) {
      TQSOData q;
      q.QSOId = "1_" + std::to_string(i);
      q.Call = RandomCall();
      q.Band = kBands[rng() % std::size(kBands)];
      q.Mode = "CW";
      q.QSOTime = "12:00";
      q.RcvdExch = IntToStr(1 + rng() % 40);
      q.DXPrefix = Ctx().Country(q.Call).Prefix;
      q.Points = 1;
      log.push_back(std::move(q));
    }
  }

  // The fixed lists a CQ WW definition builds: countries and zones 01 to 40.
  void CqWwLists() {
    for (const TCountry& c : countries.Countries) state.Mults1.push_back({c.Prefix, {}});
    for (int z = 1; z <= 40; ++z) state.Mults2.push_back({z < 10 ? "0" + IntToStr(z) : IntToStr(z), {}});
  }
  // Totals, multiplier marks and indexes as after loading the log.
  void Score() {
    ResetLogTotals(state);
    ClearMultBands(state);
    RecalcLogTotals(Ctx());
  }
  // Contacts being entered: half with a call logged before, half with a new one.
  std::vector<TQSOData> Probes() {
    std::vector<TQSOData> probes;
    for (int i = 0; i < 512; ++i) {
      TQSOData q;
      q.Call = i % 2 ? log[rng() % log.size()].Call : RandomCall();
      q.Band = "20m";
      q.Mode = "CW";
      q.QSOTime = "12:00";
      q.RcvdExch = IntToStr(1 + rng() % 40);
      probes.push_back(std::move(q));
    }
    return probes;
  }
};

}  // namespace quorva::bench
