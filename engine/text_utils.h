#pragma once
// Text and number helpers used to read reference files and protocol texts, to
// pad numbers and to match masks. Texts are UTF-8; positions are 1-based and
// count characters; a delimiter set is a string whose every character is one
// delimiter (usually ASCII, such as " =" or "^").
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorva {

// Words: maximal runs of characters not in delims; word numbers count from 1.
int WordCount(std::string_view s, std::string_view delims);
// Position of the first character of word n; 0 when there is no word n.
int WordPosition(int n, std::string_view s, std::string_view delims);
// Word n; empty when there is none.
std::string ExtractWord(int n, std::string_view s, std::string_view delims);
// The first `limit` words in order (all by default), read in one pass: a
// parser that walks a line word by word uses this rather than ExtractWord,
// which reads the line from its start for every word.
std::vector<std::string> ExtractWords(std::string_view s, std::string_view delims,
                                      std::size_t limit = static_cast<std::size_t>(-1));
// Field n: every single delimiter ends a field, so two delimiters in a row
// enclose an empty field; empty when n is below 1 or there is no field n.
std::string ExtractDelimited(int n, std::string_view s, std::string_view delims);

// n copies of c; empty for n of 0 or less.
std::string MakeStr(char c, int n);
// s padded on the left with c to n characters; never cut.
std::string AddChar(char c, std::string_view s, int n);
template <typename T>
T Iif(bool condition, const T& a, const T& b) {
  return condition ? a : b;
}
inline std::string Iif(bool condition, std::string_view a, std::string_view b) {
  return std::string(condition ? a : b);
}

// Accepts "." or "," as the decimal separator and blanks around the number;
// nullopt for a text that is no number.
std::optional<double> StrToFloatAnySep(std::string_view s);
// The digits at the start of s, else those at its end (123ABC -> 123,
// QZ3XY45 -> 45); -1 when there are none or they do not fit 32 bits.
int32_t ExtractNumber(std::string_view s);
// The capital letters A-Z at the end of s, else those at its start (UA3ABC ->
// ABC, R3 -> R); empty when neither exists.
std::string ExtractLetters(std::string_view s);
// Two letters and three digits: EU-005 and "EU 5" -> EU005.
std::string NormalizeIOTARef(std::string_view s);

// Position of the first occurrence of p in s, "?" in p matching any one
// character; 0 when there is none or p is empty.
int FindPart(std::string_view p, std::string_view s);
// Whether all of s matches mask: "*" any run of characters, "?" any one.
bool IsWild(std::string_view s, std::string_view mask, bool ignoreCase);

// Latin letters for a Cyrillic one (Russian, Ukrainian, Belarusian) in the
// common passport spelling, upper case ("Щ" and "щ" give "SHCH"); empty for
// the hard and soft signs and for any other character.
std::string_view CyrillicInLatin(char32_t cp);
// The text in ASCII: Cyrillic letters spelt in Latin ones (lower case kept
// lower, "Жук" gives "Zhuk"), other characters outside ASCII "?".
std::string AsciiTransliteration(std::string_view utf8);

}  // namespace quorva
