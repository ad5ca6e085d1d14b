/*
 * Keeps the start directory in a function-local static, filled from getcwd on the first StartDir
 * or SetStartDir call.
 */
#include "engine/app_paths.h"

#include <unistd.h>

#include <climits>

namespace quorva {
namespace {
std::string& Dir() {
  static std::string dir = [] {
    char buf[PATH_MAX];
    // Falls back to "." when getcwd fails.
    return ::getcwd(buf, sizeof buf) ? std::string(buf) : std::string(".");
  }();
  return dir;
}
}  // namespace

const std::string& StartDir() { return Dir(); }
void SetStartDir(std::string dir) { Dir() = std::move(dir); }

}  // namespace quorva
