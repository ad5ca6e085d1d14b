/*
 * Keeps the team's operator records: loading and saving them as numbered keys of one INI section,
 * cutting fields to their stored lengths, taking the report dialog's edits and composing the
 * additional Cabrillo header block. LoadOperators and ApplyReportDialogEdit both pass records
 * through CapOperatorInfo, so records read or edited here stay within the capacities. RdaAnswer
 * separately shapes typed text into the RDA input mask.
 */
#include "reports/operator_info.h"

#include "engine/app_paths.h"
#include "engine/codepoints.h"
#include "engine/file_util.h"
#include "engine/numbers.h"

namespace quorva {
namespace {

constexpr std::string_view kSection = "Operators";
constexpr std::string_view kEndMark = "---";

// The first n characters, from position 1.
std::string Cap(std::string_view s, long long n) { return CpCopy(s, 1, n); }

// Key("Name", 2) gives "Name2"; numbering starts at 0.
std::string Key(std::string_view field, std::size_t i) {
  return std::string(field) + IntToStr(static_cast<long long>(i));
}

// Field order of an OPERATORS line: last name, name, second name, year of birth, rank, call,
// category, joined by ", " even when a field is empty.
std::string Details(const TOperatorInfo& op) {
  return op.LastName + ", " + op.Name + ", " + op.SecName + ", " + op.Born + ", " + op.SportsRank + ", " + op.Call +
         ", " + op.Cat;
}

}  // namespace

TOperatorInfo CapOperatorInfo(TOperatorInfo op) {
  op.Name = Cap(op.Name, 20);
  op.LastName = Cap(op.LastName, 20);
  op.SecName = Cap(op.SecName, 20);
  op.Call = Cap(op.Call, 12);
  op.SportsRank = Cap(op.SportsRank, 20);
  op.Born = Cap(op.Born, 20);
  op.Cat = Cap(op.Cat, 20);
  return op;
}

std::string OperatorsFileName() { return JoinPath(StartDir(), "operators.ini"); }

TOperatorInfoArr LoadOperators(const IniFile& ini) {
  TOperatorInfoArr ops;
  for (std::size_t i = 0;; ++i) {
    // The end mark as default tells a missing key, which ends the list, apart from an empty name;
    // reading stops at the first gap in the numbering.
    std::string name = ini.ReadString(kSection, Key("Name", i), kEndMark);
    if (name == kEndMark) break;
    TOperatorInfo op;
    op.Name = name;
    op.SecName = ini.ReadString(kSection, Key("SecName", i));
    op.LastName = ini.ReadString(kSection, Key("LastName", i));
    op.Call = ini.ReadString(kSection, Key("Call", i));
    op.Born = ini.ReadString(kSection, Key("Born", i));
    op.SportsRank = ini.ReadString(kSection, Key("SportsRank", i));
    op.Cat = ini.ReadString(kSection, Key("Cat", i));
    ops.push_back(CapOperatorInfo(std::move(op)));
  }
  return ops;
}

bool SaveOperators(IniFile& ini, const TOperatorInfoArr& ops) {
  // One save: the file never holds the list half written.
  IniFile::Batch batch(ini);
  // Erasing first matters: a shorter list would otherwise leave higher-numbered keys that
  // LoadOperators would read back as operators.
  bool ok = ini.EraseSection(kSection);
  for (std::size_t i = 0; i < ops.size(); ++i) {
    const TOperatorInfo& op = ops[i];
    ok &= ini.WriteString(kSection, Key("Name", i), op.Name);
    ok &= ini.WriteString(kSection, Key("SecName", i), op.SecName);
    ok &= ini.WriteString(kSection, Key("LastName", i), op.LastName);
    ok &= ini.WriteString(kSection, Key("Call", i), op.Call);
    ok &= ini.WriteString(kSection, Key("SportsRank", i), op.SportsRank);
    ok &= ini.WriteString(kSection, Key("Born", i), op.Born);
    ok &= ini.WriteString(kSection, Key("Cat", i), op.Cat);
  }
  // End is evaluated before ok, so the batch is closed even after a failed write.
  return batch.End() && ok;
}

std::string OperatorListLine(const TOperatorInfo& op) {
  // The outer Trim drops spaces left by empty leading or trailing fields: call "X1" and name "Ann"
  // alone give "X1 Ann"; empty middle fields still leave two spaces.
  return Trim(Trim(op.Call) + " " + Trim(op.Name) + " " + Trim(op.SecName) + " " + Trim(op.LastName));
}

void ApplyReportDialogEdit(TOperatorInfo& op, const TOperatorInfo& edited) {
  // Capped before copying, so an over-long dialog entry is stored cut.
  TOperatorInfo e = CapOperatorInfo(edited);
  op.Name = e.Name;
  op.SecName = e.SecName;
  op.LastName = e.LastName;
  op.Call = e.Call;
  op.SportsRank = e.SportsRank;
}

std::string BuildAdditionalInfo(const TOperatorInfoArr& ops, const TQSODataArr& log) {
  long long claimed = 0;
  // Every record counts except the team-deleted ones, whatever its other points.
  for (const TQSOData& q : log)
    if (q.Points != -1) ++claimed;
  std::string text = "CLAIMED QSO TOTAL: " + IntToStr(claimed);
  // Only the first three records are looked at: an unnamed one among them is skipped, not replaced
  // by the fourth.
  for (std::size_t i = 0; i < 3 && i < ops.size(); ++i)
    if (!ops[i].Name.empty()) text += "\r\nOPERATORS: " + Details(ops[i]);
  return text;
}

const std::vector<std::string>& SportsRankItems() {
  static const std::vector<std::string> kItems = {"", "ЗМС", "МСМК", "МС", "КМС", "1", "2", "3", "1Ю", "2Ю"};
  return kItems;
}

std::string RdaAnswer(std::string_view typed) {
  std::string out(kRdaBlank);
  std::size_t letter = 0, digit = 3;
  for (char ch : typed) {
    const unsigned char c = static_cast<unsigned char>(ch);
    // A letter is taken only while no digit has been typed and a letter place is free; lower case
    // is raised.
    if (letter < 2 && digit == 3 && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')))
      out[letter++] = static_cast<char>(c >= 'a' ? c - 'a' + 'A' : c);
    else if (digit < 5 && c >= '0' && c <= '9')
      out[digit++] = ch;
  }
  return out;
}

}  // namespace quorva
