/*
 * Turns report lines into CP866 bytes with CR LF endings and writes them in one atomic file write,
 * telling the operator of a failure or of lost characters. It also derives a report file name from
 * a callsign.
 */
#include "reports/report_save.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "engine/codepage.h"
#include "engine/file_util.h"

namespace quorva {

std::string EncodeReport(const std::vector<std::string>& lines, bool* lossy) {
  std::string out;
  std::size_t size = 0;
  // Two extra bytes per line for CR LF; converted lines can change length, so this is only a
  // reservation.
  for (const std::string& l : lines) size += l.size() + 2;
  out.reserve(size);
  bool anyLossy = false;
  for (const std::string& item : lines) {
    // Most lines are plain ASCII without a break: the same bytes in CP866.
    if (std::all_of(item.begin(), item.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x80 && c != '\r' && c != '\n'; })) {
      out += item;
      out += "\r\n";
      continue;
    }
    bool l = false;
    std::string bytes = Utf8ToCp866(item, &l);
    anyLossy |= l;
    // Any line break inside an item ends a line of the file.
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      char c = bytes[i];
      // CR LF, a lone CR and a lone LF each become one CR LF: "a\r\nb" gives "a\r\nb\r\n", and an
      // item ending in a break adds an empty line.
      if (c == '\r' || c == '\n') {
        out += "\r\n";
        if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
      } else {
        out += c;
      }
    }
    out += "\r\n";
  }
  if (lossy) *lossy = anyLossy;
  return out;
}

ReportSaveResult SaveReport(const std::string& path, const std::vector<std::string>& lines) {
  ReportSaveResult r;
  std::string bytes = EncodeReport(lines, &r.lossy);
  if (!WriteFileAtomically(path, bytes)) {
    r.message = "Cannot write the file \"" + path + "\": " + std::strerror(errno);
    return r;
  }
  r.ok = true;
  // A lossy save still counts as success; the message only warns.
  if (r.lossy)
    r.message = "Some characters of the report have no form in the OEM code page (866); they were saved as \"?\".";
  return r;
}

std::string DefaultReportFileName(std::string_view callsign) {
  std::string name;
  // Control characters below 0x20 are dropped and bytes of 0x80 and above kept, so "X1/P" gives
  // "X1-P".
  for (char c : callsign) {
    if (c == '/' || c == '\\')
      name += '-';
    else if (static_cast<unsigned char>(c) >= 0x20)
      name += c;
  }
  if (name.find_first_not_of('.') == std::string::npos) return {};  // "", "." and ".." name no file
  return name;
}

}  // namespace quorva
