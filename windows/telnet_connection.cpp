/*
 * Wraps one QTcpSocket to a cluster node. Connect starts the socket and a connect timer, and the
 * socket's signals and the two timers end in the On… callbacks. Read passes each batch of bytes
 * through the telnet protocol, writes the protocol's replies back to the node, and hands the text
 * on converted from cp1251 to UTF-8. An error counts as a failure only while the connect timer
 * runs.
 */
#include "windows/telnet_connection.h"

#include "engine/codepage.h"
#include "windows/qt_convert.h"

namespace quorva {

TelnetConnection::TelnetConnection(QObject* parent) : QObject(parent) {
  connectTimer_.setSingleShot(true);
  closeTimer_.setSingleShot(true);
  connect(&socket_, &QTcpSocket::connected, this, [this] {
    connectTimer_.stop();
    if (OnConnected) OnConnected();
  });
  connect(&socket_, &QTcpSocket::readyRead, this, &TelnetConnection::Read);
  connect(&socket_, &QTcpSocket::disconnected, this, [this] {
    closeTimer_.stop();
    if (OnDisconnected) OnDisconnected();
  });
  connect(&socket_, &QTcpSocket::errorOccurred, this, [this] {
    // Once the connection is up the timer is stopped, so a later error reaches the owner only
    // through OnDisconnected, never OnFailed.
    if (connectTimer_.isActive()) Failed(socket_.errorString());
  });
  connect(&connectTimer_, &QTimer::timeout, this, [this] { Failed(QStringLiteral("no answer from the node")); });
  connect(&closeTimer_, &QTimer::timeout, this, [this] { socket_.abort(); });
}

TelnetConnection::~TelnetConnection() {
  // No callback may reach a window that is going away with this connection.
  OnText = nullptr;
  OnConnected = nullptr;
  OnDisconnected = nullptr;
  OnFailed = nullptr;
  socket_.abort();
}

void TelnetConnection::Connect() {
  if (socket_.state() != QAbstractSocket::UnconnectedState) return;
  // The protocol starts afresh for each connection, so nothing read from an earlier session
  // carries over.
  protocol_.Reset();
  socket_.connectToHost(ToQ(Host), Port);
  connectTimer_.start(ConnectTimeoutMs);
}

void TelnetConnection::Disconnect() {
  if (socket_.state() == QAbstractSocket::UnconnectedState) return;
  if (!Connected()) {
    // Still looking the node up or connecting: nothing to close gracefully.
    connectTimer_.stop();
    socket_.abort();
    return;
  }
  socket_.disconnectFromHost();
  // disconnectFromHost may finish at once; only when it does not does the close timer run,
  // aborting a node that never completes the close.
  if (socket_.state() != QAbstractSocket::UnconnectedState) closeTimer_.start(CloseTimeoutMs);
}

bool TelnetConnection::SendLine(const std::string& text) {
  if (!Connected()) return false;
  const std::string wire = TelnetProtocol::EncodeLine(text);
  // True only when write reports every byte taken; a partial write counts as a failure.
  return socket_.write(wire.data(), static_cast<qint64>(wire.size())) == static_cast<qint64>(wire.size());
}

void TelnetConnection::Read() {
  const QByteArray bytes = socket_.readAll();
  std::string text, reply;
  protocol_.Feed(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), text, reply);
  // The protocol's replies go back before the text is handed on.
  if (!reply.empty()) socket_.write(reply.data(), static_cast<qint64>(reply.size()));
  if (!text.empty() && OnText) OnText(Cp1251ToUtf8(text));
}

void TelnetConnection::Failed(const QString& why) {
  connectTimer_.stop();
  socket_.abort();
  if (OnFailed) OnFailed(FromQ(why));
}

}  // namespace quorva
