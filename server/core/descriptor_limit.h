#pragma once
// The number of files and connections the server may hold open at once.
#include <cstdint>

namespace quorva {

// Raises the process's soft limit of open descriptors to its hard limit, so
// that a team with many connections does not meet the usual default of 1,024;
// returns the soft limit now in force (0 when it cannot be read).
uint64_t RaiseDescriptorLimit();

}  // namespace quorva
