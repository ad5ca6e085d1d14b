#pragma once
// Text and number helpers used to read reference files and protocol texts, to
// pad numbers and to match masks. Texts are UTF-8; positions are 1-based and
// count characters; a delimiter set is a string of single ASCII characters.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quorva {

// Words: maximal runs of characters not in delims.
int WordCount(std::string_view s, std::string_view delims);
int WordPosition(int n, std::string_view s, std::string_view delims);
std::string ExtractWord(int n, std::string_view s, std::string_view delims);
// Fields: every single delimiter ends a field, so two delimiters in a row enclose an empty field.
std::string ExtractDelimited(int n, std::string_view s, std::string_view delims);

std::string MakeStr(char c, int n);
std::string AddChar(char c, std::string_view s, int n);
template <typename T>
T Iif(bool condition, const T& a, const T& b) {
  return condition ? a : b;
}
inline std::string Iif(bool condition, std::string_view a, std::string_view b) {
  return std::string(condition ? a : b);
}

// Internal text is Unicode, so the OEM and ANSI forms differ only in which
// characters they can hold: each character that the target code page lacks becomes "?".
std::string OemToAnsiStr(std::string_view s);
std::string AnsiToOemStr(std::string_view s);

// Accepts "." or "," as the decimal separator; nullopt for a text that is no number.
std::optional<double> StrToFloatAnySep(std::string_view s);
int32_t ExtractNumber(std::string_view s);
std::string ExtractLetters(std::string_view s);
std::string NormalizeIOTARef(std::string_view s);

// "?" in p matches any one character.
int FindPart(std::string_view p, std::string_view s);
bool IsWild(std::string_view s, std::string_view mask, bool ignoreCase);

}  // namespace quorva
