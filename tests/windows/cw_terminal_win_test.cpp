// The CW terminal: typed text leaves one character per tick, the function
// keys start the keyer's messages, and the keyer programs hear when it opens,
// closes and asks for another speed.
#include "windows/cw_terminal_win.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "desk_fixture.h"
#include "engine/ini_file.h"
#include "engine/temp_dir.h"
#include "qt_app.h"

using namespace quorva;
using namespace quorva::test;

namespace {

// Keeps every character handed to the keyer in sent, counts aborts, and always reports itself
// available.
class RecordingBuffer final : public KeyerCharBuffer {
 public:
  bool Available() const override { return true; }
  void ExchangeInit(int32_t) override {}
  void PutSymToTxBuffer(uint8_t ch) override { sent.push_back(static_cast<char>(ch)); }
  void AbortSending() override { ++aborts; }
  void ChangeSpeed(bool faster) override { speed += faster ? 1 : -1; }
  std::string sent;
  int aborts = 0;
  int speed = 0;  // steps up less steps down
};

class CwTerminalTest : public ::testing::Test {
 protected:
  // The comma expression starts the application before any later member is built, since members
  // are initialised in declaration order and the form's widgets need it.
  bool ready_ = (App(), true);
  TempDir dir_;
  IniFile ini_{dir_.File("quorva.ini")};
  RecordingBuffer buffer_;
  std::vector<uint32_t> signals_;
  // Declared last so that buffer_, signals_ and ini_ already exist; the form asks the getter for
  // its buffer and hands each broadcast word to the second lambda, which keeps them in order in
  // signals_.
  TCWTerminalForm form_{[this]() -> KeyerCharBuffer& { return buffer_; },
                        [this](uint32_t w) { signals_.push_back(w); }, ini_};
};

TEST_F(CwTerminalTest, TypedTextLeavesOneCharacterPerTickInTypingOrder) {
  form_.show();
  QTest::keyClicks(form_.eSendText, "ab5?");
  EXPECT_EQ(form_.eSendText->text(), "ab5?");
  form_.Timer1Timer();
  // Each tick takes the first character off the line, so after one tick only "a" has left and the
  // cursor stays at the end of what remains (3).
  EXPECT_EQ(buffer_.sent, "a");
  EXPECT_EQ(form_.eSendText->text(), "b5?");
  EXPECT_EQ(form_.eSendText->cursorPosition(), 3);
  form_.eSendText->insert(QString::fromUtf8("Ж漢"));  // typed while sending; the second has no CW
  // Five ticks empty "b5?" plus the two inserted characters, yet only four more bytes reach the
  // buffer: Ж arrives as one byte and 漢 as none.
  for (int i = 0; i < 5; ++i) form_.Timer1Timer();
  EXPECT_EQ(buffer_.sent, "ab5?\xC6");
  EXPECT_TRUE(form_.eSendText->text().isEmpty());
  // A tick on an empty line sends nothing.
  form_.Timer1Timer();
  EXPECT_EQ(buffer_.sent.size(), 5u);
}

TEST_F(CwTerminalTest, ClearDropsTheLineAndTheKeyersBuffer) {
  form_.show();
  QTest::keyClicks(form_.eSendText, "TEST");
  // One tick sends "T"; the clear button then drops "EST" from the line and queues the clear
  // command behind it.
  form_.Timer1Timer();
  form_.Button2->click();
  EXPECT_TRUE(form_.eSendText->text().isEmpty());
  EXPECT_EQ(buffer_.sent, "T~[cl]");
}

TEST_F(CwTerminalTest, FunctionAndSpeedKeys) {
  struct Case {
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    const char* sent;
    std::vector<uint32_t> broadcasts;
    int speed;  // the CW sender's speed steps
  } const cases[] = {
      {Qt::Key_F1, Qt::NoModifier, "~[m1]", {}, 0},
      {Qt::Key_F12, Qt::NoModifier, "~[m12]", {}, 0},
      {Qt::Key_F3, Qt::ControlModifier, "~[m15]", {111}, 0},
      {Qt::Key_F12, Qt::AltModifier, "~[m36]", {}, 0},
      {Qt::Key_F1, Qt::AltModifier, "~[m25]", {}, 0},
      {Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier, "", {121}, 1},
      {Qt::Key_Equal, Qt::ControlModifier, "", {121}, 1},
      {Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier, "", {120}, -1},
      {Qt::Key_Minus, Qt::ControlModifier, "", {120}, -1},
  };
  form_.show();
  form_.eSendText->setFocus();
  for (const Case& c : cases) {
    // The recorders are reset so each case sees only its own key.
    buffer_.sent.clear();
    buffer_.speed = 0;
    signals_.clear();
    QTest::keyClick(form_.eSendText, c.key, c.mods);
    EXPECT_EQ(buffer_.sent, c.sent) << c.key;
    EXPECT_EQ(signals_, c.broadcasts) << c.key;
    EXPECT_EQ(buffer_.speed, c.speed) << c.key;
    EXPECT_TRUE(form_.eSendText->text().isEmpty()) << c.key;
  }
}

TEST_F(CwTerminalTest, OpensWhereItWasPutAndTellsTheKeyerWhenItOpensAndCloses) {
  // The position is set before opening and checked inside the modal run, where it must not have
  // moved.
  form_.setGeometry(600, 500, 360, form_.height());
  bool timerWhileShown = false;
  // The lambda runs while ShowTerminal holds the form open; the checks after ShowTerminal see it
  // closed.
  WhenModal(&form_, [&] {
    timerWhileShown = form_.TimerRunning();
    // Opening broadcasts 111; closing adds 110.
    EXPECT_EQ(signals_, std::vector<uint32_t>{111});
    EXPECT_EQ(form_.geometry().topLeft(), QPoint(600, 500));
    QTest::keyClicks(form_.eSendText, "CQ");
    QTest::keyClick(form_.eSendText, Qt::Key_Escape);  // the Cancel button
  });
  form_.ShowTerminal();
  EXPECT_EQ(buffer_.aborts, 1);  // Esc stops the CW too
  EXPECT_TRUE(timerWhileShown);
  EXPECT_FALSE(form_.TimerRunning());
  EXPECT_FALSE(form_.isVisible());
  EXPECT_TRUE(form_.eSendText->text().isEmpty());
  EXPECT_EQ(signals_, (std::vector<uint32_t>{111, 110}));
}

TEST_F(CwTerminalTest, ATerminalWithNoCwSenderSaysSo) {
  struct NoSender final : KeyerCharBuffer {
    bool Available() const override { return false; }
    void ExchangeInit(int32_t) override {}
    void PutSymToTxBuffer(uint8_t) override {}
  } none;
  TCWTerminalForm form{[&]() -> KeyerCharBuffer& { return none; }, [](uint32_t) {}, ini_};
  WhenModal(&form, [&] {
    EXPECT_TRUE(form.lStatus->isVisible());
    EXPECT_EQ(form.lStatus->text().toStdString(), NullKeyerCharBuffer::kNoSender);
    form.Button1->click();
  });
  form.ShowTerminal();
  // With a sender the line goes away again.
  WhenModal(&form_, [&] {
    // With an available sender the status label is hidden on opening, even though ShowStatus set
    // the no-sender text just before.
    EXPECT_FALSE(form_.lStatus->isVisible());
    form_.Button1->click();
  });
  form_.ShowStatus(NullKeyerCharBuffer::kNoSender);
  form_.ShowTerminal();
}

// The red messages, which take two lines at the window's first size, stand
// whole above the buttons.
TEST_F(CwTerminalTest, MessagesAreNotCutByTheButtons) {
  const std::string twoLines = "cwdaemon at localhost:6789 does not answer: no CW is keyed";
  for (const std::string& text : {twoLines, std::string(NullKeyerCharBuffer::kNoSender)}) {
    SCOPED_TRACE(text);
    TCWTerminalForm form{[this]() -> KeyerCharBuffer& { return buffer_; }, [](uint32_t) {}, ini_};
    form.show();
    form.ShowStatus(text);
    // Lets the layout take in the new text before sizes are read.
    QApplication::processEvents();
    const QLabel* status = form.lStatus;
    // The label is at least as tall as its wrapped text needs at its width, ends above the first
    // button, and that button ends inside the window.
    EXPECT_GE(status->height(), status->heightForWidth(status->width()));
    EXPECT_LE(status->geometry().bottom(), form.Button1->geometry().top());
    EXPECT_LE(form.Button1->geometry().bottom(), form.height());
    // The field to type in keeps its height.
    EXPECT_GE(form.eSendText->height(), form.eSendText->minimumSizeHint().height());
  }
}

}  // namespace
