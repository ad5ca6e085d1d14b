#pragma once
// Saving a text report: the OEM code page (CP866) that DOS-era log checkers
// read, lines ended by CR LF.
#include <string>
#include <string_view>
#include <vector>

namespace quorva {

struct ReportSaveResult {
  bool ok = false;
  bool lossy = false;   // some character had no CP866 form and was written "?"
  std::string message;  // for the operator: the failure, or the lossy warning
};

// Writes the report's lines (an item holding line breaks gives several lines)
// to path. The text itself is not changed: the conversion works on a copy.
ReportSaveResult SaveReport(const std::string& path, const std::vector<std::string>& lines);
// The report file's bytes as SaveReport writes them.
std::string EncodeReport(const std::vector<std::string>& lines, bool* lossy = nullptr);

// The file name proposed for a report: the station's callsign made safe as a
// single name inside the chosen folder ("/" and "\" become "-"); empty when
// the callsign gives no usable name.
std::string DefaultReportFileName(std::string_view callsign);

}  // namespace quorva
