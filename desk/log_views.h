#pragma once
// How the rest of the program reaches the log grid and the previous-contact
// window, and what those two windows need from it. The entry windows, the
// network handlers and the main window hold the two views; the main window
// is the host.
#include <optional>
#include <string>
#include <vector>

#include "contests/contest_state.h"
#include "engine/band_plan.h"
#include "engine/ini_file.h"
#include "engine/mult_rules.h"
#include "engine/options.h"
#include "engine/qso_record.h"
#include "engine/scoring_context.h"

namespace quorva {

class OperatorMessages;
class TeamLink;

// The log grid ("Contest QSO list").
class QSOListView {
 public:
  virtual ~QSOListView() = default;
  // Shows record Row of LogQSOs after it changed in place, or with Row -1
  // the records appended to LogQSOs since the last call; the row becomes the
  // selected one. The grid reads the log itself, so call it once the record
  // is in LogQSOs (after AddQSO); called before, the row appears when the
  // event loop next runs, and not at all if the commit failed.
  virtual void ShowQSO(const TQSOData& QSO, int Row) = 0;
  // Shows records Rows of LogQSOs after they changed in place, the last one
  // selected: a batch of changes at the cost of one selection.
  virtual void ShowChangedRows(const std::vector<int>& Rows) {
    for (int row : Rows) ShowQSO(TQSOData{}, row);
  }
  // The whole log was replaced (loaded, cleared, rescored): shows it afresh.
  virtual void LogReloaded() = 0;
  // Opens the contact editor on the first record with QSO's QSOId; true when
  // the contact was saved.
  virtual bool EditQSORecord(const TQSOData& QSO) = 0;
  // Deletes record Index after the operator's confirmation and the team
  // checks; true when it was removed.
  virtual bool DeleteQSOAt(int Index) = 0;
};

// The previous-contact window.
class PrevQSOView {
 public:
  virtual ~PrevQSOView() = default;
  // Lists the earlier contacts with exactly this call and puts them into
  // PrevQSOs; costs a look-up in the log's call index, not a scan.
  virtual void ShowPrevious(const std::string& Call) = 0;
  // Empties the listing (PrevQSOs stays as it is).
  virtual void ClearList() = 0;
};

// What the log windows ask of the windows around them. Every call does
// nothing by default, so a host overrides only what exists.
class LogWindowsHost {
 public:
  virtual ~LogWindowsHost() = default;
  // Ctrl+Down and Ctrl+Up in the log windows.
  virtual void BandDown() {}
  virtual void BandUp() {}
  // Esc: the visible entry windows take the focus.
  virtual void FocusEntryWindows() {}
  // The window was closed: its toolbar button goes up.
  virtual void LogWindowClosed() {}
  virtual void PrevWindowClosed() {}
  // The totals were rebuilt from the log (statistics and multipliers windows).
  virtual void TotalsChanged() {}
  // A contact was deleted: the entry window takes the next exchange to send.
  virtual void NextSentExchange() {}
  // The mode the entry window shows (the previous-contact matrix of a
  // single-mode contest has only this mode).
  virtual std::string EntryMode() const { return {}; }
};

// What the log windows work on: the program's state, owned elsewhere and
// outliving the windows.
struct LogWindowsContext {
  ContestSession& Contest;
  TQSODataArr& LogQSOs;
  TQSODataArr& PrevQSOs;
  std::string& LogFileName;
  const BandPlanState& BandPlan;
  IniFile& QuorvaIni;  // window placement and column widths
  OperatorMessages& Messages;
  TeamLink& Team;
  LogWindowsHost& Host;
  // Where the multiplier derivation of a totals rebuild takes its rows from.
  MultRowFinder Rows = FindMultRow;

  // The scoring state, only while a contest is selected.
  std::optional<ScoringContext> Scoring() const {
    if (!Contest.CurrentContest) return std::nullopt;
    return ScoringContext{*Contest.CurrentContest, Contest.Scoring,     LogQSOs,  Contest.Countries,
                          Contest.AltCountries,    Contest.DomesticList, Contest.StationCFG, PrevQSOs,
                          LogFileName};
  }
};

}  // namespace quorva
