// The operator's aids around the entry: the CW terminal, the DX information
// and wait windows, and the on-line score report.
#include <QAction>

#include "engine/app_paths.h"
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
  if (current && !cwdaemon && !dynamic_cast<NullKeyerCharBuffer*>(current)) {
    HookCwSender();
    return;
  }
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
  if (devices_.KeyerBuffer) {
    devices_.KeyerBuffer->OnStatus = nullptr;
    devices_.KeyerBuffer->OnSpeed = nullptr;
    devices_.KeyerBuffer->StoredMessage = nullptr;
  }
  devices_.KeyerBuffer = std::move(buffer);
  HookCwSender();
  devices_.KeyerBuffer->ExchangeInit(1);
  // The operator finds the messages to edit once cwdaemon keys them.
  if (devices_.KeyerBuffer->Available()) StoredCwMessage(0);
}

void DeskApp::HookCwSender() {
  KeyerCharBuffer& b = *devices_.KeyerBuffer;
  b.OnStatus = [this](const std::string& text) { ShowCwStatus(text); };
  b.OnSpeed = [this](int wpm) { ShowCwSpeed(wpm); };
  b.StoredMessage = [this](int n) { return StoredCwMessage(n); };
  ShowCwSpeed(b.Speed());
}

std::string DeskApp::StoredCwMessage(int n) {
  if (!cwMessages_) {
    cwMessages_ = std::make_unique<CwMessageFile>(StartDir());
    std::string error;
    if (!cwMessages_->EnsureExists(&error)) messages_.Error(error);
  }
  // The names are filled from the keyer exchange file as the keyer programs
  // would read it now, every change typed so far included.
  return cwMessages_->Filled(n, [this](std::string_view key) { return keyerFile_->Value(key); });
}

void DeskApp::ShowCwStatus(const std::string& text) {
  const QString q = QString::fromStdString(text);
  if (newQSOWin_) newQSOWin_->ShowCwStatus(q);
  if (newQSO2RWin_) newQSO2RWin_->ShowCwStatus(q);
  if (cwTerminalForm_) cwTerminalForm_->ShowStatus(text);
}

void DeskApp::ShowCwSpeed(int wpm) {
  // The keyer programs keep their own speed, which is not known here.
  const QString text = wpm > 0 ? QStringLiteral("%1 WPM").arg(wpm) : QString();
  if (newQSOWin_) newQSOWin_->ShowCwSpeed(text);
  if (newQSO2RWin_) newQSO2RWin_->ShowCwSpeed(text);
}

void DeskApp::CreateOperatorAids() {
  cwTerminalForm_ = std::make_unique<TCWTerminalForm>([this]() -> KeyerCharBuffer& { return *devices_.KeyerBuffer; },
                                                      [this](uint32_t w) { BroadcastCW(w); }, session_.QuorvaIni);
  windows_.push_back(cwTerminalForm_.get());
  mainForm_->ConnectCommand(QStringLiteral("CWterminal1"),
                            [this] { cwTerminalForm_->ShowTerminal(); });

  waitWin_ = std::make_unique<TWaitWin>();
  windows_.push_back(waitWin_.get());
  // The merge runs in slices with the event loop going between them; the
  // window stands in front of the others meanwhile, so that the log is not
  // changed by hand under the merge.
  waitWin_->setWindowModality(Qt::ApplicationModal);
  team_.OnSyncWaiting = [this](bool on) {
    if (on)
      waitWin_->ShowText("Sinhronizing with server");
    else
      waitWin_->close();
  };
  team_.OnSyncProgress = [this](std::size_t done, std::size_t total) {
    if (waitWin_->isVisible()) waitWin_->SetProgress(done, total);
  };

  dxInfoWin_ = std::make_unique<TDXinfoWin>(session_.Contest, session_.QuorvaIni);
  windows_.push_back(dxInfoWin_.get());
  // "0 - DX info" and Alt+0 show it; the button's state is kept like the others'.
  mainForm_->ConnectToggle(QStringLiteral("sbDXinfo"), [this](bool down) { dxInfoWin_->setVisible(down); });
  dxInfoWin_->OnButton = [this](bool down) {
    if (QAction* button = mainForm_->Action(QStringLiteral("sbDXinfo"))) button->setChecked(down);
  };
  dxInfoWin_->OnEscape = [this] { mainForm_->LogHost().FocusEntryWindows(); };

  scoreReport_ = std::make_unique<OnlineScoreReport>(session_, messages_);
  mainForm_->ConnectCommand(QStringLiteral("Onlinescore1"), [this] { scoreReport_->mntmOnlinescore1Click(); });
  contestStatWin_->OnScoreReport = [this] { scoreReport_->HourlyReport(); };
}

}  // namespace quorva
