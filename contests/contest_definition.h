#pragma once
// What every contest definition shares: the fields row it stores, the argument
// the selection passes, and the context through which it fills the state that
// the selection builds aside.
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "contests/contest_state.h"

namespace quorva {

// One variant of a contest: the fields a definition stores in its new contest
// object. Modes and Bands are blank-separated; in Bands, HF5, HF6 and HF9
// stand for their usual band lists.
struct ContestFields {
  std::string_view Name;
  std::string_view CabrilloName;
  uint8_t CabrilloFormat;
  std::string_view Modes;
  std::string_view Bands;
  uint8_t UseWAE;
  int32_t MultCount;
  int32_t TourLength;  // 0 where the definition leaves it
  uint8_t SerialNo;    // the common value; rows decided by the own station set it in code
};

// The fields rows of every contest, family by family.
std::span<const ContestFields> WorldDxFields();
std::span<const ContestFields> NationalDxFields();
std::span<const ContestFields> DigitalFields();
std::span<const ContestFields> RussianFields();
std::span<const ContestFields> RegionalFields();
std::span<const ContestFields> QsoPartyFields();
std::span<const ContestFields> VhfFields();
std::span<const ContestFields> CustomFields();
std::vector<ContestFields> AllContestFields();
// The row of a Name; null when no definition stores that Name.
const ContestFields* FindContestFields(std::string_view name);

// The band and mode lists a fields row gives, in order.
std::vector<std::string> ExpandBands(std::string_view bands);
std::vector<std::string> SplitWords(std::string_view text);

// The argument of a definition: a mode text ("CW", "SSB", "RTTY", "PSK31"), the
// selection name itself, an integer, or nothing.
struct DefinitionArg {
  std::string_view Text;
  int Number = -1;
  bool Is(std::string_view t) const { return Text == t; }
};

// The QTC window set-up that the WAE definitions ask for once the contest is in place.
struct QtcRequest {
  bool RTTYMode = false;
  bool OwnContinentIsEU = false;
  bool operator==(const QtcRequest&) const = default;
};

// Which fields a definition leaves unwritten for an argument it does not know.
enum class Unnamed { None, NamesAndModes, NamesModesAndBands };

class DefinitionContext {
 public:
  DefinitionContext(ContestSetup& setup, const std::string& contestIniFileName)
      : Setup(setup), ContestIniFileName(contestIniFileName) {}

  ContestSetup& Setup;
  const std::string& ContestIniFileName;
  std::optional<QtcRequest> Qtc;
  std::string Error;
  // Reference files the contest read that hold nothing usable (the contest
  // is selected all the same): one sentence each, for the operator.
  std::vector<std::string> Unusable;

  // Steps 1 to 3 of every definition: a new current contest with the row's fields.
  TContest& Create(std::string_view name, Unnamed unnamed = Unnamed::None);
  TContest& Contest() { return *Setup.CurrentContest; }
  const TStationCFG& Station() const { return Setup.StationCFG; }
  const CountryList& Countries() const { return Setup.Countries; }

  // Empties list kind (1 to 3) and fills it, each name cut to 10 characters, masks 0.
  void SetMults(int kind, const std::vector<std::string>& names);
  void SetMultNames(std::initializer_list<std::string_view> captions);
  // Replaces the domestic list with the file from the start directory.
  const TDomesticList& LoadDomestic(std::string_view fileName);
  // Loads "cty_rus.dat" into the second pair; the main list stays as it is.
  void LoadSecondList();

  bool Fail(std::string why) {
    Error = std::move(why);
    return false;
  }

  // Tests on the own station.
  bool OwnCountryIs(std::initializer_list<std::string_view> prefixes) const;
  // The first characters of the own country equal text (a shorter country compares whole).
  bool OwnCountryBegins(std::string_view text) const;
  bool OwnCountryUaOrR1() const { return OwnCountryBegins("UA") || OwnCountryBegins("R1"); }
  bool OwnStateBeginsAC() const;
};

using DefinitionFn = bool (*)(DefinitionContext&, const DefinitionArg&);

}  // namespace quorva
