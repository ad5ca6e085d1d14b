#pragma once
// Rules that take characters by position count characters (code points), never
// UTF-8 bytes. Positions are 1-based like the rules that use them.
#include <cstddef>
#include <string>
#include <string_view>

namespace quorva {

// Decodes the code point at byte offset i and moves i behind it. A malformed
// byte yields U+FFFD and moves i by one.
char32_t NextCodePoint(std::string_view s, std::size_t& i);
void AppendUtf8(std::string& out, char32_t cp);

bool IsAscii(std::string_view s);
// Number of characters.
std::size_t CpLength(std::string_view s);
// Byte offset of character pos (1-based); s.size() when pos is past the end.
std::size_t CpOffset(std::string_view s, std::size_t pos);
// Up to count characters from character pos (1-based); a pos below 1 starts at
// the first character (count unchanged); empty when pos is past the end or
// count is not positive; never reads beyond the string.
std::string CpCopy(std::string_view s, long long pos, long long count);
// Character pos as a string; empty when out of range.
std::string CpAt(std::string_view s, long long pos);
// Character position (1-based) of the first occurrence of sub in s; 0 when none
// or when sub is empty.
std::size_t CpPos(std::string_view sub, std::string_view s);
// The last n characters (all of s when shorter).
std::string CpRight(std::string_view s, std::size_t n);
// Removes blanks and control characters at both ends.
std::string Trim(std::string_view s);
std::string TrimLeft(std::string_view s);
std::string TrimRight(std::string_view s);

}  // namespace quorva
