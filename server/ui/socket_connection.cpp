#include "server/ui/socket_connection.h"

#include <QHostAddress>

namespace quorva {
namespace {

// What one read takes, and what the socket holds unread before it leaves the
// rest to the network: a station that is not read is held back at its end.
constexpr qint64 kReadChunk = 64 * 1024;

}  // namespace

std::string PeerAddressText(const QHostAddress& a) {
  bool isV4 = false;
  quint32 v4 = a.toIPv4Address(&isV4);
  return (isV4 ? QHostAddress(v4) : a).toString().toStdString();
}

SocketConnection::SocketConnection(QTcpSocket* socket, Handlers handlers, const DeadLinkTimers& timers,
                                   QObject* parent)
    : QObject(parent),
      socket_(socket),
      address_(PeerAddressText(socket->peerAddress())),
      handlers_(std::move(handlers)) {
  socket->setParent(this);
  // Every write is whole messages: a relay must not wait for the peer's
  // acknowledgement of the one before (up to 40 ms on a quiet link).
  socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
  socket->setReadBufferSize(kReadChunk);
  SetDeadLinkTimers(socket->socketDescriptor(), timers);  // refused only for a socket already gone
  connect(socket, &QTcpSocket::readyRead, this, &SocketConnection::ReadAll);
  connect(socket, &QTcpSocket::bytesWritten, this, [this] {
    if (!ended_ && handlers_.onWritten) handlers_.onWritten(this);
  });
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

void SocketConnection::PauseReading(bool pause) {
  paused_ = pause;
  // What the socket took in while paused raises no new signal.
  if (!pause) QMetaObject::invokeMethod(this, &SocketConnection::ReadAll, Qt::QueuedConnection);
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
  if (buffer_.empty()) buffer_.resize(kReadChunk);
  while (socket_ && !paused_ && !ended_ && socket_->bytesAvailable() > 0) {
    qint64 n = socket_->read(reinterpret_cast<char*>(buffer_.data()), static_cast<qint64>(buffer_.size()));
    if (n <= 0) break;
    handlers_.onData(this, buffer_.data(), static_cast<std::size_t>(n));
  }
}

void SocketConnection::End() {
  if (ended_) return;
  // What came before the end is the station's still, paused or not.
  paused_ = false;
  ReadAll();
  ended_ = true;
  handlers_.onEnd(this);
  deleteLater();
}

}  // namespace quorva
