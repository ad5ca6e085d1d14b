/*
 * Builds the name lists from which a contest definition makes its multiplier lists, each as a
 * vector of strings in a fixed order. Sources are entities of a country list, digit or number
 * ranges, fixed tables and literals, domestic list keys or names, and Maidenhead fields and
 * squares. A definition joins several lists with += or +, which append in order and never sort or
 * drop repeats.
 */
#include "contests/list_recipes.h"

#include <algorithm>
#include <unordered_set>

#include "engine/codepoints.h"
#include "engine/numbers.h"

namespace quorva {

CallAreas AreaDigits(std::string_view prefix, int first, int last) {
  return CallAreas{prefix, AreasRecipe(prefix, first, last)};
}

CallAreas AreaEntries(std::string_view prefix, std::initializer_list<std::string_view> entries) {
  return CallAreas{prefix, LiteralRecipe(entries)};
}

namespace {
bool Contains(const std::vector<std::string_view>& v, std::string_view s) {
  return std::find(v.begin(), v.end(), s) != v.end();
}

bool ContinentFits(ContinentChoice choice, const std::string& cont) {
  switch (choice) {
    case ContinentChoice::Any: return true;
    case ContinentChoice::OnlyEU: return cont == "EU";
    case ContinentChoice::NotEU: return cont != "EU";
    case ContinentChoice::OnlyNA: return cont == "NA";
  }
  // Reached only for a value outside the four enumerators, which then lets the entity pass.
  return true;
}
}  // namespace

NameList CountriesRecipe(const CountryList& list, const CountryFilter& filter) {
  NameList out;
  out.reserve(list.Countries.size());
  for (const TCountry& c : list.Countries) {
    // Filters run in this order: continent, exact prefix exclusion, excluded beginning, WAE-only
    // entities.
    if (!ContinentFits(filter.Continent, c.Cont)) continue;
    if (Contains(filter.Except, c.Prefix)) continue;
    // The empty check keeps an unset beginning from excluding every prefix.
    if (!filter.ExceptBeginning.empty() && std::string_view(c.Prefix).starts_with(filter.ExceptBeginning)) continue;
    if (filter.ExceptWaeOnly && c.WAEOnly != 0) continue;
    auto area = std::find_if(filter.Areas.begin(), filter.Areas.end(),
                             [&](const CallAreas& a) { return a.Prefix == c.Prefix; });
    // An entity named in Areas gives that entry's names in its place, so AreaDigits("W", 0, 9)
    // makes W0 to W9 stand where "W" would have stood.
    if (area != filter.Areas.end())
      out += area->Entries;
    else
      out.push_back(c.Prefix);
  }
  return out;
}

NameList AreasRecipe(std::string_view prefix, int first, int last) {
  NameList out;
  // One character per value, so digits are only right for 0 to 9: first 1 and last 3 with "UA"
  // give UA1, UA2, UA3.
  for (int d = first; d <= last; ++d) out.push_back(std::string(prefix) + static_cast<char>('0' + d));
  return out;
}

NameList ZonesRecipe(int first, int last) {
  NameList out;
  // Values below ten get a leading zero: 5 gives "05", 40 gives "40".
  for (int n = first; n <= last; ++n) out.push_back(n < 10 ? "0" + IntToStr(n) : IntToStr(n));
  return out;
}

NameList NumbersRecipe(int first, int last) {
  NameList out;
  for (int n = first; n <= last; ++n) out.push_back(IntToStr(n));
  return out;
}

NameList TableRecipe(std::span<const std::string_view> table, std::string_view prefix,
                     std::initializer_list<std::string_view> except) {
  NameList out;
  for (std::string_view e : table)
    if (std::find(except.begin(), except.end(), e) == except.end()) out.push_back(std::string(prefix) + std::string(e));
  return out;
}

NameList LiteralRecipe(std::initializer_list<std::string_view> entries) {
  return NameList(entries.begin(), entries.end());
}

NameList DomesticKeysRecipe(const TDomesticList& list, std::string_view prefix) {
  NameList out;
  out.reserve(list.size());
  // Without a prefix the key is kept exactly as it is; with one, the key is trimmed before
  // joining.
  for (const TDomestic& d : list) out.push_back(prefix.empty() ? d.Key : std::string(prefix) + Trim(d.Key));
  return out;
}

NameList DomesticNamesRecipe(const TDomesticList& list) {
  NameList out;
  out.reserve(list.size());
  std::unordered_set<std::string_view> seen;
  // Insertion fails for a name already seen, so only the first line of each name adds an entry and
  // the first-seen order is kept.
  for (const TDomestic& d : list)
    if (seen.insert(d.Name).second) out.push_back(d.Name);
  return out;
}

NameList FieldsRecipe(char firstFrom, char firstTo, char secondFrom, char secondTo) {
  NameList out;
  for (char a = firstFrom; a <= firstTo; ++a)
    for (char b = secondFrom; b <= secondTo; ++b) out.push_back(std::string{a, b});
  return out;
}

NameList LettersRecipe(char first, char last) {
  NameList out;
  for (char a = first; a <= last; ++a) out.push_back(std::string(1, a));
  return out;
}

NameList SquaresRecipe() {
  NameList out;
  // 18 letters A to R squared give 324 fields, times 100 digit pairs, 32400 squares.
  out.reserve(18 * 18 * 100);
  for (const std::string& field : FieldsRecipe('A', 'R', 'A', 'R'))
    for (int n = 0; n < 100; ++n)
      out.push_back(field + static_cast<char>('0' + n / 10) + static_cast<char>('0' + n % 10));
  return out;
}

NameList& operator+=(NameList& a, const NameList& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The left list is taken by value, so the caller's copy is untouched and b is appended to the new
// one.
NameList operator+(NameList a, const NameList& b) {
  a += b;
  return a;
}

}  // namespace quorva
