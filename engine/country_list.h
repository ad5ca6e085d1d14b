#pragma once
// Country prefix lists in the CTY.DAT column layout: the entities and their
// alias prefixes, and the lookup of a callsign.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quorva {

class TContest;

struct TCountry {
  std::string Name;
  std::string ITU;        // at most 4 characters
  std::string CQ;         // at most 4 characters
  std::string Cont;       // "EU", "AS", "NA", "SA", "AF", "OC"
  std::string Lat;        // at most 6 characters, degrees, north positive
  std::string Long;       // at most 6 characters, degrees, west positive
  std::string UTCOffset;  // at most 5 characters
  std::string Prefix;     // main prefix, at most 20 characters
  uint8_t WAEOnly = 0;    // counts only in contests with UseWAE

  bool operator==(const TCountry&) const = default;
};

struct TAddPrefix {
  std::string Alias;   // at most 20 characters, zone marks removed
  std::string Prefix;  // main prefix of the entity
  std::string ITU;     // at most 10 characters
  std::string CQ;      // at most 10 characters

  bool operator==(const TAddPrefix&) const = default;
};

using TCountryArr = std::vector<TCountry>;
using TAddPrefixArr = std::vector<TAddPrefix>;

// Which file LoadPrefixList reads.
enum : uint8_t { kPrefixCtyDat = 1, kPrefixP150C = 2, kPrefixCtyRus = 3 };

struct CountryIndex;

// One loaded list (the main one, or the district list beside it).
struct CountryList {
  TCountryArr Countries;
  TAddPrefixArr AddPrefixes;
  // Lookup index over the two arrays, built by the loaders. Whoever edits the
  // arrays by hand calls RebuildCountryIndex; a lookup that finds the index out
  // of step with the arrays falls back to the plain scan.
  std::shared_ptr<const CountryIndex> Index;
};

// "CTY.DAT", "P-150-C.DAT" or "cty_rus.dat"; "CTY.DAT" for any other choice.
std::string PrefixListFileName(uint8_t choice);
// Empties the list and loads the chosen file from the start directory (the
// name found without regard to letter case). A missing file leaves it empty.
void LoadPrefixList(CountryList& list, uint8_t choice);
// Empties the list and loads a Windows-1251 file; false when it cannot be read.
bool LoadPrefixListFromFile(CountryList& list, const std::string& path);
// Empties the list and loads from a text already decoded to UTF-8.
void LoadPrefixListFromText(CountryList& list, std::string_view text);
void RebuildCountryIndex(CountryList& list);

// Longest-prefix lookup; contest is null while no contest is selected. A miss
// clears the whole result (empty name and prefix).
void FindCountry(const CountryList& list, const TContest* contest, std::string_view call, TCountry& country);
// The same answer by the plain scan over the aliases in file order: the
// reference that the indexed lookup must agree with.
void FindCountryByScan(const CountryList& list, const TContest* contest, std::string_view call, TCountry& country);

// The first entity whose main prefix equals the text; null when none does.
const TCountry* CountryOfPrefix(const CountryList& list, std::string_view prefix);

}  // namespace quorva
