#pragma once
// Country prefix lists in the CTY.DAT column layout: the entities and their
// alias prefixes, and the lookup of a callsign.
#include <cstdint>
#include <string>
#include <vector>

namespace quorva {

class TContest;

struct TCountry {
  std::string Name;
  std::string ITU;   // at most 4 characters
  std::string CQ;    // at most 4 characters
  std::string Cont;  // "EU", "AS", "NA", "SA", "AF", "OC"
  std::string Lat;   // degrees, north positive
  std::string Long;  // degrees, west positive
  std::string UTCOffset;
  std::string Prefix;  // main prefix
  uint8_t WAEOnly = 0;

  bool operator==(const TCountry&) const = default;
};

struct TAddPrefix {
  std::string Alias;
  std::string Prefix;  // main prefix of the entity
  std::string ITU;
  std::string CQ;
};

using TCountryArr = std::vector<TCountry>;
using TAddPrefixArr = std::vector<TAddPrefix>;

// Which file LoadPrefixList reads.
enum : uint8_t { kPrefixCtyDat = 1, kPrefixP150C = 2, kPrefixCtyRus = 3 };

// One loaded list (the main one, or the district list beside it).
struct CountryList {
  TCountryArr Countries;
  TAddPrefixArr AddPrefixes;
  // Implementation-owned index for fast lookups; rebuilt by the loaders.
  std::vector<std::size_t> Index;
};

// Empties the list and loads the chosen file (1 "CTY.DAT", 2 "P-150-C.DAT",
// 3 "cty_rus.dat", anything else "CTY.DAT") from the start directory.
void LoadPrefixList(CountryList& list, uint8_t choice);
// Loads from a text already read (Windows-1251 decoded to UTF-8).
void LoadPrefixListFromText(CountryList& list, const std::string& text);
// Longest-prefix lookup; contest may be null (no contest selected yet). A miss
// clears the whole result.
void FindCountry(const CountryList& list, const TContest* contest, const std::string& call, TCountry& country);

}  // namespace quorva
