#pragma once
// The main window's commands on the log as a whole: deleting, restoring and
// editing the last contact, finding contacts by a callsign mask and clearing
// the log. Each change reaches the log file first; memory follows only when
// the file took it, and the totals are rebuilt from the log afterwards.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "desk/log_views.h"

namespace quorva {

class TNewQSOWin;
class TPrevQSOWin;

class LogCommands {
 public:
  // The windows may be null (not built); the rest must outlive this object.
  // deleted holds the contacts deleted here, the last one last.
  LogCommands(TQSODataArr& deleted, LogWindowsContext& ctx, QSOListView& list, TPrevQSOWin* prev, TNewQSOWin* entry);

  // Empties the log in memory and everything that shows it; the file is the caller's.
  void ClearQSOList();
  // "Clear log": after the operator's Yes the log file is written empty (the
  // previous one kept as ".old"), then the log in memory follows. True when cleared.
  bool ClearLog();
  // "Delete last QSO": true when the last contact was removed; it can be restored.
  bool DeleteLastQSO();
  // "Restore last QSO": the contact deleted last goes back into the log; true when it did.
  bool RestoreLastQSO();
  // "Edit last QSO": the last contact leaves the log and its values go back
  // into the one entry window it is edited in (twoRadio: the two-radio
  // window); true when it was removed. It can be restored until a contact is
  // saved.
  bool EditLastQSO(bool twoRadio = false);
  // "Find qso": asks for a callsign mask and lists the matching contacts.
  // True when the operator gave a mask.
  bool FindQSO();
  // "Export to adif": the whole log into the chosen file; true when written.
  bool ExportToAdif();
  // "Run/S&P" and "Hour rate": the report goes to ShowReport (nothing for the
  // hour rate of an empty log or without a contest).
  void RunSPReport();
  void HourRateReport();
  // Shows a text report modally, line by line.
  std::function<void(std::vector<std::string> lines)> ShowReport;
  // The ADIF file the operator chooses; nothing on Cancel. Tests put their own here.
  std::function<std::optional<std::string>()> ChooseAdifFile;
  // The two-radio entry window: the exchange to send next, and the contact
  // taken out of the log by "Edit last QSO" to be edited there.
  std::function<void()> TwoRadioNextSentExchange;
  std::function<void(const TQSOData& q)> TwoRadioEditRecord;

 private:
  // The exchange to send next goes into the entry window.
  void NextSentExchange();

  TQSODataArr& deleted_;
  LogWindowsContext& ctx_;
  QSOListView& list_;
  TPrevQSOWin* prev_;
  TNewQSOWin* entry_;
};

}  // namespace quorva
