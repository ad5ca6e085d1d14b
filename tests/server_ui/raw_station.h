#pragma once
// Stations on plain non-blocking sockets, for loopback tests that need
// independent peers: they can be driven from a thread of their own while the
// server's event loop runs, bind a loopback address of their choice, or stop
// reading at all.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "net/net_message.h"

namespace quorva::test {

using SteadyTime = std::chrono::steady_clock::time_point;

class RawStation {
 public:
  RawStation() = default;
  RawStation(const RawStation&) = delete;
  RawStation& operator=(const RawStation&) = delete;
  ~RawStation() { Close(); }

  // Connects to port on 127.0.0.1 from the loopback address from (any
  // 127.x.y.z); receiveBuffer > 0 shrinks the socket's receive buffer first.
  bool Connect(uint16_t port, const char* from = "127.0.0.1", int receiveBuffer = 0) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd_ < 0) return false;
    if (receiveBuffer > 0) ::setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    ::inet_pton(AF_INET, from, &local.sin_addr);
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) return false;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int one = 1;
    ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    return ::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 || errno == EINPROGRESS;
  }
  void Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }
  int Fd() const { return fd_; }

  // Queues bytes to send; Pump sends what it can.
  void Queue(const TNetMessage& m) { out_.insert(out_.end(), m.data(), m.data() + kNetMessageSize); }
  void Queue(const std::vector<uint8_t>& bytes) { out_.insert(out_.end(), bytes.begin(), bytes.end()); }
  bool SendPending() const { return sent_ < out_.size(); }

  // One round of sending and reading on readiness; false when the connection
  // failed or ended.
  bool Pump(short revents) {
    if (revents & (POLLERR | POLLNVAL)) return false;
    if ((revents & POLLOUT) && SendPending()) {
      ssize_t w = ::send(fd_, out_.data() + sent_, out_.size() - sent_, MSG_NOSIGNAL);
      if (w < 0 && errno != EAGAIN && errno != EINTR) return false;
      if (w > 0) sent_ += static_cast<std::size_t>(w);
    }
    if (revents & (POLLIN | POLLHUP)) {
      uint8_t buf[64 * 1024];
      ssize_t r = ::recv(fd_, buf, sizeof buf, 0);
      if (r == 0) return false;
      if (r < 0 && errno != EAGAIN && errno != EINTR) return false;
      if (r > 0) {
        frames_.Feed(buf, static_cast<std::size_t>(r));
        while (auto m = frames_.Next()) onMessage(*m);
      }
    }
    return true;
  }
  short Events() const { return static_cast<short>(POLLIN | (SendPending() ? POLLOUT : 0)); }

  // Runs this station alone until done() holds; false on failure or at the deadline.
  template <typename Done>
  bool RunUntil(Done done, SteadyTime deadline) {
    while (!done()) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
      pollfd p{fd_, Events(), 0};
      if (left <= 0 || ::poll(&p, 1, static_cast<int>(std::min<long long>(left, 50))) < 0) return false;
      if (p.revents && !Pump(p.revents)) return false;
    }
    return true;
  }

  // What arrives, message by message.
  std::function<void(const TNetMessage&)> onMessage = [this](const TNetMessage& m) { received.push_back(m); };
  std::vector<TNetMessage> received;

 private:
  int fd_ = -1;
  std::vector<uint8_t> out_;
  std::size_t sent_ = 0;
  NetFrameAssembler frames_;
};

}  // namespace quorva::test
