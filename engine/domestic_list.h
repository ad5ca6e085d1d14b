#pragma once
// Domestic multiplier lists (".DOM", ".cty" files): key and name pairs.
#include <string>
#include <vector>

namespace quorva {

struct ScoringState;

struct TDomestic {
  std::string Key;
  std::string Name;
};
using TDomesticList = std::vector<TDomestic>;

// Empties the list and loads the file (relative to the start directory).
void LoadDomesticList(TDomesticList& list, const std::string& fileName);
bool IsDomesticKey(const TDomesticList& list, const std::string& text);
bool DomesticKeyExists(const TDomesticList& list, const std::string& text);
void DomesticNameOfCall(const TDomesticList& list, const std::string& call, std::string& name);
void UkrDomesticNameOfCall(const TDomesticList& list, const std::string& call, std::string& name);
// Zeroes the 40 x 40 table, then reads "points.tbl"; false (with the values read
// so far kept) when the file is short or holds a word that is no integer. A
// missing file leaves the table zero and is no failure.
bool LoadPointsTable(ScoringState& state, std::string* error = nullptr);

}  // namespace quorva
