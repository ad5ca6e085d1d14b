#pragma once
// A reader and checker written from the public ADIF 3 format, independent of
// the exporter: an optional header (free text, data specifiers, <EOH>), then
// data specifiers <NAME:LENGTH[:TYPE]> each followed by exactly LENGTH
// characters, records ended by <EOR>; names are case-insensitive and text
// between specifiers is ignored. The text is UTF-8, as ADIF readers take it:
// LENGTH counts its characters, and bytes that are no UTF-8 do not read. The checker holds the values to the
// enumerations and forms of the fields the exporter writes, and text outside
// ASCII to the international ("_INTL") fields.
#include <cctype>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorva::test {

using AdifFields = std::vector<std::pair<std::string, std::string>>;  // fields in file order

struct AdifFile {
  std::string header;  // everything before <EOH>
  AdifFields headerFields;
  std::vector<AdifFields> records;
};

inline std::string AdifUpper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Byte count of the next `chars` UTF-8 characters from `at`; null when the
// bytes end first or are no well-formed UTF-8.
inline std::optional<std::size_t> AdifUtf8Bytes(const std::string& bytes, std::size_t at, std::size_t chars) {
  std::size_t i = at;
  for (std::size_t n = 0; n < chars; ++n) {
    if (i >= bytes.size()) return std::nullopt;
    const auto b = static_cast<unsigned char>(bytes[i]);
    std::size_t len = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
    if (len == 0 || (len == 2 && b < 0xC2) || i + len > bytes.size()) return std::nullopt;
    for (std::size_t k = 1; k < len; ++k)
      if ((static_cast<unsigned char>(bytes[i + k]) & 0xC0) != 0x80) return std::nullopt;
    i += len;
  }
  return i - at;
}

// Null when the bytes break the format (a length past the end, a specifier
// without its closing ">", fields after the last <EOR>, a header without <EOH>).
inline std::optional<AdifFile> ReadAdif(const std::string& bytes) {
  AdifFile f;
  std::size_t i = 0;
  const bool hasHeader = !bytes.empty() && bytes[0] != '<';
  AdifFields current;
  bool inHeader = hasHeader;
  while (true) {
    std::size_t lt = bytes.find('<', i);
    if (lt == std::string::npos) break;
    std::size_t gt = bytes.find('>', lt);
    if (gt == std::string::npos) return std::nullopt;
    std::string spec = bytes.substr(lt + 1, gt - lt - 1);
    std::size_t colon = spec.find(':');
    std::string name = AdifUpper(spec.substr(0, colon));
    if (colon == std::string::npos) {
      if (inHeader && name == "EOH") {
        f.header = bytes.substr(0, lt);
        f.headerFields = std::move(current);
        current.clear();
        inHeader = false;
      } else if (!inHeader && name == "EOR") {
        f.records.push_back(std::move(current));
        current.clear();
      } else {
        return std::nullopt;
      }
      i = gt + 1;
      continue;
    }
    std::string lenText = spec.substr(colon + 1);
    lenText = lenText.substr(0, lenText.find(':'));
    if (lenText.empty()) return std::nullopt;
    std::size_t len = 0;
    for (char c : lenText) {
      if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
      len = len * 10 + static_cast<std::size_t>(c - '0');
    }
    const std::optional<std::size_t> size = AdifUtf8Bytes(bytes, gt + 1, len);
    if (!size) return std::nullopt;
    current.emplace_back(name, bytes.substr(gt + 1, *size));
    i = gt + 1 + *size;
  }
  if (inHeader || !current.empty()) return std::nullopt;
  return f;
}

inline const std::string* AdifField(const AdifFields& r, std::string_view name) {
  for (const auto& [n, v] : r)
    if (n == name) return &v;
  return nullptr;
}

struct AdifBandEdges {
  std::string_view band;
  double low, high;  // MHz
};
// The Band enumeration of ADIF 3.
inline constexpr AdifBandEdges kAdifBandEnumeration[] = {
    {"2190M", .1357, .1378}, {"630M", .472, .479},     {"560M", .501, .504},     {"160M", 1.8, 2.0},
    {"80M", 3.5, 4.0},       {"60M", 5.06, 5.45},      {"40M", 7.0, 7.3},        {"30M", 10.1, 10.15},
    {"20M", 14.0, 14.35},    {"17M", 18.068, 18.168},  {"15M", 21.0, 21.45},     {"12M", 24.89, 24.99},
    {"10M", 28.0, 29.7},     {"8M", 40, 45},           {"6M", 50, 54},           {"5M", 54.000001, 69.9},
    {"4M", 70, 71},          {"2M", 144, 148},         {"1.25M", 222, 225},      {"70CM", 420, 450},
    {"33CM", 902, 928},      {"23CM", 1240, 1300},     {"13CM", 2300, 2450},     {"9CM", 3300, 3500},
    {"6CM", 5650, 5925},     {"3CM", 10000, 10500},    {"1.25CM", 24000, 24250}, {"6MM", 47000, 47200},
    {"4MM", 75500, 81000},   {"2.5MM", 119980, 123000}, {"2MM", 134000, 149000}, {"1MM", 241000, 250000},
};
// The Mode enumeration of ADIF 3 (modes that are not submodes).
inline constexpr std::string_view kAdifModeEnumeration[] = {
    "AM",    "ARDOP",  "ATV",  "C4FM", "CHIP",  "CLO",   "CONTESTI", "CW",    "DIGITALVOICE", "DOMINO", "DSTAR",
    "FAX",   "FM",     "FSK441", "FT8", "HELL", "ISCAT", "JT4",      "JT6M",  "JT9",          "JT44",   "JT65",
    "MFSK",  "MSK144", "MT63", "OLIVIA", "OPERA", "PAC", "PAX",      "PKT",   "PSK",          "PSK2K",  "Q15",
    "QRA64", "ROS",    "RTTY", "RTTYM", "SSB",  "SSTV",  "T10",      "THOR",  "THRB",         "TOR",    "V4",
    "VOI",   "WINMOR", "WSPR"};
// Submodes of the modes above that the checker knows, each with its mode.
inline constexpr std::pair<std::string_view, std::string_view> kAdifSubmodes[] = {
    {"PSK31", "PSK"},   {"PSK63", "PSK"},   {"PSK63F", "PSK"},  {"PSK125", "PSK"},  {"PSK250", "PSK"},
    {"PSK500", "PSK"},  {"PSK1000", "PSK"}, {"QPSK31", "PSK"},  {"QPSK63", "PSK"},  {"QPSK125", "PSK"},
    {"QPSK250", "PSK"}, {"QPSK500", "PSK"}, {"BPSK31", "PSK"},  {"BPSK63", "PSK"},  {"BPSK125", "PSK"},
    {"BPSK250", "PSK"}, {"BPSK1000", "PSK"}, {"LSB", "SSB"},    {"USB", "SSB"},     {"ASCI", "RTTY"},
    {"AMTORFEC", "TOR"}, {"GTOR", "TOR"},   {"NAVTEX", "TOR"},  {"SITORB", "TOR"},
};

inline bool AdifDigits(std::string_view s, std::size_t n) {
  if (s.size() != n) return false;
  for (char c : s)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

// What a record breaks: empty when it keeps to the format.
inline std::vector<std::string> AdifRecordProblems(const AdifFields& r) {
  std::vector<std::string> out;
  auto bad = [&](const std::string& what) { out.push_back(what); };
  for (const auto& [name, value] : r) {
    if (name.empty()) bad("a field without a name");
    for (char c : name)
      if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') bad("field name " + name);
  }
  // ADIF 3's String and MultilineString fields hold ASCII alone; its "_INTL"
  // fields belong to ADX files, never to an .adi.
  for (const auto& [name, value] : r) {
    if (name.size() >= 5 && AdifUpper(name.substr(name.size() - 5)) == "_INTL") bad("an .adi holds " + name);
    bool ascii = true;
    for (char c : value) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (!ascii) bad("text outside ASCII in " + name);
  }
  const std::string* call = AdifField(r, "CALL");
  if (!call || call->empty()) bad("no CALL");
  const std::string* date = AdifField(r, "QSO_DATE");
  if (!date || !AdifDigits(*date, 8) || date->substr(4, 2) < "01" || date->substr(4, 2) > "12" ||
      date->substr(6, 2) < "01" || date->substr(6, 2) > "31" || date->substr(0, 4) < "1930")
    bad("QSO_DATE " + (date ? *date : std::string("missing")));
  const std::string* time = AdifField(r, "TIME_ON");
  if (!time || !((AdifDigits(*time, 4) || AdifDigits(*time, 6)) && time->substr(0, 2) <= "23" &&
                 time->substr(2, 2) <= "59"))
    bad("TIME_ON " + (time ? *time : std::string("missing")));
  std::optional<double> mhz;
  if (const std::string* f = AdifField(r, "FREQ")) {
    bool dot = false, digit = false, ok = !f->empty();
    for (char c : *f) {
      if (c == '.' && !dot) dot = true;
      else if (std::isdigit(static_cast<unsigned char>(c))) digit = true;
      else ok = false;
    }
    if (ok && digit) mhz = std::stod(*f);
    else bad("FREQ " + *f);
  }
  const std::string* band = AdifField(r, "BAND");
  if (!band && !mhz) bad("neither BAND nor FREQ");
  if (band) {
    const AdifBandEdges* found = nullptr;
    for (const AdifBandEdges& b : kAdifBandEnumeration)
      if (AdifUpper(*band) == b.band) found = &b;
    if (!found) bad("BAND " + *band + " is not in the enumeration");
    else if (mhz && (*mhz < found->low || *mhz > found->high)) bad("FREQ " + std::to_string(*mhz) + " outside " + *band);
  }
  const std::string* mode = AdifField(r, "MODE");
  if (mode) {
    bool known = false;
    for (std::string_view m : kAdifModeEnumeration) known = known || AdifUpper(*mode) == m;
    if (!known) bad("MODE " + *mode + " is not in the enumeration");
  }
  if (const std::string* sub = AdifField(r, "SUBMODE")) {
    bool fits = false;
    for (const auto& [s, m] : kAdifSubmodes) fits = fits || (AdifUpper(*sub) == s && mode && AdifUpper(*mode) == m);
    if (!fits) bad("SUBMODE " + *sub + " does not belong to MODE " + (mode ? *mode : std::string("(none)")));
  }
  return out;
}

// Every problem of a whole file, each with its record number; one entry when
// the bytes do not even read.
inline std::vector<std::string> AdifProblems(const std::string& bytes) {
  const std::optional<AdifFile> f = ReadAdif(bytes);
  if (!f) return {"the file does not read as ADIF"};
  std::vector<std::string> out;
  if (const std::string* v = AdifField(f->headerFields, "ADIF_VER"); !v || !v->starts_with("3."))
    out.push_back("no ADIF 3 version in the header");
  if (f->header.find("://") != std::string::npos || f->header.find("www.") != std::string::npos)
    out.push_back("an address in the header");
  for (std::size_t i = 0; i < f->records.size(); ++i)
    for (const std::string& p : AdifRecordProblems(f->records[i])) out.push_back("record " + std::to_string(i + 1) + ": " + p);
  return out;
}

}  // namespace quorva::test
