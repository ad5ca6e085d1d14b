// Minimal readers of the country and domestic lists for these tests, standing
// in until the engine's own readers are part of this branch.
#include "engine/app_paths.h"
#include "engine/codepoints.h"
#include "engine/contest.h"
#include "engine/country_list.h"
#include "engine/domestic_list.h"
#include "engine/file_util.h"
#include "engine/numbers.h"

namespace quorva {
namespace {
// Splits on any character of delims and drops empty pieces, so runs of delimiters produce no empty
// words: Words("a,,b;", ",;") gives {"a","b"}.
std::vector<std::string> Words(const std::string& s, std::string_view delims) {
  std::vector<std::string> out;
  std::string cur;
  for (char ch : s) {
    if (delims.find(ch) != std::string_view::npos) {
      if (!cur.empty()) out.push_back(cur);
      cur.clear();
    } else {
      cur += ch;
    }
  }
  // Keeps the last word when the text does not end in a delimiter.
  if (!cur.empty()) out.push_back(cur);
  return out;
}
}  // namespace

// Clears all three containers first; Index is not filled here. A line starting with a space adds
// its comma- or semicolon-separated words as extra prefixes of the country read last, each with
// that country's Prefix, ITU and CQ. Any other non-empty line is a country row, read by fixed
// column positions.
void LoadPrefixListFromText(CountryList& list, const std::string& text) {
  list.Countries.clear();
  list.AddPrefixes.clear();
  list.Index.clear();
  for (const std::string& line : SplitLines(text)) {
    if (line.empty()) continue;
    if (line[0] == ' ') {
      // Continuation lines that come before any country row are skipped.
      if (list.Countries.empty()) continue;
      const TCountry& c = list.Countries.back();
      for (const std::string& w : Words(Trim(line), ",;")) list.AddPrefixes.push_back({w, c.Prefix, c.ITU, c.CQ});
      continue;
    }
    TCountry c;
    std::string name = Trim(CpCopy(line, 1, 25));
    // Cuts the last character off the trimmed name field; an empty field stays empty.
    c.Name = name.empty() ? name : name.substr(0, name.size() - 1);
    c.CQ = CpCopy(line, 27, 2);
    c.ITU = CpCopy(line, 32, 2);
    c.Cont = CpCopy(line, 37, 2);
    c.Lat = Trim(CpCopy(line, 41, 7));
    c.Long = Trim(CpCopy(line, 51, 7));
    c.UTCOffset = Trim(CpCopy(line, 62, 5));
    std::string prefix = Trim(CpCopy(line, 69, 7));
    if (!prefix.empty()) prefix.pop_back();
    // A leading '*' sets WAEOnly, and only the text after the star is kept as the prefix.
    if (!prefix.empty() && prefix[0] == '*') {
      c.WAEOnly = 1;
      prefix = CpCopy(prefix, 2, 6);
    }
    c.Prefix = prefix;
    list.Countries.push_back(c);
  }
}

void LoadPrefixList(CountryList& list, uint8_t choice) {
  // Any choice other than the two named constants reads CTY.DAT.
  const char* name = choice == kPrefixP150C ? "P-150-C.DAT" : choice == kPrefixCtyRus ? "cty_rus.dat" : "CTY.DAT";
  std::vector<std::string> lines;
  std::string bytes;
  ReadWholeFile(FindFileNoCase(StartDir(), name), bytes);
  LoadPrefixListFromText(list, bytes);
}

// If the file cannot be read, the list stays empty. Each line is split on spaces and '=', and its
// first two words become one entry; missing words become empty strings, so a blank line still adds
// an entry.
void LoadDomesticList(TDomesticList& list, const std::string& fileName) {
  list.clear();
  std::vector<std::string> lines;
  if (!ReadTextLines(FindFileNoCase(StartDir(), fileName), lines)) return;
  for (const std::string& line : lines) {
    std::vector<std::string> w = Words(line, " =");
    list.push_back({w.size() > 0 ? w[0] : std::string(), w.size() > 1 ? w[1] : std::string()});
  }
}

// Linear search for an exact match on Key.
bool IsDomesticKey(const TDomesticList& list, const std::string& text) {
  for (const TDomestic& d : list)
    if (d.Key == text) return true;
  return false;
}

bool DomesticKeyExists(const TDomesticList& list, const std::string& text) { return IsDomesticKey(list, text); }

// If points.tbl cannot be read, this returns true with an all-zero table. The file needs at least
// 40 lines of at least 40 integers each, and extra lines or words are ignored. Rows read before a
// failure stay written.
bool LoadPointsTable(ScoringState& state, std::string* error) {
  state.PointsTable.fill(0);
  std::vector<std::string> lines;
  if (!ReadTextLines(FindFileNoCase(StartDir(), "points.tbl"), lines)) return true;
  for (int r = 1; r <= 40; ++r) {
    if (r > static_cast<int>(lines.size())) {
      if (error) *error = "points.tbl is short";
      return false;
    }
    std::vector<std::string> w = Words(lines[static_cast<std::size_t>(r - 1)], " ");
    for (int c = 1; c <= 40; ++c) {
      std::optional<int32_t> v = c <= static_cast<int>(w.size()) ? StrToIntStrict(w[static_cast<std::size_t>(c - 1)]) : std::nullopt;
      if (!v) {
        if (error) *error = "points.tbl is malformed";
        return false;
      }
      state.Points(r, c) = *v;
    }
  }
  return true;
}

}  // namespace quorva
