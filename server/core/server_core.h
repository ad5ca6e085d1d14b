#pragma once
// The team server without its window: station admission, the relay of every
// command, the common log in memory and in "dorviksrv.dat", the serial counter
// and the log transfer of the synchronisation port. It is driven by the
// listeners' connection events and runs on one thread: each record is
// handled to completion before the next, so every station sees one order.
//
// A record is written to the file before it is relayed, and one that cannot
// be written is not relayed but answered to its sender (ERR#STORE); while the
// file refuses writes, a refused contact is tried again at every Tick, and
// once a write works the stations answered so are told (STORE#OK) to send
// what they owe. The flush to disk is batched: the owner calls FlushPending
// soon after it is told that something is unflushed.
//
// Nothing a station sent is thrown away for lack of room: a station whose
// relays wait unsent for a reader beyond a bound is not read until they
// drain, and only a connection that takes nothing for long is closed.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/clock.h"
#include "engine/log_file.h"
#include "engine/qso_record.h"
#include "net/net_message.h"
#include "server/core/id_index.h"
#include "server/core/record_store.h"
#include "server/core/server_connection.h"

namespace quorva {

// A registered station, tied to the connection that registered it: it leaves
// the list when that connection sends D or ends.
struct TAliveRecord {
  std::string Name;
  std::string ID;  // as sent
  ServerConnection* Connection = nullptr;
};
using TAliveList = std::vector<TAliveRecord>;

// The bounds that keep a weekend's bursts, dead links and strangers from
// costing the team its connections or the server its memory.
struct ServerLimits {
  // Relays one station caused that may wait unsent for one reader; beyond it
  // the station is not read until half of them are gone.
  std::size_t relayBacklogBytes = std::size_t{256} << 10;
  // A connection with bytes waiting that takes none of them for this long
  // has stopped reading and is closed.
  int64_t stallMs = 30000;
  // A connection that does not try to log in this long after it connected,
  // or after its last refused login, is closed.
  int64_t loginMs = 30000;
  // An admitted login not registered by C this long gives its name and ID
  // back and its connection is closed.
  int64_t registerMs = 5000;
  // What the log transfer keeps queued on one synchronisation connection; the
  // rest follows as it drains.
  std::size_t sinhroQueueBytes = std::size_t{256} << 10;
  // Synchronisation connections open at once from one address, and in all.
  std::size_t sinhroPerAddress = 2;
  std::size_t sinhroTotal = 16;
};

class ServerCore {
 public:
  explicit ServerCore(std::string logFileName, ServerView* view = nullptr);
  ~ServerCore();
  ServerCore(const ServerCore&) = delete;
  ServerCore& operator=(const ServerCore&) = delete;

  // The clock that stamps deletions; nullptr uses the program's UTC clock.
  void SetClock(const Clock* clock) { clock_ = clock; }
  // The time of day written in front of connection and login lines.
  void SetTimeText(std::function<std::string()> timeText) { timeText_ = std::move(timeText); }
  void SetLimits(const ServerLimits& limits) { limits_ = limits; }
  const ServerLimits& Limits() const { return limits_; }
  // Milliseconds of a clock that never goes back; nullptr uses the steady clock.
  void SetMonotonicMs(std::function<int64_t()> nowMs) { nowMs_ = std::move(nowMs); }

  // Reads the log file (created empty when missing), shows every contact and
  // keeps the file open for writing; the counter becomes 1. A file that can be
  // neither read nor created is reported and leaves the log empty; one that
  // can be read but not written is loaded and reported.
  LogIoResult LoadServerLog();
  // Told when a write leaves the file with something not yet flushed to disk
  // where everything was flushed before.
  void SetOnUnflushed(std::function<void()> onUnflushed) { onUnflushed_ = std::move(onUnflushed); }
  bool HasUnflushed() const { return logFile_.Unsynced(); }
  // Flushes the file to disk if anything was written since the last flush;
  // false when that failed, which is written to the event log.
  bool FlushPending();
  // The same on a thread of its own, so that the relay goes on while the
  // disk works (a flush can take tens of milliseconds): done is called on
  // that thread when it ended, and the owner then calls FinishFlush on the
  // core's. False when nothing waits for a flush or one runs already.
  bool StartFlush(std::function<void()> done);
  // Takes the end of the flush StartFlush began: false when it failed, which
  // is written to the event log. What was written meanwhile is told as
  // unflushed again.
  bool FinishFlush();
  // The flush StartFlush began has wholly ended: FinishFlush will not wait.
  bool FlushEnded() const;
  // Recomputes the counter from the log for the contest now chosen; it never
  // falls to a serial handed out before (see SerialFileName).
  void ChooseContest(std::string_view contestName);
  // The highest serial handed out, kept beside the log and written before
  // the answer that hands it out: "dorviksrv.serial" beside "dorviksrv.dat".
  std::string SerialFileName() const;
  // The counter's text, also shown by the view.
  std::string ShowSerialCounter();
  int32_t SerialCounter() const { return serialCounter_; }

  // Events of the main port.
  void MainConnected(ServerConnection* conn);
  void MainReceived(ServerConnection* conn, const uint8_t* data, std::size_t n);
  void MainDisconnected(ServerConnection* conn);
  // The connection passed queued bytes on to the network.
  void MainWritten(ServerConnection* conn);
  // Events of the synchronisation port; the log goes out from the connect
  // on, as fast as the station takes it.
  void SinhroConnected(ServerConnection* conn);
  void SinhroWritten(ServerConnection* conn);
  void SinhroDisconnected(ServerConnection* conn);
  // Called now and then (a few times a second): closes the connections that
  // stopped reading, never logged in or never registered, and tries a
  // refused contact again.
  void Tick();
  // Closes every connection of both ports and flushes the file (the server stops).
  void CloseAll();

  // A line of the event log with the time in front.
  void AddEvent(const std::string& text);

  const TAliveList& Stations() const { return stations_; }
  const TServerLog& ServerQSOs() const { return serverQSOs_; }
  // The stored records byte for byte, as in the file.
  const RecordStore& ServerRecords() const { return records_; }
  const std::string& LogFileName() const { return logFileName_; }
  std::size_t MainConnectionCount() const { return clients_.size(); }
  std::size_t SinhroConnectionCount() const { return sinhro_.size(); }
  // A station that logged in and registered (C) is connected from this
  // address: the synchronisation port serves no other.
  bool HasRegisteredStationAt(std::string_view address) const;
  // A login from this address was admitted and its C has not come yet: a
  // synchronisation from there waits for the C (or is closed without it).
  bool AwaitsRegistrationAt(std::string_view address) const;
  // Its bytes are not read now, as relays it caused still wait for a reader.
  bool IsHeldBack(const ServerConnection* conn) const;

 private:
  struct Peer;
  class Busy;

  Peer* FindPeer(const std::vector<std::unique_ptr<Peer>>& list, const ServerConnection* conn) const;
  void Protocol(const std::string& line);
  std::string TimeText() const;
  void ListStations();

  void HandleMessage(Peer& p, TNetMessage& m);
  void Login(Peer& p, TNetMessage& m);
  void Register(Peer& p, const TNetMessage& m);
  void Leave(Peer& p);
  void StoreContacts(Peer& p);
  void AppendContacts(Peer& p, std::size_t from, std::size_t to);
  void KnownContact(Peer& p, TNetMessage& m);
  void EditContact(Peer& p, const TNetMessage& m);
  void StoreVersion(Peer& p, std::size_t i, const TNetMessage& m);
  // The time of a version stored over held: the server's clock, but later
  // than held and never before the time the sender gave it.
  TDateTime NextStamp(const uint8_t* held, TDateTime sent) const;
  void DeleteContact(Peer& p, const TNetMessage& m);
  bool AppendRecord(Peer& p, const QSOBytes& rec);
  // 1 + the index of the last record with rec's identifier; 0 when none has it.
  std::size_t LastWithId(const uint8_t* rec) const;
  void KeepAppended(const uint8_t* rec);
  // Shows record i to the view; appended or changed in place.
  void ShowRecord(std::size_t i, bool appended);
  bool WriteRecord(Peer& p, std::size_t index, const QSOBytes& rec, const char* what);
  bool KeepLogAtName(std::string& why);
  void NoteWritten(bool wasUnsynced);
  std::string StationText(const Peer& p) const;
  // rec was neither stored nor relayed: said, counted, and its sender told.
  void NotStored(Peer& p, const uint8_t* rec, const char* what, const std::string& error);
  // A write worked: after refusals, said once, and the stations told of them
  // are asked to send again what was refused.
  void StoresAgain();
  void RetryRefused();

  void HandleFrames(Peer& p);
  void RelayToAll(const TNetMessage& m, Peer& cause);
  // Whole messages, one after another; shared, when given, holds them.
  void RelayToAll(const uint8_t* messages, std::size_t n, Peer& cause, const SharedBytes* shared = nullptr);
  void RelayToOthers(const TNetMessage& m, Peer& sender);
  bool SendTo(Peer& p, const TNetMessage& m, Peer* cause);
  bool SendTo(Peer& p, const uint8_t* messages, std::size_t n, Peer* cause, const SharedBytes* shared = nullptr);
  void Drain(Peer& reader);
  void ReplaceStale(Peer& p, const std::string& name, const std::string& id);
  void ReleaseBacklog(Peer& reader);
  void ForgetCause(Peer& cause);
  void HoldBack(Peer& p);
  void ReadOn(const std::vector<Peer*>& released);
  void StartSinhro(Peer& p);
  void FillSinhro(Peer& p);
  void TurnAway(Peer& p, const std::string& reason);
  void DropPeer(Peer& p, const std::string& reason);
  // A send to the peer failed: nothing more is sent to it (see Peer::gone).
  void Gone(Peer& p);
  void ReleaseStation(Peer& p);
  // Takes the station off the list; it may still count as logged in.
  void UnlistStation(Peer& p);
  bool IsRegistered(const Peer& p) const;
  bool StoreSerialMark(int32_t serial);
  void CountStoredSerial(const uint8_t* rec);
  int64_t NowMs() const;

  void DetachMain(ServerConnection* conn);
  void DetachSinhro(ServerConnection* conn);
  void RunDeferred();

  std::string logFileName_;
  HeldLogFile logFile_;
  std::function<void()> onUnflushed_;
  ServerView* view_;
  const Clock* clock_ = nullptr;
  std::function<std::string()> timeText_;
  std::function<int64_t()> nowMs_;
  ServerLimits limits_;

  TAliveList stations_;
  std::vector<std::unique_ptr<Peer>> clients_;  // ClientList
  std::vector<std::unique_ptr<Peer>> sinhro_;   // SinhroList
  TServerLog serverQSOs_;
  RecordStore& records_ = serverQSOs_.Records();  // the same log byte for byte
  // The last record of each identifier: edits and deletions find their
  // contact without a walk through a log of tens of thousands.
  IdIndex lastById_{records_};
  int32_t serialCounter_ = 1;
  std::string contestName_;  // the contest chosen: how a sent exchange gives its serial
  int32_t serialMark_ = 0;  // the highest serial handed out, as stored
  bool serialUnsaved_ = false;  // a serial handed out is not stored yet

  // The log file refuses writes: since when, and how many records it refused.
  bool storeFailing_ = false;
  std::size_t refusedSince_ = 0;
  std::string failingSince_;
  bool retrying_ = false;  // a refused contact is tried again: a refusal now is no news

  int busy_ = 0;  // > 0 while an event is handled
  std::vector<TNetMessage> contacts_;  // N records read one after another, not yet handled
  std::vector<IdKey> contactIds_;      // their identifiers
  std::vector<uint8_t> contactBytes_;  // their records as one block for the file
  std::vector<ServerConnection*> deferredMain_, deferredSinhro_;
  std::vector<Peer*> released_;  // held back, and their relays have drained: read on after the event
};

}  // namespace quorva
