/*
 * Converts text between UTF-8 and two single-byte code pages using 128-entry tables for bytes
 * 0x80..0xFF. Bytes below 0x80 pass through unchanged in both directions. Decoding indexes a table
 * directly. Encoding looks each code point up in a reverse map that is built once per table on
 * first use. The case helpers and the comparison walk UTF-8 one code point at a time with
 * NextCodePoint and AppendUtf8, and they change only Latin and Cyrillic letters.
 */
#include "engine/codepage.h"

#include <array>
#include <cstdint>
#include <unordered_map>

#include "engine/codepoints.h"

namespace quorva {
namespace {

// Upper halves (0x80..0xFF). 0x98 in 1251 has no character; it maps to U+0098
// so that every byte survives a round trip.
constexpr std::array<char32_t, 128> kCp1251 = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, 0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427, 0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437, 0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447, 0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};

// The CP866 upper half, indexed by byte minus 0x80. Byte 0x80 is U+0410 here, while the same
// letter sits at byte 0xC0 in the CP1251 table.
constexpr std::array<char32_t, 128> kCp866 = {
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, 0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427, 0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437, 0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447, 0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
    0x0401, 0x0451, 0x0404, 0x0454, 0x0407, 0x0457, 0x040E, 0x045E, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x2116, 0x00A4, 0x25A0, 0x00A0,
};

using ReverseMap = std::unordered_map<char32_t, unsigned char>;

// Inverts a table: entry i becomes the key for byte 0x80 + i, so U+0416 at index 0x46 of kCp1251
// encodes as 0xC6. Should a code point appear twice, emplace keeps the first and lower byte. ASCII
// is not in the map, because Encode copies it before any lookup.
ReverseMap MakeReverse(const std::array<char32_t, 128>& table) {
  ReverseMap m;
  for (int i = 0; i < 128; ++i) m.emplace(table[i], static_cast<unsigned char>(0x80 + i));
  return m;
}

// The function-local static builds the map on the first call only, and C++ runs that
// initialization once even with concurrent callers.
const ReverseMap& Reverse1251() {
  static const ReverseMap m = MakeReverse(kCp1251);
  return m;
}
const ReverseMap& Reverse866() {
  static const ReverseMap m = MakeReverse(kCp866);
  return m;
}

// Every byte has a table entry, so decoding never fails. The reserve is only a lower bound: an
// upper-half byte grows to two or three UTF-8 bytes, for example 0xC0 to D0 90 and 0xB9 (U+2116)
// to three bytes.
std::string Decode(std::string_view bytes, const std::array<char32_t, 128>& table) {
  std::string out;
  out.reserve(bytes.size());
  for (unsigned char c : bytes) {
    if (c < 0x80) out.push_back(static_cast<char>(c));
    else AppendUtf8(out, table[c - 0x80]);
  }
  return out;
}

// Each character becomes one output byte, so out.size() counts characters and the loop stops once
// maxChars bytes are written; npos means no cap. *lossy reflects only the characters consumed
// before the cap.
std::string Encode(std::string_view utf8, const ReverseMap& rev, bool* lossy, std::size_t maxChars) {
  std::string out;
  out.reserve(utf8.size());
  bool lost = false;
  std::size_t i = 0;
  while (i < utf8.size() && out.size() < maxChars) {
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
      ++i;
      continue;
    }
    // Consumes one to four bytes. A malformed byte gives U+FFFD, which neither table holds, so it
    // is written as '?' and counts as lost.
    char32_t cp = NextCodePoint(utf8, i);
    auto it = rev.find(cp);
    if (it != rev.end()) {
      out.push_back(static_cast<char>(it->second));
    } else {
      out.push_back('?');
      lost = true;
    }
  }
  if (lossy) *lossy = lost;
  return out;
}

// Letters of U+0430..U+044F move down by 0x20 (U+0430 to U+0410), and letters of U+0450..U+045F
// move down by 0x50 (U+0451 to U+0401). U+0491 is handled on its own. Letters outside these
// ranges, such as Latin-1 accented ones, stay unchanged.
char32_t UpperOf(char32_t c) {
  if (c >= 'a' && c <= 'z') return c - 32;
  if (c >= 0x0430 && c <= 0x044F) return c - 0x20;
  if (c >= 0x0450 && c <= 0x045F) return c - 0x50;
  if (c == 0x0491) return 0x0490;
  return c;
}
char32_t LowerOf(char32_t c) {
  if (c >= 'A' && c <= 'Z') return c + 32;
  if (c >= 0x0410 && c <= 0x042F) return c + 0x20;
  if (c >= 0x0400 && c <= 0x040F) return c + 0x50;
  if (c == 0x0490) return 0x0491;
  return c;
}

// ASCII bytes go through f directly. Other characters are decoded and re-encoded, so a malformed
// byte comes out as U+FFFD (three bytes) and the result can be longer than the input.
template <typename F>
std::string MapCase(std::string_view s, F f) {
  std::string out;
  out.reserve(s.size());
  std::size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      out.push_back(static_cast<char>(f(c)));
      ++i;
    } else {
      AppendUtf8(out, f(NextCodePoint(s, i)));
    }
  }
  return out;
}

}  // namespace

std::string Cp1251ToUtf8(std::string_view bytes) { return Decode(bytes, kCp1251); }
std::string Cp866ToUtf8(std::string_view bytes) { return Decode(bytes, kCp866); }
std::string Utf8ToCp1251(std::string_view utf8, bool* lossy) {
  return Encode(utf8, Reverse1251(), lossy, std::string::npos);
}
std::string Utf8ToCp866(std::string_view utf8, bool* lossy) {
  return Encode(utf8, Reverse866(), lossy, std::string::npos);
}
// Always uses CP1251 and reports no loss; at most maxChars bytes come out.
std::string EncodeCapped(std::string_view utf8, std::size_t maxChars) {
  return Encode(utf8, Reverse1251(), nullptr, maxChars);
}

std::string AnsiUpperCase(std::string_view utf8) { return MapCase(utf8, UpperOf); }
std::string AnsiLowerCase(std::string_view utf8) { return MapCase(utf8, LowerOf); }

// Compares upper-cased code point values, not byte order or locale order. "ёж" against "ЁЖ" gives
// 0, and Ё (U+0401) sorts before А (U+0410). When one string is a prefix of the other, the shorter
// one is smaller: "ab" against "abc" returns -1.
int AnsiCompareText(std::string_view a, std::string_view b) {
  std::size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    char32_t ca = UpperOf(NextCodePoint(a, i));
    char32_t cb = UpperOf(NextCodePoint(b, j));
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  if (i < a.size()) return 1;
  if (j < b.size()) return -1;
  return 0;
}

bool AnsiSameText(std::string_view a, std::string_view b) { return AnsiCompareText(a, b) == 0; }

}  // namespace quorva
