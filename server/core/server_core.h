#pragma once
// The team server without its window: station admission, the relay of every
// command, the common log in memory and in "dorviksrv.dat", the serial counter
// and the log transfer of the synchronisation port. It is driven by the
// listeners' connection events and runs on one thread: each record is
// handled to completion before the next, so every station sees one order.
//
// A record is written to the file before it is relayed, and one that cannot
// be written is not relayed; the flush to disk is batched: the owner calls
// FlushPending soon after it is told that something is unflushed.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/clock.h"
#include "engine/log_file.h"
#include "engine/qso_record.h"
#include "net/net_message.h"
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

class ServerCore {
 public:
  // What may wait unsent for one station before it counts as not reading.
  static constexpr std::size_t kDefaultMaxQueuedBytes = std::size_t{8} << 20;

  explicit ServerCore(std::string logFileName, ServerView* view = nullptr);
  ~ServerCore();
  ServerCore(const ServerCore&) = delete;
  ServerCore& operator=(const ServerCore&) = delete;

  void SetView(ServerView* view);
  // The clock that stamps deletions; nullptr uses the program's UTC clock.
  void SetClock(const Clock* clock) { clock_ = clock; }
  // The time of day written in front of connection and login lines.
  void SetTimeText(std::function<std::string()> timeText) { timeText_ = std::move(timeText); }
  void SetMaxQueuedBytes(std::size_t n) { maxQueued_ = n; }

  // Reads the log file (created empty when missing), shows every contact and
  // keeps the file open for writing; the counter becomes 1. A file that can be
  // neither read nor created is reported and leaves the log empty; one that
  // can be read but not written is loaded and reported.
  LogIoResult LoadServerLog();
  // Told when a write leaves the file with something not yet flushed to disk
  // where everything was flushed before.
  void SetOnUnflushed(std::function<void()> onUnflushed) { onUnflushed_ = std::move(onUnflushed); }
  bool HasUnflushed() const { return logFile_.Unsynced(); }
  // Flushes the file to disk if anything was written since the last flush; a
  // failure is also written to the event log.
  LogIoResult FlushPending();
  // Recomputes the counter from the log for the contest now chosen.
  void ChooseContest(std::string_view contestName);
  // The counter's text, also shown by the view.
  std::string ShowSerialCounter();
  int32_t SerialCounter() const { return serialCounter_; }

  // Events of the main port.
  void MainConnected(ServerConnection* conn);
  void MainReceived(ServerConnection* conn, const uint8_t* data, std::size_t n);
  void MainDisconnected(ServerConnection* conn);
  // Events of the synchronisation port; the log goes out at once on connect.
  void SinhroConnected(ServerConnection* conn);
  void SinhroDisconnected(ServerConnection* conn);
  // Closes every connection of both ports and flushes the file (the server stops).
  void CloseAll();

  const TAliveList& Stations() const { return stations_; }
  const TQSODataArr& ServerQSOs() const { return serverQSOs_; }
  // The stored records byte for byte, as in the file.
  const std::vector<QSOBytes>& ServerRecords() const { return records_; }
  const std::string& LogFileName() const { return logFileName_; }
  std::size_t MainConnectionCount() const { return clients_.size(); }
  std::size_t SinhroConnectionCount() const { return sinhro_.size(); }
  // The connection's login was accepted and it has not left.
  bool IsAdmitted(const ServerConnection* conn) const;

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
  void EditContact(Peer& p, const TNetMessage& m);
  void DeleteContact(Peer& p, const TNetMessage& m);
  bool AppendRecord(Peer& p, const QSOBytes& rec);
  void KeepAppended(const uint8_t* rec);
  bool WriteRecord(Peer& p, std::size_t index, const QSOBytes& rec, const char* what);
  void NoteWritten(bool wasUnsynced);
  void NotStored(const Peer& p, const char* what, const std::string& error);

  void RelayToAll(const TNetMessage& m);
  void RelayToOthers(const TNetMessage& m, const Peer& sender);
  bool SendTo(Peer& p, const TNetMessage& m, bool capped);
  void DropPeer(Peer& p, const std::string& reason);
  void ReleaseStation(Peer& p);

  void DetachMain(ServerConnection* conn);
  void DetachSinhro(ServerConnection* conn);
  void RunDeferred();

  std::string logFileName_;
  HeldLogFile logFile_;
  std::function<void()> onUnflushed_;
  ServerView* view_;
  const Clock* clock_ = nullptr;
  std::function<std::string()> timeText_;
  std::size_t maxQueued_ = kDefaultMaxQueuedBytes;

  TAliveList stations_;
  std::vector<std::unique_ptr<Peer>> clients_;  // ClientList
  std::vector<std::unique_ptr<Peer>> sinhro_;   // SinhroList
  TQSODataArr serverQSOs_;
  std::vector<QSOBytes> records_;
  int32_t serialCounter_ = 1;

  int busy_ = 0;  // > 0 while an event is handled
  std::vector<TNetMessage> contacts_;  // N records read one after another, not yet handled
  std::vector<uint8_t> contactBytes_;  // their records as one block for the file
  std::vector<ServerConnection*> deferredMain_, deferredSinhro_;
};

}  // namespace quorva
