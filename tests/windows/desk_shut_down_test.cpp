// The end of quorvadesk: the main window takes every other window and the
// program with it, and a second program on the same directory is refused.
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QProcess>
#include <QTimer>
#include <functional>
#include <map>
#include <string>

#include "desk_fixture.h"
#include "engine/file_rewrites.h"
#include "x_server.h"
#include "engine/ini_file.h"
#include "windows/desk_app.h"
#include "windows/main_form.h"
#include "windows/new_qso_win.h"
#include "windows/prev_qso_win.h"
#include "windows/qso_list_win.h"

using namespace quorva;
using namespace quorva::test;

namespace {

class DeskShutDown : public DeskTest {};

TEST_F(DeskShutDown, ExitOrClosingTheMainWindowEndsTheProgramWithEveryWindow) {
  const struct {
    const char* how;
    std::function<void(TMainForm&)> close;
  } ways[] = {
      {"Files > Exit", [](TMainForm& f) { f.Action(QStringLiteral("Exit1"))->trigger(); }},
      {"the window's close box", [](TMainForm& f) { f.close(); }},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.how);
    PreparedDir dir;
    RecordingMessages messages;
    DeskApp app(&messages);
    Start(app);
    ASSERT_TRUE(app.NewQSOWin().isVisible());
    app.NewQSOWin().activateWindow();

    // The program's own event loop runs; closing must end it.
    QTimer::singleShot(0, &app.MainForm(), [&] { way.close(app.MainForm()); });
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(2); });
    watchdog.start(10000);
    EXPECT_EQ(QApplication::exec(), 0) << "the program went on running";
    watchdog.stop();

    for (QWidget* w : app.Windows()) EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString() << " stayed open";
    // The shut-down steps ran: the settings are on disk.
    EXPECT_EQ(IniFile(dir.File("quorva.ini")).ReadString("Form1", "eQSOFile"), dir.File("default.qdk"));
  }
}

// The end of the program stores every window's settings (the main window's
// close, the windows hidden with it, those destroyed after): each settings
// file is written once. What it writes is whole: a second run that changes
// nothing finds nothing to write.
TEST_F(DeskShutDown, ClosingWritesEachSettingsFileOnce) {
  PreparedDir dir;
  FileRewrites rewrites(dir.Path());
  ASSERT_TRUE(rewrites.Watching());
  std::string written[2];
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run == 0 ? "first run" : "second run");
    {
      RecordingMessages messages;
      DeskApp app(&messages);
      Start(app);
      // Windows the operator moved and opened: the close has new values to store.
      if (run == 0) {
        app.MainForm().Action("sbDXinfo")->trigger();
        app.QSOListWin().move(app.QSOListWin().pos() + QPoint(7, 5));
        app.PrevQSOWin().resize(app.PrevQSOWin().size() + QSize(9, 3));
      }
      rewrites.TakeAll();
      app.MainForm().Action("Exit1")->trigger();
      EXPECT_FALSE(app.MainForm().isVisible());
      EXPECT_TRUE(messages.Errors.empty()) << messages.Errors.front();
    }
    const std::map<std::string, int> writes = rewrites.TakeAll();
    auto count = [&](const char* name) { return writes.contains(name) ? writes.at(name) : 0; };
    EXPECT_EQ(count("quorva.ini"), run == 0 ? 1 : 0);
    EXPECT_EQ(count("default.ini"), run == 0 ? 1 : 0);
    written[run] = dir.Read("quorva.ini") + dir.Read("default.ini");
  }
  EXPECT_EQ(written[1], written[0]);
  EXPECT_EQ(IniFile(dir.File("quorva.ini")).ReadString("Form1", "eQSOFile"), dir.File("default.qdk"));
}

TEST_F(DeskShutDown, SecondProgramOnTheSameDirectoryIsRefusedAndTheFirstEndsByItsMenu) {
  for (const char* tool : {"/usr/bin/Xvfb", "/usr/bin/xdotool"})
    ASSERT_TRUE(Executable(tool)) << tool << " is not installed (scripts/deps.sh installs it)";
  ASSERT_TRUE(Executable(DeskProgram())) << DeskProgram();
  XServer x;
  ASSERT_FALSE(x.Display().isEmpty()) << "Xvfb did not start";
  PreparedDir dir;

  QProcess first;
  Launch(first, dir, x.Display());
  ASSERT_TRUE(first.waitForStarted(10000));
  const std::string mainWindow = x.Window(first.processId(), QStringLiteral("^Quorva - "));
  ASSERT_FALSE(mainWindow.empty()) << "the first program shows no main window";
  EXPECT_EQ(dir.Read("quorva.lock"), std::to_string(first.processId()) + "\n");
  const std::string log = dir.Read("default.qdk");

  QProcess second;
  Launch(second, dir, x.Display());
  ASSERT_TRUE(second.waitForStarted(10000));
  QByteArray said;
  EXPECT_TRUE(WaitFor(
      [&] {
        said += second.readAllStandardError();
        return said.contains("already running");
      },
      20000))
      << said.toStdString();
  EXPECT_TRUE(said.contains(QByteArray::number(first.processId()))) << said.toStdString();
  // It shows the message and nothing else: no main window, no log of its own.
  EXPECT_FALSE(x.Window(second.processId(), QStringLiteral("^Quorva $")).empty()) << "the second program shows no message";
  EXPECT_TRUE(x.Do({QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("--pid"),
                    QString::number(second.processId()), QStringLiteral("--name"), QStringLiteral("^Quorva - ")})
                  .empty());
  second.terminate();
  second.waitForFinished(10000);
  EXPECT_EQ(dir.Read("default.qdk"), log);
  EXPECT_EQ(first.state(), QProcess::Running);

  // Files > Exit by keyboard ends the first program, and the directory is free again.
  x.Keys(mainWindow, {QStringLiteral("alt"), QStringLiteral("Down"), QStringLiteral("Up"), QStringLiteral("Return")});
  ASSERT_TRUE(WaitFor([&] { return first.state() == QProcess::NotRunning; }, 15000))
      << "the program went on running after Exit";
  EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(first.exitCode(), 0);
  QProcess third;
  Launch(third, dir, x.Display());
  ASSERT_TRUE(third.waitForStarted(10000));
  EXPECT_FALSE(x.Window(third.processId(), QStringLiteral("^Quorva - ")).empty());
  third.terminate();
  third.waitForFinished(10000);
}

}  // namespace
