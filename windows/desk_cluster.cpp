// The cluster and telnet windows of quorvadesk: their creation, how they meet
// the team, the entry window, the rig and the options, and their end.
#include <QAction>
#include <QDockWidget>
#include <QLineEdit>

#include <cmath>
#include <cstdio>

#include "contests/log_check.h"
#include "engine/codepage.h"
#include "engine/codepoints.h"
#include "engine/guess_exchange.h"
#include "engine/mult_rules.h"
#include "desk/cluster_host.h"
#include "windows/cluster_win.h"
#include "windows/desk_app.h"
#include "windows/main_form.h"
#include "windows/new_qso_2r_win.h"
#include "windows/new_qso_win.h"
#include "windows/properties_win.h"
#include "windows/telnet_win.h"

namespace quorva {

void DeskApp::CreateClusterWindows() {
  clusterHost_ = std::make_unique<DeskClusterHost>(session_, team_, messages_, devices_);
  // In two-radio operation the lists of the current radio count.
  clusterHost_->EntryBandList = [this] {
    if (mainForm_->SO2RMode() && newQSO2RWin_) return newQSO2RWin_->State().Cur().Bands;
    return newQSOWin_ ? newQSOWin_->State().Bands : std::vector<std::string>();
  };
  clusterHost_->EntryModeList = [this] {
    if (mainForm_->SO2RMode() && newQSO2RWin_) return newQSO2RWin_->State().Cur().Modes;
    return newQSOWin_ ? newQSOWin_->State().Modes : std::vector<std::string>();
  };
  clusterHost_->BandMasterChecked = [this] { return switches_.UseBandMaster; };
  // The main window reads band and mode from the rig again.
  clusterHost_->OnReadRig = [this] {
    if (switches_.UseKelvado) GetTXBandMode();
  };
  clusterSpots_ = std::make_unique<ClusterSpots>(session_.Spots, *clusterHost_);

  clusterWin_ = std::make_unique<TClusterWin>(ClusterWinContext{
      *clusterSpots_, *clusterHost_, session_.Options, session_.BandPlan.BandPlan,
      [this] { return static_cast<const TContest*>(session_.Contest.CurrentContest.get()); }, session_.QuorvaIni});
  windows_.push_back(clusterWin_.get());
  clusterWin_->OnTakeSpot = [this](const TSpot& spot, const SpotTarget& target) { TakeSpot(spot, target); };
  clusterWin_->RigFreq = [this]() -> std::optional<int32_t> {
    RigControl* rig = devices_.Rigs[0].get();
    return rig ? rig->Freq() : std::nullopt;
  };
  clusterWin_->CQFreq = [this] { return switches_.CQFreq; };
  clusterWin_->RefreshBandMap = [this] { devices_.BandMapProgram->Refresh(nullptr); };
  // Esc goes back to whichever entry windows are showing.
  clusterWin_->OnEscape = [this] { mainForm_->LogHost().FocusEntryWindows(); };
  // The on-frequency field follows the list: a spot that ages out of it or a
  // new one near the rig shows there without the rig being read again.
  clusterWin_->OnListShown = [this] {
    if (spotThreads_) spotThreads_->RefreshOnFreq();
  };

  telnetButtonWin_ = std::make_unique<TTelnetButtonWin>(session_.QuorvaIni);
  telnetWin_ = std::make_unique<TTelnetWin>(session_.QuorvaIni, *telnetButtonWin_);
  windows_.push_back(telnetWin_.get());
  windows_.push_back(telnetButtonWin_.get());
  telnetWin_->SpotLifeTime = [this] { return int32_t{session_.Options.SpotLifeTime}; };
  telnetWin_->OnShDX = [this](const std::string& line) { clusterWin_->AddShDX(line, true); };

  // The spot update dropped marks; the next-spot command steps the list and takes the spot.
  OnSpotsChanged = [this] { clusterWin_->Timer1Timer(); };
  GoToClusterSpot = [this](bool forward) {
    clusterWin_->StepSpot(forward);
    clusterWin_->lbSpotsDblClick();
  };

  // Lines of the other stations go into the table at once; the list shows
  // them with its next look at the table, so a burst of spots costs one
  // showing of the list rather than one per spot.
  team_.OnSpot = [this](const std::string& line) { clusterSpots_->AddSpot(line, false); };
  team_.OnShDX = [this](const std::string& line) { clusterSpots_->AddShDX(line, false); };

  // "7 - Cluster" and "8 - Telnet" show their windows while down; closing a
  // window raises its button.
  TMainForm& form = *mainForm_;
  form.ConnectToggle(QStringLiteral("sbCluster"), [this](bool down) { ShowClusterWindow(down); });
  form.ConnectToggle(QStringLiteral("sbTelnet"), [this](bool down) { telnetWin_->setVisible(down); });
  clusterWin_->OnClosed = [this] {
    if (QAction* a = mainForm_->Action(QStringLiteral("sbCluster"))) a->setChecked(false);
  };
  form.OnClusterDockClosed = clusterWin_->OnClosed;
  telnetWin_->OnClosed = [this] {
    if (QAction* a = mainForm_->Action(QStringLiteral("sbTelnet"))) a->setChecked(false);
  };

  // The set-up restores the options: the telnet window then gets the spot
  // table and its one connection page (once), and its button captions.
  QObject::connect(propertiesWin_.get(), &TPropertiesWin::Restored, telnetWin_.get(), [this] {
    // The band map may have been replaced since the last set-up.
    AttachBandMapEvents();
    if (telnetWin_->ClusterPending) {
      telnetWin_->SetDataSet(clusterSpots_.get());
      telnetWin_->AddCluster(session_.Options.Properties.TelnetServer, session_.Options.Properties.TelnetPort);
    }
    telnetWin_->UpdateButtonCaptions();
    ApplyInternalTelnet();
  });
  // A new node replaces the connection; the cluster page follows the band.
  QObject::connect(propertiesWin_.get(), &TPropertiesWin::OptionsApplied, telnetWin_.get(), [this](bool changed) {
    const TProperties& p = session_.Options.Properties;
    if (changed) {
      telnetWin_->DeleteCluster();
      telnetWin_->SetDataSet(clusterSpots_.get());
      telnetWin_->AddCluster(p.TelnetServer, p.TelnetPort);
    }
    if (p.ClusterAutoSwitch && newQSOWin_) clusterWin_->SelectPage(newQSOWin_->State().Band());
    clusterWin_->Timer1Timer();  // the spot life or the dupe option may have changed
    ApplyInternalTelnet();
  });
}

// The program's own telnet client and the cluster monitor exclude each other.
// With the own client the cluster list docks into the main window.
void DeskApp::ApplyInternalTelnet() {
  QAction* use = mainForm_->Action(QStringLiteral("UseCluster"));
  DockClusterWindow(session_.Options.Properties.InternalTelnet);
  if (session_.Options.Properties.InternalTelnet) {
    devices_.ClusterMon->Disconnect();
    use->setEnabled(false);
    return;
  }
  use->setEnabled(true);
  if (use->isChecked() && !devices_.ClusterMon->Connect(nullptr)) use->setChecked(false);
}

void DeskApp::DockClusterWindow(bool docked) {
  if (docked == !clusterWin_->isWindow()) return;
  // Its own window comes back where it was left.
  if (docked) clusterWin_->StoreSettings();
  mainForm_->DockCluster(clusterWin_.get(), docked);
  if (!docked) clusterWin_->RestoreSettings();
  const QAction* button = mainForm_->Action(QStringLiteral("sbCluster"));
  ShowClusterWindow(button && button->isChecked());
}

void DeskApp::ShowClusterWindow(bool shown) {
  QDockWidget* dock = mainForm_->ClusterDock();
  if (!dock || dock->widget() != clusterWin_.get()) {
    clusterWin_->setVisible(shown);
    return;
  }
  clusterWin_->show();
  dock->setVisible(shown);
}

namespace {
// The band map's band and mode indexes.
const char* const kBandMapBands[] = {"160m", "80m", "40m", "30m", "20m", "17m", "15m", "12m", "10m", "6m"};
const char* const kBandMapModes[] = {"CW", "SSB", "RTTY", "SSTV", "---", "SAT", "WRON"};

template <std::size_t N>
std::string Pick(const char* const (&names)[N], int32_t i) {
  return i >= 0 && static_cast<std::size_t>(i) < N ? names[i] : "";
}
}  // namespace

uint8_t DeskApp::BandMapSpotStatus(const BandMapSpot& spot) {
  if (!session_.Contest.CurrentContest) return 0;
  const TDateTime now = UtcClock().NowUtc();
  const DateTimeParts p = DecodeDateTime(now);
  char hhnn[8];
  std::snprintf(hhnn, sizeof hhnn, "%02d:%02d", p.Hour % 100, p.Minute % 100);
  TQSOData q;
  q.QSODate = std::floor(now);
  q.QSOTime = hhnn;
  q.Call = spot.Call;
  q.Band = Pick(kBandMapBands, spot.BandIndex);
  q.Mode = Pick(kBandMapModes, spot.ModeIndex);
  const ScoringContext c = session_.Scoring();
  q.RcvdExch = GuessExchange(c, q.Call, false);
  if (CheckNewMults(c, q).Flags != 0) return 1;
  // The contact would be logged now, in UTC like every contact.
  return CheckQSO(c, q.Call, q.Band, q.Mode, now) != 0 ? 2 : 0;
}

void DeskApp::AttachBandMapEvents() {
  BandMap& map = *devices_.BandMapProgram;
  map.OnGetSpotStatus = [this](BandMapSpot& spot) { spot.Status = BandMapSpotStatus(spot); };
  // The two-radio window takes the call of its active radio here once it exists.
  map.OnSpotSelected = [this](const BandMapSpot& spot, int32_t) {
    TNewQSOWin* entry = newQSOWin_.get();
    if (!entry) return;
    entry->StopAutoCQ();  // no repeating CQ over the station chosen
    entry->eCall()->setText(QString::fromStdString(spot.Call));
    entry->raise();
    entry->activateWindow();
    entry->eCall()->setFocus();
    entry->eCall()->end(false);
  };
  // The band map closes itself: its button rises and hides it.
  map.OnExitRequest = [this] {
    QAction* button = mainForm_->Action(QStringLiteral("sbBandmap"));
    if (button && button->isChecked())
      button->trigger();
    else
      devices_.BandMapProgram->Show(false, nullptr);
  };
}

void DeskApp::ReleaseClusterWindows() {
  devices_.BandMapProgram->OnGetSpotStatus = nullptr;
  devices_.BandMapProgram->OnSpotSelected = nullptr;
  devices_.BandMapProgram->OnExitRequest = nullptr;
  team_.OnSpot = nullptr;
  team_.OnShDX = nullptr;
  // Position and size are kept when the windows go at program end.
  if (clusterWin_) clusterWin_->StoreSettings();
  if (telnetWin_) telnetWin_->StoreSettings();
  telnetWin_.reset();
  telnetButtonWin_.reset();
  clusterWin_.reset();
  clusterSpots_.reset();
  clusterHost_.reset();
}

namespace {
int LastIndexOf(const std::vector<std::string>& items, const std::string& item) {
  int found = -1;
  for (std::size_t i = 0; i < items.size(); ++i)
    if (items[i] == item) found = static_cast<int>(i);
  return found;
}
}  // namespace

namespace {
// The rig-control mode of a mode name; radios of the FT- line take CW as reverse CW.
int32_t RigModeFor(const RigControl& rig, const std::string& mode, int32_t hz) {
  const bool ft = CpPos("FT-", AnsiUpperCase(rig.RigType())) > 0;
  return RigModeOfMode(ft ? "#" + mode : mode, hz);
}
}  // namespace

void DeskApp::TakeSpot(const TSpot& spot, const SpotTarget& target) {
  if (mainForm_->SO2RMode() && newQSO2RWin_) {
    TakeSpotTwoRadio(spot, target);
    return;
  }
  TNewQSOWin* entry = newQSOWin_.get();
  if (!entry) return;
  // The operator goes to work the station: a repeating CQ would go out over it.
  entry->StopAutoCQ();
  RigControl* rig = devices_.Rigs[0].get();
  if (!switches_.UseKelvado || !rig) {
    const int band = LastIndexOf(entry->State().Bands, target.Band);
    if (band >= 0) entry->cbBandChange(band);
    const int mode = target.Mode.empty() ? -1 : LastIndexOf(entry->State().Modes, target.Mode);
    if (mode >= 0) entry->cbModeChange(mode);
  } else {
    // Where the rig was, for "Return to previous freq".
    if (const auto hz = rig->Freq()) mainForm_->SavedFreq = *hz;
    if (const auto mode = rig->Mode()) mainForm_->SavedMode = *mode;
    SetFreq(1, spot.freq, nullptr);
    if (!target.Mode.empty()) rig->SetMode(RigModeFor(*rig, target.Mode, spot.freq), nullptr);
  }
  entry->eCall()->clear();
  if (spot.dx != kCQMarkerCall) entry->eCall()->setText(QString::fromStdString(spot.dx));
  entry->eCallExit();
  entry->TakeFocus();
  entry->eCall()->end(false);
  if (session_.Options.Properties.ClusterAutoSwitch) clusterWin_->SelectPage(entry->State().Band());
}

void DeskApp::TakeSpotTwoRadio(const TSpot& spot, const SpotTarget& target) {
  TwoRadioModel& model = newQSO2RWin_->Model();
  const TwoRadioState& s = model.State();
  int aimed = s.CurRadio;
  if (!switches_.UseKelvado) {
    const int band = LastIndexOf(s.Radio(aimed).Bands, target.Band);
    if (band >= 0) model.SelectBand(aimed, band);
    const int mode = target.Mode.empty() ? -1 : LastIndexOf(s.Radio(aimed).Modes, target.Mode);
    if (mode >= 0) model.SelectMode(aimed, mode);
  } else {
    // A radio calling CQ keeps its frequency: the spot goes to the other one.
    auto tune = [&](int radio) {
      aimed = radio;
      SetFreq(radio, spot.freq, nullptr);
      RigControl* rig = devices_.Rigs[radio == 2 ? 1 : 0].get();
      if (rig && !target.Mode.empty()) rig->SetMode(RigModeFor(*rig, target.Mode, spot.freq), nullptr);
    };
    const bool run1 = !s.Radio(1).SPTag, run2 = !s.Radio(2).SPTag;
    if (run1) tune(2);
    if (run2) tune(1);
    if (!run1 && !run2) tune(s.Radio(1).Band() != target.Band ? 2 : 1);
  }
  // The marker names no station to call.
  if (spot.dx != kCQMarkerCall) model.SetCall(aimed, spot.dx);
  if (aimed != s.CurRadio) {
    model.ShowRadioMults(aimed);
    model.CheckRadioDupe(aimed);
  }
  newQSO2RWin_->Refresh();
  newQSO2RWin_->show();
  newQSO2RWin_->raise();
  newQSO2RWin_->TakeFocus();
  if (session_.Options.Properties.ClusterAutoSwitch) clusterWin_->SelectPage(model.State().Cur().Band());
}

}  // namespace quorva
