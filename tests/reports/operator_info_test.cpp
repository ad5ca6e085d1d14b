/*
 * Tests how operator records are saved to and loaded from the Operators section of an INI file,
 * cut to field limits, shown as one list line and merged from a report-dialog edit. It also checks
 * how the records are written into the additional-info block, along with the sports-rank list and
 * the RDA mask form. Each load uses a fresh IniFile opened on the path, so it sees only what the
 * save wrote to disk. The file is stored in CP1251, so its bytes are converted to UTF-8 before
 * keys are searched for.
 */
#include "reports/operator_info.h"

#include <gtest/gtest.h>

#include "engine/codepage.h"
#include "engine/temp_dir.h"
#include "report_fixtures.h"

namespace quorva {
namespace {

using testing_fixtures::Qso;

// Patronymic, rank, birth year and category are fixed, so each test varies only name, last name
// and call; the fixed values reappear in the expected OPERATORS lines below.
TOperatorInfo Op(std::string name, std::string last, std::string call) {
  TOperatorInfo op;
  op.Name = std::move(name);
  op.LastName = std::move(last);
  op.SecName = "Ivanovich";
  op.Call = std::move(call);
  op.SportsRank = "МС";
  op.Born = "1970";
  op.Cat = "SO";
  return op;
}

TEST(Operators, FileRoundTripAndKeys) {
  test::TempDir dir;
  IniFile ini(dir.File("operators.ini"));
  TOperatorInfoArr ops;
  // Thirteen operators, indices 0 to 12, so keys with two-digit suffixes such as Call12 are
  // written and checked.
  for (int i = 0; i < 13; ++i) ops.push_back(Op("Имя" + std::to_string(i), "Петров", "UA9X" + std::to_string(i)));
  ASSERT_TRUE(SaveOperators(ini, ops));
  EXPECT_EQ(LoadOperators(IniFile(dir.File("operators.ini"))), ops);
  // Keys hold Cyrillic text, which only matches after the CP1251 bytes are turned into UTF-8.
  std::string bytes = Cp1251ToUtf8(dir.Read("operators.ini"));
  for (const char* key : {"[Operators]", "Name0=Имя0", "SecName0=", "LastName0=", "Call12=UA9X12", "SportsRank3=МС",
                          "Born12=1970", "Cat12=SO"})
    EXPECT_NE(bytes.find(key), std::string::npos) << key;

  // A shorter list replaces the whole section.
  ASSERT_TRUE(SaveOperators(ini, {ops[0]}));
  // A new IniFile reads the rewritten file, so any key left over from the thirteen-entry save
  // would show up here.
  IniFile again(dir.File("operators.ini"));
  EXPECT_EQ(LoadOperators(again).size(), 1u);
  EXPECT_FALSE(again.ValueExists("Operators", "Name1"));
  EXPECT_FALSE(again.ValueExists("Operators", "Cat12"));
}

TEST(Operators, LoadingStopsAtTheFirstGapAndCutsLongFields) {
  test::TempDir dir;
  dir.Write("operators.ini",
            Utf8ToCp1251("[Operators]\r\nName0=Aleksandr\r\nCall0=UA9XYZ/QRP12345\r\n"
                         "LastName0=Константинопольский-Великий\r\nName2=After the gap\r\n"));
  // Index 1 has no entry, so loading ends after operator 0 and Name2 is never read.
  TOperatorInfoArr ops = LoadOperators(IniFile(dir.File("operators.ini")));
  ASSERT_EQ(ops.size(), 1u);
  // The call is cut to twelve characters: UA9XYZ/QRP12345 keeps UA9XYZ/QRP12.
  EXPECT_EQ(ops[0].Call, "UA9XYZ/QRP12");
  // The limit counts characters, not bytes: the expected value is 39 bytes in UTF-8.
  EXPECT_EQ(ops[0].LastName, "Константинопольский-");  // twenty characters
  EXPECT_EQ(ops[0].Born, "");
  // A file that does not exist loads as an empty list rather than an error.
  EXPECT_TRUE(LoadOperators(IniFile(dir.File("missing.ini"))).empty());

  // The same twenty-character limit applies to a record built in code, not only to loaded ones.
  TOperatorInfo typed = Op(std::string(25, 'N'), "L", "C");
  EXPECT_EQ(CapOperatorInfo(typed).Name, std::string(20, 'N'));
}

TEST(Operators, ListLineAndReportDialogEdit) {
  // Each part is trimmed of spaces, and the parts are joined by single spaces, so the emptied
  // patronymic leaves a double space between Ivan and Petrov.
  TOperatorInfo op = Op(" Ivan ", "Petrov ", " UA9XYZ");
  op.SecName = "";
  EXPECT_EQ(OperatorListLine(op), "UA9XYZ Ivan  Petrov");
  // An all-empty record gives an empty string, not a run of separating spaces.
  EXPECT_EQ(OperatorListLine(TOperatorInfo{}), "");

  TOperatorInfo edited = Op("Petr", "Sidorov", "RA9AAA");
  edited.Born = "2000";
  edited.Cat = "MO";
  TOperatorInfo kept = Op("Ivan", "Petrov", "UA9XYZ");
  // Name and call are taken from the edit, while birth year and category keep the stored 1970 and
  // SO.
  ApplyReportDialogEdit(kept, edited);
  EXPECT_EQ(kept.Name, "Petr");
  EXPECT_EQ(kept.Call, "RA9AAA");
  EXPECT_EQ(kept.Born, "1970");
  EXPECT_EQ(kept.Cat, "SO");
}

TEST(Operators, AdditionalBlock) {
  TQSODataArr log = {Qso("K1A", "20m", "CW", 14025000, "1", "2"), Qso("K1B", "20m", "CW", 14025000, "1", "2", -1),
                     Qso("K1C", "40m", "CW", 7025000, "1", "2", 0)};
  // Details run last name, name, patronymic, birth year, rank, call, category.
  const std::string details1 = "Petrov, Ivan, Ivanovich, 1970, МС, UA9XYZ, SO";
  struct Case {
    const char* what;
    TOperatorInfoArr ops;
    std::string block;
  };
  TOperatorInfo noName = Op("", "Sidorov", "RA9AAA");
  // At most three OPERATORS lines are written, and only for operators with a name; a named
  // operator after an unnamed first one is still written.
  const Case cases[] = {
      // No OPERATORS line without an operator's details: a robot refuses an empty tag.
      {"no operators", {}, "CLAIMED QSO TOTAL: 2"},
      {"first without a name", {noName}, "CLAIMED QSO TOTAL: 2"},
      {"first without a name, then one with",
       {noName, Op("Petr", "Sidorov", "RA9AAA")},
       "CLAIMED QSO TOTAL: 2\r\nOPERATORS: Sidorov, Petr, Ivanovich, 1970, МС, RA9AAA, SO"},
      {"four operators, three written",
       {Op("Ivan", "Petrov", "UA9XYZ"), Op("Petr", "Sidorov", "RA9AAA"), Op("Anna", "Ivanova", "R9A"),
        Op("Oleg", "Smirnov", "UA9Z")},
       "CLAIMED QSO TOTAL: 2\r\nOPERATORS: " + details1 +
           "\r\nOPERATORS: Sidorov, Petr, Ivanovich, 1970, МС, RA9AAA, SO"
           "\r\nOPERATORS: Ivanova, Anna, Ivanovich, 1970, МС, R9A, SO"},
      {"later operators without a name are left out",
       {Op("Ivan", "Petrov", "UA9XYZ"), noName, noName, Op("Oleg", "Smirnov", "UA9Z")},
       "CLAIMED QSO TOTAL: 2\r\nOPERATORS: " + details1},
  };
  // The total of 2 leaves out the contact with -1 points and counts the one with 0 points.
  for (const Case& c : cases) EXPECT_EQ(BuildAdditionalInfo(c.ops, log), c.block) << c.what;
}

TEST(Operators, SportsRanksAndBlankRda) {
  // Ten ranks, with ЗМС at index 1.
  EXPECT_EQ(SportsRankItems().size(), 10u);
  EXPECT_EQ(SportsRankItems()[1], "ЗМС");
  // The blank form is the mask LL-## with spaces in its two letter and two digit places.
  EXPECT_EQ(kRdaBlank, "  -  ");
}

// As the masked edit "LL-##" takes what is typed.
TEST(Operators, RdaAnswerHasTheMasksForm) {
  // mo123 drops the third digit, m1o2 leaves the second letter blank because the o comes after a
  // digit, spaces are skipped and Cyrillic letters are not taken.
  const std::pair<const char*, const char*> cases[] = {
      {"mo12", "MO-12"}, {"MO-12", "MO-12"}, {"", "  -  "},   {"m", "M -  "},
      {"mo", "MO-  "},   {"12", "  -12"},    {"mo123", "MO-12"}, {"m1o2", "M -12"},
      {" mo 12 ", "MO-12"}, {"мо12", "  -12"},
  };
  for (const auto& [typed, form] : cases) EXPECT_EQ(RdaAnswer(typed), form) << typed;
}

}  // namespace
}  // namespace quorva
