/*
 * Checks the conversions between UTF-8 and the single-byte code pages 1251 and 866, and the Latin
 * and Cyrillic case functions on UTF-8 text. It also checks the helpers that index UTF-8 text by
 * characters rather than bytes. Malformed UTF-8 and text cut inside a character are covered,
 * including reads bounded to the exact buffer.
 */
#include "engine/codepage.h"

#include <climits>
#include <memory>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "engine/codepoints.h"

namespace quorva {
namespace {

std::string AllBytes() {
  std::string s;
  for (int b = 0; b < 256; ++b) s.push_back(static_cast<char>(b));
  return s;
}

// Each byte must decode to a single character and encode back to the same byte without loss. All
// 256 results must be distinct, so each table is a one-to-one mapping.
TEST(CodePageTest, EveryByteRoundTrips) {
  const std::string bytes = AllBytes();
  struct Codec {
    const char* name;
    std::string (*decode)(std::string_view);
    std::string (*encode)(std::string_view, bool*);
  } const codecs[] = {{"1251", Cp1251ToUtf8, Utf8ToCp1251}, {"866", Cp866ToUtf8, Utf8ToCp866}};
  for (const auto& c : codecs) {
    std::set<std::string> seen;
    for (int b = 0; b < 256; ++b) {
      const std::string one(1, static_cast<char>(b));
      const std::string text = c.decode(one);
      EXPECT_EQ(CpLength(text), 1u) << c.name << " byte " << b;
      bool lossy = true;
      EXPECT_EQ(c.encode(text, &lossy), one) << c.name << " byte " << b;
      EXPECT_FALSE(lossy) << c.name << " byte " << b;
      seen.insert(text);
    }
    EXPECT_EQ(seen.size(), 256u) << c.name;  // no two bytes share a character
    // A null loss flag is accepted, and the whole byte range survives a round trip.
    EXPECT_EQ(c.encode(c.decode(bytes), nullptr), bytes) << c.name;
  }
}

TEST(CodePageTest, CharactersOfTheTables) {
  struct Case {
    unsigned char byte;
    const char* cp1251;
    const char* cp866;
  } const cases[] = {
      {0x41, "A", "A"},  {0x80, "Ђ", "А"},  {0x88, "€", "И"},  {0x9F, "џ", "Я"}, {0xA0, "\u00A0", "а"},
      {0xA5, "Ґ", "е"},  {0xA8, "Ё", "и"},  {0xB0, "°", "░"},  {0xB4, "ґ", "┤"}, {0xB7, "·", "╖"},
      {0xB8, "ё", "╕"},  {0xB9, "№", "╣"},  {0xC0, "А", "└"},  {0xC4, "Д", "─"}, {0xDF, "Я", "▀"},
      {0xE0, "а", "р"},  {0xEF, "п", "я"},  {0xF0, "р", "Ё"},  {0xF1, "с", "ё"}, {0xF8, "ш", "°"},
      {0xFA, "ъ", "·"},  {0xFC, "ь", "№"},  {0xFF, "я", "\u00A0"},
  };
  for (const auto& c : cases) {
    const std::string b(1, static_cast<char>(c.byte));
    EXPECT_EQ(Cp1251ToUtf8(b), c.cp1251) << std::hex << int(c.byte);
    EXPECT_EQ(Cp866ToUtf8(b), c.cp866) << std::hex << int(c.byte);
  }
}

TEST(CodePageTest, UnrepresentableCharactersBecomeQuestionMarks) {
  struct Case {
    std::string utf8, cp1251, cp866;
    bool lossy1251, lossy866;
  } const cases[] = {
      {"UA3ABC", "UA3ABC", "UA3ABC", false, false},
      {"Жук", "\xC6\xF3\xEA", "\x86\xE3\xAA", false, false},
      {"€5", "\x88" "5", "?5", false, true},
      {"░", "?", "\xB0", true, false},
      {"中A", "?A", "?A", true, true},
      {"😀", "?", "?", true, true},
      // Bytes that are no UTF-8: one "?" per byte, never a character of their own.
      {"\xFF", "?", "?", true, true},
      {"\xD0", "?", "?", true, true},
      {"\xC0\xAF", "??", "??", true, true},          // overlong "/"
      {"\xE0\x80\x8A", "???", "???", true, true},     // overlong line feed
      {"\xED\xA0\x80", "???", "???", true, true},     // surrogate
      {"\xF8\x88\x80\x80\x80", "?????", "?????", true, true},
  };
  for (const auto& c : cases) {
    // The loss flag is seeded with the opposite of the expected value, so both true and false must
    // actually be written.
    bool lossy = !c.lossy1251;
    EXPECT_EQ(Utf8ToCp1251(c.utf8, &lossy), c.cp1251) << c.utf8;
    EXPECT_EQ(lossy, c.lossy1251) << c.utf8;
    lossy = !c.lossy866;
    EXPECT_EQ(Utf8ToCp866(c.utf8, &lossy), c.cp866) << c.utf8;
    EXPECT_EQ(lossy, c.lossy866) << c.utf8;
  }
}

TEST(CodePageTest, MalformedBytesNeverDecodeToAscii) {
  // Overlong forms of "/" and of a line feed must not turn into those characters. Each malformed
  // byte becomes U+FFFD instead.
  for (const std::string s : {"\xC0\xAF", "\xE0\x80\xAF", "\xF0\x80\x80\xAF", "\xC1\x8A", "\xFF\x80\x80"}) {
    const std::string up = AnsiUpperCase(s);
    EXPECT_EQ(up.find('/'), std::string::npos);
    EXPECT_EQ(up.find('\n'), std::string::npos);
    std::string replaced;
    for (std::size_t k = 0; k < s.size(); ++k) replaced += "\uFFFD";
    EXPECT_EQ(up, replaced);
    EXPECT_EQ(CpLength(s), s.size());  // one replacement character per byte
  }
}

TEST(CodePageTest, AnsiCaseCoversLatinAndCyrillic) {
  const std::string lower = "abcxyzабвгдеёжзийклмнопрстуфхцчшщъыьэюяђѓєѕіїјљњћќўџґ";
  const std::string upper = "ABCXYZАБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯЂЃЄЅІЇЈЉЊЋЌЎЏҐ";
  EXPECT_EQ(AnsiUpperCase(lower), upper);
  EXPECT_EQ(AnsiLowerCase(upper), lower);
  // Digits, punctuation, signs and a CJK character have no case and pass through both functions
  // unchanged.
  const std::string neutral = "0123 !?/·№€µ°中";
  EXPECT_EQ(AnsiUpperCase(neutral), neutral);
  EXPECT_EQ(AnsiLowerCase(neutral), neutral);

  EXPECT_TRUE(AnsiSameText("Ёлка UA3abc", "ёЛКА ua3ABC"));
  // Ё and Е are different letters, and the comparisons fold only case.
  EXPECT_FALSE(AnsiSameText("Ёлка", "Елка"));
  EXPECT_FALSE(AnsiSameText("abc", "abcd"));
  EXPECT_LT(AnsiCompareText("abc", "ABD"), 0);
  EXPECT_GT(AnsiCompareText("abcd", "ABC"), 0);
  EXPECT_EQ(AnsiCompareText("жук", "ЖУК"), 0);
}

TEST(CodePageTest, EncodeCappedCountsCharacters) {
  // The cap counts characters: 4 takes the three Cyrillic letters and "1". Each unrepresentable
  // character counts as one and becomes one "?".
  EXPECT_EQ(EncodeCapped("Жук123", 4), "\xC6\xF3\xEA" "1");
  EXPECT_EQ(EncodeCapped("Жук", 10), "\xC6\xF3\xEA");
  EXPECT_EQ(EncodeCapped("Жук", 0), "");
  EXPECT_EQ(EncodeCapped("中中中", 2), "??");
}

TEST(CodePointsTest, CopyAndPositionsCountCharacters) {
  const std::string s = "ЖУК-1";
  struct Case {
    long long pos, count;
    std::string result;
  } const cases[] = {
      {1, 3, "ЖУК"}, {2, 2, "УК"},   {4, 10, "-1"},     {5, 1, "1"},        {6, 1, ""},
      {3, 0, ""},    {3, -1, ""},    {0, 2, "ЖУ"},      {-5, 1, "Ж"},       {LLONG_MIN, 2, "ЖУ"},
      {1, LLONG_MAX, "ЖУК-1"},       {LLONG_MAX, LLONG_MAX, ""},
  };
  // Positions are 1-based. A start at or below 1 begins at the first character, a count of zero or
  // less gives nothing, and the extreme long long values must not overflow.
  for (const auto& c : cases) EXPECT_EQ(CpCopy(s, c.pos, c.count), c.result) << c.pos << "," << c.count;

  EXPECT_EQ(CpLength(s), 5u);
  EXPECT_EQ(CpLength(""), 0u);
  EXPECT_EQ(CpAt(s, 3), "К");
  EXPECT_EQ(CpAt(s, 0), "");
  EXPECT_EQ(CpAt(s, 6), "");
  EXPECT_EQ(CpPos("К-", s), 3u);
  EXPECT_EQ(CpPos("", s), 0u);
  EXPECT_EQ(CpPos("X", s), 0u);
  EXPECT_EQ(CpRight(s, 3), "К-1");
  EXPECT_EQ(CpRight(s, 9), s);
  EXPECT_EQ(CpRight(s, 0), "");
  // Offset 2 falls after "Ж", which takes two bytes. A position past the end gives the text's
  // size.
  EXPECT_EQ(CpOffset(s, 2), 2u);
  EXPECT_EQ(CpOffset(s, 99), s.size());
  EXPECT_EQ(Trim(" \t ЖУК \r\n"), "ЖУК");
  EXPECT_EQ(TrimLeft("  A "), "A ");
  EXPECT_EQ(TrimRight("  A "), "  A");
}

TEST(CodePointsTest, NeverReadsPastTheEnd) {
  // Texts cut inside a character, in buffers of exactly their size so that a
  // read beyond them is caught by the address sanitizer.
  for (const std::string text : {"AB\xD0", "\xE2\x84", "\xF0\x9F\x98", "\xD0\x96\xD0"}) {
    std::unique_ptr<char[]> buf(new char[text.size()]);
    std::copy(text.begin(), text.end(), buf.get());
    const std::string_view v(buf.get(), text.size());
    EXPECT_EQ(CpCopy(v, 1, 100), text);
    EXPECT_EQ(CpLength(v), CpLength(text));
    EXPECT_EQ(CpRight(v, 1), text.substr(text.size() - 1));
    std::size_t i = 0, n = 0;
    while (i < v.size()) {
      NextCodePoint(v, i);
      ++n;
    }
    EXPECT_EQ(i, v.size());
    // The encoder's output has one byte per step of NextCodePoint, even for a character cut off at
    // the end.
    EXPECT_EQ(Utf8ToCp1251(v).size(), n);
  }
}

}  // namespace
}  // namespace quorva
