#pragma once
// The byte stream of a telnet connection to a DX-cluster node, without any
// socket: the option negotiation that a node starts (answered as a plain
// "dumb" terminal), the commands the station sends, and the assembly of the
// received text into lines, which may arrive split across any number of
// receptions.
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace quorva {

class TelnetProtocol {
 public:
  explicit TelnetProtocol(std::string terminalType = "dumb") : terminalType_(std::move(terminalType)) {}

  // Separates received bytes into the node's text (still in the wire's code
  // page) and the answers its option requests need, which the caller writes
  // back. A command split between two receptions is completed by the next.
  void Feed(std::string_view bytes, std::string& text, std::string& reply);

  // One command line in the wire's form: the text in the wire's code page
  // (a data byte 255 doubled, as the protocol wants) and the end of line.
  static std::string EncodeLine(std::string_view utf8);

  // Forgets a half-received command and what was agreed (a new connection).
  void Reset();

 private:
  enum class State { Data, Iac, Option, Sub, SubIac };
  void Answer(uint8_t verb, uint8_t option, std::string& reply);
  void SubNegotiation(std::string& reply);

  std::string terminalType_;
  State state_ = State::Data;
  uint8_t verb_ = 0;
  std::string sub_;
  // Options already answered, so that a node repeating its request does not
  // start an endless exchange.
  std::set<uint8_t> localOn_, remoteOn_, localRefused_, remoteRefused_;
};

// The received text as the window shows it: complete lines and the last line
// being assembled. A line is complete at a carriage return; a line feed right
// after it (in the same reception or at the start of the next line) is not
// part of any line, other line feeds stay in the text.
class TelnetLineAssembler {
 public:
  // Takes one reception and returns the lines it completed, in order.
  std::vector<std::string> Feed(std::string_view text);
  // The last line, not complete yet, as it will read (a line feed at its
  // start goes with the line before).
  std::string_view Pending() const {
    std::string_view v = last_;
    if (!v.empty() && v.front() == '\n') v.remove_prefix(1);
    return v;
  }

 private:
  std::string last_;
};

}  // namespace quorva
