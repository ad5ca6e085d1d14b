#pragma once
// The station's CW messages 1 to 36, which the keyer programs play on
// Windows and which cwdaemon keys here: an INI file in the working directory
// that the operator edits, section "Messages", keys "1" to "36" (1 to 12 are
// F1 to F12, 13 to 24 Ctrl+F1 to Ctrl+F12, 25 to 36 Alt+F1 to Alt+F12). A
// name in braces, such as {MyCall} or {sVarNumberSent}, is replaced by the
// value of that key in the keyer exchange file when the message is keyed.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/ini_file.h"

namespace quorva {

inline constexpr std::string_view kCwMessagesFileName = "cwmessages.ini";
inline constexpr int kCwMessageCount = 36;

// The messages a new station starts with: a run and search-and-pounce set
// on F1 to F12 and the exchange without the call on Ctrl+F1 for Insert,
// whose call goes out as it is typed.
std::string DefaultCwMessagesFile();

// The value of a key of the keyer exchange file; nothing when it has none.
using CwMessageValues = std::function<std::optional<std::string>(std::string_view key)>;

// Every "{Name}" of text replaced by the value of Name (empty when there is
// none); a brace without its partner stays as it is.
std::string FillCwMessage(std::string_view text, const CwMessageValues& values);

class CwMessageFile {
 public:
  // The file in dir; an existing file whose name differs only in case is used.
  explicit CwMessageFile(const std::string& dir);

  const std::string& FileName() const { return ini_.FileName(); }
  // Writes the default messages when there is no file yet; false with the
  // reason when it cannot be written (the messages are then all empty).
  bool EnsureExists(std::string* error);
  // Message n as the operator wrote it (the file is read again when it
  // changed); empty for none and for n outside 1 to 36.
  std::string Message(int n) const;
  // Message n with its names filled in.
  std::string Filled(int n, const CwMessageValues& values) const { return FillCwMessage(Message(n), values); }

 private:
  IniFile ini_;
};

}  // namespace quorva
