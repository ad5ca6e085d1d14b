/*
 * Drives a radio through a rigctld TCP connection using its extended answers, each ending in an
 * "RPRT <code>" line. Requests queue in pending_ in the order sent, and each answer is matched to
 * the oldest one. A timer polls frequency, mode, VFO and split; the split answer closes each poll
 * and publishes the reading with the bits that changed. A generation counter, raised by every
 * Reset, lets queued callbacks and a running read see that their connection is gone, while a
 * watchdog and a retry timer deal with silence and lost connections.
 */
#include "platform/rig/rigctld_rig.h"

#include <QTcpSocket>
#include <cmath>
#include <initializer_list>
#include <utility>

#include "engine/codepoints.h"
#include "engine/numbers.h"

namespace quorva {

namespace {

// Our mode values and rigctld's names: {value, name to set, other names read as it}.
struct ModeRow {
  int32_t mode;
  const char* setName;
  std::initializer_list<const char*> readNames;
};
// Several rigctld names read as one of our values, so "PKTAM" reads as AM, but setting always
// sends setName; a name not listed reads as 0.
const ModeRow kModes[] = {
    {kRigModeCWU,  "CW",     {"CW"}},
    {kRigModeCWL,  "CWR",    {"CWR"}},
    {kRigModeSSBU, "USB",    {"USB"}},
    {kRigModeSSBL, "LSB",    {"LSB"}},
    {kRigModeDataU, "PKTUSB", {"PKTUSB", "RTTYR"}},
    {kRigModeDataL, "RTTY",   {"RTTY", "PKTLSB"}},
    {kRigModeAM,   "AM",     {"AM", "SAM", "AMS", "PKTAM"}},
    {kRigModeFM,   "FM",     {"FM", "WFM", "FMN", "PKTFM"}},
};

// Past this an answer is no answer of rigctld's (its longest, the
// capabilities, has a few hundred lines).
constexpr std::size_t kMaxAnswerLines = 5000;
// After each read the inbox holds only an unfinished line, so past 1048576 bytes a single line has
// no end in sight.
constexpr int kMaxInboxBytes = 1 << 20;
constexpr std::size_t kMaxPending = 64;
// Connections dropped by rigctld in a row before the operator is told.
constexpr int kMaxRetries = 3;

// "Key: value" lines of an answer.
std::string ValueOf(const std::vector<std::string>& lines, std::string_view key) {
  // The key must be followed directly by ':', so "Mode" does not match "Model name: ...";
  // "Frequency: 14025000" gives "14025000" after the trim.
  for (const auto& l : lines)
    if (l.size() > key.size() && l.compare(0, key.size(), key) == 0 && l[key.size()] == ':')
      return Trim(std::string_view(l).substr(key.size() + 1));
  return {};
}

bool IsVfoB(const std::string& name) {
  return name == "VFOB" || name == "Sub" || name == "SubB" || name == "MainB";
}

}  // namespace

RigctldRig::RigctldRig(std::string name, std::string host, int port, RigctldTiming timing, QObject* parent)
    : QObject(parent), name_(std::move(name)), host_(std::move(host)), port_(port), timing_(timing) {
  pollTimer_.setInterval(timing_.PollMs);
  connect(&pollTimer_, &QTimer::timeout, this, &RigctldRig::Poll);
  watchdog_.setSingleShot(true);
  // The watchdog runs while connecting and while answers are awaited; its message tells a silent
  // server from one never reached.
  connect(&watchdog_, &QTimer::timeout, this, [this] {
    Fail(socket_ && socket_->state() == QAbstractSocket::ConnectedState ? "rigctld does not answer"
                                                                         : "cannot connect to rigctld");
  });
  retry_.setSingleShot(true);
  retry_.setInterval(timing_.RetryMs);
  connect(&retry_, &QTimer::timeout, this, [this] {
    // The retry does nothing after Disconnect, or when a connection is already open again.
    if (wanted_ && !socket_) StartConnection();
  });
}

RigctldRig::~RigctldRig() { Reset(); }

std::string RigctldRig::Where() const { return host_ + ":" + IntToStr(port_); }

std::string RigctldRig::HamlibMode(int32_t mode) {
  for (const auto& m : kModes)
    if (m.mode == mode) return m.setName;
  return {};
}

int32_t RigctldRig::ModeOfHamlib(const std::string& name) {
  for (const auto& m : kModes)
    for (const char* n : m.readNames)
      if (name == n) return m.mode;
  return 0;
}

bool RigctldRig::Connect(std::string* error) {
  // Any earlier connection is closed and its queued callbacks dropped before the address is
  // checked.
  Reset();
  retries_ = 0;
  wanted_ = false;
  if (host_.empty() || port_ < 1 || port_ > 65535) {
    lastError_ = name_ + ": no rig-control server address is set.";
    if (error) *error = lastError_;
    return false;
  }
  lastError_.clear();
  wanted_ = true;
  StartConnection();
  return true;
}

void RigctldRig::StartConnection() {
  socket_ = new QTcpSocket(this);
  connect(socket_, &QTcpSocket::connected, this, [this] {
    watchdog_.stop();
    // Capabilities are asked once per connection for RigType; the first poll follows at once
    // instead of waiting a timer period.
    Send(Kind::Caps, "\\dump_caps", nullptr);
    Poll();
    pollTimer_.start();
  });
  connect(socket_, &QTcpSocket::readyRead, this, &RigctldRig::OnReadyRead);
  connect(socket_, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError e) {
    // rigctld now and then drops a client while another one comes or goes;
    // a new connection then works, so the operator need not hear of it.
    if (e == QAbstractSocket::RemoteHostClosedError && retries_ < kMaxRetries) {
      // retries_ goes back to 0 only after a good poll or a new Connect, so a fourth drop with no
      // good reading in between ends in Fail.
      ++retries_;
      Reset();
      StartConnection();
      return;
    }
    Fail(socket_->errorString().toStdString());
  });
  watchdog_.start(timing_.TimeoutMs);
  socket_->connectToHost(QString::fromStdString(host_), static_cast<quint16>(port_));
}

void RigctldRig::Disconnect() {
  wanted_ = false;
  Reset();
  lastError_ = name_ + " is not connected.";
}

void RigctldRig::Reset() {
  // Raising the generation makes every callback already queued by RaiseParams or RaiseFailure for
  // this connection do nothing.
  ++generation_;
  pollTimer_.stop();
  watchdog_.stop();
  retry_.stop();
  if (socket_) {
    // Signals are cut before abort so the socket's own handlers do not run for a connection being
    // dropped; deleteLater keeps the object alive for a handler still on the stack.
    socket_->disconnect(this);
    socket_->abort();
    socket_->deleteLater();
    socket_ = nullptr;
  }
  inbox_.clear();
  answerLines_.clear();
  pending_.clear();
  ready_ = false;
  rigType_.clear();
  haveReading_ = false;
  havePolled_ = false;
  pollOutstanding_ = false;
  pollSpoiled_ = false;
  pollFailedCode_ = 0;
  radioSilent_ = false;
}

void RigctldRig::Fail(const std::string& what) {
  // Reset runs first, so the failure is queued under the new generation and is delivered.
  Reset();
  lastError_ = name_ + " (" + Where() + "): " + what;
  RaiseFailure(lastError_);
  // The connection is sought again in the background: rigctld restarted, or
  // the network back, the radio is read as if it had just been connected.
  if (wanted_) retry_.start();
}

bool RigctldRig::Send(Kind kind, const std::string& command, std::string* error) {
  if (!socket_ || socket_->state() != QAbstractSocket::ConnectedState) {
    if (error) *error = name_ + " is not connected.";
    return false;
  }
  if (pending_.size() >= kMaxPending) {
    if (error) *error = name_ + " (" + Where() + "): too many commands are waiting for rigctld.";
    return false;
  }
  // The "+" asks rigctld for the extended answer ending in "RPRT", which OnReadyRead uses to close
  // each request.
  socket_->write(QByteArray::fromStdString("+" + command + "\n"));
  pending_.push_back(Request{kind, command});
  // A running watchdog is left alone, so it keeps timing the oldest waiting answer rather than the
  // newest.
  if (!watchdog_.isActive()) watchdog_.start(timing_.TimeoutMs);
  return true;
}

bool RigctldRig::SendSet(const std::string& command, std::string* error) {
  if (!Send(Kind::Set, command, error)) return false;
  // A poll already under way may have read the value before this command.
  if (pollOutstanding_) pollSpoiled_ = true;
  return true;
}

void RigctldRig::Poll() {
  if (pollOutstanding_ || !socket_ || socket_->state() != QAbstractSocket::ConnectedState) return;
  pollOutstanding_ = true;
  pollSpoiled_ = false;
  pollFailedCode_ = 0;
  Send(Kind::GetFreq, "f", nullptr);
  Send(Kind::GetMode, "m", nullptr);
  Send(Kind::GetVfo, "v", nullptr);
  Send(Kind::GetSplit, "s", nullptr);
}

void RigctldRig::OnReadyRead() {
  const unsigned gen = generation_;
  // Lines are split at '\n' with a trailing '\r' dropped; the lines before an "RPRT" line collect
  // as the answer of the oldest pending request.
  inbox_ += socket_->readAll();
  int start = 0;
  for (;;) {
    int eol = inbox_.indexOf('\n', start);
    if (eol < 0) break;
    std::string line = inbox_.mid(start, eol - start).toStdString();
    start = eol + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind("RPRT ", 0) == 0) {
      if (pending_.empty()) continue;  // an answer nobody asked for
      Request req = std::move(pending_.front());
      pending_.pop_front();
      std::vector<std::string> lines = std::move(answerLines_);
      answerLines_.clear();
      int code = StrToIntDef(Trim(line.substr(5)), -1);
      HandleAnswer(req, lines, code);
      if (gen != generation_) return;  // the connection was closed meanwhile
      // The watchdog restarts for each answer, so it measures the silence before the next one, and
      // stops once nothing is waiting.
      if (pending_.empty())
        watchdog_.stop();
      else
        watchdog_.start(timing_.TimeoutMs);
    } else {
      answerLines_.push_back(std::move(line));
      // Fail clears the inbox, so returning here discards the rest of the read.
      if (answerLines_.size() > kMaxAnswerLines) return Fail("rigctld sends an answer without end");
    }
  }
  inbox_.remove(0, start);
  if (inbox_.size() > kMaxInboxBytes) Fail("rigctld sends an answer without end");
}

void RigctldRig::HandleAnswer(const Request& req, const std::vector<std::string>& lines, int code) {
  if (req.kind == Kind::Set) {
    if (code != 0) {
      lastError_ = name_ + " (" + Where() + "): the radio refused \"" + req.command + "\" (RPRT " +
                   IntToStr(code) + ").";
      RaiseFailure(lastError_);
    }
    return;
  }
  if (req.kind == Kind::Caps) {
    // "Mfg name: M" and "Model name: N" give "M N"; when one line is missing the trim leaves just
    // the other.
    if (code == 0) rigType_ = Trim(ValueOf(lines, "Mfg name") + " " + ValueOf(lines, "Model name"));
    return;
  }
  if (code != 0) {
    // Only the first failing code of a poll is kept for the message; the poll still runs to its
    // split answer.
    if (pollFailedCode_ == 0) pollFailedCode_ = code;
  } else {
    switch (req.kind) {
      case Kind::GetFreq: {
        auto hz = StrToFloatStrict(ValueOf(lines, "Frequency"));
        // Frequencies are rounded to whole hertz and must fit int32_t, so "14025000.000000" gives
        // 14025000; anything else marks the poll failed with code -1.
        if (hz && std::isfinite(*hz) && *hz >= 0 && *hz <= 2147483647.0)
          incoming_.freq = static_cast<int32_t>(std::llround(*hz));
        else if (pollFailedCode_ == 0)
          pollFailedCode_ = -1;
        break;
      }
      case Kind::GetMode: incoming_.mode = ModeOfHamlib(ValueOf(lines, "Mode")); break;
      case Kind::GetVfo: incoming_.rxB = IsVfoB(ValueOf(lines, "VFO")); break;
      case Kind::GetSplit:
        incoming_.split = ValueOf(lines, "Split") == "1";
        incoming_.txB = IsVfoB(ValueOf(lines, "TX VFO"));
        break;
      default: break;
    }
  }
  // The split answer is the last of the four poll commands, so it closes the poll whether or not
  // its own read worked.
  if (req.kind == Kind::GetSplit) FinishPoll();
}

int32_t RigctldRig::VfoState(const Reading& r) const {
  // With split off the radio transmits on its receive VFO; receive B, split on and transmit A give
  // kVfoBA.
  const bool txB = r.split ? r.txB : r.rxB;
  if (!r.rxB) return txB ? kVfoAB : kVfoAA;
  return txB ? kVfoBB : kVfoBA;
}

void RigctldRig::FinishPoll() {
  pollOutstanding_ = false;
  if (pollFailedCode_ != 0) {
    // rigctld is there but cannot read the radio (switched off, cable out).
    ready_ = false;
    haveReading_ = false;
    havePolled_ = false;
    if (!radioSilent_) {
      radioSilent_ = true;
      lastError_ = name_ + " (" + Where() + "): the radio does not answer (RPRT " + IntToStr(pollFailedCode_) + ").";
      RaiseFailure(lastError_);
    }
    return;
  }
  radioSilent_ = false;
  retries_ = 0;
  // current_ keeps the value the command set, and incoming_ is overwritten by the next poll.
  if (pollSpoiled_) return;  // the next poll reads what the command left
  int32_t params = 0;
  const Reading& r = incoming_;
  // The first poll after a connection reports every bit: frequency on VFO A with no split gives
  // kParamFreq | kVfoAA | the mode value | kParamSplitOff. Later polls add only what changed, the
  // VFO state and mode as their new values.
  if (!havePolled_ || r.freq != polled_.freq) params |= kParamFreq;
  if (!havePolled_ || VfoState(r) != VfoState(polled_)) params |= VfoState(r);
  if (!havePolled_ || r.mode != polled_.mode) params |= r.mode;
  if (!havePolled_ || r.split != polled_.split) params |= r.split ? kParamSplitOn : kParamSplitOff;
  current_ = r;
  haveReading_ = true;
  polled_ = r;
  havePolled_ = true;
  ready_ = true;
  if (params != 0) RaiseParams(params);
}

std::optional<int32_t> RigctldRig::Freq() const {
  if (!haveReading_) return std::nullopt;
  return current_.freq;
}

std::optional<int32_t> RigctldRig::Mode() const {
  if (!haveReading_) return std::nullopt;
  return current_.mode;
}

std::optional<int32_t> RigctldRig::Vfo() const {
  if (!haveReading_) return std::nullopt;
  return VfoState(current_);
}

bool RigctldRig::SetFreq(int32_t hz, std::string* error) {
  if (hz <= 0) {
    if (error) *error = name_ + ": no frequency to set.";
    return false;
  }
  if (!SendSet("F " + IntToStr(hz), error)) return false;
  // Reads return the commanded frequency until the next unspoiled poll reports what the radio has.
  current_.freq = hz;
  return true;
}

bool RigctldRig::SetFreqA(int32_t hz, std::string* error) {
  // The receive VFO is tuned directly; the other one is reached as the
  // transmit VFO, so the receiver never jumps between VFOs.
  const bool rxIsB = haveReading_ && current_.rxB;
  if (!rxIsB) return SetFreq(hz, error);
  if (hz <= 0) {
    if (error) *error = name_ + ": no frequency to set.";
    return false;
  }
  // rigctld's "I" sets the split transmit frequency, reaching the other VFO while the receiver
  // stays put; current_ keeps the receive frequency, which is what reads return.
  return SendSet("I " + IntToStr(hz), error);
}

bool RigctldRig::SetFreqB(int32_t hz, std::string* error) {
  const bool rxIsB = haveReading_ && current_.rxB;
  if (rxIsB) return SetFreq(hz, error);
  if (hz <= 0) {
    if (error) *error = name_ + ": no frequency to set.";
    return false;
  }
  return SendSet("I " + IntToStr(hz), error);
}

bool RigctldRig::SetMode(int32_t mode, std::string* error) {
  if (mode == 0) return true;
  std::string name = HamlibMode(mode);
  if (name.empty()) {
    if (error) *error = name_ + ": the radio has no mode for the value " + IntToStr(mode) + ".";
    return false;
  }
  // The trailing 0 asks for the normal passband of the mode.
  if (!SendSet("M " + name + " 0", error)) return false;
  current_.mode = mode;
  return true;
}

void RigctldRig::RaiseParams(int32_t params) {
  const unsigned gen = generation_;
  // The queued call runs the handler from the event loop after the current work ends; a Reset in
  // between drops it through the generation check.
  QMetaObject::invokeMethod(
      this,
      [this, gen, params] {
        if (gen == generation_ && OnParamsChange) OnParamsChange(params);
      },
      Qt::QueuedConnection);
}

void RigctldRig::RaiseFailure(const std::string& error) {
  const unsigned gen = generation_;
  QMetaObject::invokeMethod(
      this,
      [this, gen, error] {
        if (gen == generation_ && OnFailure) OnFailure(error);
      },
      Qt::QueuedConnection);
}

}  // namespace quorva
