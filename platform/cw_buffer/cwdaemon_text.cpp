#include "platform/cw_buffer/cwdaemon_text.h"

#include <algorithm>

namespace quorva {
namespace {

constexpr char kEsc = '\x1b';
// The longest bracketed command the keyer library knows is "m" and two digits;
// anything longer is not a command and is dropped with its brackets.
constexpr std::size_t kMaxCommand = 8;

// А to Я (0xC0 to 0xDF) by Morse code; 0 where there is none cwdaemon can key
// (Ш, ----). Latin-1 bytes for Ч (Ö), Ъ (Ñ), Э (É), Ю (Ü) and Я (Ä).
constexpr char kCyrillic[32] = {
    'A', 'B', 'W', 'G', 'D', 'E', 'V', 'Z', 'I', 'J', 'K', 'L', 'M', 'N', 'O', 'P',
    'R', 'S', 'T', 'U', 'F', 'H', 'C', '\xD6', 0, 'Q', '\xD1', 'Y', 'X', '\xC9', '\xDC', '\xC4',
};

// Punctuation that cwdaemon keys as it stands.
constexpr std::string_view kPunctuation = ".,/?=()\"':;@$_&*<>!";

}  // namespace

std::optional<char> CwdaemonChar(uint8_t c) {
  if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
  if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ') return static_cast<char>(c);
  if (c == '\t' || c == '\r' || c == '\n') return ' ';
  if (c == '+') return '*';
  if (c < 0x80) {
    if (kPunctuation.find(static_cast<char>(c)) != std::string_view::npos) return static_cast<char>(c);
    return std::nullopt;
  }
  if (c >= 0xE0) c = static_cast<uint8_t>(c - 0x20);  // а to я
  if (c >= 0xC0) {
    if (const char m = kCyrillic[c - 0xC0]) return m;
    return std::nullopt;
  }
  switch (c) {
    case 0xA8: case 0xB8: return 'E';     // Ё
    case 0xAA: case 0xBA: return '\xC9';  // Є, ..-..
    case 0xB2: case 0xB3: return 'I';     // І
    case 0xA5: case 0xB4: return 'G';     // Ґ
    default: return std::nullopt;
  }
}

CwdaemonTextFilter::Action CwdaemonTextFilter::Put(uint8_t c, char* out) {
  switch (state_) {
    case State::Lead:
      if (c == '[') {
        state_ = State::Command;
        command_.clear();
        return Action::None;
      }
      // A lone "~" or "`" is not keyed; the character after it is.
      state_ = State::Plain;
      break;
    case State::Command:
      if (c == ']') {
        state_ = State::Plain;
        if (command_ == "cl") return Action::Abort;
        // cwdaemon switches the transmitter around what it keys; the end of a
        // phrase is still a word space before whatever is queued behind it.
        if (command_ == "rx") {
          *out = ' ';
          return Action::Text;
        }
        if (command_.size() >= 2 && command_.size() <= 3 && command_[0] == 'm') {
          int n = 0;
          for (std::size_t i = 1; i < command_.size(); ++i) {
            if (command_[i] < '0' || command_[i] > '9') return Action::None;
            n = n * 10 + (command_[i] - '0');
          }
          message_ = n;
          return Action::Message;
        }
        return Action::None;
      }
      command_.push_back(static_cast<char>(c));
      if (command_.size() > kMaxCommand) state_ = State::Plain;
      return Action::None;
    case State::Plain:
      break;
  }
  if (c == '~' || c == '`') {
    state_ = State::Lead;
    return Action::None;
  }
  const std::optional<char> m = CwdaemonChar(c);
  if (!m) return Action::None;
  *out = *m;
  return Action::Text;
}

std::string CwdaemonReset() { return {kEsc, '0'}; }

std::string CwdaemonSpeed(int wpm) {
  return std::string{kEsc, '2'} + std::to_string(std::clamp(wpm, kCwdaemonMinWpm, kCwdaemonMaxWpm));
}

std::string CwdaemonAbort() { return {kEsc, '4'}; }

std::string CwdaemonReplyRequest(std::string_view token) { return std::string{kEsc, 'h'} + std::string(token); }

std::optional<std::string> CwdaemonReplyToken(std::string_view datagram) {
  while (!datagram.empty() && (datagram.back() == '\n' || datagram.back() == '\r')) datagram.remove_suffix(1);
  if (datagram.empty() || datagram.front() != 'h') return std::nullopt;
  return std::string(datagram.substr(1));
}

int64_t CwKeyingBoundMs(std::size_t characters, int wpm) {
  // A dot lasts 1200 / wpm milliseconds (PARIS timing).
  const int64_t dotMs = 1200 / std::clamp(wpm, kCwdaemonMinWpm, kCwdaemonMaxWpm);
  return static_cast<int64_t>(characters) * 22 * dotMs;
}

}  // namespace quorva
