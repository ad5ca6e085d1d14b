/*
 * Word, field, padding, number and mask helpers over UTF-8 text. Most routines decode the text
 * into code points with Decode, so that positions count characters rather than bytes, and turn the
 * chosen range back into UTF-8 with Encode. DelimSet holds the decoded delimiters for the word and
 * field routines, WordStart is their shared word finder, and FindPartCp serves both FindPart and
 * the pieces between stars in IsWild.
 */
#include "engine/text_utils.h"

#include <limits>
#include <vector>

#include "engine/codepage.h"
#include "engine/codepoints.h"
#include "engine/numbers.h"

namespace quorva {
namespace {

using CpText = std::vector<char32_t>;

CpText Decode(std::string_view s) {
  CpText out;
  out.reserve(s.size());
  std::size_t i = 0;
  while (i < s.size()) out.push_back(NextCodePoint(s, i));
  return out;
}

std::string Encode(const CpText& t, std::size_t from, std::size_t to) {
  std::string out;
  for (std::size_t k = from; k < to && k < t.size(); ++k) AppendUtf8(out, t[k]);
  return out;
}

// The caller's delimiter set; usually a few ASCII characters, but a
// non-ASCII delimiter (the middle dot of domestic names) works as well.
class DelimSet {
 public:
  explicit DelimSet(std::string_view d) : set_(Decode(d)) {}
  bool Has(char32_t c) const {
    for (char32_t x : set_)
      if (x == c) return true;
    return false;
  }

 private:
  CpText set_;
};

// Index (0-based) of the first code point of word n, or npos.
std::size_t WordStart(int n, const CpText& t, const DelimSet& d) {
  if (n < 1) return std::string::npos;
  int count = 0;
  for (std::size_t k = 0; k < t.size(); ++k) {
    if (d.Has(t[k])) continue;
    // A word starts at a non-delimiter that is first in the text or follows a delimiter; for "a
    // bc" with delimiter " ", word 2 starts at index 3.
    if (k == 0 || d.Has(t[k - 1])) {
      if (++count == n) return k;
    }
  }
  return std::string::npos;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsCapital(char c) { return c >= 'A' && c <= 'Z'; }

// Digits as a value; -1 when they do not fit a signed 32-bit integer.
int32_t DigitsValue(std::string_view digits) {
  int64_t v = 0;
  for (char c : digits) {
    // v is 64-bit, so a value just past the 32-bit limit is caught before anything overflows;
    // "2147483648" gives -1.
    v = v * 10 + (c - '0');
    if (v > std::numeric_limits<int32_t>::max()) return -1;
  }
  return static_cast<int32_t>(v);
}

// Position (1-based) of p in s[from..], "?" in p matching any one character; 0 when none.
std::size_t FindPartCp(const CpText& p, const CpText& s, std::size_t from) {
  // Rejects a pattern longer than what is left of s, so at + p.size() never passes the end; the
  // result is relative to from: "A?" in "xABC" from 1 gives 1.
  if (p.empty() || from >= s.size() || p.size() > s.size() - from) return 0;
  for (std::size_t at = from; at + p.size() <= s.size(); ++at) {
    bool ok = true;
    for (std::size_t k = 0; k < p.size() && ok; ++k) ok = p[k] == U'?' || p[k] == s[at + k];
    if (ok) return at - from + 1;
  }
  return 0;
}

}  // namespace

int WordCount(std::string_view s, std::string_view delims) {
  const CpText t = Decode(s);
  const DelimSet d(delims);
  int count = 0;
  for (std::size_t k = 0; k < t.size(); ++k)
    if (!d.Has(t[k]) && (k == 0 || d.Has(t[k - 1]))) ++count;
  return count;
}

int WordPosition(int n, std::string_view s, std::string_view delims) {
  const CpText t = Decode(s);
  std::size_t k = WordStart(n, t, DelimSet(delims));
  return k == std::string::npos ? 0 : static_cast<int>(k) + 1;
}

std::string ExtractWord(int n, std::string_view s, std::string_view delims) {
  const CpText t = Decode(s);
  const DelimSet d(delims);
  std::size_t from = WordStart(n, t, d);
  if (from == std::string::npos) return {};
  std::size_t to = from;
  while (to < t.size() && !d.Has(t[to])) ++to;
  return Encode(t, from, to);
}

std::vector<std::string> ExtractWords(std::string_view s, std::string_view delims, std::size_t limit) {
  const DelimSet d(delims);
  std::vector<std::string> words;
  std::string word;
  bool inWord = false;
  // Decodes on the fly in one pass and stops as soon as limit words are collected; a run of
  // delimiters ends at most one word, because inWord is false after the first.
  for (std::size_t i = 0; i < s.size() && words.size() < limit;) {
    const char32_t c = NextCodePoint(s, i);
    if (d.Has(c)) {
      if (inWord) words.push_back(std::move(word));
      word.clear();
      inWord = false;
      continue;
    }
    // The character as decoded, as ExtractWord gives it (a malformed byte becomes U+FFFD).
    AppendUtf8(word, c);
    inWord = true;
  }
  // The last word has no delimiter after it, so it is pushed here, still within the limit.
  if (inWord && words.size() < limit) words.push_back(std::move(word));
  return words;
}

std::string ExtractDelimited(int n, std::string_view s, std::string_view delims) {
  if (n < 1) return {};
  const CpText t = Decode(s);
  const DelimSet d(delims);
  int field = 1;
  std::size_t from = 0;
  // Runs one past the end so that the end of the text closes the last field; with delims "^",
  // "a^^b" gives fields "a", "", "b", and n of 4 finds none.
  for (std::size_t k = 0; k <= t.size(); ++k) {
    if (k == t.size() || d.Has(t[k])) {
      if (field == n) return Encode(t, from, k);
      ++field;
      from = k + 1;
    }
  }
  return {};
}

std::string MakeStr(char c, int n) { return n > 0 ? std::string(static_cast<std::size_t>(n), c) : std::string(); }

std::string AddChar(char c, std::string_view s, int n) {
  const std::size_t len = CpLength(s);
  // Length counts code points, so a text gets one pad character per missing character;
  // AddChar('0', "5", 3) gives "005".
  if (n <= 0 || len >= static_cast<std::size_t>(n)) return std::string(s);
  return MakeStr(c, n - static_cast<int>(len)) + std::string(s);
}

std::optional<double> StrToFloatAnySep(std::string_view s) {
  // Blanks around the number are allowed, as in every number field of the program.
  std::size_t a = s.find_first_not_of(' ');
  if (a == std::string_view::npos) return std::nullopt;
  std::size_t b = s.find_last_not_of(' ');
  std::string t(s.substr(a, b - a + 1));
  for (char& c : t)
    if (c == ',') c = '.';
  return StrToFloatStrict(t);
}

int32_t ExtractNumber(std::string_view s) {
  std::size_t lead = 0;
  while (lead < s.size() && IsDigit(s[lead])) ++lead;
  // Leading digits win even when digits also end the text: "12AB34" gives 12.
  if (lead > 0) return DigitsValue(s.substr(0, lead));
  std::size_t tail = s.size();
  while (tail > 0 && IsDigit(s[tail - 1])) --tail;
  // tail unchanged means the last character is no digit, so neither end holds a number.
  if (tail == s.size()) return -1;
  return DigitsValue(s.substr(tail));
}

std::string ExtractLetters(std::string_view s) {
  std::size_t tail = s.size();
  while (tail > 0 && IsCapital(s[tail - 1])) --tail;
  // Trailing capitals win; only when the text ends in something else are the leading ones taken,
  // which may be none.
  if (tail < s.size()) return std::string(s.substr(tail));
  std::size_t lead = 0;
  while (lead < s.size() && IsCapital(s[lead])) ++lead;
  return std::string(s.substr(0, lead));
}

std::string NormalizeIOTARef(std::string_view s) {
  std::size_t first = 0;
  while (first < s.size() && !IsCapital(s[first])) ++first;
  if (first == s.size()) return {};
  std::string t;
  for (char c : s.substr(first))
    if (c != '-' && c != '/' && c != ' ' && c != '\\') t.push_back(c);
  // Characters from the third on are the number: "EU5" gives number "5", padded to "005" after
  // "EU"; a tail that is not all digits leaves t as it stands.
  const std::string number = CpCopy(t, 3, std::numeric_limits<long long>::max());
  bool isInteger = !number.empty();
  for (char c : number) isInteger = isInteger && IsDigit(c);
  if (!isInteger) return t;
  return CpCopy(t, 1, 2) + AddChar('0', number, 3);
}

int FindPart(std::string_view p, std::string_view s) {
  // Without "?" the plain search CpPos is enough; with it both texts are decoded and matched code
  // point by code point.
  if (p.find('?') == std::string_view::npos) return static_cast<int>(CpPos(p, s));
  return static_cast<int>(FindPartCp(Decode(p), Decode(s), 0));
}

bool IsWild(std::string_view s, std::string_view mask, bool ignoreCase) {
  if (s == mask) return true;
  std::string m(mask);
  // Collapses every run of stars to one; a mask of only stars then matches anything, an empty s
  // included, before the emptiness check below.
  for (std::size_t at; (at = m.find("**")) != std::string::npos;) m.erase(at, 1);
  if (m == "*") return true;
  const CpText S = Decode(ignoreCase ? AnsiUpperCase(s) : std::string(s));
  const CpText M = Decode(ignoreCase ? AnsiUpperCase(m) : m);
  if (S.empty() || M.empty()) return false;

  // 0-based walk over S (i) and the mask (k).
  std::size_t i = 0, k = 0;
  while (i < S.size() && k < M.size()) {
    if (S[i] == M[k] || M[k] == U'?') {
      ++i;
      ++k;
      continue;
    }
    if (M[k] != U'*') return false;
    // At a star, the piece up to the next star or the mask's end is searched from i and the walk
    // resumes after its first occurrence: for "A*BC*" and "AxBCy", "BC" is found at i=2 and the
    // final star accepts "y".
    std::size_t close = k + 1;
    while (close < M.size() && M[close] != U'*') ++close;
    const CpText piece(M.begin() + static_cast<std::ptrdiff_t>(k + 1), M.begin() + static_cast<std::ptrdiff_t>(close));
    if (close == M.size()) {
      // The last "*": what follows it must end S.
      if (piece.empty()) return true;
      if (piece.size() > S.size()) return false;
      // The last piece is compared only at the very end of S, so "*C" matches "ABC" but not "ACB".
      return FindPartCp(piece, S, S.size() - piece.size()) == 1;
    }
    const std::size_t p = FindPartCp(piece, S, i);
    if (p == 0) return false;
    i += p - 1 + piece.size();
    k = close;
  }
  if (i < S.size()) return false;
  if (k < M.size() && M.back() != U'*') return false;
  return true;
}

std::string_view CyrillicInLatin(char32_t cp) {
  static constexpr std::string_view kUpper[] = {"A", "B",  "V",  "G",    "D", "E", "ZH", "Z", "I", "Y", "K",
                                                "L", "M",  "N",  "O",    "P", "R", "S",  "T", "U", "F", "KH",
                                                "TS", "CH", "SH", "SHCH", "",  "Y", "",   "E", "YU", "YA"};
  // Upper case U+0410 to U+042F and lower case U+0430 to U+044F share one table in alphabet order,
  // so both cases give the upper-case spelling.
  if (cp >= 0x0410 && cp <= 0x042F) return kUpper[cp - 0x0410];
  if (cp >= 0x0430 && cp <= 0x044F) return kUpper[cp - 0x0430];
  switch (cp) {
    case 0x0401: case 0x0451: return "E";   // Ё
    case 0x0404: case 0x0454: return "YE";  // Є
    case 0x0406: case 0x0456: return "I";   // І
    case 0x0407: case 0x0457: return "YI";  // Ї
    case 0x040E: case 0x045E: return "U";   // Ў
    case 0x0490: case 0x0491: return "G";   // Ґ
    default: return {};
  }
}

std::string AsciiTransliteration(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const char32_t cp = NextCodePoint(utf8, i);
    if (cp < 0x80) {
      out += static_cast<char>(cp);
      continue;
    }
    const std::string_view latin = CyrillicInLatin(cp);
    if (latin.empty()) {
      // The signs have no letter of their own; anything else is unknown.
      const bool sign = cp == 0x042A || cp == 0x042C || cp == 0x044A || cp == 0x044C;
      if (!sign) out += '?';
      continue;
    }
    // Lower case stays lower.
    const bool lower = (cp >= 0x0430 && cp <= 0x044F) || (cp >= 0x0450 && cp <= 0x045F) || cp == 0x0491;
    if (lower) {
      for (char c : latin) out += static_cast<char>(c - 'A' + 'a');
      continue;
    }
    // An upper-case letter before a lower-case one is spelt as in a name
    // ("Zh"), else all in capitals ("ZH").
    std::size_t j = i;
    // Looks one character ahead without moving i; at the end of the text next is 0, which is not
    // lower case, so a final capital letter is spelt all in capitals.
    const char32_t next = j < utf8.size() ? NextCodePoint(utf8, j) : 0;
    const bool nextLower = (next >= 0x0430 && next <= 0x045F) || next == 0x0491 || (next >= 'a' && next <= 'z');
    out += latin[0];
    for (std::size_t k = 1; k < latin.size(); ++k)
      out += nextLower ? static_cast<char>(latin[k] - 'A' + 'a') : latin[k];
  }
  return out;
}

}  // namespace quorva
