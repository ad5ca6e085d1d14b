#pragma once
// The number of files and connections the server may hold open at once.
#include <cstdint>
#include <vector>

namespace quorva {

// Raises the process's soft limit of open descriptors to its hard limit, so
// that a team with many connections does not meet the usual default of 1,024;
// returns the soft limit now in force (0 when it cannot be read).
uint64_t RaiseDescriptorLimit();

}  // namespace quorva

namespace quorva {

// Descriptors held back from the connections, so that the server can still
// write its log, its serial counter and its window when the connections
// have taken everything else. While the reserve is held the listeners may
// accept; once Starved says the rest is gone, the reserve is given to the
// program (Release) and no connection is taken until it can be held again.
class DescriptorReserve {
 public:
  explicit DescriptorReserve(int count = 16, int room = 4) : count_(count), room_(room) {}
  ~DescriptorReserve() { Release(); }
  DescriptorReserve(const DescriptorReserve&) = delete;
  DescriptorReserve& operator=(const DescriptorReserve&) = delete;

  // Opens the reserve again; true once all of it is held and room is left besides.
  bool Hold();
  // Gives the reserve back to the program.
  void Release();
  bool Held() const { return static_cast<int>(fds_.size()) == count_; }
  // Fewer than room descriptors are free besides the reserve: no more
  // connections may be taken.
  bool Starved() const;

 private:
  int count_, room_;
  std::vector<int> fds_;
};

}  // namespace quorva
