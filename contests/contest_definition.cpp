/*
 * Builds the setup's current contest from the catalogue's static field tables, then fills its
 * multiplier lists, their captions, the domestic list and the second prefix list. Create finds a
 * name in the tables through FindContestFields, installs a new TContest as Setup.CurrentContest
 * and returns it. The catalogue's Setup functions then call SetMults, SetMultNames and the loaders
 * on the same context. They also change MultCount or SerialNo through the returned reference,
 * which overrides the values just copied from the table. Unusable collects a message for each
 * domestic file that loads no entry with a typable key.
 */
#include "contests/contest_definition.h"

#include <algorithm>

#include "engine/app_paths.h"
#include "engine/codepoints.h"
#include "engine/file_util.h"
#include "engine/text_utils.h"

namespace quorva {

// Splits on single spaces, through ExtractWords.
std::vector<std::string> SplitWords(std::string_view text) { return ExtractWords(text, " "); }

std::vector<std::string> ExpandBands(std::string_view bands) {
  static const std::vector<std::string> kHF5 = {"80m", "40m", "20m", "15m", "10m"};
  static const std::vector<std::string> kHF6 = {"160m", "80m", "40m", "20m", "15m", "10m"};
  static const std::vector<std::string> kHF9 = {"160m", "80m", "40m", "30m", "20m", "17m", "15m", "12m", "10m"};
  std::vector<std::string> out;
  for (const std::string& w : SplitWords(bands)) {
    // HF5, HF6 and HF9 expand in place to their band groups; any other word, such as "SAT" or "6",
    // is kept as written. "HF6 SAT" becomes 160m to 10m and then SAT, seven entries.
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
  // The families are concatenated in this fixed order.
  for (auto family : {WorldDxFields(), NationalDxFields(), DigitalFields(), RussianFields(), RegionalFields(),
                      QsoPartyFields(), VhfFields(), CustomFields()})
    all.insert(all.end(), family.begin(), family.end());
  return all;
}

const ContestFields* FindContestFields(std::string_view name) {
  // Searches in the same order as AllContestFields. The first entry whose Name matches wins, and
  // the pointer points into that family's table. An unknown name gives nullptr.
  for (auto family : {WorldDxFields(), NationalDxFields(), DigitalFields(), RussianFields(), RegionalFields(),
                      QsoPartyFields(), VhfFields(), CustomFields()})
    for (const ContestFields& f : family)
      if (f.Name == name) return &f;
  return nullptr;
}

TContest& DefinitionContext::Create(std::string_view name, Unnamed unnamed) {
  auto contest = std::make_shared<TContest>();
  // A name missing from every table still installs an empty TContest with default fields.
  if (const ContestFields* f = FindContestFields(name)) {
    // Unnamed::None copies the name, the Cabrillo name cut to 15 code points, and the modes. The
    // other values leave these unset, and NamesModesAndBands skips the bands as well. Format, WAE,
    // kinds, tours and serial always come from the table.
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
  // The new contest replaces the previous one, and the returned reference is to the new one.
  Setup.CurrentContest = std::move(contest);
  return *Setup.CurrentContest;
}

void DefinitionContext::SetMults(int kind, const std::vector<std::string>& names) {
  // Replaces the whole list of that kind. Each name is cut to 10 code points and paired with empty
  // data.
  TMultArray& list = Setup.Scoring.Mults(kind);
  list.clear();
  list.reserve(names.size());
  for (const std::string& n : names) list.push_back(TMultData{CpCopy(n, 1, 10), {}});
}

void DefinitionContext::SetMultNames(std::initializer_list<std::string_view> captions) {
  std::string text;
  for (std::string_view c : captions) {
    // Captions are joined with CR LF, so {"DXCC", "CQ zones"} becomes "DXCC\r\nCQ zones".
    if (!text.empty()) text += "\r\n";
    text += c;
  }
  Setup.Scoring.MultNames = std::move(text);
}

const TDomesticList& DefinitionContext::LoadDomestic(std::string_view fileName) {
  LoadDomesticList(Setup.DomesticList, std::string(fileName));
  // A key with a control character is no exchange anyone can type: a list
  // of nothing else is rubbish (a damaged or wrong file). An empty file is a
  // list not filled in yet, as some are shipped.
  const auto typable = [](const TDomestic& d) {
    return std::none_of(d.Key.begin(), d.Key.end(), [](char ch) {
      const auto b = static_cast<unsigned char>(ch);
      return b < 0x20 || b == 0x7f;
    });
  };
  // This also holds for an empty list. The file is then read again, and only a readable file with
  // something other than spaces, tabs and line ends adds a message to Unusable. An unreadable or
  // blank file adds nothing.
  if (std::none_of(Setup.DomesticList.begin(), Setup.DomesticList.end(), typable)) {
    const std::string path = FindFileNoCase(StartDir(), std::string(fileName));
    std::string bytes;
    if (ReadWholeFile(path, bytes) && bytes.find_first_not_of(" \t\r\n") != std::string::npos)
      Unusable.push_back("The domestic list holds no usable entry, its multipliers cannot be counted: " + path);
  }
  // The reference is the context's own list, so a later LoadDomestic loads into the same list.
  return Setup.DomesticList;
}

void DefinitionContext::LoadSecondList() { LoadPrefixList(Setup.AltCountries, kPrefixCtyRus); }

bool DefinitionContext::OwnCountryIs(std::initializer_list<std::string_view> prefixes) const {
  return std::find(prefixes.begin(), prefixes.end(), Station().Country) != prefixes.end();
}

bool DefinitionContext::OwnCountryBegins(std::string_view text) const {
  // Compares as many leading code points of Country as the text has: "UA" matches "UA9".
  return CpCopy(Station().Country, 1, static_cast<long long>(CpLength(text))) == text;
}

// True for any State that starts with "AC".
bool DefinitionContext::OwnStateBeginsAC() const { return CpCopy(Station().State, 1, 2) == "AC"; }

}  // namespace quorva
