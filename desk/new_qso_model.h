#pragma once
// The state and the logic of the single-radio entry window, without widgets:
// the fields, the band and mode lists, RUN/S&P, the message line, the log
// check of the call, what the call would bring, the rig reading and the save.
// The window shows EntryState and passes the operator's edits in; worker
// threads read a copy through Snapshot. Everything else runs on the GUI thread.
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "contests/contest_state.h"
#include "engine/auto_send.h"
#include "engine/band_plan.h"
#include "engine/call_mults.h"
#include "engine/clock.h"
#include "engine/guess_exchange.h"
#include "engine/mult_rules.h"
#include "engine/options.h"
#include "engine/qso_record.h"
#include "desk/entry_ports.h"

namespace quorva {

class IniFile;
class KeyerCharBuffer;
class KeyerFileWriter;
class RigControl;

// Switches and values of the main window that the entry reads.
struct EntrySwitches {
  bool UseKelvado = false;     // rig control on
  bool PostContest = false;    // "Post-contest mode": date and time are typed
  bool UseBandMaster = false;
  bool AutoCQChecked = false;  // the main window's auto-CQ item
  int32_t CQFreq = 0;          // Hz of the last CQ
};

// The state the entry works on; owned elsewhere and shared with the other windows.
struct EntryEnvironment {
  ContestSession& Contest;
  TQSODataArr& LogQSOs;
  TQSODataArr& PrevQSOs;
  TQSODataArr& DeletedQSOs;
  const std::string& LogFileName;
  BandPlanState& BandPlan;
  ProgramOptions& Options;
  AutoSendSettings& AutoSend;  // SPMode is the RUN/S&P state the other windows read
  EntrySwitches& Switches;
};

// The neighbours; a null member is absent (see entry_ports.h).
struct EntryPorts {
  EntryDialogs* Dialogs = nullptr;  // absent: every question is answered No
  QSOListView* Grid = nullptr;
  PrevQSOView* Previous = nullptr;  // absent: the earlier contacts are still collected
  TeamLink* Team = nullptr;  // absent: never connected
  DeskWindows* Windows = nullptr;
  MacroPlayer* Macros = nullptr;
  std::function<RigControl*()> Rig;     // rig 1 (it is made when rig control is first switched on)
  std::function<KeyerCharBuffer*()> TxBuffer;  // the keyer library's CW buffer (type-ahead); absent: none
  KeyerFileWriter* KeyerFile = nullptr;
  const IniFile* MainIni = nullptr;      // "quorva.ini": keys Band and Mode of the window
  Clock* UtcClock = nullptr;             // absent: the program's clock
};

// The rules the analysis and the save apply; a null rule gives an empty answer.
using GuessExchangeFn = std::string (*)(const ScoringContext& c, const std::string& call, bool full);
using CallMultsFn = void (*)(const ScoringContext& c, TQSOData& QSO, TMultArray& mults, MultRowFinder rows);
struct EntryRules {
  GuessExchangeFn GuessExchange = quorva::GuessExchange;
  CallMultsFn GetCallMults = quorva::GetCallMults;
  MultRowFinder MultRows = FindMultRow;  // the rows of both GetCallMults and CheckNewMults
};

enum class EntryField : uint8_t { None, Call, RSTSent, Sent, RSTRcvd, Rcvd, Note, Date, Time, Band, Mode };
enum class CallColour : uint8_t { Window, Dupe, TypeAhead };
// One band cell of the multiplier grid: "w" grey, "!" red on the band shown, "!" blue elsewhere.
enum class MultMark : uint8_t { Blank, Worked, NeededHere, NeededElsewhere };

struct MultGridRow {
  std::string Name = "???";
  std::vector<MultMark> Bands;
  bool operator==(const MultGridRow&) const = default;
};

struct CountryLabels {
  std::string Country = "???", ITU = "??", CQ = "??", Sun = "??", Distance = "???", Head = "???";
  bool operator==(const CountryLabels&) const = default;
};

inline constexpr std::string_view kMsgDupe = "Dupe";
inline constexpr std::string_view kMsgWrongCountry = "Wrong country";
inline constexpr std::string_view kMsgWrongContinent = "Wrong continent";
inline constexpr std::string_view kMsgWrongBand = "Wrong band on TRX";
inline constexpr std::string_view kMsgWrongMode = "Wrong mode on TRX";
// The status line while rig control is on and rig n does not answer.
inline std::string RigLostMessage(int rig) { return "Rig " + std::to_string(rig) + " does not answer"; }
inline constexpr std::string_view kEntryCaption = "New QSO";
inline constexpr std::string_view kEntrySection = "NewQSOWin";
inline constexpr std::size_t kBandSquares = 12;

struct EntryState {
  // Fields.
  std::string Call, RSTSent = "599", Sent, RSTRcvd = "599", Rcvd, Note;
  TDateTime Date = 0;    // typed date (whole days), post-contest mode
  std::string Time;      // typed time "hh:nn", post-contest mode
  std::vector<std::string> Bands, Modes;
  int BandIndex = -1, ModeIndex = -1;
  bool SPMode = false;   // the RUN/S&P button is up
  // Status line.
  std::string Message;
  bool MessageRed = false;
  std::string Caption{kEntryCaption};
  // The rig's frequency; empty while rig control is off.
  std::string FreqText, LastCQText = "None", OnFreqText = "No Data";
  // Rig control is on and the rig does not answer: the frequency field says
  // "No CAT" in red, and the contact takes band and frequency as without it.
  bool RigLost = false;
  bool OnFreqStruckOut = false;  // the spot on frequency cannot be logged now
  // Analysis of the call.
  CallColour CallColor = CallColour::Window;
  uint8_t CheckResult = 0;
  bool CallValid = false;
  TCountry CallCountry;
  CountryLabels Labels;
  std::vector<std::string> MultHeader;  // band names of the grid's row 0
  std::vector<MultGridRow> MultRows;    // grid rows 1 onwards
  std::vector<bool> WorkedBands;        // band squares filled navy
  // Private state of the window.
  bool RcvdTyped = false, AutoCallSent = false, SetupPending = true;
  bool RetuneAllowed = true, RigModeSync = true, SkipKeyPress = false;
  std::string LastBand;       // remembered for the next start
  int32_t OnFreqTolerance = 0;  // Hz either side of the rig for spots on frequency
  // The band and mode boxes of the multipliers window, as last given to it.
  int MultsBand = -1, MultsMode = -1;

  std::string Band() const { return Pick(Bands, BandIndex); }
  std::string Mode() const { return Pick(Modes, ModeIndex); }

 private:
  static std::string Pick(const std::vector<std::string>& v, int i) {
    return i >= 0 && i < static_cast<int>(v.size()) ? v[static_cast<std::size_t>(i)] : std::string();
  }
};

// Where the window puts the keyboard next.
struct FocusRequest {
  EntryField Field = EntryField::None;
  bool AtStart = false;  // cursor before the text instead of after it
};

class EntryModel {
 public:
  EntryModel(EntryEnvironment env, EntryPorts ports, EntryRules rules = {});
  EntryModel(const EntryModel&) = delete;
  EntryModel& operator=(const EntryModel&) = delete;

  const EntryState& State() const { return s_; }
  // A copy for worker threads, as it stood after the last finished operation.
  EntryState Snapshot() const;
  // Where the last operation wants the keyboard; cleared by reading.
  FocusRequest TakeFocus();
  // The character after a Shift+Enter is swallowed; cleared by reading.
  bool TakeSkipKeyPress() { return std::exchange(s_.SkipKeyPress, false); }

  const ProgramOptions& Options() const { return env_.Options; }
  const AutoSendSettings& AutoSend() const { return env_.AutoSend; }
  bool PostContest() const { return env_.Switches.PostContest; }
  bool AutoCQChecked() const { return env_.Switches.AutoCQChecked; }
  TDateTime Now() const;
  // The band the window showed when the program last ended.
  void SetLastBand(const std::string& band) { s_.LastBand = band; }

  // The form persistence put back the RUN/S&P flag.
  void RestoreRunState();
  // Every activation; the lists are built while SetupPending is set.
  void FormActivate(bool active);
  // After a contest or log change: the lists are emptied and built again at
  // the next activation.
  void ContestChanged();
  // The main window's set-up: the exchange to send, and the whole entry and
  // the own call into the keyer exchange file.
  void SessionSetup();
  // The exchange to send next (after a contact of the log was deleted).
  void NextSentExchange();
  // A sent exchange still empty because the server's serial never came (a
  // link that died unnoticed, a connection lost while waiting): the station's
  // own next serial, as a station without a server sends. Nothing changes
  // for a contest that does not ask the server, or a field that holds text.
  void OwnSerialWhenTheServerIsSilent();
  // A serial from the team server: the exchange to send in the contest's
  // layout, where the contest takes its serial from the server; elsewhere
  // (a zone, a fixed text) the field keeps what the station sends.
  void TakeServerSerial(const std::string& serial);
  // A contact taken out of the log to be corrected: its call, exchanges,
  // reports and note fill the fields, the received exchange counts as typed
  // (no prediction overwrites it) and the call is analysed.
  void LoadForEdit(const TQSOData& q);

  // The operator's edits. Each runs its field's change handler when the text changed.
  void SetCall(const std::string& text);
  void SetField(EntryField field, const std::string& text);
  void SetDate(TDateTime date) { s_.Date = date; }
  void SetRcvdTyped() { s_.RcvdTyped = true; }
  // Leaving the call field.
  void CallExit();
  // Entering the received field: takes a team serial when the rules say so.
  void RcvdEnter();

  // Reads the rig. Whether the entry window is the active window (active)
  // changes nothing: a band or mode taken from the rig brings its reports and
  // checks whichever window has the keyboard.
  void PollRig(bool active);
  // A mode or band chosen in the lists (or by the main window).
  void SelectMode(int index, bool withSender = true);
  void SelectBand(int index);
  // The main window's band stepping and mode commands allow the rig to follow.
  void AllowRetune() { s_.RetuneAllowed = true; }
  void AllowRigModeSync() { s_.RigModeSync = true; }
  // RUN/S&P button.
  void ToggleRunSP();
  // Last-CQ label: back to the CQ frequency, in RUN.
  void LastCQClick();
  // The spot on the rig's frequency, from the on-frequency thread.
  void SetOnFreq(const std::string& text, bool struckOut);
  // Rig control was switched off: no rig messages, no frequency, no last CQ.
  void RigControlOff();

  // Enter in the call field, first part: a chat line or a typed frequency.
  // True when the key ends here.
  bool CallCommand();
  // Enter in the call field, second part: the macro of automatic sending.
  // False when the key is consumed here; true when it goes on as Space.
  bool CallEnter();
  // Space (typed, or Enter passed on): into the received field.
  void CallSpace();
  // Enter in the received field: the macro of automatic sending, then the save.
  void RcvdReturn();
  // Automatic sending is switched on and there is a player for the macros.
  bool AutoSendOn() const;
  // Plays a macro through this window's player.
  void SendMacro(uint16_t n);
  void SendKeyerCode(uint32_t code) { ports_.Macros->SendKeyerCode(code); }
  // The CQ just sent: the CQ marker spot (when the option asks for it), the
  // rig's frequency as the last CQ frequency and its label. Rig control on only.
  void MarkCQFreq();
  // The keyer file forgets the call that was sent automatically.
  void ForgetSentCall() { WriteKeyer(9, false); }
  // Type-ahead colours the call field.
  void SetTypeAhead(bool on);
  // The pause after typing the call is over: into the received field.
  void AutoCallTerminated();
  // Shift+Enter: the call spotted on the rig's frequency; false (nothing
  // spotted, nothing cleared) when the rig cannot be read.
  bool SpotCall();
  // Shift+Ctrl+Enter: the DX line for the cluster; none without a rig reading.
  std::optional<std::string> ClusterDXLine() const;
  // A keyer program fills the band box and the mode list as their texts,
  // without the change handlers; a band no item equals leaves the box empty,
  // a mode no item equals leaves the list as it is.
  void SetBandText(const std::string& text);
  void SetModeText(const std::string& text);
  // "=" or "*": the call of the spot on frequency.
  void SpotToCall();

  // Saves the contact; false when it was refused (the fields stay).
  bool Save();
  void Clear();
  // Once a second: the date field follows the clock outside post-contest mode.
  void DateTick();
  // Partial-callsign refresh, 250 ms after the last change of the call.
  void MasterDTATimer();

  // The call as logged: a backslash typed for the slash becomes the slash.
  static std::string LogCall(const std::string& call);
  // The text of a rig frequency in kHz: "14025.000".
  static std::string FreqKHzText(int64_t hz);
  // Frequency typed as digits: the first band of the plan that holds the
  // number, or the number times 10, 100, ...; none when it passes the top band.
  static std::optional<int32_t> TypedFrequency(const TBandPlan& plan, double maxBandFreq, int64_t value);

 private:
  struct Publisher;

  ScoringContext Ctx() const;
  const TContest& Contest() const;
  void Publish();

  // Change handlers of the fields.
  void CallChanged();
  void OtherFieldChanged(EntryField field);
  void Assign(EntryField field, const std::string& text);
  std::string& FieldRef(EntryField field);

  void WriteKeyer(uint8_t event, bool withFields = true, bool callOnly = false);
  void ShowCountryInfo(const std::string& call, const TCountry& country);
  TCountry LookUpCountry(const std::string& call) const;
  void Predict(const std::string& call);
  void CheckDupe();
  void ShowMults();
  void UpdateQSOPic();
  void ModeChange(bool withSender);
  void BandChange();
  void SyncMultsBoxes();
  void AutoCall();
  void RemoveMessage(std::string_view text);
  void RemoveCheckMessages();
  RigControl* Rig() const;
  bool RigOn() const;
  // The rig's frequency when rig control is on and the rig answers.
  std::optional<int32_t> RigFreq() const;
  void ShowRigLost();
  void SetSPMode(bool sp);

  EntryEnvironment env_;
  EntryPorts ports_;
  EntryRules rules_;
  EntryState s_;
  FocusRequest focus_;
  LogPreviousContacts logPrevious_;
  int publishDepth_ = 0;
  bool callChanging_ = false;  // CallChanged runs: it shows the multipliers itself at its end
  mutable std::mutex publishedMutex_;
  EntryState published_;
};

}  // namespace quorva
