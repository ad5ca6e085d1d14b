#pragma once
// A checker written from the public Cabrillo 3.0 format, independent of the
// writer: the log opens with "START-OF-LOG: 3.0" and closes with
// "END-OF-LOG:", every line is a known tag, a colon and its value; QSO and QTC
// lines have their columns where the format's templates put them: frequency
// (kHz up to 30 MHz, a band designator above), mode, date, time, then the
// exchange fields, each a word of its own. A header tag carries a value
// (a tag with none is left out), no line ends in a blank, CONTEST holds one
// word of letters, digits and hyphens, CATEGORY-MODE one of the format's
// modes, CLAIMED-SCORE a plain number; a QTC group's count is the number of
// its lines in the log. A saved file is read as a robot reads it: its very
// first line is START-OF-LOG, every line ends in CR LF.
#include <cctype>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace quorva::test {

inline std::vector<std::string> CabrilloWords(std::string_view line) {
  std::vector<std::string> words;
  std::string w;
  for (char c : line) {
    if (c == ' ') {
      if (!w.empty()) words.push_back(std::move(w));
      w.clear();
    } else {
      w += c;
    }
  }
  if (!w.empty()) words.push_back(std::move(w));
  return words;
}

inline bool CabrilloAllDigits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

// The frequency column: kHz from 1800 to 30000, or a designator above 30 MHz.
inline bool CabrilloFrequency(std::string_view f) {
  static constexpr std::string_view kDesignators[] = {"50",   "70",   "144",  "222", "432", "902", "1.2G",
                                                      "2.3G", "3.4G", "5.7G", "10G", "24G", "47G", "75G",
                                                      "122G", "134G", "241G", "LIGHT"};
  for (std::string_view d : kDesignators)
    if (f == d) return true;
  if (!CabrilloAllDigits(f)) return false;
  const long khz = std::strtol(std::string(f).c_str(), nullptr, 10);
  return khz >= 1800 && khz <= 30000;
}

inline bool CabrilloDate(std::string_view d) {
  return d.size() == 10 && CabrilloAllDigits(d.substr(0, 4)) && d[4] == '-' && CabrilloAllDigits(d.substr(5, 2)) &&
         d[7] == '-' && CabrilloAllDigits(d.substr(8, 2)) && d.substr(5, 2) >= "01" && d.substr(5, 2) <= "12" &&
         d.substr(8, 2) >= "01" && d.substr(8, 2) <= "31";
}

inline bool CabrilloTime(std::string_view t) {
  return t.size() == 4 && CabrilloAllDigits(t) && t.substr(0, 2) <= "23" && t.substr(2, 2) <= "59";
}

// The fixed start of every QSO and QTC line ("QSO: 14025 CW 2026-03-07 1407 "):
// the frequency right-aligned in columns 6 to 10, the mode in 12 and 13, the
// date in 15 to 24 and the time in 26 to 29, the sent call from column 31.
inline void CheckCabrilloHead(std::string_view line, std::vector<std::string>& out, const std::string& where) {
  auto bad = [&](const std::string& what) { out.push_back(where + ": " + what + " in \"" + std::string(line) + "\""); };
  if (line.size() < 31) return bad("too short");
  std::string freq(line.substr(5, 5));
  const std::size_t lead = freq.find_first_not_of(' ');
  if (lead == std::string::npos || !CabrilloFrequency(freq.substr(lead)) || line[10] != ' ')
    bad("frequency column");
  static constexpr std::string_view kModes[] = {"CW", "PH", "FM", "RY", "DG"};
  bool mode = false;
  for (std::string_view m : kModes) mode = mode || line.substr(11, 2) == m;
  if (!mode || line[13] != ' ') bad("mode column");
  if (!CabrilloDate(line.substr(14, 10)) || line[24] != ' ') bad("date column");
  if (!CabrilloTime(line.substr(25, 4)) || line[29] != ' ') bad("time column");
  if (line[30] == ' ') bad("no sent call at column 31");
}

// A contest name as a robot takes it: one word of ASCII letters, digits
// and hyphens.
inline bool CabrilloContestName(std::string_view v) {
  if (v.empty()) return false;
  for (char c : v)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-') return false;
  return true;
}

// Digits, one decimal point at most, nothing around them.
inline bool CabrilloPlainNumber(std::string_view v) {
  const std::size_t dot = v.find('.');
  if (dot == std::string_view::npos) return CabrilloAllDigits(v);
  return CabrilloAllDigits(v.substr(0, dot)) && CabrilloAllDigits(v.substr(dot + 1));
}

// Every problem of a log; qsoWords is the number of words a QSO line of the
// contest has after "QSO:" (a transmitter number may add one); ownTags are
// the lines beside the format's tags that a contest's committee asks for.
// An item of the log holding CR LF is read as the lines it gives.
inline std::vector<std::string> CabrilloProblems(const std::vector<std::string>& items, std::size_t qsoWords,
                                                 const std::vector<std::string>& ownTags = {}) {
  std::vector<std::string> lines;
  for (const std::string& item : items) {
    std::size_t start = 0;
    for (std::size_t p; (p = item.find("\r\n", start)) != std::string::npos; start = p + 2)
      lines.push_back(item.substr(start, p - start));
    lines.push_back(item.substr(start));
  }
  static constexpr std::string_view kTags[] = {
      "START-OF-LOG", "END-OF-LOG", "CALLSIGN", "CONTEST", "CATEGORY-ASSISTED", "CATEGORY-BAND",
      "CATEGORY-MODE", "CATEGORY-OPERATOR", "CATEGORY-POWER", "CATEGORY-STATION", "CATEGORY-TIME",
      "CATEGORY-TRANSMITTER", "CATEGORY-OVERLAY", "CERTIFICATE", "CLAIMED-SCORE", "CLUB", "CREATED-BY", "EMAIL",
      "GRID-LOCATOR", "LOCATION", "NAME", "ADDRESS", "ADDRESS-CITY", "ADDRESS-STATE-PROVINCE", "ADDRESS-POSTALCODE",
      "ADDRESS-COUNTRY", "OPERATORS", "OFFTIME", "SOAPBOX", "QSO", "X-QSO", "QTC"};
  std::vector<std::string> out;
  // QTC lines per group (receiver, number/count, sender).
  std::map<std::string, std::size_t> qtcGroups;
  if (lines.empty() || lines.front() != "START-OF-LOG: 3.0") out.push_back("no START-OF-LOG: 3.0 first");
  if (lines.empty() || lines.back() != "END-OF-LOG:") out.push_back("no END-OF-LOG: last");
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    const std::string where = "line " + std::to_string(i + 1);
    const std::size_t colon = line.find(':');
    const std::string tag = line.substr(0, colon);
    bool known = tag.starts_with("X-");
    for (std::string_view t : kTags) known = known || tag == t;
    for (const std::string& t : ownTags) known = known || tag == t;
    if (colon == std::string::npos || !known || (colon + 1 < line.size() && line[colon + 1] != ' ')) {
      out.push_back(where + ": not a tag line: \"" + line + "\"");
      continue;
    }
    if (tag != "QSO" && tag != "QTC" && tag != "END-OF-LOG") {
      const std::string value = colon + 2 <= line.size() ? line.substr(colon + 2) : std::string();
      if (value.find_first_not_of(' ') == std::string::npos) out.push_back(where + ": " + tag + " without a value");
      else if (value.back() == ' ') out.push_back(where + ": a blank ends \"" + line + "\"");
      if (tag == "CONTEST" && !CabrilloContestName(value)) out.push_back(where + ": contest name \"" + value + "\"");
      if (tag == "CLAIMED-SCORE" && !CabrilloPlainNumber(value)) out.push_back(where + ": score \"" + value + "\"");
      static constexpr std::string_view kCategoryModes[] = {"CW", "DIGI", "FM", "RTTY", "SSB", "MIXED"};
      bool mode = false;
      for (std::string_view m : kCategoryModes) mode = mode || value == m;
      if (tag == "CATEGORY-MODE" && !mode) out.push_back(where + ": category mode \"" + value + "\"");
    } else if (!line.empty() && line.back() == ' ') {
      out.push_back(where + ": a blank ends \"" + line + "\"");
    }
    if (tag == "QSO") {
      CheckCabrilloHead(line, out, where);
      const std::size_t n = CabrilloWords(line).size() - 1;
      if (n != qsoWords && n != qsoWords + 1)
        out.push_back(where + ": " + std::to_string(n) + " words, not " + std::to_string(qsoWords));
    } else if (tag == "QTC") {
      // freq mo date time rcvd-call number/count sent-call qtc-time qtc-call qtc-serial
      CheckCabrilloHead(line, out, where);
      const std::vector<std::string> w = CabrilloWords(line);
      if (w.size() != 11) {
        out.push_back(where + ": a QTC line of " + std::to_string(w.size() - 1) + " words");
        continue;
      }
      if (w[6].find('/') == std::string::npos) out.push_back(where + ": QTC number/count " + w[6]);
      if (!CabrilloTime(w[8])) out.push_back(where + ": QTC time " + w[8]);
      ++qtcGroups[w[5] + ' ' + w[6] + ' ' + w[7]];
    }
  }
  for (const auto& [group, n] : qtcGroups) {
    const std::string count = group.substr(group.find('/') + 1, group.rfind(' ') - group.find('/') - 1);
    if (count != std::to_string(n))
      out.push_back("QTC group " + group + ": " + std::to_string(n) + " lines under the count " + count);
  }
  return out;
}

// The saved file's bytes: the lines as CR LF ends them, the first of them
// START-OF-LOG (no empty line or byte-order mark before it), nothing after
// the last CR LF; then the lines as CabrilloProblems reads them.
inline std::vector<std::string> CabrilloFileProblems(std::string_view bytes, std::size_t qsoWords,
                                                     const std::vector<std::string>& ownTags = {}) {
  std::vector<std::string> out;
  if (!bytes.starts_with("START-OF-LOG:")) out.push_back("the file does not begin with START-OF-LOG");
  if (!bytes.ends_with("\r\n")) out.push_back("the last line has no CR LF");
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t p; (p = bytes.find("\r\n", start)) != std::string_view::npos; start = p + 2) {
    std::string line(bytes.substr(start, p - start));
    if (line.find_first_of("\r\n") != std::string::npos) out.push_back("a line break without CR LF");
    lines.push_back(std::move(line));
  }
  for (std::string& p : CabrilloProblems(lines, qsoWords, ownTags)) out.push_back(std::move(p));
  return out;
}

}  // namespace quorva::test
