// Keys typed ahead of a box the program puts up: they never answer it; after
// a Yes they go on to the field they were typed in, after a No or an error
// they are dropped. The operator's answer, typed once the box is on the
// screen, answers it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <functional>

#include "desk/operator_messages.h"
#include "qt_app.h"
#include "windows/typed_ahead_keys.h"

using namespace quorva;

namespace {

// A window whose field asks a question (or tells an error) at its first
// Enter, as the entry window does when a save asks.
class Asking : public QWidget {
 public:
  explicit Asking(bool error) : messages_(this), error_(error) {
    auto* layout = new QVBoxLayout(this);
    field = new QLineEdit(this);
    layout->addWidget(field);
    QObject::connect(field, &QLineEdit::returnPressed, this, [this] {
      if (asked) return;
      asked = true;
      QElapsedTimer t;
      t.start();
      if (error_)
        messages_.Error("Error writing QSO to log file!");
      else
        yes = messages_.Confirm("Received number is empty! Save anyway?");
      openMs = t.elapsed();
    });
    WatchKeyTimes();
  }
  // On the screen with the keyboard in the field, as the operator types.
  bool ShowTyping() {
    show();
    activateWindow();
    field->setFocus();
    return QTest::qWaitForWindowExposed(this);
  }
  QLineEdit* field = nullptr;
  bool asked = false, yes = false;
  qint64 openMs = 0;

 private:
  DialogMessages messages_;
  bool error_;
};

void Post(QWidget* to, int key, const QString& text) {
  QCoreApplication::postEvent(to, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, text));
  QCoreApplication::postEvent(to, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, text));
}

// The operator's answer, a reaction time after the box came up, typed into
// the field's window (which the box blocks) or into the box. With Alt the
// modifier is pressed first, as the operator does.
void AnswerLater(QWidget* window, int key, const QString& text, bool intoBox,
                 Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QTimer::singleShot(600, window, [=] {
    QWidget* box = QApplication::activeModalWidget();
    QWidget* to = intoBox && box ? (box->focusWidget() ? box->focusWidget() : box) : window;
    if (modifiers != Qt::NoModifier) {
      QTest::keyClick(to, static_cast<Qt::Key>(key), modifiers);
      return;
    }
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(to, &press);
  });
}

// Calls up(box) once, as soon as the box asks.
void WhenTheBoxAsks(QTimer& timer, QWidget* context, std::function<void(QMessageBox*)> up) {
  QObject::connect(&timer, &QTimer::timeout, context, [&timer, up = std::move(up)] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    timer.stop();
    up(box);
  });
  timer.start(0);
}

struct Case {
  const char* name;
  bool error;
  int answerKey;
  const char* answerText;
  bool intoBox;
  bool yes;
  const char* fieldAfter;
  Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

class TypedAheadKeys : public ::testing::TestWithParam<Case> {};

TEST_P(TypedAheadKeys, NeverAnswerTheBox) {
  test::App();
  const Case& c = GetParam();
  Asking w(c.error);
  ASSERT_TRUE(w.ShowTyping());
  // The save's Enter, then the next call typed at once, an Enter among it:
  // all on their way before the box is up.
  Post(w.field, Qt::Key_Return, "\r");
  Post(w.field, Qt::Key_O, "O");
  Post(w.field, Qt::Key_N, "N");
  Post(w.field, Qt::Key_Return, "\r");
  Post(w.field, Qt::Key_Y, "Y");
  Post(w.field, Qt::Key_7, "7");
  AnswerLater(&w, c.answerKey, c.answerText, c.intoBox, c.modifiers);
  // A box the answer did not reach is closed later, so that the test ends.
  bool unanswered = false;
  QTimer::singleShot(3000, &w, [&unanswered] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      unanswered = true;
      box->reject();
    }
  });
  ASSERT_TRUE(QTest::qWaitFor([&] { return w.asked && !QApplication::activeModalWidget(); }, 5000));
  QTest::qWait(100);
  EXPECT_FALSE(unanswered) << "the answer did not reach the box";
  EXPECT_GE(w.openMs, 500) << "a key typed ahead answered the box";
  EXPECT_EQ(w.yes, c.yes);
  EXPECT_EQ(w.field->text().toStdString(), c.fieldAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, TypedAheadKeys,
    ::testing::Values(Case{"YesInBox", false, Qt::Key_Y, "y", true, true, "ONY7"},
                      Case{"EnterTakesYes", false, Qt::Key_Return, "\r", true, true, "ONY7"},
                      Case{"No", false, Qt::Key_N, "n", true, false, ""},
                      // The underlined letters with Alt, in the box or in the window it stands over.
                      Case{"AltYInBox", false, Qt::Key_Y, "", true, true, "ONY7", Qt::AltModifier},
                      Case{"AltNInBox", false, Qt::Key_N, "", true, false, "", Qt::AltModifier},
                      Case{"AltYInTheWindow", false, Qt::Key_Y, "", false, true, "ONY7", Qt::AltModifier},
                      Case{"Error", true, Qt::Key_Escape, "\x1b", true, false, ""}),
    [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

// The keys typed while the box comes up reach the program as the window
// system sends them: to the window that had the keyboard until the box took
// it, the window the box now stands over. After a Yes they go on to the
// field, in the order typed; after a No they are dropped. None answers.
struct WindowSystemCase {
  const char* name;
  int answerKey;
  const char* answerText;
  bool yes;
  const char* fieldAfter;
};

class KeysOnTheWayToTheWindow : public ::testing::TestWithParam<WindowSystemCase> {};

TEST_P(KeysOnTheWayToTheWindow, AreHeldNotLost) {
  test::App();
  const WindowSystemCase& c = GetParam();
  Asking w(false);
  ASSERT_TRUE(w.ShowTyping());
  QWindow* window = w.windowHandle();
  ASSERT_NE(window, nullptr);
  // Once the box is up (and before the operator could have seen it), the
  // next call and its Enter arrive at the field's window.
  QTimer boxUp;
  WhenTheBoxAsks(boxUp, &w, [window](QMessageBox*) {
    for (const char ch : {'1', 'b', '7'}) QTest::keyClick(window, ch);
    QTest::keyClick(window, Qt::Key_Return);
    QTest::keyClick(window, 'q');
  });
  Post(w.field, Qt::Key_Return, "\r");
  AnswerLater(&w, c.answerKey, c.answerText, true);
  ASSERT_TRUE(QTest::qWaitFor([&] { return w.asked && !QApplication::activeModalWidget(); }, 5000));
  QTest::qWait(100);
  EXPECT_GE(w.openMs, 500) << "a key typed ahead answered the box";
  EXPECT_EQ(w.yes, c.yes);
  EXPECT_EQ(w.field->text().toStdString(), c.fieldAfter);
}

INSTANTIATE_TEST_SUITE_P(Boxes, KeysOnTheWayToTheWindow,
                         ::testing::Values(WindowSystemCase{"Yes", Qt::Key_Y, "y", true, "1b7q"},
                                           WindowSystemCase{"No", Qt::Key_N, "n", false, ""}),
                         [](const ::testing::TestParamInfo<WindowSystemCase>& i) { return std::string(i.param.name); });

// Keys typed right after the answer still reach the box's window until the
// window system has given the keyboard back to the field's window: they go
// on to the field after the keys typed ahead, in the order typed, none lost.
TEST(TypedAheadKeysBox, KeysTypedRightAfterTheAnswerGoOnInOrder) {
  test::App();
  Asking w(false);
  ASSERT_TRUE(w.ShowTyping());
  bool typedAfter = false;
  bool boxWindowThere = false;
  QTimer boxUp;
  WhenTheBoxAsks(boxUp, &w, [&](QMessageBox* box) {
    // The keys come as the answer is given, before the keyboard has left the
    // box: the window system sends them to the box's native window, which
    // must still be there to take them.
    QObject::connect(box->button(QMessageBox::Yes), &QAbstractButton::released, box, [&, box] {
      QTimer::singleShot(0, &w, [&, window = QPointer<QWindow>(box->windowHandle())] {
        if (!window) return;
        boxWindowThere = window->handle() != nullptr && window->isVisible();
        for (const char ch : {'K', '1', 'Z'}) QTest::keyClick(window, ch);
        QTest::keyClick(window, Qt::Key_Backspace);
        typedAfter = true;
      });
    });
  });
  Post(w.field, Qt::Key_Return, "\r");
  Post(w.field, Qt::Key_O, "O");
  Post(w.field, Qt::Key_N, "N");
  AnswerLater(&w, Qt::Key_Y, "y", true);
  ASSERT_TRUE(QTest::qWaitFor([&] { return w.asked && typedAfter && !QApplication::activeModalWidget(); }, 5000));
  ASSERT_TRUE(QTest::qWaitFor([&] { return w.field->text() == "ONK1"; }, 2000)) << w.field->text().toStdString();
  EXPECT_TRUE(w.yes);
  EXPECT_TRUE(boxWindowThere) << "the box's window was gone before the keyboard was back";
  QTest::qWait(100);
  EXPECT_EQ(w.field->text().toStdString(), "ONK1");
  EXPECT_EQ(QApplication::activeWindow(), &w);
}

// A key the window system still sends to the answered box's window after the
// keys held have gone on (the keyboard slow to come back) goes on to the
// field all the same, and so does every key after it.
TEST(TypedAheadKeysBox, AKeyReachingTheClosedBoxAfterTheKeysHeldGoOn) {
  test::App();
  Asking w(false);
  ASSERT_TRUE(w.ShowTyping());
  QPointer<QWindow> boxWindow;
  QTimer boxUp;
  WhenTheBoxAsks(boxUp, &w, [&boxWindow](QMessageBox* box) { boxWindow = box->windowHandle(); });
  Post(w.field, Qt::Key_Return, "\r");
  Post(w.field, Qt::Key_O, "O");
  Post(w.field, Qt::Key_N, "N");
  AnswerLater(&w, Qt::Key_Y, "y", true);
  ASSERT_TRUE(QTest::qWaitFor([&] { return w.asked && !QApplication::activeModalWidget(); }, 5000));
  // A key typed after the keys held, once it is in the field, none is held any more.
  QTest::keyClick(w.windowHandle(), 'X');
  ASSERT_TRUE(QTest::qWaitFor([&] { return w.field->text() == "ONX"; }, 2000)) << w.field->text().toStdString();
  ASSERT_TRUE(boxWindow);
  QTest::keyClick(boxWindow, 'K');
  QTest::keyClick(w.windowHandle(), '1');
  EXPECT_TRUE(QTest::qWaitFor([&] { return w.field->text() == "ONXK1"; }, 2000)) << w.field->text().toStdString();
}

// While the box asks, the windows it stands over take no click, as under
// any box modal to the program.
TEST(TypedAheadKeysBox, KeepsTheWindowsUnderItFromTheMouse) {
  test::App();
  Asking w(false);
  auto* button = new QPushButton("Save", &w);
  w.layout()->addWidget(button);
  int clicks = 0;
  QObject::connect(button, &QPushButton::clicked, &w, [&clicks] { ++clicks; });
  ASSERT_TRUE(w.ShowTyping());
  bool boxUp = false;
  QTimer later;
  QObject::connect(&later, &QTimer::timeout, &w, [&] {
    QWidget* box = QApplication::activeModalWidget();
    if (!box) return;
    later.stop();
    boxUp = true;
    QTest::mouseClick(button, Qt::LeftButton);
    static_cast<QMessageBox*>(box)->button(QMessageBox::No)->click();
  });
  later.start(0);
  Post(w.field, Qt::Key_Return, "\r");
  ASSERT_TRUE(QTest::qWaitFor([&] { return w.asked && !QApplication::activeModalWidget(); }, 5000));
  EXPECT_TRUE(boxUp);
  EXPECT_EQ(clicks, 0);
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_EQ(clicks, 1) << "the box, answered, still keeps the window from the mouse";
}

// A window under the box brought to the front (a click on its title bar, the
// window manager) would hide the box that holds every key typed: the box
// comes back to the front with the keyboard.
TEST(TypedAheadKeysBox, ComesBackToTheFrontWhenAWindowUnderItIsActivated) {
  test::App();
  Asking w(false);
  ASSERT_TRUE(w.ShowTyping());
  QPointer<QWidget> box;
  bool cameBack = false;
  int waited = 0;
  QTimer later;
  QObject::connect(&later, &QTimer::timeout, &w, [&] {
    if (!box) {
      box = QApplication::activeModalWidget();
      if (!box || !QTest::qWaitForWindowActive(box, 2000)) return;
      w.activateWindow();  // the entry window raised over the box
      return;
    }
    cameBack = QApplication::activeWindow() == box;
    if (!cameBack && ++waited < 100) return;
    later.stop();
    static_cast<QMessageBox*>(box.data())->button(QMessageBox::No)->click();
  });
  later.start(20);
  Post(w.field, Qt::Key_Return, "\r");
  ASSERT_TRUE(QTest::qWaitFor([&] { return w.asked && !QApplication::activeModalWidget(); }, 5000));
  EXPECT_TRUE(cameBack);
}

// A window shown while the box asks (the program still starting) would
// cover the box that holds every key typed: the box comes back to the front
// with the keyboard, and the new window is one it stands over.
TEST(TypedAheadKeysBox, StaysInFrontOfAWindowShownWhileItAsks) {
  test::App();
  Asking w(false);
  ASSERT_TRUE(w.ShowTyping());
  QWidget later(nullptr, Qt::Window);
  auto* button = new QPushButton("Exit", &later);
  int clicks = 0;
  QObject::connect(button, &QPushButton::clicked, &w, [&clicks] { ++clicks; });
  QPointer<QWidget> box;
  bool cameBack = false;
  int waited = 0;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, &w, [&] {
    if (!box) {
      box = QApplication::activeModalWidget();
      if (!box || !QTest::qWaitForWindowActive(box, 2000)) return;
      later.show();
      later.raise();
      later.activateWindow();
      return;
    }
    cameBack = QApplication::activeWindow() == box;
    if (!cameBack && ++waited < 100) return;
    timer.stop();
    QTest::mouseClick(button, Qt::LeftButton);
    static_cast<QMessageBox*>(box.data())->button(QMessageBox::No)->click();
  });
  timer.start(20);
  Post(w.field, Qt::Key_Return, "\r");
  ASSERT_TRUE(QTest::qWaitFor([&] { return w.asked && !QApplication::activeModalWidget(); }, 5000));
  EXPECT_TRUE(cameBack);
  EXPECT_EQ(clicks, 0) << "the window shown later took a click while the box asked";
}

}  // namespace
