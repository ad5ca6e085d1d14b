#pragma once
// A fresh directory that stands in for the start directory while a test runs.
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/app_paths.h"
#include "engine/codepage.h"
#include "engine/file_util.h"

namespace quorva::testing {

class ScratchDir {
 public:
  ScratchDir() {
    char tmpl[] = "/tmp/quorva_test_XXXXXX";
    const char* made = ::mkdtemp(tmpl);
    path_ = made ? made : "/tmp";
    old_ = StartDir();
    SetStartDir(path_);
  }
  ~ScratchDir() {
    SetStartDir(old_);
    std::error_code ec;
    if (path_ != "/tmp") std::filesystem::remove_all(path_, ec);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::string& Path() const { return path_; }
  // Writes UTF-8 text as the Windows-1251 bytes that reference files hold.
  bool Write(const std::string& name, const std::string& utf8) const {
    return WriteFileAtomically(JoinPath(path_, name), Utf8ToCp1251(utf8));
  }

 private:
  std::string path_;
  std::string old_;
};

}  // namespace quorva::testing
