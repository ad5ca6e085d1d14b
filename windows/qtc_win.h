#pragma once
// The QTC window of the WAE contests: one QTC group at a time, sent (the
// contacts picked from the log, keyed phrase by phrase or, in RTTY, at once)
// or received (typed as the partner keys them), then appended to the log's QTC file;
// sent contacts are marked in the log. It also holds the QTC list and the
// per-partner counters that the file gives.
#include <QDateEdit>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "contests/contest_state.h"
#include "engine/ini_file.h"
#include "engine/qtc_traffic.h"
#include "desk/operator_messages.h"
#include "windows/qtc_keyer.h"
#include "windows/qtc_mode_win.h"
#include "desk/team_link.h"

namespace quorva {

struct QtcWinContext {
  ContestSession& Contest;
  TQSODataArr& LogQSOs;
  const std::string& LogFileName;
  TeamLink& Team;
  OperatorMessages& Messages;
  QtcKeyer& Keyer;
  IniFile& QuorvaIni;  // the window's place
};

class TQTCWin : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kRows = 10;
  enum Column { kTimeCol = 0, kCallCol = 1, kExchCol = 2 };

  explicit TQTCWin(QtcWinContext ctx, QWidget* parent = nullptr);
  ~TQTCWin() override;

  // What the window asks of the rest of the program; unset ones give nothing.
  std::function<bool()> PostContest;            // the main window's "Post-contest mode"
  std::function<std::string()> EntryBand;       // band text of the single-radio entry window
  std::function<std::optional<double>()> RigFreqHz;  // the first rig's frequency while rig control is on
  std::function<void()> OpenCWTerminal;
  std::function<void(const TQSOData&, int)> ShowQSO;  // a logged contact changed in place
  std::function<void()> TotalsChanged;                // TotalPoints changed
  // The "QTC mode" question of RTTY; by default the window's own dialog.
  std::function<TQTCModeWin::Choice()> AskMode;

  // QTCs go both ways (RTTY) or one way.
  void SetRTTYMode(bool on) { rttyMode_ = on; }
  bool RTTYMode() const { return rttyMode_; }
  // Rebuilds the QTC list and counters from the file and puts one point per
  // QTC line into TotalPoints (once: a reload replaces the points of the load before).
  void LoadQTC(bool OwnContinentIsEU);
  // The QTC points become the lines a Cabrillo log of the traffic loaded and
  // the log as it is now carries (a team station may have deleted a contact
  // passed in a QTC since).
  void RecountQTCPoints();
  void SetQTCForCall(const std::string& call, int32_t n) { quorva::SetQTCForCall(traffic_.QTCCounts, call, n); }
  int32_t GetQTCForCall(const std::string& call) const { return quorva::GetQTCForCall(traffic_.QTCCounts, call); }
  const QTCTraffic& Traffic() const { return traffic_; }
  const TQTCList& QTCList() const { return traffic_.QTCList; }
  // The log's own QTC file, beside the log.
  std::string QTCFileName() const;
  // A log without a QTC file of its own may take over the one file that
  // earlier versions kept for every log, when the operator says so.
  void OfferSharedFile();

  // Opens the window for a partner; refusals are told to the operator. The
  // dialog's result, or -1 when it was not shown.
  int Run(const std::string& Call);
  // Stores the group; false when nothing was stored.
  bool bSaveClick();

  bool Sending() const { return sending_; }
  int32_t QTCCount() const { return qtcCount_; }
  int32_t ExpectedCount() const { return expectedCount_; }
  const std::vector<std::size_t>& QSOIndexes() const { return qsoIndexes_; }
  int32_t LastQTCNumber() const { return traffic_.LastQTCNumber; }
  TQTCModeWin& ModeWin() { return *modeWin_; }
  // The receive grid's cell editor at row (1-based) and column.
  QLineEdit* RCell(int row, int col) const { return rCells_[static_cast<std::size_t>((row - 1) * 3 + col)]; }

  QLineEdit* eCall;
  QLineEdit* eNumber;
  QLineEdit* eFreq;
  QDateEdit* eDate;
  QLineEdit* eTime;
  QLabel* rcUTC;
  QWidget* QTCSPanel;
  QTableWidget* QTCSgrid;
  QPushButton *bNumber, *bQTC, *bQTCTime, *bQTCCall, *bExch, *bTU;
  QWidget* QTCRPanel;
  QTableWidget* QTCRGrid;
  QPushButton *bCFM, *bQTCAgn, *bTimeAgn, *bCallAgn, *bExchAgn, *bTU1;
  QPushButton* bRTTYQTC;
  QPushButton* bSave;
  QPushButton* bCancel;
  QPushButton* bHelp;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void BuildControls();
  void FormActivate();
  void ShowUtc();
  bool FormKey(QKeyEvent* e);
  bool FieldEnter(QObject* watched);
  bool ReceiveCellKey(int index, QKeyEvent* e);
  void ClearGrids();
  bool IsPost() const { return PostContest && PostContest(); }
  bool ReceivePanelShown() const { return !QTCRPanel->isHidden(); }
  std::string Partner() const;
  std::string SendCell(int row, int col) const;  // row 1-based
  int SendRow() const;                           // selected row, 1-based
  void SelectSendRow(int row);
  void EditReceiveCell(int row, int col);
  void Key(const std::string& phrase);
  void NumberEnter();
  void FreqEnter();
  void SendGridEnter();
  void ReceiveMoveOn(int row, int col);
  // The time of a received line after the first: the digits typed take the
  // hour (and tens of minutes) from the line above.
  void CompleteReceiveTime(int row);

  // The phrase buttons.
  void bNumberClick();
  void bQTCClick();
  void bRowPartClick(int col);
  void bRTTYQTCClick();

  QtcWinContext ctx_;
  std::unique_ptr<TQTCModeWin> modeWin_;
  std::array<QLineEdit*, kRows * 3> rCells_{};
  QTimer utcTimer_;
  QTCTraffic traffic_;
  bool ownEU_ = false;
  bool rttyMode_ = false;
  bool sendChosen_ = false;
  bool sending_ = false;
  int32_t qtcCount_ = 0;
  int32_t expectedCount_ = 10;
  std::vector<std::size_t> qsoIndexes_;
  int rRow_ = 1, rCol_ = kTimeCol;  // the receive cell being edited
};

}  // namespace quorva
