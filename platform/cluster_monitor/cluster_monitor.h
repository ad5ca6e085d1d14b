#pragma once
// The cluster-monitor program that feeds spots to the cluster window.
#include "platform/outside_program.h"

namespace quorva {

class ClusterMonitor : public OutsideProgram {
 public:
  virtual bool RequestUpdate(std::string* error) = 0;
};

class NullClusterMonitor final : public ClusterMonitor {
 public:
  bool Available() const override { return false; }
  bool Connect(std::string* error) override { return NotAvailable("The cluster monitor", error); }
  void Disconnect() override {}
  bool RequestUpdate(std::string* error) override { return NotAvailable("The cluster monitor", error); }
};

}  // namespace quorva
