#pragma once
// What every outside program the logger can drive has in common: it may be
// missing from this computer, and connecting to it can fail.
#include <string>
#include <string_view>

namespace quorva {

class OutsideProgram {
 public:
  virtual ~OutsideProgram() = default;
  // Whether the program is installed here (menu items that use it are
  // disabled when it is not).
  virtual bool Available() const = 0;
  virtual bool Connect(std::string* error) = 0;
  virtual void Disconnect() = 0;
};

// The answer of a program that is not there.
inline bool NotAvailable(std::string_view program, std::string* error) {
  if (error) *error = std::string(program) + " is not available on this computer.";
  return false;
}

}  // namespace quorva
