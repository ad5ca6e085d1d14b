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
class QDateEdit;
class QFrame;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QTableWidget;
class QTimer;
class QToolButton;

namespace quorva {

class TNewQSOWin : public QWidget {
  Q_OBJECT
 public:
  // ini is "quorva.ini": the window's placement and remembered band. Ports
  // left null are absent; the message boxes are modal boxes when none are given.
  TNewQSOWin(EntryEnvironment env, EntryPorts ports, IniFile& ini, EntryRules rules = {}, QWidget* parent = nullptr);
  ~TNewQSOWin() override;

  EntryModel& Model() { return *model_; }
  const EntryState& State() const { return model_->State(); }

  // Operations the main window and the other windows run.
  void FormActivate();
  // The main window's set-up: the exchange to send and the keyer file.
  void SessionSetup();
  void NextSentExchange();
  // The fields take a contact taken out of the log to be corrected.
  void EditRecord(const TQSOData& q);
  // Esc in another window: the keyboard comes back to the call field.
  void TakeFocus();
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
  bool bSaveClick();
  void ClearButtonClick();
  void UpdateFontColors();
  void SpotToCall();
  // The timers, also for tests that do not wait for them.
  void Timer2Timer();
  void MasterDTATimerTimer();
  // Shows the model again (after the main window changed it).
  void Refresh();
  // Stores the placement, the S&P flag and the last band.
  bool StoreSettings();

  // Closing the window raises the main window's toolbar button.
  std::function<void()> OnClosed;
  // A message box of the window has closed: the keyboard comes back to the
  // window (and the field it focuses). Unset, the window activates itself.
  std::function<void()> OnBoxClosed;
  // Backspace in an empty call field, with the option that asks for it:
  // the main window's "Edit last QSO".
  std::function<void()> OnEditLast;
  // A DX line for the cluster connection (Shift+Ctrl+Enter).
  std::function<void(const std::string&)> OnClusterLine;
  // Ctrl+Space and "]": the partial-callsign window comes to the front.
  std::function<void()> OnShowPartialCalls;
  // ";" and ":": the first call of the partial-callsign list; empty when none.
  std::function<std::string()> FirstPartialCall;

  // Automatic CQ: stopped (status panel 2 back to "A-CQ" or empty) and
  // armed with the option's interval.
  void StopAutoCQ();
  void StartAutoCQ();
  // A keyer program transmits: status panel 3 shows "TX".
  void ShowTXState(bool transmitting);
  // Why no CW is keyed (status panel 0); empty once it is again.
  void ShowCwStatus(const QString& text);
  // The CW sender's speed (status panel 1); empty when the keyer programs set it.
  void ShowCwSpeed(const QString& text);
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
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  // The UTC clock beside the date.
  void ShowClock();
  void BoxClosed();
  void BuildControls();
  void LayOut();
  void Connect();
  void RestoreSettings();
  // Runs a model operation and shows its outcome.
  template <typename F>
  void Run(F&& f);
  void ApplyFocus();
  void ShowMultGrid();
  void ShowBandSquares();

  // Key handlers in the order the window sees them; true when consumed.
  bool FormKeyDown(QKeyEvent* e);
  bool FormKeyPress(QKeyEvent* e);
  bool eCallKeyPress(QKeyEvent* e);
  bool eRcvdKeyPress(QKeyEvent* e);
  // Insert in any field: the call goes to the CW buffer and type-ahead starts.
  bool InsertSendsCall();
  void PutToTxBuffer(const QString& text);
  void ConnectSendTimers();

  IniFile& ini_;
  std::unique_ptr<EntryDialogs> boxDialogs_;
  std::unique_ptr<EntryDialogs> guardedDialogs_;
  int modalDepth_ = 0;
  std::unique_ptr<EntryModel> model_;
  bool refreshing_ = false;

  QLineEdit *eCall_, *eRST_S_, *eRST_R_, *eSent_, *eRcvd_, *eNote_, *eTime_, *eFreq_, *eOnFreq_;
  QComboBox *cbMode_, *cbBand_;
  QDateEdit* eDate_;
  QLabel *lblLastCQCaption_, *lblFreqCaption_;  // what the two frequencies are
  QLabel *rcUTC_, *lMessage_, *lblLastCQ_, *lblCountry_, *lblITU_, *lblCQ_, *lblSun_, *lblDistance_, *lblHead_;
  std::array<QLabel*, 4> panels_{};
  QLabel* shNetwork_;
  QLabel* lDamaged_;
  QTableWidget* sgMults_;
  MultGridShown shownMults_;
  QFrame* Shape1_;
  std::array<QFrame*, kBandSquares> shp_{};
  QToolButton* sbCQ_;
  QPushButton *bSave_, *ClearButton_;
  QStatusBar* ElStatusBar1_;
  QTimer *Timer2_, *MasterDTATimer_;
  EntrySendTimers* sendTimers_;
  std::function<KeyerCharBuffer*()> txBuffer_;
};

}  // namespace quorva
