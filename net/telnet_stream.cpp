/*
 * Feed reads bytes one at a time through a state machine whose state lasts between calls, so a
 * command split across receptions is finished by the next one. Option verbs go to Answer.
 * Sub-negotiation bytes collect in sub_ until IAC SE, then SubNegotiation answers them. EncodeLine
 * builds the outgoing form. TelnetLineAssembler cuts the text at carriage returns and keeps the
 * unfinished tail in last_ for the next reception.
 */
#include "net/telnet_stream.h"

#include "engine/codepage.h"

namespace quorva {
namespace {

constexpr uint8_t kIac = 255, kDont = 254, kDo = 253, kWont = 252, kWill = 251, kSb = 250, kSe = 240;
constexpr uint8_t kOptEcho = 1, kOptSuppressGoAhead = 3, kOptTerminalType = 24;
constexpr uint8_t kTTypeIs = 0, kTTypeSend = 1;
// A sub-negotiation longer than this is no terminal-type request; the rest is dropped.
constexpr std::size_t kMaxSub = 256;

void Put(std::string& out, uint8_t a, uint8_t b, uint8_t c) {
  out.push_back(static_cast<char>(a));
  out.push_back(static_cast<char>(b));
  out.push_back(static_cast<char>(c));
}

}  // namespace

void TelnetProtocol::Reset() {
  state_ = State::Data;
  sub_.clear();
  localOn_.clear();
  remoteOn_.clear();
  localRefused_.clear();
  remoteRefused_.clear();
}

void TelnetProtocol::Feed(std::string_view bytes, std::string& text, std::string& reply) {
  for (char ch : bytes) {
    const auto b = static_cast<uint8_t>(ch);
    switch (state_) {
      case State::Data:
        if (b == kIac)
          state_ = State::Iac;
        else if (b != 0)  // NUL is the terminal's no-operation (it follows a bare CR)
          text.push_back(ch);
        break;
      case State::Iac:
        if (b == kIac) {
          text.push_back(ch);
          state_ = State::Data;
        } else if (b >= kWill && b <= kDont) {
          verb_ = b;
          state_ = State::Option;
        } else if (b == kSb) {
          sub_.clear();
          state_ = State::Sub;
        } else {
          state_ = State::Data;  // go-ahead, no-operation and the like mean nothing to a line reader
        }
        break;
      case State::Option:
        Answer(verb_, b, reply);
        state_ = State::Data;
        break;
      case State::Sub:
        if (b == kIac)
          state_ = State::SubIac;
        else if (sub_.size() < kMaxSub)
          sub_.push_back(ch);
        break;
      case State::SubIac:
        if (b == kSe) {
          SubNegotiation(reply);
          state_ = State::Data;
        } else {
          // IAC IAC inside a sub-negotiation is a data byte 255. Any other byte after IAC that is
          // not SE is dropped, and collection goes on.
          if (b == kIac && sub_.size() < kMaxSub) sub_.push_back(ch);
          state_ = State::Sub;
        }
        break;
    }
  }
}

void TelnetProtocol::Answer(uint8_t verb, uint8_t option, std::string& reply) {
  switch (verb) {
    case kDo:  // the node asks us to use an option: only the terminal type
      if (option == kOptTerminalType) {
        // Accepted and refused options are kept in separate sets, so a DO repeated after agreement
        // sends nothing.
        if (localOn_.insert(option).second) Put(reply, kIac, kWill, option);
      } else if (localRefused_.insert(option).second) {
        Put(reply, kIac, kWont, option);
      }
      break;
    case kDont:
      // A DONT is answered only for an option that is on; a refused option gets no second WONT.
      if (localOn_.erase(option)) Put(reply, kIac, kWont, option);
      break;
    case kWill:  // the node offers an option: echo and no go-ahead are welcome
      if (option == kOptEcho || option == kOptSuppressGoAhead) {
        if (remoteOn_.insert(option).second) Put(reply, kIac, kDo, option);
      } else if (remoteRefused_.insert(option).second) {
        Put(reply, kIac, kDont, option);
      }
      break;
    case kWont:
      if (remoteOn_.erase(option)) Put(reply, kIac, kDont, option);
      break;
    default:
      break;
  }
}

void TelnetProtocol::SubNegotiation(std::string& reply) {
  // Only TERMINAL-TYPE SEND is answered: IAC SB 24 1 IAC SE gets IAC SB 24 0 "dumb" IAC SE back.
  // Shorter or other sub-negotiations get no reply.
  if (sub_.size() < 2 || static_cast<uint8_t>(sub_[0]) != kOptTerminalType ||
      static_cast<uint8_t>(sub_[1]) != kTTypeSend)
    return;
  Put(reply, kIac, kSb, kOptTerminalType);
  reply.push_back(static_cast<char>(kTTypeIs));
  reply += terminalType_;
  reply.push_back(static_cast<char>(kIac));
  reply.push_back(static_cast<char>(kSe));
}

std::string TelnetProtocol::EncodeLine(std::string_view utf8) {
  std::string out;
  for (char ch : Utf8ToCp1251(utf8)) {
    out.push_back(ch);
    if (static_cast<uint8_t>(ch) == kIac) out.push_back(ch);
  }
  // The terminal's end of line.
  out += "\r\n";
  return out;
}

std::vector<std::string> TelnetLineAssembler::Feed(std::string_view text) {
  std::vector<std::string> done;
  const std::size_t n = text.size();
  std::size_t s = 0;
  // For "ab\r\ncd", "ab" is completed, the line feed is skipped, and "cd" stays pending.
  std::size_t p = text.find('\r');
  if (p == std::string_view::npos) p = n;
  while (s < n) {
    last_.append(text.substr(s, p - s));
    if (p < n) {
      // A line feed at its start came after the carriage return of the line before.
      if (!last_.empty() && last_.front() == '\n') last_.erase(0, 1);
      done.push_back(std::move(last_));
      last_.clear();
    }
    // A carriage return as the last byte, or reaching the end of the text, ends the reception.
    if (p + 1 >= n) break;
    s = p + 1;
    // A line feed right after the carriage return in the same reception belongs to no line.
    if (text[s] == '\n') ++s;
    p = text.find('\r', s);
    if (p == std::string_view::npos) p = n;
  }
  return done;
}

}  // namespace quorva
