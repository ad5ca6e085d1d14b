/*
 * Checks the ADIF export by reading BuildADIF's bytes back with the separate reader and checker in
 * adif_reader.h (ReadAdif, AdifProblems), not with the exporter's own code. Contact gives one
 * fully filled contact that each test changes. Lines splits output at CR LF and checks that
 * nothing follows the last one. The tests cover the exact header and record text, the mapping of
 * bands and modes to ADIF names, where a record stops, Cyrillic spelt in Latin letters, a
 * locale-proof frequency, and how ExportADIF replaces a file and reports failure.
 */
#include "engine/adif.h"

#include <gtest/gtest.h>

#include <cctype>
#include <locale>
#include <map>
#include <optional>
#include <tuple>

#include "engine/codepage.h"
#include "engine/file_util.h"
#include "engine/adif_reader.h"
#include "engine/temp_dir.h"
#include "engine/text_utils.h"

namespace quorva {
namespace {

using test::AdifProblems;
using test::ReadAdif;

// The map keeps the first of duplicate names, and its operator[] gives "" for a missing field, so
// an absent field compares as empty text.
std::map<std::string, std::string> AsMap(const std::vector<std::pair<std::string, std::string>>& r) {
  return {r.begin(), r.end()};
}

// Every written field is set, so a test that blanks one sees what depends on it: 14025000 Hz goes
// out as FREQ 14.025, and "14:05" as TIME_ON 1405.
TQSOData Contact() {
  TQSOData q;
  q.QSODate = EncodeDateTime(2026, 3, 7);
  q.QSOTime = "14:05";
  q.Call = "DL1ABC";
  q.Freq = 14025000;
  q.Band = "20m";
  q.Mode = "CW";
  q.RSTSent = "599";
  q.SentExch = "001";
  q.RSTRcvd = "599";
  q.RcvdExch = "014";
  q.Points = 1;
  return q;
}

// start only reaches bytes.size() when the text is empty or ends with CR LF; any trailing piece
// without CR LF is not returned.
std::vector<std::string> Lines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t p; (p = bytes.find("\r\n", start)) != std::string::npos; start = p + 2)
    lines.push_back(bytes.substr(start, p - start));
  // EXPECT rather than ASSERT, so the lines found are still returned to the caller.
  EXPECT_EQ(start, bytes.size()) << "every line ends with CR LF";
  return lines;
}

// The header takes three lines (text, fields, <EOH>) and each contact adds one, so an empty log
// still gives three lines.
TEST(Adif, ContactLineAndHeader) {
  std::vector<std::string> lines = Lines(BuildADIF({Contact()}));
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "ADIF file created by Quorva (Dorvik contest module)");
  // The version and the program, and no made-up web address.
  EXPECT_EQ(lines[1], "<ADIF_VER:5>3.1.4 <PROGRAMID:6>Quorva ");
  EXPECT_EQ(lines[2], "<EOH>");
  EXPECT_EQ(lines[3],
            "<QSO_DATE:8>20260307 <TIME_ON:4>1405 <CALL:6>DL1ABC <FREQ:6>14.025 <BAND:3>20m <MODE:2>CW "
            "<RST_SENT:3>599 <STX_STRING:3>001 <RST_RCVD:3>599 <SRX_STRING:3>014 <EOR>");
  EXPECT_EQ(Lines(BuildADIF({})).size(), 3u);
}

// Readers keep only values of ADIF's enumerations: the bands and modes of
// every contest are written in ADIF's names.
TEST(Adif, BandsAndModesAreAdifEnumerations) {
  const struct {
    const char* band;
    double hz;
    const char* adif;
  } bands[] = {
      {"20m", 0, "20m"},      {"20M", 0, "20m"},        {"160", 0, "160m"},   {"6", 0, "6m"},
      {"2", 0, "2m"},         {"432", 0, "70cm"},       {"1.2G", 0, "23cm"},  {"35cm", 0, "33cm"},
      {"70cm", 0, "70cm"},    {"SAT", 145900000, "2m"}, {"SAT", 0, ""},       {"x", 7030000, "40m"},
  };
  // Bare numbers name bands, "160" as 160m and "432" as 70cm; "SAT" or an unknown name such as "x"
  // takes its band from the frequency, 145.9 MHz giving 2m and 7.03 MHz giving 40m, and with no
  // frequency it gets "".
  for (const auto& b : bands) EXPECT_EQ(AdifBand(b.band, b.hz), b.adif) << b.band;
  const struct {
    const char* mode;
    std::optional<AdifMode> adif;
  } modes[] = {
      {"CW", AdifMode{"CW", ""}},          {"SSB", AdifMode{"SSB", ""}},        {"RTTY", AdifMode{"RTTY", ""}},
      {"BPSK", AdifMode{"PSK", "BPSK31"}}, {"QPSK", AdifMode{"PSK", "QPSK31"}}, {"PSK63", AdifMode{"PSK", "PSK63"}},
      {"PSK31", AdifMode{"PSK", "PSK31"}}, {"PSK", AdifMode{"PSK", ""}},        {"DIGI", std::nullopt},
  };
  // Plain BPSK and QPSK become mode PSK with 31-baud submodes, "PSK" alone has no submode, and
  // "DIGI" has no ADIF mode at all.
  for (const auto& m : modes) EXPECT_EQ(AdifModeOf(m.mode), m.adif) << m.mode;

  TQSODataArr log;
  // A zero frequency drops FREQ, so the checker then needs a BAND it can find in the enumeration.
  for (const auto& [band, mode, hz] : std::vector<std::tuple<const char*, const char*, double>>{
           {"6", "CW", 50100000}, {"2", "SSB", 0}, {"20m", "BPSK", 14070000}, {"15m", "QPSK", 0},
           {"10m", "PSK63", 28120000}, {"40m", "DIGI", 7040000}, {"SAT", "FM", 145900000}}) {
    TQSOData q = Contact();
    q.Band = band;
    q.Mode = mode;
    q.Freq = hz;
    log.push_back(q);
  }
  const std::string bytes = BuildADIF(log);
  // An empty list means every record passed the checker's tests for band, mode, submode-to-mode
  // and frequency within band; the bytes are printed when it fails.
  EXPECT_EQ(AdifProblems(bytes), std::vector<std::string>{}) << bytes;
  auto f = ReadAdif(bytes);
  ASSERT_TRUE(f);
  ASSERT_EQ(f->records.size(), log.size());
  EXPECT_EQ(AsMap(f->records[0])["BAND"], "6m");
  EXPECT_EQ(AsMap(f->records[1])["BAND"], "2m");
  EXPECT_EQ(AsMap(f->records[2])["SUBMODE"], "BPSK31");
  // A mode ADIF has no name for stays in a field of the program's own.
  EXPECT_EQ(AsMap(f->records[5])["APP_QUORVA_MODE"], "DIGI");
  EXPECT_EQ(AsMap(f->records[5]).count("MODE"), 0u);
  // The satellite contact takes 2m from its 145.9 MHz frequency and keeps "SAT" in PROP_MODE.
  EXPECT_EQ(AsMap(f->records[6])["PROP_MODE"], "SAT");
}

// A missing time or call ends the record at that field, a missing band ends it after FREQ, and a
// missing mode ends it after BAND; a zero frequency or blank reports drop only those fields.
TEST(Adif, FieldsStopWhereTheFieldTheyFollowIsMissing) {
  struct Case {
    const char* what;
    void (*change)(TQSOData&);
    std::vector<std::string> fields;
  };
  const Case cases[] = {
      {"no time", [](TQSOData& q) { q.QSOTime = ""; }, {"QSO_DATE"}},
      {"blank call", [](TQSOData& q) { q.Call = "  "; }, {"QSO_DATE", "TIME_ON"}},
      {"no frequency", [](TQSOData& q) { q.Freq = 0; },
       {"QSO_DATE", "TIME_ON", "CALL", "BAND", "MODE", "RST_SENT", "STX_STRING", "RST_RCVD", "SRX_STRING"}},
      {"no band", [](TQSOData& q) { q.Band = " "; }, {"QSO_DATE", "TIME_ON", "CALL", "FREQ"}},
      {"no mode", [](TQSOData& q) { q.Mode = ""; }, {"QSO_DATE", "TIME_ON", "CALL", "FREQ", "BAND"}},
      {"no reports", [](TQSOData& q) { q.RSTSent = q.RSTRcvd = " "; },
       {"QSO_DATE", "TIME_ON", "CALL", "FREQ", "BAND", "MODE", "STX_STRING", "SRX_STRING"}},
  };
  for (const Case& c : cases) {
    TQSOData q = Contact();
    // The program's own note, its marks included, stays in the log.
    q.Note = "##Dupe## QSL via bureau";
    c.change(q);
    const std::string bytes = BuildADIF({q});
    // With no mode, <EOR> and CR LF come straight after the BAND value.
    if (q.Mode.empty()) {
      EXPECT_TRUE(bytes.ends_with("<BAND:3>20m <EOR>\r\n")) << bytes;
    }
    auto f = ReadAdif(bytes);
    ASSERT_TRUE(f) << c.what;
    ASSERT_EQ(f->records.size(), 1u) << c.what;
    std::vector<std::string> names;
    for (auto& [name, value] : f->records[0]) names.push_back(name);
    EXPECT_EQ(names, c.fields) << c.what;
  }
}

TEST(Adif, ReadBackByAnIndependentReader) {
  TQSOData a = Contact();
  TQSOData b = Contact();
  b.QSODate = EncodeDateTime(2025, 12, 31);
  b.QSOTime = "23:59";
  b.Call = "UA9ABC/P";
  // 3512345.6 Hz is written as 3.5123456 MHz, so no digit of the fraction is lost.
  b.Freq = 3512345.6;
  b.Band = " 80m ";
  b.Mode = "SSB";
  b.SentExch = "<EOR> 5";  // a value that looks like markup must not break records
  b.RcvdExch = "МОСКВА";   // spelt in Latin letters: a String field is ASCII
  TQSOData deleted = Contact();
  deleted.Call = "TEAMDEL";
  // A contact with Points -1 is left out, so three contacts give two records.
  deleted.Points = -1;
  auto f = ReadAdif(BuildADIF({a, deleted, b}));
  ASSERT_TRUE(f);
  EXPECT_NE(f->header.find("Quorva"), std::string::npos);
  ASSERT_EQ(f->records.size(), 2u) << "a contact deleted by a team station is not exported";
  auto r0 = AsMap(f->records[0]);
  EXPECT_EQ(r0["CALL"], "DL1ABC");
  auto r1 = AsMap(f->records[1]);
  EXPECT_EQ(r1["QSO_DATE"], "20251231");
  EXPECT_EQ(r1["TIME_ON"], "2359");
  EXPECT_EQ(r1["CALL"], "UA9ABC/P");
  EXPECT_EQ(r1["FREQ"], "3.5123456");
  EXPECT_EQ(r1["BAND"], "80m");
  EXPECT_EQ(r1["MODE"], "SSB");
  EXPECT_EQ(r1["STX_STRING"], "<EOR> 5");
  EXPECT_EQ(r1["SRX_STRING"], "MOSKVA");
}

// Text in Cyrillic: an ASCII form (spelt in Latin letters) in the fields,
// which ADIF 3 keeps to ASCII in an .adi; nothing of the note goes out, in
// whatever script. A file of ASCII text has the bytes it always had.
TEST(Adif, CyrillicIsSpeltInLatinLettersAndTheNoteStaysHome) {
  TQSOData q = Contact();
  q.RcvdExch = "Ёжик";
  q.SentExch = "МО 15";
  q.Note = "Связь через Щёлково\r\nQSL via bureau";
  const std::string bytes = BuildADIF({q});
  // The checker also rejects any byte above 0x7F and any "_INTL" field, so an empty list shows
  // that the Cyrillic never reached the file.
  EXPECT_EQ(AdifProblems(bytes), std::vector<std::string>{}) << bytes;
  const auto f = ReadAdif(bytes);
  ASSERT_TRUE(f);
  ASSERT_EQ(f->records.size(), 1u);
  auto r = AsMap(f->records[0]);
  EXPECT_EQ(r["SRX_STRING"], "Ezhik");
  EXPECT_EQ(r["STX_STRING"], "MO 15");
  EXPECT_EQ(bytes.find("NOTES"), std::string::npos) << bytes;
  EXPECT_EQ(bytes.find("_INTL"), std::string::npos) << bytes;
  // The bytes a code-page reader would have taken are gone.
  EXPECT_EQ(bytes.find(Utf8ToCp1251("Ёжик")), std::string::npos);

  // ASCII text: the same fields, as before.
  q.RcvdExch = "MOSCOW";
  q.SentExch = "15";
  q.Note = "QSL via bureau";
  // In pure ASCII the byte and character counts agree, so "MOSCOW" is written as length 6, the
  // same bytes as before.
  const std::string ascii = BuildADIF({q});
  EXPECT_NE(ascii.find("<STX_STRING:2>15 <RST_RCVD:3>599 <SRX_STRING:6>MOSCOW <EOR>\r\n"), std::string::npos) << ascii;
  // Spelling: upper case throughout before capitals, as in a name before
  // lower case; the signs have no letter; other scripts give "?".
  EXPECT_EQ(AsciiTransliteration("ЩУКА Щука щука ЪЬ объём Ґанок Ä"), "SHCHUKA Shchuka shchuka  obem Ganok ?");
}

// std::locale takes ownership of the facet allocated with new.
struct CommaPunct : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
};

TEST(Adif, FrequencyUsesPointWhateverTheLocale) {
  // The old global locale comes back right after the build, so later tests do not run with a
  // comma.
  std::locale old = std::locale::global(std::locale(std::locale::classic(), new CommaPunct));
  std::string bytes = BuildADIF({Contact()});
  std::locale::global(old);
  // Even with a comma locale, 14025000 Hz is written as 14.025.
  EXPECT_NE(bytes.find("<FREQ:6>14.025 "), std::string::npos);
}

TEST(Adif, ExportReplacesTheFileAndReportsFailure) {
  test::TempDir dir;
  std::string path = dir.File("log.adi");
  // The 5000 x's are longer than the export, so a write that did not truncate the file would leave
  // some of them and break the equality below.
  ASSERT_TRUE(WriteFileAtomically(path, std::string(5000, 'x')));
  ASSERT_TRUE(ExportADIF(path, {Contact()}));
  std::string bytes;
  ASSERT_TRUE(ReadWholeFile(path, bytes));
  EXPECT_EQ(bytes, BuildADIF({Contact()}));

  // The directory does not exist, so the export fails and its error text names the path.
  LogIoResult bad = ExportADIF(dir.File("missing/log.adi"), {Contact()});
  EXPECT_FALSE(bad.ok);
  EXPECT_NE(bad.error.find("missing/log.adi"), std::string::npos);
}

}  // namespace
}  // namespace quorva
