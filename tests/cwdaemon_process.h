#pragma once
// cwdaemon as an operator without hardware runs it (-d null -x n), on a
// loopback port of its own and in the foreground, so that the test ends it.
// Its informational output names every character it queues for keying.
#include <QElapsedTimer>
#include <QNetworkDatagram>
#include <QProcess>
#include <QTest>
#include <QUdpSocket>
#include <string>

namespace quorva::test {

// A UDP port nobody uses at the moment.
inline int FreeUdpPort() {
  QUdpSocket probe;
  if (!probe.bind(QHostAddress::LocalHost, 0)) return 0;
  return probe.localPort();
}

class Cwdaemon {
 public:
  // port 0: a free one (another program may take it first; then the next is tried).
  bool Start(int port = 0) {
    for (int attempt = 0; attempt < 5; ++attempt) {
      port_ = port ? port : FreeUdpPort();
      process_.setProgram(QStringLiteral("cwdaemon"));
      process_.setArguments({"-n", "-d", "null", "-x", "n", "-y", "i", "-p", QString::number(port_)});
      process_.setProcessChannelMode(QProcess::MergedChannels);
      process_.start();
      if (!process_.waitForStarted(5000)) return false;
      if (Answers()) {
        // What it printed about the probe is not the test's.
        QTest::qWait(100);
        Log();
        log_.clear();
        return true;
      }
      Stop();
      if (port) return false;
    }
    return false;
  }

  void Stop() {
    if (process_.state() != QProcess::NotRunning) {
      process_.kill();
      process_.waitForFinished(5000);
    }
  }
  ~Cwdaemon() { Stop(); }
  int Port() const { return port_; }
  bool Running() const { return process_.state() == QProcess::Running; }

  // Everything it printed since it started answering.
  const std::string& Log() {
    log_ += process_.readAll().toStdString();
    return log_;
  }
  // The characters it queued for keying, in its order.
  std::string QueuedCharacters() {
    static const std::string kMark = "Morse character \"";
    std::string out;
    const std::string& log = Log();
    for (std::size_t at = log.find(kMark); at != std::string::npos; at = log.find(kMark, at + 1)) {
      const std::size_t c = at + kMark.size();
      if (c + 1 < log.size() && log[c + 1] == '"') out.push_back(log[c]);
    }
    return out;
  }

 private:
  // A space behind a reply request is keyed as a pause; the reply says it listens.
  bool Answers() {
    QUdpSocket s;
    s.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(port_));
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 5000 && process_.state() == QProcess::Running) {
      s.write("\x1bhready");
      s.write(" ");
      if (s.waitForReadyRead(300)) {
        while (s.hasPendingDatagrams()) s.receiveDatagram();
        return true;
      }
    }
    return false;
  }

  int port_ = 0;
  QProcess process_;
  std::string log_;
};

}  // namespace quorva::test
