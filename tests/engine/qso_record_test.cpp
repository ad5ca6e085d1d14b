/*
 * Tests the fixed-size binary record of a logged contact. A hand-built byte array and a matching
 * TQSOData must encode to and decode from each other. Length bytes are honoured and clamped, long
 * texts are cut by character count, and a single-field write leaves every other byte alone.
 * Identifiers are built from a station number and a time stamp. GoldenBytes writes each field with
 * its own small helpers, so the expected layout does not depend on EncodeQSO.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/qso_record.h"

using namespace quorva;

namespace {

// A record written out field by field at its byte offsets, independent of the codec.
QSOBytes GoldenBytes() {
  QSOBytes b{};
  // A text field is a length byte followed by its characters. For example, "12:34" at offset 24
  // puts 5 in byte 24 and the text in bytes 25 to 29.
  auto text = [&](std::size_t off, const char* s) {
    std::size_t n = std::strlen(s);
    b[off] = static_cast<uint8_t>(n);
    std::memcpy(&b[off + 1], s, n);
  };
  auto f64 = [&](std::size_t off, double v) { std::memcpy(&b[off], &v, 8); };
  auto i32 = [&](std::size_t off, int32_t v) { std::memcpy(&b[off], &v, 4); };
  text(0, "3_01.5234567");
  f64(16, 46001.0);
  text(24, "12:34");
  text(33, "UA3ABC/P");
  text(46, "20m");
  f64(64, 14025300.0);
  text(72, "CW");
  text(77, "599");
  text(88, "001");
  text(101, "579");
  text(112, "16");
  // The note is stored as Windows-1251 bytes, while GoldenRecord holds the same text in UTF-8, so
  // the codec must convert between the two code pages.
  text(125, "\xCF\xF0\xE8\xE2\xE5\xF2");  // "Привет" in Windows-1251
  i32(256, 3);
  i32(260, -2);
  i32(264, 10);
  text(268, "UA 16");
  text(279, "UA");
  // This stamp is the one the last test turns into the identifier "3_01.5234567" for station 3.
  f64(296, 46001.523456713);
  text(304, "C");
  return b;
}

TQSOData GoldenRecord() {
  TQSOData q;
  q.QSOId = "3_01.5234567";
  q.QSODate = 46001.0;
  q.QSOTime = "12:34";
  q.Call = "UA3ABC/P";
  q.Band = "20m";
  q.Freq = 14025300.0;
  q.Mode = "CW";
  q.RSTSent = "599";
  q.SentExch = "001";
  q.RSTRcvd = "579";
  q.RcvdExch = "16";
  q.Note = "Привет";
  q.Points = 3;
  q.ExtraPoints = -2;
  q.BonusPoints = 10;
  q.MultString = "UA 16";
  q.DXPrefix = "UA";
  q.ModTime = 46001.523456713;
  q.Mark = "C";
  return q;
}

}  // namespace

TEST(QSORecord, EncodesEveryFieldAtItsOffset) {
  EXPECT_EQ(EncodeQSO(GoldenRecord()), GoldenBytes());
}

TEST(QSORecord, DecodesGoldenBytesAndRoundTripsThem) {
  QSOBytes golden = GoldenBytes();
  // Decoding and then encoding again must give back exactly the golden bytes.
  TQSOData q = DecodeQSO(golden.data());
  EXPECT_EQ(q, GoldenRecord());
  EXPECT_EQ(EncodeQSO(q), golden);
}

TEST(QSORecord, ReadsOnlyTheCharactersTheLengthByteCounts) {
  QSOBytes b{};
  // With length byte 5, only "UA3AB" is read, although twelve characters follow it.
  b[33] = 5;
  std::memcpy(&b[34], "UA3ABCDEFGHI", 12);
  EXPECT_EQ(DecodeQSO(b.data()).Call, "UA3AB");
}

TEST(QSORecord, ClampsALengthByteBeyondTheCapacity) {
  // A damaged file or a hostile peer: length 255 in a 4-character field and in the last field.
  QSOBytes b{};
  // A length of 255 in the Mode field yields its four characters "SSB!". The Mark field at the end
  // of the record also stops at four characters, so the read stays inside the record.
  b[72] = 255;
  std::memcpy(&b[73], "SSB!XYZ", 7);
  b[304] = 200;
  std::memcpy(&b[305], "QTCX", 4);
  TQSOData q = DecodeQSO(b.data());
  EXPECT_EQ(q.Mode, "SSB!");
  EXPECT_EQ(q.Mark, "QTCX");
}

TEST(QSORecord, CutsTextsToTheirCapacityInCharacters) {
  TQSOData q;
  q.Call = "ABCDEFGHIJKLMNOP";
  q.Note = std::string(200, 'x');
  q.RcvdExch = "ЖЖЖЖЖЖЖЖЖЖЖЖЖЖ";  // 14 Cyrillic letters, two UTF-8 bytes each
  QSOBytes b = EncodeQSO(q);
  // The stored lengths are the capacities: Call 12, Note 127 and RcvdExch 12. For the Cyrillic
  // exchange the limit counts letters, so twelve of the fourteen letters are kept.
  EXPECT_EQ(b[33], 12);
  EXPECT_EQ(b[125], 127);
  EXPECT_EQ(b[112], 12);
  TQSOData back = DecodeQSO(b.data());
  EXPECT_EQ(back.Call, "ABCDEFGHIJKL");
  EXPECT_EQ(back.RcvdExch, "ЖЖЖЖЖЖЖЖЖЖЖЖ");
}

TEST(QSORecord, RelayedFieldChangeKeepsEveryOtherByte) {
  QSOBytes b = GoldenBytes();
  b[40] = 0x77;  // a byte behind the call's length: meaningless but must survive
  QSOBytes copy = b;
  WriteTextField(copy.data(), qso_layout::Mark, "QTC");
  for (std::size_t i = 0; i < kQSORecordSize; ++i)
    if (i < 304 || i > 308) {
      EXPECT_EQ(copy[i], b[i]) << "byte " << i;
    }
  EXPECT_EQ(ReadTextField(copy.data(), qso_layout::Mark), "QTC");
}

TEST(QSORecord, IdentifierTakesCharactersFourToThirteenOfTheStamp) {
  struct Case {
    int station;
    double stamp;
    const char* id;
  } cases[] = {
      {3, 46001.523456713, "3_01.5234567"},
      {12, 46001.523456713, "12_01.523456"},
      {0, 46001.5, "0_01.5"},
      {7, 46001.0, "7_01"},
  };
  // After the station number and an underscore come characters four to thirteen of the stamp's
  // text, so 46001.523456713 gives "01.5234567". The whole identifier stays at twelve characters,
  // so station 12 keeps one stamp character fewer. Shorter stamps such as 46001.0 give just "01".
  for (auto& c : cases) EXPECT_EQ(MakeQSOId(c.station, c.stamp), c.id) << c.station << " " << c.stamp;
}
