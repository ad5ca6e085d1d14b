/*
 * Splits portable calls, finds digit positions, and derives the WPX prefix and a federal district
 * number from the characters of a call. Positions and lengths count UTF-8 code points through
 * NextCodePoint, CpLength and CpCopy, not bytes. WPXPrefix builds on SplitPortableCall and
 * LastDigitPos.
 */
#include "engine/callsign.h"

#include <vector>

#include "engine/codepoints.h"

namespace quorva {
namespace {

std::u32string Chars(std::string_view s) {
  std::u32string out;
  for (std::size_t i = 0; i < s.size();) out.push_back(NextCodePoint(s, i));
  return out;
}

bool IsDigit(char32_t c) { return c >= U'0' && c <= U'9'; }

bool OneOf(char32_t c, std::u32string_view set) { return set.find(c) != std::u32string_view::npos; }

}  // namespace

int SplitPortableCall(std::string_view call, std::string& mainCall, std::string& other) {
  mainCall = std::string(call);
  other.clear();
  std::size_t slash = call.find('/');
  if (slash == std::string_view::npos) return 0;
  std::string_view before = call.substr(0, slash);
  std::string_view after = call.substr(slash + 1);
  // Only the first slash splits the call. The longer side is the call, and a tie keeps the part
  // before the slash. DL/K1ABC gives 2 with other DL, K1ABC/P gives 1, and K1ABC/ gives 1 with
  // other empty.
  if (CpLength(before) < CpLength(after)) {
    mainCall = std::string(after);
    other = std::string(before);
    return 2;
  }
  mainCall = std::string(before);
  other = std::string(after);
  return 1;
}

int LastDigitPos(std::string_view s) {
  int pos = 0, i = 0;
  for (std::size_t at = 0; at < s.size();) {
    ++i;
    if (IsDigit(NextCodePoint(s, at))) pos = i;
  }
  return pos;
}

std::string WPXPrefix(std::string_view call) {
  std::string mainCall, other;
  std::string w;
  switch (SplitPortableCall(call, mainCall, other)) {
    case 0:
      w = mainCall;
      break;
    case 2:
      // A bare "/" in front names no prefix: the call itself counts.
      if (other.empty())
        w = mainCall;
      else
        w = CpLength(other) > 2 ? other : other + "0";
      break;
    default:
      if (other == "M" || other == "MM" || other == "A" || other == "AM" || other == "P" || other == "QRP" ||
          other == "LGH" || other.empty()) {
        // A trailing "/" (still being typed) changes nothing either.
        w = mainCall;
      } else if (other.size() == 1 && IsDigit(static_cast<unsigned char>(other[0]))) {
        // A lone digit replaces the call's last digit and everything after it. In K1ABC/3 the last
        // digit is at position 2, so w is K plus 3, that is K3.
        int d = LastDigitPos(mainCall);
        w = (d == 0 ? std::string() : CpCopy(mainCall, 1, d - 1)) + other;
      } else if (CpLength(other) > 2) {
        w = other;
      } else {
        w = other + "0";
      }
      break;
  }
  // The prefix ends at the last digit: K1ABC becomes K1 and DL0 stays DL0. A call with no digit
  // gets 0 appended, so RAEM becomes RAEM0. When the only digit is the first character, nothing is
  // cut.
  if (w.empty()) return w;
  int p = LastDigitPos(w);
  if (p > 1) w = CpCopy(w, 1, p);
  return LastDigitPos(w) > 0 ? w : w + "0";
}

uint8_t FederalDistrictOfCall(std::string_view call) {
  std::u32string s = Chars(call);
  uint8_t result = kNoFederalDistrict;
  // Each character is read together with the one after it, so a digit in last place decides
  // nothing. The first deciding digit returns at once, while 4 only sets a provisional result; for
  // example, RA3AA returns 6 at the 3.
  for (std::size_t i = 0; i + 1 < s.size(); ++i) {
    char32_t c = s[i + 1];
    switch (s[i]) {
      case U'0':
        return OneOf(c, U"CDFIJKLQXZ") ? 1 : OneOf(c, U"ABHOSUWY") ? 4 : kNoFederalDistrict;
      case U'1':
        return 3;
      case U'2':
        return OneOf(c, U"FK") ? 3 : 6;
      case U'3':
      case U'5':
        return c == U'T' ? 2 : 6;
      case U'4':
        // Decides only for now: a later digit may still decide.
        result = OneOf(c, U"AB") ? 7 : 2;
        break;
      case U'6':
        return OneOf(c, U"EHJPQWX") ? 8 : 7;
      case U'8':
      case U'9':
        if (OneOf(c, U"FGSTW")) return 2;
        if (c == U'X') return 3;
        if (OneOf(c, U"HIMOPUYZ")) return 4;
        if (OneOf(c, U"ABCDJKLQ")) return 5;
        return kNoFederalDistrict;
      default:  // 7 and the letters decide nothing
        break;
    }
  }
  return result;
}

}  // namespace quorva
