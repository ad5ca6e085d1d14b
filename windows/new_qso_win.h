#pragma once
// "New QSO": the single-radio entry window. The operator types the call, sees
// its country, the log check and the multipliers it would bring, types the
// exchange and saves. The window shows the entry model and passes keys and
// edits to it; it previews every key before the focused field does.
#include <QWidget>
#include <array>
#include <functional>
#include <memory>

#include "engine/ini_file.h"
#include "windows/entry_send_timers.h"
#include "windows/entry_widgets.h"
#include "desk/new_qso_model.h"

class QComboBox;
class QFrame;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QTableWidget;
class QTimer;
class QToolButton;

namespace quorva {

class TNewQSOWin : public EntryWindowOn<EntryModel> {
  Q_OBJECT
 public:
  // ini is "quorva.ini": the window's placement and remembered band. Ports
  // left null are absent; the message boxes are modal boxes when none are given.
  TNewQSOWin(EntryEnvironment env, EntryPorts ports, IniFile& ini, EntryRules rules = {}, QWidget* parent = nullptr);
  ~TNewQSOWin() override;

  // Operations the main window and the other windows run.
  void FormActivate() override;
  // The main window's set-up: the exchange to send and the keyer file.
  void SessionSetup();
  void NextSentExchange();
  // A serial from the team server, where the contest takes it.
  void TakeServerSerial(const std::string& serial);
  // The fields take a contact taken out of the log to be corrected.
  void EditRecord(const TQSOData& q);
  // The statistics window's extra counter in the multiplier grid's corner cell.
  void ShowExtCounter(const QString& text, bool alarm);
  // The contacts received or loaded with points no contest gives (scored
  // again), as a line in the status bar; nothing while there are none.
  void ShowDamagedPoints(int32_t count);
  void PollRig();
  void eCallChange(const QString& text);
  void eCallExit();
  void cbModeChange(int index, bool withSender = true);
  void cbBandChange(int index);
  void sbCQClick();
  void UpdateFontColors() override;
  void SpotToCall();
  // The timer of the partial-call list, also for tests that do not wait for it.
  void MasterDTATimerTimer();
  void Refresh() override;
  // Stores the placement, the S&P flag and the last band.
  bool StoreSettings() override;

  // A DX line for the cluster connection (Shift+Ctrl+Enter).
  std::function<void(const std::string&)> OnClusterLine;
  // Ctrl+Space and "]": the partial-callsign window comes to the front.
  std::function<void()> OnShowPartialCalls;
  // ";" and ":": the first call of the partial-callsign list; empty when none.
  std::function<std::string()> FirstPartialCall;

  // Automatic CQ: stopped (status panel 2 back to "A-CQ" or empty) and
  // armed with the option's interval.
  void StopAutoCQ() override;
  void StartAutoCQ() override;
  // A keyer program transmits: status panel 3 shows "TX".
  void ShowTXState(bool transmitting);
  EntrySendTimers& SendTimers() { return *sendTimers_; }

  // The widgets by their names, for the main window and tests.
  QLineEdit* eCall() const { return eCall_; }
  QLineEdit* eRcvd() const { return eRcvd_; }
  QLineEdit* eSent() const { return eSent_; }
  QLineEdit* eTime() const { return eTime_; }
  QComboBox* cbBand() const { return cbBand_; }
  QComboBox* cbMode() const { return cbMode_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildControls() override;
  void LayOut() override;
  void Connect() override;
  void RestoreSettings() override;
  void ApplyFocus() override;
  QLineEdit* CurrentCall() const override { return eCall_; }
  void ClusterKey() override;
  void SpotKey() override;
  void PartialCallsKey() override;
  void FirstPartialCallKey() override;
  void EscapeKey() override;
  bool OwnCharKey(const QString& t) override;
  void ShowMultGrid();
  void ShowBandSquares();

  // Key handlers in the order the window sees them; true when consumed.
  bool FormKeyDown(QKeyEvent* e);
  bool eCallKeyPress(QKeyEvent* e);
  bool eRcvdKeyPress(QKeyEvent* e);
  // Insert in any field: the call goes to the CW buffer and type-ahead starts.
  bool InsertSendsCall();
  void PutToTxBuffer(const QString& text);
  void ConnectSendTimers();

  QLineEdit *eCall_, *eRST_S_, *eRST_R_, *eSent_, *eRcvd_, *eNote_, *eFreq_, *eOnFreq_;
  QComboBox *cbMode_, *cbBand_;
  QLabel *lblLastCQCaption_, *lblFreqCaption_;  // what the two frequencies are
  QLabel *lblLastCQ_, *lblCountry_, *lblITU_, *lblCQ_, *lblSun_, *lblDistance_, *lblHead_;
  QLabel* lDamaged_;
  QTableWidget* sgMults_;
  MultGridShown shownMults_;
  QFrame* Shape1_;
  std::array<QFrame*, kBandSquares> shp_{};
  QToolButton* sbCQ_;
  QTimer* MasterDTATimer_;
  EntrySendTimers* sendTimers_;
  std::function<KeyerCharBuffer*()> txBuffer_;
};

}  // namespace quorva
