// The yardstick of the relay benchmarks as a process of its own: a plain
// epoll loop that cuts what each connection sends into 323-byte frames and
// writes every frame to every connection, reading and storing nothing else.
//
//   quorva_bench_bare_relay
//
// Listens on a free loopback port and writes it on a line of its own to
// standard output; ends when standard input closes.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "net/net_message.h"

namespace {

struct Conn {
  int fd = -1;
  std::string in;    // a frame begun in the last read
  std::string out;   // what the socket did not take yet
  bool wantOut = false;
};

}  // namespace

int main() {
  const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(listener, 64) != 0 ||
      ::getsockname(listener, reinterpret_cast<sockaddr*>(&a), &len) != 0)
    return 1;
  std::printf("%u\n", ntohs(a.sin_port));
  std::fflush(stdout);

  const int ep = ::epoll_create1(EPOLL_CLOEXEC);
  epoll_event ev{};
  ev.events = EPOLLIN;
  ev.data.fd = listener;
  ::epoll_ctl(ep, EPOLL_CTL_ADD, listener, &ev);
  ev.data.fd = STDIN_FILENO;
  ::epoll_ctl(ep, EPOLL_CTL_ADD, STDIN_FILENO, &ev);

  std::unordered_map<int, std::unique_ptr<Conn>> conns;
  std::vector<char> buf(64 * 1024);
  auto flush = [&](Conn& c) {
    while (!c.out.empty()) {
      ssize_t w = ::send(c.fd, c.out.data(), c.out.size(), MSG_NOSIGNAL);
      if (w <= 0) break;
      c.out.erase(0, static_cast<std::size_t>(w));
    }
    const bool want = !c.out.empty();
    if (want != c.wantOut) {
      c.wantOut = want;
      epoll_event e{};
      e.events = EPOLLIN;
      if (want) e.events |= EPOLLOUT;
      e.data.fd = c.fd;
      ::epoll_ctl(ep, EPOLL_CTL_MOD, c.fd, &e);
    }
  };
  epoll_event events[64];
  for (;;) {
    const int n = ::epoll_wait(ep, events, 64, -1);
    if (n < 0 && errno != EINTR) return 1;
    for (int i = 0; i < n; ++i) {
      const int fd = events[i].data.fd;
      if (fd == STDIN_FILENO) {
        char b[256];
        if (::read(STDIN_FILENO, b, sizeof b) <= 0) return 0;
        continue;
      }
      if (fd == listener) {
        for (int c; (c = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK)) >= 0;) {
          int one = 1;
          ::setsockopt(c, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
          auto conn = std::make_unique<Conn>();
          conn->fd = c;
          epoll_event e{};
          e.events = EPOLLIN;
          e.data.fd = c;
          ::epoll_ctl(ep, EPOLL_CTL_ADD, c, &e);
          conns[c] = std::move(conn);
        }
        continue;
      }
      auto it = conns.find(fd);
      if (it == conns.end()) continue;
      Conn& from = *it->second;
      if (events[i].events & EPOLLOUT) flush(from);
      if (!(events[i].events & (EPOLLIN | EPOLLHUP | EPOLLERR))) continue;
      for (;;) {
        ssize_t r = ::recv(fd, buf.data(), buf.size(), 0);
        if (r == 0 || (r < 0 && errno != EAGAIN && errno != EINTR)) {
          ::close(fd);
          conns.erase(it);
          break;
        }
        if (r < 0) break;
        from.in.append(buf.data(), static_cast<std::size_t>(r));
        const std::size_t whole = from.in.size() / quorva::kNetMessageSize * quorva::kNetMessageSize;
        if (whole == 0) continue;
        for (std::size_t at = 0; at < whole; at += quorva::kNetMessageSize)
          for (auto& [other, c] : conns) c->out.append(from.in, at, quorva::kNetMessageSize);
        from.in.erase(0, whole);
        for (auto& [other, c] : conns) flush(*c);
      }
    }
  }
}
