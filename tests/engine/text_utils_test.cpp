/*
 * Tests the text helpers, which count characters rather than UTF-8 bytes throughout. They cover
 * splitting into words and delimited fields, padding, choosing between values, reading numbers
 * that use either decimal separator, taking digits, letters and IOTA references out of calls and
 * exchanges, and matching with '?' and '*'. Each test is table-driven and reports the failing
 * input.
 */
#include "engine/text_utils.h"

#include <algorithm>
#include <clocale>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace quorva {
namespace {

struct WordCase {
  std::string s, delims;
  int count;
  std::vector<std::string> words;  // words 1..count
  std::vector<int> positions;      // their first characters
};

TEST(TextUtilsTest, WordsSkipEmptyRunsAndCountCharacters) {
  // Any character of delims ends a word, and runs of delimiters count as one. Positions are
  // 1-based character indexes, so "  A  B " has A at 3 and B at 6.
  const WordCase cases[] = {
      {"  A  B ", " ", 2, {"A", "B"}, {3, 6}},
      {"", " ", 0, {}, {}},
      {"   ", " ", 0, {}, {}},
      {"CALL=UA3ABC 599", " =", 3, {"CALL", "UA3ABC", "599"}, {1, 6, 13}},
      {"14^^UA^", "^", 2, {"14", "UA"}, {1, 5}},
      // Positions count characters, not bytes.
      {"ЖУК  ЖАБА", " ", 2, {"ЖУК", "ЖАБА"}, {1, 6}},
      // A delimiter outside ASCII.
      {"K·CA", "·", 2, {"K", "CA"}, {1, 3}},
      // A malformed byte is read as U+FFFD.
      {"A\xff B", " ", 2, {"A\uFFFD", "B"}, {1, 4}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.s);
    EXPECT_EQ(WordCount(c.s, c.delims), c.count);
    for (int n = 1; n <= c.count; ++n) {
      EXPECT_EQ(ExtractWord(n, c.s, c.delims), c.words[n - 1]);
      EXPECT_EQ(WordPosition(n, c.s, c.delims), c.positions[n - 1]);
    }
    // Word 0, negative words and one past the last word all give an empty word and position 0.
    for (int n : {0, -1, c.count + 1}) {
      EXPECT_EQ(ExtractWord(n, c.s, c.delims), "");
      EXPECT_EQ(WordPosition(n, c.s, c.delims), 0);
    }
    EXPECT_EQ(ExtractWords(c.s, c.delims), c.words);
    // The third argument caps how many words are returned, and std::min keeps the slice in range
    // when there are no words at all.
    EXPECT_EQ(ExtractWords(c.s, c.delims, 1),
              std::vector<std::string>(c.words.begin(), c.words.begin() + std::min(c.count, 1)));
  }
}

TEST(TextUtilsTest, DelimitedFieldsKeepEmptyOnes) {
  struct Case {
    std::string s;
    int n;
    std::string field;
  } const cases[] = {
      {"A^^C", 1, "A"}, {"A^^C", 2, ""},  {"A^^C", 3, "C"}, {"A^^C", 0, ""}, {"A^^C", 4, ""},
      {"^A", 1, ""},    {"^A", 2, "A"},   {"A^", 2, ""},    {"A^", 3, ""},   {"", 1, ""},
      {"Ж^Ё^Я", 3, "Я"}, {"A B^C", 2, "B"},
  };
  for (const auto& c : cases) {
    // Every delimiter starts a new field, so "A^^C" has an empty second field. Only "A B^C" is
    // also split on blanks, which makes "B" field 2.
    const std::string delims = c.s == "A B^C" ? " ^" : "^";
    EXPECT_EQ(ExtractDelimited(c.n, c.s, delims), c.field) << c.s << " field " << c.n;
  }
}

TEST(TextUtilsTest, PaddingNeverCuts) {
  // AddChar pads on the left to the width, but never shortens a longer text.
  EXPECT_EQ(AddChar('0', "7", 3), "007");
  EXPECT_EQ(AddChar('0', "1234", 3), "1234");
  EXPECT_EQ(AddChar('0', "", 2), "00");
  // The width counts characters, so "ЖУК" is three and gets two blanks.
  EXPECT_EQ(AddChar(' ', "ЖУК", 5), "  ЖУК");  // three characters, six bytes
  EXPECT_EQ(AddChar('0', "12", 0), "12");
  // A zero or negative width returns the text unchanged.
  EXPECT_EQ(AddChar('0', "12", -4), "12");
  EXPECT_EQ(MakeStr('-', 3), "---");
  EXPECT_EQ(MakeStr('-', 0), "");
  EXPECT_EQ(MakeStr('-', -2), "");
}

TEST(TextUtilsTest, IifTakesNumbersAndMixedTexts) {
  // Iif picks its second argument when the condition holds and its third otherwise, for numbers
  // and for a string mixed with a literal.
  EXPECT_EQ(Iif(true, 5, 7), 5);
  EXPECT_EQ(Iif(false, 5, 7), 7);
  const std::string call = "UA3ABC";
  EXPECT_EQ(Iif(true, call, "-"), "UA3ABC");
  EXPECT_EQ(Iif(false, call, "-"), "-");
}

TEST(TextUtilsTest, FloatsAcceptEitherSeparatorWhateverTheLocale) {
  // A locale with a decimal comma, when the system has one, must change nothing.
  const std::string old = std::setlocale(LC_ALL, nullptr);
  // Tries each locale in turn and keeps the first one the system accepts. If none is accepted, the
  // C locale stays and the cases still run.
  for (const char* name : {"de_DE.UTF-8", "ru_RU.UTF-8", "de_DE", "ru_RU"})
    if (std::setlocale(LC_ALL, name)) break;
  struct Case {
    std::string s;
    std::optional<double> value;
  } const cases[] = {
      {"14,025", 14.025}, {"14.025", 14.025}, {" 7.5 ", 7.5},     {"-0,5", -0.5},
      {"1e3", 1000.0},    {"", std::nullopt}, {"abc", std::nullopt}, {"1,2,3", std::nullopt},
      {"1.2.3", std::nullopt}, {"14 025", std::nullopt}, {"inf", std::nullopt}, {"nan", std::nullopt},
      {"0x10", std::nullopt},  {" ", std::nullopt},
  };
  // Exactly one separator, '.' or ',', is allowed, and blanks around the number are ignored. Inner
  // blanks, a second separator, inf, nan, hex and blank-only texts give no value.
  for (const auto& c : cases) EXPECT_EQ(StrToFloatAnySep(c.s), c.value) << "'" << c.s << "'";
  // Restoring the saved locale keeps it from leaking into later tests.
  std::setlocale(LC_ALL, old.c_str());
}

TEST(TextUtilsTest, ExtractNumberTakesLeadingElseTrailingDigits) {
  struct Case {
    std::string s;
    int32_t n;
  } const cases[] = {
      {"123ABC", 123},      {"UA9ABC", -1},      {"QZ3XY45", 45},   {"007", 7},
      {"", -1},             {"ABC", -1},         {"12AB34", 12},    {"12345678901", -1},
      {"2147483647", 2147483647}, {"2147483648", -1}, {"X99999999999", -1},
      {"X00000000000000000001", 1},  // many digits but a small value
      {"Ж12", 12},
  };
  // Leading digits win, and otherwise trailing digits are used. Digits only in the middle
  // ("UA9ABC") or a value above the int32 maximum ("2147483648") give -1. Leading zeros do not
  // count against the size, so "X000…01" gives 1.
  for (const auto& c : cases) EXPECT_EQ(ExtractNumber(c.s), c.n) << c.s;
}

TEST(TextUtilsTest, ExtractLettersTakesTrailingElseLeadingCapitals) {
  struct Case {
    std::string s, letters;
  } const cases[] = {
      {"UA3ABC", "ABC"}, {"R3", "R"}, {"123", ""}, {"", ""},
      {"ua3abc", ""},    {"3ABC4", ""}, {"ABC", "ABC"}, {"UA3ABЖ", "UA"},
  };
  // Trailing ASCII capitals are taken first, else leading ones. In "UA3ABЖ" the final Ж is not
  // one, so "UA" is returned; "3ABC4" and lower case give nothing.
  for (const auto& c : cases) EXPECT_EQ(ExtractLetters(c.s), c.letters) << c.s;
}

TEST(TextUtilsTest, NormalizeIOTARef) {
  struct Case {
    std::string s, ref;
  } const cases[] = {
      {"EU-005", "EU005"}, {"EU 5", "EU005"},   {"AS-1234", "AS1234"}, {"NA-A1", "NAA1"},
      {"eu-005", ""},      {"", ""},            {"iota OC/12", "OC012"}, {"EU\\7", "EU007"},
      {" AF - 0 ", "AF000"}, {"EU", "EU"},      {"EU-", "EU"},         {"E1", "E1"},
  };
  // The letter pair is joined directly to the number, and one or two digits are zero-padded to
  // three, as in "EU 5" to "EU005". Four digits stay as they are, and separators such as '-', '/',
  // '\' and blanks are dropped. A lower-case pair gives an empty result.
  for (const auto& c : cases) EXPECT_EQ(NormalizeIOTARef(c.s), c.ref) << c.s;
}

TEST(TextUtilsTest, FindPartWithAndWithoutWildcard) {
  struct Case {
    std::string p, s;
    int pos;
  } const cases[] = {
      {"A?C", "XABC", 2}, {"ABCD", "ABC", 0}, {"BC", "ABC", 2},  {"", "ABC", 0},
      {"?", "", 0},       {"??", "A", 0},     {"?", "A", 1},     {"bc", "ABC", 0},
      {"Ж?К", "ЖЖУК", 2}, {"УК", "ЖУК", 2},   {"A?", "BAXA", 2}, {"?C", "ABC", 2},
  };
  // The result is the 1-based character position of the first match, or 0 when there is none. '?'
  // matches any one character, and letters compare case-sensitively, so "bc" is not found in
  // "ABC".
  for (const auto& c : cases) EXPECT_EQ(FindPart(c.p, c.s), c.pos) << c.p << " in " << c.s;
}

TEST(TextUtilsTest, IsWild) {
  struct Case {
    std::string s, mask;
    bool ignoreCase, match;
  } const cases[] = {
      {"UA3ABC", "UA*", false, true},
      {"ua3abc", "U?3*C", true, true},
      {"ua3abc", "U?3*C", false, false},
      {"UA3ABC", "UA", false, false},
      {"UA3ABC", "*B", false, false},
      {"", "", false, true},
      {"", "*", false, true},
      {"", "***", false, true},
      {"", "?", false, false},
      {"A", "", false, false},
      {"AB", "A?C", false, false},
      {"ABC", "**C", false, true},
      {"ABC", "ABC*", false, true},
      {"ABC", "?", false, false},
      {"ABXC", "A*B*C", false, true},
      {"AXC", "A*B*C", false, false},
      {"UA3ABC", "*3*", false, true},
      {"UA3ABC", "*4*", false, false},
      {"UA3ABC", "U*A*C", false, true},
      {"UA3ABC", "*A?C", false, true},
      {"UA3ABC", "*A?D", false, false},
      {"UA3ABC", "*UA3ABCD", false, false},  // tail longer than the text
      {"DL1ABC/P", "*/P", false, true},
      {"DL1ABC/P", "*/p", true, true},
      {"жук", "Ж*", true, true},
      {"ЖУК", "ж?к", true, true},
      {"ЁЛКА", "ё*", true, true},
      {"ЖУК", "ж?к", false, false},
      // The last piece is compared with the end of the whole text.
      {"ABC", "AB*BC", false, true},
  };
  // '*' matches any run of characters, including an empty one, and '?' matches exactly one.
  // Ignoring case also folds Cyrillic letters, Ё included. The last piece after a '*' must match
  // at the end of the text.
  for (const auto& c : cases)
    EXPECT_EQ(IsWild(c.s, c.mask, c.ignoreCase), c.match)
        << "'" << c.s << "' ~ '" << c.mask << "'" << (c.ignoreCase ? " ignoring case" : "");
}

}  // namespace
}  // namespace quorva
