/*
 * Turns the log into ADIF 3 text. BuildADIF writes the header and hands each contact not marked
 * Points -1 to AddContact. AddContact emits its fields through AddField, which spells non-ASCII
 * text in Latin letters. AdifBand and AdifModeOf translate bands and modes to ADIF's names, and
 * ExportADIF writes the result to a file.
 */
#include "engine/adif.h"

#include <cctype>
#include <cerrno>
#include <cstring>

#include "engine/codepoints.h"
#include "engine/file_util.h"
#include "engine/numbers.h"
#include "engine/text_utils.h"

namespace quorva {
namespace {

// Every line, header and record alike, ends in CR LF.
constexpr const char* kEol = "\r\n";

// ADIF readers take UTF-8; the length counts its characters, as ADIF 3 does.
void AddText(std::string& out, const char* name, std::string_view utf8) {
  out += '<';
  out += name;
  out += ':';
  // The length is in code points, not bytes, so a two-byte letter counts once; "DL1AB" gives
  // <CALL:5>DL1AB followed by a space separator.
  out += IntToStr(static_cast<long long>(CpLength(utf8)));
  out += '>';
  out += utf8;
  out += ' ';
}

// A String field holds ASCII alone: text in another script goes in spelt in
// Latin letters.
void AddField(std::string& out, const char* name, std::string_view text) {
  if (IsAscii(text))
    AddText(out, name, text);
  else
    AddText(out, name, AsciiTransliteration(text));
}

std::string TwoDigits(int v) {
  std::string s = IntToStr(v);
  // Pads a single digit with a leading zero: 7 becomes "07".
  return s.size() < 2 ? "0" + s : s;
}

std::string AdifDate(TDateTime d) {
  DateTimeParts p = DecodeDateTime(d);
  // The year is zero-padded to four digits, giving YYYYMMDD.
  std::string y = IntToStr(p.Year);
  while (y.size() < 4) y.insert(y.begin(), '0');
  return y + TwoDigits(p.Month) + TwoDigits(p.Day);
}

// Megahertz in the shortest form of up to 15 significant digits; never an
// exponent, which ADIF numbers do not allow.
std::string AdifMHz(double hz) {
  std::string s = FloatToStr(hz / 1000000.0);
  // FloatToStr's text is kept unless it carries an exponent. Otherwise the fixed form with 15
  // decimals is trimmed of trailing zeros and dot, e.g. "0.000050000000000" becomes "0.00005".
  if (s.find_first_of("eE") == std::string::npos) return s;
  s = FormatFixed(hz / 1000000.0, 15);
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

struct BandRange {
  std::string_view band;
  double lowMHz, highMHz;
};
// The band enumeration of ADIF 3 with the edges of each band.
constexpr BandRange kAdifBands[] = {
    {"2190m", .1357, .1378}, {"630m", .472, .479},   {"560m", .501, .504},         {"160m", 1.8, 2.0},
    {"80m", 3.5, 4.0},       {"60m", 5.06, 5.45},    {"40m", 7.0, 7.3},            {"30m", 10.1, 10.15},
    {"20m", 14.0, 14.35},    {"17m", 18.068, 18.168}, {"15m", 21.0, 21.45},        {"12m", 24.89, 24.99},
    {"10m", 28.0, 29.7},     {"8m", 40, 45},          {"6m", 50, 54},              {"5m", 54.000001, 69.9},
    {"4m", 70, 71},          {"2m", 144, 148},        {"1.25m", 222, 225},         {"70cm", 420, 450},
    {"33cm", 902, 928},      {"23cm", 1240, 1300},    {"13cm", 2300, 2450},        {"9cm", 3300, 3500},
    {"6cm", 5650, 5925},     {"3cm", 10000, 10500},   {"1.25cm", 24000, 24250},    {"6mm", 47000, 47200},
    {"4mm", 75500, 81000},   {"2.5mm", 119980, 123000}, {"2mm", 134000, 149000},   {"1mm", 241000, 250000},
};

// Band texts of the contests that are not ADIF's own spelling.
struct BandAlias {
  std::string_view text, band;
};
// Aliases are matched exactly and case-sensitively, unlike the ADIF names, which SameLetters
// compares ignoring ASCII case.
constexpr BandAlias kBandAliases[] = {
    {"160", "160m"}, {"80", "80m"},     {"40", "40m"},   {"20", "20m"},    {"15", "15m"},   {"10", "10m"},
    {"6", "6m"},     {"50", "6m"},      {"2", "2m"},     {"144", "2m"},    {"222", "1.25m"}, {"432", "70cm"},
    {"902", "33cm"}, {"35cm", "33cm"},  {"1260", "23cm"}, {"1.2G", "23cm"},
};

// Compares equal length and equal bytes after tolower; the unsigned char cast keeps bytes above
// 127 valid for tolower.
bool SameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

void AddContact(std::string& out, const TQSOData& q) {
  AddField(out, "QSO_DATE", AdifDate(q.QSODate));
  // Each field below is written only when the ones it follows were.
  [&] {
    // Takes code points 1–2 and 4–5 of the time, so "09:45" gives "0945".
    std::string time = CpCopy(q.QSOTime, 1, 2) + CpCopy(q.QSOTime, 4, 2);
    // Returning from the lambda skips the remaining fields, but the <EOR> below is still written,
    // so the record keeps at least its date.
    if (time.empty()) return;
    AddField(out, "TIME_ON", time);
    if (Trim(q.Call).empty()) return;
    AddField(out, "CALL", q.Call);
    if (q.Freq > 0) AddField(out, "FREQ", AdifMHz(q.Freq));
    std::string band = Trim(q.Band);
    if (band.empty()) return;
    // Readers drop a value outside ADIF's enumerations: a band or mode that
    // has no ADIF name is left out (the frequency still tells the band).
    if (std::string b = AdifBand(band, q.Freq); !b.empty()) AddField(out, "BAND", b);
    // The band text SAT is in neither band table, so BAND comes from the frequency alone, while
    // PROP_MODE marks the satellite contact.
    if (band == "SAT") AddField(out, "PROP_MODE", "SAT");
    if (Trim(q.Mode).empty()) return;
    if (const std::optional<AdifMode> m = AdifModeOf(Trim(q.Mode))) {
      AddField(out, "MODE", m->Mode);
      if (!m->Submode.empty()) AddField(out, "SUBMODE", m->Submode);
    } else {
      // The APP_ prefix marks an application-defined field, which keeps the untranslated mode
      // outside ADIF's MODE enumeration.
      AddField(out, "APP_QUORVA_MODE", q.Mode);
    }
    // Each report or exchange is tested trimmed but written as stored.
    if (!Trim(q.RSTSent).empty()) AddField(out, "RST_SENT", q.RSTSent);
    if (!Trim(q.SentExch).empty()) AddField(out, "STX_STRING", q.SentExch);
    if (!Trim(q.RSTRcvd).empty()) AddField(out, "RST_RCVD", q.RSTRcvd);
    if (!Trim(q.RcvdExch).empty()) AddField(out, "SRX_STRING", q.RcvdExch);
  }();
  out += "<EOR>";
  out += kEol;
}

}  // namespace

std::string AdifBand(std::string_view band, double hz) {
  // The lookup order matters. ADIF spelling in any case comes first ("20M" gives "20m"), then the
  // aliases ("432" gives "70cm"), then the frequency (145,900,000 Hz gives "2m"). Zero Hz lies in
  // no range.
  for (const BandRange& r : kAdifBands)
    if (SameLetters(band, r.band)) return std::string(r.band);
  for (const BandAlias& a : kBandAliases)
    if (band == a.text) return std::string(a.band);
  const double mhz = hz / 1000000.0;
  for (const BandRange& r : kAdifBands)
    if (mhz >= r.lowMHz && mhz <= r.highMHz) return std::string(r.band);
  return {};
}

std::optional<AdifMode> AdifModeOf(std::string_view mode) {
  struct Row {
    std::string_view mode;
    AdifMode adif;
  };
  // Modes are looked up case-insensitively: "psk31" gives PSK with submode PSK31, and a mode such
  // as USB gives none.
  static const Row kRows[] = {
      {"CW", {"CW", ""}},          {"SSB", {"SSB", ""}},        {"FM", {"FM", ""}},          {"AM", {"AM", ""}},
      {"RTTY", {"RTTY", ""}},      {"SSTV", {"SSTV", ""}},      {"AMTOR", {"TOR", ""}},
      {"PSK", {"PSK", ""}},        {"PSK31", {"PSK", "PSK31"}}, {"BPSK", {"PSK", "BPSK31"}},
      {"QPSK", {"PSK", "QPSK31"}}, {"PSK63", {"PSK", "PSK63"}}, {"PSK6", {"PSK", "PSK63"}},
      {"PSK125", {"PSK", "PSK125"}},
  };
  for (const Row& r : kRows)
    if (SameLetters(mode, r.mode)) return r.adif;
  return std::nullopt;
}

std::string BuildADIF(const TQSODataArr& log) {
  std::string out;
  // Reserves roughly 160 bytes per contact to limit reallocations.
  out.reserve(64 + log.size() * 160);
  out += "ADIF file created by Quorva (Dorvik contest module)";
  out += kEol;
  AddField(out, "ADIF_VER", "3.1.4");
  AddField(out, "PROGRAMID", "Quorva");
  // ADIF_VER and PROGRAMID share the second header line.
  out += kEol;
  out += "<EOH>";
  out += kEol;
  for (const TQSOData& q : log)
    if (q.Points != -1) AddContact(out, q);
  return out;
}

LogIoResult ExportADIF(const std::string& fileName, const TQSODataArr& log) {
  // On failure the message quotes the file name and adds strerror's text for the current errno.
  if (!WriteFileAtomically(fileName, BuildADIF(log)))
    return LogIoResult{false, "Cannot write the file \"" + fileName + "\": " + std::strerror(errno)};
  return {};
}

}  // namespace quorva
