#include "net/station_net.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "contests/contact_commit.h"
#include "contests/log_check.h"
#include "engine/codepoints.h"
#include "engine/log_edit.h"
#include "engine/log_totals.h"
#include "engine/mult_rules.h"
#include "engine/numbers.h"
#include "engine/qso_points.h"

namespace quorva {
namespace {

// A log file that is busy for a moment (a backup program, another reader)
// gets a few more tries before a record is given up.
constexpr int kWriteAttempts = 10;
constexpr std::size_t kNoteCapacity = 127;
constexpr std::size_t kNoEntry = static_cast<std::size_t>(-1);
// Records written with one flush to disk during a synchronisation.
constexpr std::size_t kBatch = 100;

// Time of day of an "hh:nn" text as a fraction of a day.
TDateTime TimeOfDayText(const std::string& text) {
  const std::size_t colon = text.find(':');
  if (colon == std::string::npos) return 0;
  const int32_t h = StrToIntDef(Trim(text.substr(0, colon)), 0);
  const int32_t n = StrToIntDef(Trim(text.substr(colon + 1, 2)), 0);
  return (h * 60 + n) / 1440.0;
}

}  // namespace

std::string LoginText(const TNetwork& cfg) { return cfg.PCName + "," + IntToStr(cfg.StationID); }

bool IsOwnQSO(const std::string& qsoId, int32_t stationID) {
  const std::size_t us = qsoId.find('_');
  const std::string first = us == std::string::npos ? qsoId : qsoId.substr(0, us);
  return first == IntToStr(stationID);
}

bool SameModTime(TDateTime a, TDateTime b) { return std::fabs(a - b) <= 0.000001; }

std::string MarkedNote(const std::string& note, uint8_t check) {
  const char* marker = check == kQSODupe             ? "##Dupe##"
                       : check == kQSOWrongCountry   ? "##Wrong country##"
                       : check == kQSOWrongContinent ? "##Wrong continent##"
                                                     : nullptr;
  if (!marker) return note;
  const std::string m = marker;
  std::string rest = note;
  for (std::size_t p; (p = rest.find(m)) != std::string::npos;) rest.erase(p, m.size());
  return CpCopy(Trim(m + " " + rest), 1, kNoteCapacity);
}

LogIoResult CommitNetQSO(const ScoringContext& c, TQSOData& q, ContactStore store) {
  const uint8_t check = CheckQSO(c, q.Call, q.Band, q.Mode, TimeOfDayText(q.QSOTime));
  if (check != 0) q.Note = MarkedNote(q.Note, check);
  return CommitContact(c, q, check == 0 ? ContactPoints::Score : ContactPoints::Keep, FindMultRow, store);
}

void StationNet::ClearTXBusy() {
  if (!txBusy_) return;
  txBusy_ = false;
  host_.TXBusyChanged(false);
}

bool StationNet::SendText(std::string_view cmd, const std::string& text, const char* error) {
  if (host_.Send(TNetMessage::Text(cmd, text))) return true;
  if (error) host_.ShowError(error);
  return false;
}

void StationNet::NetSendTXState(uint8_t state) {
  if (!cfg_.SoftTXBlock) return;
  SendText(net_cmd::kTxState, IntToStr(state), "Error sending TX state");
}

void StationNet::NetLockSerial(uint8_t value, bool fromServer) {
  cfg_.SerialLocked = true;
  if (!SendText(net_cmd::kLockSerial, IntToStr(value), "Error locking exchange serial number")) {
    cfg_.SerialLocked = false;
    return;
  }
  // 0 and 1 take a serial for the contact being made; 2 (the second radio's
  // window) one after its contact was logged, so nothing waits for it.
  serialAwaited_ = serverSerials_ && fromServer && value != 2;
}

bool StationNet::NetSendSpot(const std::string& line) { return SendText(net_cmd::kSpot, line, "Error sending spot"); }

bool StationNet::NetSendShDXSpot(const std::string& line) {
  return SendText(net_cmd::kShDXSpot, line, "Error sending Sh/DX spot");
}

bool StationNet::NetDeleteQSO(const TQSOData& q) {
  TNetMessage m;
  m.SetCmd(net_cmd::kDeleteQSO);
  m.SetText(qso_layout::QSOId, q.QSOId);
  if (host_.Send(m)) return true;
  host_.ShowError("Net delete error!");
  return false;
}

bool StationNet::NetSendFreq(const std::string& text) { return SendText(net_cmd::kFreq, text, "Cant't send freq!"); }

bool StationNet::NetSendChat(const std::string& text) {
  return SendText(net_cmd::kChat, text, "Cant't send chat message!");
}

bool StationNet::NetAddQSO(const TQSOData& q, std::string_view flag) {
  const bool ok = host_.Send(TNetMessage::Contact(flag == "-" ? net_cmd::kNewQSONoRelay : net_cmd::kNewQSO, q));
  if (!ok) {
    host_.ShowError("Net add QSO error!");
    return false;
  }
  cfg_.SerialLocked = false;
  serialAwaited_ = false;
  return true;
}

bool StationNet::NetEditQSO(const TQSOData& q) { return host_.Send(TNetMessage::Contact(net_cmd::kEditQSO, q)); }

bool StationNet::NetRequestSerial() {
  TNetMessage m;
  m.SetCmd(net_cmd::kSerial);
  if (host_.Send(m)) return true;
  host_.ShowError("Network exchange error!");
  return false;
}

bool StationNet::SendLogin() {
  if (!host_.Send(TNetMessage::Text(net_cmd::kLogin, LoginText(cfg_)))) return false;
  // A login tried again stays refused until the server admits it.
  if (login_ != LoginState::Refused) login_ = LoginState::Waiting;
  return true;
}

void StationNet::ConnectionClosed() {
  login_ = LoginState::None;
  serverStamps_ = false;
  serverSerials_ = false;
  serialAwaited_ = false;
  storeOwed_ = false;  // the next connection's synchronisation sends it
  refusal_.clear();
}

bool StationNet::SendLeave() { return host_.Send(TNetMessage::Text(net_cmd::kLeave, cfg_.PCName)); }

bool StationNet::StoreRecord(std::size_t at, const TQSOData& q) {
  const bool append = at >= host_.Log().size();
  if (append) at = host_.Log().size();
  for (int attempt = 0; attempt < kWriteAttempts; ++attempt) {
    if (host_.PutRecord(at, q)) {
      host_.ShowQSO(host_.Log()[at], append ? -1 : static_cast<int>(at));
      return true;
    }
  }
  return false;
}

void StationNet::HandleMessage(const TNetMessage& m) {
  const std::string cmd = m.Cmd();
  if (cmd == net_cmd::kTxState) {
    if (!cfg_.SoftTXBlock) return;
    const bool busy = m.Note() != "1";
    if (busy != txBusy_) {
      txBusy_ = busy;
      host_.TXBusyChanged(busy);
    }
  } else if (cmd == net_cmd::kLoginOk) {
    if (m.Note() != LoginText(cfg_)) return;
    const bool afterRefusal = login_ == LoginState::Refused;
    login_ = LoginState::Admitted;
    serverStamps_ = m.StampsVersions();
    serverSerials_ = m.AnswersSerials();
    refusal_.clear();
    TNetMessage c = m;
    c.SetCmd(net_cmd::kRegister);
    if (!host_.Send(c)) return;
    NetRequestSerial();
    host_.LoginAnswered(true, afterRefusal);
  } else if (cmd == net_cmd::kErrName || cmd == net_cmd::kErrId) {
    // Two stations with one ID would each drop the other's contacts as their
    // own: the operator must hear of the refusal to change the settings. The
    // login is tried again while it is refused; one message tells of it.
    if (m.Note() != LoginText(cfg_)) return;
    const bool first = login_ != LoginState::Refused;
    login_ = LoginState::Refused;
    refusal_ = cmd == net_cmd::kErrName ? "The server refused the login: another station has this computer name"
                                        : "The server refused the login: another station has this computer ID";
    // The indicator tells it before the box goes up.
    host_.LoginAnswered(false, !first);
    if (first) host_.ShowError(refusal_);
  } else if (cmd == net_cmd::kNotStored) {
    // A full disk refuses a burst at once: one message tells of it. The
    // contact stays in this log and goes up by itself once the server stores again.
    if (!storeOwed_)
      host_.ShowError("The server could not store the contact with " + m.QSO().Call +
                      ": it and whatever else the server refuses now are sent again by themselves once it can store them");
    storeOwed_ = true;
  } else if (cmd == net_cmd::kStoresAgain) {
    if (std::exchange(storeOwed_, false)) host_.ServerStoresAgain();
  } else if (m.CmdChar(0) == 'R') {
    ReceivedDelete(m);
  } else if ((cmd == net_cmd::kSerial || cmd == net_cmd::kSerialTaken || cmd == net_cmd::kEditQSO || cmd == net_cmd::kNewQSO) && RefuseDamaged(m)) {
    return;
  } else if (cmd == net_cmd::kSerial) {
    if (!cfg_.SerialLocked) host_.SetSentExchange(m.SentExch());
  } else if (cmd == net_cmd::kSerialTaken) {
    // The serial handed out for this station's K: the only number that
    // replaces a locked one, as long as the contact it was taken for is not
    // yet logged. A station that locks nothing (or logged already) keeps
    // what it shows.
    if (!serialAwaited_) return;
    serialAwaited_ = false;
    if (cfg_.SerialLocked) host_.SetSentExchange(m.SentExch());
    host_.SerialTaken();
  } else if (cmd == net_cmd::kSpot) {
    host_.AddSpot(m.Note());
  } else if (cmd == net_cmd::kChat) {
    host_.AddChat(m.Note());
  } else if (cmd == net_cmd::kFreq) {
    host_.UpdateFreq(m.Note());
  } else if (cmd == net_cmd::kShDXSpot) {
    host_.AddShDX(m.Note());
  } else if (cmd == net_cmd::kEditQSO) {
    ReceivedEdit(m);
  } else if (cmd == net_cmd::kNewQSO) {
    ReceivedNew(m);
  }
}

bool StationNet::RefuseDamaged(const TNetMessage& m) {
  if (m.NumbersSound()) return false;
  // A server that sends one such record may send many: one message tells of them.
  if (!damagedTold_) host_.ShowError("A damaged record from the server was refused: its date or frequency is not a number");
  damagedTold_ = true;
  return true;
}

void StationNet::ReceivedDelete(const TNetMessage& m) {
  const std::string id = m.QSOId();
  // A server that orders versions sends the deleted version whole.
  const bool version = serverStamps_ && m.ModTime() != 0 && m.Points() == -1;
  const TQSOData deleted = version ? m.QSO() : TQSOData{};
  TQSODataArr& log = host_.Log();
  for (std::size_t i = 0; i < log.size(); ++i) {
    if (log[i].QSOId != id) continue;
    if (version) {
      if (TakesVersion(log[i], deleted)) StoreRecord(i, deleted);
      continue;
    }
    TQSOData q = log[i];
    q.Points = -1;
    StoreRecord(i, q);
  }
}

bool StationNet::TakesVersion(const TQSOData& held, const TQSOData& q) const {
  if (serverStamps_ && held.EditedHere) {
    // Edited here and not yet answered: the server orders that edit after
    // this version, so this one is passed over, unless it is the answer.
    return SameVersionContent(held, q);
  }
  return q.ModTime > held.ModTime && !SameModTime(q.ModTime, held.ModTime);
}

void StationNet::ReceivedEdit(const TNetMessage& m) {
  const TQSOData q = m.QSO();
  TQSODataArr& log = host_.Log();
  const std::size_t at = FindById(q.QSOId);
  if (at < log.size() && !TakesVersion(log[at], q)) return;
  StoreRecord(at, q);
}

std::size_t StationNet::FindById(const std::string& id) {
  const TQSODataArr& log = host_.Log();
  // The index follows the log as it grows; a log that shrank, or whose first
  // or last indexed record is another now (another log opened), is indexed
  // anew, so that an identifier the index lacks is not in the log either.
  if (idIndexed_ > log.size() ||
      (idIndexed_ > 0 && (log[0].QSOId != idFirst_ || log[idIndexed_ - 1].QSOId != idLast_))) {
    idIndex_.clear();
    idIndexed_ = 0;
  }
  for (; idIndexed_ < log.size(); ++idIndexed_) idIndex_.emplace(log[idIndexed_].QSOId, idIndexed_);
  if (idIndexed_ > 0) {
    idFirst_ = log[0].QSOId;
    idLast_ = log[idIndexed_ - 1].QSOId;
  }
  auto it = idIndex_.find(id);
  if (it == idIndex_.end()) return log.size();
  if (it->second < log.size() && log[it->second].QSOId == id) return it->second;
  // A record changed in place behind the index: it starts anew.
  idIndex_.clear();
  idIndexed_ = 0;
  for (; idIndexed_ < log.size(); ++idIndexed_) idIndex_.emplace(log[idIndexed_].QSOId, idIndexed_);
  it = idIndex_.find(id);
  return it == idIndex_.end() ? log.size() : it->second;
}

void StationNet::ReceivedNew(const TNetMessage& m) {
  TQSOData q = m.QSO();
  if (IsOwnQSO(q.QSOId, cfg_.StationID)) {
    // An own contact edited before the server first had it comes back as
    // the server stored it: the edit has been heard.
    if (!serverStamps_) return;
    const std::size_t at = FindById(q.QSOId);
    if (at < host_.Log().size() && host_.Log()[at].EditedHere && TakesVersion(host_.Log()[at], q)) StoreRecord(at, q);
    return;
  }
  // A contact held already (the server sent it twice, or it came with a
  // synchronisation first) is an edit at most: a later version replaces it.
  if (const std::size_t at = FindById(q.QSOId); at < host_.Log().size()) {
    if (TakesVersion(host_.Log()[at], q)) StoreRecord(at, q);
    return;
  }
  // A contact of the team that cannot be stored here must not pass unnoticed:
  // a synchronisation brings it back once the cause is mended.
  if (LogIoResult r = host_.CommitTeamQSO(q); !r) {
    host_.ShowError(r.error.empty() ? "The log could not be written" : r.error);
    return;
  }
  host_.ShowQSO(host_.Log().back(), -1);
}

void StationNet::BeginSync(SyncScope scope) {
  sinhroQSOs_.clear();
  merge_ = Merge{};
  scope_ = scope;
  // The server's log is about as long as this one: room for it now spares
  // the moves of a growing list while it comes.
  const std::size_t expected = host_.Log().size() + host_.Log().size() / 2 + 1024;
  sinhroQSOs_.reserve(expected);
  merge_.sameId.reserve(expected);
}

bool StationNet::HandleSyncRecord(const TNetMessage& m) {
  if (m.Cmd() == net_cmd::kSyncEnd) {
    StartMerge();
    return true;
  }
  if (RefuseDamaged(m)) return false;
  // Indexed as it comes, so that the merge finds each entry by identifier
  // without a pass of its own over the server's log.
  const std::size_t p = sinhroQSOs_.size();
  sinhroQSOs_.push_back(m.QSO());
  merge_.sameId.push_back(kNoEntry);
  auto [last, fresh] = merge_.lastById.try_emplace(sinhroQSOs_.back().QSOId, p);
  if (fresh) {
    merge_.firstById.emplace(sinhroQSOs_.back().QSOId, p);
  } else {
    merge_.sameId[last->second] = p;
    last->second = p;
  }
  return false;
}

TQSODataArr StationNet::SinhroQSOs() const {
  if (merge_.taken.size() != sinhroQSOs_.size()) return sinhroQSOs_;
  TQSODataArr left;
  for (std::size_t p = 0; p < sinhroQSOs_.size(); ++p)
    if (!merge_.taken[p]) left.push_back(sinhroQSOs_[p]);
  return left;
}

void StationNet::StartMerge() {
  const std::size_t n = sinhroQSOs_.size();
  merge_.phase = MergePhase::Upload;
  merge_.lastById = {};
  merge_.sending = true;
  merge_.count = host_.Log().size();
  merge_.next = merge_.done = 0;
  merge_.total = merge_.count + (scope_ == SyncScope::Both ? n : 0);
  merge_.taken.assign(n, 0);
  merge_.waiting = scope_ == SyncScope::Both;
  if (merge_.waiting) host_.SyncWaiting(true);
  host_.SyncProgress(0, merge_.total);
}

void StationNet::UploadOne(std::size_t i) {
  const TQSOData& local = host_.Log()[i];
  if (auto it = merge_.firstById.find(local.QSOId); it != merge_.firstById.end()) {
    const std::size_t p = it->second;
    if (merge_.sameId[p] == kNoEntry)
      merge_.firstById.erase(it);
    else
      it->second = merge_.sameId[p];
    merge_.taken[p] = 1;
    const TQSOData& server = sinhroQSOs_[p];
    // With a server that orders versions, what was edited here goes up
    // whatever the clocks say, and a copy not edited here never goes up:
    // the server's version is later unless a later one came meanwhile.
    const bool upload = serverStamps_ ? local.EditedHere : local.ModTime > server.ModTime;
    if (!upload && SameModTime(local.ModTime, server.ModTime)) return;
    if (upload) {
      // A connection that fails in the middle would put up one box per
      // contact: after the first failure (reported) nothing more is sent, and
      // the next synchronisation sends what is still missing.
      if (merge_.sending && !NetEditQSO(local)) {
        host_.ShowError("Net edit QSO error!");
        merge_.sending = false;
      }
    } else if (scope_ == SyncScope::Both && server.ModTime > local.ModTime) {
      merge_.replace.emplace_back(i, server);
    }
    return;
  }
  // A contact the server lacks is news to the whole team, whatever the server
  // held: it goes out as N, and whoever holds it already keeps one copy.
  if (merge_.sending) merge_.sending = NetAddQSO(local);
}

void StationNet::FlushReplacements() {
  if (merge_.replace.empty()) return;
  // One flush for the batch; a batch the file refuses is tried record by
  // record, each as often as a single record is.
  bool stored = false;
  for (int attempt = 0; attempt < kWriteAttempts && !stored; ++attempt) stored = bool(host_.ReplaceRecords(merge_.replace));
  if (stored) {
    std::vector<int> rows;
    rows.reserve(merge_.replace.size());
    for (const auto& entry : merge_.replace) rows.push_back(static_cast<int>(entry.first));
    host_.ShowChangedRows(rows);
  } else {
    for (const auto& [index, q] : merge_.replace) StoreRecord(index, q);
  }
  merge_.replace.clear();
}

bool StationNet::DownloadBatch() {
  // Each batch reaches the disk with one flush, and the grid shows it once.
  TQSODataArr batch;
  while (merge_.next < sinhroQSOs_.size() && batch.size() < kBatch) {
    const std::size_t p = merge_.next++;
    ++merge_.done;
    // Deleted on the server and never held here: nothing to take over. A
    // contact held here already (logged since the merge began, or a second
    // server entry of one identifier) is not added twice.
    const TQSOData& q = sinhroQSOs_[p];
    if (merge_.taken[p] || q.Points == -1 || FindById(q.QSOId) < host_.Log().size()) continue;
    if (std::any_of(batch.begin(), batch.end(), [&](const TQSOData& b) { return b.QSOId == q.QSOId; })) continue;
    batch.push_back(q);
  }
  if (batch.empty()) return false;
  std::size_t stored = 0;
  LogIoResult failed;
  for (int attempt = 0; attempt < kWriteAttempts && stored < batch.size(); ++attempt) {
    const std::size_t before = host_.Log().size();
    const LogIoResult r =
        stored == 0 ? host_.AppendRecords(batch)
                    : host_.AppendRecords(TQSODataArr(batch.begin() + static_cast<std::ptrdiff_t>(stored), batch.end()));
    if (!r) failed = r;
    stored += host_.Log().size() - before;
  }
  if (stored > 0) host_.ShowQSO(host_.Log().back(), -1);
  // Contacts of the team that could not be stored must not pass unnoticed: a
  // synchronisation brings them back once the cause is mended.
  if (stored < batch.size()) host_.ShowError(failed.error.empty() ? "The log could not be written" : failed.error);
  return true;
}

bool StationNet::MergeStep(std::chrono::microseconds budget) {
  if (merge_.phase == MergePhase::Idle) return true;
  const auto until = std::chrono::steady_clock::now() + budget;
  for (;;) {
    if (merge_.phase == MergePhase::Upload) {
      // Contacts the operator removed meanwhile are not looked for.
      const std::size_t end = std::min(merge_.count, host_.Log().size());
      if (merge_.next < end) {
        UploadOne(merge_.next++);
        if (merge_.replace.size() >= kBatch) FlushReplacements();
        if (++merge_.done % 16 != 0) continue;  // the clock is read now and then
      } else {
        FlushReplacements();
        merge_.phase = scope_ == SyncScope::Both ? MergePhase::Download : MergePhase::Idle;
        merge_.next = 0;
      }
    } else if (merge_.phase == MergePhase::Download && !DownloadBatch()) {
      merge_.phase = MergePhase::Idle;
    }
    if (merge_.phase == MergePhase::Idle) {
      EndMerge();
      return true;
    }
    if (std::chrono::steady_clock::now() >= until) break;
  }
  // What the slice changed is on disk and shown before the event loop runs.
  FlushReplacements();
  host_.SyncProgress(merge_.done, merge_.total);
  return false;
}

void StationNet::EndMerge() {
  merge_.phase = MergePhase::Idle;
  merge_.firstById = {};
  merge_.sameId = {};
  host_.SyncProgress(merge_.total, merge_.total);
  if (merge_.waiting) host_.SyncWaiting(false);
  merge_.waiting = false;
  host_.SyncDone();
}

}  // namespace quorva
