#include "engine/adif.h"

#include <gtest/gtest.h>

#include <cctype>
#include <locale>
#include <map>
#include <optional>

#include "engine/codepage.h"
#include "engine/file_util.h"
#include "engine/temp_dir.h"

namespace quorva {
namespace {

// A reader written from the ADIF format itself: an optional header ended by
// <EOH>, then data specifiers <NAME:LENGTH[:TYPE]> each followed by exactly
// LENGTH characters, records ended by <EOR>; names are case-insensitive and
// text between specifiers is ignored.
struct AdifFile {
  std::string header;
  std::vector<std::vector<std::pair<std::string, std::string>>> records;  // fields in file order
};

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

std::optional<AdifFile> ReadAdif(const std::string& bytes) {
  AdifFile f;
  std::size_t i = 0;
  if (!bytes.empty() && bytes[0] != '<') {
    std::size_t eoh = Upper(bytes).find("<EOH>");
    if (eoh == std::string::npos) return std::nullopt;
    f.header = bytes.substr(0, eoh);
    i = eoh + 5;
  }
  std::vector<std::pair<std::string, std::string>> current;
  while (true) {
    std::size_t lt = bytes.find('<', i);
    if (lt == std::string::npos) break;
    std::size_t gt = bytes.find('>', lt);
    if (gt == std::string::npos) return std::nullopt;
    std::string spec = bytes.substr(lt + 1, gt - lt - 1);
    std::size_t colon = spec.find(':');
    std::string name = Upper(spec.substr(0, colon));
    if (colon == std::string::npos) {
      if (name != "EOR") return std::nullopt;
      f.records.push_back(std::move(current));
      current.clear();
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
    if (gt + 1 + len > bytes.size()) return std::nullopt;
    current.emplace_back(name, bytes.substr(gt + 1, len));
    i = gt + 1 + len;
  }
  if (!current.empty()) return std::nullopt;  // fields after the last <EOR>
  return f;
}

std::map<std::string, std::string> AsMap(const std::vector<std::pair<std::string, std::string>>& r) {
  return {r.begin(), r.end()};
}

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

std::vector<std::string> Lines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t p; (p = bytes.find("\r\n", start)) != std::string::npos; start = p + 2)
    lines.push_back(bytes.substr(start, p - start));
  EXPECT_EQ(start, bytes.size()) << "every line ends with CR LF";
  return lines;
}

TEST(Adif, ContactLineAndHeader) {
  std::vector<std::string> lines = Lines(BuildADIF({Contact()}));
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "ADIF file created by Quorva (Dorvik contest module)");
  EXPECT_FALSE(lines[1].empty());
  EXPECT_EQ(lines[2], "<EOH>");
  EXPECT_EQ(lines[3],
            "<QSO_DATE:8>20260307 <TIME_ON:4>1405 <CALL:6>DL1ABC <FREQ:6>14.025 <BAND:3>20m <MODE:2>CW "
            "<RST_SENT:3>599 <STX_STRING:3>001 <RST_RCVD:3>599 <SRX_STRING:3>014 <EOR>");
  EXPECT_EQ(Lines(BuildADIF({})).size(), 3u);
}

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
    c.change(q);
    auto f = ReadAdif(BuildADIF({q}));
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
  b.Freq = 3512345.6;
  b.Band = " 80m ";
  b.Mode = "SSB";
  b.SentExch = "<EOR> 5";  // a value that looks like markup must not break records
  b.RcvdExch = "МОСКВА";   // lengths count characters of the file's code page
  TQSOData deleted = Contact();
  deleted.Call = "TEAMDEL";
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
  EXPECT_EQ(Cp1251ToUtf8(r1["SRX_STRING"]), "МОСКВА");
}

struct CommaPunct : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
};

TEST(Adif, FrequencyUsesPointWhateverTheLocale) {
  std::locale old = std::locale::global(std::locale(std::locale::classic(), new CommaPunct));
  std::string bytes = BuildADIF({Contact()});
  std::locale::global(old);
  EXPECT_NE(bytes.find("<FREQ:6>14.025 "), std::string::npos);
}

TEST(Adif, ExportReplacesTheFileAndReportsFailure) {
  test::TempDir dir;
  std::string path = dir.File("log.adi");
  ASSERT_TRUE(WriteFileAtomically(path, std::string(5000, 'x')));
  ASSERT_TRUE(ExportADIF(path, {Contact()}));
  std::string bytes;
  ASSERT_TRUE(ReadWholeFile(path, bytes));
  EXPECT_EQ(bytes, BuildADIF({Contact()}));

  LogIoResult bad = ExportADIF(dir.File("missing/log.adi"), {Contact()});
  EXPECT_FALSE(bad.ok);
  EXPECT_NE(bad.error.find("missing/log.adi"), std::string::npos);
}

}  // namespace
}  // namespace quorva
