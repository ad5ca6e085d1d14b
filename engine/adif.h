#pragma once
// ADIF export: the log as an ADIF text file for other logging software.
#include <string>

#include "engine/log_file.h"
#include "engine/qso_record.h"

namespace quorva {

// The whole file as bytes: Windows-1251 text with CR LF line ends, three
// header lines, then one line per contact in log order. Contacts deleted by a
// team station (Points -1) are left out: they are not part of the log we submit.
std::string BuildADIF(const TQSODataArr& log);

// Writes BuildADIF to fileName, replacing a file of that name.
LogIoResult ExportADIF(const std::string& fileName, const TQSODataArr& log);

}  // namespace quorva
