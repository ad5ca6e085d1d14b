#pragma once
// A listening port whose connections are taken by the server's own accept.
// Out of descriptors, a port left in the library's hands is watched on and
// wakes the event loop at once, again and again, for an accept that cannot
// succeed; this one stops watching its port until it is told to go on.
#include <QList>
#include <QTcpServer>

class QSocketNotifier;

namespace quorva {

class GuardedListener : public QTcpServer {
  Q_OBJECT
 public:
  explicit GuardedListener(QObject* parent = nullptr) : QTcpServer(parent) {}
  ~GuardedListener() override;

  // Takes the accepting over once the port listens (true), or gives it up
  // before the port is closed (false).
  void Guard(bool on);
  // Watches the port and takes what waits (true), or leaves new stations in
  // the port's queue (false).
  void SetAccepting(bool on);
  bool Accepting() const { return accepting_; }

  // The descriptor of the next connection taken, now the caller's; -1 when none waits.
  int NextPendingDescriptor();

 signals:
  // An accept failed for want of descriptors: accepting has stopped.
  void outOfDescriptors();

 private:
  void TakeWaiting();

  QSocketNotifier* notifier_ = nullptr;
  bool accepting_ = false;
  QList<int> pending_;
};

}  // namespace quorva
