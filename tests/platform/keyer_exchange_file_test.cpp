/*
 * Checks the keyer exchange file, an INI file with a QSO section. Each event number chooses which
 * keys are written, from the call, the reports, the numbers and the rest. A "cut" form of each
 * value spells digits as letters through a TCWDigitSubst. The keyed part of the sent exchange
 * depends on the contest name. Each event is written in a single rewrite, and an unchanged event
 * is not written at all. An existing file whose name differs only in letter case is used instead
 * of a new one, and an unwritable directory is passed over quietly.
 */
#include "platform/keyer/keyer_exchange_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "engine/contest_names.h"
#include "engine/file_util.h"
#include "engine/file_rewrites.h"
#include "engine/temp_dir.h"

namespace quorva {
namespace {

using Keys = std::vector<std::string>;

// Each test gets a fresh temporary directory with a KeyerExchangeFile in it. The fixture reads the
// file back through an IniFile to check which keys were written and what they hold.
class KeyerFileTest : public ::testing::Test {
 protected:
  KeyerFileTest() : file_(dir_.Path()) { ctx_.MyCall = "RZ3AA"; }

  void Write(uint8_t event, std::string_view call = "", std::string_view rs = "", std::string_view ns = "",
             std::string_view rr = "", std::string_view nr = "", std::string_view rest = "") {
    file_.WriteKeyerIni(ctx_, call, rs, ns, rr, nr, rest, event);
  }
  IniFile Ini() const { return IniFile(dir_.File("dorvik.INI")); }
  std::string Value(std::string_view key) const { return Ini().ReadString("QSO", key, "<none>"); }
  // Keys come back in the order they appear in the file, so the Keys lists below also check the
  // order of writing.
  Keys KeysWritten() const { return Ini().ReadSection("QSO"); }

  test::TempDir dir_;
  KeyerIniContext ctx_;
  KeyerExchangeFile file_;
};

TEST(KeyerCutFormTest, DigitsBecomeLetters) {
  const TCWDigitSubst usual;  // T for 0, N for 9, the others themselves
  EXPECT_EQ(CutForm("599", usual), "5NN");
  EXPECT_EQ(CutForm("001", usual), "TT1");
  EXPECT_EQ(CutForm("1905", usual), "1NT5");
  EXPECT_EQ(CutForm("UA9-ЖК", usual), "UAN-ЖК");
  // The fields are given in the order 0, 1, 2, 5, 9. Tracing "0125 9": 0→O, 1→A, 2→U, 5→E, the
  // blank stays, 9→N. The 3 in "UA9" above stays a 3 because it has no field.
  const TCWDigitSubst all{"O", "A", "U", "E", "N"};
  EXPECT_EQ(CutForm("0125 9", all), "OAUE N");
  // Each replacement works on the result of the one before: 9 becomes 0, then T.
  EXPECT_EQ(CutForm("90", TCWDigitSubst{"T", "1", "2", "5", "0"}), "TT");
  // A cleared letter keeps its digit rather than dropping it.
  EXPECT_EQ(CutForm("599", TCWDigitSubst{"T", "1", "2", "5", ""}), "599");
}

TEST_F(KeyerFileTest, CallLetters) {
  Write(1, "UA3ABCD/P");
  EXPECT_EQ(KeysWritten(), (Keys{"Call", "C1", "C2", "C3", "C4", "C5", "C6"}));
  EXPECT_EQ(Value("Call"), "UA3ABCD/P");
  const std::pair<const char*, const char*> letters[] = {{"C1", "U"}, {"C2", "A"}, {"C3", "3"},
                                                         {"C4", "A"}, {"C5", "B"}, {"C6", "CD/P"}};
  for (auto [key, v] : letters) EXPECT_EQ(Value(key), v) << key;

  // A shorter call empties the letter keys it does not reach, so no letters from "UA3ABCD/P" are
  // left behind.
  Write(1, "K1A");
  for (const char* key : {"C4", "C5", "C6"}) EXPECT_EQ(Value(key), "") << key;

  Write(1, "OH0/UA3ABCDEFGHIJK");  // C6 holds characters 6 to 15
  EXPECT_EQ(Value("C6"), "A3ABCDEFGH");

  Write(1, "РА3ЖЮ");  // letters are characters, not bytes
  EXPECT_EQ(Value("C4"), "Ж");
  EXPECT_EQ(Value("C5"), "Ю");
}

TEST_F(KeyerFileTest, KeyedPartOfTheSentExchangeByContest) {
  struct Case {
    std::string_view contest;
    const char* sent;
    const char* var;
    const char* sVar;
  } cases[] = {
      {kRusCupSsb, "001SP01", "001", "TT1"},
      {kRusCupCw, "0012", "", ""},
      {kAsiaChamp, "1905", "905", "NT5"},
      {kAsiaChamp, "19", "19", "1N"},
      {kVhfFieldDay, "599KO85", "599", "5NN"},
      {kIota, "012 EU-005", " 12", " 12"},  // the number of the exchange, cut keys too
      {kIota, "EU-005", "  5", "  5"},
      {kIota, "EU-", " -1", " -1"},
      {"CQ WW DX Contest (CW)", "599 16", "599 16", "5NN 16"},
  };
  // The file is removed after each case, so every case starts with no keys left over from the one
  // before.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.contest) + " " + c.sent);
    ctx_.ContestName = c.contest;
    Write(3, "", "", c.sent);
    EXPECT_EQ(KeysWritten(), (Keys{"NumberSent", "sNumberSent", "NumberSend", "sNumberSend", "VarNumberSent",
                                   "sVarNumberSent", "VarNumberSend", "sVarNumberSend"}));
    EXPECT_EQ(Value("NumberSent"), c.sent);
    EXPECT_EQ(Value("NumberSend"), c.sent);
    EXPECT_EQ(Value("sNumberSent"), CutForm(c.sent, ctx_.Subst));
    // Read raw: an INI reader drops the leading blanks of " 12".
    const std::string raw = dir_.Read("dorvik.INI");
    EXPECT_NE(raw.find("\r\nVarNumberSent=" + std::string(c.var) + "\r\n"), std::string::npos) << raw;
    EXPECT_NE(raw.find("\r\nsVarNumberSent=" + std::string(c.sVar) + "\r\n"), std::string::npos) << raw;
    EXPECT_NE(raw.find("\r\nVarNumberSend=" + std::string(c.var) + "\r\n"), std::string::npos) << raw;
    EXPECT_NE(raw.find("\r\nsVarNumberSend=" + std::string(c.sVar) + "\r\n"), std::string::npos) << raw;
    ::unlink(dir_.File("dorvik.INI").c_str());
  }
}

// Worked cut forms: "579" becomes "57N" and "015" becomes "T15". RestCall is written even when it
// is empty.
TEST_F(KeyerFileTest, EventSixWritesTheWholeEntryAndNothingElse) {
  Write(6, "DL1ABC", "599", "001", "579", "015", "");
  EXPECT_EQ(KeysWritten(), (Keys{"Call", "C1", "C2", "C3", "C4", "C5", "C6", "RprtSent", "sRprtSent", "NumberSent",
                                 "sNumberSent", "NumberSend", "sNumberSend", "VarNumberSent", "sVarNumberSent",
                                 "VarNumberSend", "sVarNumberSend", "RprtRcvd", "sRprtRcvd", "NumberRcvd",
                                 "sNumberRcvd", "RestCall"}));
  EXPECT_EQ(Value("sRprtSent"), "5NN");
  EXPECT_EQ(Value("sRprtRcvd"), "57N");
  EXPECT_EQ(Value("sNumberRcvd"), "T15");
  EXPECT_EQ(Value("RestCall"), "");
}

// Every key of an event reaches the file in one rewrite, so that a keyer
// program never reads a contact half updated; an event that changes no value
// leaves the file alone.
TEST_F(KeyerFileTest, OneRewritePerEvent) {
  // Each Take is expected to report the rewrites of dorvik.INI caused by the write just before it:
  // one for a new value, none when the same event is repeated.
  test::FileRewrites rewrites(dir_.Path());
  ASSERT_TRUE(rewrites.Watching());
  const struct {
    uint8_t event;
    const char *call, *sent, *rcvd;
  } events[] = {{6, "DL1ABC", "001", "015"}, {7, "DL1ABC", "001", "015"}, {1, "DL1ABD", "002", "016"},
                {3, "DL1ABD", "003", "017"}};
  for (const auto& e : events) {
    Write(e.event, e.call, "599", e.sent, "579", e.rcvd, "");
    EXPECT_EQ(rewrites.Take("dorvik.INI"), 1) << int(e.event);
    Write(e.event, e.call, "599", e.sent, "579", e.rcvd, "");
    EXPECT_EQ(rewrites.Take("dorvik.INI"), 0) << int(e.event) << " again";
  }
  // Only event 7 writes OldCall, here with DL1ABC. Events 1 and 3 later change Call to DL1ABD but
  // leave OldCall as it was.
  EXPECT_EQ(Value("Call"), "DL1ABD");
  EXPECT_EQ(Value("OldCall"), "DL1ABC");
}

TEST_F(KeyerFileTest, SingleFieldEvents) {
  const struct {
    uint8_t event;
    Keys keys;
  } cases[] = {
      {2, {"RprtSent", "sRprtSent"}},
      {4, {"RprtRcvd", "sRprtRcvd"}},
      {5, {"NumberRcvd", "sNumberRcvd"}},
      {8, {"RestCall"}},
      {9, {"mCall"}},
      {10, {"MyCall"}},
      {0, {}},
      {11, {}},
      {255, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.event));
    // Every field is given a value, so any keys beyond an event's own would show up in
    // KeysWritten.
    Write(c.event, "UA1AAA", "599", "001", "589", "002", "REST");
    EXPECT_EQ(KeysWritten(), c.keys);
    // Events with no keys, such as 0, 11 and 255, must not even create the file.
    if (c.keys.empty()) {
      EXPECT_FALSE(FileExists(dir_.File("dorvik.INI")));
    }
    ::unlink(dir_.File("dorvik.INI").c_str());
  }
  Write(9, "UA1AAA");
  EXPECT_EQ(Value("mCall"), "UA1AAA");
  // Event 10 takes MyCall from the context, here RZ3AA from the fixture's constructor, and not
  // from the call argument.
  Write(10);
  EXPECT_EQ(Value("MyCall"), "RZ3AA");
}

// Event 7 writes the Old keys together with the call's letter keys. With "UA3DX", C5 is "X" and C6
// is empty.
TEST_F(KeyerFileTest, EventSevenKeepsTheContactJustSaved) {
  ctx_.ContestName = kVhfFieldDay;
  Write(7, "UA3DX", "59", "59001KO85", "", "", "");
  EXPECT_EQ(KeysWritten(), (Keys{"OldCall", "OldRprtSent", "sOldRprtSent", "OldNumberSent", "sOldNumberSent", "C1",
                                 "C2", "C3", "C4", "C5", "C6", "OldVarNumberSent", "sOldVarNumberSent",
                                 "OldVarNumberSend", "sOldVarNumberSend"}));
  EXPECT_EQ(Value("sOldRprtSent"), "5N");
  EXPECT_EQ(Value("OldVarNumberSent"), "590");
  EXPECT_EQ(Value("sOldVarNumberSent"), "5NT");
  EXPECT_EQ(Value("C5"), "X");

  ::unlink(dir_.File("dorvik.INI").c_str());
  ctx_.ContestName = kRusCupCw;
  Write(7, "UA3DX", "599", "001SP01");
  EXPECT_EQ(Value("OldVarNumberSend"), "001");
  EXPECT_EQ(Value("sOldVarNumberSend"), "TT1");

  // Contests whose sent-exchange keys are cut otherwise write no "Old" keyed part.
  for (std::string_view contest : {kIota, kAsiaChamp, std::string_view("CQ WW DX Contest (CW)")}) {
    ::unlink(dir_.File("dorvik.INI").c_str());
    ctx_.ContestName = contest;
    Write(7, "UA3DX", "599", "012 EU-005");
    // Eleven keys are the fifteen written for the field day contest, less its four Old keyed-part
    // keys.
    EXPECT_EQ(KeysWritten().size(), 11u) << contest;
  }
}

TEST(KeyerFileLocationTest, ExistingFileOfOtherCaseIsUsed) {
  test::TempDir dir;
  dir.Write("DORVIK.ini", "[QSO]\r\nMyCall=OLD\r\n");
  KeyerExchangeFile file(dir.Path());
  EXPECT_EQ(file.FileName(), dir.File("DORVIK.ini"));
  KeyerIniContext ctx;
  ctx.MyCall = "NEW";
  file.WriteKeyerIni(ctx, "", "", "", "", "", "", 10);
  // Only the MyCall value changes, and the file keeps its CRLF line ends.
  EXPECT_EQ(dir.Read("DORVIK.ini"), "[QSO]\r\nMyCall=NEW\r\n");
  EXPECT_FALSE(FileExists(dir.File("dorvik.INI")));
}

TEST(KeyerFileLocationTest, UnwritableDirectoryIsIgnored) {
  test::TempDir dir;
  const std::string sub = dir.File("ro");
  // Mode 0500 gives the owner read and search rights but no write. Root may write there
  // regardless, which is why the check below skips root.
  ASSERT_EQ(::mkdir(sub.c_str(), 0500), 0);
  KeyerExchangeFile file(sub);
  KeyerIniContext ctx;
  file.WriteKeyerIni(ctx, "UA1AAA", "599", "001", "", "", "", 6);  // no throw, no crash
  if (::geteuid() != 0) {
    EXPECT_FALSE(FileExists(file.FileName()));
  }
}

}  // namespace
}  // namespace quorva
