#pragma once
// Points the start directory elsewhere while a test runs.
#include <string>

#include "engine/app_paths.h"

namespace quorva::test {

class StartDirScope {
 public:
  explicit StartDirScope(std::string dir) : saved_(StartDir()) { SetStartDir(std::move(dir)); }
  ~StartDirScope() { SetStartDir(saved_); }
  StartDirScope(const StartDirScope&) = delete;
  StartDirScope& operator=(const StartDirScope&) = delete;

 private:
  std::string saved_;
};

}  // namespace quorva::test
