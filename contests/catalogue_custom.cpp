// Custom contests and DXpedition mode.
#include "contests/catalogue.h"
#include "contests/list_recipes.h"
#include "engine/contest_names.h"
#include "engine/ini_file.h"

namespace quorva {
namespace {

// Name, Cabrillo name, format, modes, bands, WAE, kinds, tours, serial.
const ContestFields kFields[] = {
    {kCustomHf, "Custom HF", 1, "CW SSB", "HF6", 1, 0, 0, 0},
    {kCustomVhf, "Custom VHF", 1, "CW SSB FM", "6m 2m 70cm 23cm", 1, 0, 0, 0},
    {kCustomHfDigi, "Custom HF DIGI", 1, "RTTY PSK", "HF6", 1, 0, 0, 0},
    {kCustomVhfDigi, "Custom VHF DIGI", 1, "RTTY PSK", "6m 2m 70cm 23cm", 1, 0, 0, 0},
    {kDxpedition, "DXpedition mode", 1, "CW SSB RTTY", "HF9", 1, 1, 0, 0},
};

struct CustomChoices {
  int32_t TourLength = 0;
  int32_t SerialNo = 0;
};

// The operator's choices from section "General" of the contest settings file.
CustomChoices ReadCustomChoices(const std::string& contestIniFileName) {
  CustomChoices choices;
  if (contestIniFileName.empty()) return choices;
  IniFile ini(contestIniFileName);
  choices.TourLength = ini.ReadInteger("General", "TourLength", 0);
  choices.SerialNo = ini.ReadInteger("General", "SerialNo", 0);
  return choices;
}

// onlyOne: the serial flag is set by the value 1 alone, not by any value other than 0.
bool SetupCustom(DefinitionContext& c, std::string_view name, bool onlyOne) {
  TContest& contest = c.Create(name);
  const CustomChoices choices = ReadCustomChoices(c.ContestIniFileName);
  contest.TourLength = choices.TourLength;
  contest.SerialNo = (onlyOne ? choices.SerialNo == 1 : choices.SerialNo != 0) ? 1 : 0;
  return true;
}

}  // namespace

std::span<const ContestFields> CustomFields() { return kFields; }

bool SetupCustomHF(DefinitionContext& c, const DefinitionArg&) { return SetupCustom(c, kCustomHf, true); }
bool SetupCustomVHF(DefinitionContext& c, const DefinitionArg&) { return SetupCustom(c, kCustomVhf, false); }
bool SetupCustomHFDigi(DefinitionContext& c, const DefinitionArg&) { return SetupCustom(c, kCustomHfDigi, false); }
bool SetupCustomVHFDigi(DefinitionContext& c, const DefinitionArg&) { return SetupCustom(c, kCustomVhfDigi, false); }

bool SetupDXpedition(DefinitionContext& c, const DefinitionArg&) {
  c.Create(kDxpedition);
  c.SetMults(1, CountriesRecipe(c.Countries()));
  c.SetMultNames({"DXCC"});
  return true;
}

}  // namespace quorva
