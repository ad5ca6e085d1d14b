/*
 * Tests TNetMessage, a fixed block that holds a length-prefixed command word followed by a contact
 * record whose text fields each start with a length byte. The cases pin down field offsets and the
 * round trip of a contact. They also cover cutting texts to capacity and clamping length bytes
 * read from raw input. The last case checks NetFrameAssembler, which rebuilds whole messages from
 * a byte stream split at arbitrary points.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "net/net_message.h"

using namespace quorva;

namespace {

// The note is in Cyrillic so that the conversion between UTF-8 and Windows-1251 is exercised.
TQSOData SampleContact() {
  TQSOData q;
  q.QSOId = "3_01.5234567";
  q.QSODate = EncodeDateTime(2024, 5, 18);
  q.QSOTime = "12:34";
  q.Call = "UA9ABC";
  q.Band = "20m";
  q.Freq = 14025000;
  q.Mode = "CW";
  q.RSTSent = "599";
  q.SentExch = "007";
  q.RSTRcvd = "599";
  q.RcvdExch = "015";
  q.Note = "Привет";
  q.Points = 3;
  q.MultString = "UA9 -";
  q.ModTime = EncodeDateTime(2024, 5, 18, 12, 34, 56);
  q.Mark = "C";
  return q;
}

}  // namespace

TEST(NetMessage, LayoutOfCommandAndCarrierFields) {
  TNetMessage m = TNetMessage::Text("ERR#NAME", "ContestPC1,1");
  const auto& b = m.Bytes();
  // 323 = 11 bytes for the command (a length byte and up to 10 characters) plus 312 for the record
  // that starts at offset 11.
  ASSERT_EQ(b.size(), 323u);
  EXPECT_EQ(b[0], 8);
  EXPECT_EQ(std::memcmp(b.data() + 1, "ERR#NAME", 8), 0);
  EXPECT_EQ(b[136], 12);  // Note's length byte
  EXPECT_EQ(std::memcmp(b.data() + 137, "ContestPC1,1", 12), 0);
  // Everything else of a text command is zero, its date included.
  for (std::size_t i = 9; i < b.size(); ++i) {
    // Note takes 13 bytes: its length byte at 136 = 11 + 125 and its 12 characters up to 148.
    if (i >= 136 && i < 149) continue;
    EXPECT_EQ(b[i], 0) << "byte " << i;
  }
  EXPECT_EQ(m.QSODate(), 0.0);

  TNetMessage s;
  s.SetCmd("#");
  s.SetSentExch("001");
  EXPECT_EQ(s.Bytes()[99], 3);
  EXPECT_EQ(std::memcmp(s.data() + 100, "001", 3), 0);
  s.SetPoints(-1);
  int32_t pts;
  // Numbers are raw bytes in host order, read back with memcpy: Points at message offset 267 and
  // ModTime at 307.
  std::memcpy(&pts, s.data() + 267, 4);
  EXPECT_EQ(pts, -1);
  s.SetModTime(45000.5);
  double mt;
  std::memcpy(&mt, s.data() + 307, 8);
  EXPECT_EQ(mt, 45000.5);
  TQSOData q = SampleContact();
  TNetMessage c = TNetMessage::Contact("E", q);
  EXPECT_EQ(c.QSODate(), q.QSODate);  // message offset 27
  std::memcpy(&mt, c.data() + 27, 8);
  EXPECT_EQ(mt, q.QSODate);
  EXPECT_EQ(c.QSOId(), "3_01.5234567");  // message offset 11
  // 12 is the length of "3_01.5234567", kept in QSOId's length byte at record offset 0.
  EXPECT_EQ(c.Bytes()[11], 12);
}

TEST(NetMessage, ContactTravelsByteForByte) {
  TQSOData q = SampleContact();
  TNetMessage m = TNetMessage::Contact("N", q);
  QSOBytes rec = EncodeQSO(q);
  EXPECT_EQ(std::memcmp(m.Record(), rec.data(), rec.size()), 0);
  EXPECT_EQ(m.QSO(), q);
  EXPECT_EQ(m.Note(), "Привет");  // Windows-1251 on the wire, UTF-8 inside
  // Note's length byte is at record offset 125, so 126 holds its first character as a single byte.
  EXPECT_EQ(m.Record()[125 + 1], 0xCF);

  // Passing it on under another command word changes the word only, garbage
  // behind the texts included.
  NetMessageBytes raw = m.Bytes();
  raw[11 + 33 + 10] = 0x5A;  // behind Call's 6 characters
  raw[11 + 13] = 0x77;       // padding
  TNetMessage relay = TNetMessage::FromBytes(raw.data());
  relay.SetCmd("#");
  // Both altered bytes lie inside the record, so equality over all 312 record bytes shows that
  // SetCmd left them as they came.
  EXPECT_EQ(std::memcmp(relay.data() + 11, raw.data() + 11, 312), 0);
  EXPECT_EQ(relay.Cmd(), "#");
  EXPECT_EQ(relay.Bytes()[2], 0);  // the old word's rest is cleared
}

TEST(NetMessage, TextsAreCutToCapacity) {
  TNetMessage m = TNetMessage::Text("M", std::string(200, 'x'));
  EXPECT_EQ(m.Note(), std::string(127, 'x'));
  m.SetCmd("ABCDEFGHIJKLMN");
  EXPECT_EQ(m.Cmd(), "ABCDEFGHIJ");
}

TEST(NetMessage, HostileLengthBytesAreClampedOnlyWhereWrong) {
  TNetMessage good = TNetMessage::Contact("N", SampleContact());
  TNetMessage same = good;
  same.ClampLengths();
  EXPECT_EQ(same.Bytes(), good.Bytes());

  NetMessageBytes raw{};
  std::memset(raw.data(), 0xFF, raw.size());
  TNetMessage bad = TNetMessage::FromBytes(raw.data());
  // The length byte 255 is read as 10, and each 0xFF becomes a two-byte UTF-8 character, giving 20
  // bytes.
  EXPECT_EQ(bad.Cmd().size(), 20u);      // 10 characters of "я", read clamped
  EXPECT_EQ(bad.CmdChar(10), '\0');
  bad.ClampLengths();
  // After clamping, each length byte equals its field's capacity: 10, 12, 127 and 4.
  EXPECT_EQ(bad.Bytes()[0], 10);
  EXPECT_EQ(bad.Bytes()[11 + 0], 12);     // QSOId
  EXPECT_EQ(bad.Bytes()[11 + 125], 127);  // Note
  EXPECT_EQ(bad.Bytes()[11 + 304], 4);    // Mark
  EXPECT_EQ(bad.Bytes()[11 + 16], 0xFF);  // numbers are not touched
}

TEST(NetMessage, CommandCharacters) {
  TNetMessage m = TNetMessage::Text("N-", "");
  EXPECT_EQ(m.CmdChar(0), 'N');
  EXPECT_EQ(m.CmdChar(1), '-');
  EXPECT_EQ(m.CmdChar(2), '\0');
  EXPECT_EQ(TNetMessage().CmdChar(0), '\0');
}

TEST(NetFrameAssembler, ShortReadsAreJoinedAndRemaindersWait) {
  std::vector<uint8_t> stream;
  for (int i = 0; i < 5; ++i) {
    TNetMessage m = TNetMessage::Text("M", "line " + std::to_string(i));
    stream.insert(stream.end(), m.Bytes().begin(), m.Bytes().end());
  }
  stream.resize(stream.size() - 100);  // the last message is cut

  std::mt19937 rng(7);
  NetFrameAssembler fa;
  std::vector<std::string> got;
  std::size_t pos = 0;
  while (pos < stream.size()) {
    // Chunks of 1 to 400 bytes split messages anywhere. The 5 × 323 − 100 = 1515 bytes hold four
    // whole messages and 223 bytes of the fifth.
    std::size_t n = std::min<std::size_t>(stream.size() - pos, rng() % 400 + 1);
    fa.Feed(stream.data() + pos, n);
    pos += n;
    while (auto m = fa.Next()) got.push_back(m->Note());
  }
  ASSERT_EQ(got.size(), 4u);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(got[i], "line " + std::to_string(i));
  EXPECT_EQ(fa.PendingBytes(), 323u - 100u);
  fa.Reset();
  EXPECT_EQ(fa.PendingBytes(), 0u);
  EXPECT_FALSE(fa.Next());
}
