#include "engine/country_list.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <unordered_map>

#include "engine/app_paths.h"
#include "engine/codepoints.h"
#include "engine/contest.h"
#include "engine/file_util.h"
#include "engine/text_utils.h"

namespace quorva {

struct CountryIndex {
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  // Alias text -> its first position in AddPrefixes; Next chains the later
  // positions with the same text in file order, so the first one still wins.
  std::unordered_map<std::string, int32_t, Hash, std::equal_to<>> First;
  std::vector<int32_t> Next;
  // Per alias: the first entity with the alias's main prefix, -1 when none.
  std::vector<int32_t> Entity;
  std::size_t CountryCount = 0;
  std::size_t AliasCount = 0;
  std::size_t LongestAliasBytes = 0;
};

namespace {

constexpr std::string_view kAliasDelims = ",;";

bool AllDigits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string DropLastChar(const std::string& s) {
  std::size_t n = CpLength(s);
  return n == 0 ? std::string() : CpCopy(s, 1, static_cast<long long>(n) - 1);
}

// Columns of an entity line; nullopt for a line too short or with a field
// missing, so that a damaged line cannot hand its aliases a broken entity.
std::optional<TCountry> ParseEntityLine(const std::string& line) {
  TCountry c;
  c.Name = DropLastChar(Trim(CpCopy(line, 1, 25)));
  c.CQ = CpCopy(line, 27, 2);
  c.ITU = CpCopy(line, 32, 2);
  c.Cont = CpCopy(line, 37, 2);
  c.Lat = CpCopy(Trim(CpCopy(line, 41, 7)), 1, 6);
  c.Long = CpCopy(Trim(CpCopy(line, 51, 7)), 1, 6);
  c.UTCOffset = CpCopy(Trim(CpCopy(line, 62, 5)), 1, 5);
  std::string prefix = DropLastChar(Trim(CpCopy(line, 69, 7)));
  if (!prefix.empty() && prefix[0] == '*') {
    c.WAEOnly = 1;
    prefix = CpCopy(prefix, 2, 6);
  }
  c.Prefix = CpCopy(prefix, 1, 20);
  if (c.Name.empty() || !AllDigits(Trim(c.CQ)) || !AllDigits(Trim(c.ITU)) || Trim(c.Cont).empty() || c.Lat.empty() ||
      c.Long.empty() || c.UTCOffset.empty() || c.Prefix.empty())
    return std::nullopt;
  return c;
}

// Moves a zone mark such as "(16)" or "[19]" out of the alias. False for a
// broken mark (unclosed, empty or not a number).
bool TakeZoneMark(std::string& alias, char open, char close, std::string& zone) {
  std::size_t p1 = alias.find(open);
  if (p1 == std::string::npos) return true;
  std::size_t p2 = alias.find(close);
  if (p2 == std::string::npos || p2 < p1) return false;
  std::string z = alias.substr(p1 + 1, p2 - p1 - 1);
  if (!AllDigits(z)) return false;
  alias.erase(p1, p2 - p1 + 1);
  zone = CpCopy(AddChar('0', z, 2), 1, 10);
  return true;
}

void AddAliasLine(CountryList& list, const TCountry& entity, const std::string& line) {
  for (std::string& alias : ExtractWords(Trim(line), kAliasDelims)) {
    TAddPrefix a;
    a.Alias = std::move(alias);
    a.Prefix = entity.Prefix;
    a.ITU = entity.ITU;
    a.CQ = entity.CQ;
    if (!TakeZoneMark(a.Alias, '(', ')', a.CQ) || !TakeZoneMark(a.Alias, '[', ']', a.ITU)) continue;
    a.Alias = CpCopy(a.Alias, 1, 20);
    if (a.Alias.empty()) continue;
    list.AddPrefixes.push_back(std::move(a));
  }
}

void LoadLines(CountryList& list, const std::vector<std::string>& lines) {
  list.Countries.clear();
  list.AddPrefixes.clear();
  // Aliases belong to the entity read last; after a damaged entity line they
  // are dropped with it rather than credited to the entity before.
  bool haveEntity = false;
  for (const std::string& line : lines) {
    if (Trim(line).empty()) continue;
    if (line[0] == ' ' || line[0] == '\t') {
      if (haveEntity) AddAliasLine(list, list.Countries.back(), line);
      continue;
    }
    std::optional<TCountry> entity = ParseEntityLine(line);
    haveEntity = entity.has_value();
    if (haveEntity) list.Countries.push_back(std::move(*entity));
  }
  RebuildCountryIndex(list);
}

bool IndexInStep(const CountryList& list) {
  const CountryIndex* idx = list.Index.get();
  return idx && idx->CountryCount == list.Countries.size() && idx->AliasCount == list.AddPrefixes.size();
}

void TakeEntity(TCountry& country, const TCountry& entity, const TAddPrefix& alias) {
  country = entity;
  country.CQ = CpCopy(alias.CQ, 1, 4);
  country.ITU = CpCopy(alias.ITU, 1, 4);
}

bool SkipsWae(const TContest* contest) { return contest && contest->UseWAE == 0; }

// CTY.DAT lists single calls as "=CALL" among an entity's prefixes: the call
// belongs to that entity whatever its prefix says, with the zones given there.
constexpr char kExactMark = '=';
bool IsExactCall(std::string_view alias) { return !alias.empty() && alias.front() == kExactMark; }

}  // namespace

std::string PrefixListFileName(uint8_t choice) {
  switch (choice) {
    case kPrefixP150C:
      return "P-150-C.DAT";
    case kPrefixCtyRus:
      return "cty_rus.dat";
    default:
      return "CTY.DAT";
  }
}

void LoadPrefixList(CountryList& list, uint8_t choice) {
  LoadPrefixListFromFile(list, FindFileNoCase(StartDir(), PrefixListFileName(choice)));
}

bool LoadPrefixListFromFile(CountryList& list, const std::string& path) {
  std::vector<std::string> lines;
  bool ok = ReadTextLines(path, lines);
  LoadLines(list, ok ? lines : std::vector<std::string>{});
  return ok;
}

void LoadPrefixListFromText(CountryList& list, std::string_view text) { LoadLines(list, SplitLines(text)); }

void RebuildCountryIndex(CountryList& list) {
  auto idx = std::make_shared<CountryIndex>();
  idx->CountryCount = list.Countries.size();
  idx->AliasCount = list.AddPrefixes.size();

  std::unordered_map<std::string_view, int32_t> entityOfPrefix;
  for (std::size_t i = 0; i < list.Countries.size(); ++i)
    entityOfPrefix.try_emplace(list.Countries[i].Prefix, static_cast<int32_t>(i));

  idx->Next.assign(list.AddPrefixes.size(), -1);
  idx->Entity.assign(list.AddPrefixes.size(), -1);
  idx->First.reserve(list.AddPrefixes.size());
  // Walking backwards leaves the first alias in file order at the head of each chain.
  for (std::size_t i = list.AddPrefixes.size(); i-- > 0;) {
    const TAddPrefix& a = list.AddPrefixes[i];
    auto e = entityOfPrefix.find(a.Prefix);
    if (e != entityOfPrefix.end()) idx->Entity[i] = e->second;
    auto [it, inserted] = idx->First.try_emplace(a.Alias, static_cast<int32_t>(i));
    if (!inserted) {
      idx->Next[i] = it->second;
      it->second = static_cast<int32_t>(i);
    }
    // A whole call ("=C7A") is looked up as such, never as a prefix.
    if (!IsExactCall(a.Alias)) idx->LongestAliasBytes = std::max(idx->LongestAliasBytes, a.Alias.size());
  }
  list.Index = std::move(idx);
}

void FindCountry(const CountryList& list, const TContest* contest, std::string_view call, TCountry& country) {
  if (!IndexInStep(list)) {
    FindCountryByScan(list, contest, call, country);
    return;
  }
  const CountryIndex& idx = *list.Index;
  std::string c = Trim(call);
  country = TCountry{};
  bool skipWae = SkipsWae(contest);
  // The chain of one alias text in file order: the first usable entity wins.
  const auto take = [&](int32_t first) {
    for (int32_t a = first; a >= 0; a = idx.Next[a]) {
      int32_t e = idx.Entity[a];
      if (e < 0) continue;
      const TCountry& entity = list.Countries[e];
      if (skipWae && entity.WAEOnly) continue;
      TakeEntity(country, entity, list.AddPrefixes[a]);
      return true;
    }
    return false;
  };
  // The whole call listed on its own comes before any prefix.
  if (!c.empty()) {
    const std::string exact = kExactMark + c;
    if (auto it = idx.First.find(exact); it != idx.First.end() && take(it->second)) return;
  }
  // No alias is longer than the longest one, so shorter candidates suffice.
  for (std::size_t len = std::min(c.size(), idx.LongestAliasBytes); len >= 1; --len) {
    // Candidates end on character boundaries only.
    if (len < c.size() && (static_cast<unsigned char>(c[len]) & 0xC0) == 0x80) continue;
    auto it = idx.First.find(std::string_view(c.data(), len));
    if (it != idx.First.end() && take(it->second)) return;
  }
}

void FindCountryByScan(const CountryList& list, const TContest* contest, std::string_view call, TCountry& country) {
  std::string c = Trim(call);
  country = TCountry{};
  bool skipWae = SkipsWae(contest);
  // The whole call listed on its own first, then ever shorter prefixes.
  const auto take = [&](const std::string& candidate) {
    for (const TAddPrefix& a : list.AddPrefixes) {
      if (a.Alias != candidate) continue;
      const TCountry* entity = CountryOfPrefix(list, a.Prefix);
      if (!entity) continue;
      if (skipWae && entity->WAEOnly) continue;
      TakeEntity(country, *entity, a);
      return true;
    }
    return false;
  };
  if (!c.empty() && take(kExactMark + c)) return;
  for (long long len = static_cast<long long>(CpLength(c)); len >= 1; --len)
    if (take(CpCopy(c, 1, len))) return;
}

const TCountry* CountryOfPrefix(const CountryList& list, std::string_view prefix) {
  for (const TCountry& c : list.Countries)
    if (c.Prefix == prefix) return &c;
  return nullptr;
}

}  // namespace quorva
