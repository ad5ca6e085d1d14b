/*
 * Loads key and name pairs from a domestic list file and finds the name for a key. It derives the
 * key of a call from the characters around its last digit, working on code points so that a letter
 * outside ASCII counts as one character. LoadPointsTable fills the scoring state's 40 x 40 table
 * from its own file in the start directory.
 */
#include "engine/domestic_list.h"

#include "engine/app_paths.h"
#include "engine/codepoints.h"
#include "engine/contest.h"
#include "engine/file_util.h"
#include "engine/numbers.h"
#include "engine/text_utils.h"

namespace quorva {
namespace {

constexpr std::string_view kDomesticDelims = " =";

// Linear search in file order, so with a key listed twice the first entry wins.
const TDomestic* FindKey(const TDomesticList& list, std::string_view key) {
  for (const TDomestic& d : list)
    if (d.Key == key) return &d;
  return nullptr;
}

// A key that is not listed clears the name rather than leaving the old text.
void NameOfKey(const TDomesticList& list, std::string_view key, std::string& name) {
  const TDomestic* d = FindKey(list, key);
  name = d ? d->Name : std::string();
}

std::u32string Chars(std::string_view s) {
  std::u32string out;
  for (std::size_t i = 0; i < s.size();) out.push_back(NextCodePoint(s, i));
  return out;
}

std::string Utf8(std::u32string_view s) {
  std::string out;
  for (char32_t c : s) AppendUtf8(out, c);
  return out;
}

// Index (0-based) of the last decimal digit; npos when none.
std::size_t LastDigit(const std::u32string& s) {
  for (std::size_t i = s.size(); i-- > 0;)
    if (s[i] >= U'0' && s[i] <= U'9') return i;
  return std::u32string::npos;
}

}  // namespace

void LoadDomesticList(TDomesticList& list, const std::string& fileName) {
  list.clear();
  std::vector<std::string> lines;
  if (!ReadTextLines(FindFileNoCase(StartDir(), fileName), lines)) return;
  for (const std::string& line : lines) {
    // A line without words would add an empty key that every empty exchange matches.
    if (WordCount(line, kDomesticDelims) == 0) continue;
    // Blanks and '=' both split, so "MO=Moscow" gives key "MO" and name "Moscow"; a name of
    // several blank-separated words keeps only its first.
    list.push_back({ExtractWord(1, line, kDomesticDelims), ExtractWord(2, line, kDomesticDelims)});
  }
}

bool IsDomesticKey(const TDomesticList& list, const std::string& text) { return FindKey(list, text) != nullptr; }

bool DomesticKeyExists(const TDomesticList& list, const std::string& text) {
  bool found = false;
  for (const TDomestic& d : list)
    if (d.Key == text) found = true;
  return found;
}

void DomesticNameOfCall(const TDomesticList& list, const std::string& call, std::string& name) {
  name.clear();
  std::string key;
  // These three calls are looked up under the whole call instead of by the digit rule.
  if (call == "R1FJ" || call == "R1MV" || call == "R1AN") {
    key = call;
  } else {
    std::u32string s = Chars(call);
    std::size_t d = LastDigit(s);
    // The key is the last digit and the character after it, so "UA3ABC" looks up "3A"; a call
    // without digits, or ending on its last digit, leaves the name empty.
    if (d == std::u32string::npos || d + 1 >= s.size()) return;
    key = Utf8(s.substr(d, 2));
  }
  NameOfKey(list, key, name);
}

void UkrDomesticNameOfCall(const TDomesticList& list, const std::string& call, std::string& name) {
  name.clear();
  std::u32string s = Chars(call);
  std::size_t d = LastDigit(s);
  char32_t after = (d != std::u32string::npos && d + 1 < s.size()) ? s[d + 1] : 0;
  // The character before the last digit; none when the digit comes first.
  char32_t before = (d != std::u32string::npos && d > 0) ? s[d - 1] : 0;
  std::string key;
  // Example: "UT5UDX" has 'U' after the digit and 'T' before it, so the key is "UT5U"; "UR5UDX"
  // gives "UR5U".
  if (after == U'U') {
    key = (before == U'T' || before == U'X' || before == U'Y') ? "UT5U" : "UR5U";
  } else if (after == U'J') {
    // A 'J' after the digit gives "UT5J" when 'T' precedes the digit or 'U' precedes a digit 9
    // ("UU9J..."), otherwise "UU5J".
    key = (before == U'U' && s[d] == U'9') || before == U'T' ? "UT5J" : "UU5J";
  } else {
    // Any other case is "UR5" plus the character after the last digit, e.g. "UR7EAB" gives "UR5E";
    // with nothing after the digit, or no digit at all, the key is just "UR5".
    key = "UR5";
    if (after != 0) AppendUtf8(key, after);
  }
  NameOfKey(list, key, name);
}

bool LoadPointsTable(ScoringState& state, std::string* error) {
  state.PointsTable.fill(0);
  std::vector<std::string> lines;
  if (!ReadTextLines(FindFileNoCase(StartDir(), "points.tbl"), lines)) return true;
  auto fail = [&](const std::string& text) {
    if (error) *error = text;
    return false;
  };
  for (int r = 1; r <= 40; ++r) {
    if (static_cast<std::size_t>(r) > lines.size()) return fail("points.tbl: line " + IntToStr(r) + " is missing");
    // The 40 values are read once; the rest of a long line is not looked at.
    const std::vector<std::string> words = ExtractWords(lines[r - 1], " ", 40);
    for (int c = 1; c <= 40; ++c) {
      // A line with fewer than 40 words hands an empty word to the strict conversion for each
      // missing column.
      const std::string word = static_cast<std::size_t>(c) <= words.size() ? words[static_cast<std::size_t>(c) - 1] : std::string();
      std::optional<int32_t> v = StrToIntStrict(word);
      if (!v)
        return fail("points.tbl: line " + IntToStr(r) + ", value " + IntToStr(c) + " '" + word + "' is not an integer");
      state.Points(r, c) = *v;
    }
  }
  return true;
}

}  // namespace quorva
