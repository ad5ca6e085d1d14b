// The CW transmit buffer against the real cwdaemon (keying nothing): what is
// queued is keyed in queue order and confirmed through cwdaemon's replies,
// the speed and the abort reach it, and a cwdaemon that is not there is told
// once without anyone waiting.
#include "platform/cw_buffer/cwdaemon_buffer.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QNetworkDatagram>
#include <QTest>
#include <QUdpSocket>
#include <functional>
#include <string>
#include <vector>

#include "core_app.h"
#include "cwdaemon_process.h"

namespace quorva {
namespace {

class CwdaemonBufferTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::CoreApp();
    ASSERT_TRUE(cwdaemon_.Start()) << "cwdaemon did not start";
  }
  // A buffer that records what it reports.
  std::unique_ptr<CwdaemonCharBuffer> Buffer(int wpm, int port = 0) {
    auto b = std::make_unique<CwdaemonCharBuffer>("localhost", port ? port : cwdaemon_.Port(), wpm);
    b->OnKeyed = [this](const std::string& text) { keyed_ += text; };
    b->OnStatus = [this](const std::string& text) { status_.push_back(text); };
    b->ExchangeInit(1);
    return b;
  }
  static void Put(KeyerCharBuffer& b, std::string_view cp1251) {
    for (char c : cp1251) b.PutSymToTxBuffer(static_cast<uint8_t>(c));
  }
  // Milliseconds until cwdaemon reports text keyed (-1: not within the limit).
  int64_t KeyedAfter(CwdaemonCharBuffer& b, std::string_view text, int limitMs) {
    keyed_.clear();
    QElapsedTimer t;
    t.start();
    Put(b, text);
    while (keyed_.size() < text.size() && t.elapsed() < limitMs) QTest::qWait(5);
    return keyed_.size() >= text.size() ? t.elapsed() : -1;
  }

  // Runs the event loop until cond holds; false after limitMs.
  static bool WaitFor(const std::function<bool()>& cond, int limitMs) {
    QElapsedTimer t;
    t.start();
    while (!cond()) {
      if (t.elapsed() > limitMs) return false;
      QTest::qWait(5);
    }
    return true;
  }

  test::Cwdaemon cwdaemon_;
  std::string keyed_;
  std::vector<std::string> status_;
};

TEST_F(CwdaemonBufferTest, QueuedCharactersAreKeyedInQueueOrder) {
  auto b = Buffer(60);
  // Some characters one pass of the event loop apart, some in one pass, with
  // the keyer's commands between them as the terminal and the QTC window put them.
  const std::string parts[] = {"~[tx]", "c", "q", " ", "de ua3", "\xC0\xC1\xC2", "+", "5-9", "`[rx]"};
  for (const std::string& p : parts) {
    Put(*b, p);
    QTest::qWait(1);
  }
  // The end of the phrase ("`[rx]") is a word space before whatever follows.
  const std::string expected = "CQ DE UA3ABW*59 ";
  EXPECT_TRUE(WaitFor([&] { return keyed_ == expected; }, 15000)) << keyed_;
  EXPECT_EQ(b->Unanswered(), 0u);
  // cwdaemon's own account of what it queued, in its order (it hands AR on as "+").
  EXPECT_TRUE(WaitFor([&] { return cwdaemon_.QueuedCharacters() == "CQ DE UA3ABW+59 "; }, 2000))
      << cwdaemon_.QueuedCharacters();
  EXPECT_TRUE(status_.empty());
  EXPECT_TRUE(b->Answering());
}

TEST_F(CwdaemonBufferTest, TheSpeedReachesCwdaemon) {
  auto b = Buffer(12);
  // "TTTT" at 12 WPM: 4 dashes and gaps, about 2.1 s; at 36 WPM a third of it.
  const int64_t slow = KeyedAfter(*b, "TTTT", 20000);
  ASSERT_GT(slow, 0);
  for (int i = 0; i < 12; ++i) b->ChangeSpeed(true);
  EXPECT_EQ(b->Wpm(), 36);
  const int64_t fast = KeyedAfter(*b, "TTTT", 20000);
  ASSERT_GT(fast, 0);
  EXPECT_LT(fast * 2, slow) << "12 WPM: " << slow << " ms, 36 WPM: " << fast << " ms";
  EXPECT_GT(slow, 1500);
  for (int i = 0; i < 40; ++i) b->ChangeSpeed(false);
  EXPECT_EQ(b->Wpm(), kCwdaemonMinWpm);
  EXPECT_TRUE(status_.empty());
}

TEST_F(CwdaemonBufferTest, AnAbortStopsWhatIsQueued) {
  auto b = Buffer(10);
  // About 25 seconds of CW at 10 WPM.
  Put(*b, "PARIS PARIS PARIS PARIS");
  QTest::qWait(400);
  b->AbortSending();
  const int64_t next = KeyedAfter(*b, "E", 10000);
  ASSERT_GT(next, 0) << "nothing keyed after the abort";
  EXPECT_LT(next, 3000);
  EXPECT_EQ(keyed_, "E");  // the cut text is never reported keyed
  // The keyer library's Clear command does the same.
  Put(*b, "PARIS PARIS PARIS PARIS");
  QTest::qWait(400);
  Put(*b, "~[cl]");
  EXPECT_GT(KeyedAfter(*b, "T", 10000), 0);
  EXPECT_EQ(keyed_, "T");
  EXPECT_TRUE(status_.empty());
}

TEST_F(CwdaemonBufferTest, AStoppedCwdaemonIsToldOnceAndBlocksNothing) {
  const int port = cwdaemon_.Port();
  cwdaemon_.Stop();
  auto b = Buffer(30, port);
  QElapsedTimer t;
  t.start();
  for (int i = 0; i < 50; ++i) Put(*b, "CQ TEST ");
  EXPECT_LT(t.elapsed(), 500) << "putting characters waited";
  ASSERT_TRUE(WaitFor([&] { return !status_.empty(); }, 5000));
  EXPECT_EQ(status_.size(), 1u);
  EXPECT_NE(status_[0].find("does not answer"), std::string::npos) << status_[0];
  EXPECT_FALSE(b->Answering());
  // More keys: still told only once.
  for (int i = 0; i < 5; ++i) {
    Put(*b, "TEST ");
    QTest::qWait(50);
  }
  QTest::qWait(300);
  EXPECT_EQ(status_.size(), 1u);
  EXPECT_TRUE(keyed_.empty());

  // Started again, it is heard again and the warning is taken back.
  ASSERT_TRUE(cwdaemon_.Start(port));
  EXPECT_GT(KeyedAfter(*b, "E", 10000), 0);
  ASSERT_TRUE(WaitFor([&] { return status_.size() >= 2; }, 2000));
  EXPECT_EQ(status_, (std::vector<std::string>{status_[0], ""}));
  EXPECT_TRUE(b->Answering());
}

TEST_F(CwdaemonBufferTest, ACwdaemonStartedAgainIsHeardByItselfAndKeysAtTheOperatorsSpeed) {
  // Heard first, as when the program ran with it for a while.
  auto b = Buffer(12);
  std::vector<int> speeds;
  b->OnSpeed = [&](int wpm) { speeds.push_back(wpm); };
  ASSERT_GT(KeyedAfter(*b, "E", 10000), 0);
  const int port = cwdaemon_.Port();
  cwdaemon_.Stop();
  for (int i = 0; i < 5; ++i) {
    Put(*b, "TEST ");
    QTest::qWait(50);
  }
  ASSERT_TRUE(WaitFor([&] { return !status_.empty(); }, CwdaemonCharBuffer::kGraceMs + 5000));
  EXPECT_FALSE(b->Answering());

  // Back at its own start speed: the warning is taken back at its first
  // answer, with nothing keyed by the operator, and our speed is its speed.
  ASSERT_TRUE(cwdaemon_.Start(port));
  ASSERT_TRUE(WaitFor([&] { return status_.size() >= 2; }, CwdaemonCharBuffer::kProbeMs + 5000));
  EXPECT_EQ(status_.back(), "");
  EXPECT_TRUE(b->Answering());
  // "TTTT" at 12 WPM takes about 2.1 s; at cwdaemon's own 24 WPM half that.
  const int64_t ms = KeyedAfter(*b, "TTTT", 20000);
  ASSERT_GT(ms, 0) << "nothing keyed after cwdaemon came back";
  EXPECT_GT(ms, 1500);
  EXPECT_EQ(b->Unanswered(), 0u);
  // Every reply read: none left waiting in the socket.
  EXPECT_EQ(status_.size(), 2u);
  EXPECT_TRUE(speeds.empty());  // the speed itself never changed
  b->ChangeSpeed(true);
  EXPECT_EQ(speeds, std::vector<int>{14});
  EXPECT_EQ(b->Speed(), 14);
}

TEST_F(CwdaemonBufferTest, StoredMessagesAreKeyedAsWordsOfTheirOwn) {
  auto b = Buffer(60);
  std::vector<int> asked;
  b->StoredMessage = [&](int n) -> std::string {
    asked.push_back(n);
    if (n == 1) return "cq test ua3abc";
    if (n == 13) return "5nn tt7";
    if (n == 20) return "Вова";  // keyed as Russian operators key Cyrillic
    return {};
  };
  Put(*b, "~[m1]");
  EXPECT_TRUE(WaitFor([&] { return keyed_ == "CQ TEST UA3ABC "; }, 10000)) << keyed_;
  keyed_.clear();
  // The call typed ahead and the Insert macro behind it, still being keyed.
  Put(*b, "dl1xyz");
  QTest::qWait(1);
  b->PlayMessage(13);
  b->PlayMessage(7);  // empty: nothing
  Put(*b, "~[m20]");
  EXPECT_TRUE(WaitFor([&] { return keyed_ == "DL1XYZ 5NN TT7 WOWA "; }, 10000)) << keyed_;
  EXPECT_EQ(asked, (std::vector<int>{1, 13, 7, 20}));
  EXPECT_TRUE(WaitFor([&] { return cwdaemon_.QueuedCharacters() == "CQ TEST UA3ABC DL1XYZ 5NN TT7 WOWA "; }, 2000))
      << cwdaemon_.QueuedCharacters();
  EXPECT_TRUE(status_.empty());
}

TEST_F(CwdaemonBufferTest, AListenerThatNeverAnswersIsFoundSilent) {
  // A port that takes the datagrams and never replies, as a host that drops them.
  QUdpSocket mute;
  ASSERT_TRUE(mute.bind(QHostAddress::LocalHost, 0));
  auto b = Buffer(60, mute.localPort());
  Put(*b, "EE");
  ASSERT_TRUE(WaitFor([&] { return !status_.empty(); }, CwdaemonCharBuffer::kGraceMs + 3000));
  EXPECT_EQ(status_.size(), 1u);
  EXPECT_NE(status_[0].find("does not answer"), std::string::npos);
  // What it got: reset, speed, then each text behind its reply request.
  std::vector<std::string> got;
  while (mute.hasPendingDatagrams()) got.push_back(mute.receiveDatagram().data().toStdString());
  EXPECT_EQ(got, (std::vector<std::string>{"\x1b" "0", "\x1b" "260", "\x1bh1", "EE"}));
}

}  // namespace
}  // namespace quorva
