#include "server/core/server_core.h"

#include <unistd.h>

#include <algorithm>
#include <bitset>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>
#include <deque>
#include <limits>

#include "engine/codepoints.h"
#include "engine/file_util.h"
#include "engine/numbers.h"
#include "net/station_net.h"
#include "server/core/serial_counter.h"

namespace quorva {
namespace {

TDateTime ReadModTime(const uint8_t* rec) {
  TDateTime t;
  std::memcpy(&t, rec + qso_layout::ModTime, sizeof t);
  return t;
}

// Day counts: 1 January 1900, 1 January 10000 and 1 January of year 1.
constexpr TDateTime kFirstDay1900 = 2.0;
constexpr TDateTime kFirstDay10000 = 2958466.0;
constexpr TDateTime kFirstDayYear1 = -693593.0;

// A contact dated before 1900 is dropped; so is one whose dates are no dates
// at all (not finite, or beyond year 9999), as nobody could read them back.
bool PlausibleDates(const TNetMessage& m) {
  TDateTime d = m.QSODate(), t = m.ModTime();
  return std::isfinite(d) && d >= kFirstDay1900 && d < kFirstDay10000 && std::isfinite(t) && t >= kFirstDayYear1 &&
         t < kFirstDay10000;
}

// What the stations refuse on a record from the server (a date, frequency or
// modification time that is no number) the server neither stores nor relays.
bool Storable(const TNetMessage& m) { return m.NumbersSound() && PlausibleDates(m); }

// A version stored over another is stamped later than it by more than two
// times that count as one (see SameModTime), whatever the clocks of the
// stations: the server's order of arrival is the order of the versions.
constexpr TDateTime kStampStep = 0.000002;

void SplitLogin(const std::string& text, std::string& name, std::string& id) {
  std::size_t comma = text.find(',');
  if (comma == std::string::npos) {
    name.clear();
    id = text;
  } else {
    name = text.substr(0, comma);
    id = text.substr(comma + 1);
  }
}

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

std::string LocalTimeText() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char buf[16];
  std::strftime(buf, sizeof buf, "%H:%M:%S", &tm);
  return buf;
}

class NullView final : public ServerView {
 public:
  void AddProtocolLine(const std::string&) override {}
  void StationAdded(const std::string&) override {}
  void StationsListed(const std::vector<std::string>&) override {}
  void ShowQSO(const TQSOData&, std::size_t, bool) override {}
  void ShowQSOAt(const TServerLog&, std::size_t, bool) override {}
  void ShowSerialCounter(const std::string&) override {}
};

NullView g_nullView;

// Contacts stored with one write and relayed before the next frames are read:
// what one sender may queue past the bound before it is held back, so a
// quarter of the bound, and at most a read's worth (a write per read costs
// less than its relay; more in one write only delays the relay).
std::size_t ContactBatch(const ServerLimits& limits) {
  return std::clamp<std::size_t>(limits.relayBacklogBytes / 4 / kNetMessageSize, 1, 256);
}

}  // namespace

struct ServerCore::Peer {
  ServerConnection* conn = nullptr;
  std::string address;
  NetFrameAssembler frames;
  bool admitted = false;  // answered L#OK; its login holds name and ID
  std::string loginName, loginId;
  bool closing = false;  // closed by the server; its end has not been reported yet
  // A send to it failed: nothing more goes to it, but what it sent before its
  // end is still handled, stored and relayed to the others.
  bool gone = false;
  int64_t due = 0;       // by then it must have logged in, or registered its login

  // What was queued for this peer and what of it the network took, in bytes
  // since it connected, and when it last took any.
  uint64_t queued = 0, taken = 0;
  int64_t lastTaken = 0;
  // The untaken bytes in queue order, each run by the station whose record
  // caused it (nullptr: none, or one gone).
  struct Run {
    Peer* cause;
    std::size_t bytes;
  };
  std::deque<Run> backlog;
  // The untaken bytes per cause; over while beyond the bound, until half of
  // the bound is left.
  struct Share {
    Peer* cause;
    std::size_t bytes;
    bool over;
  };
  std::vector<Share> shares;

  // Told ERR#STORE since the log file last took a write; the first contact
  // refused to it, tried again now and then while the file refuses writes.
  bool toldNotStored = false;
  std::optional<TNetMessage> retry;

  std::size_t overAt = 0;  // readers where this station's relays are beyond the bound
  bool heldBack = false;   // not read until they drain

  // Log transfer: the next record, the records noted at connect, "$$" sent.
  std::size_t sinhroNext = 0, sinhroCount = 0;
  bool sinhroEnded = false;
  bool sinhroWaiting = false;  // for the C of its station's login

  Share& ShareOf(Peer* cause) {
    for (Share& s : shares)
      if (s.cause == cause) return s;
    return shares.emplace_back(Share{cause, 0, false});
  }
};

// Connections that end while an event is being handled are detached after it,
// so that no list changes under a relay.
class ServerCore::Busy {
 public:
  explicit Busy(ServerCore& core) : core_(core) { ++core_.busy_; }
  ~Busy() {
    if (--core_.busy_ == 0) core_.RunDeferred();
  }

 private:
  ServerCore& core_;
};

ServerCore::ServerCore(std::string logFileName, ServerView* view)
    : logFileName_(std::move(logFileName)), view_(view ? view : &g_nullView) {}

ServerCore::~ServerCore() = default;

std::string ServerCore::TimeText() const { return timeText_ ? timeText_() : LocalTimeText(); }

int64_t ServerCore::NowMs() const {
  if (nowMs_) return nowMs_();
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void ServerCore::Protocol(const std::string& line) { view_->AddProtocolLine(line); }

void ServerCore::AddEvent(const std::string& text) { Protocol(TimeText() + " " + text); }

void ServerCore::ListStations() {
  std::vector<std::string> names;
  names.reserve(stations_.size());
  for (const TAliveRecord& s : stations_) names.push_back(s.Name);
  view_->StationsListed(names);
}

bool ServerCore::HasRegisteredStationAt(std::string_view address) const {
  for (const TAliveRecord& s : stations_)
    if (const Peer* p = FindPeer(clients_, s.Connection); p && !p->closing && p->address == address) return true;
  return false;
}

bool ServerCore::AwaitsRegistrationAt(std::string_view address) const {
  for (const auto& p : clients_)
    if (p->admitted && !p->closing && !p->gone && p->address == address && !IsRegistered(*p)) return true;
  return false;
}

bool ServerCore::IsHeldBack(const ServerConnection* conn) const {
  const Peer* p = FindPeer(clients_, conn);
  return p && p->heldBack && !p->closing;
}

bool ServerCore::IsRegistered(const Peer& p) const {
  return std::any_of(stations_.begin(), stations_.end(),
                     [&](const TAliveRecord& s) { return s.Connection == p.conn; });
}

ServerCore::Peer* ServerCore::FindPeer(const std::vector<std::unique_ptr<Peer>>& list,
                                       const ServerConnection* conn) const {
  for (const auto& p : list)
    if (p->conn == conn) return p.get();
  return nullptr;
}

// ---------------------------------------------------------------- log and counter

LogIoResult ServerCore::LoadServerLog() {
  // What the previous log could not flush is lost to it: the event log says so.
  if (const LogIoResult closed = logFile_.Close(); !closed) Protocol(TimeText() + " " + closed.error);
  // A log begun anew begins the serials anew too.
  const bool newLog = !FileExists(logFileName_);
  std::vector<QSOBytes> loaded;
  LogIoResult r = LoadLogRecords(logFileName_, loaded);
  records_.assign(loaded);
  loaded = {};
  serialMark_ = 0;
  serialUnsaved_ = false;
  std::string mark;
  if (newLog) ::unlink(SerialFileName().c_str());
  else if (ReadWholeFile(SerialFileName(), mark)) serialMark_ = std::max(0, StrToIntStrict(Trim(mark)).value_or(0));
  serialCounter_ = std::max(1, serialMark_);
  if (!r) records_.clear();
  lastById_.Rebuild();
  for (std::size_t i = 0; i < records_.size(); ++i) ShowRecord(i, true);
  // Held open while the server runs: an open and close per contact costs more than the relay.
  if (r) r = logFile_.Open(logFileName_);
  return r;
}

bool ServerCore::FlushPending() {
  const LogIoResult r = logFile_.Sync();
  if (!r) Protocol(TimeText() + " " + r.error);
  return r.ok;
}

bool ServerCore::StartFlush(std::function<void()> done) { return logFile_.StartSync(std::move(done)); }

bool ServerCore::FlushEnded() const { return logFile_.SyncEnded(); }

bool ServerCore::FinishFlush() {
  const LogIoResult r = logFile_.FinishSync();
  if (!r) Protocol(TimeText() + " " + r.error);
  if (logFile_.Unsynced() && onUnflushed_) onUnflushed_();
  return r.ok;
}

void ServerCore::ChooseContest(std::string_view contestName) {
  contestName_ = std::string(contestName);
  serialCounter_ = std::max(CalcSerialCounter(serverQSOs_, contestName), serialMark_);
  ShowSerialCounter();
}

std::string ServerCore::SerialFileName() const { return ChangeFileExt(logFileName_, ".serial"); }

// The counter after a K is kept before anyone hears of it, so that a restart
// cannot hand out again what was handed out before.
// One that cannot be stored now is tried again at every tick until it is.
bool ServerCore::StoreSerialMark(int32_t counter) {
  if (counter <= serialMark_) return true;
  if (!WriteFileAtomically(SerialFileName(), IntToStr(counter) + "\r\n")) {
    if (!serialUnsaved_)
      Protocol(TimeText() + " The serial counter could not be stored in " + Quoted(SerialFileName()) +
               "; it is tried again");
    serialUnsaved_ = true;
    return false;
  }
  if (serialUnsaved_) Protocol(TimeText() + " The serial counter is stored again");
  serialUnsaved_ = false;
  serialMark_ = counter;
  return true;
}

std::string ServerCore::ShowSerialCounter() {
  std::string text = SerialCounterText(serialCounter_);
  view_->ShowSerialCounter(text);
  return text;
}

// ---------------------------------------------------------------- connection events

void ServerCore::MainConnected(ServerConnection* conn) {
  Busy busy(*this);
  if (FindPeer(clients_, conn)) return;
  auto p = std::make_unique<Peer>();
  p->conn = conn;
  p->address = conn->PeerAddress();
  p->due = NowMs() + limits_.loginMs;
  Protocol(TimeText() + " Connection from " + Quoted(p->address));
  clients_.push_back(std::move(p));
}

void ServerCore::MainReceived(ServerConnection* conn, const uint8_t* data, std::size_t n) {
  Busy busy(*this);
  Peer* p = FindPeer(clients_, conn);
  if (!p || p->closing) return;
  p->frames.Feed(data, n);
  HandleFrames(*p);
}

// Handles the whole frames that wait, until there are none or the station is
// held back. Contacts that arrive one after another are stored with one
// write, then relayed in order: a write per contact would cost more than its relay.
void ServerCore::HandleFrames(Peer& p) {
  contacts_.clear();
  while (!p.closing && !p.heldBack) {
    std::optional<TNetMessage> m = p.frames.Next();
    if (m && p.admitted && m->CmdChar(0) == 'N') {
      contacts_.push_back(*m);
      if (contacts_.size() < ContactBatch(limits_)) continue;
      StoreContacts(p);
      continue;
    }
    if (!contacts_.empty()) {
      StoreContacts(p);
      if (p.closing) break;
    }
    if (!m) break;
    HandleMessage(p, *m);
  }
  contacts_.clear();
}

void ServerCore::MainWritten(ServerConnection* conn) {
  Busy busy(*this);
  if (Peer* p = FindPeer(clients_, conn); p && !p->closing) Drain(*p);
}

void ServerCore::MainDisconnected(ServerConnection* conn) {
  if (busy_ > 0) {
    if (Peer* p = FindPeer(clients_, conn)) p->closing = true;
    deferredMain_.push_back(conn);
    return;
  }
  Busy busy(*this);
  // What the station sent before it went is still handled, whatever waits
  // for the readers.
  if (Peer* p = FindPeer(clients_, conn); p && !p->closing)
    while (!p->closing && p->frames.PendingBytes() >= kNetMessageSize) {
      p->heldBack = false;
      HandleFrames(*p);
    }
  DetachMain(conn);
}

void ServerCore::SinhroConnected(ServerConnection* conn) {
  Busy busy(*this);
  if (FindPeer(sinhro_, conn)) return;
  std::size_t fromAddress = 0, open = 0;
  const std::string address = conn->PeerAddress();
  for (const auto& other : sinhro_)
    if (!other->closing) {
      ++open;
      fromAddress += other->address == address;
    }
  auto owned = std::make_unique<Peer>();
  Peer& p = *owned;
  p.conn = conn;
  p.address = address;
  sinhro_.push_back(std::move(owned));
  Protocol(TimeText() + " Sinhro-Connection from " + Quoted(p.address));
  // Each transfer holds a queue of its own: a few at a time, so that the
  // memory they take stays bounded.
  if (fromAddress >= limits_.sinhroPerAddress) return TurnAway(p, "too many synchronisations from this address");
  if (open >= limits_.sinhroTotal) return TurnAway(p, "too many synchronisations at once");
  // A station's C may be read after its synchronisation's connect: the log
  // waits for it.
  if (!HasRegisteredStationAt(address) && AwaitsRegistrationAt(address)) {
    p.sinhroWaiting = true;
    return;
  }
  StartSinhro(p);
}

// The whole log as it is now goes to the station that asked, and to no one else.
void ServerCore::StartSinhro(Peer& p) {
  p.sinhroWaiting = false;
  p.sinhroCount = records_.size();
  FillSinhro(p);
}

// A synchronisation that cannot run now is told so before it is closed, so
// that the station says it and tries again later.
void ServerCore::TurnAway(Peer& p, const std::string& reason) {
  TNetMessage busy;
  busy.SetCmd(net_cmd::kSyncBusy);
  p.conn->Send(busy.data(), kNetMessageSize);
  p.closing = true;
  Protocol(TimeText() + " Dropped " + Quoted(p.address) + ": " + reason);
  p.conn->Close(false);
}

void ServerCore::SinhroWritten(ServerConnection* conn) {
  Busy busy(*this);
  if (Peer* p = FindPeer(sinhro_, conn); p && !p->closing) {
    Drain(*p);
    FillSinhro(*p);
  }
}

// Tops the connection's queue up with the next records of the log, then "$$".
void ServerCore::FillSinhro(Peer& p) {
  if (p.sinhroWaiting) return;
  auto room = [&] {
    const std::size_t waiting = p.conn->QueuedBytes();
    return waiting == 0 || waiting + kNetMessageSize <= limits_.sinhroQueueBytes;
  };
  while (!p.closing && p.sinhroNext < p.sinhroCount && room()) {
    if (!SendTo(p, TNetMessage::Contact(net_cmd::kSyncQSO, records_[p.sinhroNext]), nullptr)) return;
    ++p.sinhroNext;
  }
  if (p.closing || p.sinhroEnded || p.sinhroNext < p.sinhroCount || !room()) return;
  TNetMessage end;
  end.SetCmd(net_cmd::kSyncEnd);
  p.sinhroEnded = SendTo(p, end, nullptr);
}

void ServerCore::Tick() {
  Busy busy(*this);
  if (serialUnsaved_) StoreSerialMark(serialCounter_);
  RetryRefused();
  const int64_t now = NowMs();
  for (auto* list : {&clients_, &sinhro_})
    for (std::size_t i = 0; i < list->size(); ++i) {
      Peer& p = *(*list)[i];
      if (p.closing || p.gone) continue;
      Drain(p);
      if (list == &sinhro_) FillSinhro(p);
      if (p.closing) continue;
      if (p.conn->QueuedBytes() > 0 && now - p.lastTaken >= limits_.stallMs)
        DropPeer(p, "it does not read what is sent to it");
      else if (list == &sinhro_ && p.sinhroEnded && now - p.lastTaken >= limits_.loginMs)
        DropPeer(p, "it did not close after the log");
      else if (list == &sinhro_ && p.sinhroWaiting && !AwaitsRegistrationAt(p.address))
        DropPeer(p, "no station is logged in from it");
      else if (list == &clients_ && !p.admitted && now >= p.due)
        DropPeer(p, "it did not log in");
      else if (list == &clients_ && p.admitted && now >= p.due && !IsRegistered(p))
        DropPeer(p, "it did not register its login");
    }
}

void ServerCore::SinhroDisconnected(ServerConnection* conn) {
  if (busy_ > 0) {
    if (Peer* p = FindPeer(sinhro_, conn)) p->closing = true;
    deferredSinhro_.push_back(conn);
    return;
  }
  Busy busy(*this);
  DetachSinhro(conn);
}

void ServerCore::CloseAll() {
  Busy busy(*this);
  for (auto* list : {&clients_, &sinhro_})
    for (auto& p : *list)
      if (!p->closing) {
        p->closing = true;
        ReleaseStation(*p);
        ReleaseBacklog(*p);
        p->conn->Close(true);
      }
  FlushPending();  // a failure is in the event log; nothing else is left to do at the end
}

void ServerCore::DetachMain(ServerConnection* conn) {
  auto it = std::find_if(clients_.begin(), clients_.end(), [&](const auto& p) { return p->conn == conn; });
  if (it == clients_.end()) return;
  Peer& p = **it;
  Protocol(TimeText() + " Disconnect from " + Quoted(p.address));
  ReleaseStation(p);
  ReleaseBacklog(p);
  ForgetCause(p);
  clients_.erase(it);
}

void ServerCore::DetachSinhro(ServerConnection* conn) {
  auto it = std::find_if(sinhro_.begin(), sinhro_.end(), [&](const auto& p) { return p->conn == conn; });
  if (it == sinhro_.end()) return;
  Protocol(TimeText() + " Sinhro-disconnect from " + Quoted((*it)->address));
  sinhro_.erase(it);
}

void ServerCore::RunDeferred() {
  ++busy_;
  while (!deferredMain_.empty() || !deferredSinhro_.empty() || !released_.empty()) {
    std::vector<ServerConnection*> mains, syncs;
    mains.swap(deferredMain_);
    syncs.swap(deferredSinhro_);
    for (ServerConnection* c : mains) DetachMain(c);
    for (ServerConnection* c : syncs) DetachSinhro(c);
    std::vector<Peer*> released;
    released.swap(released_);
    ReadOn(released);
  }
  --busy_;
}

// ---------------------------------------------------------------- relay

// A relay is queued whatever the reader's backlog: a station that sends much
// is held back instead (HoldBack), and one that stops reading is closed by Tick.
bool ServerCore::SendTo(Peer& p, const TNetMessage& m, Peer* cause) {
  return SendTo(p, m.data(), kNetMessageSize, cause);
}

bool ServerCore::SendTo(Peer& p, const uint8_t* messages, std::size_t n, Peer* cause, const SharedBytes* shared) {
  if (p.closing || p.gone) return false;
  const std::size_t waiting = p.conn->QueuedBytes();
  if (waiting == 0) p.lastTaken = NowMs();  // its wait starts now
  if (p.taken + waiting < p.queued) Drain(p);
  if (!(shared ? p.conn->Send(*shared, n) : p.conn->Send(messages, n))) {
    Gone(p);
    return false;
  }
  p.queued += n;
  if (!p.backlog.empty() && p.backlog.back().cause == cause) p.backlog.back().bytes += n;
  else p.backlog.push_back(Peer::Run{cause, n});
  if (cause) p.ShareOf(cause).bytes += n;
  // Of a run of messages, what the reader took at once does not wait for it.
  if (n > kNetMessageSize && p.taken + p.conn->QueuedBytes() < p.queued) Drain(p);
  if (cause) {
    Peer::Share& share = p.ShareOf(cause);
    if (!share.over && share.bytes > limits_.relayBacklogBytes) {
      share.over = true;
      if (cause->overAt++ == 0) HoldBack(*cause);
    }
  }
  return true;
}

// Takes what the network took from the reader off its backlog; the stations
// whose relays fell to half the bound everywhere are read on after the event.
void ServerCore::Drain(Peer& r) {
  const std::size_t waiting = r.conn->QueuedBytes();
  const uint64_t taken = r.queued - std::min<uint64_t>(r.queued, waiting);
  if (taken <= r.taken) return;
  uint64_t n = taken - r.taken;
  r.taken = taken;
  r.lastTaken = NowMs();
  while (n > 0 && !r.backlog.empty()) {
    Peer::Run& run = r.backlog.front();
    const std::size_t k = static_cast<std::size_t>(std::min<uint64_t>(n, run.bytes));
    run.bytes -= k;
    n -= k;
    if (run.cause) {
      Peer::Share& share = r.ShareOf(run.cause);
      share.bytes -= std::min(share.bytes, k);
      if (share.over && share.bytes <= limits_.relayBacklogBytes / 2) {
        share.over = false;
        if (--run.cause->overAt == 0) released_.push_back(run.cause);
      }
    }
    if (run.bytes == 0) r.backlog.pop_front();
  }
  std::erase_if(r.shares, [](const Peer::Share& s) { return s.bytes == 0 && !s.over; });
}

// The reader is gone or going: what it holds back holds nobody any more.
void ServerCore::ReleaseBacklog(Peer& r) {
  for (Peer::Share& s : r.shares)
    if (s.over && s.cause && --s.cause->overAt == 0) released_.push_back(s.cause);
  r.shares.clear();
  r.backlog.clear();
}

// The station is gone: the relays it caused stay queued but count for no one.
void ServerCore::ForgetCause(Peer& cause) {
  for (auto& r : clients_) {
    for (Peer::Run& run : r->backlog)
      if (run.cause == &cause) run.cause = nullptr;
    for (Peer::Share& s : r->shares)
      if (s.cause == &cause) s = Peer::Share{nullptr, s.bytes, false};
  }
  std::erase(released_, &cause);
}

void ServerCore::HoldBack(Peer& p) {
  if (p.heldBack) return;
  p.heldBack = true;
  p.conn->PauseReading(true);
}

// The held-back stations whose relays drained: first the frames they sent
// before, then reading goes on.
void ServerCore::ReadOn(const std::vector<Peer*>& released) {
  for (Peer* p : released) {
    if (p->closing || !p->heldBack || p->overAt > 0) continue;
    p->heldBack = false;
    HandleFrames(*p);
    if (!p->heldBack && !p->closing) p->conn->PauseReading(false);
  }
}

// Only admitted stations take part: a connection that never logged in, or
// whose login was refused, gets nothing of the team's traffic.
void ServerCore::RelayToAll(const TNetMessage& m, Peer& cause) { RelayToAll(m.data(), kNetMessageSize, cause); }

void ServerCore::RelayToAll(const uint8_t* messages, std::size_t n, Peer& cause, const SharedBytes* shared) {
  for (std::size_t i = 0; i < clients_.size(); ++i) {
    Peer& p = *clients_[i];
    if (p.admitted && !p.closing) SendTo(p, messages, n, &cause, shared);
  }
}

void ServerCore::RelayToOthers(const TNetMessage& m, Peer& sender) {
  for (std::size_t i = 0; i < clients_.size(); ++i) {
    Peer& p = *clients_[i];
    if (&p != &sender && p.admitted && !p.closing) SendTo(p, m, &sender);
  }
}

void ServerCore::DropPeer(Peer& p, const std::string& reason) {
  if (p.closing) return;
  p.closing = true;
  Protocol(TimeText() + " Dropped " + Quoted(p.address) + ": " + reason);
  ReleaseStation(p);
  ReleaseBacklog(p);
  p.conn->Close(true);
}

// Unlike a drop, the frames the station sent before its end are still handled
// (its end is reported later): a gone sender's contacts are stored and relayed
// to the others as if it were there.
void ServerCore::Gone(Peer& p) {
  if (p.closing || p.gone) return;
  p.gone = true;
  Protocol(TimeText() + " Dropped " + Quoted(p.address) + ": it cannot be written to");
  UnlistStation(p);  // its name is free at once, as after a drop
  ReleaseBacklog(p);
  p.conn->Close(true);
}

void ServerCore::ReleaseStation(Peer& p) {
  p.admitted = false;
  UnlistStation(p);
}

void ServerCore::UnlistStation(Peer& p) {
  auto it = std::find_if(stations_.begin(), stations_.end(),
                         [&](const TAliveRecord& s) { return s.Connection == p.conn; });
  if (it == stations_.end()) return;
  stations_.erase(it);
  ListStations();
}

// ---------------------------------------------------------------- records

void ServerCore::HandleMessage(Peer& p, TNetMessage& m) {
  m.ClampLengths();
  const char c = m.CmdChar(0);
  if (c == 'L') return Login(p, m);
  if (c == 'D') return Leave(p);
  if (!p.admitted) return;
  switch (c) {
    case 'T':
      if (m.CmdChar(1) == 'X') RelayToOthers(m, p);
      return;
    case 'C':
      return Register(p, m);
    case 'R':
      return DeleteContact(p, m);
    case 'K': {
      // The sender takes the next free serial and is told which one it got,
      // so that two stations that take one at once log two numbers; the
      // others are shown the next free one.
      const int32_t taken = serialCounter_;
      serialCounter_ = CounterAfter(serialCounter_);
      // Answered even when it cannot be kept: the team must go on logging.
      StoreSerialMark(serialCounter_);
      TNetMessage own = m;
      own.SetCmd(net_cmd::kSerialTaken);
      own.SetSentExch(SerialCounterText(taken));
      SendTo(p, own, &p);
      m.SetCmd(net_cmd::kSerial);
      m.SetSentExch(ShowSerialCounter());
      return RelayToOthers(m, p);
    }
    case '#':
      m.SetSentExch(ShowSerialCounter());
      return RelayToAll(m, p);
    case 'N':
      contacts_.assign(1, m);
      return StoreContacts(p);
    case 'S':
      Protocol(m.Note());
      return RelayToOthers(m, p);
    case 'E':
      return EditContact(p, m);
    case 'M':
    case 'F':
      Protocol(m.Note());
      return RelayToAll(m, p);
    default:
      return;  // no such command
  }
}

// A station whose link died without a word logs in again from the same
// address under the same name and ID: its old connection is stale and gives
// way at once, rather than when the dead link is noticed.
void ServerCore::ReplaceStale(Peer& p, const std::string& name, const std::string& id) {
  for (std::size_t i = 0; i < clients_.size(); ++i) {
    Peer& other = *clients_[i];
    if (&other == &p || other.closing || !other.admitted || other.address != p.address) continue;
    auto own = std::find_if(stations_.begin(), stations_.end(),
                            [&](const TAliveRecord& s) { return s.Connection == other.conn; });
    const bool same = own != stations_.end() ? own->Name == name && own->ID == id
                                             : other.loginName == name && other.loginId == id;
    if (same) DropPeer(other, "the station " + Quoted(name) + " logged in again from there");
  }
}

void ServerCore::Login(Peer& p, TNetMessage& m) {
  std::string name, id;
  SplitLogin(m.Note(), name, id);
  // An admitted login is registered or given up within its time: logging in
  // again before the C would hold a name and an ID for ever.
  if (p.admitted && !IsRegistered(p)) {
    m.SetCmd(net_cmd::kErrId);
    Protocol(TimeText() + " Refused connection from " + Quoted(p.address) + ". Login repeated before registering as " +
             Quoted(p.loginName) + " ID=" + Trim(p.loginId));
    SendTo(p, m, &p);
    return;
  }
  ReplaceStale(p, name, id);
  // The walk stops at the first entry that shares the name or the ID. Logins
  // accepted but not yet registered hold their name and ID too, so that two
  // connections cannot both be admitted under one identity.
  int verdict = 0;
  auto test = [&](const std::string& n, const std::string& i) {
    if (n == name) verdict = 1;
    if (i == id) verdict = 2;
    return verdict != 0;
  };
  bool done = false;
  for (const TAliveRecord& s : stations_)
    if (s.Connection != p.conn && test(s.Name, s.ID)) {
      done = true;
      break;
    }
  if (!done)
    for (const auto& other : clients_) {
      if (other.get() == &p || !other->admitted || other->closing || other->gone) continue;
      bool registered = std::any_of(stations_.begin(), stations_.end(),
                                    [&](const TAliveRecord& s) { return s.Connection == other->conn; });
      if (!registered && test(other->loginName, other->loginId)) break;
    }

  const std::string who = TimeText() + " ";
  // Until the login is admitted and registered the connection is on time.
  p.due = NowMs() + (verdict == 0 ? limits_.registerMs : limits_.loginMs);
  if (verdict == 0) {
    m.SetCmd(net_cmd::kLoginOk);
    m.SetStampsVersions();
    m.SetAnswersSerials();
    p.admitted = true;
    p.loginName = name;
    p.loginId = id;
    Protocol(who + "Logged from " + Quoted(p.address) + " as " + Quoted(name) + " ID=" + Trim(id));
  } else if (verdict == 1) {
    m.SetCmd(net_cmd::kErrName);
    Protocol(who + "Refused connection from " + Quoted(p.address) + ". Duplicate name " + Quoted(name));
  } else {
    m.SetCmd(net_cmd::kErrId);
    Protocol(who + "Refused connection from " + Quoted(p.address) + ". Duplicate ID=" + Trim(id));
  }
  SendTo(p, m, &p);
}

void ServerCore::Register(Peer& p, const TNetMessage& m) {
  std::string name, id;
  SplitLogin(m.Note(), name, id);
  // Only the identity that was admitted can be registered, and not by a station gone.
  if (p.gone || name != p.loginName || id != p.loginId) return;
  auto own = std::find_if(stations_.begin(), stations_.end(),
                          [&](const TAliveRecord& s) { return s.Connection == p.conn; });
  if (own == stations_.end()) {
    stations_.push_back(TAliveRecord{name, id, p.conn});
    view_->StationAdded(name);
    for (std::size_t i = 0; i < sinhro_.size(); ++i)
      if (Peer& s = *sinhro_[i]; s.sinhroWaiting && !s.closing && s.address == p.address) StartSinhro(s);
  } else if (own->Name != name || own->ID != id) {
    // The connection logged in again under another identity.
    own->Name = name;
    own->ID = id;
    ListStations();
  }
}

void ServerCore::Leave(Peer& p) {
  // A station leaves with its own entry, whatever name the text gives.
  p.closing = true;
  ReleaseStation(p);
  ReleaseBacklog(p);
  ListStations();
  p.conn->Close(false);
}

// A log moved away, deleted, replaced, cut short or written past its end by
// another program while the server runs keeps what it had, and nothing more
// goes into it: the server goes on in a new file at the log's name, which
// first gets the whole log in memory, so that record i of the file stays
// record i of memory; a file found there is kept as ".old". Checked before
// every write; false (why says so) when the server could not go on in a file
// of its own, and the write must not be made.
bool ServerCore::KeepLogAtName(std::string& why) {
  const LogFileChange change = logFile_.NameChange();
  if (change == LogFileChange::None) return true;
  const char* how = " was replaced by another file";
  if (change == LogFileChange::Deleted) how = " was deleted or moved away";
  else if (change == LogFileChange::Truncated) how = " was cut short by another program";
  else if (change == LogFileChange::Grown) how = " was written to by another program";
  else if (change == LogFileChange::Rewritten) how = " was written over by another program";
  std::string text = "The log file " + Quoted(logFileName_) + how + " while the server was running";
  const std::string old = ChangeFileExt(logFileName_, ".old");
  const bool keepFound = change != LogFileChange::Deleted;
  int err = 0;
  if (keepFound && !KeepFileCopy(logFileName_, old, err)) {
    // The file stays held, so the next write looks again.
    why = text + "; the file now there could not be kept as " + Quoted(old) + ": " + std::strerror(err);
    AddEvent(why);
    return false;
  }
  std::string bytes;
  bytes.reserve(records_.size() * kQSORecordSize);
  for (const QSOBytes& rec : records_) bytes.append(reinterpret_cast<const char*>(rec.data()), rec.size());
  LogIoResult opened;
  if (WriteFileAtomically(logFileName_, bytes)) opened = logFile_.Open(logFileName_);
  else opened = LogIoResult{false, std::strerror(errno)};
  if (!opened) {
    why = text + "; a new one could not be written: " + opened.error;
    AddEvent(why);
    return false;
  }
  text += "; it goes on in a new file of that name with the " + std::to_string(records_.size()) + " contacts it holds";
  if (keepFound) text += ", the file found there kept as " + Quoted(old);
  AddEvent(text);
  return true;
}

// Writes record index of the file (the end appends); what cannot be written
// is reported and must not be relayed.
bool ServerCore::WriteRecord(Peer& p, std::size_t index, const QSOBytes& rec, const char* what) {
  if (std::string why; !KeepLogAtName(why)) {
    NotStored(p, rec.data(), what, why);
    return false;
  }
  const bool wasUnsynced = logFile_.Unsynced();
  LogIoResult r = index == records_.size() ? logFile_.Append(rec) : logFile_.Rewrite(index, rec);
  NoteWritten(wasUnsynced);
  if (!r) NotStored(p, rec.data(), what, r.error);
  // A full disk still takes writes in place: only a record appended tells that it has room again.
  else if (index == records_.size()) StoresAgain();
  return bool(r);
}

void ServerCore::NoteWritten(bool wasUnsynced) {
  if (!wasUnsynced && logFile_.Unsynced() && onUnflushed_) onUnflushed_();
}

std::string ServerCore::StationText(const Peer& p) const {
  auto own = std::find_if(stations_.begin(), stations_.end(),
                          [&](const TAliveRecord& s) { return s.Connection == p.conn; });
  return "station " + Quoted(own != stations_.end() ? own->Name : p.loginName) + " at " + Quoted(p.address);
}

// A full disk refuses thousands of contacts in a row: the event log says once
// that writing fails, naming the first one, and counts the others; each
// sender is told what was refused, so that it sends it again once told that
// the file takes writes (StoresAgain).
void ServerCore::NotStored(Peer& p, const uint8_t* rec, const char* what, const std::string& error) {
  if (retrying_) return;
  if (!storeFailing_) {
    storeFailing_ = true;
    refusedSince_ = 0;
    failingSince_ = TimeText();
    AddEvent(std::string(what) + " " + Quoted(ReadTextField(rec, qso_layout::Call)) + " (ID " +
             Quoted(ReadTextField(rec, qso_layout::QSOId)) + ") from " + StationText(p) +
             " not stored and not relayed: " + error +
             "; until the log file takes writes again, what it refuses is counted and its station told");
  }
  ++refusedSince_;
  if (p.closing) return;
  TNetMessage refused;
  refused.SetCmd(net_cmd::kNotStored);
  std::memcpy(refused.Record(), rec, kQSORecordSize);
  p.toldNotStored = true;
  SendTo(p, refused, &p);
}

void ServerCore::StoresAgain() {
  if (!storeFailing_) return;
  storeFailing_ = false;
  std::size_t told = 0;
  const TNetMessage again = TNetMessage::Text(net_cmd::kStoresAgain, "");
  for (std::size_t i = 0; i < clients_.size(); ++i) {
    Peer& c = *clients_[i];
    c.retry.reset();
    if (!std::exchange(c.toldNotStored, false) || c.closing || !c.admitted) continue;
    if (SendTo(c, again, nullptr)) ++told;
  }
  AddEvent("The log file " + Quoted(logFileName_) + " takes writes again: " + std::to_string(refusedSince_) +
           " contacts, edits or deletions were refused since " + failingSince_ + "; " + std::to_string(told) +
           (told == 1 ? " station was" : " stations were") + " asked to send again what was refused");
}

// While the file refuses writes, a contact it refused is tried again, one of
// a station still connected: the write that takes it is the first that
// works, and the station told then sends the rest (see StoresAgain).
void ServerCore::RetryRefused() {
  if (!storeFailing_) return;
  for (std::size_t i = 0; i < clients_.size(); ++i) {
    Peer& p = *clients_[i];
    if (p.closing || !p.admitted || !p.retry) continue;
    contacts_.assign(1, *p.retry);
    retrying_ = true;
    StoreContacts(p);
    retrying_ = false;
    return;
  }
}

// A record now in the file joins the log in memory and the grid.
void ServerCore::KeepAppended(const uint8_t* rec) {
  std::memcpy(records_.emplace_back().data(), rec, kQSORecordSize);
  lastById_.Appended(IdKey::Of(rec));
  ShowRecord(records_.size() - 1, true);
  CountStoredSerial(rec);
}

// Once the server hands out serials for its log, a new contact that sends a
// serial the counter has not passed (one a station took while cut off from
// the server) moves the counter past it, as reading the log at the start
// does: that number is not handed out again.
void ServerCore::CountStoredSerial(const uint8_t* rec) {
  if (serialMark_ == 0) return;
  int32_t points = 0;
  std::memcpy(&points, rec + qso_layout::Points, sizeof points);
  const int32_t serial = SerialForCounter(points, ReadTextField(rec, qso_layout::SentExch), contestName_);
  if (serial < serialCounter_) return;
  serialCounter_ = CounterAfter(serial);
  ShowSerialCounter();
}

void ServerCore::ShowRecord(std::size_t i, bool appended) { view_->ShowQSOAt(serverQSOs_, i, appended); }

bool ServerCore::AppendRecord(Peer& p, const QSOBytes& rec) {
  if (!WriteRecord(p, records_.size(), rec, "Contact")) return false;
  KeepAppended(rec.data());
  return true;
}

// The N and N- records in contacts_, in the order they came. A contact whose
// identifier the log holds already (sent again by a synchronisation that
// crossed its first N) is an edit at most; the others are written with one
// write per run, then each one the file took is relayed (N- is stored only).
// Those the file did not take are reported and relayed to no one.
void ServerCore::StoreContacts(Peer& p) {
  for (TNetMessage& m : contacts_) m.ClampLengths();
  std::erase_if(contacts_, [](const TNetMessage& m) { return !Storable(m); });
  contactIds_.clear();
  for (const TNetMessage& m : contacts_) lastById_.Prefetch(contactIds_.emplace_back(IdKey::Of(m.Record())));
  // The identifiers met earlier in the run, by a bit of their hash: only one
  // whose bit was met is looked for among them.
  std::bitset<4096> met;
  std::size_t from = 0;
  for (std::size_t i = 0; i < contacts_.size(); ++i) {
    const IdKey id = contactIds_[i];
    if (id.Empty()) continue;
    bool held = lastById_.Find(id) > 0;
    const std::size_t bit = id.Hash() % met.size();
    if (met.test(bit))
      for (std::size_t k = from; k < i && !held; ++k) held = contactIds_[k] == id;
    met.set(bit);
    if (!held) continue;
    AppendContacts(p, from, i);
    KnownContact(p, contacts_[i]);
    from = i + 1;
  }
  AppendContacts(p, from, contacts_.size());
  contacts_.clear();
}

void ServerCore::AppendContacts(Peer& p, std::size_t from, std::size_t to) {
  if (from >= to) return;
  const std::size_t kept = to - from;
  // What is stored and relayed is the server's version: nobody's edit waits on it.
  for (std::size_t i = from; i < to; ++i) contacts_[i].SetEditedHere(false);
  contactBytes_.resize(kept * kQSORecordSize);
  for (std::size_t i = 0; i < kept; ++i)
    std::memcpy(contactBytes_.data() + i * kQSORecordSize, contacts_[from + i].Record(), kQSORecordSize);

  std::size_t written = 0;
  std::string why;
  LogIoResult r;
  if (KeepLogAtName(why)) {
    const bool wasUnsynced = logFile_.Unsynced();
    r = logFile_.AppendMany(contactBytes_.data(), kept, written);
    NoteWritten(wasUnsynced);
  } else {
    r = LogIoResult{false, why};
  }
  for (std::size_t i = written; i < kept; ++i) {
    if (!p.retry && !retrying_) p.retry = contacts_[from + i];
    NotStored(p, contactBytes_.data() + i * kQSORecordSize, "Contact", r.error);
  }
  for (std::size_t i = 0; i < written; ++i) KeepAppended(contactBytes_.data() + i * kQSORecordSize);
  if (r) StoresAgain();
  // What is stored is relayed, even should the sender be dropped on the way:
  // in order, with one queueing per reader, all of them holding one copy.
  if (written == 0) return;
  std::shared_ptr<uint8_t[]> bytes = std::make_shared_for_overwrite<uint8_t[]>(written * kNetMessageSize);
  uint8_t* at = bytes.get();
  for (std::size_t i = 0; i < written; ++i)
    if (const TNetMessage& m = contacts_[from + i]; m.CmdChar(1) != '-') {
      std::memcpy(at, m.data(), kNetMessageSize);
      at += kNetMessageSize;
    }
  const std::size_t n = static_cast<std::size_t>(at - bytes.get());
  if (n == 0) return;
  const SharedBytes shared = std::move(bytes);
  RelayToAll(shared.get(), n, p, &shared);
}

// A contact the log holds, sent again (its N crossed a synchronisation, or a
// station sends it once more): a copy never edited since is no news, however
// late its time; one edited on its station is an edit.
void ServerCore::KnownContact(Peer& p, TNetMessage& m) {
  std::size_t i = LastWithId(m.Record());
  if (i == 0) {
    // Its first copy in the same run was not taken by the file: this one is new.
    m.SetEditedHere(false);
    if (AppendRecord(p, m.RecordBytes()) && m.CmdChar(1) != '-') RelayToAll(m, p);
    return;
  }
  if (m.EditedHere()) StoreVersion(p, i - 1, m);
}

std::size_t ServerCore::LastWithId(const uint8_t* rec) const {
  return lastById_.Find(IdKey::Of(rec));
}

TDateTime ServerCore::NextStamp(const uint8_t* held, TDateTime sent) const {
  TDateTime t = (clock_ ? *clock_ : UtcClock()).NowUtc();
  const TDateTime after = ReadModTime(held) + kStampStep;
  if (std::isfinite(after) && after > t) t = after;
  if (std::isfinite(sent) && sent > t) t = sent;
  return t;
}

// A version of record i: stored when it says something the held one does
// not, stamped later than it, and relayed to all, the sender too, so that
// every station ends with what the server holds. One that says the same
// changes nothing; a station that edited it hears the held version back.
void ServerCore::StoreVersion(Peer& p, std::size_t i, const TNetMessage& m) {
  if (SameVersionContent(DecodeQSO(records_[i].data()), m.QSO())) {
    if (m.EditedHere()) SendTo(p, TNetMessage::Contact(net_cmd::kEditQSO, records_[i]), &p);
    return;
  }
  TNetMessage stored = m;
  stored.SetCmd(net_cmd::kEditQSO);
  stored.SetEditedHere(false);
  stored.SetModTime(NextStamp(records_[i].data(), m.ModTime()));
  QSOBytes rec = stored.RecordBytes();
  if (!WriteRecord(p, i, rec, "Edit")) return;
  records_[i] = rec;
  ShowRecord(i, false);
  RelayToAll(stored, p);
}

// The last edit received wins, whatever its time; the version stored goes to
// every station (see StoreVersion).
void ServerCore::EditContact(Peer& p, const TNetMessage& m) {
  if (!Storable(m)) return;
  std::size_t i = LastWithId(m.Record());
  if (i > 0) return StoreVersion(p, i - 1, m);
  TNetMessage stored = m;
  stored.SetEditedHere(false);
  if (!AppendRecord(p, stored.RecordBytes())) return;
  RelayToAll(stored, p);
}

void ServerCore::DeleteContact(Peer& p, const TNetMessage& m) {
  std::size_t i = LastWithId(m.Record());
  if (i == 0) return;  // not held: nothing stored, nothing relayed
  --i;
  QSOBytes rec = records_[i];
  const TDateTime now = NextStamp(rec.data(), 0);
  const int32_t deleted = -1;
  std::memcpy(rec.data() + qso_layout::ModTime, &now, sizeof now);
  std::memcpy(rec.data() + qso_layout::Points, &deleted, sizeof deleted);
  // Mark gets a "*" at its end while it has room.
  const QSOTextField mark = qso_layout::Mark;
  std::size_t len = std::min<std::size_t>(rec[mark.offset], mark.capacity);
  if (len < mark.capacity) {
    rec[mark.offset + 1 + len] = '*';
    rec[mark.offset] = static_cast<uint8_t>(len + 1);
  }
  // Memory follows the file, so that record i of both stays the same contact.
  if (!WriteRecord(p, i, rec, "Deletion")) return;
  records_[i] = rec;
  ShowRecord(i, false);
  // The deleted version as stored goes with the identifier: a station that
  // knows versions takes it as it is; others read the identifier alone.
  RelayToAll(TNetMessage::Contact(net_cmd::kDeleteQSO, rec), p);
  if (i + 1 == records_.size()) {
    TNetMessage serial = m;
    serial.SetSentExch(ShowSerialCounter());
    serial.SetCmd(net_cmd::kSerial);
    RelayToAll(serial, p);
  }
}

}  // namespace quorva
