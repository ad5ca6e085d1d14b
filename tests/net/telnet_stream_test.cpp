#include "net/telnet_stream.h"

#include <gtest/gtest.h>

#include "engine/codepage.h"

namespace quorva {
namespace {

struct Result {
  std::vector<std::string> lines;
  std::string pending;
};

Result FeedAll(const std::vector<std::string>& receptions) {
  TelnetLineAssembler a;
  Result r;
  for (const std::string& text : receptions)
    for (std::string& line : a.Feed(text)) r.lines.push_back(std::move(line));
  r.pending = a.Pending();
  return r;
}

TEST(TelnetLines, AssemblesLinesAcrossReceptions) {
  struct Case {
    const char* name;
    std::vector<std::string> receptions;
    std::vector<std::string> lines;
    std::string pending;
  };
  const Case cases[] = {
      {"line split in the middle is examined only when complete",
       {"DX de W3LPL:   14025.0  JA1", "ABC   CQ 1744Z\r\n"},
       {"DX de W3LPL:   14025.0  JA1ABC   CQ 1744Z"},
       ""},
      {"reception ends in the middle of a line", {"abc\r\ndef"}, {"abc"}, "def"},
      {"CR and LF in separate receptions give no empty line and no leading LF",
       {"first\r", "\nsecond\r", "\n"},
       {"first", "second"},
       ""},
      {"an empty line between two is kept", {"a\r\n\r\nb\r\n"}, {"a", "", "b"}, ""},
      {"a line feed inside a line stays", {"x\ny\r\n"}, {"x\ny"}, ""},
      {"bare CR ends lines too", {"one\rtwo\r"}, {"one", "two"}, ""},
      {"nothing but a prompt", {"login: "}, {}, "login: "},
      {"a lone CR completes what came before", {"abc", "\r"}, {"abc"}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Result r = FeedAll(c.receptions);
    EXPECT_EQ(r.lines, c.lines);
    EXPECT_EQ(r.pending, c.pending);
  }
}

TEST(TelnetLines, AnySplitOfTheStreamGivesTheSameLines) {
  const std::string stream =
      "Hello W1AW, this is K1TTT\r\n\r\nDX de W3LPL:     14025.0  JA1ABC       CQ CQ      1744Z\r\n"
      " 14025.0  JA1ABC      12-Dec-2026 1744Z  CQ CQ   <W3LPL>\r\nW1AW de K1TTT >";
  const Result whole = FeedAll({stream});
  ASSERT_EQ(whole.lines.size(), 4u);
  EXPECT_EQ(whole.pending, "W1AW de K1TTT >");
  for (std::size_t cut = 1; cut < stream.size(); ++cut) {
    const Result split = FeedAll({stream.substr(0, cut), stream.substr(cut)});
    ASSERT_EQ(split.lines, whole.lines) << "cut at " << cut;
    ASSERT_EQ(split.pending, whole.pending) << "cut at " << cut;
  }
  std::vector<std::string> bytes;
  for (char c : stream) bytes.emplace_back(1, c);
  EXPECT_EQ(FeedAll(bytes).lines, whole.lines);
}

std::string Bytes(std::initializer_list<int> b) {
  std::string s;
  for (int x : b) s.push_back(static_cast<char>(x));
  return s;
}

TEST(TelnetProtocol, AnswersAsADumbTerminal) {
  TelnetProtocol p;
  std::string text, reply;
  // DO terminal type, DO window size, WILL echo, WILL status.
  p.Feed(Bytes({255, 253, 24, 255, 253, 31, 255, 251, 1, 255, 251, 5}), text, reply);
  EXPECT_EQ(text, "");
  EXPECT_EQ(reply, Bytes({255, 251, 24, 255, 252, 31, 255, 253, 1, 255, 254, 5}));

  // The same requests again are not answered again: no endless exchange.
  reply.clear();
  p.Feed(Bytes({255, 253, 24, 255, 253, 31, 255, 251, 1, 255, 251, 5}), text, reply);
  EXPECT_EQ(reply, "");

  // SB TTYPE SEND, split between two receptions, in the middle of text.
  reply.clear();
  p.Feed("log" + Bytes({255, 250, 24}), text, reply);
  p.Feed(Bytes({1, 255, 240}) + "in: ", text, reply);
  EXPECT_EQ(text, "login: ");
  EXPECT_EQ(reply, Bytes({255, 250, 24, 0}) + "dumb" + Bytes({255, 240}));
}

TEST(TelnetProtocol, DataBytesSurviveTheCommandLayer) {
  TelnetProtocol p;
  std::string text, reply;
  // A doubled 255 is the letter "я" of the code page; NUL after a bare CR is no text;
  // go-ahead and no-operation are dropped.
  p.Feed("a" + Bytes({255, 255}) + "\r" + Bytes({0}) + "b" + Bytes({255, 249, 255, 241}) + "c", text, reply);
  EXPECT_EQ(Cp1251ToUtf8(text), "aя\rbc");
  EXPECT_EQ(reply, "");
}

TEST(TelnetProtocol, CommandLinesInTheWireForm) {
  EXPECT_EQ(TelnetProtocol::EncodeLine("sh/dx"), "sh/dx\r\n");
  EXPECT_EQ(TelnetProtocol::EncodeLine(""), "\r\n");
  // "я" is byte 255 of the code page: doubled, or the node would take it for a command.
  EXPECT_EQ(TelnetProtocol::EncodeLine("я"), Bytes({255, 255}) + "\r\n");
}

}  // namespace
}  // namespace quorva
