/*
 * Pads text to column widths counted in code points and formats integers, exact hundredths and
 * dates for the text reports; the padding helpers only add spaces.
 */
#include "reports/report_format.h"

#include "engine/codepoints.h"
#include "engine/numbers.h"
#include "engine/text_utils.h"

namespace quorva::report {

std::string R(std::string_view s, std::size_t width) {
  // Code points, so a five-letter Cyrillic name fills five places though it takes ten UTF-8 bytes.
  std::size_t n = CpLength(s);
  std::string out;
  if (n < width) out.assign(width - n, ' ');
  out += s;
  return out;
}

std::string L(std::string_view s, std::size_t width) {
  std::string out(s);
  std::size_t n = CpLength(s);
  if (n < width) out.append(width - n, ' ');
  return out;
}

std::string R(long long v, std::size_t width) { return R(IntToStr(v), width); }
std::string L(long long v, std::size_t width) { return L(IntToStr(v), width); }

std::string ZeroPadded(long long v, std::size_t digits, std::size_t width) {
  // The magnitude is taken in unsigned arithmetic, so the most negative value does not overflow;
  // ZeroPadded(-5, 3, 6) gives "  -005".
  unsigned long long a = v < 0 ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
  std::string d = std::to_string(a);
  if (d.size() < digits) d.insert(0, digits - d.size(), '0');
  if (v < 0) d.insert(d.begin(), '-');
  return R(d, width);
}

std::string Hundredths(long long v) {
  unsigned long long a = v < 0 ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
  std::string out;
  if (v < 0) out += '-';
  // Integer division keeps it exact: -1234 gives "-12.34" and 5 gives "0.05".
  out += std::to_string(a / 100);
  out += '.';
  out += static_cast<char>('0' + a % 100 / 10);
  out += static_cast<char>('0' + a % 10);
  return out;
}

std::string EmptyWhenZero(long long v) { return v == 0 ? std::string() : IntToStr(v); }

std::string DateMDY(TDateTime d) {
  DateTimeParts p = DecodeDateTime(d);
  return AddChar('0', IntToStr(p.Month), 2) + "-" + AddChar('0', IntToStr(p.Day), 2) + "-" +
         AddChar('0', IntToStr(p.Year), 4);
}

std::string DateYMD(TDateTime d) {
  DateTimeParts p = DecodeDateTime(d);
  return AddChar('0', IntToStr(p.Year), 4) + "-" + AddChar('0', IntToStr(p.Month), 2) + "-" +
         AddChar('0', IntToStr(p.Day), 2);
}

}  // namespace quorva::report
