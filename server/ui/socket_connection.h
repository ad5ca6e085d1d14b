#pragma once
// A station's TCP connection as the relay core sees it. Its end is reported
// to the core from the event loop, never from inside a call of the core.
#include <QObject>
#include <QHostAddress>
#include <QPointer>
#include <QTcpSocket>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "net/dead_link.h"
#include "server/core/server_connection.h"

namespace quorva {

// A peer's address as the server names it: dotted IPv4 also for an IPv4
// peer of an IPv6 socket.
std::string PeerAddressText(const QHostAddress& address);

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
  // The object deletes itself after onEnd.
  SocketConnection(QTcpSocket* socket, Handlers handlers, const DeadLinkTimers& timers, QObject* parent);
  ~SocketConnection() override;

  std::string PeerAddress() const override { return address_; }
  bool Send(const uint8_t* data, std::size_t n) override;
  std::size_t QueuedBytes() const override;
  void PauseReading(bool pause) override;
  void Close(bool discard) override;

 private:
  void ReadAll();
  void End();

  QPointer<QTcpSocket> socket_;
  std::string address_;
  Handlers handlers_;
  std::vector<uint8_t> buffer_;  // what one read takes, kept for the next
  bool paused_ = false;
  bool ended_ = false;
};

}  // namespace quorva
