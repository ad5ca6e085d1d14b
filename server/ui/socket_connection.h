#pragma once
// A station's TCP connection as the relay core sees it. Its end is reported
// to the core from the event loop, never from inside a call of the core.
#include <QObject>
#include <QPointer>
#include <QTcpSocket>
#include <cstdint>
#include <functional>
#include <vector>

#include "server/core/server_connection.h"

namespace quorva {

class SocketConnection final : public QObject, public ServerConnection {
  Q_OBJECT
 public:
  using DataHandler = std::function<void(SocketConnection*, const uint8_t* data, std::size_t n)>;
  // onData gets every byte read; onEnd is called once, after the connection
  // has ended, from the event loop. The object deletes itself after onEnd.
  SocketConnection(QTcpSocket* socket, DataHandler onData, std::function<void(SocketConnection*)> onEnd,
                   QObject* parent);
  ~SocketConnection() override;

  std::string PeerAddress() const override { return address_; }
  bool Send(const uint8_t* data, std::size_t n) override;
  std::size_t QueuedBytes() const override;
  void Close(bool discard) override;

 private:
  void ReadAll();
  void End();

  QPointer<QTcpSocket> socket_;
  std::string address_;
  DataHandler onData_;
  std::vector<uint8_t> buffer_;  // what one read takes, kept for the next
  std::function<void(SocketConnection*)> onEnd_;
  bool ended_ = false;
};

}  // namespace quorva
