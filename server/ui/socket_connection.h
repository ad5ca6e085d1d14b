#pragma once
// A station's TCP connection as the relay core sees it. Its end is reported
// to the core from the event loop, never from inside a call of the core.
//
// The connection works on its descriptor itself, watched by the event loop:
// a relay is a few hundred bytes for each of many peers, and a socket class
// that writes (and allocates) per call costs more than the relay. What the
// core queues during one event goes out with one write per connection after
// it (WriteBatch); what a read brings is handed over whole.
#include <QHostAddress>
#include <QObject>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "net/dead_link.h"
#include "server/core/out_queue.h"
#include "server/core/server_connection.h"

class QSocketNotifier;

namespace quorva {

// A peer's address as the server names it: dotted IPv4 also for an IPv4
// peer of an IPv6 socket.
std::string PeerAddressText(const QHostAddress& address);
// The peer's address of a connected socket descriptor.
QHostAddress PeerAddressOf(int fd);

class SocketConnection;

// The connections with bytes queued and not yet written. Written all at once
// after each read the core handled, and from the event loop for bytes queued
// elsewhere (a timer, a connection that took its bytes).
class WriteBatch : public QObject {
  Q_OBJECT
 public:
  explicit WriteBatch(QObject* parent = nullptr) : QObject(parent) {}
  void Add(SocketConnection* c);
  void Remove(SocketConnection* c);
  // Writes what waits on every connection of the batch, then tells each one
  // that wrote; what that brings is written too.
  void Flush();
  // While one lives, what is queued waits for the flush at its end rather
  // than for the event loop (which a queued call would wake for nothing).
  class Soon {
   public:
    explicit Soon(WriteBatch& batch) : batch_(batch) { ++batch_.soon_; }
    ~Soon();
    Soon(const Soon&) = delete;
    Soon& operator=(const Soon&) = delete;

   private:
    WriteBatch& batch_;
  };

 private:
  std::vector<SocketConnection*> waiting_, writing_;
  bool scheduled_ = false;
  bool flushing_ = false;
  int soon_ = 0;  // Soon guards alive
};

class SocketConnection final : public QObject, public ServerConnection {
  Q_OBJECT
 public:
  using DataHandler = std::function<void(SocketConnection*, const uint8_t* data, std::size_t n)>;
  using EventHandler = std::function<void(SocketConnection*)>;
  struct Handlers {
    DataHandler onData;       // every byte read
    EventHandler onWritten;   // queued bytes went to the network
    EventHandler onEnd;       // once, after the connection has ended, from the event loop
  };
  // Takes the connected socket descriptor fd over (it is closed with the
  // connection). The object deletes itself after onEnd.
  SocketConnection(int fd, WriteBatch* batch, Handlers handlers, const DeadLinkTimers& timers, QObject* parent);
  ~SocketConnection() override;

  std::string PeerAddress() const override { return address_; }
  bool Send(const uint8_t* data, std::size_t n) override;
  bool Send(const SharedBytes& bytes, std::size_t n) override;
  std::size_t QueuedBytes() const override { return out_.Size(); }
  void PauseReading(bool pause) override;
  void Close(bool discard) override;

 private:
  friend class WriteBatch;

  // Bytes were queued: the connection joins the batch unless it waits for room.
  void Queued();
  void Readable();
  // Hands what was read while reading was paused to the core.
  void DeliverHeld();
  // Writes the next chunk of what waits, as far as the network takes it.
  void WriteOut();
  void Writable();
  // The peer is gone for writing, yet what it sent before is the station's:
  // what the network still holds for it is taken in (for End) before the
  // descriptor closes.
  void TakeRest();
  void NoteWritten();
  // The link ended or failed: the descriptor is closed and the end reported.
  void Lost();
  void CloseDescriptor();
  void End();

  int fd_;
  WriteBatch* batch_;
  QSocketNotifier* reader_ = nullptr;
  QSocketNotifier* writer_ = nullptr;
  std::string address_;
  Handlers handlers_;
  std::vector<uint8_t> in_;    // what one read takes, kept for the next
  std::vector<uint8_t> held_;  // read while paused, for the core when it reads on
  OutQueue out_;               // queued, not yet taken by the network
  bool inBatch_ = false;
  bool wrote_ = false;     // bytes went out since the core was last told
  bool paused_ = false;
  bool closing_ = false;   // closed once what is queued is written
  bool ended_ = false;
};

}  // namespace quorva
