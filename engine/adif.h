#pragma once
// ADIF export: the log as an ADIF text file for other logging software.
#include <optional>
#include <string>
#include <string_view>

#include "engine/log_file.h"
#include "engine/qso_record.h"

namespace quorva {

// The ADIF 3 band of a band text ("20m", the contests' "2" or "432", ...),
// else of the frequency in Hz; empty when neither names one.
std::string AdifBand(std::string_view band, double hz);

// The ADIF 3 mode, and submode where ADIF files it under a mode (BPSK
// becomes PSK with BPSK31); none for a mode ADIF has no name for.
struct AdifMode {
  std::string Mode, Submode;
  bool operator==(const AdifMode&) const = default;
};
std::optional<AdifMode> AdifModeOf(std::string_view mode);

// The whole file as bytes, CR LF line ends, every field in ASCII (Cyrillic
// spelt in Latin letters): three header lines (a title, the ADIF version and
// program, "<EOH>"), then one line per contact in log order with its date,
// time, call, frequency, band, mode and the reports and exchanges; the
// program's own note stays in the log. Contacts deleted by a team station
// (Points -1) are left out: they are not part of the log we submit.
std::string BuildADIF(const TQSODataArr& log);

// Writes BuildADIF to fileName, replacing a file of that name.
LogIoResult ExportADIF(const std::string& fileName, const TQSODataArr& log);

}  // namespace quorva
