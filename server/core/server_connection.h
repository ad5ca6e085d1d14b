#pragma once
// What the relay core needs of a station's connection and of the window that
// shows the server's state. The Qt listeners implement the first, the window
// the second; tests use fakes of both.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/qso_record.h"
#include "server/core/out_queue.h"
#include "server/core/record_store.h"

namespace quorva {

class ServerConnection {
 public:
  virtual ~ServerConnection() = default;
  // The peer's network address as the connection reports it (dotted form).
  virtual std::string PeerAddress() const = 0;
  // Queues bytes for sending; false when the connection cannot take them.
  virtual bool Send(const uint8_t* data, std::size_t n) = 0;
  // The same with the first n bytes of bytes, which nobody changes any more:
  // a connection may hold them instead of a copy.
  virtual bool Send(const SharedBytes& bytes, std::size_t n) { return Send(bytes.get(), n); }
  // Bytes queued for this peer that the network has not taken yet.
  virtual std::size_t QueuedBytes() const = 0;
  // Stops or resumes taking the peer's bytes; while stopped, the network holds
  // them back at the peer. Bytes that wait when reading resumes are delivered
  // later from the event loop, never from inside this call.
  virtual void PauseReading(bool pause) = 0;
  // Closes the connection; with discard, queued bytes are thrown away. The end
  // is reported to the core later by the owner, never from inside Close.
  virtual void Close(bool discard) = 0;
};

class ServerView {
 public:
  virtual ~ServerView() = default;
  // One line of the event log.
  virtual void AddProtocolLine(const std::string& line) = 0;
  // A registered station's name is added at the end of the station list.
  virtual void StationAdded(const std::string& name) = 0;
  // The station list is shown anew with these names.
  virtual void StationsListed(const std::vector<std::string>& names) = 0;
  // Contact index of the log changed, or was appended when appended is true.
  virtual void ShowQSO(const TQSOData& q, std::size_t index, bool appended) = 0;
  // The same with the log the contact is in: a view that reads the contact
  // from the log when it shows it has nothing decoded for it.
  virtual void ShowQSOAt(const TServerLog& log, std::size_t index, bool appended) {
    ShowQSO(log[index], index, appended);
  }
  virtual void ShowSerialCounter(const std::string& text) = 0;
};

}  // namespace quorva
