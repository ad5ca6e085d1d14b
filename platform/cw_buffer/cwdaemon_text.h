#pragma once
// What cwdaemon is sent for the characters the program queues, and what its
// replies mean. cwdaemon keys plain text and takes requests that begin with
// ESC; inside text it reads "+" and "-" as speed steps, "~" as a half gap
// and "^" as an echo request, so none of those may reach it as text.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quorva {

// cwdaemon's speed range (words per minute) and the step of the speed keys.
inline constexpr int kCwdaemonMinWpm = 5;
inline constexpr int kCwdaemonMaxWpm = 60;
inline constexpr int kCwSpeedStep = 2;
inline constexpr int kCwdaemonDefaultPort = 6789;

// The byte cwdaemon keys for one Windows-1251 character, or nothing when it
// has no Morse code there. Letters are sent in capitals; Cyrillic letters as
// the Latin (or Latin-1) letter of the same code, as Russian operators key
// them (В as W, Ж as V, Ч as Ö, Я as Ä ...); "+" as "*", cwdaemon's AR.
std::optional<char> CwdaemonChar(uint8_t cp1251);

// The characters of the keyer library's transmit buffer, one at a time, sorted
// into text for cwdaemon and the bracketed commands ("~[cl]", "~[tx]",
// "`[rx]", "~[m15]") that come through the same way.
class CwdaemonTextFilter {
 public:
  enum class Action { None, Text, Abort, Message };
  // Text: *out holds the byte to key ("`[rx]", the end of a keyed phrase,
  // gives a word space so that the next phrase does not run on). Abort:
  // "~[cl]", drop what is queued. Message: "~[m<n>]", key stored message
  // MessageNumber().
  Action Put(uint8_t cp1251, char* out);
  int MessageNumber() const { return message_; }

 private:
  enum class State { Plain, Lead, Command };
  State state_ = State::Plain;
  std::string command_;
  int message_ = 0;
};

// The escaped requests.
std::string CwdaemonReset();
std::string CwdaemonSpeed(int wpm);
std::string CwdaemonAbort();
// Asks for the reply "h<token>" once the text request that follows is keyed.
std::string CwdaemonReplyRequest(std::string_view token);

// A reply datagram: the token of "h<token>\r\n", or nothing for anything else
// (cwdaemon answers "break" when an abort cut a reply short).
std::optional<std::string> CwdaemonReplyToken(std::string_view datagram);

// An upper bound for the time cwdaemon takes to key text at a speed: every
// character counted as long as the longest (22 dot lengths with its gap).
int64_t CwKeyingBoundMs(std::size_t characters, int wpm);

}  // namespace quorva
