#include "server/ui/socket_connection.h"

#include <QHostAddress>

namespace quorva {
namespace {

std::string AddressText(const QHostAddress& a) {
  bool isV4 = false;
  quint32 v4 = a.toIPv4Address(&isV4);
  return (isV4 ? QHostAddress(v4) : a).toString().toStdString();
}

}  // namespace

SocketConnection::SocketConnection(QTcpSocket* socket, DataHandler onData,
                                   std::function<void(SocketConnection*)> onEnd, QObject* parent)
    : QObject(parent),
      socket_(socket),
      address_(AddressText(socket->peerAddress())),
      onData_(std::move(onData)),
      onEnd_(std::move(onEnd)) {
  socket->setParent(this);
  // Every write is whole messages: a relay must not wait for the peer's
  // acknowledgement of the one before (up to 40 ms on a quiet link).
  socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
  connect(socket, &QTcpSocket::readyRead, this, &SocketConnection::ReadAll);
  // Queued: a close made by the core must not re-enter it.
  connect(socket, &QTcpSocket::disconnected, this, &SocketConnection::End, Qt::QueuedConnection);
  if (socket->state() != QAbstractSocket::ConnectedState)
    QMetaObject::invokeMethod(this, &SocketConnection::End, Qt::QueuedConnection);
}

SocketConnection::~SocketConnection() = default;

bool SocketConnection::Send(const uint8_t* data, std::size_t n) {
  if (!socket_ || socket_->state() != QAbstractSocket::ConnectedState) return false;
  return socket_->write(reinterpret_cast<const char*>(data), static_cast<qint64>(n)) == static_cast<qint64>(n);
}

std::size_t SocketConnection::QueuedBytes() const {
  return socket_ ? static_cast<std::size_t>(socket_->bytesToWrite()) : 0;
}

void SocketConnection::Close(bool discard) {
  if (!socket_) return;
  if (discard) socket_->abort();
  else socket_->disconnectFromHost();
  if (socket_->state() == QAbstractSocket::UnconnectedState)
    QMetaObject::invokeMethod(this, &SocketConnection::End, Qt::QueuedConnection);
}

void SocketConnection::ReadAll() {
  if (!socket_ || ended_) return;
  // One buffer for every read: a fresh block per read costs more than the relay of its records.
  if (buffer_.empty()) buffer_.resize(64 * 1024);
  while (socket_ && socket_->bytesAvailable() > 0) {
    qint64 n = socket_->read(reinterpret_cast<char*>(buffer_.data()), static_cast<qint64>(buffer_.size()));
    if (n <= 0) break;
    onData_(this, buffer_.data(), static_cast<std::size_t>(n));
  }
}

void SocketConnection::End() {
  if (ended_) return;
  ended_ = true;
  onEnd_(this);
  deleteLater();
}

}  // namespace quorva
