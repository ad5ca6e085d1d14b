#include "server/ui/socket_connection.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <algorithm>
#include <cerrno>

namespace quorva {
namespace {

// What one read takes, and what is taken in while reading is paused before
// the rest is left to the network: a station that is not read is held back
// at its end.
constexpr std::size_t kReadChunk = 64 * 1024;
// One write hands the kernel at most this much, and a connection writes on in
// the same turn of the event loop while the kernel takes whole writes, up to
// kWritesPerTurn of them: a big relay goes out at once, and every connection
// still gets its turn. How the bytes are cut into segments is the kernel's
// business, by the path's own segment size (a relay that waited for the
// peer's acknowledgements between writes went out a piece per turn, as most
// peers delay them, at half the speed of a plain relay).
constexpr std::size_t kWriteChunk = 64 * 1024;
constexpr int kWritesPerTurn = 8;
// Reads per wake-up before the other connections get their turn.
constexpr int kReadsPerWake = 8;
// Pieces of the queue handed to one write.
constexpr int kWriteParts = 4;

bool WouldBlock() { return errno == EAGAIN || errno == EWOULDBLOCK; }

}  // namespace

std::string PeerAddressText(const QHostAddress& a) {
  bool isV4 = false;
  quint32 v4 = a.toIPv4Address(&isV4);
  return (isV4 ? QHostAddress(v4) : a).toString().toStdString();
}

QHostAddress PeerAddressOf(int fd) {
  sockaddr_storage a{};
  socklen_t len = sizeof a;
  if (::getpeername(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0) return {};
  return QHostAddress(reinterpret_cast<const sockaddr*>(&a));
}

// ---------------------------------------------------------------- WriteBatch

void WriteBatch::Add(SocketConnection* c) {
  c->inBatch_ = true;
  waiting_.push_back(c);
  if (scheduled_ || flushing_ || soon_ > 0) return;
  scheduled_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        scheduled_ = false;
        Flush();
      },
      Qt::QueuedConnection);
}

WriteBatch::Soon::~Soon() {
  if (--batch_.soon_ == 0) batch_.Flush();
}

void WriteBatch::Remove(SocketConnection* c) {
  if (c->inBatch_) std::erase(waiting_, c);
  c->inBatch_ = false;
}

void WriteBatch::Flush() {
  if (flushing_) return;
  flushing_ = true;
  while (!waiting_.empty()) {
    writing_.swap(waiting_);
    for (SocketConnection* c : writing_) {
      c->inBatch_ = false;
      c->WriteOut();
    }
    // Told after all wrote: what the core then queues goes out in the next pass.
    for (SocketConnection* c : writing_) c->NoteWritten();
    writing_.clear();
  }
  flushing_ = false;
}

// ---------------------------------------------------------------- SocketConnection

SocketConnection::SocketConnection(int fd, WriteBatch* batch, Handlers handlers, const DeadLinkTimers& timers,
                                   QObject* parent)
    : QObject(parent),
      fd_(fd),
      batch_(batch),
      address_(PeerAddressText(PeerAddressOf(fd))),
      handlers_(std::move(handlers)),
      in_(kReadChunk) {
  ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) | O_NONBLOCK);
  // Every write is whole messages: a relay must not wait for the peer's
  // acknowledgement of the one before (up to 40 ms on a quiet link).
  const int one = 1;
  ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  SetDeadLinkTimers(fd_, timers);  // refused only for a socket already gone
  reader_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
  writer_ = new QSocketNotifier(fd_, QSocketNotifier::Write, this);
  writer_->setEnabled(false);
  connect(reader_, &QSocketNotifier::activated, this, &SocketConnection::Readable);
  connect(writer_, &QSocketNotifier::activated, this, &SocketConnection::Writable);
  if (address_.empty()) Lost();  // no peer: the connection is gone already
}

SocketConnection::~SocketConnection() {
  batch_->Remove(this);
  if (fd_ >= 0) ::close(fd_);
}

bool SocketConnection::Send(const uint8_t* data, std::size_t n) {
  if (fd_ < 0 || closing_) return false;
  out_.Append(data, n);
  Queued();
  return true;
}

bool SocketConnection::Send(const SharedBytes& bytes, std::size_t n) {
  if (fd_ < 0 || closing_) return false;
  out_.Append(bytes, n);
  Queued();
  return true;
}

void SocketConnection::Queued() {
  // A connection the network is full for is written when it has room again.
  if (!inBatch_ && !writer_->isEnabled()) batch_->Add(this);
}

void SocketConnection::PauseReading(bool pause) {
  paused_ = pause;
  if (pause || fd_ < 0) return;
  if (!closing_) reader_->setEnabled(true);
  // What was taken in while paused goes to the core from the event loop.
  if (!held_.empty()) QMetaObject::invokeMethod(this, &SocketConnection::DeliverHeld, Qt::QueuedConnection);
}

void SocketConnection::Close(bool discard) {
  if (fd_ < 0) return;
  if (discard) {
    Lost();
    return;
  }
  // What is queued still goes out; nothing more is read.
  closing_ = true;
  reader_->setEnabled(false);
  if (QueuedBytes() == 0) Lost();
}

void SocketConnection::Readable() {
  if (fd_ < 0) return;
  if (paused_) {
    // Taken in up to a bound, as the end of the link must still be seen.
    const std::size_t at = held_.size();
    if (at < kReadChunk) {
      held_.resize(kReadChunk);
      const ssize_t n = ::recv(fd_, held_.data() + at, kReadChunk - at, 0);
      held_.resize(at + static_cast<std::size_t>(std::max<ssize_t>(n, 0)));
      if (n == 0) return Close(false);
      if (n < 0 && !WouldBlock() && errno != EINTR) return Lost();
    }
    if (held_.size() >= kReadChunk) reader_->setEnabled(false);
    return;
  }
  DeliverHeld();
  for (int i = 0; i < kReadsPerWake && fd_ >= 0 && !paused_ && !closing_; ++i) {
    const ssize_t n = ::recv(fd_, in_.data(), in_.size(), 0);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && WouldBlock()) break;
    // The peer is done sending: what is queued for it still goes out.
    if (n == 0) return Close(false);
    if (n < 0) return Lost();
    {
      WriteBatch::Soon soon(*batch_);
      handlers_.onData(this, in_.data(), static_cast<std::size_t>(n));
    }
    if (static_cast<std::size_t>(n) < in_.size()) break;  // the rest, if any, wakes the loop again
  }
}

void SocketConnection::DeliverHeld() {
  if (held_.empty() || paused_ || ended_) return;
  std::vector<uint8_t> bytes;
  bytes.swap(held_);
  WriteBatch::Soon soon(*batch_);
  handlers_.onData(this, bytes.data(), bytes.size());
}

void SocketConnection::WriteOut() {
  if (fd_ < 0 || out_.Empty()) return;
  for (int turn = 0; turn < kWritesPerTurn && !out_.Empty(); ++turn) {
    iovec parts[kWriteParts];
    msghdr msg{};
    msg.msg_iov = parts;
    msg.msg_iovlen = static_cast<std::size_t>(out_.Front(parts, kWriteParts, kWriteChunk));
    std::size_t offered = 0;
    for (std::size_t k = 0; k < msg.msg_iovlen; ++k) offered += parts[k].iov_len;
    ssize_t w;
    do w = ::sendmsg(fd_, &msg, MSG_NOSIGNAL);
    while (w < 0 && errno == EINTR);
    if (w < 0 && WouldBlock()) w = 0;
    if (w < 0) {
      TakeRest();
      return Lost();
    }
    out_.Consume(static_cast<std::size_t>(w));
    wrote_ = wrote_ || w > 0;
    // Taken only in part: the rest waits until the network has room.
    if (static_cast<std::size_t>(w) < offered) break;
  }
  writer_->setEnabled(QueuedBytes() > 0);
  if (closing_ && QueuedBytes() == 0) Lost();
}

void SocketConnection::TakeRest() {
  for (;;) {
    const std::size_t at = held_.size();
    held_.resize(at + kReadChunk);
    const ssize_t n = ::recv(fd_, held_.data() + at, kReadChunk, MSG_DONTWAIT);
    held_.resize(at + static_cast<std::size_t>(std::max<ssize_t>(n, 0)));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
  }
}

void SocketConnection::Writable() {
  WriteBatch::Soon soon(*batch_);
  WriteOut();
  NoteWritten();
}

void SocketConnection::NoteWritten() {
  if (!wrote_ || ended_) return;
  wrote_ = false;
  if (handlers_.onWritten) handlers_.onWritten(this);
}

void SocketConnection::Lost() {
  if (fd_ < 0) return;
  CloseDescriptor();
  QMetaObject::invokeMethod(this, &SocketConnection::End, Qt::QueuedConnection);
}

void SocketConnection::CloseDescriptor() {
  // The notifiers may be the ones whose signal is being handled.
  for (QSocketNotifier** n : {&reader_, &writer_}) {
    (*n)->setEnabled(false);
    (*n)->deleteLater();
    *n = nullptr;
  }
  ::close(fd_);
  fd_ = -1;
  out_.Release();
  batch_->Remove(this);
}

void SocketConnection::End() {
  if (ended_) return;
  // What came before the end is the station's still, paused or not.
  paused_ = false;
  DeliverHeld();
  ended_ = true;
  handlers_.onEnd(this);
  deleteLater();
}

}  // namespace quorva
