#pragma once
// A scripted station for loopback tests of quorvahub: a QTcpSocket that sends
// team messages and collects what the server sends back.
#include <QHostAddress>
#include <QTcpSocket>
#include <QTest>
#include <vector>

#include "net/net_message.h"

namespace quorva::test {

class StationClient {
 public:
  // from: the loopback address to connect from (any 127.x.y.z), or the usual one.
  explicit StationClient(quint16 port, const char* from = nullptr) {
    QObject::connect(&socket, &QTcpSocket::readyRead, [this] {
      QByteArray b = socket.readAll();
      frames.Feed(reinterpret_cast<const uint8_t*>(b.constData()), static_cast<std::size_t>(b.size()));
      while (auto m = frames.Next()) received.push_back(*m);
    });
    if (from) socket.bind(QHostAddress(QString::fromLatin1(from)), 0);
    socket.connectToHost(QHostAddress::LocalHost, port);
  }
  bool WaitConnected(int ms = 5000) {
    return QTest::qWaitFor([&] { return socket.state() == QAbstractSocket::ConnectedState; }, ms);
  }
  bool WaitDisconnected(int ms = 5000) {
    return QTest::qWaitFor([&] { return socket.state() == QAbstractSocket::UnconnectedState; }, ms);
  }
  bool WaitReceived(std::size_t n, int ms = 5000) {
    return QTest::qWaitFor([&] { return received.size() >= n; }, ms);
  }
  void Send(const TNetMessage& m) { socket.write(reinterpret_cast<const char*>(m.data()), kNetMessageSize); }
  // Logs in as the logging program does: L, then C with the L#OK record.
  bool Join(const std::string& text) {
    std::size_t before = received.size();
    Send(TNetMessage::Text("L", text));
    if (!WaitReceived(before + 1) || received[before].Cmd() != "L#OK") return false;
    TNetMessage c = received[before];
    c.SetCmd("C");
    Send(c);
    return true;
  }

  QTcpSocket socket;
  NetFrameAssembler frames;
  std::vector<TNetMessage> received;
};

}  // namespace quorva::test
