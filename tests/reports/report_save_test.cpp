/*
 * Tests SaveReport, which writes report lines in CP866 with CR LF after each, and
 * DefaultReportFileName, which turns a call into a file name. A save reports ok, lossy and a
 * message, and leaves the caller's lines unchanged.
 */
#include "reports/report_save.h"

#include <gtest/gtest.h>

#include "engine/codepage.h"
#include "engine/temp_dir.h"

namespace quorva {
namespace {

TEST(ReportSave, WritesCp866WithCrLf) {
  test::TempDir dir;
  // The second line already holds a CR LF and is written as given; the empty line becomes a bare
  // CR LF.
  const std::vector<std::string> lines = {"Соревнования   : Кубок России", "Адрес          : Ленина 1\r\n                 Омск",
                                          "", "END"};
  const std::vector<std::string> before = lines;
  ReportSaveResult r = SaveReport(dir.File("ua9xyz.sum"), lines);
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_FALSE(r.lossy);
  EXPECT_TRUE(r.message.empty());
  std::string bytes = dir.Read("ua9xyz.sum");
  EXPECT_EQ(Cp866ToUtf8(bytes),
            "Соревнования   : Кубок России\r\nАдрес          : Ленина 1\r\n                 Омск\r\n\r\nEND\r\n");
  EXPECT_NE(Cp1251ToUtf8(bytes).substr(0, 24), "Соревнования");  // not readable as ANSI
  EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0x91);          // "С" in CP866
  // The lines are compared after saving, so the conversion works on copies.
  EXPECT_EQ(lines, before);
}

TEST(ReportSave, CharactersWithoutCp866FormBecomeQuestionMarksAndAreReported) {
  test::TempDir dir;
  // € and ґ have no CP866 form and become ?, while Ї has one and stays.
  const std::vector<std::string> lines = {"Price 5€", "Ukrainian ґ and Ї"};
  ReportSaveResult r = SaveReport(dir.File("r.txt"), lines);
  ASSERT_TRUE(r.ok);
  EXPECT_TRUE(r.lossy);
  EXPECT_FALSE(r.message.empty());
  EXPECT_EQ(Cp866ToUtf8(dir.Read("r.txt")), "Price 5?\r\nUkrainian ? and Ї\r\n");
  EXPECT_EQ(lines[0], "Price 5€");
}

TEST(ReportSave, UnwritableFileIsReported) {
  test::TempDir dir;
  // A missing folder makes the save fail, and the message names the file.
  ReportSaveResult r = SaveReport(dir.File("no/such/dir/r.cbr"), {"x"});
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.message.find("r.cbr"), std::string::npos);
}

TEST(ReportSave, DefaultFileNameStaysInTheFolder) {
  // Slashes and backslashes become dashes, control characters are dropped, and a name made only of
  // dots becomes empty.
  const std::pair<const char*, const char*> cases[] = {
      {"UA9XYZ", "UA9XYZ"},         {"UA9XYZ/P", "UA9XYZ-P"},  {"DL/UA9XYZ/P", "DL-UA9XYZ-P"},
      {"..\\..\\x", "..-..-x"},     {"../../etc", "..-..-etc"}, {"..", ""},
      {".", ""},                    {"", ""},                   {"/", "-"},
      {"A\nB", "AB"},
  };
  for (auto& [call, name] : cases) {
    std::string n = DefaultReportFileName(call);
    EXPECT_EQ(n, name) << call;
    EXPECT_EQ(n.find('/'), std::string::npos);
  }
}

}  // namespace
}  // namespace quorva
