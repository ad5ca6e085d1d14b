#pragma once
// The ways in which a definition makes a multiplier list: every recipe returns
// the entry names in order, to be appended one after another.
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/country_list.h"
#include "engine/domestic_list.h"

namespace quorva {

using NameList = std::vector<std::string>;

// Entries given at the place of one entity: its prefix followed by each digit
// of a range, or a fixed set of entries (UA9 gives "UA9" and "UA0").
struct CallAreas {
  std::string_view Prefix;
  NameList Entries;
};
CallAreas AreaDigits(std::string_view prefix, int first, int last);
CallAreas AreaEntries(std::string_view prefix, std::initializer_list<std::string_view> entries);

enum class ContinentChoice { Any, OnlyEU, NotEU, OnlyNA };

// Which entities a countries recipe takes, and which it gives as call areas.
struct CountryFilter {
  std::vector<std::string_view> Except;  // main prefixes left out
  std::string_view ExceptBeginning;      // main prefixes beginning with this are left out
  bool ExceptWaeOnly = false;
  ContinentChoice Continent = ContinentChoice::Any;
  std::vector<CallAreas> Areas;

  CountryFilter& Without(std::initializer_list<std::string_view> prefixes) {
    Except.assign(prefixes.begin(), prefixes.end());
    return *this;
  }
  CountryFilter& WithoutBeginning(std::string_view text) {
    ExceptBeginning = text;
    return *this;
  }
  CountryFilter& WithoutWaeOnly() {
    ExceptWaeOnly = true;
    return *this;
  }
  CountryFilter& Of(ContinentChoice choice) {
    Continent = choice;
    return *this;
  }
  CountryFilter& WithAreas(std::vector<CallAreas> areas) {
    Areas = std::move(areas);
    return *this;
  }
};

// One entry per entity of the list, in file order, named by its main prefix.
NameList CountriesRecipe(const CountryList& list, const CountryFilter& filter = {});
// Prefix followed by each digit from first to last.
NameList AreasRecipe(std::string_view prefix, int first, int last);
// Numbers first to last, two digits at least (01 or 00 first).
NameList ZonesRecipe(int first, int last);
// Numbers first to last without a leading zero.
NameList NumbersRecipe(int first, int last);
// Table entries except those named, each preceded by prefix.
NameList TableRecipe(std::span<const std::string_view> table, std::string_view prefix = {},
                     std::initializer_list<std::string_view> except = {});
NameList LiteralRecipe(std::initializer_list<std::string_view> entries);
// Keys of the domestic list; a prefix goes before each key with its blanks removed.
NameList DomesticKeysRecipe(const TDomesticList& list, std::string_view prefix = {});
// Names of the domestic list, each once in the order of its first line: a
// member list names one member on the line of each of its calls, and a second
// entry of one name would count that member again.
NameList DomesticNamesRecipe(const TDomesticList& list);
// Two-letter Maidenhead fields, first letter slowest.
NameList FieldsRecipe(char firstFrom, char firstTo, char secondFrom, char secondTo);
// Single letters from first to last.
NameList LettersRecipe(char first, char last);
// Every four-character Maidenhead square AA00 to RR99.
NameList SquaresRecipe();

NameList& operator+=(NameList& a, const NameList& b);
NameList operator+(NameList a, const NameList& b);

}  // namespace quorva
