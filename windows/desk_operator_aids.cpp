// The operator's aids around the entry: the CW terminal, the DX information
// and wait windows, and the on-line score report.
#include <QAction>

#include "platform/cw_buffer/cwdaemon_buffer.h"
#include "windows/contest_stat_win.h"
#include "windows/cw_terminal_win.h"
#include "windows/desk_app.h"
#include "windows/dx_info_win.h"
#include "windows/main_form.h"
#include "windows/new_qso_2r_win.h"
#include "windows/new_qso_win.h"
#include "windows/online_score.h"
#include "windows/wait_win.h"

namespace quorva {

void DeskApp::BroadcastCW(uint32_t wParam) {
  OpenKeyerMessages();
  // Like a window broadcast, nobody answers and a lost message goes unnoticed.
  devices_.KeyerWindowMessages->Broadcast(devices_.MessageIds.CWMsgId, wParam, 0, nullptr);
}

void DeskApp::OpenCwSender() {
  const DeviceOptions& d = session_.Options.Devices;
  KeyerCharBuffer* current = devices_.KeyerBuffer.get();
  auto* cwdaemon = dynamic_cast<CwdaemonCharBuffer*>(current);
  if (current && !cwdaemon && !dynamic_cast<NullKeyerCharBuffer*>(current)) return;
  if (!d.UseCwdaemon) {
    if (current && !cwdaemon) return;
    UseCwSender(std::make_unique<NullKeyerCharBuffer>());
    return;
  }
  if (cwdaemon && cwdaemon->Host() == d.CwdaemonHost && cwdaemon->Port() == d.CwdaemonPort) {
    // The option sets the speed when it changes; the speed keys change it in between.
    if (d.CwSpeed != cwSpeedOption_) cwdaemon->SetSpeed(d.CwSpeed);
    cwSpeedOption_ = d.CwSpeed;
    return;
  }
  const int wpm = cwdaemon && d.CwSpeed == cwSpeedOption_ ? cwdaemon->Wpm() : d.CwSpeed;
  cwSpeedOption_ = d.CwSpeed;
  UseCwSender(std::make_unique<CwdaemonCharBuffer>(d.CwdaemonHost, d.CwdaemonPort, wpm));
}

void DeskApp::UseCwSender(std::unique_ptr<KeyerCharBuffer> buffer) {
  ShowCwStatus("");
  if (devices_.KeyerBuffer) devices_.KeyerBuffer->OnStatus = nullptr;
  devices_.KeyerBuffer = std::move(buffer);
  devices_.KeyerBuffer->OnStatus = [this](const std::string& text) { ShowCwStatus(text); };
  devices_.KeyerBuffer->ExchangeInit(1);
}

void DeskApp::ShowCwStatus(const std::string& text) {
  const QString q = QString::fromStdString(text);
  if (newQSOWin_) newQSOWin_->ShowCwStatus(q);
  if (newQSO2RWin_) newQSO2RWin_->ShowCwStatus(q);
  if (cwTerminalForm_) cwTerminalForm_->ShowStatus(text);
}

void DeskApp::CreateOperatorAids() {
  cwTerminalForm_ = std::make_unique<TCWTerminalForm>([this]() -> KeyerCharBuffer& { return *devices_.KeyerBuffer; },
                                                      [this](uint32_t w) { BroadcastCW(w); }, session_.QuorvaIni);
  windows_.push_back(cwTerminalForm_.get());
  mainForm_->ConnectCommand(QStringLiteral("CWterminal1"),
                            [this] { cwTerminalForm_->ShowTerminal(mainForm_.get()); });

  waitWin_ = std::make_unique<TWaitWin>();
  windows_.push_back(waitWin_.get());
  team_.OnSyncWaiting = [this](bool on) {
    if (on)
      waitWin_->ShowText("Sinhronizing with server");
    else
      waitWin_->close();
  };

  dxInfoWin_ = std::make_unique<TDXinfoWin>(session_.Contest, session_.QuorvaIni);
  windows_.push_back(dxInfoWin_.get());
  // Its button is never shown; the window keys press it.
  mainForm_->ConnectToggle(QStringLiteral("sbDXinfo"), [this](bool down) { dxInfoWin_->setVisible(down); });
  if (QAction* button = mainForm_->Action(QStringLiteral("sbDXinfo"))) button->setChecked(false);
  dxInfoWin_->OnButton = [this](bool down) {
    if (QAction* button = mainForm_->Action(QStringLiteral("sbDXinfo"))) button->setChecked(down);
  };
  dxInfoWin_->OnEscape = [this] { mainForm_->LogHost().FocusEntryWindows(); };

  scoreReport_ = std::make_unique<OnlineScoreReport>(session_, messages_);
  mainForm_->ConnectCommand(QStringLiteral("Onlinescore1"), [this] { scoreReport_->mntmOnlinescore1Click(); });
  contestStatWin_->OnScoreReport = [this] { scoreReport_->HourlyReport(); };
}

}  // namespace quorva
