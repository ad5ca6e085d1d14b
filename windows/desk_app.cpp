#include "windows/desk_app.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QStyle>
#include <QLineEdit>
#include <QMenu>
#include <QDesktopServices>
#include <QUrl>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <utility>

#include "contests/contest_selection.h"
#include "contests/log_check.h"
#include "engine/app_paths.h"
#include "engine/clock.h"
#include "engine/contest_names.h"
#include "engine/claimed_score.h"
#include "engine/codepoints.h"
#include "engine/file_util.h"
#include "engine/log_totals.h"
#include "engine/message_box.h"
#include "engine/translate.h"
#include "net/spot_new_mult.h"
#include "windows/about_win.h"
#include "windows/auto_send_win.h"
#include "windows/chat_win.h"
#include "desk/cluster_host.h"
#include "windows/cluster_win.h"
#include "windows/dialog_keyboard.h"
#include "windows/cabrillo_win.h"
#include "windows/contest_select_win.h"
#include "windows/contest_stat_win.h"
#include "windows/desk_hot_keys.h"
#include "windows/first_start_layout.h"
#include "windows/form_persist.h"
#include "windows/entry_macro_player.h"
#include "windows/keyer_desk.h"
#include "platform/keyer_messages/udp_keyer_messages.h"
#include "windows/cw_terminal_win.h"
#include "windows/dx_info_win.h"
#include "windows/online_score.h"
#include "windows/wait_win.h"
#include "windows/calls_grid.h"
#include "windows/master_dat_win.h"
#include "windows/freq_map_win.h"
#include "windows/mults_win.h"
#include "windows/kelvado_win.h"
#include "windows/log_commands.h"
#include "windows/main_form.h"
#include "windows/network_setup_win.h"
#include "windows/new_qso_2r_win.h"
#include "windows/two_radio_macro_entry.h"
#include "windows/new_qso_win.h"
#include "windows/operators_win.h"
#include "windows/prev_qso_win.h"
#include "windows/qtc_win.h"
#include "windows/properties_win.h"
#include "windows/qso_list_win.h"
#include "windows/report_preview_win.h"
#include "desk/rig_commands.h"
#include "windows/standard_report_win.h"
#include "windows/station_config_win.h"
#include "windows/telnet_win.h"
#include "windows/tour_length_win.h"
#include "windows/translate_form.h"

namespace quorva {

constexpr std::string_view kBandMapNotFound = "Sorry Band Master not found!";
constexpr std::string_view kBandMapWebPage = "https://bandmap.quorva.org/";

// The entry window's message boxes are the program's.
class DeskApp::EntryMessages final : public EntryDialogs {
 public:
  explicit EntryMessages(OperatorMessages& m) : m_(m) {}
  void Error(const std::string& text) override { m_.Error(text); }
  bool Confirm(const std::string& text) override { return m_.Confirm(text); }

 private:
  OperatorMessages& m_;
};

// Messages that contest rules put up while scoring reach the operator too.
class DeskApp::RuleMessages final : public MessageBox {
 public:
  explicit RuleMessages(OperatorMessages& m) : m_(m) {}
  void ShowError(const std::string& text) override { m_.Error(text); }

 private:
  OperatorMessages& m_;
};

// The windows around the entry window; those not built yet do nothing.
class DeskApp::EntryNeighbours final : public DeskWindows {
 public:
  // twoRadio: the neighbours of the two-radio window, else of the single-radio one.
  EntryNeighbours(DeskApp& app, bool twoRadio) : app_(app), twoRadio_(twoRadio) {}
  void UpdateMults() override {
    if (app_.multsWin_) app_.multsWin_->UpdateMults();
  }
  void SyncMultsBoxes(int bandIndex, int modeIndex) override {
    if (app_.multsWin_) app_.multsWin_->SelectBoxes(bandIndex, modeIndex);
  }
  void RefreshStats() override {
    if (!app_.contestStatWin_) return;
    app_.contestStatWin_->ShowStat();
    app_.contestStatWin_->Timer1Timer();
  }
  void ApplyLogColors() override {
    if (app_.qsoListWin_) app_.qsoListWin_->ApplyColors(app_.session_.Options);
  }
  void RenewDXInfo(const std::string& call, bool useWAE) override {
    if (app_.dxInfoWin_) app_.dxInfoWin_->Renew(call, useWAE);
  }
  void UpdatePartialCalls(const std::string& call, const std::string& band, const std::string& mode) override {
    if (app_.masterDatWin_ && app_.masterDatWin_->isVisible()) app_.masterDatWin_->UpdateCalls(call, band, mode);
  }
  void SelectClusterPage(const std::string& band) override {
    if (app_.clusterWin_) app_.clusterWin_->SelectPage(band);
  }
  void AddSpot(const std::string& line, bool local) override {
    if (app_.clusterWin_) app_.clusterWin_->AddSpot(line, local);
  }
  void AddCQSpot() override {
    if (app_.clusterWin_) app_.clusterWin_->AddCQSpot();
  }
  void RequestSpotFreq(int32_t hz) override {
    if (app_.spotThreads_) app_.spotThreads_->RequestFreq(hz);
  }
  void StartSpotUpdate() override {
    if (app_.spotThreads_) app_.spotThreads_->StartSpotUpdate();
  }
  // Errors of the band map are not the operator's to answer after a save.
  void RefreshBandMap() override {
    if (app_.switches_.UseBandMaster) app_.devices_.BandMapProgram->Refresh(nullptr);
  }
  void RunStateSwitched(bool) override {}
  // Both windows send the serial after the log's last contact: the one that
  // did not save would otherwise offer a number already given. A serial
  // from the team server goes to the single-radio window alone, and asking
  // for another one here would spend it.
  void ContactSaved() override {
    // Only the field changes there: the keyboard stays where it is.
    if (app_.team_.Connected()) return;
    if (twoRadio_) {
      if (TNewQSOWin* w = app_.newQSOWin_.get()) {
        w->Model().NextSentExchange();
        w->Refresh();
      }
    } else if (TNewQSO2RWin* w = app_.newQSO2RWin_.get()) {
      w->Model().NextSentExchange();
      w->Refresh();
    }
  }

 private:
  DeskApp& app_;
  bool twoRadio_;
};

DeskApp::DeskApp(OperatorMessages* messages)
    : messages_(messages ? *messages : dialogMessages_), team_(session_, messages_) {
  ruleMessages_ = std::make_unique<RuleMessages>(messages_);
  SetMessageBox(ruleMessages_.get());
  devices_.MessageIds = RegisterKeyerMessages();
  devices_.KeyerBuffer->ExchangeInit(1);
  devices_.KeyerBuffer->OnStatus = [this](const std::string& text) { ShowCwStatus(text); };

  // The windows are created once each, the main window first; every window
  // that later parts of the program add takes its place in this order.
  mainForm_ = std::make_unique<TMainForm>(session_, devices_, messages_, workers_);
  dialogMessages_.SetParent(mainForm_.get());
  windows_.push_back(mainForm_.get());

  // The log list is built first, since the previous-contact window edits
  // through it; the previous-contact window still comes first in the order.
  logWindows_ = std::make_unique<LogWindowsContext>(LogWindowsContext{
      session_.Contest, session_.LogQSOs, session_.PrevQSOs, session_.LogFileName, session_.BandPlan,
      session_.QuorvaIni, messages_, team_, mainForm_->LogHost()});
  qsoListWin_ = std::make_unique<TQSOListWin>(*logWindows_);
  prevQSOWin_ = std::make_unique<TPrevQSOWin>(*logWindows_, *qsoListWin_);
  windows_.push_back(prevQSOWin_.get());
  windows_.push_back(qsoListWin_.get());

  contestStatWin_ = std::make_unique<TContestStatWin>(*logWindows_);
  windows_.push_back(contestStatWin_.get());
  multsWin_ = std::make_unique<TMultsWin>(session_.Contest, mainForm_->LogHost());
  windows_.push_back(multsWin_.get());

  CreateEntryWindow();
  CreateSpotThreads();
  CreateMasterDatWindow();
  CreateTwoRadioWindow();

  stationConfigWin_ = std::make_unique<TStationConfigWin>(session_.Contest);
  windows_.push_back(stationConfigWin_.get());

  contestSelectWin_ = std::make_unique<TContestSelectWin>(
      session_.Contest, [this] { return session_.ContestIni.get(); }, &mainForm_->SelectionViews());
  windows_.push_back(contestSelectWin_.get());
  LoadContestList();

  aboutWin_ = std::make_unique<TAboutWin>();
  windows_.push_back(aboutWin_.get());

  // The band plan is read when its window is created.
  kelvadoWin_ = std::make_unique<TKelvadoWin>(session_.BandPlan, StartDir(), session_.QuorvaIni);
  kelvadoWin_->ShowError = [this](const std::string& text) { messages_.Error(text); };
  windows_.push_back(kelvadoWin_.get());
  if (!kelvadoWin_->LoadError().empty()) messages_.Error(kelvadoWin_->LoadError());

  autoSendWin_ = std::make_unique<TAutoSendWin>(session_.ESM, session_.QuorvaIni);
  windows_.push_back(autoSendWin_.get());

  propertiesWin_ = std::make_unique<TPropertiesWin>(session_.Options, session_.ESM, session_.QuorvaIni);
  windows_.push_back(propertiesWin_.get());

  tourLengthWin_ = std::make_unique<TTourLengthWin>(&session_.QuorvaIni);
  windows_.push_back(tourLengthWin_.get());
  contestSelectWin_->SetTourLengthWin(tourLengthWin_.get());

  // Its creation brings the stored network settings.
  networkSetupWin_ = std::make_unique<TNetworkSetupWin>(team_.Config(), session_.QuorvaIni);
  windows_.push_back(networkSetupWin_.get());

  // The team windows are only shown and hidden from now on.
  chatWin_ = std::make_unique<TChatWin>();
  windows_.push_back(chatWin_.get());
  freqMapWin_ = std::make_unique<TFreqMapWin>(session_.TeamFreqs);
  windows_.push_back(freqMapWin_.get());
  CreateClusterWindows();
  CreateReportWindows();
  CreateQTCWindow();
  CreateOperatorAids();

  TMainForm::Windows attached;
  attached.StationConfigWin = stationConfigWin_.get();
  attached.ContestSelectWin = contestSelectWin_.get();
  attached.TourLengthWin = tourLengthWin_.get();
  attached.AboutWin = aboutWin_.get();
  attached.KelvadoWin = kelvadoWin_.get();
  attached.AutoSendWin = autoSendWin_.get();
  attached.PropertiesWin = propertiesWin_.get();
  attached.QSOListWin = qsoListWin_.get();
  attached.PrevQSOWin = prevQSOWin_.get();
  attached.ContestStatWin = contestStatWin_.get();
  attached.MultsWin = multsWin_.get();
  attached.MasterDatWin = masterDatWin_.get();
  attached.NewQSOWin = newQSOWin_.get();
  attached.NewQSO2RWin = newQSO2RWin_.get();
  attached.ChatWin = chatWin_.get();
  attached.FreqMapWin = freqMapWin_.get();
  attached.ClusterWin = clusterWin_.get();
  mainForm_->AttachWindows(attached);
  ConnectLogCommands();
  ConnectRigCommands();
  // Restored options bring the entry window's fonts, layout and keyer directory.
  auto applyOptions = [this] {
    keyerFile_->SetDir(KeyerFilesDir(session_.Options.Devices));
    OpenKeyerMessages();
    OpenCwSender();
    masterDatWin_->ApplyColors(session_.Options);
    newQSOWin_->UpdateFontColors();
    newQSOWin_->Refresh();
    newQSO2RWin_->UpdateFontColors();
    newQSO2RWin_->Refresh();
  };
  QObject::connect(propertiesWin_.get(), &TPropertiesWin::Restored, newQSOWin_.get(), applyOptions);
  QObject::connect(propertiesWin_.get(), &TPropertiesWin::OptionsApplied, newQSOWin_.get(), applyOptions);

  ConnectTeam();
  ConnectKeyer();
  KeepPlacements();
  mainForm_->BeforeWindowsShown = [this] {
    // A bar of another height than at the last close (its list docked or
    // undocked meanwhile): the stored places were made for another room.
    const TMainForm& bar = *mainForm_;
    const std::string section = bar.objectName().toStdString();
    const bool otherBar = HasStoredPlacement(session_.QuorvaIni, bar) &&
                          session_.QuorvaIni.ReadInteger(section, "Height", bar.height()) != bar.height();
    ArrangeFirstStart();
    // Once shown: a window shown puts back its stored place.
    if (otherBar) QTimer::singleShot(0, mainForm_.get(), [this] { ArrangeFirstStart(true); });
  };
  mainForm_->OnHeightFitted = [this](int grownBy) { KeepWindowsUnderBar(grownBy); };
  TranslateWindows();
  dialogKeyboard_ = std::make_unique<DialogKeyboard>();
  qApp->installEventFilter(dialogKeyboard_.get());
  // The program ends when its main window closes, not when the last window
  // does: Qt's own rule would also post its end from a window that closes
  // while no loop of the program runs, and end a later one.
  QApplication::setQuitOnLastWindowClosed(false);
  mainForm_->OnShutDown = [this] { EndProgram(); };
}

void DeskApp::EndProgram() {
  // Left open, the entry window would go on logging into a log that the
  // program no longer looks after; the dialogs opened over these windows go too.
  auto ours = [this](const QWidget* w) {
    for (; w; w = w->parentWidget())
      if (std::find(windows_.begin(), windows_.end(), w) != windows_.end()) return true;
    return false;
  };
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w != mainForm_.get() && w->isVisible() && ours(w)) w->hide();
  // What these windows keep as they are destroyed goes into the main
  // window's one save of the settings at its close; they then find it stored.
  if (clusterWin_) clusterWin_->StoreSettings();
  if (telnetWin_) telnetWin_->StoreSettings();
  if (dxInfoWin_) dxInfoWin_->StoreSettings();
  // Only the program's own loop is ended: with none running (a test that
  // closes the window) a request to quit would stay and end the next one.
  if (QThread::currentThread()->loopLevel() > 0) QCoreApplication::exit(0);
}

DeskApp::~DeskApp() {
  SetMessageBox(nullptr);
  if (devices_.KeyerBuffer) devices_.KeyerBuffer->OnStatus = nullptr;
  hotKeys_.reset();
  if (mainForm_ && mainForm_->isVisible()) mainForm_->close();
  team_.Leave();
  team_.SetGrid(nullptr);
  team_.OnSentExchange = nullptr;
  team_.OnTotalsChanged = nullptr;
  team_.OnTXBusy = nullptr;
  team_.OnConnectedChanged = nullptr;
  team_.OnChat = nullptr;
  team_.OnFreq = nullptr;
  team_.OnSyncWaiting = nullptr;
  team_.OnSyncProgress = nullptr;
  team_.OnLoginChanged = nullptr;
  team_.OnBacklog = nullptr;
  if (contestStatWin_) contestStatWin_->OnScoreReport = nullptr;
  // Nothing a worker thread reads may go before the threads have ended.
  workers_.StopAll();
  spotThreads_.reset();
  OnSpotsChanged = nullptr;
  GoToClusterSpot = nullptr;
  ReleaseClusterWindows();
  windows_.clear();
  if (devices_.KeyerWindowMessages) devices_.KeyerWindowMessages->OnMessage = nullptr;
  keyerDesk_.reset();
  twoRadioEntry_.reset();
  singleMacroEntry_.reset();
  scoreReport_.reset();
  if (dxInfoWin_) dxInfoWin_->StoreSettings();
  dxInfoWin_.reset();
  waitWin_.reset();
  cwTerminalForm_.reset();
  logCommands_.reset();
  qtcWin_.reset();
  standardReportWin_.reset();
  cabrilloWin_.reset();
  cabrilloRusWin_.reset();
  operatorsWin_.reset();
  reportPreviewWin_.reset();
  newQSO2RWin_.reset();
  newQSOWin_.reset();  // a child of the main window
  freqMapWin_.reset();
  chatWin_.reset();
  networkSetupWin_.reset();
  tourLengthWin_.reset();
  propertiesWin_.reset();
  autoSendWin_.reset();
  kelvadoWin_.reset();
  aboutWin_.reset();
  contestSelectWin_.reset();
  stationConfigWin_.reset();
  masterDatWin_.reset();
  multsWin_.reset();
  contestStatWin_.reset();
  prevQSOWin_.reset();
  qsoListWin_.reset();
  mainForm_.reset();
  logWindows_.reset();
  CloseDictionary();
}

void DeskApp::CreateMasterDatWindow() {
  masterDatWin_ = std::make_unique<TMasterDatWin>();
  masterDatWin_->LoadDatabase(FindFileNoCase(StartDir(), "master.dta"));
  masterDatWin_->LogCalls = [this](const std::string& fragment, const std::string& band, const std::string& mode) {
    PartialLogCalls log;
    if (session_.Contest.CurrentContest)
      log.Calls = PartialDupeList(session_.Scoring(), fragment, band, mode, log.Invalid, UtcClock().NowUtc());
    return log;
  };
  // A call taken from the list goes into the entry window, ready for the exchange.
  masterDatWin_->OnTakeCall = [this](const std::string& call) {
    if (mainForm_->SO2RMode() && newQSO2RWin_) {
      const int n = newQSO2RWin_->State().CurRadio;
      newQSO2RWin_->SetRadioCall(n, QString::fromStdString(call));
      newQSO2RWin_->raise();
      newQSO2RWin_->activateWindow();
      newQSO2RWin_->eRcvd(n)->setFocus();
      return;
    }
    newQSOWin_->eCall()->setText(QString::fromStdString(call));
    newQSOWin_->raise();
    newQSOWin_->activateWindow();
    newQSOWin_->eRcvd()->setFocus();
  };
  masterDatWin_->OnEscape = [this] {
    if (newQSO2RWin_ && newQSO2RWin_->isVisible()) newQSO2RWin_->TakeFocus();
    newQSOWin_->raise();
    newQSOWin_->activateWindow();
    newQSOWin_->eCall()->setFocus();
  };
  // Ctrl+Up and Ctrl+Down step the band as in the log windows.
  masterDatWin_->OnBandStep = [this](bool up) {
    LogWindowsHost& host = mainForm_->LogHost();
    if (up)
      host.BandUp();
    else
      host.BandDown();
  };
  masterDatWin_->ApplyColors(session_.Options);
  windows_.push_back(masterDatWin_.get());
}

void DeskApp::CreateEntryWindow() {
  // The main window's items that the entry reads follow their check marks.
  struct Switch {
    const char* action;
    bool EntrySwitches::*flag;
  };
  const Switch switches[] = {{"UseKelvado", &EntrySwitches::UseKelvado},
                             {"Writelogmode1", &EntrySwitches::PostContest},
                             {"UseBandMaster", &EntrySwitches::UseBandMaster},
                             {"AutoCQmodeonoff2", &EntrySwitches::AutoCQChecked}};
  for (const Switch& sw : switches)
    if (QAction* a = mainForm_->Action(QString::fromLatin1(sw.action))) {
      switches_.*sw.flag = a->isChecked();
      QObject::connect(a, &QAction::toggled, mainForm_.get(), [this, flag = sw.flag](bool on) {
        switches_.*flag = on;
        if (newQSOWin_) newQSOWin_->Refresh();
      });
    }
  // Post-contest mode: the date and time are typed, starting with the time.
  mainForm_->ConnectCommand(QStringLiteral("Writelogmode1"), [this] {
    if (switches_.PostContest && newQSOWin_) newQSOWin_->eTime()->setFocus();
  });

  keyerFile_ = std::make_unique<KeyerFileWriter>(KeyerFilesDir(session_.Options.Devices));
  entryMessages_ = std::make_unique<EntryMessages>(messages_);
  entryNeighbours_ = std::make_unique<EntryNeighbours>(*this, false);
  twoRadioNeighbours_ = std::make_unique<EntryNeighbours>(*this, true);
  EntryPorts ports;
  ports.Dialogs = entryMessages_.get();
  ports.Grid = qsoListWin_.get();
  ports.Previous = prevQSOWin_.get();
  ports.Team = &team_;
  ports.Windows = entryNeighbours_.get();
  ports.KeyerFile = keyerFile_.get();
  ports.Rig = [this] { return devices_.Rigs[0].get(); };
  ports.TxBuffer = [this] { return devices_.KeyerBuffer.get(); };
  macroPlayer_ = std::make_unique<EntryMacroPlayer>(devices_, session_.ESM, session_.Options);
  ports.Macros = macroPlayer_.get();
  EntryRules rules;
  newQSOWin_ = std::make_unique<TNewQSOWin>(
      EntryEnvironment{session_.Contest, session_.LogQSOs, session_.PrevQSOs, session_.DeletedQSOs,
                       session_.LogFileName, session_.BandPlan, session_.Options, session_.ESM, switches_},
      ports, session_.QuorvaIni, rules, mainForm_.get());
  windows_.push_back(newQSOWin_.get());
  newQSOWin_->OnBoxClosed = [this] { mainForm_->GiveBackKeyboard(newQSOWin_.get()); };
  macroPlayer_->UseVoiceKeyer = [this] {
    const QAction* a = mainForm_->Action(QStringLiteral("UseSoniket1"));
    return a && a->isChecked();
  };
  macroPlayer_->Mode = [this] { return newQSOWin_->State().Mode(); };
  macroPlayer_->ForgetSentCall = [this] { newQSOWin_->Model().ForgetSentCall(); };
  macroPlayer_->StartAutoCQ = [this] { newQSOWin_->StartAutoCQ(); };
  // Shift+Ctrl+Enter: the call spotted to the cluster node through the telnet window.
  newQSOWin_->OnClusterLine = [this](const std::string& line) {
    if (telnetWin_) telnetWin_->SendData(line);
  };
  contestStatWin_->ShowEntryCounter = [this](const QString& text, bool alarm) {
    newQSOWin_->ShowExtCounter(text, alarm);
  };
  contestStatWin_->AfterRescore = [this] {
    qsoListWin_->LogReloaded();
    multsWin_->UpdateMults();
  };
}

void DeskApp::CreateTwoRadioWindow() {
  TwoRadioPorts ports;
  EntryPorts& entry = ports.Entry;
  entry.Dialogs = entryMessages_.get();
  entry.Grid = qsoListWin_.get();
  entry.Previous = prevQSOWin_.get();
  entry.Team = &team_;
  entry.Windows = twoRadioNeighbours_.get();
  entry.KeyerFile = keyerFile_.get();
  ports.Rigs = [this](int n) { return devices_.Rigs[n == 2 ? 1 : 0].get(); };
  ports.Messages = [this] { return devices_.KeyerWindowMessages.get(); };
  ports.Ids = devices_.MessageIds;
  ports.Voice = [this] { return devices_.Voice.get(); };
  ports.CwKeyboardProgram = [this] { return devices_.CwKeyboardProgram.get(); };
  ports.KeyerBuffer = [this] { return devices_.KeyerBuffer.get(); };
  ports.SO2RMode = [this] { return mainForm_->SO2RMode(); };
  ports.TelnetSend = [this](const std::string& line) {
    if (telnetWin_) telnetWin_->SendData(line);
  };
  ports.ClusterUpdateList = [this] {
    if (clusterWin_) clusterWin_->UpdateList();
  };
  ports.UseVoiceKeyer = [this] {
    const QAction* a = mainForm_->Action(QStringLiteral("UseSoniket1"));
    return a && a->isChecked();
  };
  newQSO2RWin_ = std::make_unique<TNewQSO2RWin>(
      EntryEnvironment{session_.Contest, session_.LogQSOs, session_.PrevQSOs, session_.DeletedQSOs,
                       session_.LogFileName, session_.BandPlan, session_.Options, session_.ESM, switches_},
      std::move(ports), session_.QuorvaIni, EntryRules{}, mainForm_.get());
  windows_.push_back(newQSO2RWin_.get());
  newQSO2RWin_->OnBoxClosed = [this] { mainForm_->GiveBackKeyboard(newQSO2RWin_.get()); };
  newQSO2RWin_->OnGridGrown = [this](QSize was) { TwoRadioWindowGrown(was); };
  newQSO2RWin_->OnEditLast = [this] { EditLastQSO(true); };
  newQSO2RWin_->OnBandStep = masterDatWin_->OnBandStep;
  newQSO2RWin_->OnPartialCallsFront = [this] {
    masterDatWin_->show();
    masterDatWin_->raise();
    masterDatWin_->activateWindow();
  };
  newQSO2RWin_->PartialFirstCall = [this] {
    const std::vector<std::string> calls = masterDatWin_->ShownCalls();
    return calls.empty() ? std::string() : calls.front();
  };
}

void DeskApp::ConnectTeam() {
  TMainForm& f = *mainForm_;
  QAction* mode = f.Action(QStringLiteral("Networkmode1"));
  QAction* conn = f.Action(QStringLiteral("Connecttoserver1"));
  QAction* sync = f.Action(QStringLiteral("Sinhronize1"));
  if (conn) conn->setCheckable(true);
  f.ConnectCommand(QStringLiteral("Networkmode1"), [] {});
  f.ConnectCommand(QStringLiteral("Connecttoserver1"), [this, conn] {
    team_.Connect1Click();
    if (conn) conn->setChecked(team_.LinkUp());
  });
  f.ConnectCommand(QStringLiteral("Sinhronize1"), [this] { team_.Sinhronize1Click(); });
  f.ConnectCommand(QStringLiteral("Networksetup1"), [this] {
    networkSetupWin_->Execute();
    mainForm_->ReturnToEntry();
  });
  f.ConnectCommand(QStringLiteral("mntmClearTXbusystatus1"), [this] { team_.Net().ClearTXBusy(); });
  // Switching network mode off leaves a connection as it is.
  auto applyMode = [this, conn, sync](bool on) {
    team_.SetNetworkMode(on);
    if (conn) conn->setEnabled(on);
    if (sync) sync->setEnabled(on);
    ShowNetworkState();
    if (newQSOWin_) newQSOWin_->Refresh();
  };
  if (mode) {
    QObject::connect(mode, &QAction::toggled, &f, applyMode);
    applyMode(mode->isChecked());
  }
  team_.SetGrid(qsoListWin_.get());
  QAction* chat = f.Action(QStringLiteral("Chatwindow1"));
  team_.OnConnectedChanged = [this, conn, chat](bool on) {
    if (conn) conn->setChecked(on);
    // Once connected the chat stays at hand, its lines kept after a disconnect.
    if (on && chat) chat->setEnabled(true);
    ShowNetworkState();
    // A serial still awaited from the server now gone: the station's own shows.
    if (!on && newQSOWin_) newQSOWin_->Model().OwnSerialWhenTheServerIsSilent();
    if (!on && newQSO2RWin_) newQSO2RWin_->Model().OwnSerialWhenTheServerIsSilent();
    if (newQSOWin_) newQSOWin_->Refresh();
    if (newQSO2RWin_) newQSO2RWin_->Refresh();
  };
  // A refused login keeps the connection but counts as none: the indicator
  // says so, and the entry window takes the road of a station without a team.
  team_.OnBacklog = [this](std::size_t waiting) {
    teamBacklog_ = waiting;
    ShowNetworkState();
  };
  team_.OnLoginChanged = [this] {
    ShowNetworkState();
    if (newQSOWin_) newQSOWin_->Refresh();
  };
  // The server's serial reaches the entry windows in use that asked for it
  // (a connection stays open into SO2R mode); each takes it only where its
  // contest takes its serial from the server.
  team_.OnSentExchange = [this](const std::string& s) {
    if (newQSOWin_) newQSOWin_->TakeServerSerial(s);
    if (newQSO2RWin_ && mainForm_->SO2RMode()) newQSO2RWin_->TakeServerSerial(s);
  };
  team_.OnTXBusy = [this](bool busy) {
    if (!newQSOWin_) return;
    QFont font = newQSOWin_->eSent()->font();
    font.setStrikeOut(busy);
    newQSOWin_->eSent()->setFont(font);
  };
  team_.OnChat = [this](const std::string& line) {
    if (chatWin_) chatWin_->AddLine(line);
  };
  team_.OnFreq = [this](const std::string& line) {
    if (freqMapWin_) freqMapWin_->UpdateFreq(line);
  };
  team_.OnTotalsChanged = [this] {
    // A contact a team station deleted takes the QTC lines passed of it along.
    const TContest* c = session_.Contest.CurrentContest.get();
    if (qtcWin_ && c && (c->Name == kWaeCw || c->Name == kWaeSsb || c->Name == kWaeRtty)) {
      qtcWin_->RecountQTCPoints();
      WriteStatLabels(session_.Scoring());
    }
    if (contestStatWin_) contestStatWin_->ShowStat();
    if (multsWin_) multsWin_->UpdateMults();
    if (qsoListWin_) qsoListWin_->LogReloaded();
    if (newQSOWin_) newQSOWin_->ShowDamagedPoints(session_.Contest.Scoring.DamagedPoints);
  };
  f.TeamSetupDone = [this] { team_.Reconnect(); };
  f.TeamLeave = [this] { team_.Leave(); };
}

void DeskApp::ShowNetworkState() {
  // The entry window's network indicator: shown in network mode, telling
  // whether the station is connected.
  if (!newQSOWin_) return;
  auto* indicator = newQSOWin_->findChild<QLabel*>(QStringLiteral("shNetwork"));
  if (!indicator) return;
  indicator->setVisible(team_.NetworkMode());
  if (team_.Refused()) {
    indicator->setText(QStringLiteral("REFUSED"));
    indicator->setStyleSheet(QStringLiteral("color: white; background: red"));
    indicator->setToolTip(QString::fromStdString(Translate(team_.Net().Refusal())) +
                          QStringLiteral(" - the login is tried again"));
    return;
  }
  if (teamBacklog_ > 0) {
    // Contacts of the team come faster than they are taken in: the log is
    // behind, and the indicator says by how much.
    indicator->setStyleSheet(QStringLiteral("color: black; background: yellow"));
    indicator->setText(QStringLiteral("NET +%1").arg(teamBacklog_));
    indicator->setToolTip(QStringLiteral("Taking in the contacts of the team: %1 waiting").arg(teamBacklog_));
    return;
  }
  indicator->setStyleSheet(QString());
  // Connected once the server admitted the login, not before.
  indicator->setText(team_.Admitted() ? QStringLiteral("NET") : QStringLiteral("net"));
  indicator->setToolTip(team_.Admitted()       ? QStringLiteral("Connected to the team server")
                        : team_.LinkUp()       ? QStringLiteral("Logging in to the team server")
                        : team_.Reconnecting() ? QStringLiteral("Connection to the team server lost - trying again")
                                               : QStringLiteral("Not connected to the team server"));
}

void DeskApp::ConnectLogCommands() {
  logCommands_ = std::make_unique<LogCommands>(session_.DeletedQSOs, *logWindows_, *qsoListWin_, prevQSOWin_.get(),
                                               newQSOWin_.get());
  TMainForm& form = *mainForm_;
  form.ConnectCommand(QStringLiteral("Clearlog1"), [this] { logCommands_->ClearLog(); });
  form.ConnectCommand(QStringLiteral("DeletelastQSO1"), [this] {
    logCommands_->DeleteLastQSO();
    mainForm_->ReturnToEntry();
  });
  form.ConnectCommand(QStringLiteral("RestorelastQSO1"), [this] { logCommands_->RestoreLastQSO(); });
  // From the menu the contact is edited in the entry window that has the
  // keyboard, else in the one in use; Backspace edits it where it is typed.
  form.ConnectCommand(QStringLiteral("EditlastQSO1"), [this] {
    EditLastQSO(newQSO2RWin_->isActiveWindow() ||
                (!newQSOWin_->isActiveWindow() && mainForm_->TwoRadioEntryInUse()));
  });
  newQSOWin_->OnEditLast = [this] { EditLastQSO(false); };
  logCommands_->TwoRadioNextSentExchange = [this] { newQSO2RWin_->NextSentExchange(); };
  logCommands_->TwoRadioEditRecord = [this](const TQSOData& q) { newQSO2RWin_->EditRecord(q); };
  // The main window's reports keep the file type the preview was left with.
  logCommands_->ShowReport = [this](std::vector<std::string> lines) {
    reportPreviewWin_->ShowReport(std::move(lines));
    mainForm_->ReturnToEntry();
  };
  form.ConnectCommand(QStringLiteral("mntmRunSP1"), [this] { logCommands_->RunSPReport(); });
  form.ConnectCommand(QStringLiteral("mntmHourrate1"), [this] { logCommands_->HourRateReport(); });
  form.ConnectCommand(QStringLiteral("Exporttoadif1"), [this] { logCommands_->ExportToAdif(); });
  // In SO2R mode the current radio of the two-radio window switches.
  form.ConnectCommand(QStringLiteral("CQSPmodeonoff1"), [this] {
    if (mainForm_->SO2RMode())
      newQSO2RWin_->sbCQClick(newQSO2RWin_->State().CurRadio);
    else
      newQSOWin_->sbCQClick();
  });
  form.ConnectCommand(QStringLiteral("Contents1"), [this] {
    const std::string help = FindFileNoCase(StartDir(), "quorva.chm");
    if (!FileExists(help)) {
      messages_.Error(Translate("The help file is not there:") + " " + help + "\n" +
                      Translate("The program's README describes its use."));
      return;
    }
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(help))))
      messages_.Error(Translate("No program on this computer opens the help file:") + " " + help);
  });
  form.ConnectCommand(QStringLiteral("Findqso1"), [this] {
    if (!logCommands_->FindQSO()) return;
    // The listing is of no use unseen: its window comes up with its button down.
    if (QAction* button = mainForm_->Action(QStringLiteral("sbPrev"))) button->setChecked(true);
    prevQSOWin_->show();
    prevQSOWin_->raise();
    prevQSOWin_->activateWindow();
  });
}

void DeskApp::CreateReportWindows() {
  reportPreviewWin_ = std::make_unique<TReportPreviewWin>(
      messages_, [this] { return session_.Contest.StationCFG.Call; });
  windows_.push_back(reportPreviewWin_.get());
  cabrilloWin_ = std::make_unique<TCabrilloWin>(
      session_.Contest, session_.LogQSOs, session_.BandPlan,
      [this] { return session_.Contest.CurrentContest ? CalcScore(session_.Scoring()) : int64_t{0}; }, *reportPreviewWin_,
      session_.QuorvaIni, messages_);
  windows_.push_back(cabrilloWin_.get());
  // The operators of the Russian contests: asked before their Cabrillo log.
  operatorsWin_ = std::make_unique<TOperatorsWin>();
  windows_.push_back(operatorsWin_.get());
  cabrilloRusWin_ = std::make_unique<TCabrilloRusWin>(
      session_.LogQSOs, [this](const TOperatorInfo* current) { return operatorsWin_->Ask(current); });
  windows_.push_back(cabrilloRusWin_.get());
  cabrilloRusWin_->ShowError = [this](const std::string& text) { messages_.Error(text); };
  cabrilloWin_->AskAdditionalInfo = [this] { return cabrilloRusWin_->Execute(); };
  // The report dialogs and their previews give the keyboard back to the entry when done.
  mainForm_->ConnectCommand(QStringLiteral("Cabrillo1"), [this] {
    cabrilloWin_->ShowCabrilloDialog();
    mainForm_->ReturnToEntry();
  });

  StandardReportCounts counts;
  counts.ClaimedScore = [this] { return session_.Contest.CurrentContest ? CalcScore(session_.Scoring()) : int64_t{0}; };
  // The different calls of the log as submitted.
  counts.DifferentCalls = [this] {
    return session_.Contest.CurrentContest ? CountDistinctCountedCalls(session_.Scoring()) : 0;
  };
  counts.CabrilloName = [this] { return cabrilloWin_->Answers().Name; };
  counts.CabrilloEMail = [this] { return cabrilloWin_->Answers().EMail; };
  counts.CabrilloCategory = [this] {
    return session_.Contest.CurrentContest
               ? CabrilloCategoryText(*session_.Contest.CurrentContest, cabrilloWin_->Answers())
               : std::string();
  };
  standardReportWin_ = std::make_unique<TStandardReportWin>(session_.Contest, session_.LogQSOs, std::move(counts),
                                                            *reportPreviewWin_, messages_);
  windows_.push_back(standardReportWin_.get());
  standardReportWin_->EditOperator = [this](const TOperatorInfo& current) { return operatorsWin_->Ask(&current); };
  mainForm_->ConnectCommand(QStringLiteral("SUMandALLfiles1"), [this] {
    standardReportWin_->ShowReportDialog();
    mainForm_->ReturnToEntry();
  });
}

void DeskApp::CreateSpotThreads() {
  // The threads read the spot table only; the log check and the multiplier
  // test of their results run here on the GUI thread.
  SpotThreads::Ports ports;
  ports.CheckCall = [this](const std::string& call) -> uint8_t {
    if (!session_.Contest.CurrentContest) return kQSOValid;
    const EntryState& s = newQSOWin_->State();
    return CheckQSO(session_.Scoring(), call, s.Band(), s.Mode(), UtcClock().NowUtc());
  };
  ports.ShowOnFreq = [this](const std::string& text, bool struckOut) {
    newQSOWin_->Model().SetOnFreq(text, struckOut);
    newQSOWin_->Refresh();
  };
  ports.Tolerance = [this] { return newQSOWin_->State().OnFreqTolerance; };
  ports.SpotLifeTime = [this] { return int32_t{session_.Options.SpotLifeTime}; };
  ports.NowUtc = [] { return UtcClock().NowUtc(); };
  ports.IsNewMult = [this](const std::string& call, const std::string& band, const std::string& mode) {
    return IsSpotNewMult(call, band, mode);
  };
  ports.SpotsChanged = [this] {
    if (OnSpotsChanged) OnSpotsChanged();
  };
  spotThreads_ = std::make_unique<SpotThreads>(session_.Spots, workers_, std::move(ports));
  // They run from the main window's creation until it closes.
  spotThreads_->Start();
}

bool DeskApp::IsSpotNewMult(const std::string& call, const std::string& band, const std::string& mode) {
  if (!session_.Contest.CurrentContest || !newQSOWin_) return false;
  // The two-radio window's current radio gives the lists here once it exists.
  const EntryState& s = newQSOWin_->State();
  return quorva::IsSpotNewMult(session_.Scoring(), call, band, mode, s.Bands, s.Modes, UtcClock().NowUtc());
}

void DeskApp::ConnectRigCommands() {
  TMainForm& f = *mainForm_;
  f.ConnectCommand(QStringLiteral("BandUp1"), [this] { BandUp1Click(); });
  f.ConnectCommand(QStringLiteral("BandDn1"), [this] { BandDn1Click(); });
  f.ConnectCommand(QStringLiteral("Showmults1"), [this] { Showmults1Click(); });
  f.ConnectCommand(QStringLiteral("Gotonextfreqspot1"), [this] { GoToNextSpot(true); });
  f.ConnectCommand(QStringLiteral("Gotopreviousfreqspot1"), [this] { GoToNextSpot(false); });
  f.ConnectCommand(QStringLiteral("Returntopreviousfreq1"), [this] { Returntopreviousfreq1Click(); });
  f.ConnectCommand(QStringLiteral("mntmReturntoCQFreq1"), [this] { mntmReturntoCQFreq1Click(); });
  f.ConnectCommand(QStringLiteral("SO2Rmode1"), [this] { SO2Rmode1Click(); });
  // The band-map button shows and hides the band map whatever "Use BandMaster" says.
  f.ConnectToggle(QStringLiteral("sbBandmap"), [this](bool down) {
    if (!devices_.BandMapProgram->Show(down, nullptr))
      messages_.Error(std::string(kBandMapNotFound) + " Check " + std::string(kBandMapWebPage) + " for this program!");
  });
}

bool DeskApp::SetFreq(int rig, int32_t hz, std::string* error) {
  RigControl* r = devices_.Rigs[rig == 1 ? 0 : 1].get();
  if (!r) {
    if (error) *error = Translate("Rig control is off.");
    return false;
  }
  return SetRigFreq(*r, hz, error);
}

void DeskApp::GetTXBandMode() {
  // The two-radio window reads both rigs here in SO2R mode once it exists.
  if (newQSOWin_) newQSOWin_->PollRig();
}

// Band stepping works on the radio being worked: in SO2R mode the two-radio
// window's current radio with its own rig. Mode stepping stays with the
// single-radio window.
void DeskApp::StepEntryBand(bool up) {
  if (mainForm_->SO2RMode() && newQSO2RWin_) {
    newQSO2RWin_->StepBand(up);
    return;
  }
  StepBand(newQSOWin_->Model(), up);
  newQSOWin_->Refresh();
}

void DeskApp::BandUp1Click() { StepEntryBand(true); }

void DeskApp::BandDn1Click() { StepEntryBand(false); }

void DeskApp::Showmults1Click() {
  StepMode(newQSOWin_->Model());
  newQSOWin_->Refresh();
}

void DeskApp::GoToNextSpot(bool forward) {
  if (!switches_.UseKelvado) return;
  if (switches_.UseBandMaster) {
    devices_.BandMapProgram->GoToSpot(forward, nullptr);
    return;
  }
  // Kept for "Return to previous freq"; unknown readings save nothing to go back to.
  if (RigControl* rig = devices_.Rigs[0].get()) {
    mainForm_->SavedFreq = rig->Freq().value_or(0);
    mainForm_->SavedMode = rig->Mode().value_or(0);
  }
  if (GoToClusterSpot) GoToClusterSpot(forward);
}

void DeskApp::Returntopreviousfreq1Click() {
  RigControl* rig = devices_.Rigs[0].get();
  if (!switches_.UseKelvado || !rig) return;
  ReturnToSavedFreq(*rig, mainForm_->SavedFreq, mainForm_->SavedMode);
}

void DeskApp::mntmReturntoCQFreq1Click() {
  newQSOWin_->Model().LastCQClick();
  newQSOWin_->Refresh();
}

void DeskApp::TwoRadioWindowGrown(const QSize& was) {
  if (!newQSO2RWin_ || (twoRadioAside_.isEmpty() && twoRadioPlaced_.isEmpty())) return;
  // Only while it lies where the layout put it: a place the operator chose
  // stays. (A window manager may have moved it by its frame: the size tells.)
  const QSize least = FirstStartLeast(*newQSO2RWin_);
  const bool aside = was == twoRadioAside_.size();
  if (!aside && !(was == twoRadioPlaced_.size() && (was.width() < least.width() || was.height() < least.height())))
    return;
  QTimer::singleShot(0, mainForm_.get(), [this] {
    if (mainForm_->SO2RMode() && newQSO2RWin_->isVisible()) ArrangeFirstStart(true);
  });
}

void DeskApp::SO2Rmode1Click() {
  TMainForm& f = *mainForm_;
  QAction* so2r = f.Action(QStringLiteral("SO2Rmode1"));
  QMenu* network = f.findChild<QMenu*>(QStringLiteral("Network1"));
  // Team operation and two radios exclude each other; an open connection stays open.
  if (so2r && so2r->isChecked()) {
    devices_.CwKeyboardProgram->Connect(nullptr);  // not there: ignored
    if (network) network->menuAction()->setEnabled(false);
    for (const char* name : {"Connecttoserver1", "Sinhronize1"})
      if (QAction* a = f.Action(QString::fromLatin1(name))) a->setEnabled(false);
    if (QAction* mode = f.Action(QStringLiteral("Networkmode1")); mode && mode->isChecked()) mode->trigger();
  } else {
    devices_.CwKeyboardProgram->Disconnect();
    if (network) network->menuAction()->setEnabled(true);
    // The single-radio window is the entry window again, where the layout
    // put the two-radio one: laid out again, while that still lies where it was put.
    if (newQSO2RWin_->size() == twoRadioPlaced_.size())
      QTimer::singleShot(0, mainForm_.get(), [this] {
        if (!mainForm_->SO2RMode()) ArrangeFirstStart(true);
      });
  }
  // The two-radio window where the layout put it aside: laid out again among
  // the others once shown, with its fields and band grids as large as they are then.
  if (so2r && so2r->isChecked()) TwoRadioWindowGrown(newQSO2RWin_->size());
  // The "1- New" button's rule shows the entry window of the mode, when it is down.
  if (QAction* entry = f.Action(QStringLiteral("sbNew")); entry && entry->isChecked()) {
    entry->setChecked(false);
    entry->trigger();
  }
}

void DeskApp::EditLastQSO(bool twoRadio) {
  logCommands_->EditLastQSO(twoRadio);
  // The keyboard went back to the entry window in use; the single-radio
  // window may be the one edited in beside it.
  if (twoRadio != mainForm_->TwoRadioEntryInUse())
    mainForm_->GiveBackKeyboard(twoRadio ? static_cast<QWidget*>(newQSO2RWin_.get()) : newQSOWin_.get());
}

void DeskApp::CreateQTCWindow() {
  qtcKeyer_ = std::make_unique<DeviceQtcKeyer>([this]() -> KeyerCharBuffer& { return *devices_.KeyerBuffer; },
                                               [this](uint32_t w) { BroadcastCW(w); });
  qtcWin_ = std::make_unique<TQTCWin>(QtcWinContext{session_.Contest, session_.LogQSOs, session_.LogFileName, team_,
                                                    messages_, *qtcKeyer_, session_.QuorvaIni});
  windows_.push_back(qtcWin_.get());
  qtcWin_->PostContest = [this] { return switches_.PostContest; };
  qtcWin_->EntryBand = [this] { return newQSOWin_->State().Band(); };
  qtcWin_->RigFreqHz = [this]() -> std::optional<double> {
    RigControl* rig = devices_.Rigs[0].get();
    if (!switches_.UseKelvado || !rig) return std::nullopt;
    if (std::optional<int32_t> hz = rig->Freq()) return static_cast<double>(*hz);
    return std::nullopt;
  };
  qtcWin_->OpenCWTerminal = [this] {
    if (QAction* a = mainForm_->Action(QStringLiteral("CWterminal1")); a && a->isEnabled()) a->trigger();
  };
  qtcWin_->ShowQSO = [this](const TQSOData& q, int row) { qsoListWin_->ShowQSO(q, row); };
  qtcWin_->TotalsChanged = [this] {
    if (!session_.Contest.CurrentContest) return;
    WriteStatLabels(session_.Scoring());
    contestStatWin_->ShowStat();
  };
  mainForm_->OnQtcRequested = [this](const QtcRequest& r) {
    qtcWin_->SetRTTYMode(r.RTTYMode);
    qtcWin_->OfferSharedFile();
    qtcWin_->LoadQTC(r.OwnContinentIsEU);
  };
  cabrilloWin_->QTCList = &qtcWin_->QTCList();
  // The rescoring rebuilt the totals from the log; the QTC traffic is read again.
  contestStatWin_->AfterRescore = [this, afterRescore = contestStatWin_->AfterRescore] {
    const TContest* c = session_.Contest.CurrentContest.get();
    if (c && (c->Name == kWaeCw || c->Name == kWaeSsb)) {
      qtcWin_->LoadQTC(session_.Contest.StationCFG.Cont == "EU");
      WriteStatLabels(session_.Scoring());
      contestStatWin_->ShowStat();
    }
    if (afterRescore) afterRescore();
  };
  // "Special function": the QTC traffic of the WAE contests, with the entry window's call.
  mainForm_->ConnectCommand(QStringLiteral("Specialfunction1"), [this] {
    const TContest* c = session_.Contest.CurrentContest.get();
    if (!c || (c->Name != kWaeCw && c->Name != kWaeSsb && c->Name != kWaeRtty)) return;
    qtcWin_->Run(newQSOWin_->eCall()->text().toStdString());
  });
}

void DeskApp::LoadContestList() {
  std::string error;
  const std::string path = FindFileNoCase(StartDir(), std::string(kContestListFile));
  if (!quorva::LoadContestList(session_.ContestNames, error))
    messages_.Error(Translate("The contest list is missing, only DXpedition mode can be used:") + " " + path);
  else if (std::all_of(session_.ContestNames.begin(), session_.ContestNames.end(),
                       [](const std::string& name) { return Trim(name).empty(); })) {
    // Blank lines name nothing: the program goes on as without the file.
    session_.ContestNames.clear();
    messages_.Error(Translate("The contest list holds no contest, only DXpedition mode can be used:") + " " + path);
  }
  contestSelectWin_->FillList(session_.ContestNames);
}

void DeskApp::KeepPlacements() {
  constexpr int kAll = kPlaceState | kPlacePosition | kPlaceSize;
  constexpr int kNoSize = kPlaceState | kPlacePosition;
  auto mainIni = [this]() -> IniFile* { return &session_.QuorvaIni; };
  auto contestIni = [this]() -> IniFile* { return session_.ContestIni.get(); };
  const std::pair<QWidget*, int> kept[] = {
      {newQSOWin_.get(), kAll},          {newQSO2RWin_.get(), kAll},     {autoSendWin_.get(), kNoSize},
      {cabrilloWin_.get(), kNoSize},     {networkSetupWin_.get(), kNoSize}, {multsWin_.get(), kAll},
      {contestStatWin_.get(), kAll},  {qsoListWin_.get(), kAll},      {prevQSOWin_.get(), kAll},
      {kelvadoWin_.get(), kAll},         {qtcWin_.get(), kNoSize},        {cabrilloRusWin_.get(), kNoSize},
      {cwTerminalForm_.get(), kAll},     {dxInfoWin_.get(), kAll},        {telnetWin_.get(), kAll},
      {tourLengthWin_.get(), kPlacePosition},
  };
  for (const auto& [w, what] : kept)
    if (w) KeepFormPlacement(mainIni, *w, what);
  multsWin_->KeepPanels(session_.QuorvaIni);
  const std::pair<QWidget*, int> perLog[] = {
      {stationConfigWin_.get(), kNoSize},
      {contestSelectWin_.get(), kAll},
      {masterDatWin_.get(), kAll},
      {chatWin_.get(), kPlacePosition | kPlaceSize},
  };
  for (const auto& [w, what] : perLog)
    if (w) KeepFormPlacement(contestIni, *w, what);
}

void DeskApp::ArrangeFirstStart(bool again) {
  TMainForm& bar = *mainForm_;
  const QScreen* screen = bar.screen() ? bar.screen() : QGuiApplication::primaryScreen();
  if (!screen && firstStartScreen_.isEmpty()) return;
  // Under the main bar. The other windows get frames like the bar's.
  const QRect available = firstStartScreen_.isEmpty() ? screen->availableGeometry() : firstStartScreen_;
  QRect barFrame = bar.frameGeometry();
  const QRect barClient = bar.geometry();
  QMargins frame(barClient.left() - barFrame.left(), barClient.top() - barFrame.top(),
                 barFrame.right() - barClient.right(), barFrame.bottom() - barClient.bottom());
  const bool guessedFrame = frame.isNull() && QGuiApplication::platformName() == QLatin1String("xcb");
  if (guessedFrame) {
    // The window manager has not told its frame yet: one like the style's.
    const int border = QApplication::style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth);
    const int title = QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
    frame = QMargins(border, title + border, border, border);
    barFrame = QRect(bar.pos(), barClient.size().grownBy(frame));
  }
  // A resize sent before the window manager framed the bar (the docked list
  // fitted at a start) may have put the bar's frame above the screen, its
  // title bar out of reach: back at the top of the screen.
  if (!guessedFrame && !available.contains(barFrame.topLeft()) && available.contains(barClient.topLeft())) {
    bar.move(available.topLeft());
    barFrame.moveTopLeft(available.topLeft());
  }
  QRect area = available, spare;
  if (barFrame.intersects(available) && barFrame.center().y() < available.center().y()) {
    area.setTop(std::min(available.bottom(), barFrame.bottom() + 1));
    // The screen beside the bar takes a window that finds no room under it.
    if (barFrame.right() < available.right())
      spare = QRect(QPoint(barFrame.right() + 1, available.top()), QPoint(available.right(), area.top() - 1));
  }
  auto iniOf = [this](const QWidget* w) {
    return w == masterDatWin_.get() ? session_.ContestIni.get() : &session_.QuorvaIni;
  };
  auto fresh = [&iniOf](const QWidget* w) {
    IniFile* ini = iniOf(w);
    return w && w->isWindow() && (!ini || !HasStoredPlacement(*ini, *w));
  };
  // Laid out again, every window gets its place; a hidden one keeps it for
  // when it is shown, which puts back the stored place.
  auto placed = [&](const QWidget* w) { return again ? w && w->isWindow() : fresh(w); };
  auto put = [&](QWidget* w, const QRect& r) {
    w->setGeometry(r);
    if (IniFile* ini = iniOf(w); !w->isVisible() && ini && HasStoredPlacement(*ini, *w))
      StoreFormPlacement(*ini, *w, kPlaceState | kPlacePosition | kPlaceSize);
  };
  // The size a window would like is the one it was made with: the layout made
  // again once the frames are known starts from it, not from the first try.
  // A least may hang on the window's width (the telnet buttons in one row or
  // two), read at a width a window manager's late report gave it, not the one
  // it gets here: the largest least the window had counts.
  auto framed = [this, &frame](QWidget* w, bool wanted) {
    QSize& least = firstStartLeast_[w];
    least = least.expandedTo(FirstStartLeast(*w));
    auto made = firstStartWanted_.find(w);
    if (made == firstStartWanted_.end())
      made = firstStartWanted_.emplace(w, w->testAttribute(Qt::WA_Resized) ? w->size() : w->sizeHint()).first;
    return (wanted ? made->second.expandedTo(least) : least).grownBy(frame);
  };

  // With two radios the two-radio window is the one typed in: it takes the
  // entry window's place, first and whole.
  const bool twoRadios = mainForm_->SO2RMode() && placed(newQSO2RWin_.get());
  QWidget* const typedIn = twoRadios ? static_cast<QWidget*>(newQSO2RWin_.get()) : newQSOWin_.get();
  if (placed(newQSOWin_.get())) {
    // The entry window first; then what is read while typing; then the rest.
    std::vector<QWidget*> order = {typedIn,  contestStatWin_.get(), prevQSOWin_.get(), qsoListWin_.get(),
                                   masterDatWin_.get(), multsWin_.get(),      clusterWin_.get(), telnetWin_.get()};
    // With two radios on, "1- New" shows the two-radio window alone: the
    // single-radio one is beside it only while it stays up from before, and
    // is not typed in. Hidden, it takes no room; it is laid out again when
    // it comes back.
    if (twoRadios && newQSOWin_->isVisible()) order.insert(order.begin() + 1, newQSOWin_.get());
    order.erase(std::remove_if(order.begin() + 1, order.end(), [&](QWidget* w) { return !placed(w); }), order.end());
    // The entry, the previous contacts, the multipliers and the calls stay whole on any screen.
    const std::vector<const QWidget*> whole = {typedIn, prevQSOWin_.get(), multsWin_.get(), masterDatWin_.get()};
    std::vector<FirstStartWindow> wanted;
    for (QWidget* w : order)
      wanted.push_back({framed(w, true), framed(w, false), std::find(whole.begin(), whole.end(), w) != whole.end()});
    const std::vector<QRect> rects = FirstStartRects(area, wanted, spare);
    for (std::size_t i = 0; i < order.size(); ++i) put(order[i], rects[i].marginsRemoved(frame));
    if (twoRadios) twoRadioPlaced_ = newQSO2RWin_->geometry();
  }
  // The two-radio window opens beside the single-radio one.
  auto frameOf = [&frame](const QWidget* w) {
    return w->isVisible() && w->frameGeometry() != w->geometry() ? w->frameGeometry() : w->geometry().marginsAdded(frame);
  };
  const QRect entry = frameOf(typedIn);
  if (placed(newQSO2RWin_.get()) && !(twoRadios && placed(newQSOWin_.get()))) {
    QRect r = BesideEntry(area, entry, framed(newQSO2RWin_.get(), true));
    r.setSize(r.size().expandedTo(framed(newQSO2RWin_.get(), false)));  // never under its least size
    if (r.right() > area.right()) r.moveRight(area.right());
    if (r.bottom() > area.bottom()) r.moveBottom(area.bottom());
    put(newQSO2RWin_.get(), r.marginsRemoved(frame));
    twoRadioAside_ = newQSO2RWin_->geometry();
  }
  // The DX information and the CW terminal open in the bottom corner, over
  // neither the entry window nor the windows read with it.
  std::vector<QRect> keep = {entry};
  for (const QWidget* w : {static_cast<QWidget*>(contestStatWin_.get()), static_cast<QWidget*>(prevQSOWin_.get())})
    if (w) keep.push_back(frameOf(w));
  for (QWidget* w : {static_cast<QWidget*>(dxInfoWin_.get()), static_cast<QWidget*>(cwTerminalForm_.get())}) {
    if (!placed(w)) continue;
    // The terminal grows by its message about the CW sender: the place keeps room for it.
    const int room = w == cwTerminalForm_.get() ? cwTerminalForm_->StatusRoom() : 0;
    QRect r = AtTheBottomCorner(area, keep, framed(w, true) + QSize(0, room), framed(w, false) + QSize(0, room));
    r.setBottom(r.bottom() - room);
    put(w, r.marginsRemoved(frame));
  }

  // A window manager tells a window's frame once it has taken the window on;
  // until then the places it reports may be older than the ones given here,
  // and a resize of the window sends such an old place back. The layout is
  // made again with the frames once every window shown has its own, before
  // the operator has moved anything.
  auto unframed = [this] {
    for (const QWidget* w : windows_)
      if (w->isWindow() && w->isVisible() && w->frameGeometry() == w->geometry()) return true;
    return false;
  };
  const bool xcb = QGuiApplication::platformName() == QLatin1String("xcb");
  if (!awaitingFrames_ && (guessedFrame || (xcb && unframed()))) {
    auto tries = std::make_shared<int>(0);
    auto* timer = new QTimer(&bar);
    timer->setInterval(50);
    QObject::connect(timer, &QTimer::timeout, &bar, [this, timer, tries, again, unframed] {
      const bool framed = mainForm_->frameGeometry() != mainForm_->geometry();
      if ((!framed || unframed()) && ++*tries < 100) return;
      timer->stop();
      timer->deleteLater();
      // A window that never gets a frame waits no longer than the bar's does.
      awaitingFrames_ = true;
      if (framed) ArrangeFirstStart(again);
      awaitingFrames_ = false;
    });
    timer->start();
  }
}

void DeskApp::KeepWindowsUnderBar(int grownBy) {
  TMainForm& bar = *mainForm_;
  if (!bar.isVisible() || grownBy == 0) return;
  if (grownBy < 0 && !pushedByBar_.empty() &&
      std::all_of(pushedByBar_.begin(), pushedByBar_.end(),
                  [](const auto& p) { return p.first->geometry() == p.second.first; })) {
    // Untouched since the list came: back where they were.
    for (const auto& [w, places] : pushedByBar_) w->setGeometry(places.second);
    pushedByBar_.clear();
    return;
  }
  std::map<QWidget*, QRect> before;
  for (QWidget* w : windows_)
    if (w != &bar && w->isWindow() && w->isVisible() && !w->isModal()) before[w] = w->geometry();
  // The room under the bar changed: the windows are laid out again in it as at a first start.
  ArrangeFirstStart(true);
  std::map<QWidget*, std::pair<QRect, QRect>> pushed;
  if (grownBy > 0)
    for (const auto& [w, was] : before) {
      auto it = pushedByBar_.find(w);
      pushed[w] = {w->geometry(), it != pushedByBar_.end() ? it->second.second : was};
    }
  pushedByBar_ = std::move(pushed);
}

void DeskApp::TranslateWindows() {
  const std::string path = FindFileNoCase(StartDir(), std::string(kDictionaryFile));
  if (!FileExists(path)) return;
  {
    IniFile dictionary(path);
    if (dictionary.ReadSections().empty())
      messages_.Error(Translate("The dictionary holds nothing to translate, the texts stay as they are:") + " " + path);
    for (QWidget* w : windows_) TranslateForm(w, "Lang", dictionary);
  }
  OpenDictionary(path);
}

}  // namespace quorva

namespace quorva {

void DeskApp::ConnectKeyer() {
  TMainForm& f = *mainForm_;
  auto checked = [&f](const char* name) {
    const QAction* a = f.Action(QString::fromLatin1(name));
    return a && a->isChecked();
  };
  singleMacroEntry_ = MakeMacroEntry(*newQSOWin_);
  twoRadioEntry_ = MakeTwoRadioMacroEntry(*newQSO2RWin_, *singleMacroEntry_);
  SetTwoRadioMacroEntry(twoRadioEntry_.get());
  keyerDesk_ = std::make_unique<KeyerDesk>(devices_, session_.Options, session_.ESM, session_.Contest, team_,
                                           &team_.Config());
  KeyerDesk& k = *keyerDesk_;
  k.UseVoiceKeyer = [checked] { return checked("UseSoniket1"); };
  k.ActiveEntry = [this, checked]() -> MacroEntryWindow* {
    if (checked("SO2Rmode1") && twoRadioMacroEntry_) return twoRadioMacroEntry_;
    return singleMacroEntry_.get();
  };
  k.Entry = &newQSOWin_->Model();
  k.SaveEntry = [this] { return newQSOWin_->bSaveClick(); };
  k.EntryChanged = [this] { newQSOWin_->Refresh(); };
  k.FocusEntries = [this](bool callField) {
    if (newQSO2RWin_->isVisible()) (callField ? newQSO2RWin_->eCall(1) : newQSO2RWin_->eRcvd(1))->setFocus();
    if (!newQSOWin_->isVisible()) return;
    QLineEdit* e = callField ? newQSOWin_->eCall() : newQSOWin_->eRcvd();
    e->setFocus();
    e->end(false);
  };
  k.ShowTXState = [this](bool tx) { newQSOWin_->ShowTXState(tx); };
  // The entry window's keys for the partial-callsign list.
  newQSOWin_->OnShowPartialCalls = [this] {
    if (!masterDatWin_->isVisible()) mainForm_->sbGeneralClick(5);
    masterDatWin_->raise();
    masterDatWin_->activateWindow();
  };
  newQSOWin_->FirstPartialCall = [this]() -> std::string {
    return masterDatWin_->sgCalls->Text(0, 0).trimmed().toStdString();
  };
  k.InstallMacroActions(&f);
  k.Attach(devices_.KeyerWindowMessages.get());

  hotKeys_ = std::make_unique<DeskHotKeys>(&f);
  DeskHotKeys& h = *hotKeys_;
  h.ClearEntries = [this] {
    newQSOWin_->ClearButtonClick();
    newQSO2RWin_->ClearButtonClick();
  };
  h.IsEntryWindow = [this](const QWidget* w) { return w == newQSOWin_.get() || w == newQSO2RWin_.get(); };
  // Spot stepping answers through its menu items once they have a command.
  auto item = [&f](const char* name) {
    return [&f, name] {
      QAction* a = f.Action(QString::fromLatin1(name));
      if (a && a->isEnabled()) a->trigger();
    };
  };
  h.NextSpot = item("Gotonextfreqspot1");
  h.PreviousSpot = item("Gotopreviousfreqspot1");
  h.BandUp = [this] { mainForm_->LogHost().BandUp(); };
  h.BandDown = [this] { mainForm_->LogHost().BandDown(); };
  h.SendKeyerCode = [this](uint32_t code) { keyerDesk_->SendKeyerCode(code); };
  h.WindowVisible = [this](int n) {
    const QWidget* w = HotkeyWindow(n);
    return w && w->isVisible();
  };
  // Alt+1 is typed on at once: the entry window comes up with its call field.
  h.BringToFront = [this](int n) {
    if (n == 1) {
      mainForm_->ReturnToEntry();
    } else if (QWidget* w = HotkeyWindow(n)) {
      w->raise();
      w->activateWindow();
      if (!w->isWindow()) w->setFocus();  // docked: the main window is what comes up
    }
  };
  h.PressToolButton = [this](int n) {
    mainForm_->sbGeneralClick(n);
    if (n == 1) mainForm_->ReturnToEntry();
  };
  h.MenuKeyHandled = [this] { mainForm_->MenuKeyHandled = true; };
  qApp->installEventFilter(&h);
}

QWidget* DeskApp::HotkeyWindow(int n) const {
  switch (n) {
    case 1: return newQSOWin_.get();
    case 2: return contestStatWin_.get();
    case 3: return prevQSOWin_.get();
    case 4: return qsoListWin_.get();
    case 5: return masterDatWin_.get();
    case 6: return multsWin_.get();
    case 7: return clusterWin_.get();
    case 8: return telnetWin_.get();
    case 0: return dxInfoWin_.get();
    default: return nullptr;
  }
}

void DeskApp::SetKeyerMessages(std::unique_ptr<KeyerMessages> messages) {
  devices_.KeyerWindowMessages = std::move(messages);
  if (keyerDesk_) keyerDesk_->Attach(devices_.KeyerWindowMessages.get());
}

void DeskApp::OpenKeyerMessages() {
  // A carrier put in by a test stays; the UDP carrier follows the port of the options.
  const int port = session_.Options.Devices.KeyerPort;
  auto* udp = dynamic_cast<UdpKeyerMessages*>(devices_.KeyerWindowMessages.get());
  const bool placeholder = !devices_.KeyerWindowMessages ||
                           dynamic_cast<NullKeyerMessages*>(devices_.KeyerWindowMessages.get());
  if (!placeholder && (!udp || udp->Port() == port)) return;
  auto fresh = std::make_unique<UdpKeyerMessages>(port);
  std::string error;
  // Without listening the messages still go out; only the keyer programs' commands are not heard.
  fresh->Listen(&error);
  SetKeyerMessages(std::move(fresh));
}

}  // namespace quorva
