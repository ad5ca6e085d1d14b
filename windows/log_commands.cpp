#include "windows/log_commands.h"

#include <QFileDialog>

#include "contests/contact_commit.h"
#include "contests/rescore.h"
#include "engine/adif.h"
#include "engine/contest.h"
#include "engine/log_edit.h"
#include "engine/log_totals.h"
#include "engine/mult_rules.h"
#include "engine/numbers.h"
#include "engine/translate.h"
#include "reports/operating_stats.h"
#include "windows/new_qso_win.h"
#include "desk/operator_messages.h"
#include "windows/prev_qso_win.h"
#include "desk/team_link.h"
#include "engine/record_upkeep.h"

namespace quorva {

LogCommands::LogCommands(TQSODataArr& deleted, LogWindowsContext& ctx, QSOListView& list, TPrevQSOWin* prev,
                         TNewQSOWin* entry)
    : deleted_(deleted), ctx_(ctx), list_(list), prev_(prev), entry_(entry) {}

void LogCommands::NextSentExchange() {
  if (entry_) entry_->NextSentExchange();
  if (TwoRadioNextSentExchange) TwoRadioNextSentExchange();
}

void LogCommands::ClearQSOList() {
  ScoringState& scoring = ctx_.Contest.Scoring;
  ResetLogTotals(scoring);
  ClearMultBands(scoring);
  // A growing list shows only what the log added to it: with the log that goes too.
  DropLoggedMultEntries(scoring);
  scoring.MultGroups.Clear();
  ctx_.LogQSOs.clear();
  scoring.LogIndex.Rebuild(ctx_.LogQSOs);
  list_.LogReloaded();
  if (const std::optional<ScoringContext> c = ctx_.Scoring()) {
    UpdateQSOStatGrid(*c);
    WriteStatLabels(*c);
  }
  ctx_.Host.TotalsChanged();
  NextSentExchange();
}

bool LogCommands::ClearLog() {
  if (!ctx_.Messages.Confirm(Translate("All contacts will be removed from the log. Are you sure?"))) return false;
  // The file goes first: when it cannot be emptied the log stays whole, in
  // memory and on disk, instead of coming back at the next start. The
  // previous file stays beside it as ".old".
  if (const LogIoResult r = RewriteLogFile(ctx_.LogFileName, {}, true); !r) {
    ctx_.Messages.Error(Translate("The log could not be cleared:") + " " + r.error);
    return false;
  }
  ClearQSOList();
  return true;
}

bool LogCommands::DeleteLastQSO() {
  if (ctx_.LogQSOs.empty()) return false;
  TQSOData last = ctx_.LogQSOs.back();
  if (!list_.DeleteQSOAt(static_cast<int>(ctx_.LogQSOs.size()) - 1)) return false;
  deleted_.push_back(std::move(last));
  return true;
}

bool LogCommands::RestoreLastQSO() {
  if (deleted_.empty()) return false;
  const std::optional<ScoringContext> c = ctx_.Scoring();
  if (!c) return false;
  TQSOData q = deleted_.back();
  // The contact is checked and its multipliers derived anew against the log
  // as it is now, as a rescoring would: a repeat by now earns nothing; a
  // valid contact keeps the points it was stored with unless an earlier
  // check had taken them.
  const bool wasMarked = StripRescoreMarks(q.Note) != q.Note;
  ContactPoints points = ContactPoints::Keep;
  if (!MarkByLogCheck(*c, q)) {
    q.Points = q.ExtraPoints = q.BonusPoints = 0;
  } else if (wasMarked) {
    points = ContactPoints::Score;
  }
  if (const LogIoResult written = CommitContact(*c, q, points, ctx_.Rows); !written) {
    // The contact stays in the deleted list, so the command can be tried again.
    ctx_.Messages.Error(Translate("Error writing QSO to log file!") + "\n" + written.error);
    return false;
  }
  list_.ShowQSO(q, -1);
  if (ctx_.Team.Connected() && !ctx_.Team.NetAddQSO(q))
    ctx_.Messages.Error(Translate("Error writing QSO to server! Check your network settings"));
  c->Scoring.Stat.DifCalls = IntToStr(ShownDistinctCalls(*c));
  ctx_.Host.TotalsChanged();
  deleted_.pop_back();
  NextSentExchange();
  return true;
}

bool LogCommands::EditLastQSO(bool twoRadio) {
  bool removed = false;
  if (!ctx_.LogQSOs.empty()) {
    TQSOData last = ctx_.LogQSOs.back();
    removed = list_.DeleteQSOAt(static_cast<int>(ctx_.LogQSOs.size()) - 1);
    if (removed) {
      // One window only: a copy left in the other, hidden or not, would be
      // logged again from there once that window is worked.
      if (twoRadio && TwoRadioEditRecord)
        TwoRadioEditRecord(last);
      else if (entry_)
        entry_->EditRecord(last);
      // Until the corrected contact is saved it lives only in the entry
      // fields: kept here, an edit given up can be restored. Saving a
      // contact empties this list, so the old form never comes back beside it.
      deleted_.push_back(std::move(last));
    }
  }
  ctx_.Host.FocusEntryWindows();
  return removed;
}

bool LogCommands::FindQSO() {
  if (!prev_) return false;
  const std::optional<std::string> mask = ctx_.Messages.Input(Translate("Find qso"), Translate("Enter callsign mask"));
  if (!mask) return false;
  prev_->ShowMatches(*mask);
  return true;
}

void LogCommands::RunSPReport() {
  if (!ctx_.Contest.CurrentContest || !ShowReport) return;
  ShowReport(quorva::RunSPReport(*ctx_.Contest.CurrentContest, ctx_.LogQSOs));
}

void LogCommands::HourRateReport() {
  if (!ctx_.Contest.CurrentContest || !ShowReport || ctx_.LogQSOs.empty()) return;
  ShowReport(quorva::HourRateReport(*ctx_.Contest.CurrentContest, ctx_.LogQSOs));
}

bool LogCommands::ExportToAdif() {
  std::optional<std::string> chosen;
  if (ChooseAdifFile) {
    chosen = ChooseAdifFile();
  } else {
    QFileDialog dialog(nullptr, QString(), QString(), QStringLiteral("all files (*);;ADIF files (*.adi)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("adi"));
    dialog.selectNameFilter(QStringLiteral("ADIF files (*.adi)"));
    dialog.selectFile(QStringLiteral("contest"));
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
      chosen = dialog.selectedFiles().front().toStdString();
  }
  if (!chosen || chosen->empty()) return false;
  if (const LogIoResult r = ExportADIF(*chosen, ctx_.LogQSOs); !r) {
    ctx_.Messages.Error(r.error);
    return false;
  }
  return true;
}

}  // namespace quorva
