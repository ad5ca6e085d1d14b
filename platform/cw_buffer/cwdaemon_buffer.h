#pragma once
// The CW transmit buffer over cwdaemon's UDP protocol. Characters queued in
// one pass of the event loop go out as one text request, each behind a reply
// request ("ESC h" and a number); cwdaemon answers once it has keyed
// everything up to there, which tells what was keyed and that it listens.
// Nothing here waits: datagrams leave at once and the answers come as events.
#include <QElapsedTimer>
#include <QHostAddress>
#include <QObject>
#include <QTimer>
#include <deque>
#include <functional>
#include <string>

#include "platform/cw_buffer/cwdaemon_text.h"
#include "platform/cw_buffer/keyer_char_buffer.h"

class QUdpSocket;

namespace quorva {

class CwdaemonCharBuffer final : public QObject, public KeyerCharBuffer {
  Q_OBJECT
 public:
  // Time beyond the keying bound before a missing answer counts as silence.
  static constexpr int kGraceMs = 4000;
  // While it is silent, how often cwdaemon is asked whether it is back.
  static constexpr int kProbeMs = 3000;

  CwdaemonCharBuffer(std::string host, int port, int wpm, QObject* parent = nullptr);
  ~CwdaemonCharBuffer() override;

  bool Available() const override { return true; }
  // Brings cwdaemon to its start values and to our speed.
  void ExchangeInit(int32_t mode) override;
  void PutSymToTxBuffer(uint8_t ch) override;
  void AbortSending() override;
  void ChangeSpeed(bool faster) override;
  int Speed() const override { return wpm_; }
  void PlayMessage(int n) override;

  void SetSpeed(int wpm);
  int Wpm() const { return wpm_; }
  const std::string& Host() const { return host_; }
  int Port() const { return port_; }
  // False from the moment cwdaemon is found silent until it answers again.
  bool Answering() const { return !silent_; }
  // Batches sent and not yet reported keyed.
  std::size_t Unanswered() const { return outstanding_.size(); }

  // Text that cwdaemon reported keyed, in queue order (cwdaemon's bytes).
  std::function<void(const std::string& text)> OnKeyed;

 private:
  struct Batch {
    uint64_t seq;
    std::string text;
  };

  void Flush();
  void Send(const std::string& datagram);
  void Connect();
  void Connected(const QHostAddress& address);
  void OnReadyRead();
  void OnSocketError();
  void Answered(uint64_t seq);
  void Silent(const std::string& why);
  void ArmWatchdog();
  void CheckWatchdog();
  void Report(const std::string& text);
  void Probe();
  void Queue(char c);
  std::string NotAnswering() const;

  std::string host_;
  int port_;
  int wpm_;
  QUdpSocket* socket_;
  QHostAddress address_;  // null until the host is resolved
  bool resolving_ = false;
  int lookupId_ = -1;
  std::deque<std::string> outbox_;  // waiting for the host's address
  std::string pending_;             // queued in this pass of the event loop
  CwdaemonTextFilter filter_;
  std::deque<Batch> outstanding_;
  uint64_t seq_ = 0;
  int64_t keyedUntil_ = 0;  // bound of the end of all keying sent, on clock_
  bool silent_ = false;
  QElapsedTimer clock_;
  QTimer flushTimer_;
  QTimer watchdog_;
  QTimer probe_;
  char lastQueued_ = ' ';  // the last character queued for keying
};

}  // namespace quorva
