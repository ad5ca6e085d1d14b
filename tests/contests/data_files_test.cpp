// The reference files shipped in data/ must load as the program reads them:
// the contest list, the domestic lists, the country lists in the CTY.DAT column
// layout and the points tables.
#include <algorithm>
#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "engine/codepage.h"
#include "engine/codepoints.h"
#include "engine/contest_names.h"
#include "engine/file_util.h"
#include "engine/numbers.h"
#include "engine/text_utils.h"

namespace quorva {
namespace {

std::string DataPath(std::string_view name) { return JoinPath(QUORVA_DATA_DIR, std::string(name)); }

// Reads a shipped text file: every line ends with CR LF, no byte outside the
// Windows-1251 repertoire, no empty line. Lines come back as UTF-8.
::testing::AssertionResult ReadShipped(std::string_view name, std::vector<std::string>& lines,
                                       std::string* raw = nullptr) {
  std::string bytes;
  if (!ReadWholeFile(DataPath(name), bytes)) return ::testing::AssertionFailure() << name << " cannot be read";
  if (bytes.size() < 2 || bytes.compare(bytes.size() - 2, 2, "\r\n") != 0)
    return ::testing::AssertionFailure() << name << " does not end with CR LF";
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(bytes[i]);
    if (c == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n'))
      return ::testing::AssertionFailure() << name << ": bare CR at byte " << i;
    if (c == '\n' && (i == 0 || bytes[i - 1] != '\r'))
      return ::testing::AssertionFailure() << name << ": bare LF at byte " << i;
    // 0x98 has no character in Windows-1251; control bytes other than CR LF do not belong in these files.
    if (c == 0x98 || (c < 0x20 && c != '\r' && c != '\n') || c == 0x7F)
      return ::testing::AssertionFailure() << name << ": byte " << int(c) << " at " << i;
  }
  lines.clear();
  const std::string text = Cp1251ToUtf8(bytes);
  std::size_t start = 0;
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(text.substr(start, end - start));
    if (lines.back().empty()) return ::testing::AssertionFailure() << name << ": empty line " << lines.size();
  }
  if (raw) *raw = bytes;
  return ::testing::AssertionSuccess();
}

// ---------------------------------------------------------------- Contests.dorvik

// Every selection name of the program (the portal's name alone is not one).
const std::string_view kSelectionNames[] = {
    kCqWwDxCw, kCqWwDxSsb, kCqWpxSsb, kCqWpxCw, kCq160Cw, kCq160Ssb, kArrlDxCw, kArrlDxSsb, kArrl10, kArrl160,
    kIaruHf, kAllAsianSsb, kAllAsianCw, kOceaniaSsb, kOceaniaCw, kJidx, kJidxHfCw, kJidxPhone, kKcj, kIota,
    kWaeSsb, kWaeCw, kEuHfChamp, kGacw, kPellosiMemorial, kVeviZozidi, kHfStars, kOldNewYear, kToec,
    kDarc10, kHaDxOld, kHaDx, kCroatianCw, kAriDx, kCqmm, kKingOfSpainCw, kKingOfSpainSsb, kHelvetia,
    kHolyland, kLzDx, kMia, kOkOmDx, kPacc, kRefCw, kRefSsb, kRsgb160, kRsgb2128, kSacCw, kSacSsb, kSezioni,
    kSpDx, kUbaDxCw, kUbaDxSsb, kUkDxCw, kUkDxSsb, kUkDxRtty, kVenezuela, kVenezuelaSsb, kWag, kYoDx, kYuDx,
    kArrlRtty, kAnatolianRtty, kAnatolianPsk, kBartgSprint, kDarcCorona, kCqRjRtty, kDlDxRtty, kEaRtty,
    kEpcUkraine, kEpcRussia, kJarts, kMakrothen, kOkRtty, kRusPsk, kRusRtty, kSartg, kSccRtty, kSpDxRtty,
    kTaraGridDip, kUkrRttyChamp, kKarde, kWaeRtty, kWpxRtty,
    kRusChampCupCw, kRusChampCupSsb, kRusChampCw, kRusChampSsb, kRusCupCw, kRusCupSsb, kRusCupDigi, kR0Champ,
    kR0Open, kAsiaChamp, kAsiaChampCw, kAsiaChampSsb, kOzChR, kCqM, kTembrikCup, kRdxc, kRda,
    kSouthDistrictCup, kUralCup, kRusYouth, kQvjn,
    kKdrWeek, kPolarRadist, kArcticCup, kPolarSprint, kQm8flMemorial, kVolgaChamp, kPortalContest, kRusYlOm,
    kStPeteCup, kQk3vtCup, kUa2Qp, kUa3r, kUa3rSprint, kUa4n, kHurnalMemorial, kUkrChampCw, kUkrChampSsb,
    kUkrChampRtty, kUkrCupLp, kUdxc, kUnDx, kNauryz, kBlackSeaCup, kRcc,
    kFloridaQp, kGeorgiaQp, kMichiganQp, kMinnesotaQp, kNaqpCw, kNaqpSsb, kNaqpRtty, kOhioQp, kRacWinter,
    kCqVhf, kIaruFielddaySsb, kIaruFielddayCw, kUbaFielddaySsb, kUbaFielddayCw, kVhfFieldDay, kVhfChampFo, kWff,
    kCustomHf, kCustomVhf, kCustomHfDigi, kCustomVhfDigi, kDxpedition,
};

TEST(ContestListFileTest, HoldsEverySelectionNameOnce) {
  std::vector<std::string> lines;
  std::string raw;
  ASSERT_TRUE(ReadShipped("Contests.dorvik", lines, &raw));
  const std::set<std::string> known(std::begin(kSelectionNames), std::end(kSelectionNames));
  ASSERT_EQ(known.size(), 151u);

  EXPECT_EQ(lines.size(), 151u);
  std::set<std::string> seen;
  for (const auto& line : lines) {
    EXPECT_TRUE(seen.insert(line).second) << "twice: " << line;
    // A line selects only when it equals a name exactly, blanks included.
    EXPECT_TRUE(known.count(line)) << "not a selection name: [" << line << "]";
  }
  EXPECT_EQ(seen, known);
  // A first start selects the first line: a big world-wide contest.
  EXPECT_EQ(lines.front(), kCqWwDxCw);

  // Byte-exact names that existing logs and settings files spell so.
  const std::string youth = Utf8ToCp1251(kRusYouth);
  ASSERT_NE(raw.find("\r\n" + youth + "\r\n"), std::string::npos);
  EXPECT_EQ(youth[youth.size() - 2], 'e');  // Latin e before ")"
  const std::string r0 = Utf8ToCp1251(kR0Open);
  ASSERT_NE(raw.find("\r\n" + r0 + "\r\n"), std::string::npos);
  EXPECT_EQ(std::count(r0.begin(), r0.end(), '"'), 2);
  EXPECT_NE(raw.find("\r\n\xD7\xE5\xEC\xEF\xE8\xEE\xED\xE0\xF2 \xC0\xE7\xE8\xE8\r\n"), std::string::npos)
      << "Cyrillic names are stored in Windows-1251";
}

// ---------------------------------------------------------------- domestic lists

struct DomEntry {
  std::string key, name;
};

// A domestic list line splits into words at blanks and "="; word 1 is the key,
// word 2 the name, further words are ignored.
::testing::AssertionResult ReadDomestic(std::string_view file, std::vector<DomEntry>& out) {
  std::vector<std::string> lines;
  auto read = ReadShipped(file, lines);
  if (!read) return read;
  out.clear();
  std::set<std::string> keys;
  for (const auto& line : lines) {
    DomEntry e{ExtractWord(1, line, " ="), ExtractWord(2, line, " =")};
    if (e.key.empty() || e.name.empty())
      return ::testing::AssertionFailure() << file << ": key or name missing in [" << line << "]";
    if (!keys.insert(e.key).second) return ::testing::AssertionFailure() << file << ": key " << e.key << " twice";
    out.push_back(e);
  }
  return ::testing::AssertionSuccess();
}

std::vector<std::string> Keys(const std::vector<DomEntry>& list) {
  std::vector<std::string> keys;
  for (const auto& e : list) keys.push_back(e.key);
  return keys;
}

std::vector<std::string> Split(std::string_view text) {
  std::vector<std::string> words;
  for (int i = 1, n = WordCount(text, " "); i <= n; ++i) words.push_back(ExtractWord(i, text, " "));
  return words;
}

// The catalogue's built-in oblast table.
const std::vector<std::string> kRusOblasts = Split(
    "SP LO KL AR NO VO NV PS MU KA MA MO OR LP TV SM YR KS TL VR TB RA NN IV VL KU KG BR BO VG SA PE SR UL KI TA "
    "MR MD UD CU KR KC ST KM SO RO CN IN AO DA KB AD UO AB CB SV PM KP TO HM YN TN OM NS KN OB KE BA KO AL GA KK "
    "TM HK EA SL EV MG AM CK PK BU YA IR CT HA KY TU KT AN FJ MV");

TEST(DomesticFilesTest, EveryShippedListParses) {
  struct Case {
    const char* file;
    std::size_t count;
    const char* first;
    const char* last;
  } const cases[] = {
      {"ARRLSECT.DOM", 85, "CT", "TER"},   {"IARU_HF.DOM", 52, "AC", "SARTS"}, {"KCJ.DOM", 61, "SY", "OG"},
      {"HUNGARY.DOM", 20, "GY", "SA"},     {"ITALY.DOM", 107, "AG", "VV"},     {"Spain.DOM", 52, "A", "ZA"},
      {"Helvetia.DOM", 26, "AG", "ZH"},    {"BULGARIA.DOM", 28, "BL", "SN"},   {"OK-OM.DOM", 86, "AAA", "HVS"},
      {"dutch.DOM", 12, "GR", "LB"},       {"SAC.DOM", 11, "JW", "TF"},        {"EClist.DOM", 47, "OE", "SM"},
      {"ROMANIA.DOM", 42, "AB", "VN"},     {"BSCI.DOM", 23, "4L", "ZA"},       {"UKRAINE.DOM", 27, "UR5A", "UR5Z"},
      {"EPCUR.DOM", 27, "SU", "NI"},       {"RUS.DOM", 185, "1A", "R1MV"},     {"RUS_MOL.DOM", 215, "UA1A", "EW8"},
      {"florida.cty", 67, "ALAC", "WASH"}, {"michigan.cty", 83, "ALCO", "WEXF"}, {"minnesota.cty", 87, "AITK", "YELL"},
      {"ohio.cty", 88, "ADAM", "WYAN"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    std::vector<DomEntry> list;
    ASSERT_TRUE(ReadDomestic(c.file, list));
    EXPECT_EQ(list.size(), c.count);
    EXPECT_EQ(list.front().key, c.first);
    EXPECT_EQ(list.back().key, c.last);
  }
}

TEST(DomesticFilesTest, KeysAreWhatTheMultiplierRulesForm) {
  std::vector<DomEntry> list;

  // Italian provinces as the ARI rule rewrites the exchange (FC->FO, PU->PS, RM->ROMA).
  ASSERT_TRUE(ReadDomestic("ITALY.DOM", list));
  auto keys = Keys(list);
  for (const char* k : {"ROMA", "FO", "PS", "MI", "SU"}) EXPECT_NE(std::find(keys.begin(), keys.end(), k), keys.end()) << k;
  for (const char* k : {"RM", "FC", "PU"}) EXPECT_EQ(std::find(keys.begin(), keys.end(), k), keys.end()) << k;

  // Hungarian counties in the order of the built-in county table.
  ASSERT_TRUE(ReadDomestic("HUNGARY.DOM", list));
  EXPECT_EQ(Keys(list), Split("GY VA ZA KO VE BA SO TO FE BP HE NG PE SZ BE BN CS BO HA SA"));

  // Scandinavian areas: OH0 gives nothing and OJ0 itself, every other key its ten areas.
  ASSERT_TRUE(ReadDomestic("SAC.DOM", list));
  keys = Keys(list);
  for (const char* k : {"OH0", "OJ0", "SM", "LA", "OZ", "OH", "TF"})
    EXPECT_NE(std::find(keys.begin(), keys.end(), k), keys.end()) << k;

  // Michigan and Ohio match the exchange letters; Minnesota its trailing letters.
  for (const char* file : {"michigan.cty", "ohio.cty", "minnesota.cty", "florida.cty"}) {
    ASSERT_TRUE(ReadDomestic(file, list));
    for (const auto& e : list)
      EXPECT_TRUE(std::all_of(e.key.begin(), e.key.end(), [](char c) { return c >= 'A' && c <= 'Z'; }))
          << file << " " << e.key;
  }
}

// Key of a Russian call: the last digit and the character after it, or the
// whole call for the three special calls.
std::string RussianKey(const std::string& call) {
  if (call == "R1FJ" || call == "R1MV" || call == "R1AN") return call;
  const auto d = call.find_last_of("0123456789");
  if (d == std::string::npos || d + 1 == call.size()) return "";
  return call.substr(d, 2);
}

// Key of a Ukrainian call as the Ukrainian lookup forms it.
std::string UkrainianKey(const std::string& call) {
  const auto d = call.find_last_of("0123456789");
  const std::string l = (d == std::string::npos || d + 1 == call.size()) ? "" : call.substr(d + 1, 1);
  if (l == "U") {
    const char b = d > 0 ? call[d - 1] : ' ';
    return (b == 'T' || b == 'X' || b == 'Y') ? "UT5U" : "UR5U";
  }
  if (l == "J") return ((d >= 1 && call.compare(d - 1, 2, "U9") == 0) || (d > 0 && call[d - 1] == 'T')) ? "UT5J" : "UU5J";
  return "UR5" + l;
}

std::map<std::string, std::string> AsMap(const std::vector<DomEntry>& list) {
  std::map<std::string, std::string> m;
  for (const auto& e : list) m.emplace(e.key, e.name);
  return m;
}

TEST(DomesticFilesTest, RussianAndUkrainianCallsResolveToTheirOblasts) {
  std::vector<DomEntry> list;
  ASSERT_TRUE(ReadDomestic("RUS.DOM", list));
  const auto rus = AsMap(list);
  std::set<std::string> named;
  for (const auto& e : list) {
    EXPECT_NE(std::find(kRusOblasts.begin(), kRusOblasts.end(), e.name), kRusOblasts.end()) << e.key << " " << e.name;
    named.insert(e.name);
  }
  EXPECT_EQ(named, std::set<std::string>(kRusOblasts.begin(), kRusOblasts.end())) << "every oblast has a key";
  const struct {
    const char* call;
    const char* oblast;
  } calls[] = {{"UA3ABC", "MA"}, {"RA9YAB", "AL"}, {"R1FJ", "FJ"}, {"R1MV", "MV"}, {"R1AN", "AN"}, {"RZ0ZZ", "KT"},
               {"UA2FAA", "KA"}, {"RK4NA", "KI"}, {"R8WA", "BA"},   {"UA1ZZ", "MU"},  {"RW6AA", "KR"}};
  for (const auto& c : calls) {
    const auto it = rus.find(RussianKey(c.call));
    ASSERT_NE(it, rus.end()) << c.call;
    EXPECT_EQ(it->second, c.oblast) << c.call;
  }

  // The youth championship forms UA + digit + letter, UR5 + letter and EW + digit.
  ASSERT_TRUE(ReadDomestic("RUS_MOL.DOM", list));
  const auto mol = AsMap(list);
  for (const auto& [key, oblast] : rus) {
    if (key.size() == 2) {
      EXPECT_TRUE(mol.count("UA" + key)) << key;
    }
  }
  for (const char* k : {"UR5U", "UR5J", "UR5E", "EW1"}) EXPECT_TRUE(mol.count(k)) << k;

  // Ukrainian oblasts: the keys the call lookup forms, named with the codes that
  // the Ukrainian contests exchange (the keys of the EPC Ukraine list).
  ASSERT_TRUE(ReadDomestic("UKRAINE.DOM", list));
  const auto ukr = AsMap(list);
  std::vector<DomEntry> epc;
  ASSERT_TRUE(ReadDomestic("EPCUR.DOM", epc));
  std::set<std::string> names;
  for (const auto& e : list) EXPECT_TRUE(names.insert(e.name).second) << e.name;
  const auto epcKeys = Keys(epc);
  EXPECT_EQ(names, std::set<std::string>(epcKeys.begin(), epcKeys.end()));
  const struct {
    const char* call;
    const char* oblast;
  } ucalls[] = {{"UR5EAA", "DN"}, {"UT7UA", "KI"}, {"UR4UA", "KO"}, {"UU9JA", "SL"},
                {"UR4JA", "CR"},  {"US0ZZ", "NI"}, {"UX1AA", "SU"}};
  for (const auto& c : ucalls) {
    const auto it = ukr.find(UkrainianKey(c.call));
    ASSERT_NE(it, ukr.end()) << c.call;
    EXPECT_EQ(it->second, c.oblast) << c.call;
  }
}

// ---------------------------------------------------------------- CTY.DAT layout

struct Entity {
  std::string name, cq, itu, cont, lat, lon, utc, prefix;
  bool waeOnly = false;
};
struct Alias {
  std::string alias, prefix, cq, itu;
};
struct PrefixList {
  std::vector<Entity> entities;
  std::vector<Alias> aliases;
};

std::string Cols(const std::string& line, std::size_t from, std::size_t to) {
  return from > line.size() ? std::string() : line.substr(from - 1, to - from + 1);
}

// Reads a country list by the fixed columns of the CTY.DAT layout, checking the
// separators that the column reader relies on.
::testing::AssertionResult ReadPrefixList(std::string_view file, PrefixList& out) {
  std::vector<std::string> lines;
  auto read = ReadShipped(file, lines);
  if (!read) return read;
  out = {};
  for (std::size_t n = 0; n < lines.size(); ++n) {
    const std::string& line = lines[n];
    auto fail = [&] { return ::testing::AssertionFailure() << file << " line " << n + 1 << ": [" << line << "] "; };
    if (std::any_of(line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
      return fail() << "not ASCII: columns would shift";
    if (line[0] != ' ') {
      for (std::size_t col : {29, 34, 39, 48, 58, 67})
        if (line.size() < col || line[col - 1] != ':') return fail() << "no ':' in column " << col;
      // A field that spills out of its columns would be read cut (a UTC offset without its sign).
      for (std::size_t col : {26, 40, 49, 50, 59, 60, 61, 68})
        if (line[col - 1] != ' ') return fail() << "column " << col << " is not blank";
      Entity e;
      e.name = Trim(Cols(line, 1, 25));
      e.cq = Cols(line, 27, 28);
      e.itu = Cols(line, 32, 33);
      e.cont = Cols(line, 37, 38);
      e.lat = Trim(Cols(line, 41, 47));
      e.lon = Trim(Cols(line, 51, 57));
      e.utc = Trim(Cols(line, 62, 66));
      e.prefix = Trim(Cols(line, 69, 75));
      if (Trim(line.substr(std::min<std::size_t>(line.size(), 75))) != "") return fail() << "text after column 75";
      if (e.name.size() < 2 || e.name.back() != ':' || e.prefix.size() < 2 || e.prefix.back() != ':')
        return fail() << "name or prefix lacks its colon";
      e.name.pop_back();
      e.prefix.pop_back();
      if (e.prefix[0] == '*') {
        e.waeOnly = true;
        e.prefix = e.prefix.substr(1, 6);
      }
      out.entities.push_back(e);
      continue;
    }
    if (out.entities.empty()) return fail() << "alias line before the first entity";
    const Entity& owner = out.entities.back();
    const std::string words = Trim(line);
    for (int i = 1, count = WordCount(words, ",;"); i <= count; ++i) {
      Alias a{ExtractWord(i, words, ",;"), owner.prefix, owner.cq, owner.itu};
      for (auto [open, close, zone] : {std::tuple{'(', ')', &a.cq}, std::tuple{'[', ']', &a.itu}}) {
        const auto p = a.alias.find(open);
        if (p == std::string::npos) continue;
        const auto q = a.alias.find(close, p);
        if (q == std::string::npos) return fail() << "unclosed zone mark in " << a.alias;
        *zone = AddChar('0', a.alias.substr(p + 1, q - p - 1), 2);
        a.alias.erase(p, q - p + 1);
      }
      out.aliases.push_back(a);
    }
  }
  return ::testing::AssertionSuccess();
}

// Longest alias that begins the call; the first in file order wins a tie.
class Lookup {
 public:
  explicit Lookup(const PrefixList& list) : list_(list) {
    for (const auto& a : list.aliases) first_.emplace(a.alias, &a);
  }
  const Alias* FindAlias(const std::string& call) const {
    for (std::size_t len = call.size(); len > 0; --len) {
      const auto it = first_.find(call.substr(0, len));
      if (it != first_.end()) return it->second;
    }
    return nullptr;
  }
  const Entity* Find(const std::string& call) const {
    const Alias* a = FindAlias(call);
    if (!a) return nullptr;
    for (const auto& e : list_.entities)
      if (e.prefix == a->prefix) return &e;
    return nullptr;
  }

 private:
  const PrefixList& list_;
  std::map<std::string, const Alias*> first_;
};

void CheckEntities(std::string_view file, const PrefixList& list) {
  std::set<std::string> prefixes, aliases;
  const std::set<std::string> continents{"EU", "AS", "NA", "SA", "AF", "OC"};
  for (const auto& e : list.entities) {
    SCOPED_TRACE(std::string(file) + " " + e.name);
    EXPECT_TRUE(prefixes.insert(e.prefix).second) << "main prefix twice: " << e.prefix;
    const auto cq = StrToIntStrict(Trim(e.cq));
    const auto itu = StrToIntStrict(Trim(e.itu));
    EXPECT_TRUE(cq && *cq >= 1 && *cq <= 40) << e.cq;
    EXPECT_TRUE(itu && *itu >= 1 && *itu <= 90) << e.itu;
    EXPECT_TRUE(continents.count(e.cont)) << e.cont;
    const auto lat = StrToFloatStrict(e.lat);
    const auto lon = StrToFloatStrict(e.lon);
    EXPECT_TRUE(lat && *lat >= -90 && *lat <= 90) << e.lat;
    EXPECT_TRUE(lon && *lon >= -180 && *lon <= 180) << e.lon;
    EXPECT_TRUE(StrToFloatStrict(e.utc)) << e.utc;
  }
  std::set<std::string> owners;
  for (const auto& a : list.aliases) {
    EXPECT_TRUE(aliases.insert(a.alias).second) << file << ": alias twice: " << a.alias;
    EXPECT_FALSE(a.alias.empty()) << file;
    owners.insert(a.prefix);
  }
  EXPECT_EQ(owners, prefixes) << file << ": every entity has aliases";
}

TEST(PrefixListFilesTest, RussianDistrictListCoversEveryOblast) {
  PrefixList list;
  ASSERT_TRUE(ReadPrefixList("cty_rus.dat", list));
  CheckEntities("cty_rus.dat", list);
  ASSERT_EQ(list.entities.size(), kRusOblasts.size());

  // The district of a call is the entity's main prefix; its oblast comes from
  // the domestic key of that prefix in the Russian oblast list.
  std::vector<DomEntry> dom;
  ASSERT_TRUE(ReadDomestic("RUS.DOM", dom));
  const auto rus = AsMap(dom);
  for (std::size_t i = 0; i < list.entities.size(); ++i) {
    const auto it = rus.find(RussianKey(list.entities[i].prefix));
    ASSERT_NE(it, rus.end()) << list.entities[i].prefix;
    EXPECT_EQ(it->second, kRusOblasts[i]) << list.entities[i].prefix << ": entities in the oblast table's order";
  }
  // Every alias leads back to its own entity, so no longer alias of another
  // district captures its calls.
  const Lookup lookup(list);
  for (const auto& a : list.aliases) {
    const Entity* e = lookup.Find(a.alias + "AA");
    ASSERT_NE(e, nullptr) << a.alias;
    EXPECT_EQ(e->prefix, a.prefix) << a.alias;
  }
  const struct {
    const char* call;
    const char* prefix;
  } calls[] = {{"UA3ABC", "UA3A"}, {"RA9YAB", "UA9Y"}, {"R1FJ", "R1FJ"}, {"R1FA", "UA1A"}, {"RA2ABC", "UA2F"},
               {"RZ0ZZ", "UA0Z"},  {"R8WA", "UA9W"},   {"DL1ABC", nullptr}};
  for (const auto& c : calls) {
    const Entity* e = lookup.Find(c.call);
    if (!c.prefix) {
      EXPECT_EQ(e, nullptr) << c.call;
      continue;
    }
    ASSERT_NE(e, nullptr) << c.call;
    EXPECT_EQ(e->prefix, c.prefix) << c.call;
  }
}

TEST(PrefixListFilesTest, AwardCountryListHoldsTheEntities) {
  PrefixList list;
  ASSERT_TRUE(ReadPrefixList("P-150-C.DAT", list));
  CheckEntities("P-150-C.DAT", list);
  EXPECT_GT(list.entities.size(), 300u);
  for (const auto& e : list.entities) EXPECT_FALSE(e.waeOnly) << e.name;
  for (const auto& a : list.aliases) EXPECT_NE(a.alias[0], '=') << "whole-call words never match: " << a.alias;
  // The award's contests merge Asiatic into European Russia by these two prefixes.
  const struct {
    const char* call;
    const char* prefix;
    const char* cq;
  } calls[] = {{"DL1ABC", "DL", "14"}, {"UA9AAA", "UA9", "17"}, {"UA0ZZ", "UA9", "19"}, {"UA3AAA", "UA", "16"},
               {"K1AR", "K", "05"},    {"JA1ABC", "JA", "25"}};
  const Lookup lookup(list);
  for (const auto& c : calls) {
    const Entity* e = lookup.Find(c.call);
    ASSERT_NE(e, nullptr) << c.call;
    EXPECT_EQ(e->prefix, c.prefix) << c.call;
    EXPECT_EQ(lookup.FindAlias(c.call)->cq, c.cq) << c.call << ": zone of the alias";
  }
}

// The country prefixes that domestic lists name must be main prefixes of the
// normal country list, or the rules comparing them never match.
TEST(PrefixListFilesTest, CountryKeysOfDomesticListsAreMainPrefixes) {
  std::string bytes;
  if (!ReadWholeFile("/usr/share/hamradio-files/cty.dat", bytes)) GTEST_SKIP() << "no system country list";
  std::set<std::string> prefixes;
  for (const auto& line : SplitLines(bytes))
    if (!line.empty() && line[0] != ' ') {
      std::string p = Trim(Cols(line, 69, 75));
      if (!p.empty() && p.back() == ':') p.pop_back();
      if (!p.empty() && p[0] == '*') p.erase(0, 1);
      prefixes.insert(p);
    }
  for (const char* file : {"SAC.DOM", "EClist.DOM", "BSCI.DOM"}) {
    std::vector<DomEntry> list;
    ASSERT_TRUE(ReadDomestic(file, list));
    for (const auto& e : list) EXPECT_TRUE(prefixes.count(e.key)) << file << " " << e.key;
  }
}

// ---------------------------------------------------------------- points tables

// Lines of whole numbers separated by runs of blanks.
::testing::AssertionResult ReadTable(std::string_view file, std::size_t size, std::vector<std::vector<int>>& rows) {
  std::vector<std::string> lines;
  auto read = ReadShipped(file, lines);
  if (!read) return read;
  if (lines.size() < size) return ::testing::AssertionFailure() << file << ": " << lines.size() << " lines";
  rows.assign(size, {});
  for (std::size_t r = 0; r < size; ++r) {
    for (const auto& w : Split(lines[r])) {
      const auto v = StrToIntStrict(w);
      if (!v) return ::testing::AssertionFailure() << file << " line " << r + 1 << ": not a number: " << w;
      rows[r].push_back(*v);
    }
    if (rows[r].size() < size) return ::testing::AssertionFailure() << file << " line " << r + 1 << " is short";
    rows[r].resize(size);
  }
  return ::testing::AssertionSuccess();
}

TEST(PointsFilesTest, TablesHaveTheirShape) {
  const struct {
    const char* file;
    std::size_t size;
  } cases[] = {{"points.rus", 7}, {"points.r0", 7}, {"points.tbl", 40}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    std::vector<std::vector<int>> rows;
    ASSERT_TRUE(ReadTable(c.file, c.size, rows));
    for (std::size_t r = 0; r < c.size; ++r)
      for (std::size_t col = 0; col < c.size; ++col) {
        EXPECT_GT(rows[r][col], 0) << r + 1 << "," << col + 1;
        EXPECT_EQ(rows[r][col], rows[col][r]) << "points between two places do not depend on who calls";
      }
  }
}

}  // namespace
}  // namespace quorva
