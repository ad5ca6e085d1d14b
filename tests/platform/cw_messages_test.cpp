// The station's CW messages: the file the operator edits, written with a
// contest set when missing, and the names in braces filled from the keyer
// exchange file as it stands when the message is keyed.
#include "platform/cw_messages/cw_messages.h"

#include <gtest/gtest.h>

#include <map>

#include "engine/contest_names.h"
#include "engine/temp_dir.h"
#include "platform/keyer/keyer_file_writer.h"

namespace quorva {
namespace {

TEST(CwMessagesTest, NamesInBracesAreFilled) {
  const std::map<std::string, std::string, std::less<>> file = {
      {"MyCall", "UA3ABC"}, {"Call", "DL1XYZ"}, {"sVarNumberSent", "TT7"}, {"Empty", ""}};
  const CwMessageValues values = [&](std::string_view key) -> std::optional<std::string> {
    const auto it = file.find(key);
    if (it == file.end()) return std::nullopt;
    return it->second;
  };
  struct Case {
    const char* text;
    const char* filled;
  } const cases[] = {
      {"CQ TEST {MyCall} {MyCall}", "CQ TEST UA3ABC UA3ABC"},
      {"{Call} 5NN {sVarNumberSent}", "DL1XYZ 5NN TT7"},
      {"{Call}{MyCall}", "DL1XYZUA3ABC"},
      {"TU {Nothing} {Empty}QRZ", "TU  QRZ"},  // a name the file lacks is left out
      {"{call}", ""},                          // names are the file's, exactly
      {"A {B", "A {B"},                        // a brace without its partner stays
      {"A } B", "A } B"},
      {"{{MyCall}}", "{UA3ABC}"},
      {"{MyCall", "{MyCall"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(FillCwMessage(c.text, values), c.filled) << c.text;
  EXPECT_EQ(FillCwMessage("{MyCall} X", nullptr), " X");
}

TEST(CwMessagesTest, TheFileIsWrittenOnFirstUseAndReadAsTheOperatorEditsIt) {
  test::TempDir dir;
  CwMessageFile messages(dir.Path());
  EXPECT_EQ(messages.Message(1), "");  // no file yet
  std::string error;
  ASSERT_TRUE(messages.EnsureExists(&error)) << error;
  EXPECT_EQ(messages.FileName(), dir.File(kCwMessagesFileName));
  EXPECT_EQ(messages.Message(1), "CQ TEST {MyCall} {MyCall} TEST");
  EXPECT_EQ(messages.Message(2), "{Call} 5NN {sVarNumberSent}");
  EXPECT_EQ(messages.Message(3), "TU {MyCall}");
  EXPECT_EQ(messages.Message(36), "");
  EXPECT_EQ(messages.Message(0), "");
  EXPECT_EQ(messages.Message(37), "");
  // Every message has its key, ready to be filled in.
  for (int n = 1; n <= kCwMessageCount; ++n)
    EXPECT_NE(dir.Read(kCwMessagesFileName).find("\r\n" + std::to_string(n) + "="), std::string::npos) << n;

  // The operator's edit counts from the next message; an existing file is kept.
  dir.Write(kCwMessagesFileName, "[Messages]\r\n1=CQ {MyCall} TEST\r\n36=73\r\n");
  EXPECT_EQ(messages.Message(1), "CQ {MyCall} TEST");
  ASSERT_TRUE(messages.EnsureExists(&error));
  EXPECT_EQ(messages.Message(36), "73");
  EXPECT_EQ(messages.Message(2), "");

  // A file of another letter case is the one used.
  test::TempDir other;
  other.Write("CWMESSAGES.INI", "[messages]\r\n5=QRL?\r\n");
  EXPECT_EQ(CwMessageFile(other.Path()).Message(5), "QRL?");
}

TEST(CwMessagesTest, AFileThatCannotBeWrittenIsSaid) {
  CwMessageFile messages("/nonexistent-dir-for-quorva-tests");
  std::string error;
  EXPECT_FALSE(messages.EnsureExists(&error));
  EXPECT_NE(error.find(std::string(kCwMessagesFileName)), std::string::npos) << error;
  EXPECT_EQ(messages.Message(1), "");
}

TEST(CwMessagesTest, TheValuesAreThoseOfTheKeyerFileWithEveryQueuedWriteIn) {
  test::TempDir dir;
  KeyerFileWriter writer(dir.Path());
  TCWDigitSubst subst;
  subst.Zero = "T";
  subst.Nine = "N";
  const KeyerIniContext ctx{std::string(kRusCupCw), subst, "UA3ABC"};
  writer.WriteKeyerIni(ctx, "", "", "", "", "", "", 10);
  // Typed key by key: the message keyed right after the last key holds it.
  for (const char* call : {"D", "DL", "DL1", "DL1X", "DL1XY", "DL1XYZ"})
    writer.WriteKeyerIni(ctx, call, "599", "0905MA", "", "", "", 6);
  const CwMessageValues values = [&](std::string_view key) { return writer.Value(key); };
  EXPECT_EQ(FillCwMessage("{Call} 5NN {sVarNumberSent} {MyCall}", values), "DL1XYZ 5NN TN UA3ABC");
  EXPECT_EQ(writer.Value("Nothing"), std::nullopt);
}

}  // namespace
}  // namespace quorva
