#pragma once
// "New QSO" for two radios: the left radio (rig 1) and the right radio
// (rig 2) side by side, each with its call, exchanges, band, mode,
// multiplier grid and RUN/S&P button. The window shows the two-radio model
// and passes keys and edits to it; it previews every key before the focused
// field does.
#include <QWidget>
#include <array>
#include <functional>
#include <memory>

#include "engine/ini_file.h"
#include "desk/new_qso_2r_model.h"
#include "windows/entry_widgets.h"

class QComboBox;
class QFrame;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QTableWidget;
class QTimer;
class QToolButton;

namespace quorva {

class TNewQSO2RWin : public EntryWindowOn<TwoRadioModel> {
  Q_OBJECT
 public:
  // ini is "quorva.ini": placement and the radios' RUN/S&P tags.
  TNewQSO2RWin(EntryEnvironment env, TwoRadioPorts ports, IniFile& ini, EntryRules rules = {},
               QWidget* parent = nullptr);
  ~TNewQSO2RWin() override;

  // Operations of the main window and the other windows.
  void FormActivate() override;
  void ContestChanged();
  void NextSentExchange();
  // A serial from the team server, where the contest takes it.
  void TakeServerSerial(const std::string& serial);
  void EditRecord(const TQSOData& q);
  void PollRigs();
  void ChangeRXFocus();
  void SwitchTXRadio();
  void ShowRadioMults(int n);
  void CheckRadioDupe(int n);
  // A call put into radio n's field from outside (cluster, partial calls).
  void SetRadioCall(int n, const QString& call);
  void sbCQClick(int radio);
  void UpdateFontColors() override;
  // The CW keyboard program's command: 110 ends a CQ sent with Enter.
  void CwKeyboardCommand(int32_t command);
  // What the main window's macro keys do to this window in SO2R mode.
  void StopAutoCQ() override;
  void MakeCurrentRadioTransmit();
  void StartAutoCQ() override;
  bool CurrentRadioInRun() const;
  // The timers, also for tests that do not wait for them.
  void Timer1Timer();
  void CQTimerTimer();
  void CQClockTick();
  void AutoCallTerminateTimerTimer();
  void Refresh() override;
  // The main window's band stepping: the current radio's band.
  void StepBand(bool up);
  // Stores the placement and both radios' RUN/S&P tags.
  bool StoreSettings() override;

  // Ctrl+Up and Ctrl+Down: the main window's band stepping.
  std::function<void(bool up)> OnBandStep;
  // Ctrl+Space and "]": the partial-callsign window to the front.
  std::function<void()> OnPartialCallsFront;
  // ";" and ":": the first call of the partial-callsign window.
  std::function<std::string()> PartialFirstCall;

  QLineEdit* eCall(int n) const { return Radio(n).eCall; }
  QLineEdit* eSent(int n) const { return Radio(n).eSent; }
  QLineEdit* eRcvd(int n) const { return Radio(n).eRcvd; }
  QComboBox* cbBand(int n) const { return Radio(n).cbBand; }
  QComboBox* cbMode(int n) const { return Radio(n).cbMode; }
  QGroupBox* gb(int n) const { return Radio(n).gb; }
  QToolButton* sbCQ(int n) const { return Radio(n).sbCQ; }
  QTableWidget* sgMults(int n) const { return Radio(n).sgMults; }
  // A band grid grew: the window needs more room than it was given; it has
  // grown to it from this size.
  std::function<void(QSize was)> OnGridGrown;
  QLabel* lMessage() const { return lMessage_; }
  QTimer* CQTimer() const { return CQTimer_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct RadioWidgets {
    QGroupBox* gb = nullptr;
    QLineEdit *eCall = nullptr, *eSent = nullptr, *eRcvd = nullptr;
    QComboBox *cbMode = nullptr, *cbBand = nullptr;
    QFrame* Shape = nullptr;
    QTableWidget* sgMults = nullptr;
    QToolButton* sbCQ = nullptr;
  };
  const RadioWidgets& Radio(int n) const { return radios_[n == 2 ? 1 : 0]; }

  void BuildControls() override;
  void BuildRadio(int n);
  void LayOut() override;
  void Connect() override;
  void RestoreSettings() override;
  void ApplyFocus() override;
  QLineEdit* CurrentCall() const override { return eCall(State().CurRadio); }
  void ClusterKey() override;
  void SpotKey() override;
  void PartialCallsKey() override;
  void FirstPartialCallKey() override;
  void EscapeKey() override;
  bool OwnCharKey(const QString& t) override;
  void ShowRadio(int n);
  void SyncTimers();
  // The entry field a widget is, if it is one.
  RadioFocus FieldOf(const QObject* w) const;

  bool FormKeyDown(QKeyEvent* e);
  bool FieldKeyDown(QObject* watched, QKeyEvent* e);
  bool eCallKeyPress(QKeyEvent* e);
  // A key in the received field of radio 1 or 2.
  bool eRcvdKeyPress(int radio, QKeyEvent* e);

  std::array<RadioWidgets, 2> radios_;
  std::array<MultGridShown, 2> shownMults_;
  QTimer *Timer1_, *CQTimer_, *CQClock_, *AutoCallTerminateTimer_;
};

}  // namespace quorva
