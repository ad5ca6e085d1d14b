#pragma once
// The state and the logic of the two-radio entry window, without widgets: two
// entry columns (left radio on rig 1, right radio on rig 2), the current
// radio whose fields have the keyboard, the transmitting radio, each radio's
// RUN/S&P, the rig reading, the call analysis, the macro sending and the save.
// The call analysis, the log check, the multiplier grid and the road into the
// log are those of the single-radio entry (entry_road.h). All of it runs on
// the GUI thread.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/keyer_messages/window_messages.h"
#include "desk/new_qso_model.h"

namespace quorva {

class CwKeyboard;
class KeyerCharBuffer;
class KeyerMessages;
class VoiceKeyer;

// What the two-radio window reaches beyond the single-radio entry's ports.
struct TwoRadioPorts {
  EntryPorts Entry;  // its Rig is not used: the radios read Rigs
  std::function<RigControl*(int rig)> Rigs;  // rig 1 or 2; null while there is none
  // Tunes rig n to a frequency (the main window's way, with its VFO rules);
  // absent: the rig's own frequency command.
  std::function<void(int rig, int32_t hz)> SetFreq;
  // The outside programs as they are now (they may be replaced while the
  // window lives); absent or null: nothing goes there.
  std::function<KeyerMessages*()> Messages;
  KeyerMessageIds Ids;
  std::function<VoiceKeyer*()> Voice;
  std::function<CwKeyboard*()> CwKeyboardProgram;
  std::function<KeyerCharBuffer*()> KeyerBuffer;
  // The main window's "SO2R mode" and "Use Soniket" items.
  std::function<bool()> SO2RMode;
  std::function<bool()> UseVoiceKeyer;
  // A line for the DX cluster through the telnet window.
  std::function<void(const std::string& line)> TelnetSend;
  // The cluster window's list after a contact: new-multiplier marks, grid, band map.
  std::function<void()> ClusterUpdateList;
};

enum class RadioField : uint8_t { None, Call, Sent, Rcvd, Band, Mode, Date, Time };

// A field of one radio (Radio 1 or 2); Radio 0 is a field of neither.
struct RadioFocus {
  int Radio = 0;
  RadioField Field = RadioField::None;
  bool AtStart = false;  // for a focus request: cursor before the text
  bool operator==(const RadioFocus& o) const { return Radio == o.Radio && Field == o.Field; }
};

inline constexpr std::string_view kLeftCaption = "Left Radio";
inline constexpr std::string_view kRightCaption = "Right Radio";
inline constexpr std::string_view kEntry2RSection = "NewQSO2RWin";

struct RadioState {
  std::string Call, Sent, Rcvd;
  std::vector<std::string> Bands, Modes;
  int BandIndex = -1, ModeIndex = -1;
  bool SPTag = false;     // the radio's own RUN/S&P (true = S&P), stored with the window
  std::string LastBand;   // the radio's band during the run
  CallColour CallColor = CallColour::Window;
  std::vector<std::string> MultHeader;
  std::vector<MultGridRow> MultRows;
  std::string Caption;    // group box caption: the base and the rig frequency
  bool BandFromRig = false, ModeFromRig = false;
  // Rig control is on and the radio's rig does not answer: the caption says
  // "No CAT" in red, and the contact takes band and frequency as without it.
  bool RigLost = false;
  // The operator typed into this radio's received field: the prediction
  // leaves it alone. Each radio keeps its own while the other is worked.
  bool RcvdTyped = false;

  std::string Band() const { return Pick(Bands, BandIndex); }
  std::string Mode() const { return Pick(Modes, ModeIndex); }

 private:
  static std::string Pick(const std::vector<std::string>& v, int i) {
    return i >= 0 && i < static_cast<int>(v.size()) ? v[static_cast<std::size_t>(i)] : std::string();
  }
};

struct TwoRadioState {
  std::array<RadioState, 2> Radios;
  int CurRadio = 1, TXRadio = 1;
  RadioFocus LastFocus{2, RadioField::Call};  // where the focus switch goes
  RadioFocus Focused;                         // the entry field that has the keyboard
  // Status line, shared by both radios.
  std::string Message;
  bool MessageRed = false;
  std::string Panel2;
  // The last analysis, whichever radio it was made for.
  uint8_t CheckResult = 0;
  bool CallValid = false;
  TCountry CallCountry;
  bool AutoCallSent = false, SetupPending = true, SkipKeyPress = false;
  bool PendingRXSwitch = false;
  TDateTime Date = 0;
  std::string Time;
  // Automatic CQ: the repetition timer and the countdown shown in panel 2.
  bool CQTimerOn = false;
  int32_t CQIntervalMs = 0;
  int32_t CQCountdown = 0;
  bool CQClockRunning = false;
  // Type-ahead of the call into the CW buffer.
  bool TypeAheadOn = false;
  // The band and mode boxes of the multipliers window, as last given to it.
  int MultsBand = -1, MultsMode = -1;

  RadioState& Cur() { return Radios[static_cast<std::size_t>(CurRadio - 1)]; }
  const RadioState& Cur() const { return Radios[static_cast<std::size_t>(CurRadio - 1)]; }
  RadioState& Radio(int n) { return Radios[static_cast<std::size_t>(n == 2 ? 1 : 0)]; }
  const RadioState& Radio(int n) const { return Radios[static_cast<std::size_t>(n == 2 ? 1 : 0)]; }
};

class TwoRadioModel {
 public:
  TwoRadioModel(EntryEnvironment env, TwoRadioPorts ports, EntryRules rules = {});
  TwoRadioModel(const TwoRadioModel&) = delete;
  TwoRadioModel& operator=(const TwoRadioModel&) = delete;

  const TwoRadioState& State() const { return s_; }
  const ProgramOptions& Options() const { return env_.Options; }
  const AutoSendSettings& AutoSend() const { return env_.AutoSend; }
  bool PostContest() const { return env_.Switches.PostContest; }
  bool AutoCQChecked() const { return env_.Switches.AutoCQChecked; }
  TDateTime Now() const;
  // Where the last operation wants the keyboard; cleared by reading.
  RadioFocus TakeFocus();
  bool TakeSkipKeyPress() { return std::exchange(s_.SkipKeyPress, false); }

  // The form persistence put back the radios' S&P tags; status panel 2
  // shows whether the automatic CQ is on.
  void RestoreRunState(bool tag1, bool tag2);
  // Every activation; the lists are built while SetupPending is set.
  void FormActivate();
  void ContestChanged();
  // The exchange to send into both sent fields.
  void NextSentExchange();
  // A sent exchange still waiting for the server's serial (a link that died
  // without a word, a server that does not answer) becomes the station's own
  // next serial; a number there, or a contest that does not ask the server,
  // stays as it is.
  void OwnSerialWhenTheServerIsSilent();
  // A serial from the team server into both sent fields, where the contest
  // takes its serial from the server (see EntryModel::TakeServerSerial).
  void TakeServerSerial(const std::string& serial);
  // A contact taken out of the log to be corrected.
  void LoadForEdit(const TQSOData& q);

  // The keyboard entered an entry field of a radio (Radio 0: another widget).
  void FieldEntered(RadioFocus f);
  // The focus switch between the radios' last fields: a focus request for
  // the window, which reports the field entered through FieldEntered.
  void ChangeRXFocus();
  // The CW keyboard program ended the CQ sent with Enter: back to the radio it came from.
  void EndPendingRXSwitch();
  // The current radio becomes the transmitting radio.
  void SwitchTXRadio();
  // Reads both rigs; active tells whether the window is the active window.
  void PollRigs(bool active);
  // Rig control was switched off: no rig is missed any more.
  void RigControlOff();
  // Grid and log check of radio n (0 for the check: the current radio).
  void ShowRadioMults(int n);
  void CheckRadioDupe(int n);

  // The operator's edits; each runs the change handler when the text changed.
  void SetCall(int radio, const std::string& text);
  void SetSent(int radio, const std::string& text);
  void SetRcvd(int radio, const std::string& text);
  void SetDate(TDateTime date) { s_.Date = date; }
  void SetTime(const std::string& time) { s_.Time = time; }
  void SetRcvdTyped(int radio) { s_.Radio(radio).RcvdTyped = true; }
  void CallExit();
  void SelectMode(int radio, int index, bool withSender = true);
  void SelectBand(int radio, int index);
  // "BandUp" / "BandDn" in SO2R mode: the next or previous band of the
  // current radio, its own rig retuned to the band's last frequency.
  void StepBand(bool up);
  // RUN/S&P button of a radio.
  void ToggleRunSP(int radio);
  // The main window's CQ/S&P command: the current radio's button.
  void ToggleCurrentRunSP() { ToggleRunSP(s_.CurRadio); }

  // Macro n for this window: CW broadcast, voice keyer or voice broadcast.
  void SendMacro2R(uint16_t n);
  // Automatic CQ: stopped by every typed character; armed by the CQ macro.
  void StopAutoCQ();
  void StartAutoCQ();
  void CQTimerTimer();
  void CQClockTick();

  // Keys. Enter in a call field: true when it goes on as Space.
  bool CallEnter();
  void CallSpace();
  // Enter in a received field.
  void RcvdReturn();
  // "\" or "*": the other radio's last field (entering it runs its analysis).
  void SwitchRadioKey();
  // Insert with the call going to the CW buffer; then every typed call character while it runs.
  void InsertSendsCall();
  bool TypeAheadChar(char ch);
  void TypeAheadTimer();
  // The pause after the call: into the received field.
  void AutoCallTerminateTimer();
  // Ctrl+\: the rigs exchange frequency and mode.
  void SwapRigs();
  // Shift+Enter: a spot of the call on the current radio's frequency, then clear.
  void SpotCurrentCall();
  // Shift+Ctrl+Enter: "DX" line to the cluster.
  void SendDXToCluster();
  // CW speed up or down.
  void CWSpeed(bool up);
  // ";" or ":": the partial-callsign list's first call.
  void TakePartialCall(const std::string& call);

  // Saves the current radio's contact; false when refused.
  bool Save();
  void Clear();
  void DateTick();

 private:
  ScoringContext Ctx() const;
  const TContest& Contest() const;
  RigControl* Rig(int n) const;
  bool RigOn() const { return env_.Switches.UseKelvado; }
  void TuneRig(int n, int32_t hz);
  template <typename T>
  static T* Get(const std::function<T*()>& f) {
    return f ? f() : nullptr;
  }
  bool SO2RMode() const { return ports_.SO2RMode && ports_.SO2RMode(); }
  bool PhoneMode(const std::string& mode) const;
  void Broadcast(uint16_t msg, uint32_t wParam);

  void SelectRadio(int n);
  void EnterRadio(int n);
  void CallChanged();
  void WriteKeyer(uint8_t event, bool withFields = true, bool callOnly = false);
  void Predict();
  void PollRig(int n);
  void ShowRigsLost();
  void ModeChange(int n, bool withSender);
  void BandChange(int n);
  void SyncMultsBoxes();
  void AutoCall();
  void FillGridHeaders();

  EntryEnvironment env_;
  TwoRadioPorts ports_;
  EntryRules rules_;
  TwoRadioState s_;
  RadioFocus focus_;
  LogPreviousContacts logPrevious_;
};

}  // namespace quorva
