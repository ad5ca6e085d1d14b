/*
 * Checks whether the log file on disk changed and, if so, builds one message from the change, the
 * record count and any ifDeclined note, asks the operator, and writes the whole log in memory back
 * under the log's name; the returned value names the outcome.
 */
#include "desk/log_write_back.h"

#include "engine/file_util.h"
#include "engine/log_file.h"
#include "engine/translate.h"

namespace quorva {

WriteBackOffer OfferLogWriteBack(OperatorMessages& messages, const std::string& logFileName, const TQSODataArr& log,
                                 const std::string& ifDeclined) {
  const LogFileChange change = CheckLogFile(logFileName);
  if (change == LogFileChange::None) return WriteBackOffer::Unchanged;
  std::string text = LogFileChangeText(logFileName, change, log.size()) + "\n" +
                     Translate("Nothing more is written to it: what is logged is kept in memory only.") + "\n\n" +
                     Translate("Write the whole log in memory to a new file under the log's name?");
  // A deleted file leaves nothing to keep, so the ".old" line is added only for other changes.
  if (change != LogFileChange::Deleted)
    text += "\n" + Translate("The file there now is kept as") + " \"" + ChangeFileExt(logFileName, ".old") + "\".";
  if (!ifDeclined.empty()) text += "\n" + ifDeclined;
  if (!messages.Confirm(text)) return WriteBackOffer::Declined;
  // A failed write is reported here, so callers need not tell the operator again.
  if (const LogIoResult r = WriteLogBack(logFileName, log); !r) {
    messages.Error(Translate("The log could not be written:") + " " + r.error);
    return WriteBackOffer::Failed;
  }
  return WriteBackOffer::Written;
}

}  // namespace quorva
