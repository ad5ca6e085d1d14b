#pragma once
// A TCP relay between a station and the server, on the test's event loop,
// that can hold back what the server sends: to put a station's records in a
// chosen order with the server's, or to cut a link without a word (nothing
// passes, nothing is closed).
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <memory>
#include <vector>

namespace quorva::test {

class HeldProxy {
 public:
  explicit HeldProxy(quint16 target) : target_(target) {
    server_.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&server_, &QTcpServer::newConnection, [this] {
      while (QTcpSocket* in = server_.nextPendingConnection()) {
        auto link = std::make_unique<Link>();
        link->in = in;
        link->out = new QTcpSocket(in);
        Link* l = link.get();
        QObject::connect(in, &QTcpSocket::readyRead, [l] {
          if (!l->dead && l->out->state() == QAbstractSocket::ConnectedState) l->out->write(l->in->readAll());
        });
        QObject::connect(l->out, &QTcpSocket::connected, [l] { l->out->write(l->in->readAll()); });
        QObject::connect(l->out, &QTcpSocket::readyRead, [this, l] { Pass(*l); });
        // A close passes only while nothing is held: a cut link closes nothing.
        QObject::connect(l->out, &QTcpSocket::disconnected, [this, l] {
          l->outClosed = true;
          Pass(*l);
        });
        QObject::connect(in, &QTcpSocket::disconnected, [l] {
          if (!l->dead) l->out->disconnectFromHost();
        });
        l->out->connectToHost(QHostAddress::LocalHost, target_);
        links_.push_back(std::move(link));
      }
    });
  }
  quint16 Port() const { return server_.serverPort(); }
  // While held, what the server sends waits here (the server has sent it).
  void Hold(bool on) {
    held_ = on;
    if (!on)
      for (auto& l : links_) Pass(*l);
  }
  // The links open now are cut for good: nothing passes and nothing closes.
  void CutAll() {
    for (auto& l : links_) l->dead = true;
  }
  // Connections relayed so far, and the bytes held for the last one.
  std::size_t Links() const { return links_.size(); }
  std::size_t HeldBytes() const { return links_.empty() ? 0 : static_cast<std::size_t>(links_.back()->out->bytesAvailable()); }

 private:
  struct Link {
    QTcpSocket* in = nullptr;
    QTcpSocket* out = nullptr;
    bool outClosed = false;
    bool dead = false;
  };
  void Pass(Link& l) {
    if (held_ || l.dead) return;
    if (l.in->state() == QAbstractSocket::ConnectedState) {
      l.in->write(l.out->readAll());
      if (l.outClosed) l.in->disconnectFromHost();
    }
  }

  quint16 target_;
  bool held_ = false;
  std::vector<std::unique_ptr<Link>> links_;  // outlives the sockets, which go with the listener
  QTcpServer server_;
};

}  // namespace quorva::test
