// What cwdaemon is sent for the transmit buffer's characters: only what it
// keys as Morse, never its in-text controls, and the keyer library's bracketed
// commands taken apart.
#include "platform/cw_buffer/cwdaemon_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace quorva {
namespace {

TEST(CwdaemonTextTest, CharactersAreKeyedAsOperatorsExpectOrLeftOut) {
  struct Case {
    uint8_t in;
    std::optional<char> out;
  } const cases[] = {
      {'a', 'A'}, {'z', 'Z'}, {'Q', 'Q'}, {'0', '0'}, {'9', '9'}, {' ', ' '}, {'/', '/'}, {'?', '?'},
      {'=', '='}, {'.', '.'}, {',', ','},
      {'\t', ' '}, {'\n', ' '},
      // cwdaemon's own controls inside text: speed steps, half gap, echo request.
      {'+', '*'}, {'-', std::nullopt}, {'^', std::nullopt},
      // An escape would start a request; other controls and symbols have no Morse.
      {0x1B, std::nullopt}, {0x00, std::nullopt}, {0x7F, std::nullopt}, {'%', std::nullopt}, {'#', std::nullopt},
      {'[', std::nullopt}, {'\\', std::nullopt}, {'|', std::nullopt},
      // Cyrillic, capital and small, by its Russian Morse code.
      {0xC0, 'A'}, {0xC2, 'W'}, {0xC3, 'G'}, {0xC6, 'V'}, {0xC9, 'J'}, {0xD6, 'C'}, {0xD9, 'Q'}, {0xDB, 'Y'},
      {0xDC, 'X'}, {0xF1, 'S'}, {0xE6, 'V'},
      {0xD7, '\xD6'}, {0xF7, '\xD6'},  // Ч ---.
      {0xDD, '\xC9'},                  // Э ..-..
      {0xDE, '\xDC'},                  // Ю ..--
      {0xDF, '\xC4'}, {0xFF, '\xC4'},  // Я .-.-
      {0xDA, '\xD1'},                  // Ъ --.--
      {0xD8, std::nullopt}, {0xF8, std::nullopt},  // Ш ---- has no character cwdaemon keys
      {0xA8, 'E'}, {0xB8, 'E'},        // Ё
      {0xB2, 'I'}, {0xB4, 'G'}, {0xAA, '\xC9'},
      {0xB9, std::nullopt}, {0xAB, std::nullopt}, {0xA0, std::nullopt},  // №, «, no-break space
  };
  for (const Case& c : cases) EXPECT_EQ(CwdaemonChar(c.in), c.out) << "byte " << int(c.in);
}

// Feeds bytes one at a time and writes what comes out: the keyed text, "|"
// where the buffer is to be dropped and "<n>" where stored message n is keyed.
std::string Filter(std::string_view in) {
  CwdaemonTextFilter f;
  std::string out;
  for (char c : in) {
    char k = 0;
    switch (f.Put(static_cast<uint8_t>(c), &k)) {
      case CwdaemonTextFilter::Action::Text: out.push_back(k); break;
      case CwdaemonTextFilter::Action::Abort: out.push_back('|'); break;
      case CwdaemonTextFilter::Action::Message: out += "<" + std::to_string(f.MessageNumber()) + ">"; break;
      case CwdaemonTextFilter::Action::None: break;
    }
  }
  return out;
}

TEST(CwdaemonTextTest, BracketedCommandsAreTakenApartFromTheText) {
  struct Case {
    const char* in;
    const char* out;
  } const cases[] = {
      {"cq test", "CQ TEST"},
      {"~[tx]cq`[rx]", "CQ "},           // cwdaemon switches the transmitter; a phrase ends in a word space
      {"`[rx]`[rx]~[rx]", "   "},
      {"TE~[cl]ST", "TE|ST"},            // Clear: drop what is queued
      {"~[m15]5nn", "<15>5NN"},          // a stored message
      {"~[m1]~[m36]", "<1><36>"},
      {"~[m]~[m123]~[m1x]~[M1]E", "E"},  // no message number: nothing
      {"~A`B", "AB"},                    // a lone lead character is not keyed
      {"~~[cl]", "|"},
      {"~[CL]", ""},                     // commands are case-sensitive, as the keyer's
      {"~[abcdefghijk]K", "JKK"},        // too long for a command: keying goes on after it
      {"a-b+c", "AB*C"},
  };
  for (const Case& c : cases) EXPECT_EQ(Filter(c.in), c.out) << c.in;
}

TEST(CwdaemonTextTest, RequestsAndReplies) {
  EXPECT_EQ(CwdaemonSpeed(28), "\x1b" "228");
  EXPECT_EQ(CwdaemonSpeed(99), "\x1b" "260");  // cwdaemon ignores what is out of its range
  EXPECT_EQ(CwdaemonSpeed(1), "\x1b" "25");
  EXPECT_EQ(CwdaemonAbort(), "\x1b" "4");
  EXPECT_EQ(CwdaemonReset(), "\x1b" "0");
  EXPECT_EQ(CwdaemonReplyRequest("17"), "\x1bh17");
  EXPECT_EQ(CwdaemonReplyToken("h17\r\n"), "17");
  EXPECT_EQ(CwdaemonReplyToken("h\r\n"), "");
  EXPECT_EQ(CwdaemonReplyToken("break\r\n"), std::nullopt);
  EXPECT_EQ(CwdaemonReplyToken(""), std::nullopt);
}

TEST(CwdaemonTextTest, TheKeyingBoundCoversTheLongestCharacters) {
  // "0" is five dashes: 5 * 3 + 4 gaps + a 3-dot character gap = 22 dots of 100 ms at 12 WPM.
  EXPECT_EQ(CwKeyingBoundMs(1, 12), 2200);
  EXPECT_EQ(CwKeyingBoundMs(10, 60), 10 * 22 * 20);
  EXPECT_EQ(CwKeyingBoundMs(1, 0), CwKeyingBoundMs(1, kCwdaemonMinWpm));
}

}  // namespace
}  // namespace quorva
