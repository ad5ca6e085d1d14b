#include "server/core/server_core.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ctime>
#include <limits>

#include "engine/codepoints.h"
#include "server/core/serial_counter.h"

namespace quorva {
namespace {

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
  void ShowSerialCounter(const std::string&) override {}
};

NullView g_nullView;

}  // namespace

struct ServerCore::Peer {
  ServerConnection* conn = nullptr;
  std::string address;
  NetFrameAssembler frames;
  bool admitted = false;  // answered L#OK; its login holds name and ID
  std::string loginName, loginId;
  bool closing = false;  // closed by the server; its end has not been reported yet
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

void ServerCore::SetView(ServerView* view) { view_ = view ? view : &g_nullView; }

std::string ServerCore::TimeText() const { return timeText_ ? timeText_() : LocalTimeText(); }

void ServerCore::Protocol(const std::string& line) { view_->AddProtocolLine(line); }

void ServerCore::ListStations() {
  std::vector<std::string> names;
  names.reserve(stations_.size());
  for (const TAliveRecord& s : stations_) names.push_back(s.Name);
  view_->StationsListed(names);
}

bool ServerCore::IsAdmitted(const ServerConnection* conn) const {
  const Peer* p = FindPeer(clients_, conn);
  return p && p->admitted && !p->closing;
}

ServerCore::Peer* ServerCore::FindPeer(const std::vector<std::unique_ptr<Peer>>& list,
                                       const ServerConnection* conn) const {
  for (const auto& p : list)
    if (p->conn == conn) return p.get();
  return nullptr;
}

// ---------------------------------------------------------------- log and counter

LogIoResult ServerCore::LoadServerLog() {
  logFile_.Close();
  LogIoResult r = LoadLogRecords(logFileName_, records_);
  serverQSOs_.clear();
  serialCounter_ = 1;
  if (!r) records_.clear();
  serverQSOs_.resize(records_.size());
  for (std::size_t i = 0; i < records_.size(); ++i) {
    DecodeQSO(records_[i].data(), serverQSOs_[i]);
    view_->ShowQSO(serverQSOs_[i], i, true);
  }
  // Held open while the server runs: an open and close per contact costs more than the relay.
  if (r) r = logFile_.Open(logFileName_);
  return r;
}

LogIoResult ServerCore::FlushPending() {
  LogIoResult r = logFile_.Sync();
  if (!r) Protocol(TimeText() + " " + r.error);
  return r;
}

void ServerCore::ChooseContest(std::string_view contestName) {
  serialCounter_ = CalcSerialCounter(serverQSOs_, contestName);
  ShowSerialCounter();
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
  Protocol(TimeText() + " Connection from " + Quoted(p->address));
  clients_.push_back(std::move(p));
}

void ServerCore::MainReceived(ServerConnection* conn, const uint8_t* data, std::size_t n) {
  Busy busy(*this);
  Peer* p = FindPeer(clients_, conn);
  if (!p || p->closing) return;
  p->frames.Feed(data, n);
  // Contacts that arrive one after another are stored with one write, then
  // relayed in order: a write per contact would cost more than its relay.
  contacts_.clear();
  while (!p->closing) {
    std::optional<TNetMessage> m = p->frames.Next();
    if (m && p->admitted && m->CmdChar(0) == 'N') {
      contacts_.push_back(*m);
      continue;
    }
    if (!contacts_.empty()) {
      StoreContacts(*p);
      if (p->closing) break;
    }
    if (!m) break;
    HandleMessage(*p, *m);
  }
}

void ServerCore::MainDisconnected(ServerConnection* conn) {
  if (busy_ > 0) {
    if (Peer* p = FindPeer(clients_, conn)) p->closing = true;
    deferredMain_.push_back(conn);
    return;
  }
  Busy busy(*this);
  DetachMain(conn);
}

void ServerCore::SinhroConnected(ServerConnection* conn) {
  Busy busy(*this);
  if (FindPeer(sinhro_, conn)) return;
  auto owned = std::make_unique<Peer>();
  Peer& p = *owned;
  p.conn = conn;
  p.address = conn->PeerAddress();
  sinhro_.push_back(std::move(owned));
  Protocol(TimeText() + " Sinhro-Connection from " + Quoted(p.address));
  // The whole log goes to the station that asked, and to no one else.
  for (const QSOBytes& rec : records_)
    if (!SendTo(p, TNetMessage::Contact(net_cmd::kSyncQSO, rec), false)) return;
  TNetMessage end;
  end.SetCmd(net_cmd::kSyncEnd);
  SendTo(p, end, false);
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
        p->conn->Close(true);
      }
  FlushPending();
}

void ServerCore::DetachMain(ServerConnection* conn) {
  auto it = std::find_if(clients_.begin(), clients_.end(), [&](const auto& p) { return p->conn == conn; });
  if (it == clients_.end()) return;
  Protocol(TimeText() + " Disconnect from " + Quoted((*it)->address));
  ReleaseStation(**it);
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
  while (!deferredMain_.empty() || !deferredSinhro_.empty()) {
    std::vector<ServerConnection*> mains, syncs;
    mains.swap(deferredMain_);
    syncs.swap(deferredSinhro_);
    for (ServerConnection* c : mains) DetachMain(c);
    for (ServerConnection* c : syncs) DetachSinhro(c);
  }
  --busy_;
}

// ---------------------------------------------------------------- relay

bool ServerCore::SendTo(Peer& p, const TNetMessage& m, bool capped) {
  if (p.closing) return false;
  if (capped && p.conn->QueuedBytes() + kNetMessageSize > maxQueued_) {
    DropPeer(p, "it does not read what is sent to it");
    return false;
  }
  if (!p.conn->Send(m.data(), kNetMessageSize)) {
    DropPeer(p, "it cannot be written to");
    return false;
  }
  return true;
}

// Only admitted stations take part: a connection that never logged in, or
// whose login was refused, gets nothing of the team's traffic.
void ServerCore::RelayToAll(const TNetMessage& m) {
  for (std::size_t i = 0; i < clients_.size(); ++i) {
    Peer& p = *clients_[i];
    if (p.admitted && !p.closing) SendTo(p, m, true);
  }
}

void ServerCore::RelayToOthers(const TNetMessage& m, const Peer& sender) {
  for (std::size_t i = 0; i < clients_.size(); ++i) {
    Peer& p = *clients_[i];
    if (&p != &sender && p.admitted && !p.closing) SendTo(p, m, true);
  }
}

void ServerCore::DropPeer(Peer& p, const std::string& reason) {
  if (p.closing) return;
  p.closing = true;
  Protocol(TimeText() + " Dropped " + Quoted(p.address) + ": " + reason);
  ReleaseStation(p);
  p.conn->Close(true);
}

void ServerCore::ReleaseStation(Peer& p) {
  p.admitted = false;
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
    case 'K':
      m.SetCmd(net_cmd::kSerial);
      if (serialCounter_ < std::numeric_limits<int32_t>::max()) ++serialCounter_;
      m.SetSentExch(ShowSerialCounter());
      return RelayToAll(m);
    case '#':
      m.SetSentExch(ShowSerialCounter());
      return RelayToAll(m);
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
      return RelayToAll(m);
    default:
      return;  // no such command
  }
}

void ServerCore::Login(Peer& p, TNetMessage& m) {
  std::string name, id;
  SplitLogin(m.Note(), name, id);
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
      if (other.get() == &p || !other->admitted || other->closing) continue;
      bool registered = std::any_of(stations_.begin(), stations_.end(),
                                    [&](const TAliveRecord& s) { return s.Connection == other->conn; });
      if (!registered && test(other->loginName, other->loginId)) break;
    }

  const std::string who = TimeText() + " ";
  if (verdict == 0) {
    m.SetCmd(net_cmd::kLoginOk);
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
  SendTo(p, m, true);
}

void ServerCore::Register(Peer& p, const TNetMessage& m) {
  std::string name, id;
  SplitLogin(m.Note(), name, id);
  // Only the identity that was admitted can be registered.
  if (name != p.loginName || id != p.loginId) return;
  auto own = std::find_if(stations_.begin(), stations_.end(),
                          [&](const TAliveRecord& s) { return s.Connection == p.conn; });
  if (own == stations_.end()) {
    stations_.push_back(TAliveRecord{name, id, p.conn});
    view_->StationAdded(name);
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
  ListStations();
  p.conn->Close(false);
}

// Writes record index of the file (the end appends); what cannot be written
// is reported and must not be relayed.
bool ServerCore::WriteRecord(Peer& p, std::size_t index, const QSOBytes& rec, const char* what) {
  const bool wasUnsynced = logFile_.Unsynced();
  LogIoResult r = index == records_.size() ? logFile_.Append(rec) : logFile_.Rewrite(index, rec);
  NoteWritten(wasUnsynced);
  if (!r) NotStored(p, what, r.error);
  return bool(r);
}

void ServerCore::NoteWritten(bool wasUnsynced) {
  if (!wasUnsynced && logFile_.Unsynced() && onUnflushed_) onUnflushed_();
}

void ServerCore::NotStored(const Peer& p, const char* what, const std::string& error) {
  Protocol(TimeText() + " " + what + " from " + Quoted(p.address) + " not stored and not relayed: " + error);
}

// A record now in the file joins the log in memory and the grid.
void ServerCore::KeepAppended(const uint8_t* rec) {
  records_.emplace_back();
  std::memcpy(records_.back().data(), rec, kQSORecordSize);
  AppendDecodedQSO(serverQSOs_, rec);
  view_->ShowQSO(serverQSOs_.back(), serverQSOs_.size() - 1, true);
}

bool ServerCore::AppendRecord(Peer& p, const QSOBytes& rec) {
  if (!WriteRecord(p, records_.size(), rec, "Contact")) return false;
  KeepAppended(rec.data());
  return true;
}

// The N and N- records in contacts_, in the order they came: all are written
// first, then each one the file took is relayed (N- is stored only). Those
// the file did not take are reported and relayed to no one.
void ServerCore::StoreContacts(Peer& p) {
  for (TNetMessage& m : contacts_) m.ClampLengths();
  std::erase_if(contacts_, [](const TNetMessage& m) { return !PlausibleDates(m); });
  const std::size_t kept = contacts_.size();
  contactBytes_.resize(kept * kQSORecordSize);
  for (std::size_t i = 0; i < kept; ++i)
    std::memcpy(contactBytes_.data() + i * kQSORecordSize, contacts_[i].Record(), kQSORecordSize);

  std::size_t written = 0;
  if (kept > 0) {
    const bool wasUnsynced = logFile_.Unsynced();
    LogIoResult r = logFile_.AppendMany(contactBytes_.data(), kept, written);
    NoteWritten(wasUnsynced);
    for (std::size_t i = written; i < kept; ++i) NotStored(p, "Contact", r.error);
  }
  for (std::size_t i = 0; i < written; ++i) KeepAppended(contactBytes_.data() + i * kQSORecordSize);
  // What is stored is relayed, even should the sender be dropped on the way.
  for (std::size_t i = 0; i < written; ++i)
    if (contacts_[i].CmdChar(1) != '-') RelayToAll(contacts_[i]);
  contacts_.clear();
}

void ServerCore::EditContact(Peer& p, const TNetMessage& m) {
  if (!PlausibleDates(m)) return;
  // The last edit received wins; modification times are not compared.
  std::size_t i = records_.size();
  while (i > 0 && !SameQSOId(records_[i - 1].data(), m.Record())) --i;
  QSOBytes rec = m.RecordBytes();
  if (i == 0) {
    if (!AppendRecord(p, rec)) return;
  } else {
    --i;
    if (!WriteRecord(p, i, rec, "Edit")) return;
    records_[i] = rec;
    DecodeQSO(rec.data(), serverQSOs_[i]);
    view_->ShowQSO(serverQSOs_[i], i, false);
  }
  RelayToOthers(m, p);
}

void ServerCore::DeleteContact(Peer& p, const TNetMessage& m) {
  std::size_t i = records_.size();
  while (i > 0 && !SameQSOId(records_[i - 1].data(), m.Record())) --i;
  if (i == 0) return;  // not held: nothing stored, nothing relayed
  --i;
  QSOBytes rec = records_[i];
  const TDateTime now = (clock_ ? *clock_ : UtcClock()).NowUtc();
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
  DecodeQSO(rec.data(), serverQSOs_[i]);
  view_->ShowQSO(serverQSOs_[i], i, false);
  RelayToAll(m);
  if (i + 1 == records_.size()) {
    TNetMessage serial = m;
    serial.SetSentExch(ShowSerialCounter());
    serial.SetCmd(net_cmd::kSerial);
    RelayToAll(serial);
  }
}

}  // namespace quorva
