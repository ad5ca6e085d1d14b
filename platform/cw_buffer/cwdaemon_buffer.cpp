#include "platform/cw_buffer/cwdaemon_buffer.h"

#include <QHostInfo>
#include <QNetworkDatagram>
#include <QUdpSocket>
#include <algorithm>

#include "engine/codepage.h"

namespace quorva {
namespace {

// Datagrams kept while the host's address is being looked up.
constexpr std::size_t kOutboxLimit = 512;
// Longer than any reply cwdaemon sends ("h" and our token).
constexpr qint64 kMaxReply = 512;
// The reply token of a probe; replies to text carry a batch number.
constexpr const char* kProbeToken = "probe";

}  // namespace

CwdaemonCharBuffer::CwdaemonCharBuffer(std::string host, int port, int wpm, QObject* parent)
    : QObject(parent),
      host_(std::move(host)),
      port_(port),
      wpm_(std::clamp(wpm, kCwdaemonMinWpm, kCwdaemonMaxWpm)),
      socket_(new QUdpSocket(this)) {
  clock_.start();
  flushTimer_.setSingleShot(true);
  flushTimer_.setInterval(0);
  connect(&flushTimer_, &QTimer::timeout, this, &CwdaemonCharBuffer::Flush);
  watchdog_.setSingleShot(true);
  connect(&watchdog_, &QTimer::timeout, this, &CwdaemonCharBuffer::CheckWatchdog);
  probe_.setInterval(kProbeMs);
  connect(&probe_, &QTimer::timeout, this, &CwdaemonCharBuffer::Probe);
  connect(socket_, &QUdpSocket::readyRead, this, &CwdaemonCharBuffer::OnReadyRead);
  connect(socket_, &QUdpSocket::errorOccurred, this, &CwdaemonCharBuffer::OnSocketError);
  Connect();
}

CwdaemonCharBuffer::~CwdaemonCharBuffer() {
  if (lookupId_ >= 0) QHostInfo::abortHostLookup(lookupId_);
}

void CwdaemonCharBuffer::Connect() {
  QHostAddress literal;
  if (literal.setAddress(QString::fromStdString(host_))) {
    Connected(literal);
    return;
  }
  resolving_ = true;
  lookupId_ = QHostInfo::lookupHost(QString::fromStdString(host_), this, [this](const QHostInfo& info) {
    lookupId_ = -1;
    resolving_ = false;
    // cwdaemon listens on IPv4; "localhost" may name ::1 first.
    QHostAddress chosen;
    for (const QHostAddress& a : info.addresses()) {
      if (a.protocol() == QAbstractSocket::IPv4Protocol) {
        chosen = a;
        break;
      }
      if (chosen.isNull()) chosen = a;
    }
    if (chosen.isNull()) {
      outbox_.clear();
      Silent("cwdaemon host " + host_ + " is not found: no CW is keyed");
      return;
    }
    Connected(chosen);
  });
}

void CwdaemonCharBuffer::Connected(const QHostAddress& address) {
  address_ = address;
  while (!outbox_.empty()) {
    Send(outbox_.front());
    outbox_.pop_front();
  }
}

void CwdaemonCharBuffer::Send(const std::string& datagram) {
  if (address_.isNull()) {
    if (!resolving_) Connect();
    if (address_.isNull()) {
      if (outbox_.size() >= kOutboxLimit) outbox_.pop_front();
      outbox_.push_back(datagram);
      return;
    }
  }
  // A connected datagram socket hears a refusal when nobody listens on the
  // port; after one it may have let go of the connection.
  if (socket_->state() != QAbstractSocket::ConnectedState) socket_->connectToHost(address_, static_cast<quint16>(port_));
  // The socket never blocks; a refusal from the last datagram shows on this write.
  if (socket_->write(datagram.data(), static_cast<qint64>(datagram.size())) < 0) Silent(NotAnswering());
}

std::string CwdaemonCharBuffer::NotAnswering() const {
  return "cwdaemon at " + host_ + ":" + std::to_string(port_) + " does not answer: no CW is keyed";
}

void CwdaemonCharBuffer::ExchangeInit(int32_t) {
  Flush();
  Send(CwdaemonReset());
  Send(CwdaemonSpeed(wpm_));
}

void CwdaemonCharBuffer::PutSymToTxBuffer(uint8_t ch) {
  char out = 0;
  switch (filter_.Put(ch, &out)) {
    case CwdaemonTextFilter::Action::Text:
      Queue(out);
      break;
    case CwdaemonTextFilter::Action::Abort:
      AbortSending();
      break;
    case CwdaemonTextFilter::Action::Message:
      PlayMessage(filter_.MessageNumber());
      break;
    case CwdaemonTextFilter::Action::None:
      break;
  }
}

void CwdaemonCharBuffer::Queue(char c) {
  pending_.push_back(c);
  lastQueued_ = c;
  if (!flushTimer_.isActive()) flushTimer_.start();
}

void CwdaemonCharBuffer::PlayMessage(int n) {
  const std::string text = StoredMessage ? Utf8ToCp1251(StoredMessage(n)) : std::string();
  std::string keyed;
  for (unsigned char c : text)
    if (const std::optional<char> m = CwdaemonChar(c)) keyed.push_back(*m);
  if (keyed.find_first_not_of(' ') == std::string::npos) return;
  // A message keyed behind other text (the call typed ahead, perhaps just
  // keyed) is a word of its own, and what comes after it too.
  if (lastQueued_ != ' ' && keyed.front() != ' ') Queue(' ');
  for (char c : keyed) Queue(c);
  if (lastQueued_ != ' ') Queue(' ');
}

void CwdaemonCharBuffer::Flush() {
  flushTimer_.stop();
  if (pending_.empty()) return;
  const uint64_t seq = ++seq_;
  std::string text;
  text.swap(pending_);
  const int64_t now = clock_.elapsed();
  keyedUntil_ = std::max(now, keyedUntil_) + CwKeyingBoundMs(text.size(), wpm_);
  // cwdaemon keeps one reply and sends it when it has keyed everything, so
  // no answer is due before the end of all that was sent.
  const std::string datagram = text;
  outstanding_.push_back({seq, std::move(text)});
  ArmWatchdog();
  // A cwdaemon started again since it last answered keys at its own speed.
  if (silent_) Send(CwdaemonSpeed(wpm_));
  Send(CwdaemonReplyRequest(std::to_string(seq)));
  Send(datagram);
}

void CwdaemonCharBuffer::AbortSending() {
  pending_.clear();
  flushTimer_.stop();
  outstanding_.clear();
  watchdog_.stop();
  keyedUntil_ = clock_.elapsed();
  lastQueued_ = ' ';
  Send(CwdaemonAbort());
}

void CwdaemonCharBuffer::ChangeSpeed(bool faster) { SetSpeed(wpm_ + (faster ? kCwSpeedStep : -kCwSpeedStep)); }

void CwdaemonCharBuffer::SetSpeed(int wpm) {
  // What was queued before the key goes out at the speed it was queued at.
  // cwdaemon times characters as they arrive, so what it holds keeps its
  // speed and its keying bound.
  Flush();
  const int before = wpm_;
  wpm_ = std::clamp(wpm, kCwdaemonMinWpm, kCwdaemonMaxWpm);
  Send(CwdaemonSpeed(wpm_));
  if (wpm_ != before && OnSpeed) OnSpeed(wpm_);
}

void CwdaemonCharBuffer::OnReadyRead() {
  // A readiness that holds only an error (a refusal while cwdaemon was away)
  // looks like no datagram; a socket not read after it reports no readiness
  // again, and every later reply would wait unread. So it is read once then.
  bool read = false;
  while (socket_->hasPendingDatagrams()) {
    const QNetworkDatagram d = socket_->receiveDatagram(kMaxReply);
    if (!d.isValid()) break;
    read = true;
    const QByteArray bytes = d.data();
    const std::optional<std::string> token = CwdaemonReplyToken(std::string_view(bytes.constData(), bytes.size()));
    if (!token) {
      // "break" after an abort: cwdaemon listens.
      Answered(0);
      continue;
    }
    uint64_t seq = 0;
    bool number = !token->empty();
    for (char c : *token) {
      if (c < '0' || c > '9') {
        number = false;
        break;
      }
      seq = seq * 10 + static_cast<uint64_t>(c - '0');
    }
    Answered(number ? seq : 0);
  }
  if (!read) socket_->receiveDatagram(kMaxReply);
}

void CwdaemonCharBuffer::Answered(uint64_t seq) {
  // cwdaemon holds one reply at a time, so an answer covers every batch before it.
  std::string keyed;
  while (!outstanding_.empty() && outstanding_.front().seq <= seq) {
    keyed += outstanding_.front().text;
    outstanding_.pop_front();
  }
  if (outstanding_.empty()) {
    keyedUntil_ = clock_.elapsed();
    watchdog_.stop();
  } else {
    ArmWatchdog();
  }
  if (silent_) {
    silent_ = false;
    probe_.stop();
    // It may have been started again meanwhile, at its own speed.
    Send(CwdaemonSpeed(wpm_));
    Report("");
  }
  if (!keyed.empty() && OnKeyed) OnKeyed(keyed);
}

void CwdaemonCharBuffer::OnSocketError() {
  const QAbstractSocket::SocketError error = socket_->error();
  if (error == QAbstractSocket::ConnectionRefusedError || error == QAbstractSocket::NetworkError)
    Silent(NotAnswering());
}

void CwdaemonCharBuffer::Silent(const std::string& why) {
  // What was sent is lost; what comes next is still sent, in case it listens again.
  outstanding_.clear();
  watchdog_.stop();
  keyedUntil_ = clock_.elapsed();
  if (silent_) return;
  silent_ = true;
  probe_.start();
  Report(why);
}

void CwdaemonCharBuffer::Probe() {
  if (!silent_) {
    probe_.stop();
    return;
  }
  // A word space behind a reply request keys nothing audible; the reply says
  // cwdaemon is back, without waiting for the operator to key something.
  Send(CwdaemonSpeed(wpm_));
  Send(CwdaemonReplyRequest(kProbeToken));
  Send(" ");
}

void CwdaemonCharBuffer::ArmWatchdog() {
  if (outstanding_.empty()) return;
  watchdog_.start(static_cast<int>(std::max<int64_t>(0, keyedUntil_ + kGraceMs - clock_.elapsed())));
}

void CwdaemonCharBuffer::CheckWatchdog() {
  if (outstanding_.empty()) return;
  if (keyedUntil_ + kGraceMs > clock_.elapsed()) {
    ArmWatchdog();
    return;
  }
  Silent(NotAnswering());
}

void CwdaemonCharBuffer::Report(const std::string& text) {
  // Raised from the event loop, never from inside a caller's key handler.
  QMetaObject::invokeMethod(
      this, [this, text] {
        if (OnStatus) OnStatus(text);
      },
      Qt::QueuedConnection);
}

}  // namespace quorva
