#include "engine/adif.h"

#include <cerrno>
#include <cstring>

#include "engine/codepage.h"
#include "engine/codepoints.h"
#include "engine/file_util.h"
#include "engine/numbers.h"

namespace quorva {
namespace {

constexpr const char* kEol = "\r\n";

// Lengths count characters of the file's code page, so the value is encoded first.
void AddField(std::string& out, const char* name, std::string_view utf8) {
  std::string value = Utf8ToCp1251(utf8);
  out += '<';
  out += name;
  out += ':';
  out += IntToStr(static_cast<long long>(value.size()));
  out += '>';
  out += value;
  out += ' ';
}

std::string TwoDigits(int v) {
  std::string s = IntToStr(v);
  return s.size() < 2 ? "0" + s : s;
}

std::string AdifDate(TDateTime d) {
  DateTimeParts p = DecodeDateTime(d);
  std::string y = IntToStr(p.Year);
  while (y.size() < 4) y.insert(y.begin(), '0');
  return y + TwoDigits(p.Month) + TwoDigits(p.Day);
}

// Megahertz in the shortest form of up to 15 significant digits; never an
// exponent, which ADIF numbers do not allow.
std::string AdifMHz(double hz) {
  std::string s = FloatToStr(hz / 1000000.0);
  if (s.find_first_of("eE") == std::string::npos) return s;
  s = FormatFixed(hz / 1000000.0, 15);
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

void AddContact(std::string& out, const TQSOData& q) {
  AddField(out, "QSO_DATE", AdifDate(q.QSODate));
  // Each field below is written only when the ones it follows were.
  [&] {
    std::string time = CpCopy(q.QSOTime, 1, 2) + CpCopy(q.QSOTime, 4, 2);
    if (time.empty()) return;
    AddField(out, "TIME_ON", time);
    if (Trim(q.Call).empty()) return;
    AddField(out, "CALL", q.Call);
    if (q.Freq > 0) AddField(out, "FREQ", AdifMHz(q.Freq));
    std::string band = Trim(q.Band);
    if (band.empty()) return;
    AddField(out, "BAND", band);
    if (Trim(q.Mode).empty()) return;
    AddField(out, "MODE", q.Mode);
    if (!Trim(q.RSTSent).empty()) AddField(out, "RST_SENT", q.RSTSent);
    if (!Trim(q.SentExch).empty()) AddField(out, "STX_STRING", q.SentExch);
    if (!Trim(q.RSTRcvd).empty()) AddField(out, "RST_RCVD", q.RSTRcvd);
    if (!Trim(q.RcvdExch).empty()) AddField(out, "SRX_STRING", q.RcvdExch);
  }();
  out += "<EOR>";
  out += kEol;
}

}  // namespace

std::string BuildADIF(const TQSODataArr& log) {
  std::string out;
  out.reserve(64 + log.size() * 160);
  out += "ADIF file created by Quorva (Dorvik contest module)";
  out += kEol;
  out += "https://quorva.example/";
  out += kEol;
  out += "<EOH>";
  out += kEol;
  for (const TQSOData& q : log)
    if (q.Points != -1) AddContact(out, q);
  return out;
}

LogIoResult ExportADIF(const std::string& fileName, const TQSODataArr& log) {
  if (!WriteFileAtomically(fileName, BuildADIF(log)))
    return LogIoResult{false, "Cannot write the file \"" + fileName + "\": " + std::strerror(errno)};
  return {};
}

}  // namespace quorva
