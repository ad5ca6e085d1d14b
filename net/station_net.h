#pragma once
// The station's side of the team protocol without any socket: its settings
// and state, the senders, what a record received from the server does to the
// log and the windows, and the merge of a log synchronisation. The program
// around it supplies the connection, the log's storage and the windows
// through StationNetHost; tests supply fakes.
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "contests/contact_commit.h"
#include "engine/log_file.h"
#include "engine/qso_record.h"
#include "engine/scoring_context.h"
#include "net/net_message.h"

namespace quorva {

// The station's network settings and state.
struct TNetwork {
  bool Connected = false;
  std::string PCName = "ContestPC1";
  std::string ServerAddr = "localhost";
  int32_t StationID = 0;
  int32_t Port = 1001;
  bool SerialLocked = false;
  bool LockByMacros = false;
  int32_t CQMacroIndex = 0;
  int32_t SPMacroIndex = 0;
  bool AllowSerialLock = true;
  bool SoftTXBlock = false;
};

// "name,id": the login text and the text the server's L#OK must carry back.
std::string LoginText(const TNetwork& cfg);

// What the station's network side does to the world around it.
class StationNetHost {
 public:
  virtual ~StationNetHost() = default;
  // Writes one whole message on the main connection; false when it failed.
  virtual bool Send(const TNetMessage& m) = 0;
  // A modal error box (the text not yet translated).
  virtual void ShowError(const std::string& text) = 0;

  // The log in memory.
  virtual TQSODataArr& Log() = 0;
  // Writes q to the log file at record index, then puts it into the log in
  // memory (index equal to the number of records appends); nothing has
  // changed when the file could not be written.
  virtual LogIoResult PutRecord(std::size_t index, const TQSOData& q) = 0;
  // Writes a batch of records in place with one flush to disk for all of
  // them, then puts them into the log in memory; nothing has changed in
  // memory when it failed (the default stores them one by one).
  virtual LogIoResult ReplaceRecords(const std::vector<std::pair<std::size_t, TQSOData>>& rs) {
    for (const auto& [index, q] : rs)
      if (LogIoResult r = PutRecord(index, q); !r) return r;
    return {};
  }
  // Appends a batch of records with one flush to disk for all of them, then
  // puts them into the log in memory. On failure the records that did get in
  // are at the end of the log (the default stores them one by one).
  virtual LogIoResult AppendRecords(const TQSODataArr& qs) {
    for (const TQSOData& q : qs)
      if (LogIoResult r = PutRecord(Log().size(), q); !r) return r;
    return {};
  }
  // Shows record index of the log in the grid; -1 appends a row.
  virtual void ShowQSO(const TQSOData& q, int row) = 0;
  // Shows records of the log that changed in place, the last one selected.
  virtual void ShowChangedRows(const std::vector<int>& rows) {
    for (int row : rows) ShowQSO(Log()[static_cast<std::size_t>(row)], row);
  }
  // Checks, scores and commits a contact of another station; false when no
  // contest is selected or the log could not be written.
  virtual LogIoResult CommitTeamQSO(TQSOData& q) = 0;

  // The entry window's sent-exchange field.
  virtual void SetSentExchange(const std::string&) {}
  // The server told the serial handed out for the K this station sent.
  virtual void SerialTaken() {}
  // Another station transmits (true) or stopped.
  virtual void TXBusyChanged(bool) {}
  virtual void AddSpot(const std::string&) {}
  virtual void AddShDX(const std::string&) {}
  virtual void AddChat(const std::string&) {}
  virtual void UpdateFreq(const std::string&) {}
  // The merge of a synchronisation starts (true) and ends: the wait window.
  virtual void SyncWaiting(bool) {}
  // How far the merge has come: done of total steps.
  virtual void SyncProgress(std::size_t /*done*/, std::size_t /*total*/) {}
  // The server answered the login: admitted (true) or refused. A station
  // admitted after a refusal owes the server what it logged meanwhile.
  virtual void LoginAnswered(bool /*admitted*/, bool /*afterRefusal*/) {}
  // The synchronisation has ended: the exchange to send is asked for again.
  virtual void SyncDone() {}
  // The server, which refused to store contacts of this station, stores
  // again: what it lacks of this log goes up.
  virtual void ServerStoresAgain() {}
};

// True when the identifier's first word (before the first "_") is the ID.
bool IsOwnQSO(const std::string& qsoId, int32_t stationID);
// Two modification times are one when they differ by at most 0.000001 day.
bool SameModTime(TDateTime a, TDateTime b);
// The note of a contact that the log check rejected (1 duplicate, 2 wrong
// country, 3 wrong continent): the marker once in front. Other results keep it.
std::string MarkedNote(const std::string& note, uint8_t check);
// Log check, points when valid, multipliers and commit of another station's
// contact under the selected contest. MemoryOnly leaves the file to the
// caller, which writes what it took in together with one flush.
LogIoResult CommitNetQSO(const ScoringContext& c, TQSOData& q, ContactStore store = ContactStore::FileAndMemory);

// How the station stands with the server on the main connection.
enum class LoginState {
  None,      // no login sent on this connection
  Waiting,   // sent, not yet answered
  Admitted,  // L#OK came back
  Refused,   // ERR#NAME or ERR#ID came back: the server ignores what is sent
};

// What a synchronisation does: the whole merge, or only its upload half
// (what the server lacks or holds older goes up; the local log stays as it is).
enum class SyncScope { Both, UploadOnly };

class StationNet {
 public:
  StationNet(TNetwork& cfg, StationNetHost& host) : cfg_(cfg), host_(host) {}

  TNetwork& Config() { return cfg_; }
  bool TXBusy() const { return txBusy_; }
  void ClearTXBusy();

  // Senders: false (and the sender's message) when the write failed.
  void NetSendTXState(uint8_t state);
  // fromServer: the exchange sent is the server's serial ("ask the server"),
  // so the number handed out for this K replaces the one shown.
  void NetLockSerial(uint8_t value, bool fromServer = true);
  bool NetSendSpot(const std::string& line);
  bool NetSendShDXSpot(const std::string& line);
  bool NetDeleteQSO(const TQSOData& q);
  bool NetSendFreq(const std::string& text);
  bool NetSendChat(const std::string& text);
  bool NetAddQSO(const TQSOData& q, std::string_view flag = "");
  bool NetEditQSO(const TQSOData& q);
  bool NetRequestSerial();
  // A serial taken with K for a contact still to be logged whose number the
  // server has not yet told: the contact waits for it before it is logged
  // (only with a server that answers each K, see AnswersSerials).
  bool SerialAwaited() const { return serialAwaited_; }
  // The login right after connecting (and again while it is refused) and
  // the leave message.
  bool SendLogin();
  bool SendLeave();
  LoginState Login() const { return login_; }
  // The server of this connection orders the versions of each contact (its
  // L#OK said so): its versions are taken as they come, and a contact edited
  // here goes up until the server has answered the edit. With a server that
  // does not, the later modification time wins, as between older stations.
  bool ServerStampsVersions() const { return serverStamps_; }
  // The server of this connection answers each K with the serial handed out.
  bool ServerAnswersSerials() const { return serverSerials_; }
  // The text of the last refusal (empty unless refused).
  const std::string& Refusal() const { return refusal_; }
  // The main connection closed: the next one starts a new login.
  void ConnectionClosed();

  // One record of the main connection.
  void HandleMessage(const TNetMessage& m);

  // Synchronisation: Begin empties the server's list; each record of the
  // synchronisation connection goes to HandleSyncRecord, which answers true
  // at the end of the log: the merge has begun, and MergeStep runs it on a
  // piece at a time so that the caller's event loop keeps going. The whole
  // merge costs time in proportion to the two logs: the server's entries are
  // found by identifier, and what is taken over is appended in batches.
  void BeginSync(SyncScope scope = SyncScope::Both);
  // A running synchronisation that only uploads does the whole merge after all.
  void WidenSync() { scope_ = SyncScope::Both; }
  SyncScope Scope() const { return scope_; }
  bool HandleSyncRecord(const TNetMessage& m);
  // Works on the merge for about budget; true once it has ended (the wait
  // window closed and SyncDone called).
  bool MergeStep(std::chrono::microseconds budget);
  bool Merging() const { return merge_.phase != MergePhase::Idle; }
  // The server's entries that the upload pass did not match (those the
  // download pass skipped or added).
  TQSODataArr SinhroQSOs() const;

 private:
  bool SendText(std::string_view cmd, const std::string& text, const char* error);
  // Up to 10 attempts of writing the record and putting it into the log and
  // the grid; at == size of the log appends.
  bool StoreRecord(std::size_t at, const TQSOData& q);
  // A record from the server whose date or frequency is no number is
  // refused as damaged (the operator is told once); true when refused.
  bool RefuseDamaged(const TNetMessage& m);
  void ReceivedDelete(const TNetMessage& m);
  void ReceivedEdit(const TNetMessage& m);
  // Whether the server's version q replaces the copy held here.
  bool TakesVersion(const TQSOData& held, const TQSOData& q) const;
  void ReceivedNew(const TNetMessage& m);
  // Position of the first contact of the log with this identifier, or the
  // size of the log when none has it.
  std::size_t FindById(const std::string& id);

  enum class MergePhase { Idle, Upload, Download };
  void StartMerge();
  void UploadOne(std::size_t i);
  // Writes the server's newer versions collected so far, shown row by row.
  void FlushReplacements();
  // Appends the next batch of server entries; false when none was left.
  bool DownloadBatch();
  void EndMerge();

  TNetwork& cfg_;
  StationNetHost& host_;
  bool txBusy_ = false;
  LoginState login_ = LoginState::None;
  bool serverStamps_ = false;
  bool serverSerials_ = false;
  bool serialAwaited_ = false;
  std::string refusal_;
  bool damagedTold_ = false;  // a damaged record from the server was told of
  bool storeOwed_ = false;    // the server refused to store a record of this station (told once)
  SyncScope scope_ = SyncScope::Both;
  TQSODataArr sinhroQSOs_;
  // First position of each identifier in the log, for the team's contacts
  // and edits. A position found is checked against the log before it is
  // trusted, and a log changed behind the index (deletions, another log
  // opened) is indexed anew, so it is never misread.
  std::unordered_map<std::string, std::size_t> idIndex_;
  std::size_t idIndexed_ = 0;  // log records the index has taken in
  std::string idFirst_, idLast_;  // identifiers of the first and the last of them
  struct Merge {
    MergePhase phase = MergePhase::Idle;
    bool sending = true;
    std::size_t count = 0;  // local contacts when the merge began
    std::size_t next = 0;   // next local contact, then next server entry
    std::size_t done = 0, total = 0;
    bool waiting = false;  // the wait window is up
    std::vector<uint8_t> taken;  // server entries matched by a local contact
    std::vector<std::pair<std::size_t, TQSOData>> replace;  // local index, server's newer version
    // Per identifier, the first server entry not yet matched; further entries
    // with the same identifier follow through sameId.
    std::unordered_map<std::string, std::size_t> firstById;
    std::vector<std::size_t> sameId;
    std::unordered_map<std::string, std::size_t> lastById;  // while the entries come
  } merge_;
};

}  // namespace quorva
