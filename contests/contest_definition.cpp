#include "contests/contest_definition.h"

#include <algorithm>

#include "engine/codepoints.h"
#include "engine/text_utils.h"

namespace quorva {

std::vector<std::string> SplitWords(std::string_view text) { return ExtractWords(text, " "); }

std::vector<std::string> ExpandBands(std::string_view bands) {
  static const std::vector<std::string> kHF5 = {"80m", "40m", "20m", "15m", "10m"};
  static const std::vector<std::string> kHF6 = {"160m", "80m", "40m", "20m", "15m", "10m"};
  static const std::vector<std::string> kHF9 = {"160m", "80m", "40m", "30m", "20m", "17m", "15m", "12m", "10m"};
  std::vector<std::string> out;
  for (const std::string& w : SplitWords(bands)) {
    const std::vector<std::string>* group = w == "HF5" ? &kHF5 : w == "HF6" ? &kHF6 : w == "HF9" ? &kHF9 : nullptr;
    if (group)
      out.insert(out.end(), group->begin(), group->end());
    else
      out.push_back(w);
  }
  return out;
}

std::vector<ContestFields> AllContestFields() {
  std::vector<ContestFields> all;
  for (auto family : {WorldDxFields(), NationalDxFields(), DigitalFields(), RussianFields(), RegionalFields(),
                      QsoPartyFields(), VhfFields(), CustomFields()})
    all.insert(all.end(), family.begin(), family.end());
  return all;
}

const ContestFields* FindContestFields(std::string_view name) {
  for (auto family : {WorldDxFields(), NationalDxFields(), DigitalFields(), RussianFields(), RegionalFields(),
                      QsoPartyFields(), VhfFields(), CustomFields()})
    for (const ContestFields& f : family)
      if (f.Name == name) return &f;
  return nullptr;
}

TContest& DefinitionContext::Create(std::string_view name, Unnamed unnamed) {
  auto contest = std::make_shared<TContest>();
  if (const ContestFields* f = FindContestFields(name)) {
    if (unnamed == Unnamed::None) {
      contest->Name = std::string(f->Name);
      contest->CabrilloName = CpCopy(f->CabrilloName, 1, 15);
      contest->Modes = SplitWords(f->Modes);
    }
    contest->CabrilloFormat = f->CabrilloFormat;
    if (unnamed != Unnamed::NamesModesAndBands) contest->Bands = ExpandBands(f->Bands);
    contest->UseWAE = f->UseWAE;
    contest->MultCount = f->MultCount;
    contest->TourLength = f->TourLength;
    contest->SerialNo = f->SerialNo;
  }
  Setup.CurrentContest = std::move(contest);
  return *Setup.CurrentContest;
}

void DefinitionContext::SetMults(int kind, const std::vector<std::string>& names) {
  TMultArray& list = Setup.Scoring.Mults(kind);
  list.clear();
  list.reserve(names.size());
  for (const std::string& n : names) list.push_back(TMultData{CpCopy(n, 1, 10), {}});
}

void DefinitionContext::SetMultNames(std::initializer_list<std::string_view> captions) {
  std::string text;
  for (std::string_view c : captions) {
    if (!text.empty()) text += "\r\n";
    text += c;
  }
  Setup.Scoring.MultNames = std::move(text);
}

const TDomesticList& DefinitionContext::LoadDomestic(std::string_view fileName) {
  LoadDomesticList(Setup.DomesticList, std::string(fileName));
  return Setup.DomesticList;
}

void DefinitionContext::LoadSecondList() { LoadPrefixList(Setup.AltCountries, kPrefixCtyRus); }

bool DefinitionContext::OwnCountryIs(std::initializer_list<std::string_view> prefixes) const {
  return std::find(prefixes.begin(), prefixes.end(), Station().Country) != prefixes.end();
}

bool DefinitionContext::OwnCountryBegins(std::string_view text) const {
  return CpCopy(Station().Country, 1, static_cast<long long>(CpLength(text))) == text;
}

bool DefinitionContext::OwnStateBeginsAC() const { return CpCopy(Station().State, 1, 2) == "AC"; }

}  // namespace quorva
