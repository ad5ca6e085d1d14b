/*
 * Stands in for the server end of one station connection. The test waits for a single peer on the
 * main listener and reads its bytes through a frame assembler into the received list, and it
 * writes whole fixed-size messages back. A second listener answers each connection with one
 * sync-end message. WaitPeer must succeed before WaitReceived or Send are called, because both use
 * peer.
 */
#pragma once
// The server's end of one station connection, driven by the test.
#include <QTcpServer>
#include <QTcpSocket>
#include <vector>

#include "desk_fixture.h"
#include "net/net_message.h"

namespace quorva::test {

struct ScriptedServer {
  QTcpServer listener;
  QTcpSocket* peer = nullptr;
  NetFrameAssembler frames;
  std::vector<TNetMessage> received;

  // The synchronisation port hands out an empty log to whoever connects.
  QTcpServer syncListener;

  ScriptedServer() {
    EXPECT_TRUE(listener.listen(QHostAddress::Any, 0));
    EXPECT_TRUE(syncListener.listen(QHostAddress::Any, 0));
    QObject::connect(&syncListener, &QTcpServer::newConnection, [this] {
      // Loops because one newConnection signal can stand for several queued connections. Each of
      // them gets only the end message.
      while (QTcpSocket* s = syncListener.nextPendingConnection()) {
        TNetMessage end;
        end.SetCmd(net_cmd::kSyncEnd);
        s->write(reinterpret_cast<const char*>(end.data()), kNetMessageSize);
      }
    });
  }
  bool WaitPeer() {
    if (!WaitFor([&] { return listener.hasPendingConnections(); }, 5000)) return false;
    peer = listener.nextPendingConnection();
    return true;
  }
  bool WaitReceived(std::size_t n) {
    return WaitFor(
        [&] {
          const QByteArray b = peer->readAll();
          frames.Feed(reinterpret_cast<const uint8_t*>(b.constData()), static_cast<std::size_t>(b.size()));
          while (auto m = frames.Next()) received.push_back(*m);
          return received.size() >= n;
        },
        5000);
  }
  void Send(const TNetMessage& m) { peer->write(reinterpret_cast<const char*>(m.data()), kNetMessageSize); }
  // The main settings with this server's port.
  std::string MainIni() const {
    return ";;Quorva configuration file\r\n[NetworkSetupWin]\r\nsePort=" + std::to_string(listener.serverPort()) +
           "\r\n";
  }
};

}  // namespace quorva::test
