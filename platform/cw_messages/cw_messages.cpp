/*
 * Builds the default CW messages file, fills "{Name}" placeholders from a lookup, and reads the
 * messages through an IniFile on the file found case-insensitively in the given directory.
 * EnsureExists writes the defaults when no file is there and reloads the IniFile so that later
 * Message calls see them. Message gives empty text for numbers outside 1 to kCwMessageCount.
 */
#include "platform/cw_messages/cw_messages.h"

#include "engine/file_util.h"

namespace quorva {

namespace {

constexpr std::string_view kSection = "Messages";

}  // namespace

std::string DefaultCwMessagesFile() {
  static const char* const kLines[] = {
      "; CW messages keyed through cwdaemon (Properties, \"Radios and keyers\", \"Send CW through cwdaemon\")",
      "; by the macro keys and the automatic sending of the entry windows in CW, and by the CW terminal.",
      "; 1 to 12 are F1 to F12, 13 to 24 Ctrl+F1 to Ctrl+F12, 25 to 36 Alt+F1 to Alt+F12.",
      "; A name in braces is replaced by that value of the keyer exchange file \"dorvik.INI\" as the",
      "; message is keyed: {MyCall}, {Call}, {RprtSent}, {NumberSent}, {VarNumberSent}, {OldCall}, ...;",
      "; the names that begin with a small \"s\" ({sRprtSent}, {sVarNumberSent}) give the cut digits.",
      "; Changes count from the next message keyed.",
      "[Messages]",
      "1=CQ TEST {MyCall} {MyCall} TEST",
      "2={Call} 5NN {sVarNumberSent}",
      "3=TU {MyCall}",
      "4={MyCall}",
      "5={Call}",
      "6=QSO B4",
      "7=?",
      "8=AGN",
      "9=NR?",
      "10={sVarNumberSent} {sVarNumberSent}",
      "11=CL?",
      "12=TEST {MyCall}",
      "13=5NN {sVarNumberSent}",
  };
  std::string out;
  for (const char* line : kLines) {
    out += line;
    out += "\r\n";
  }
  // Keys 14 to 36 are written with empty values, each line ending in CR LF like the ones above.
  for (int n = 14; n <= kCwMessageCount; ++n) out += std::to_string(n) + "=\r\n";
  return out;
}

std::string FillCwMessage(std::string_view text, const CwMessageValues& values) {
  std::string out;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t open = text.find('{', pos);
    if (open == std::string_view::npos) break;
    const std::size_t close = text.find('}', open + 1);
    // With no opening brace left, or an opening brace with no closing one after it, the loop stops
    // and the append below copies the rest as it stands.
    if (close == std::string_view::npos) break;
    // "{A {B}": the inner brace opens the name.
    const std::size_t inner = text.rfind('{', close);
    // Example "{A {B}": close is 5 and inner is 3, so "{A " is copied literally and the value of B
    // follows.
    out.append(text.substr(pos, inner - pos));
    const std::string_view name = text.substr(inner + 1, close - inner - 1);
    // A null lookup, or a name with no value, drops the name together with its braces.
    if (values)
      if (std::optional<std::string> v = values(name)) out += *v;
    pos = close + 1;
  }
  out.append(text.substr(pos));
  return out;
}

CwMessageFile::CwMessageFile(const std::string& dir) : ini_(FindFileNoCase(dir, std::string(kCwMessagesFileName))) {}

bool CwMessageFile::EnsureExists(std::string* error) {
  if (FileExists(ini_.FileName())) return true;
  if (WriteFileAtomically(ini_.FileName(), DefaultCwMessagesFile())) {
    // Reloaded so that Message reads the defaults just written.
    ini_.Reload();
    return true;
  }
  if (error) *error = "The CW messages could not be written: " + ini_.FileName();
  return false;
}

std::string CwMessageFile::Message(int n) const {
  if (n < 1 || n > kCwMessageCount) return {};
  return ini_.ReadString(kSection, std::to_string(n));
}

}  // namespace quorva
