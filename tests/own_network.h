#pragma once
// Tests that cut or shape a link need a network of their own: the test
// program runs the one test again in a new network namespace (a user
// namespace, no privileges needed), where the test may take the loopback
// interface down or shape its traffic.
#include <net/if.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QProcess>
#include <cstring>
#include <string>

namespace quorva::test {

inline constexpr const char* kInOwnNetwork = "QUORVA_TEST_IN_OWN_NETWORK";

// True in the run that has a network of its own.
inline bool InOwnNetwork() { return qEnvironmentVariableIsSet(kInOwnNetwork); }

struct OwnNetworkRun {
  bool ran = false;  // the child printed the marker: it had its network
  bool ok = false;   // and ended well
  std::string output;
};

// Runs the test of that full name again in a network of its own; the child
// prints marker once it has its network as it needs it. With "-rm" instead,
// the child has mounts of its own (and the network of the machine), where it
// may mount a small file system to fill up.
inline OwnNetworkRun RunInOwnNetwork(const std::string& test, const char* marker, int limitMs,
                                     const char* unshareFlags = "-rn") {
  OwnNetworkRun run;
  char self[4096] = {};
  if (::readlink("/proc/self/exe", self, sizeof self - 1) <= 0) return run;
  QProcess child;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(kInOwnNetwork, "1");
  child.setProcessEnvironment(env);
  child.setProcessChannelMode(QProcess::MergedChannels);
  child.start("unshare", {unshareFlags, QString::fromLocal8Bit(self), QString::fromStdString("--gtest_filter=" + test)});
  const bool finished = child.waitForFinished(limitMs);
  if (!finished) child.kill();
  child.waitForFinished(5000);
  run.output = QString::fromLocal8Bit(child.readAll()).toStdString();
  run.ran = run.output.find(marker) != std::string::npos;
  run.ok = finished && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
  return run;
}

inline bool SetLoopbackUp(bool up) {
  int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  ifreq ifr{};
  std::strncpy(ifr.ifr_name, "lo", IFNAMSIZ - 1);
  bool ok = ::ioctl(fd, SIOCGIFFLAGS, &ifr) == 0;
  if (up) ifr.ifr_flags = static_cast<short>(ifr.ifr_flags | IFF_UP);
  else ifr.ifr_flags = static_cast<short>(ifr.ifr_flags & ~IFF_UP);
  ok = ok && ::ioctl(fd, SIOCSIFFLAGS, &ifr) == 0;
  ::close(fd);
  return ok;
}

}  // namespace quorva::test
