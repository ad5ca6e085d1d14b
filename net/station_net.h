#pragma once
// The station's side of the team protocol without any socket: its settings
// and state, the senders, what a record received from the server does to the
// log and the windows, and the merge of a log synchronisation. The program
// around it supplies the connection, the log's storage and the windows
// through StationNetHost; tests supply fakes.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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
  // Shows record index of the log in the grid; -1 appends a row.
  virtual void ShowQSO(const TQSOData& q, int row) = 0;
  // Checks, scores and commits a contact of another station; false when no
  // contest is selected or the log could not be written.
  virtual LogIoResult CommitTeamQSO(TQSOData& q) = 0;

  // The entry window's sent-exchange field.
  virtual void SetSentExchange(const std::string&) {}
  // Another station transmits (true) or stopped.
  virtual void TXBusyChanged(bool) {}
  virtual void AddSpot(const std::string&) {}
  virtual void AddShDX(const std::string&) {}
  virtual void AddChat(const std::string&) {}
  virtual void UpdateFreq(const std::string&) {}
  // The merge of a synchronisation starts (true) and ends: the wait window.
  virtual void SyncWaiting(bool) {}
  // The synchronisation has ended: the exchange to send is asked for again.
  virtual void SyncDone() {}
};

// True when the identifier's first word (before the first "_") is the ID.
bool IsOwnQSO(const std::string& qsoId, int32_t stationID);
// Two modification times are one when they differ by at most 0.000001 day.
bool SameModTime(TDateTime a, TDateTime b);
// The note of a contact that the log check rejected (1 duplicate, 2 wrong
// country, 3 wrong continent): the marker once in front. Other results keep it.
std::string MarkedNote(const std::string& note, uint8_t check);
// Log check, points when valid, multipliers and commit of another station's
// contact under the selected contest.
LogIoResult CommitNetQSO(const ScoringContext& c, TQSOData& q);

class StationNet {
 public:
  StationNet(TNetwork& cfg, StationNetHost& host) : cfg_(cfg), host_(host) {}

  TNetwork& Config() { return cfg_; }
  bool TXBusy() const { return txBusy_; }
  void ClearTXBusy();

  // Senders: false (and the sender's message) when the write failed.
  void NetSendTXState(uint8_t state);
  void NetLockSerial(uint8_t value);
  bool NetSendSpot(const std::string& line);
  bool NetSendShDXSpot(const std::string& line);
  bool NetDeleteQSO(const TQSOData& q);
  bool NetSendFreq(const std::string& text);
  bool NetSendChat(const std::string& text);
  bool NetAddQSO(const TQSOData& q, std::string_view flag = "");
  bool NetEditQSO(const TQSOData& q);
  bool NetRequestSerial();
  // The login right after connecting and the leave message.
  bool SendLogin();
  bool SendLeave();

  // One record of the main connection.
  void HandleMessage(const TNetMessage& m);

  // Synchronisation: Begin empties the server's list; each record of the
  // synchronisation connection goes to HandleSyncRecord, which answers true
  // when it was the end of the log (the merge has then run).
  void BeginSync() { sinhroQSOs_.clear(); }
  bool HandleSyncRecord(const TNetMessage& m);
  void SinhronizeLogs();
  const TQSODataArr& SinhroQSOs() const { return sinhroQSOs_; }

 private:
  bool SendText(std::string_view cmd, const std::string& text, const char* error);
  // Up to 10 attempts of writing the record and putting it into the log and
  // the grid; at == size of the log appends.
  bool StoreRecord(std::size_t at, const TQSOData& q);
  void ReceivedDelete(const TNetMessage& m);
  void ReceivedEdit(const TNetMessage& m);
  void ReceivedNew(const TNetMessage& m);

  TNetwork& cfg_;
  StationNetHost& host_;
  bool txBusy_ = false;
  TQSODataArr sinhroQSOs_;
};

}  // namespace quorva
