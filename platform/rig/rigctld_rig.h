#pragma once
// A radio behind Hamlib's rigctld, spoken to over its TCP text protocol in the
// extended form ("+" before each command: every answer ends with "RPRT n").
// Everything runs on the owner's event loop: commands are written without
// waiting, answers are taken as they come, and the radio is read by polling.
#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>
#include <deque>
#include <string>
#include <vector>

#include "platform/rig/rig_control.h"

class QTcpSocket;

namespace quorva {

struct RigctldTiming {
  int PollMs = 300;      // how often the radio is read
  int TimeoutMs = 1500;  // longest wait for a connection or an answer
  int RetryMs = 3000;    // pause before a lost connection is made again
};

class RigctldRig final : public QObject, public RigControl {
  Q_OBJECT
 public:
  // name ("Rig 1") starts every error text.
  RigctldRig(std::string name, std::string host, int port, RigctldTiming timing = {}, QObject* parent = nullptr);
  ~RigctldRig() override;

  bool Connect(std::string* error) override;
  void Disconnect() override;
  bool IsReady() const override { return ready_; }
  std::string RigType() const override { return rigType_; }
  std::optional<int32_t> Freq() const override;
  std::optional<int32_t> Mode() const override;
  std::optional<int32_t> Vfo() const override;
  bool SetFreq(int32_t hz, std::string* error) override;
  bool SetFreqA(int32_t hz, std::string* error) override;
  bool SetFreqB(int32_t hz, std::string* error) override;
  bool SetMode(int32_t mode, std::string* error) override;
  std::string LastError() const override { return lastError_; }

  // rigctld's mode names for our mode values and back; empty or 0 when none.
  static std::string HamlibMode(int32_t mode);
  static int32_t ModeOfHamlib(const std::string& name);

 private:
  enum class Kind { Caps, GetFreq, GetMode, GetVfo, GetSplit, Set };
  struct Request {
    Kind kind;
    std::string command;  // for error texts
  };
  // What one poll read.
  struct Reading {
    int32_t freq = 0;
    int32_t mode = 0;
    bool rxB = false;
    bool split = false;
    bool txB = false;
    bool operator==(const Reading&) const = default;
  };

  void StartConnection();
  bool Send(Kind kind, const std::string& command, std::string* error);
  bool SendSet(const std::string& command, std::string* error);
  void Poll();
  void OnReadyRead();
  void HandleAnswer(const Request& req, const std::vector<std::string>& lines, int code);
  void FinishPoll();
  void Fail(const std::string& what);
  void Reset();
  std::string Where() const;
  int32_t VfoState(const Reading& r) const;
  void RaiseParams(int32_t params);
  void RaiseFailure(const std::string& error);

  std::string name_;
  std::string host_;
  int port_;
  RigctldTiming timing_;

  QTcpSocket* socket_ = nullptr;
  QTimer pollTimer_;
  QTimer watchdog_;
  QTimer retry_;         // makes a lost connection again
  bool wanted_ = false;  // connected by the owner and not disconnected since
  QByteArray inbox_;
  std::vector<std::string> answerLines_;
  std::deque<Request> pending_;
  unsigned generation_ = 0;  // events of an earlier connection are dropped
  int retries_ = 0;          // dropped connections since the radio last answered

  bool ready_ = false;
  std::string rigType_;
  std::string lastError_;
  // Values reads return: the last reading, or what was last commanded.
  bool haveReading_ = false;
  Reading current_;
  // The last complete poll, against which changes are found.
  bool havePolled_ = false;
  Reading polled_;
  // The poll being answered.
  bool pollOutstanding_ = false;
  bool pollSpoiled_ = false;  // a command went out meanwhile
  int pollFailedCode_ = 0;    // RPRT code of a read that failed
  Reading incoming_;
  bool radioSilent_ = false;  // rigctld answers but the radio does not
};

}  // namespace quorva
