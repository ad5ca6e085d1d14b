#pragma once
// rigctld with Hamlib's dummy rig, as an operator runs it behind the program.
#include <QElapsedTimer>
#include <QHostAddress>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <string>

namespace quorva::test {

// A port nobody listens on at the moment.
inline int FreePort() {
  QTcpServer probe;
  if (!probe.listen(QHostAddress::LocalHost, 0)) return 0;
  return probe.serverPort();
}

// rigctld with the dummy rig on a loopback port of its own.
class Rigctld {
 public:
  // port 0: a free one. Another program may take the free port first;
  // rigctld then exits and the next port is tried. A port given (rigctld
  // started again where it was) is tried a few times.
  bool Start(int port = 0) {
    for (int attempt = 0; attempt < 5; ++attempt) {
      port_ = port ? port : FreePort();
      process_.setProgram("rigctld");
      process_.setArguments({"-m", "1", "-T", "127.0.0.1", "-t", QString::number(port_)});
      process_.start();
      if (!process_.waitForStarted(5000)) return false;
      if (WaitListening()) return true;
      Kill();
    }
    return false;
  }
  void Kill() {
    if (process_.state() != QProcess::NotRunning) {
      process_.kill();
      process_.waitForFinished(5000);
    }
  }
  ~Rigctld() { Kill(); }
  int Port() const { return port_; }

 private:
  bool WaitListening() {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 5000 && process_.state() == QProcess::Running) {
      QTcpSocket probe;
      probe.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(port_));
      if (probe.waitForConnected(200)) {
        QTest::qWait(100);
        return process_.state() == QProcess::Running;
      }
      QTest::qWait(50);
    }
    return false;
  }

 public:

  // One command on a connection of its own, as another program would send it.
  // rigctld (4.5) may close a connection it has just accepted when another
  // client leaves at that moment (the leaving client's socket is closed twice,
  // and the second close hits the new connection). A connection closed before
  // any answer is therefore opened again; the commands asked here can be
  // repeated without harm.
  std::string Ask(const std::string& command) {
    QElapsedTimer t;
    t.start();
    QByteArray answer;
    while (t.elapsed() < 10000) {
      QTcpSocket s;
      s.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(port_));
      if (!s.waitForConnected(2000)) return "<no connection>";
      s.write(QByteArray::fromStdString("+" + command + "\n"));
      answer.clear();
      while (!answer.contains("RPRT") && t.elapsed() < 10000) {
        if (s.waitForReadyRead(200)) answer += s.readAll();
        if (s.state() != QAbstractSocket::ConnectedState) break;
      }
      answer += s.readAll();
      if (!answer.isEmpty()) break;
      QTest::qWait(20);
    }
    return answer.toStdString();
  }

 private:
  QProcess process_;
  int port_ = 0;
};

}  // namespace quorva::test
