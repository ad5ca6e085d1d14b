#include "windows/team_client.h"

#include <QElapsedTimer>

#include <algorithm>
#include <chrono>
#include <utility>

#include "contests/contact_commit.h"
#include "contests/exchange_to_send.h"
#include "contests/rescore.h"
#include "engine/contest.h"
#include "engine/log_edit.h"
#include "engine/log_totals.h"
#include "engine/translate.h"
#include "windows/qt_convert.h"

namespace quorva {
namespace {

// Records of the server's log taken in one turn of the event loop.
constexpr int kSyncRecordsPerTurn = 250;
// How long one turn of the event loop handles messages of the team.
constexpr int kMessagesPerTurnMs = 5;
// Records a merge's recount writes back with one write call of the log.
constexpr std::size_t kWriteBackPiece = 512;
// What a connection may hold read but not yet taken apart into records:
// more waits in the system's buffers (and the server holds back), so that
// one turn of the event loop never parses a flood of records at once.
constexpr qint64 kMainReadBuffer = 64 * 1024;
constexpr qint64 kSyncReadBuffer = 256 * 1024;

}  // namespace

TeamClient::TeamClient(DeskSession& session, OperatorMessages& messages, QObject* parent)
    : QObject(parent), session_(session), messages_(messages) {
  main_.setReadBufferSize(kMainReadBuffer);
  sync_.setReadBufferSize(kSyncReadBuffer);
  mainTimer_.setSingleShot(true);
  syncTimer_.setSingleShot(true);
  loginRetry_.setSingleShot(true);
  connect(&loginRetry_, &QTimer::timeout, this, &TeamClient::RetryLogin);
  reconnect_.setSingleShot(true);
  connect(&reconnect_, &QTimer::timeout, this, [this] {
    if (!networkMode_ || !wanted_ || main_.state() != QAbstractSocket::UnconnectedState) return;
    StartConnect(true);
  });
  loginAnswer_.setSingleShot(true);
  connect(&loginAnswer_, &QTimer::timeout, this, &TeamClient::LoginUnanswered);
  connect(&main_, &QTcpSocket::connected, this, &TeamClient::MainConnected);
  connect(&main_, &QTcpSocket::disconnected, this, &TeamClient::MainDisconnected);
  connect(&main_, &QTcpSocket::errorOccurred, this, [this] {
    if (mainTimer_.isActive()) MainFailed();
  });
  connect(&mainTimer_, &QTimer::timeout, this, &TeamClient::MainFailed);
  connect(&main_, &QTcpSocket::readyRead, this, [this] { Read(main_, mainFrames_, false); });

  connect(&sync_, &QTcpSocket::connected, this, &TeamClient::SyncConnected);
  syncSilence_.setSingleShot(true);
  syncRetry_.setSingleShot(true);
  connect(&syncTimer_, &QTimer::timeout, this,
          [this] { SyncFailed("Synchronisation failed: the server's synchronisation port does not answer"); });
  connect(&syncSilence_, &QTimer::timeout, this, [this] {
    SyncFailed("Synchronisation failed: nothing came from the server for " + std::to_string((SyncSilenceMs + 999) / 1000) +
               " s");
  });
  connect(&syncRetry_, &QTimer::timeout, this, [this] {
    if (Connected()) StartSync(retryScope_);
  });
  connect(&sync_, &QTcpSocket::errorOccurred, this, [this] {
    if (syncTimer_.isActive()) SyncFailed("Synchronisation failed: the server's synchronisation port does not answer");
  });
  connect(&sync_, &QTcpSocket::readyRead, this, [this] { Read(sync_, syncFrames_, true); });
  connect(&sync_, &QTcpSocket::disconnected, this, [this] {
    // Whole records that came before the close still count; a part of one does not.
    if (sync_.bytesAvailable() > 0) Read(sync_, syncFrames_, true);
    syncFrames_.Reset();
    SyncFailed("Synchronisation failed: the server closed the connection before the whole log came");
  });
}

TeamClient::~TeamClient() {
  // The flush's end must not be posted to an object that is gone.
  static_cast<void>(flushLater_.FlushNow());
  quiet_ = true;
  syncActive_ = false;
  main_.abort();
  sync_.abort();
}

void TeamClient::StartConnect(bool automatic) {
  if (main_.state() != QAbstractSocket::UnconnectedState) return;
  mainFrames_.Reset();
  quiet_ = false;
  wanted_ = true;
  autoAttempt_ = automatic;
  reconnect_.stop();
  main_.connectToHost(ToQ(cfg_.ServerAddr), static_cast<quint16>(cfg_.Port));
  mainTimer_.start(ConnectTimeoutMs);
}

void TeamClient::Connect1Click() {
  if (main_.state() == QAbstractSocket::ConnectingState || main_.state() == QAbstractSocket::HostLookupState)
    return;  // the answer of the last attempt is still to come
  if (!cfg_.Connected) {
    StartConnect();
    return;
  }
  if (!net_.SendLeave()) {
    messages_.Error(Translate("Error sending leave message to the server!"));
    return;
  }
  wanted_ = false;
  main_.disconnectFromHost();
}

void TeamClient::MainConnected() {
  mainTimer_.stop();
  connectionSynced_ = false;
  SetDeadLinkTimers(main_.socketDescriptor(), DeadLink);
  cfg_.Connected = true;
  if (OnConnectedChanged) OnConnectedChanged(true);
  if (!net_.SendLogin()) {
    messages_.Error(Translate("Server is not available!"));
    return;
  }
  loginAnswer_.start(LoginAnswerMs);
}

void TeamClient::MainFailed() {
  mainTimer_.stop();
  main_.abort();
  if (cfg_.Connected) return;
  // The tries of the back-off fail without a word: the loss was told.
  if (lost_) ScheduleReconnect();
  if (!autoAttempt_) messages_.Error(Translate("Server is not available!"));
}

void TeamClient::ScheduleReconnect() {
  if (!networkMode_ || !wanted_ || reconnect_.isActive()) return;
  reconnectDelayMs_ = reconnectDelayMs_ <= 0 ? ReconnectMinMs : std::min(2 * reconnectDelayMs_, ReconnectMaxMs);
  reconnect_.start(reconnectDelayMs_);
}

void TeamClient::LoginUnanswered() {
  if (!cfg_.Connected || net_.Login() == LoginState::Admitted) return;
  // A server that takes the connection but not the login: told once, and
  // the connection is made again as after a loss.
  lost_ = true;
  lostTold_ = true;  // the closing is told by this message
  main_.abort();
  if (noAnswerTold_) return;
  noAnswerTold_ = true;
  messages_.Error(Translate("The server does not answer the login: it is tried again"));
}

void TeamClient::MainDisconnected() {
  if (main_.bytesAvailable() > 0) Read(main_, mainFrames_, false);
  mainFrames_.Reset();
  loginRetry_.stop();
  loginAnswer_.stop();
  const bool wasAdmitted = net_.Login() == LoginState::Admitted;
  const bool wasRefused = Refused();
  // A synchronisation uploads on this connection: it ends with it.
  syncRetry_.stop();
  if (syncActive_) SyncFailed("");
  net_.ConnectionClosed();
  if ((wasRefused || wasAdmitted) && OnLoginChanged) OnLoginChanged();
  if (!cfg_.Connected) return;
  cfg_.Connected = false;
  // Told once when it drops, not at every try to make it again; while the
  // operator wants it, it is made again by itself.
  const bool tell = !quiet_ && !lostTold_;
  if (!quiet_ && wanted_) {
    lost_ = true;
    lostTold_ = true;
    ScheduleReconnect();
  }
  if (OnConnectedChanged) OnConnectedChanged(false);
  if (tell) messages_.Error(Translate("Connection to network server closed!"));
}

void TeamClient::Leave() {
  wanted_ = false;
  reconnect_.stop();
  if (!cfg_.Connected && main_.state() != QAbstractSocket::UnconnectedState) {
    mainTimer_.stop();
    main_.abort();  // a try of the back-off under way
  }
  if (!cfg_.Connected || main_.state() != QAbstractSocket::ConnectedState) return;
  // The contacts of the team that came are taken in before the program
  // goes, not left to a later synchronisation.
  if (main_.bytesAvailable() > 0) Read(main_, mainFrames_, false);
  if (!handling_ && !net_.Merging()) {
    handling_ = true;
    HandleTeamMessages(true);
    handling_ = false;
    TellBacklog();
  }
  quiet_ = true;
  net_.SendLeave();
  main_.disconnectFromHost();
}

void TeamClient::Reconnect() {
  if (!cfg_.Connected) return;
  // A new login on a fresh connection, read like the first one; the server
  // lets the old one go first.
  quiet_ = true;
  net_.SendLeave();
  main_.flush();
  main_.abort();
  loginRetry_.stop();
  loginAnswer_.stop();
  net_.ConnectionClosed();
  if (cfg_.Connected) {
    cfg_.Connected = false;
    if (OnConnectedChanged) OnConnectedChanged(false);
  }
  StartConnect();
}

void TeamClient::Sinhronize1Click() {
  if (!cfg_.Connected) {
    messages_.Error(Translate("Please connect to server first"));
    return;
  }
  if (Refused()) {
    messages_.Error(Translate(net_.Refusal()));
    return;
  }
  busyTold_ = false;
  StartSync(SyncScope::Both);
}

void TeamClient::StartSync(SyncScope scope) {
  if (syncPending_ || net_.Merging()) {
    // The log has come: an upload that has not begun its merge does the whole one.
    if (scope == SyncScope::Both && !net_.Merging()) net_.WidenSync();
    return;
  }
  if (scope == SyncScope::UploadOnly && (syncActive_ || syncRetry_.isActive())) return;  // the running one uploads too
  // The operator's command always starts afresh: one that hangs on a dead
  // link or waits for its retry gives way.
  syncRetry_.stop();
  if (syncActive_) SyncFailed("");
  if (scope == SyncScope::Both && !LogFileHeld()) return;
  net_.BeginSync(scope);
  syncFrames_.Reset();
  syncActive_ = true;
  retryScope_ = scope;
  sync_.connectToHost(main_.peerName().isEmpty() ? ToQ(cfg_.ServerAddr) : main_.peerName(), SyncPort);
  syncTimer_.start(SyncTimeoutMs);
}

void TeamClient::SyncConnected() {
  syncTimer_.stop();
  SetDeadLinkTimers(sync_.socketDescriptor(), DeadLink);
  syncSilence_.start(SyncSilenceMs);
}

void TeamClient::SyncFailed(const std::string& text) {
  if (!syncActive_) return;
  syncActive_ = false;
  syncTimer_.stop();
  syncSilence_.stop();
  syncFrames_.Reset();
  if (sync_.state() != QAbstractSocket::UnconnectedState) sync_.abort();
  // The records that came stay for the next synchronisation to replace.
  for (auto it = queue_.begin(); it != queue_.end();) it = it->sync ? queue_.erase(it) : it + 1;
  if (!text.empty()) messages_.Error(Translate(text));
}

void TeamClient::SyncBusy() {
  syncActive_ = false;
  syncTimer_.stop();
  syncSilence_.stop();
  syncFrames_.Reset();
  if (sync_.state() != QAbstractSocket::UnconnectedState) sync_.abort();
  syncRetry_.start(SyncBusyRetryMs);
  if (busyTold_) return;
  busyTold_ = true;
  messages_.Error(Translate("The server is busy with other synchronisations: it is tried again every " +
                            std::to_string(std::max(1, SyncBusyRetryMs / 1000)) + " s"));
}

void TeamClient::SetNetworkMode(bool on) {
  networkMode_ = on;
  if (on && Refused() && !loginRetry_.isActive()) loginRetry_.start(LoginRetryMs);
  // Network mode off holds the tries to make a lost connection again.
  if (!on) reconnect_.stop();
  else if (lost_ && main_.state() == QAbstractSocket::UnconnectedState) ScheduleReconnect();
}

void TeamClient::LoginAnswered(bool admitted, bool afterRefusal) {
  loginAnswer_.stop();
  if (!admitted) {
    if (networkMode_) loginRetry_.start(LoginRetryMs);
    if (!afterRefusal && OnLoginChanged) OnLoginChanged();
    return;
  }
  loginRetry_.stop();
  reconnectDelayMs_ = 0;
  lostTold_ = false;
  noAnswerTold_ = false;
  lost_ = false;
  if (OnLoginChanged) OnLoginChanged();
  // Each connection, the first after the start as one after a loss, begins
  // with the whole "Sinhronize!": the team logged on while this station was
  // closed or away, and what was logged here meanwhile goes up. Relayed
  // contacts alone would leave it short of the server without a word.
  if (!connectionSynced_) {
    connectionSynced_ = true;
    StartSync(SyncScope::Both);
  }
}

void TeamClient::RetryLogin() {
  // Network mode switched off holds the retries until it is on again.
  if (!networkMode_ || !cfg_.Connected || !Refused()) return;
  if (net_.SendLogin()) loginAnswer_.start(LoginAnswerMs);
}

void TeamClient::Read(QTcpSocket& socket, NetFrameAssembler& frames, bool sync) {
  const QByteArray bytes = socket.readAll();
  if (sync && !syncActive_) return;  // what is left of one given up
  if (sync) syncSilence_.start(SyncSilenceMs);
  frames.Feed(reinterpret_cast<const uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size()));
  bool end = false;
  while (auto m = frames.Next()) {
    if (sync && m->Cmd() == net_cmd::kSyncBusy) return SyncBusy();
    if (sync && m->Cmd() == net_cmd::kSyncEnd) {
      // Nothing follows the end of the log.
      syncPending_ = true;
      syncActive_ = false;
      busyTold_ = false;
      syncSilence_.stop();
      end = true;
    }
    queue_.push_back({*m, sync});
    if (end) break;
  }
  if (end && socket.state() != QAbstractSocket::UnconnectedState) socket.abort();
  ScheduleDrain();
}

void TeamClient::ScheduleDrain() {
  if (drainScheduled_ || queue_.empty()) return;
  drainScheduled_ = true;
  QMetaObject::invokeMethod(this, &TeamClient::Drain, Qt::QueuedConnection);
}

void TeamClient::Drain() {
  drainScheduled_ = false;
  // A message box of the message being handled runs the event loop: the next
  // message waits until this one is done. Messages that come during the
  // merge of a synchronisation wait for its end.
  if (handling_ || queue_.empty() || net_.Merging() || recount_) return;
  handling_ = true;
  Received r = std::move(queue_.front());
  queue_.pop_front();
  bool merge = false;
  if (r.sync) {
    // The server's log is only collected until its end: the records of it
    // that wait are all taken in this turn.
    merge = TakeSyncRecord(r.message);
    for (int more = 0; !merge && more < kSyncRecordsPerTurn && !queue_.empty() && queue_.front().sync; ++more) {
      merge = TakeSyncRecord(queue_.front().message);
      queue_.pop_front();
    }
  } else {
    queue_.push_front(std::move(r));
    HandleTeamMessages(false);
  }
  handling_ = false;
  if (merge) {
    RunMerge();
    return;
  }
  TellBacklog();
  if (queue_.empty()) RebuildTotalsIfStale();
  else ScheduleDrain();
}

void TeamClient::HandleTeamMessages(bool all) {
  // Messages of the team are handled for a few milliseconds a turn: a burst
  // goes through in few turns, and the windows still paint between. The
  // contacts of a turn reach the disk with one flush, not one each.
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kMessagesPerTurnMs);
  intakeOpen_ = true;
  bool first = true;
  while (!queue_.empty() && !queue_.front().sync && (all || first || std::chrono::steady_clock::now() < until)) {
    first = false;
    Received r = std::move(queue_.front());
    queue_.pop_front();
    net_.HandleMessage(r.message);
  }
  FlushIntake();
  intakeOpen_ = false;
}

void TeamClient::FlushIntake() {
  if (!intakePending_) return;
  intakePending_ = false;
  TQSODataArr& log = session_.LogQSOs;
  const std::size_t from = std::min(intakeFrom_, log.size());
  if (from == log.size()) return;
  LogIoResult r = AppendLogRecords(session_.LogFileName, log.data() + from, log.size() - from, &flushLater_);
  StartFlush();
  if (r) {
    WriteStatLabels(session_.Scoring());
    totalsMoved_ = true;  // the statistics window shows them once the turn's messages are handled
    if (grid_) grid_->ShowQSO(log.back(), -1);
    return;
  }
  // Memory holds what the file holds: the contacts leave the log and the
  // totals are counted again; a synchronisation brings them back once the
  // file takes writes again.
  log.resize(from);
  session_.Contest.Scoring.LogIndex.Rebuild(log);
  totalsStale_ = true;
  if (grid_) grid_->LogReloaded();
  const bool open = std::exchange(intakeOpen_, false);
  messages_.Error(r.error.empty() ? "The log could not be written" : r.error);
  intakeOpen_ = open;
}

void TeamClient::TellBacklog() {
  std::size_t waiting = 0;
  for (const Received& r : queue_) waiting += r.sync ? 0 : 1;
  // Told when it begins, each time it has shrunk by a tenth, and when it ends.
  const bool tell = waiting >= BacklogShown ? backlogTold_ == 0 || waiting * 10 < backlogTold_ * 9 || waiting > backlogTold_
                                            : backlogTold_ != 0;
  if (!tell) return;
  backlogTold_ = waiting >= BacklogShown ? waiting : 0;
  if (OnBacklog) OnBacklog(backlogTold_);
}

bool TeamClient::LogFileHeld() {
  const LogIoResult held = ConfirmLogFile(session_.LogFileName);
  if (!held) messages_.Error(Translate("The logs were not synchronised:") + " " + held.error);
  return bool(held);
}

bool TeamClient::TakeSyncRecord(const TNetMessage& m) {
  // The merge reads the log and writes the server's contacts into it: into
  // a file another program changed nothing goes, and the log in memory stays
  // as it is until the operator has written it back (he is offered that).
  if (m.Cmd() == net_cmd::kSyncEnd && net_.Scope() == SyncScope::Both && !LogFileHeld()) {
    syncPending_ = false;
    return false;
  }
  return net_.HandleSyncRecord(m);
}

void TeamClient::ScheduleMerge() {
  // A timer, not a posted call: chained by posted calls, two slices could
  // run before the other timers of the windows came round again.
  QTimer::singleShot(1, Qt::PreciseTimer, this, &TeamClient::RunMerge);
}

void TeamClient::RunMerge() {
  // One slice, then the event loop runs (the windows paint, the wait window
  // shows its progress, the keys are read) before the next one.
  if (net_.Merging()) {
    if (!net_.MergeStep(std::chrono::milliseconds(MergeSliceMs))) {
      ScheduleMerge();
      return;
    }
    if (!mergeOlds_.empty()) {
      if (session_.Contest.CurrentContest) RescoredLaterContacts(mergeOlds_);
      mergeOlds_.clear();
    }
    if (totalsStale_ && session_.Contest.CurrentContest) {
      totalsStale_ = false;
      ResetLogTotals(session_.Contest.Scoring);
      ClearMultBands(session_.Contest.Scoring);
      // Replaced records went through the call index's Update, appended ones
      // are taken in by its Sync.
      recount_ = std::make_unique<LogTotalsRecount>(session_.Scoring(), FindMultRow, true);
      // The count starts in a turn of its own: setting it up is a slice's work.
      ScheduleMerge();
      return;
    }
  }
  if (recount_ && !RecountStep()) {
    ScheduleMerge();
    return;
  }
  syncPending_ = false;
  if (std::exchange(uploadAfterSync_, false) && Connected()) StartSync(SyncScope::UploadOnly);
  TellBacklog();
  if (queue_.empty()) RebuildTotalsIfStale();
  else ScheduleDrain();
}

bool TeamClient::RecountStep() {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(MergeSliceMs);
  while (!recountCounted_ && std::chrono::steady_clock::now() < until) recountCounted_ = recount_->Step(256);
  if (!recountCounted_) return false;
  // Written in place, not as a rewrite of the whole log in one turn: a record
  // written with what memory holds for it is right whatever changed since.
  const std::vector<std::size_t>& changed = recount_->Changed();
  const TQSODataArr& log = session_.LogQSOs;
  LogIoResult r;
  for (bool first = true; writtenBack_ < changed.size() && (first || std::chrono::steady_clock::now() < until);
       first = false) {
    std::vector<std::pair<std::size_t, TQSOData>> records;
    const std::size_t end = std::min(changed.size(), writtenBack_ + kWriteBackPiece);
    for (; writtenBack_ < end; ++writtenBack_)
      if (changed[writtenBack_] < log.size()) records.emplace_back(changed[writtenBack_], log[changed[writtenBack_]]);
    r = RewriteLogRecords(session_.LogFileName, records, &flushLater_);
    if (!r.Written()) writtenBack_ = changed.size();
  }
  StartFlush();
  if (writtenBack_ < changed.size()) return false;
  recount_.reset();
  recountCounted_ = false;
  writtenBack_ = 0;
  totalsMoved_ = true;  // the windows show the new totals
  if (closeWaitAfterRecount_) {
    closeWaitAfterRecount_ = false;
    if (OnSyncWaiting) OnSyncWaiting(false);
  }
  if (!r) messages_.Error(r.error);
  return true;
}

void TeamClient::StartFlush() {
  flushLater_.Start([this] { QMetaObject::invokeMethod(this, &TeamClient::FinishFlush, Qt::QueuedConnection); });
}

void TeamClient::FinishFlush() {
  if (!flushLater_.Ended()) {
    QTimer::singleShot(1, Qt::PreciseTimer, this, &TeamClient::FinishFlush);
    return;
  }
  const LogIoResult r = flushLater_.Finish();
  StartFlush();
  if (r) return;
  // The contacts stay shown and in the file as the kernel holds it; a
  // disk that failed them is told.
  const bool open = std::exchange(intakeOpen_, false);
  messages_.Error(r.error);
  intakeOpen_ = open;
}

void TeamClient::SyncWaiting(bool on) {
  // The wait window stays up while the totals are counted again, so that
  // nothing is logged by hand into half-counted totals.
  if (!on && totalsStale_ && session_.Contest.CurrentContest) {
    closeWaitAfterRecount_ = true;
    return;
  }
  if (OnSyncWaiting) OnSyncWaiting(on);
}

bool TeamClient::Send(const TNetMessage& m) {
  if (main_.state() != QAbstractSocket::ConnectedState) return false;
  if (main_.write(reinterpret_cast<const char*>(m.data()), kNetMessageSize) != static_cast<qint64>(kNetMessageSize))
    return false;
  main_.flush();
  return true;
}

void TeamClient::ShowError(const std::string& text) {
  // A message box runs the event loop, where the operator may log: the file
  // first gets what was taken in before.
  FlushIntake();
  const bool open = std::exchange(intakeOpen_, false);
  messages_.Error(Translate(text));
  intakeOpen_ = open;
}

LogIoResult TeamClient::PutRecord(std::size_t index, const TQSOData& q) {
  FlushIntake();
  TQSODataArr& log = session_.LogQSOs;
  if (index < log.size()) {
    // A team edit, deletion or synchronised copy changes a counted contact:
    // the totals follow for that contact alone where the contest allows it,
    // else by a rebuild once the messages that came together are all handled.
    const TQSOData old = log[index];
    LogIoResult r = ReplaceLogRecord(log, session_.Contest.Scoring.LogIndex, session_.LogFileName, index, q);
    if (!r) return r;
    if (session_.Contest.CurrentContest && RescoredLaterContacts({{index, old}})) totalsStale_ = true;
    if (!totalsStale_ && session_.Contest.CurrentContest) {
      if (std::optional<LogIoResult> updated = UpdateTotalsAfterReplace(session_.Scoring(), index, old)) {
        if (!*updated) messages_.Error(updated->error);
        totalsMoved_ = true;
        return r;
      }
    }
    totalsStale_ = true;
    return r;
  }
  LogIoResult r = AppendLogRecord(session_.LogFileName, q);
  if (r) {
    log.push_back(AsStored(q));
    totalsStale_ = true;  // taken over as it is, not scored: the rebuild counts it
  }
  return r;
}

LogIoResult TeamClient::ReplaceRecords(const std::vector<std::pair<std::size_t, TQSOData>>& rs) {
  FlushIntake();
  TQSODataArr& log = session_.LogQSOs;
  std::vector<std::pair<std::size_t, TQSOData>> stored;
  stored.reserve(rs.size());
  for (const auto& [index, q] : rs) {
    if (index >= log.size()) return LogIoResult{false, "The log has no record " + std::to_string(index + 1)};
    stored.emplace_back(index, AsStored(q));
  }
  LogIoResult r = RewriteLogRecords(session_.LogFileName, stored, &flushLater_);
  StartFlush();
  if (!r) return r;
  // Counted contacts changed: the totals are counted again after the merge.
  std::vector<std::pair<std::size_t, TQSOData>> olds;
  olds.reserve(stored.size());
  for (auto& [index, q] : stored) {
    olds.emplace_back(index, std::move(log[index]));
    log[index] = std::move(q);
    session_.Contest.Scoring.LogIndex.Update(log, index, olds.back().second.Call);
  }
  if (session_.Contest.CurrentContest) {
    if (net_.Merging())
      std::move(olds.begin(), olds.end(), std::back_inserter(mergeOlds_));
    else
      RescoredLaterContacts(olds);
  }
  totalsStale_ = true;
  return r;
}

bool TeamClient::RescoredLaterContacts(const std::vector<std::pair<std::size_t, TQSOData>>& olds) {
  // A deletion or a changed call can end or begin a repeat of a later
  // contact: it scores again as a rescoring scores it. The station that
  // changed the record sends that record alone.
  std::vector<std::size_t> changed;
  const LogIoResult w = RescoreAfterTeamChanges(session_.Scoring(), olds, changed, &flushLater_);
  StartFlush();
  if (!w) ShowError(w.error);
  if (changed.empty()) return false;
  std::vector<int> rows(changed.begin(), changed.end());
  ShowChangedRows(rows);
  return true;
}

LogIoResult TeamClient::AppendRecords(const TQSODataArr& qs) {
  FlushIntake();
  TQSODataArr& log = session_.LogQSOs;
  const std::size_t before = log.size();
  if (!session_.Contest.CurrentContest || totalsStale_) {
    // Counted once a contest is selected, or by the count that follows a
    // merge which replaced counted contacts.
    for (const TQSOData& q : qs) log.push_back(AsStored(q));
    totalsStale_ = true;
  } else {
    // Counted in as they come, with the points they came with: what a
    // rebuild of the whole log gives, at the cost of these contacts only.
    const ScoringContext c = session_.Scoring();
    // A commit to memory only writes no file, so it cannot fail; the file is written below.
    for (TQSOData q : qs)
      static_cast<void>(CommitContact(c, q, ContactPoints::Keep, FindMultRow, ContactStore::MemoryOnly));
    WriteStatLabels(c);
    totalsMoved_ = true;
  }
  LogIoResult r = AppendLogRecords(session_.LogFileName, log.data() + before, log.size() - before, &flushLater_);
  StartFlush();
  if (!r) {
    // The file did not take them: memory holds what the file holds, and the
    // totals are counted again.
    log.resize(before);
    session_.Contest.Scoring.LogIndex.Rebuild(log);
    totalsStale_ = true;
  }
  return r;
}

void TeamClient::RebuildTotalsIfStale() {
  if (!totalsStale_ && !totalsMoved_) return;
  const bool rebuild = totalsStale_;
  totalsStale_ = totalsMoved_ = false;
  if (!session_.Contest.CurrentContest) return;
  if (rebuild) {
    LogIoResult r = RebuildLogTotals(session_.Scoring(), false);
    if (!r) messages_.Error(r.error);
  }
  if (OnTotalsChanged) OnTotalsChanged();
}

void TeamClient::ShowQSO(const TQSOData& q, int row) {
  // Contacts taken in together are shown together, once they are on disk.
  if (row < 0 && intakePending_) return;
  if (grid_) grid_->ShowQSO(q, row);
}

void TeamClient::ShowChangedRows(const std::vector<int>& rows) {
  if (grid_) grid_->ShowChangedRows(rows);
}

LogIoResult TeamClient::CommitTeamQSO(TQSOData& q) {
  // Without a contest the contact is still kept; a rescoring counts it later.
  if (!session_.Contest.CurrentContest) return PutRecord(session_.LogQSOs.size(), q);
  if (!intakeOpen_) {
    LogIoResult r = CommitNetQSO(session_.Scoring(), q);
    totalsMoved_ = totalsMoved_ || bool(r);
    return r;
  }
  // Taken into memory now; the file gets the contacts of this turn at its end.
  if (!intakePending_) {
    intakePending_ = true;
    intakeFrom_ = session_.LogQSOs.size();
  }
  return CommitNetQSO(session_.Scoring(), q, ContactStore::MemoryOnly);
}

void TeamClient::SetSentExchange(const std::string& s) {
  if (OnSentExchange) OnSentExchange(s);
}

void TeamClient::TXBusyChanged(bool busy) {
  if (OnTXBusy) OnTXBusy(busy);
}

void TeamClient::SyncDone() {
  // The exchange to send asks the server for the serial again.
  if (Connected()) net_.NetRequestSerial();
}

void TeamClient::ServerStoresAgain() {
  // What the server refused is found as by a station admitted after a refusal:
  // what the server lacks goes up. A merge under way may have sent some of it
  // before the server could store it: the upload follows its end.
  if (syncPending_ || net_.Merging()) {
    uploadAfterSync_ = true;
    return;
  }
  StartSync(SyncScope::UploadOnly);
}

bool TeamClient::NetDeleteQSO(const TQSOData& QSO) {
  if (!Connected()) {
    messages_.Error(Translate("Net delete error!"));
    return false;
  }
  return net_.NetDeleteQSO(QSO);
}

bool TeamClient::NetAddQSO(const TQSOData& q) {
  if (!Connected()) {
    messages_.Error(Translate("Net add QSO error!"));
    return false;
  }
  return net_.NetAddQSO(q);
}

void TeamClient::NetLockSerial(uint8_t value) {
  if (!Connected()) return;
  // Only a contest whose exchange is the server's serial takes the number
  // handed out; others keep the exchange they send.
  const bool fromServer = session_.Contest.CurrentContest && TakesSerialFromServer(session_.Scoring(), std::string());
  net_.NetLockSerial(value, fromServer);
}

bool TeamClient::NetRequestSerial() {
  if (!Connected()) return false;
  return net_.NetRequestSerial();
}

void TeamClient::SerialTaken() {
  if (serialWait_) serialWait_->quit();
}

bool TeamClient::TakeSerialAnswer() {
  for (auto it = queue_.begin(); it != queue_.end(); ++it) {
    if (it->sync || it->message.Cmd() != net_cmd::kSerialTaken) continue;
    const TNetMessage m = it->message;
    queue_.erase(it);
    net_.HandleMessage(m);
    return true;
  }
  return false;
}

void TeamClient::AwaitSerial() {
  if (serialWait_ || !Connected() || !net_.SerialAwaited()) return;
  QElapsedTimer clock;
  clock.start();
  QEventLoop loop;
  QTimer timer;
  timer.setSingleShot(true);
  connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
  // What arrives is read into the queue first (connected before this).
  const QMetaObject::Connection arrived = connect(&main_, &QTcpSocket::readyRead, &loop, &QEventLoop::quit);
  serialWait_ = &loop;
  while (net_.SerialAwaited() && Connected() && !TakeSerialAnswer()) {
    const qint64 left = SerialAnswerMs - clock.elapsed();
    if (left <= 0) break;
    timer.start(static_cast<int>(left));
    loop.exec(QEventLoop::ExcludeUserInputEvents);
  }
  serialWait_ = nullptr;
  disconnect(arrived);
}

}  // namespace quorva
