// The keyboard of the real quorvadesk under a window manager: where it goes
// when a dialog closes and when the operator chooses a window at once after.
#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>
#include <string>

#include "desk_fixture.h"
#include "x_server.h"

using namespace quorva;
using namespace quorva::test;

namespace {

class DeskKeyboardX11 : public DeskTest {
 protected:
  void SetUp() override {
    DeskTest::SetUp();
    for (const char* tool : {"/usr/bin/Xvfb", "/usr/bin/xdotool", "/usr/bin/openbox"})
      ASSERT_TRUE(Executable(tool)) << tool << " is not installed (scripts/deps.sh installs it)";
    ASSERT_TRUE(Executable(DeskProgram())) << DeskProgram();
  }

  static std::string ActiveTitle(const XServer& x) { return x.Do({QStringLiteral("getactivewindow"), QStringLiteral("getwindowname")}); }
  static bool WaitActive(const XServer& x, const std::string& title) {
    return WaitFor([&] { return ActiveTitle(x).rfind(title, 0) == 0; }, 20000);
  }
  // The call field as the entry window tells the keyer programs ("dorvik.INI").
  static std::string CallField(const PreparedDir& dir) {
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("(?m)^Call=(.*)$")).match(QString::fromStdString(dir.Read("dorvik.INI")));
    return m.hasMatch() ? m.captured(1).trimmed().toStdString() : std::string();
  }
};

// Station opened from the main bar's menu and closed by Esc gives the keyboard
// back to "New QSO"; the bar activated at once after keeps it: its menu keys
// open the menu and type nothing into the call field.
TEST_F(DeskKeyboardX11, TheBarChosenAtOnceAfterADialogKeepsTheKeyboard) {
  XServer x(QStringLiteral("1600x1000x24"));
  ASSERT_FALSE(x.Display().isEmpty()) << "Xvfb did not start";
  ASSERT_TRUE(x.StartWindowManager()) << "openbox did not start";
  PreparedDir dir;
  QProcess desk;
  Launch(desk, dir, x.Display());
  ASSERT_TRUE(desk.waitForStarted(10000));
  const std::string bar = x.Window(desk.processId(), QStringLiteral("^Quorva - "));
  ASSERT_FALSE(bar.empty()) << "no main bar";
  ASSERT_FALSE(x.Window(desk.processId(), QStringLiteral("^New QSO")).empty());

  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round == 0 ? "closed by Esc" : "closed by its OK button");
    x.Keys(bar, {QStringLiteral("alt+o"), QStringLiteral("s")});
    ASSERT_TRUE(WaitActive(x, "Station configuration")) << ActiveTitle(x);
    x.Do({QStringLiteral("key"), round == 0 ? QStringLiteral("Escape") : QStringLiteral("Return")});
    ASSERT_TRUE(WaitActive(x, "New QSO")) << "the keyboard did not come back: " << ActiveTitle(x);
    // The operator goes to the bar at once and opens Config > Station again.
    x.Do({QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::fromStdString(bar)});
    x.Do({QStringLiteral("key"), QStringLiteral("alt+o")});
    x.Do({QStringLiteral("key"), QStringLiteral("s")});
    ASSERT_TRUE(WaitActive(x, "Station configuration")) << "the menu did not open: " << ActiveTitle(x);
    x.Do({QStringLiteral("key"), QStringLiteral("Escape")});
    ASSERT_TRUE(WaitActive(x, "New QSO")) << ActiveTitle(x);
    // What is typed now is all the call field holds.
    x.Do({QStringLiteral("type"), QStringLiteral("k1")});
    EXPECT_TRUE(WaitFor([&] { return CallField(dir) == "K1"; }, 10000)) << "call field: " << CallField(dir);
    x.Do({QStringLiteral("key"), QStringLiteral("alt+c")});
    ASSERT_TRUE(WaitFor([&] { return CallField(dir).empty(); }, 10000)) << CallField(dir);
  }
  EXPECT_EQ(dir.Read("default.qdk"), "") << "a contact was saved";
  desk.terminate();
  desk.waitForFinished(10000);
}

}  // namespace
