#pragma once
// The directory the program was started in: reference files, settings and the
// default log are found there.
#include <string>

namespace quorva {

const std::string& StartDir();
void SetStartDir(std::string dir);  // taken from the current directory when never set

}  // namespace quorva
