#pragma once
// quorvadesk as a whole: its state, its windows in the order they are created,
// and the order in which all of it goes down again.
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/cw_messages/cw_messages.h"
#include "platform/keyer/keyer_file_writer.h"
#include "desk/desk_session.h"
#include "desk/new_qso_model.h"
#include "desk/log_views.h"
#include "desk/operator_messages.h"
#include "desk/outside_devices.h"
#include "windows/spot_threads.h"
#include "windows/team_client.h"
#include "windows/worker_threads.h"

namespace quorva {

class TMainForm;
class TStationConfigWin;
class TContestSelectWin;
class TTourLengthWin;
class TAboutWin;
class TKelvadoWin;
class TAutoSendWin;
class TPropertiesWin;
class TNewQSOWin;
class TNewQSO2RWin;
class TQSOListWin;
class TPrevQSOWin;
class TNetworkSetupWin;
class LogCommands;
class TContestStatWin;
class TMultsWin;
class TMasterDatWin;
class TChatWin;
class TFreqMapWin;
class TReportPreviewWin;
class TCabrilloWin;
class TStandardReportWin;
class TOperatorsWin;
class TCabrilloRusWin;
class EntryMacroPlayer;
class KeyerDesk;
class DeskHotKeys;
class MacroEntryWindow;
class TQTCWin;
class QtcKeyer;
class TCWTerminalForm;
class TDXinfoWin;
class TWaitWin;
class OnlineScoreReport;
class TClusterWin;
class TTelnetWin;
class TTelnetButtonWin;
class ClusterSpots;
class DeskClusterHost;
class DialogKeyboard;
struct TSpot;
struct SpotTarget;

class DeskApp {
 public:
  // Creates every window; messages null means modal message boxes. The start
  // directory must be set before.
  explicit DeskApp(OperatorMessages* messages = nullptr);
  ~DeskApp();
  DeskApp(const DeskApp&) = delete;
  DeskApp& operator=(const DeskApp&) = delete;

  DeskSession& Session() { return session_; }
  WorkerThreads& Workers() { return workers_; }
  // Tests may put fakes here before the main window's set-up runs.
  OutsideDevices& Devices() { return devices_; }
  TMainForm& MainForm() { return *mainForm_; }
  TStationConfigWin& StationConfigWin() { return *stationConfigWin_; }
  TContestSelectWin& ContestSelectWin() { return *contestSelectWin_; }
  TTourLengthWin& TourLengthWin() { return *tourLengthWin_; }
  TAboutWin& AboutWin() { return *aboutWin_; }
  TKelvadoWin& KelvadoWin() { return *kelvadoWin_; }
  TAutoSendWin& AutoSendWin() { return *autoSendWin_; }
  TPropertiesWin& PropertiesWin() { return *propertiesWin_; }
  TNewQSOWin& NewQSOWin() { return *newQSOWin_; }
  TNewQSO2RWin& NewQSO2RWin() { return *newQSO2RWin_; }
  // The main window's switches as the entry window reads them.
  EntrySwitches& Switches() { return switches_; }
  TQSOListWin& QSOListWin() { return *qsoListWin_; }
  TPrevQSOWin& PrevQSOWin() { return *prevQSOWin_; }
  // The station's link to its team server.
  TeamClient& Team() { return team_; }
  TNetworkSetupWin& NetworkSetupWin() { return *networkSetupWin_; }
  // The main window's commands on the log.
  LogCommands& Commands() { return *logCommands_; }
  TContestStatWin& ContestStatWin() { return *contestStatWin_; }
  TMultsWin& MultsWin() { return *multsWin_; }
  TMasterDatWin& MasterDatWin() { return *masterDatWin_; }
  TChatWin& ChatWin() { return *chatWin_; }
  TFreqMapWin& FreqMapWin() { return *freqMapWin_; }
  // Every text report is read and saved there.
  TReportPreviewWin& ReportPreviewWin() { return *reportPreviewWin_; }
  TCabrilloWin& CabrilloWin() { return *cabrilloWin_; }
  TStandardReportWin& StandardReportWin() { return *standardReportWin_; }
  TOperatorsWin& OperatorsWin() { return *operatorsWin_; }
  TCabrilloRusWin& CabrilloRusWin() { return *cabrilloRusWin_; }
  TQTCWin& QTCWin() { return *qtcWin_; }
  TCWTerminalForm& CWTerminalForm() { return *cwTerminalForm_; }
  TDXinfoWin& DXinfoWin() { return *dxInfoWin_; }
  TWaitWin& WaitWin() { return *waitWin_; }
  OnlineScoreReport& ScoreReport() { return *scoreReport_; }
  TClusterWin& ClusterWin() { return *clusterWin_; }
  TTelnetWin& TelnetWin() { return *telnetWin_; }
  TTelnetButtonWin& TelnetButtonWin() { return *telnetButtonWin_; }
  // Every window in the order of creation.
  const std::vector<QWidget*>& Windows() const { return windows_; }
  // The keyer programs' side of the main window, and the hot keys.
  KeyerDesk& Keyer() { return *keyerDesk_; }
  DeskHotKeys& HotKeys() { return *hotKeys_; }
  // The keyer messages (after the options were restored, the UDP carrier of
  // their port); a test puts its own here.
  void SetKeyerMessages(std::unique_ptr<KeyerMessages> messages);
  // The two-radio window takes the macro keys in SO2R mode; null: the single-radio window does.
  void SetTwoRadioMacroEntry(MacroEntryWindow* entry) { twoRadioMacroEntry_ = entry; }

  // The DX-cluster spots and the main window's two threads on them.
  SpotTable& Spots() { return session_.Spots; }
  SpotThreads& SpotWorkers() { return *spotThreads_; }
  // Whether working the spotted station now would bring a multiplier not yet
  // worked on that band and mode (the entry window's lists decide which
  // bands and modes count). GUI thread only.
  bool IsSpotNewMult(const std::string& call, const std::string& band, const std::string& mode);
  // The id of the first spot of call under 500 Hz from freq; empty when none.
  std::string FindSpotId(const std::string& call, int32_t freq) const { return session_.Spots.FindSpotId(call, freq); }
  // The cluster window shows the table again after the spot update dropped marks.
  std::function<void()> OnSpotsChanged;
  // The cluster window's next-spot command: move its cursor one spot forward
  // or back and take that spot.
  std::function<void(bool forward)> GoToClusterSpot;

  // Tunes rig 1 (rig 1) or rig 2 (any other value) to hz, with its split
  // VFO; false with the reason when the rig is not there or refuses.
  bool SetFreq(int rig, int32_t hz, std::string* error);
  // Reads the rig into the entry window (the cluster window after a new spot).
  void GetTXBandMode();

  // Commands of the main window that move the radio.
  void StepEntryBand(bool up);
  void BandUp1Click();
  void BandDn1Click();
  void Showmults1Click();
  // "Go to next freq spot" (forward) and "Go to previous freq spot".
  void GoToNextSpot(bool forward);
  void Returntopreviousfreq1Click();
  void mntmReturntoCQFreq1Click();
  // After "SO2R mode" toggled its check: the CW keyboard program and the
  // network commands follow, and the entry window that fits comes up.
  void SO2Rmode1Click();
  // "Edit last QSO" into the entry window it is edited in (twoRadio: the
  // two-radio window), which then has the keyboard.
  void EditLastQSO(bool twoRadio);

  // The screen area a first start arranges the windows on; empty (the
  // default) takes the main window's screen. Tests give screens of their own.
  void SetFirstStartScreen(const QRect& area) { firstStartScreen_ = area; }

  // The main window closed: every other window goes with it and the event
  // loop of the program, when it runs, ends.
  void EndProgram();

 private:
  class EntryMessages;
  class RuleMessages;
  class EntryNeighbours;

  void LoadContestList();
  void TranslateWindows();
  // The form persistence of the windows: each comes back where it was left.
  void KeepPlacements();
  // Windows without a stored place get one of the first-start arrangement;
  // again: every window does, in the room the main bar leaves now.
  void ArrangeFirstStart(bool again = false);
  // The bar grew (grownBy > 0) or shrank by its docked list: the windows are
  // laid out again under it; when it shrinks they go back where they were if
  // none was moved meanwhile.
  void KeepWindowsUnderBar(int grownBy);
  void CreateEntryWindow();
  void CreateTwoRadioWindow();
  void ConnectTeam();
  void ShowNetworkState();
  void ConnectLogCommands();
  void CreateMasterDatWindow();
  void CreateReportWindows();
  void CreateClusterWindows();
  void ReleaseClusterWindows();
  void TakeSpot(const TSpot& spot, const SpotTarget& target);
  void TakeSpotTwoRadio(const TSpot& spot, const SpotTarget& target);
  void AttachBandMapEvents();
  void ApplyInternalTelnet();
  // The cluster window in the main window's dock or in its own window, and
  // shown or hidden wherever it is.
  void DockClusterWindow(bool docked);
  void ShowClusterWindow(bool shown);
  uint8_t BandMapSpotStatus(const BandMapSpot& spot);
  void CreateSpotThreads();
  void ConnectRigCommands();
  void ConnectKeyer();
  void OpenKeyerMessages();
  // The CW transmit buffer the options ask for (cwdaemon or none); a buffer
  // put in by a test stays.
  void OpenCwSender();
  void UseCwSender(std::unique_ptr<KeyerCharBuffer> buffer);
  // The sender's reports reach the windows; its stored messages are the
  // station's CW messages, filled from the keyer exchange file.
  void HookCwSender();
  void ShowCwStatus(const std::string& text);
  void ShowCwSpeed(int wpm);
  std::string StoredCwMessage(int n);
  QWidget* HotkeyWindow(int n) const;
  void CreateQTCWindow();
  void CreateOperatorAids();
  // "Dorvik_CW" with a code, to every keyer program that listens.
  void BroadcastCW(uint32_t wParam);

  int cwSpeedOption_ = 0;  // the speed option last given to cwdaemon
  QRect firstStartScreen_;
  // Windows the grown bar pushed down: where they were put and where they were before.
  std::map<QWidget*, std::pair<QRect, QRect>> pushedByBar_;
  // The sizes the windows were made with, for the first-start layout.
  std::map<const QWidget*, QSize> firstStartWanted_;
  // The largest least size each window had in a first-start layout.
  std::map<const QWidget*, QSize> firstStartLeast_;
  // Where the layout put the hidden two-radio window aside, beside the entry
  // window: still there when two radios come on, the windows are laid out again with it.
  QRect twoRadioAside_;
  QRect twoRadioPlaced_;  // where the layout put it among the others
  bool awaitingFrames_ = false;  // laid out again once the frames came: no further wait
  // Two radios on, or a band grid grown: the two-radio window, where the
  // layout put it, is laid out again among the others.
  void TwoRadioWindowGrown(const QSize& was);

  // Declared first, so that it outlives every window.
  DeskSession session_;
  DialogMessages dialogMessages_;
  OperatorMessages& messages_;
  OutsideDevices devices_;
  WorkerThreads workers_;
  TeamClient team_;
  std::size_t teamBacklog_ = 0;  // messages of the team waiting to be taken in
  EntrySwitches switches_;
  std::unique_ptr<KeyerFileWriter> keyerFile_;
  std::unique_ptr<CwMessageFile> cwMessages_;  // made on first use
  std::unique_ptr<EntryMessages> entryMessages_;
  std::unique_ptr<RuleMessages> ruleMessages_;
  std::unique_ptr<EntryNeighbours> entryNeighbours_;
  std::unique_ptr<EntryNeighbours> twoRadioNeighbours_;
  std::unique_ptr<TMainForm> mainForm_;
  std::unique_ptr<LogWindowsContext> logWindows_;  // what the log windows work on
  std::unique_ptr<TQSOListWin> qsoListWin_;
  std::unique_ptr<TPrevQSOWin> prevQSOWin_;
  std::unique_ptr<TContestStatWin> contestStatWin_;
  std::unique_ptr<TMultsWin> multsWin_;
  std::unique_ptr<TMasterDatWin> masterDatWin_;
  std::unique_ptr<TNewQSOWin> newQSOWin_;
  std::unique_ptr<TNewQSO2RWin> newQSO2RWin_;
  std::unique_ptr<TStationConfigWin> stationConfigWin_;
  std::unique_ptr<TContestSelectWin> contestSelectWin_;
  std::unique_ptr<TAboutWin> aboutWin_;
  std::unique_ptr<TKelvadoWin> kelvadoWin_;
  std::unique_ptr<TAutoSendWin> autoSendWin_;
  std::unique_ptr<TPropertiesWin> propertiesWin_;
  std::unique_ptr<TTourLengthWin> tourLengthWin_;
  std::unique_ptr<TNetworkSetupWin> networkSetupWin_;
  std::unique_ptr<TChatWin> chatWin_;
  std::unique_ptr<TFreqMapWin> freqMapWin_;
  std::unique_ptr<TReportPreviewWin> reportPreviewWin_;
  std::unique_ptr<TOperatorsWin> operatorsWin_;
  std::unique_ptr<TCabrilloRusWin> cabrilloRusWin_;
  std::unique_ptr<TCabrilloWin> cabrilloWin_;
  std::unique_ptr<TStandardReportWin> standardReportWin_;
  std::unique_ptr<QtcKeyer> qtcKeyer_;
  std::unique_ptr<TQTCWin> qtcWin_;
  std::unique_ptr<LogCommands> logCommands_;
  std::unique_ptr<EntryMacroPlayer> macroPlayer_;
  std::unique_ptr<MacroEntryWindow> singleMacroEntry_;
  std::unique_ptr<MacroEntryWindow> twoRadioEntry_;
  MacroEntryWindow* twoRadioMacroEntry_ = nullptr;
  std::unique_ptr<KeyerDesk> keyerDesk_;
  std::unique_ptr<DeskHotKeys> hotKeys_;
  std::unique_ptr<DialogKeyboard> dialogKeyboard_;
  std::unique_ptr<SpotThreads> spotThreads_;
  std::unique_ptr<TCWTerminalForm> cwTerminalForm_;
  std::unique_ptr<TDXinfoWin> dxInfoWin_;
  std::unique_ptr<TWaitWin> waitWin_;
  std::unique_ptr<OnlineScoreReport> scoreReport_;
  std::unique_ptr<DeskClusterHost> clusterHost_;
  std::unique_ptr<ClusterSpots> clusterSpots_;
  std::unique_ptr<TClusterWin> clusterWin_;
  std::unique_ptr<TTelnetButtonWin> telnetButtonWin_;
  std::unique_ptr<TTelnetWin> telnetWin_;
  std::vector<QWidget*> windows_;
};

}  // namespace quorva
