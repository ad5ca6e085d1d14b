#include "desk/log_write_back.h"

#include "engine/file_util.h"
#include "engine/log_file.h"
#include "engine/translate.h"

namespace quorva {

bool OfferLogWriteBack(OperatorMessages& messages, const std::string& logFileName, const TQSODataArr& log) {
  const LogFileChange change = CheckLogFile(logFileName);
  if (change == LogFileChange::None) return false;
  std::string text = LogFileChangeText(logFileName, change, log.size()) + "\n" +
                     Translate("Nothing more is written to it: what is logged is kept in memory only.") + "\n\n" +
                     Translate("Write the whole log in memory to a new file under the log's name?");
  if (change != LogFileChange::Deleted)
    text += "\n" + Translate("The file there now is kept as") + " \"" + ChangeFileExt(logFileName, ".old") + "\".";
  if (!messages.Confirm(text)) return false;
  if (const LogIoResult r = WriteLogBack(logFileName, log); !r) {
    messages.Error(Translate("The log could not be written:") + " " + r.error);
    return false;
  }
  return true;
}

}  // namespace quorva
