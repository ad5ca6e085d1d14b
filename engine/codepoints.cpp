/*
 * Decodes and encodes UTF-8 and offers string helpers that take 1-based character positions. Every
 * position helper steps through the text with NextCodePoint, so a malformed byte counts as one
 * character. The trim functions work on bytes.
 */
#include "engine/codepoints.h"

namespace quorva {

// Precondition: i < s.size(), since the first byte is read without a check.
char32_t NextCodePoint(std::string_view s, std::size_t& i) {
  const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char c = b(i);
  if (c < 0x80) {
    ++i;
    return c;
  }
  // Lead bytes C0, C1 and F5..FF never start a valid sequence.
  int len = (c >= 0xC2 && c <= 0xDF) ? 2 : (c >= 0xE0 && c <= 0xEF) ? 3 : (c >= 0xF0 && c <= 0xF4) ? 4 : 0;
  // A truncated sequence, like a bad continuation byte below, consumes only the lead byte, so the
  // bytes that follow are decoded again on their own.
  if (len == 0 || i + len > s.size()) {
    ++i;
    return 0xFFFD;
  }
  char32_t cp = (len == 2) ? (c & 0x1F) : (len == 3) ? (c & 0x0F) : (c & 0x07);
  for (int k = 1; k < len; ++k) {
    unsigned char cc = b(i + k);
    if ((cc & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (cc & 0x3F);
  }
  // Overlong forms could smuggle an ASCII character (a "/" or a line break)
  // past checks made on the bytes; surrogates are no characters.
  const bool overlong = (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000);
  // For example, E0 80 AF decodes to 0x2F and is rejected, and F4 90 80 80 gives 0x110000, which
  // is beyond the range. Two-byte overlongs never get here, because C0 and C1 are refused as lead
  // bytes.
  if (overlong || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) {
    ++i;
    return 0xFFFD;
  }
  i += len;
  return cp;
}

// Writes cp without checking it; the width follows its range, so U+20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

bool IsAscii(std::string_view s) {
  for (unsigned char c : s)
    if (c >= 0x80) return false;
  return true;
}

std::size_t CpLength(std::string_view s) {
  std::size_t n = 0, i = 0;
  while (i < s.size()) {
    NextCodePoint(s, i);
    ++n;
  }
  return n;
}

// Positions 0 and 1 both give 0. ASCII text maps pos straight to pos - 1, clamped to the size.
// Otherwise pos - 1 characters are skipped, so in "жa" position 2 is byte 2.
std::size_t CpOffset(std::string_view s, std::size_t pos) {
  if (pos <= 1) return 0;
  if (IsAscii(s)) return pos - 1 < s.size() ? pos - 1 : s.size();
  std::size_t i = 0;
  for (std::size_t k = 1; k < pos && i < s.size(); ++k) NextCodePoint(s, i);
  return i;
}

std::string CpCopy(std::string_view s, long long pos, long long count) {
  if (count <= 0) return {};
  // A start below the first character starts at the first character.
  if (pos < 1) pos = 1;
  std::size_t from = CpOffset(s, static_cast<std::size_t>(pos));
  if (from >= s.size()) return {};
  std::size_t to = from;
  // Steps at most count characters: CpCopy("абв", 2, 5) gives "бв".
  for (long long k = 0; k < count && to < s.size(); ++k) NextCodePoint(s, to);
  return std::string(s.substr(from, to - from));
}

std::string CpAt(std::string_view s, long long pos) {
  // This check is needed because CpCopy would move a pos below 1 to the first character.
  if (pos < 1) return {};
  return CpCopy(s, pos, 1);
}

std::size_t CpPos(std::string_view sub, std::string_view s) {
  if (sub.empty()) return 0;
  std::size_t at = s.find(sub);
  if (at == std::string_view::npos) return 0;
  // When both strings are valid UTF-8, the byte search can only match whole characters. The
  // characters before the match give the position, so "б" in "aб" is at 2.
  return CpLength(s.substr(0, at)) + 1;
}

std::string CpRight(std::string_view s, std::size_t n) {
  std::size_t len = CpLength(s);
  if (n >= len) return std::string(s);
  // A length of 5 with n = 2 starts at character 4.
  return std::string(s.substr(CpOffset(s, len - n + 1)));
}

namespace {
// Only control characters and the blank count; bytes 0x80 and above never do, so non-ASCII spaces
// stay.
bool IsSpace(unsigned char c) { return c <= ' '; }
}  // namespace

std::string TrimLeft(std::string_view s) {
  std::size_t a = 0;
  while (a < s.size() && IsSpace(static_cast<unsigned char>(s[a]))) ++a;
  return std::string(s.substr(a));
}
std::string TrimRight(std::string_view s) {
  std::size_t b = s.size();
  while (b > 0 && IsSpace(static_cast<unsigned char>(s[b - 1]))) --b;
  return std::string(s.substr(0, b));
}
std::string Trim(std::string_view s) { return TrimRight(TrimLeft(s)); }

}  // namespace quorva
