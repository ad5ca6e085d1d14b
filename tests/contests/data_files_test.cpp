// The reference files shipped in data/ must load as the program reads them:
// the contest list, the domestic lists, the country lists in the CTY.DAT column
// layout and the points tables.
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "contests/catalogue.h"
#include "contests/list_recipes.h"
#include "engine/app_paths.h"
#include "engine/codepage.h"
#include "engine/codepoints.h"
#include "engine/contest.h"
#include "engine/contest_names.h"
#include "engine/country_list.h"
#include "engine/domestic_list.h"
#include "engine/file_util.h"
#include "engine/numbers.h"
#include "engine/text_utils.h"

namespace quorva {
namespace {

std::string DataPath(std::string_view name) { return JoinPath(QUORVA_DATA_DIR, std::string(name)); }

// The program's readers look in the start directory: point it at data/.
class ShippedDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = StartDir();
    SetStartDir(QUORVA_DATA_DIR);
  }
  void TearDown() override { SetStartDir(saved_); }

 private:
  std::string saved_;
};

// Reads a shipped text file: every line ends with CR LF, no byte outside the
// Windows-1251 repertoire, no empty line. Lines come back as UTF-8. An empty
// file is a list without lines.
::testing::AssertionResult ReadShipped(std::string_view name, std::vector<std::string>& lines,
                                       std::string* raw = nullptr) {
  std::string bytes;
  lines.clear();
  if (!ReadWholeFile(DataPath(name), bytes)) return ::testing::AssertionFailure() << name << " cannot be read";
  if (raw) *raw = bytes;
  if (bytes.empty()) return ::testing::AssertionSuccess();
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
  const std::string text = Cp1251ToUtf8(bytes);
  std::size_t start = 0;
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(text.substr(start, end - start));
    if (lines.back().empty()) return ::testing::AssertionFailure() << name << ": empty line " << lines.size();
  }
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

// Loads a domestic list with the program's reader after checking the bytes:
// one entry per line, each with a key and a name, no key twice unless the
// list's keys are meant to repeat.
::testing::AssertionResult ReadDomestic(std::string_view file, TDomesticList& out, bool uniqueKeys = true) {
  std::vector<std::string> lines;
  auto read = ReadShipped(file, lines);
  if (!read) return read;
  LoadDomesticList(out, std::string(file));
  if (out.size() != lines.size())
    return ::testing::AssertionFailure() << file << ": " << out.size() << " entries from " << lines.size() << " lines";
  std::set<std::string> keys;
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (out[i].Key.empty() || out[i].Name.empty())
      return ::testing::AssertionFailure() << file << ": key or name missing in [" << lines[i] << "]";
    if (!keys.insert(out[i].Key).second && uniqueKeys)
      return ::testing::AssertionFailure() << file << ": key " << out[i].Key << " twice";
  }
  return ::testing::AssertionSuccess();
}

std::vector<std::string> Keys(const TDomesticList& list) {
  std::vector<std::string> keys;
  for (const auto& e : list) keys.push_back(e.Key);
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

TEST_F(ShippedDataTest, EveryShippedListParses) {
  struct Case {
    const char* file;
    std::size_t count;
    const char* first;
    const char* last;
  } const cases[] = {
      {"ARRLSECT.DOM", 85, "CT", "TER"},   {"IARU_HF.DOM", 164, "AC", "ZARS"},   {"KCJ.DOM", 61, "SY", "OG"},
      {"HUNGARY.DOM", 20, "GY", "SA"},     {"ITALY.DOM", 107, "AG", "VV"},     {"Spain.DOM", 52, "A", "ZA"},
      {"Helvetia.DOM", 26, "AG", "ZH"},    {"BULGARIA.DOM", 28, "BL", "SN"},   {"OK-OM.DOM", 165, "APA", "MED"},
      {"dutch.DOM", 12, "GR", "LB"},       {"SAC.DOM", 11, "JW", "TF"},        {"EClist.DOM", 47, "OE", "SM"},
      {"ROMANIA.DOM", 42, "AB", "VN"},     {"BSCI.DOM", 23, "4L", "ZA"},       {"UKRAINE.DOM", 27, "UR5A", "UR5Z"},
      {"EPCUR.DOM", 27, "SU", "NI"},       {"RUS.DOM", 185, "1A", "R1MV"},     {"RUS_MOL.DOM", 235, "UA1A", "EW8"},
      {"florida.cty", 67, "ALAC", "WASH"}, {"michigan.cty", 83, "ALCO", "WEXF"}, {"minnesota.cty", 87, "AITK", "YELL"},
      {"ohio.cty", 88, "ADAM", "WYAN"},    {"georgia.cty", 159, "APPL", "WORT"},
      {"UK.DOM", 124, "AB", "ZE"},         {"UK160.DOM", 124, "AB", "ZE"},     {"KDR.DOM", 78, "UA1DJ", "RZ0AM"},
      {"RCC.DOM", 332, "R9AE", "RU3AX"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    TDomesticList list;
    ASSERT_TRUE(ReadDomestic(c.file, list));
    EXPECT_EQ(list.size(), c.count);
    EXPECT_EQ(list.front().Key, c.first);
    EXPECT_EQ(list.back().Key, c.last);
  }
}

// Every list that a contest definition loads ships, and the texts that become
// multiplier entries can be matched: unique (a second entry of one name would
// count the multiplier twice on a band) and no longer than an entry holds.
TEST_F(ShippedDataTest, EveryListOfTheCatalogueShipsWithUsableEntries) {
  enum class Use { Keys, Names, Lookup };
  const struct {
    std::string_view file;
    Use use;
  } lists[] = {
      {"ARRLSECT.DOM", Use::Keys}, {"IARU_HF.DOM", Use::Keys},  {"KCJ.DOM", Use::Keys},      {"HUNGARY.DOM", Use::Keys},
      {"ITALY.DOM", Use::Keys},    {"Spain.DOM", Use::Keys},    {"Helvetia.DOM", Use::Keys}, {"ISRAEL.DOM", Use::Keys},
      {"BULGARIA.DOM", Use::Keys}, {"mia.DOM", Use::Keys},      {"OK-OM.DOM", Use::Keys},    {"dutch.DOM", Use::Keys},
      {"UK160.DOM", Use::Keys},    {"UK.DOM", Use::Keys},       {"SAC.DOM", Use::Keys},      {"arisec.dom", Use::Keys},
      {"EClist.DOM", Use::Keys},   {"ROMANIA.DOM", Use::Keys},  {"EPCUR.DOM", Use::Keys},    {"EPCRU.DOM", Use::Names},
      {"RUS.DOM", Use::Lookup},    {"UKRAINE.DOM", Use::Names}, {"RDA.DOM", Use::Names},     {"RUS_MOL.DOM", Use::Keys},
      {"AC.DOM", Use::Names},      {"KDR.DOM", Use::Names},     {"ua9w.DOM", Use::Keys},     {kPortalDomesticFile, Use::Keys},
      {"qk3vt.DOM", Use::Keys},    {"KAZAKH.DOM", Use::Keys},   {"NAURYZ.DOM", Use::Keys},   {"BSCI.DOM", Use::Keys},
      {"RCC.DOM", Use::Names},     {"florida.cty", Use::Keys},  {"georgia.cty", Use::Keys},  {"michigan.cty", Use::Keys},
      {"minnesota.cty", Use::Keys}, {"ohio.cty", Use::Keys},    {"WFF.DOM", Use::Keys},
  };
  for (const auto& l : lists) {
    SCOPED_TRACE(std::string(l.file));
    TDomesticList list;
    // The district list keys many districts by their region's call key.
    const auto read = ReadDomestic(l.file, list, l.file != "RDA.DOM");
    EXPECT_TRUE(read);
    if (!read || l.use == Use::Lookup) continue;
    // The entries as the definitions make them: a member list may name one
    // member on the lines of several calls, which is one entry.
    std::set<std::string> seen;
    for (const auto& text : l.use == Use::Keys ? DomesticKeysRecipe(list) : DomesticNamesRecipe(list)) {
      EXPECT_TRUE(seen.insert(text).second) << "twice: " << text;
      EXPECT_LE(CpLength(text), 10u) << text;
    }
  }
}

// Club and portal members: key = callsign, name = what the member sends, in the
// form that the contest's rules count (and that is proposed for the call). One
// member may hold several calls: its number stands on the line of each.
TEST_F(ShippedDataTest, MemberListsPairCallsWithTheirExchange) {
  const struct {
    std::string_view file;
    std::vector<std::string> starts;  // the name begins with one of these; empty: any
    std::size_t calls, members;
  } lists[] = {{"EPCRU.DOM", {"EPC"}, 0, 0},  {"AC.DOM", {"AC"}, 0, 0},
               {"KDR.DOM", {}, 78, 46},       {"RCC.DOM", {}, 332, 313},
               {kPortalDomesticFile, {"A", "M", "U"}, 0, 0}};
  for (const auto& l : lists) {
    SCOPED_TRACE(std::string(l.file));
    TDomesticList list;
    ASSERT_TRUE(ReadDomestic(l.file, list));
    std::set<std::string> members;
    for (const auto& e : list) members.insert(e.Name);
    EXPECT_EQ(list.size(), l.calls);
    EXPECT_EQ(members.size(), l.members);
    for (const auto& e : list) {
      EXPECT_TRUE(std::all_of(e.Key.begin(), e.Key.end(),
                              [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/'; }))
          << "not a callsign: " << e.Key;
      EXPECT_TRUE(l.starts.empty() || std::any_of(l.starts.begin(), l.starts.end(),
                                                  [&](const std::string& p) { return e.Name.starts_with(p); }))
          << e.Key << " " << e.Name;
    }
  }
}

TEST_F(ShippedDataTest, KeysAreWhatTheMultiplierRulesForm) {
  TDomesticList list;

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

  // HQ stations send their society's abbreviation in capitals, the IARU officials
  // AC or R1 to R3: no key may look like one of the zone entries before them.
  ASSERT_TRUE(ReadDomestic("IARU_HF.DOM", list));
  for (const auto& e : list) {
    const bool official = e.Key == "AC" || e.Key == "R1" || e.Key == "R2" || e.Key == "R3";
    EXPECT_TRUE(official || std::all_of(e.Key.begin(), e.Key.end(), [](char c) { return c >= 'A' && c <= 'Z'; }))
        << e.Key;
  }

  // OK and OM stations send three capitals; Praha 1 to 10 send APA to APJ.
  ASSERT_TRUE(ReadDomestic("OK-OM.DOM", list));
  keys = Keys(list);
  for (const auto& k : keys)
    EXPECT_TRUE(k.size() == 3 && std::all_of(k.begin(), k.end(), [](char c) { return c >= 'A' && c <= 'Z'; })) << k;
  for (const char* k : {"APA", "APJ", "GZS", "BAA", "KEO"})
    EXPECT_NE(std::find(keys.begin(), keys.end(), k), keys.end()) << k;
  for (const char* k : {"AAA", "AAJ", "GZR"}) EXPECT_EQ(std::find(keys.begin(), keys.end(), k), keys.end()) << k;

  // UK districts: the letters that a non-UK station's multiplier takes from the exchange.
  for (const char* file : {"UK.DOM", "UK160.DOM"}) {
    ASSERT_TRUE(ReadDomestic(file, list));
    for (const auto& e : list)
      EXPECT_TRUE(e.Key.size() == 2 && std::all_of(e.Key.begin(), e.Key.end(), [](char c) { return c >= 'A' && c <= 'Z'; }))
          << file << " " << e.Key;
  }

  // Michigan and Ohio match the exchange letters; Minnesota its trailing letters.
  for (const char* file : {"michigan.cty", "ohio.cty", "minnesota.cty", "florida.cty", "georgia.cty"}) {
    ASSERT_TRUE(ReadDomestic(file, list));
    for (const auto& e : list)
      EXPECT_TRUE(std::all_of(e.Key.begin(), e.Key.end(), [](char c) { return c >= 'A' && c <= 'Z'; }))
          << file << " " << e.Key;
  }
}

TEST_F(ShippedDataTest, RussianAndUkrainianCallsResolveToTheirOblasts) {
  TDomesticList rus;
  ASSERT_TRUE(ReadDomestic("RUS.DOM", rus));
  std::set<std::string> named;
  for (const auto& e : rus) {
    EXPECT_NE(std::find(kRusOblasts.begin(), kRusOblasts.end(), e.Name), kRusOblasts.end()) << e.Key << " " << e.Name;
    named.insert(e.Name);
  }
  EXPECT_EQ(named, std::set<std::string>(kRusOblasts.begin(), kRusOblasts.end())) << "every oblast has a key";
  const struct {
    const char* call;
    const char* oblast;
  } calls[] = {{"UA3ABC", "MA"}, {"RA9YAB", "AL"}, {"R1FJ", "FJ"}, {"R1MV", "MV"}, {"R1AN", "AN"}, {"RZ0ZZ", "KT"},
               {"UA2FAA", "KA"}, {"RK4NA", "KI"}, {"R8WA", "BA"},   {"UA1ZZ", "MU"},  {"RW6AA", "KR"}};
  std::string name;
  for (const auto& c : calls) {
    DomesticNameOfCall(rus, c.call, name);
    EXPECT_EQ(name, c.oblast) << c.call;
  }

  // The youth championship forms UA + digit + letter, UR5 + letter and EW + digit.
  TDomesticList mol;
  ASSERT_TRUE(ReadDomestic("RUS_MOL.DOM", mol));
  for (const auto& e : rus) {
    if (e.Key.size() == 2) {
      EXPECT_TRUE(IsDomesticKey(mol, "UA" + e.Key)) << e.Key;
    }
  }
  for (const char* k : {"UR5U", "UR5J", "UR5E", "EW1"}) EXPECT_TRUE(IsDomesticKey(mol, k)) << k;

  // Ukrainian oblasts: the keys the call lookup forms, named with the codes that
  // the Ukrainian contests exchange (the keys of the EPC Ukraine list).
  TDomesticList ukr, epc;
  ASSERT_TRUE(ReadDomestic("UKRAINE.DOM", ukr));
  ASSERT_TRUE(ReadDomestic("EPCUR.DOM", epc));
  std::set<std::string> names;
  for (const auto& e : ukr) EXPECT_TRUE(names.insert(e.Name).second) << e.Name;
  const auto epcKeys = Keys(epc);
  EXPECT_EQ(names, std::set<std::string>(epcKeys.begin(), epcKeys.end()));
  const struct {
    const char* call;
    const char* oblast;
  } ucalls[] = {{"UR5EAA", "DN"}, {"UT7UA", "KI"}, {"UR4UA", "KO"}, {"UU9JA", "SL"},
                {"UR4JA", "CR"},  {"US0ZZ", "NI"}, {"UX1AA", "SU"}};
  for (const auto& c : ucalls) {
    UkrDomesticNameOfCall(ukr, c.call, name);
    EXPECT_EQ(name, c.oblast) << c.call;
  }
}

// ---------------------------------------------------------------- CTY.DAT layout

std::string Cols(const std::string& line, std::size_t from, std::size_t to) {
  return from > line.size() ? std::string() : line.substr(from - 1, to - from + 1);
}

// Checks the fixed columns of the CTY.DAT layout, which the reader takes
// without looking at the separators, and loads the file with the reader.
::testing::AssertionResult ReadPrefixList(std::string_view file, uint8_t choice, CountryList& out) {
  std::vector<std::string> lines;
  auto read = ReadShipped(file, lines);
  if (!read) return read;
  std::size_t entities = 0;
  for (std::size_t n = 0; n < lines.size(); ++n) {
    const std::string& line = lines[n];
    auto fail = [&] { return ::testing::AssertionFailure() << file << " line " << n + 1 << ": [" << line << "] "; };
    if (std::any_of(line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
      return fail() << "not ASCII: columns would shift";
    if (line[0] == ' ') {
      if (n == 0) return fail() << "alias line before the first entity";
      if (Trim(line).find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789/()[],;") != std::string::npos)
        return fail() << "unexpected character in the aliases";
      continue;
    }
    ++entities;
    for (std::size_t col : {29, 34, 39, 48, 58, 67})
      if (line.size() < col || line[col - 1] != ':') return fail() << "no ':' in column " << col;
    // A field that spills out of its columns would be read cut (a UTC offset without its sign).
    for (std::size_t col : {26, 40, 49, 50, 59, 60, 61, 68})
      if (line[col - 1] != ' ') return fail() << "column " << col << " is not blank";
    const std::string name = Trim(Cols(line, 1, 25)), prefix = Trim(Cols(line, 69, 75));
    if (name.size() < 2 || name.back() != ':' || prefix.size() < 2 || prefix.back() != ':')
      return fail() << "name or prefix lacks its colon";
    if (line.size() > 75) return fail() << "text after column 75";
    if (n + 1 == lines.size() || lines[n + 1][0] != ' ') return fail() << "entity without aliases";
  }
  LoadPrefixList(out, choice);
  if (out.Countries.size() != entities)
    return ::testing::AssertionFailure() << file << ": " << out.Countries.size() << " of " << entities << " entities";
  return ::testing::AssertionSuccess();
}

void CheckEntities(std::string_view file, const CountryList& list) {
  std::set<std::string> prefixes, aliases;
  const std::set<std::string> continents{"EU", "AS", "NA", "SA", "AF", "OC"};
  for (const auto& e : list.Countries) {
    SCOPED_TRACE(std::string(file) + " " + e.Name);
    EXPECT_TRUE(prefixes.insert(e.Prefix).second) << "main prefix twice: " << e.Prefix;
    const auto cq = StrToIntStrict(e.CQ);
    const auto itu = StrToIntStrict(e.ITU);
    EXPECT_TRUE(cq && *cq >= 1 && *cq <= 40 && e.CQ.size() == 2) << e.CQ;
    EXPECT_TRUE(itu && *itu >= 1 && *itu <= 90 && e.ITU.size() == 2) << e.ITU;
    EXPECT_TRUE(continents.count(e.Cont)) << e.Cont;
    const auto lat = StrToFloatStrict(e.Lat);
    const auto lon = StrToFloatStrict(e.Long);
    const auto utc = StrToFloatStrict(e.UTCOffset);
    EXPECT_TRUE(lat && *lat >= -90 && *lat <= 90) << e.Lat;
    EXPECT_TRUE(lon && *lon >= -180 && *lon <= 180) << e.Long;
    EXPECT_TRUE(utc && *utc >= -14 && *utc <= 12) << e.UTCOffset;
  }
  for (const auto& a : list.AddPrefixes) {
    EXPECT_FALSE(a.Alias.empty()) << file << " after " << a.Prefix;
    EXPECT_TRUE(aliases.insert(a.Alias).second) << file << ": alias twice: " << a.Alias;
  }
}

TEST_F(ShippedDataTest, RussianDistrictListCoversEveryOblast) {
  CountryList list;
  ASSERT_TRUE(ReadPrefixList("cty_rus.dat", kPrefixCtyRus, list));
  CheckEntities("cty_rus.dat", list);
  ASSERT_EQ(list.Countries.size(), kRusOblasts.size());

  // The district of a call is the entity's main prefix; its oblast comes from
  // the domestic key of that prefix in the Russian oblast list.
  TDomesticList rus;
  ASSERT_TRUE(ReadDomestic("RUS.DOM", rus));
  std::string oblast;
  for (std::size_t i = 0; i < list.Countries.size(); ++i) {
    DomesticNameOfCall(rus, list.Countries[i].Prefix, oblast);
    EXPECT_EQ(oblast, kRusOblasts[i]) << list.Countries[i].Prefix << ": entities in the oblast table's order";
  }
  // Every alias leads back to its own entity, so no longer alias of another
  // district captures its calls.
  TCountry found;
  for (const auto& a : list.AddPrefixes) {
    FindCountry(list, nullptr, a.Alias + "AA", found);
    EXPECT_EQ(found.Prefix, a.Prefix) << a.Alias;
  }
  const struct {
    const char* call;
    const char* prefix;
  } calls[] = {{"UA3ABC", "UA3A"}, {"RA9YAB", "UA9Y"}, {"R1FJ", "R1FJ"}, {"R1FA", "UA1A"}, {"RA2ABC", "UA2F"},
               {"RZ0ZZ", "UA0Z"},  {"R8WA", "UA9W"},   {"DL1ABC", ""}};
  for (const auto& c : calls) {
    FindCountry(list, nullptr, c.call, found);
    EXPECT_EQ(found.Prefix, c.prefix) << c.call;
  }
}

// RDA districts (region code, "-", two digits) are keyed by the call key of
// their region, so that the first line of a call's key proposes its region.
TEST_F(ShippedDataTest, RdaDistrictsAreKeyedByTheirRegion) {
  TDomesticList rda, rus;
  ASSERT_TRUE(ReadDomestic("RDA.DOM", rda, false));
  ASSERT_TRUE(ReadDomestic("RUS.DOM", rus));
  ASSERT_FALSE(rda.empty());
  EXPECT_EQ(rda.front().Key, "1A");
  EXPECT_EQ(rda.front().Name, "SP-01");
  EXPECT_EQ(rda.back().Key, "0Z");
  EXPECT_EQ(rda.back().Name, "KT-01");
  std::set<std::string> regions;
  for (const auto& e : rda) {
    SCOPED_TRACE(e.Key + " " + e.Name);
    const std::string region = e.Name.substr(0, 2);
    EXPECT_TRUE(e.Name.size() == 5 && e.Name[2] == '-' && std::isdigit(static_cast<unsigned char>(e.Name[3])) &&
                std::isdigit(static_cast<unsigned char>(e.Name[4])));
    EXPECT_NE(std::find(kRusOblasts.begin(), kRusOblasts.end(), region), kRusOblasts.end());
    const auto own = std::find_if(rus.begin(), rus.end(), [&](const TDomestic& r) { return r.Key == e.Key; });
    ASSERT_NE(own, rus.end()) << "not a call key";
    EXPECT_EQ(own->Name, region) << "keyed by another region's call key";
    regions.insert(region);
  }
  EXPECT_EQ(regions.size(), 83u);

  // The proposal looks the district prefix of the second country list up.
  CountryList districts;
  LoadPrefixList(districts, kPrefixCtyRus);
  ASSERT_FALSE(districts.Countries.empty());
  std::size_t proposed = 0;
  for (const auto& c : districts.Countries) {
    std::string region, district;
    DomesticNameOfCall(rus, c.Prefix, region);
    DomesticNameOfCall(rda, c.Prefix, district);
    if (!regions.count(region)) continue;
    EXPECT_EQ(CpCopy(district, 1, 2), region) << c.Prefix;
    ++proposed;
  }
  EXPECT_EQ(proposed, regions.size());
}

TEST_F(ShippedDataTest, AwardCountryListHoldsTheEntities) {
  CountryList list;
  ASSERT_TRUE(ReadPrefixList("P-150-C.DAT", kPrefixP150C, list));
  CheckEntities("P-150-C.DAT", list);
  EXPECT_GT(list.Countries.size(), 300u);
  for (const auto& e : list.Countries) EXPECT_EQ(e.WAEOnly, 0) << e.Name;
  // The award's contests merge Asiatic into European Russia by these two prefixes.
  const struct {
    const char* call;
    const char* prefix;
    const char* cq;
  } calls[] = {{"DL1ABC", "DL", "14"}, {"UA9AAA", "UA9", "17"}, {"UA0ZZ", "UA9", "19"}, {"UA3AAA", "UA", "16"},
               {"K1AR", "K", "05"},    {"JA1ABC", "JA", "25"}};
  TCountry found;
  for (const auto& c : calls) {
    FindCountry(list, nullptr, c.call, found);
    EXPECT_EQ(found.Prefix, c.prefix) << c.call;
    EXPECT_EQ(found.CQ, c.cq) << c.call;
  }
}

// The country prefixes that domestic lists name must be main prefixes of the
// normal country list, or the rules comparing them never match.
TEST_F(ShippedDataTest, CountryKeysOfDomesticListsAreMainPrefixes) {
  CountryList cty;
  ASSERT_TRUE(LoadPrefixListFromFile(cty, "/usr/share/hamradio-files/cty.dat"))
      << "no system country list (scripts/deps.sh installs hamradio-files)";
  for (const char* file : {"SAC.DOM", "EClist.DOM", "BSCI.DOM"}) {
    TDomesticList list;
    ASSERT_TRUE(ReadDomestic(file, list));
    for (const auto& e : list) EXPECT_NE(CountryOfPrefix(cty, e.Key), nullptr) << file << " " << e.Key;
  }
}

// ---------------------------------------------------------------- points tables

// The Russian championships' tables: seven lines of seven whole numbers,
// separated by runs of blanks.
::testing::AssertionResult ReadSectionTable(std::string_view file, std::vector<std::vector<int>>& rows) {
  std::vector<std::string> lines;
  auto read = ReadShipped(file, lines);
  if (!read) return read;
  if (lines.size() < 7) return ::testing::AssertionFailure() << file << ": " << lines.size() << " lines";
  rows.assign(7, {});
  for (std::size_t r = 0; r < 7; ++r) {
    for (const auto& w : Split(lines[r])) {
      const auto v = StrToIntStrict(w);
      if (!v) return ::testing::AssertionFailure() << file << " line " << r + 1 << ": not a number: " << w;
      rows[r].push_back(*v);
    }
    if (rows[r].size() < 7) return ::testing::AssertionFailure() << file << " line " << r + 1 << " is short";
    rows[r].resize(7);
  }
  return ::testing::AssertionSuccess();
}

// Points between two places do not depend on which of them calls.
void CheckSymmetricPositive(std::string_view file, const std::vector<std::vector<int>>& rows) {
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (std::size_t c = 0; c < rows.size(); ++c) {
      EXPECT_GT(rows[r][c], 0) << file << " " << r + 1 << "," << c + 1;
      EXPECT_EQ(rows[r][c], rows[c][r]) << file << " " << r + 1 << "," << c + 1;
    }
}

TEST_F(ShippedDataTest, PointsTablesHaveTheirShape) {
  for (const char* file : {"points.rus", "points.r0"}) {
    std::vector<std::vector<int>> rows;
    ASSERT_TRUE(ReadSectionTable(file, rows));
    CheckSymmetricPositive(file, rows);
  }

  std::vector<std::string> lines;
  ASSERT_TRUE(ReadShipped("points.tbl", lines));
  ScoringState state;
  std::string error;
  ASSERT_TRUE(LoadPointsTable(state, &error)) << error;
  std::vector<std::vector<int>> rows(40, std::vector<int>(40));
  for (int r = 1; r <= 40; ++r)
    for (int c = 1; c <= 40; ++c) rows[r - 1][c - 1] = state.Points(r, c);
  CheckSymmetricPositive("points.tbl", rows);
}

}  // namespace
}  // namespace quorva
