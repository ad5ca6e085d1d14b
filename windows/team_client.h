#pragma once
// The station's connections to the team server: the main connection that
// carries every message while the station is connected, and the short-lived
// synchronisation connection. Both sockets live on the user-interface thread
// and never block it: connecting runs against a timer, and what arrives is
// cut into messages that wait in one queue, handled one at a time, so that a
// message box shown while one is handled never lets the next one in.
#include <QEventLoop>
#include <QObject>
#include <QTcpSocket>
#include <QTimer>
#include <deque>
#include <functional>
#include <memory>

#include "engine/ini_file.h"
#include "engine/log_recount.h"
#include "net/dead_link.h"
#include "net/station_net.h"
#include "desk/desk_session.h"
#include "desk/log_views.h"
#include "desk/operator_messages.h"
#include "desk/team_link.h"

namespace quorva {

class TeamClient : public QObject, public TeamLink, private StationNetHost {
  Q_OBJECT
 public:
  TeamClient(DeskSession& session, OperatorMessages& messages, QObject* parent = nullptr);
  ~TeamClient() override;

  TNetwork& Config() { return cfg_; }
  StationNet& Net() { return net_; }
  // The log grid that shows what arrives; none shows nothing.
  void SetGrid(QSOListView* grid) { grid_ = grid; }
  // The entry window's sent-exchange field and its transmitter-busy look.
  std::function<void(const std::string&)> OnSentExchange;
  std::function<void(bool)> OnTXBusy;
  // Called when the main connection comes up (true) or goes down.
  std::function<void(bool)> OnConnectedChanged;
  // Totals were rebuilt after team edits or deletions changed logged contacts.
  std::function<void()> OnTotalsChanged;
  // The merge of a synchronisation begins (true) and ends, and how far it is.
  std::function<void(bool)> OnSyncWaiting;
  std::function<void(std::size_t done, std::size_t total)> OnSyncProgress;
  // The server refused the login, or admitted it after a refusal.
  std::function<void()> OnLoginChanged;
  // Spot lines, SH/DX lines, chat lines and frequency lines of other stations.
  std::function<void(const std::string&)> OnSpot, OnShDX, OnChat, OnFreq;
  // Time-outs of the connects, in ms, and the synchronisation port.
  int ConnectTimeoutMs = 3000;
  int SyncTimeoutMs = 5000;
  quint16 SyncPort = 1002;
  // A refused login is tried again this often (ms) while network mode is on.
  int LoginRetryMs = 5000;
  // A login the server neither admits nor refuses this long (ms) is told,
  // and the connection is dropped and made again.
  int LoginAnswerMs = 5000;
  // A connection lost while network mode is on is made again by itself,
  // first after ReconnectMinMs, each further try after twice as long, at
  // most ReconnectMaxMs.
  int ReconnectMinMs = 1000;
  int ReconnectMaxMs = 15000;
  // A synchronisation that receives nothing this long (ms) before the end of
  // the log has lost its link: it ends with a message.
  int SyncSilenceMs = 30000;
  // A synchronisation the server turned away as busy is tried again after this long (ms).
  int SyncBusyRetryMs = 5000;
  // How soon both connections notice a link that died without a word.
  DeadLinkTimers DeadLink;
  // The merge of a synchronisation works in slices of this many ms, the
  // event loop running between them.
  int MergeSliceMs = 20;

  // "Network mode".
  void SetNetworkMode(bool on);
  // "Connect to server": connects when not connected, else sends D and closes.
  void Connect1Click();
  // Connects to the server of the settings; the result comes later. A try
  // of the back-off (automatic) fails without a message.
  void StartConnect(bool automatic = false);
  // "Sinhronize!".
  void Sinhronize1Click();
  // The program closes: D and close, without a message.
  void Leave();
  // The set-up ran again while connected: the login is made anew.
  void Reconnect();
  // The main connection is up ("Connect to server" checked), whether or not
  // the server admitted the login.
  bool LinkUp() const { return cfg_.Connected; }
  // The server refused the login; it is tried again.
  bool Refused() const { return net_.Login() == LoginState::Refused; }
  // The main connection is up and the server admitted the login.
  bool Admitted() const { return cfg_.Connected && net_.Login() == LoginState::Admitted; }
  // The connection was lost and is being made again by itself.
  bool Reconnecting() const { return lost_ && wanted_ && networkMode_ && !Admitted(); }
  // A synchronisation is running.
  // A synchronisation is running, or waits to be tried again.
  bool Synchronizing() const {
    return sync_.state() != QAbstractSocket::UnconnectedState || syncPending_ || syncRetry_.isActive();
  }
  // Messages waiting to be handled.
  std::size_t Pending() const { return queue_.size(); }
  // Contacts of the team come faster than they are taken in: how many
  // messages wait, told when a backlog begins, as it shrinks, and with 0 once
  // it is taken in.
  std::function<void(std::size_t waiting)> OnBacklog;
  // A backlog of at least this many messages is told.
  std::size_t BacklogShown = 500;

  // TeamLink.
  bool NetworkMode() const override { return networkMode_; }
  // Connected and not refused: a refused station's messages reach no one, so
  // the windows take the road of a station without a connection, and what
  // they log goes up once the login is admitted.
  bool Connected() const override { return cfg_.Connected && !Refused(); }
  bool NetEditQSO(const TQSOData& QSO) override { return Connected() && net_.NetEditQSO(QSO); }
  bool NetDeleteQSO(const TQSOData& QSO) override;
  int32_t StationID() const override { return cfg_.StationID; }
  std::string PCName() const override { return cfg_.PCName; }
  bool AllowSerialLock() const override { return cfg_.AllowSerialLock; }
  bool LockByMacros() const override { return cfg_.LockByMacros; }
  bool SerialLocked() const override { return cfg_.SerialLocked; }
  void SetSerialLocked(bool on) override { cfg_.SerialLocked = on; }
  bool TXBusy() const override { return net_.TXBusy(); }
  bool NetAddQSO(const TQSOData& q) override;
  void NetLockSerial(uint8_t value) override;
  // Runs the event loop, user input held back, until the serial comes or
  // SerialAnswerMs has passed; a server that does not answer K leaves
  // nothing to wait for.
  void AwaitSerial() override;
  int SerialAnswerMs = 300;
  bool NetRequestSerial() override;
  bool NetSendFreq(const std::string& text) override { return Connected() && net_.NetSendFreq(text); }
  bool NetSendChat(const std::string& text) override { return Connected() && net_.NetSendChat(text); }
  void NetSendTXState(uint8_t state) override {
    if (Connected()) net_.NetSendTXState(state);
  }
  bool NetSendSpot(const std::string& line) override { return Connected() && net_.NetSendSpot(line); }
  bool NetSendShDXSpot(const std::string& line) override { return Connected() && net_.NetSendShDXSpot(line); }

 private:
  struct Received {
    TNetMessage message;
    bool sync;
  };

  // StationNetHost.
  bool Send(const TNetMessage& m) override;
  void ShowError(const std::string& text) override;
  TQSODataArr& Log() override { return session_.LogQSOs; }
  LogIoResult PutRecord(std::size_t index, const TQSOData& q) override;
  LogIoResult AppendRecords(const TQSODataArr& qs) override;
  LogIoResult ReplaceRecords(const std::vector<std::pair<std::size_t, TQSOData>>& rs) override;
  // The later contacts a team change made or unmade as repeats are scored
  // again and shown; true when any changed.
  bool RescoredLaterContacts(const std::vector<std::pair<std::size_t, TQSOData>>& olds);
  void ShowQSO(const TQSOData& q, int row) override;
  void ShowChangedRows(const std::vector<int>& rows) override;
  LogIoResult CommitTeamQSO(TQSOData& q) override;
  void SetSentExchange(const std::string& s) override;
  void SerialTaken() override;
  // Handles the server's answer to K out of turn when it waits in the queue
  // (it changes nothing but the sent exchange); true when it was there.
  bool TakeSerialAnswer();
  void TXBusyChanged(bool busy) override;
  void SyncDone() override;
  void ServerStoresAgain() override;
  void SyncWaiting(bool on) override;
  void SyncProgress(std::size_t done, std::size_t total) override {
    if (OnSyncProgress) OnSyncProgress(done, total);
  }
  void LoginAnswered(bool admitted, bool afterRefusal) override;
  void AddSpot(const std::string& s) override { Pass(OnSpot, s); }
  void AddShDX(const std::string& s) override { Pass(OnShDX, s); }
  void AddChat(const std::string& s) override { Pass(OnChat, s); }
  void UpdateFreq(const std::string& s) override { Pass(OnFreq, s); }
  static void Pass(const std::function<void(const std::string&)>& f, const std::string& s) {
    if (f) f(s);
  }

  void MainConnected();
  void MainDisconnected();
  void MainFailed();
  void SyncConnected();
  void StartSync(SyncScope scope);
  // The synchronisation ends before the end of the log: with the message, or
  // quietly for an empty one.
  void SyncFailed(const std::string& text);
  void SyncBusy();
  void RetryLogin();
  // The next try to make a lost connection again, after the back-off.
  void ScheduleReconnect();
  void LoginUnanswered();
  // The next slice of the merge or the count, once the event loop has run.
  void ScheduleMerge();
  void RunMerge();
  // One record of the synchronisation connection; true when the merge began.
  // A merge into a log file changed behind our back does not begin.
  bool TakeSyncRecord(const TNetMessage& m);
  // Whether the log file is still the one written here; told when not.
  bool LogFileHeld();
  // The totals of a merge that replaced counted contacts are counted again in
  // slices too, and the records whose multiplier text changed written back
  // a piece a slice; false while some are left.
  bool RecountStep();
  // The flush to disk of the team's contacts written so far starts off this
  // thread; its end is taken here (FinishFlush), and what was written
  // meanwhile is flushed next.
  void StartFlush();
  void FinishFlush();
  void Read(QTcpSocket& socket, NetFrameAssembler& frames, bool sync);
  void ScheduleDrain();
  void Drain();
  // Handles the team's messages that wait, as many as fit in one turn, or
  // all of them.
  void HandleTeamMessages(bool all);
  // Contacts of the team taken in since the last flush reach the file, all
  // with one flush; a file that refuses them takes them out of memory again.
  void FlushIntake();
  void TellBacklog();
  void RebuildTotalsIfStale();

  DeskSession& session_;
  OperatorMessages& messages_;
  QSOListView* grid_ = nullptr;
  TNetwork cfg_;
  StationNet net_{cfg_, *this};
  bool networkMode_ = false;
  QTcpSocket main_;
  QTcpSocket sync_;
  QTimer mainTimer_;
  QTimer syncTimer_;
  QTimer loginRetry_;
  QTimer syncSilence_;
  QTimer syncRetry_;
  bool syncActive_ = false;  // the synchronisation connection is wanted until the end of the log
  bool busyTold_ = false;    // the operator knows that the server is busy
  SyncScope retryScope_ = SyncScope::Both;
  NetFrameAssembler mainFrames_;
  NetFrameAssembler syncFrames_;
  std::deque<Received> queue_;
  // While messages of the team are handled in a turn, contacts are taken into
  // memory and written together at its end, from intakeFrom_ on.
  bool intakeOpen_ = false;
  std::size_t intakeFrom_ = 0;
  bool intakePending_ = false;
  std::size_t backlogTold_ = 0;
  bool handling_ = false;
  bool drainScheduled_ = false;
  bool totalsStale_ = false;  // a logged contact was replaced since the last rebuild
  bool totalsMoved_ = false;  // the totals moved (contacts counted in, an edit followed) since the windows showed them
  bool syncPending_ = false;  // "$$" has come but not been handled yet
  bool uploadAfterSync_ = false;  // the server stores again while a merge runs: an upload follows it
  std::unique_ptr<LogTotalsRecount> recount_;  // after a merge, until the totals are counted again
  // The merge's replaced records as they were: their later contacts are
  // scored again once, when the merge ends, not after every batch.
  std::vector<std::pair<std::size_t, TQSOData>> mergeOlds_;
  bool recountCounted_ = false;                // and then until what it changed is written back
  std::size_t writtenBack_ = 0;
  // Contacts of the team (relayed, or taken over by a merge) are shown once
  // written; their flush to disk runs off this thread, as nothing tells the
  // server or the operator that they are stored. The operator's own contacts are
  // flushed before they are reported saved, and that flush takes these too.
  LogFlushLater flushLater_;
  bool closeWaitAfterRecount_ = false;
  QEventLoop* serialWait_ = nullptr;  // the wait for the serial handed out, while it runs
  bool quiet_ = false;        // the connection is closed on purpose, without a message
  // Reconnecting: the operator wants the connection (Connect, not Leave or
  // Connect toggled off); it was lost and not yet admitted again; the
  // operator was told of the loss, of a login without an answer.
  bool wanted_ = false;
  bool lost_ = false;
  bool lostTold_ = false;
  bool noAnswerTold_ = false;
  bool autoAttempt_ = false;  // the connect under way was started by the back-off
  bool connectionSynced_ = false;  // this connection's synchronisation after admission has begun
  int reconnectDelayMs_ = 0;
  QTimer reconnect_;
  QTimer loginAnswer_;
};

}  // namespace quorva
