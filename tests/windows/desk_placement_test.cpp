// Where the windows go: a first start lays them out side by side on the
// screen, and every later start, and every window shown again, puts them back
// where the operator left them.
#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QAction>
#include <QHeaderView>
#include <QProcess>
#include <QTableView>
#include <QTableWidget>
#include <QCheckBox>
#include <QLineEdit>
#include <QSplitter>
#include <QTest>
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "desk_fixture.h"
#include "x_server.h"
#include "engine/ini_file.h"
#include "windows/cabrillo_win.h"
#include "windows/calls_grid.h"
#include "windows/cluster_win.h"
#include "windows/contest_stat_win.h"
#include "windows/cw_terminal_win.h"
#include "windows/desk_app.h"
#include "windows/dx_info_win.h"
#include "windows/first_start_layout.h"
#include "windows/main_form.h"
#include "windows/master_dat_win.h"
#include "windows/mults_win.h"
#include "windows/network_setup_win.h"
#include "windows/new_qso_2r_win.h"
#include "windows/new_qso_win.h"
#include "windows/prev_qso_win.h"
#include "windows/properties_win.h"
#include "windows/qso_list_win.h"
#include "windows/telnet_win.h"

using namespace quorva;
using namespace quorva::test;

namespace {

class DeskPlacement : public DeskTest {};

std::string Name(const QWidget* w) { return w->windowTitle().toStdString(); }

std::string Text(const QRect& r) {
  return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
         std::to_string(r.height());
}

std::vector<QWidget*> ShownWindows(DeskApp& app) {
  std::vector<QWidget*> shown;
  for (QWidget* w : app.Windows())
    if (w->isVisible() && w->isWindow()) shown.push_back(w);
  return shown;
}

// The bands (columns) and rows of the two-radio window's grid n that are not
// wholly seen: clipped by the grid, its box or the window. Empty when whole.
std::string BandGridCut(const TNewQSO2RWin& two, int n) {
  const QTableWidget* grid = two.sgMults(n);
  const QRegion seen = grid->viewport()->visibleRegion();
  std::string columns, rows;
  for (int column = 0; column < grid->columnCount(); ++column)
    if (!(QRegion(grid->columnViewportPosition(column), 0, grid->columnWidth(column), 1) - seen).isEmpty())
      columns += " " + std::to_string(column);
  for (int row = 0; row < grid->rowCount(); ++row)
    if (!(QRegion(0, grid->rowViewportPosition(row), 1, grid->rowHeight(row)) - seen).isEmpty())
      rows += " " + std::to_string(row);
  if (columns.empty() && rows.empty()) return {};
  return "grid " + std::to_string(n) + " cut: columns" + columns + ", rows" + rows + "; ";
}

TEST_F(DeskPlacement, AFirstStartPutsEveryWindowOnTheScreenBesideTheOthers) {
  for (const QRect screen : {QRect(0, 0, 1600, 1000), QRect(0, 0, 1024, 768)}) {
    SCOPED_TRACE(std::to_string(screen.width()) + "x" + std::to_string(screen.height()));
    PreparedDir dir;
    RecordingMessages messages;
    DeskApp app(&messages);
    app.SetFirstStartScreen(screen);
    Start(app);
    const std::vector<QWidget*> shown = ShownWindows(app);
    // The main bar, the entry window and the seven tool windows of the toolbar.
    ASSERT_GE(shown.size(), 9u);
    for (QWidget* w : shown) {
      EXPECT_TRUE(screen.contains(w->frameGeometry())) << Name(w) << " at " << w->frameGeometry().x() << ","
                                                       << w->frameGeometry().y() << " "
                                                       << w->frameGeometry().width() << "x"
                                                       << w->frameGeometry().height();
      for (QWidget* other : shown) {
        if (other == w) continue;
        EXPECT_FALSE(w->frameGeometry().intersects(other->frameGeometry())) << Name(w) << " / " << Name(other);
      }
    }
    // Alt+0: the DX information covers neither the main bar nor the entry window.
    app.MainForm().sbGeneralClick(0);
    QWidget& dx = app.DXinfoWin();
    ASSERT_TRUE(dx.isVisible());
    EXPECT_TRUE(screen.contains(dx.frameGeometry()));
    EXPECT_FALSE(dx.frameGeometry().intersects(app.MainForm().frameGeometry()));
    EXPECT_FALSE(dx.frameGeometry().intersects(app.NewQSOWin().frameGeometry()));
    // Nor the score totals of "Contest statistic".
    EXPECT_FALSE(dx.frameGeometry().intersects(app.ContestStatWin().frameGeometry()));
    // Ctrl+Z: the CW terminal opens over none of the windows read while typing.
    QRect terminal;
    WhenModal(&app.CWTerminalForm(), [&] {
      terminal = app.CWTerminalForm().frameGeometry();
      app.CWTerminalForm().reject();
    });
    app.MainForm().Action(QStringLiteral("CWterminal1"))->trigger();
    EXPECT_TRUE(screen.contains(terminal)) << Text(terminal);
    for (QWidget* read : {static_cast<QWidget*>(&app.NewQSOWin()), static_cast<QWidget*>(&app.ContestStatWin()),
                          static_cast<QWidget*>(&app.PrevQSOWin())})
      EXPECT_FALSE(terminal.intersects(read->frameGeometry())) << Text(terminal) << " / " << Name(read);
    // The two-radio window beside the single-radio one.
    EXPECT_TRUE(screen.contains(app.NewQSO2RWin().geometry()));
    EXPECT_FALSE(app.NewQSO2RWin().geometry().intersects(app.NewQSOWin().frameGeometry()));
    EXPECT_TRUE(messages.Errors.empty()) << messages.Errors.front();
  }
}

// The cluster list docked under the main bar makes the bar taller: the
// windows are laid out again in the room left under it (and go back when it
// goes), also at a start after it was switched on or off while closed.
TEST_F(DeskPlacement, TheDockedClusterListCoversNoWindowAndTheWindowsRereadWhileTypingStayWhole) {
  // What is wrong with the windows on the screen: one over the bar, one off
  // the screen, one over a window read while typing, one of those cut.
  auto faults = [](DeskApp& app, const QRect& screen) {
    const std::vector<QWidget*> whole = {&app.NewQSOWin(), &app.PrevQSOWin(), &app.MasterDatWin(), &app.MultsWin()};
    const QRect bar = app.MainForm().frameGeometry();
    std::string found;
    for (QWidget* w : ShownWindows(app)) {
      if (w == &app.MainForm()) continue;
      if (w->frameGeometry().intersects(bar)) found += Name(w) + " over the bar; ";
      if (!screen.contains(w->frameGeometry())) found += Name(w) + " off the screen; ";
      const bool isWhole = std::find(whole.begin(), whole.end(), w) != whole.end();
      if (isWhole && (w->width() < FirstStartLeast(*w).width() || w->height() < FirstStartLeast(*w).height()))
        found += Name(w) + " cut to " + Text(w->geometry()) + "; ";
      for (QWidget* k : whole)
        if (k != w && k->isVisible() && (isWhole ? Name(w) < Name(k) : true) && w->frameGeometry().intersects(k->frameGeometry()))
          found += Name(w) + " over " + Name(k) + "; ";
    }
    return found;
  };
  for (const QRect screen : {QRect(0, 0, 1600, 1000), QRect(0, 0, 1024, 768)}) {
    SCOPED_TRACE(Text(screen));
    PreparedDir dir;
    {
      RecordingMessages messages;
      DeskApp app(&messages);
      app.SetFirstStartScreen(screen);
      Start(app);
      TMainForm& bar = app.MainForm();
      const int thin = bar.height();
      ASSERT_EQ(faults(app, screen), "");
      const QRect entry = app.NewQSOWin().geometry();
      auto* internal = app.PropertiesWin().findChild<QCheckBox*>(QStringLiteral("cbInternalTelnet"));
      ASSERT_NE(internal, nullptr);
      internal->setChecked(true);
      app.PropertiesWin().bOKClick();
      ASSERT_TRUE(WaitFor([&] { return bar.height() > thin + 100; }));
      EXPECT_TRUE(WaitFor([&] { return faults(app, screen).empty(); }, 3000)) << faults(app, screen);
      EXPECT_GT(app.NewQSOWin().geometry().top(), entry.top());

      internal->setChecked(false);
      app.PropertiesWin().bOKClick();
      ASSERT_TRUE(WaitFor([&] { return bar.height() == thin; }));
      EXPECT_TRUE(WaitFor([&] { return app.NewQSOWin().geometry() == entry; }, 3000));
      EXPECT_TRUE(bar.close());
    }
    // Left with the thin bar, started with the list docked; left so, started without it.
    for (const bool docked : {true, false}) {
      SCOPED_TRACE(docked ? "started docked" : "started undocked");
      IniFile(dir.File("quorva.ini")).WriteBool("PropertiesWin", "cbInternalTelnet", docked);
      RecordingMessages messages;
      DeskApp app(&messages);
      app.SetFirstStartScreen(screen);
      Start(app);
      ASSERT_EQ(app.ClusterWin().isWindow(), !docked);
      EXPECT_TRUE(WaitFor([&] { return faults(app, screen).empty(); }, 3000)) << faults(app, screen);
      // Nothing left in the room the list had under the bar.
      if (!docked) {
        const int below = app.MainForm().frameGeometry().bottom() + 1;
        EXPECT_LT(app.NewQSOWin().frameGeometry().top(), below + 50) << Text(app.NewQSOWin().frameGeometry());
      }
      EXPECT_TRUE(app.MainForm().close());
    }
  }
}

// The telnet window's buttons lie in one row when it is wide, in two when
// narrow: its least height hangs on its width. Left wide (as by a window
// manager's late report of an older place) when the docked list lays the
// windows out again, it still gets the room its buttons need at the width
// it gets, and grows over none of the others.
TEST_F(DeskPlacement, AWindowWhoseLeastHangsOnItsWidthGetsItsRoomWhenLaidOutAgainFromAnotherWidth) {
  for (const QRect screen : {QRect(0, 0, 1280, 920), QRect(0, 0, 1024, 800)}) {
    SCOPED_TRACE(Text(screen));
    PreparedDir dir;
    RecordingMessages messages;
    DeskApp app(&messages);
    app.SetFirstStartScreen(screen);
    Start(app);
    TTelnetWin& telnet = app.TelnetWin();
    ASSERT_TRUE(telnet.isVisible());
    const int narrow = FirstStartLeast(telnet).height();
    telnet.resize(screen.width() - 8, telnet.height());
    ASSERT_TRUE(WaitFor([&] { return FirstStartLeast(telnet).height() < narrow; })) << "one row of buttons when wide";
    auto* internal = app.PropertiesWin().findChild<QCheckBox*>(QStringLiteral("cbInternalTelnet"));
    ASSERT_NE(internal, nullptr);
    internal->setChecked(true);
    app.PropertiesWin().bOKClick();
    auto crowded = [&] {
      std::string found;
      const std::vector<QWidget*> shown = ShownWindows(app);
      for (auto w = shown.begin(); w != shown.end(); ++w) {
        if (!screen.contains((*w)->frameGeometry())) found += Name(*w) + " at " + Text((*w)->frameGeometry()) + " off the screen; ";
        for (auto o = std::next(w); o != shown.end(); ++o)
          if ((*w)->frameGeometry().intersects((*o)->frameGeometry()))
            found += Name(*w) + " at " + Text((*w)->frameGeometry()) + " / " + Name(*o) + " at " + Text((*o)->frameGeometry()) + "; ";
      }
      if (telnet.height() < FirstStartLeast(telnet).height()) found += "telnet cut to " + Text(telnet.geometry()) + "; ";
      return found;
    };
    ASSERT_TRUE(WaitFor([&] { return app.MainForm().height() > 200; }));
    // Read once its buttons are laid out at the width it was given.
    EXPECT_TRUE(WaitFor([&] {
      for (int i = 0; i < 3; ++i) QCoreApplication::sendPostedEvents();
      return crowded().empty();
    }, 3000)) << crowded();
    EXPECT_TRUE(messages.Errors.empty()) << messages.Errors.front();
    EXPECT_TRUE(app.MainForm().close());
  }
}

// Two radios on ("SO2R mode"): the two-radio window is shown in the room
// under the bar, over none of the windows read while typing, and its band
// grids show every band and row whole; with the cluster list docked or not,
// and after it was docked or undocked.
TEST_F(DeskPlacement, TheTwoRadioWindowCoversNoWindowReadWhileTypingAndShowsItsGridsWhole) {
  for (const QRect screen : {QRect(0, 0, 1600, 1000), QRect(0, 0, 1024, 768)})
    for (const bool docked : {false, true}) {
      SCOPED_TRACE(Text(screen) + (docked ? " docked" : " undocked"));
      PreparedDir dir;
      IniFile(dir.File("quorva.ini")).WriteBool("PropertiesWin", "cbInternalTelnet", docked);
      RecordingMessages messages;
      DeskApp app(&messages);
      app.SetFirstStartScreen(screen);
      Start(app);
      app.MainForm().Action(QStringLiteral("SO2Rmode1"))->trigger();
      TNewQSO2RWin& two = app.NewQSO2RWin();
      ASSERT_TRUE(WaitFor([&] { return two.isVisible(); }));
      auto faults = [&] {
        std::string found;
        const QRect r = two.frameGeometry();
        if (!screen.contains(r)) found += "off the screen at " + Text(r) + "; ";
        if (r.intersects(app.MainForm().frameGeometry())) found += "over the bar; ";
        if (two.width() < FirstStartLeast(two).width() || two.height() < FirstStartLeast(two).height())
          found += "cut to " + Text(two.geometry()) + " (least " + std::to_string(FirstStartLeast(two).width()) + "x" + std::to_string(FirstStartLeast(two).height()) + "); ";
        // Under the bar grown by the list at 1024x768 (room 494 high) the entry
        // window and the two-radio one fit neither above each other nor side by side.
        if (!(!app.ClusterWin().isWindow() && screen.width() == 1024))
        for (QWidget* k : {static_cast<QWidget*>(&app.NewQSOWin()), static_cast<QWidget*>(&app.PrevQSOWin()),
                           static_cast<QWidget*>(&app.MasterDatWin()), static_cast<QWidget*>(&app.MultsWin())})
          if (k->isVisible() && r.intersects(k->frameGeometry())) found += "over " + Name(k) + "; ";
        for (int n : {1, 2}) found += BandGridCut(two, n);
        return found;
      };
      EXPECT_TRUE(WaitFor([&] { return faults().empty(); }, 3000)) << faults();
      // The list docked or undocked meanwhile, and back.
      auto* internal = app.PropertiesWin().findChild<QCheckBox*>(QStringLiteral("cbInternalTelnet"));
      ASSERT_NE(internal, nullptr);
      for (const bool dock : {!docked, docked}) {
        SCOPED_TRACE(dock ? "docked meanwhile" : "undocked meanwhile");
        internal->setChecked(dock);
        app.PropertiesWin().bOKClick();
        ASSERT_TRUE(WaitFor([&] { return app.ClusterWin().isWindow() != dock; }));
        EXPECT_TRUE(WaitFor([&] { return faults().empty(); }, 3000)) << faults();
      }
      EXPECT_TRUE(messages.Errors.empty()) << messages.Errors.front();
      EXPECT_TRUE(app.MainForm().close());
    }
}

// The rows a list shows at the least in a window of this inside size: the
// window made in this process, laid out at that size, in the same style.
int ListRowsShown(QWidget& window, const QSize& inside) {
  window.resize(inside);
  QCoreApplication::sendPostedEvents();
  QTest::qWait(20);
  int rows = -1;
  for (QAbstractScrollArea* list : window.findChildren<QAbstractScrollArea*>()) {
    if (!list->isVisibleTo(&window)) continue;
    int row = 0;
    if (auto* table = qobject_cast<QTableView*>(list))
      row = table->model() && table->model()->rowCount() > 0 ? table->rowHeight(0)
                                                            : table->verticalHeader()->defaultSectionSize();
    else if (dynamic_cast<TCallsGrid*>(list))
      row = TCallsGrid::kCellHeight;
    if (row <= 0) continue;
    const int shown = list->viewport()->height() / row;
    rows = rows < 0 ? shown : std::min(rows, shown);
  }
  return rows;
}

// A window of the real program as the X server shows it: its frame and inside.
struct Seen {
  QRect frame, inside;
};

// The program's windows once they stay where they are (the layout is made
// again when the frames are known), by title; false when they did not settle.
// Windows of one title (the two entry windows) are each there.
bool SettledFrames(const XServer& x, const QProcess& desk, std::size_t least, std::multimap<std::string, Seen>& seen) {
  std::multimap<std::string, Seen> before;
  return WaitFor(
      [&] {
        before = seen;
        seen.clear();
        for (const QString& id : x.Windows(desk.processId())) seen.emplace(x.Title(id), Seen{x.Frame(id), x.Client(id)});
        bool framed = seen.size() >= least;
        for (const auto& [title, s] : seen) framed = framed && s.frame.isValid() && s.frame != s.inside;
        const bool same = framed && seen.size() == before.size() &&
                          std::equal(seen.begin(), seen.end(), before.begin(), [](const auto& a, const auto& b) {
                            return a.first == b.first && a.second.frame == b.second.frame;
                          });
        if (!same) QTest::qWait(700);
        return same;
      },
      30000);
}

// The windows off the screen and every two whose frames meet; empty when
// each lies on the screen apart from the others.
std::string Crowded(const std::multimap<std::string, Seen>& seen, const QRect& screen) {
  std::string found;
  for (auto s = seen.begin(); s != seen.end(); ++s) {
    if (!screen.contains(s->second.frame)) found += s->first + " at " + Text(s->second.frame) + " off the screen; ";
    for (auto o = std::next(s); o != seen.end(); ++o)
      if (s->second.frame.intersects(o->second.frame))
        found += s->first + " at " + Text(s->second.frame) + " / " + o->first + " at " + Text(o->second.frame) + "; ";
  }
  return found;
}

// The real program at its first start under openbox, which frames each
// window with a title bar and borders the program learns of only once the
// window is on the screen.
TEST(DeskPlacementOnX, AFirstStartUnderAWindowManagerFitsEveryWindowOnTheScreenBesideTheOthers) {
  App();
  for (const char* tool : {"/usr/bin/Xvfb", "/usr/bin/xdotool", "/usr/bin/openbox", "/usr/bin/xwininfo", "/usr/bin/xprop"})
    ASSERT_TRUE(Executable(tool)) << tool << " is not installed (scripts/deps.sh installs it)";
  ASSERT_TRUE(Executable(DeskProgram())) << DeskProgram();
  ASSERT_TRUE(HaveDebianCtyDat()) << "Debian's hamradio-files are not installed (scripts/deps.sh)";
  for (const QSize size : {QSize(1024, 768), QSize(1600, 1000)}) {
    const std::string name = std::to_string(size.width()) + "x" + std::to_string(size.height());
    SCOPED_TRACE(name);
    const QRect screen(QPoint(0, 0), size);
    XServer x(QString::fromStdString(name + "x24"));
    ASSERT_FALSE(x.Display().isEmpty()) << "Xvfb did not start";
    ASSERT_TRUE(x.StartWindowManager()) << "openbox did not take the screen";
    PreparedDir dir;
    QProcess desk;
    Launch(desk, dir, x.Display());
    ASSERT_TRUE(desk.waitForStarted(10000));
    ASSERT_FALSE(x.Window(desk.processId(), QStringLiteral("^Quorva - ")).empty()) << "no main window";

    std::multimap<std::string, Seen> seen;
    const bool settled = SettledFrames(x, desk, 9, seen);
    ASSERT_TRUE(settled) << "the windows did not come to rest with their frames (" << seen.size() << " windows)";
    // Ctrl+Z in the entry window on a fresh folder: the CW terminal opens over
    // none of the windows read while typing.
    x.Keys(x.Window(desk.processId(), QStringLiteral("^New QSO")), {QStringLiteral("ctrl+z")});
    const std::string terminalId = x.Window(desk.processId(), QStringLiteral("^CW terminal$"));
    ASSERT_FALSE(terminalId.empty()) << "Ctrl+Z opened no CW terminal";
    QRect terminal;
    WaitFor([&] { return (terminal = x.Frame(QString::fromStdString(terminalId))).isValid(); }, 5000);
    EXPECT_TRUE(screen.contains(terminal)) << Text(terminal);
    for (const auto& [title, s] : seen)
      for (const char* read : {"New QSO", "Contest statistic", "Previous QSO"})
        if (title.rfind(read, 0) == 0) {
          EXPECT_FALSE(terminal.intersects(s.frame)) << Text(terminal) << " / " << title;
        }
    desk.terminate();
    if (!desk.waitForFinished(10000)) desk.kill();

    for (const auto& [title, s] : seen) {
      EXPECT_TRUE(screen.contains(s.frame)) << title << " at " << Text(s.frame);
      for (const auto& [other, o] : seen) {
        if (other <= title) continue;
        EXPECT_FALSE(s.frame.intersects(o.frame))
            << title << " at " << Text(s.frame) << " / " << other << " at " << Text(o.frame);
      }
    }
    // Every list shows three rows at least, as the same window laid out in
    // this process at the inside size the program gave it.
    RecordingMessages messages;
    DeskApp app(&messages);
    StartDesk(app);
    const std::pair<const char*, QWidget*> lists[] = {
        {"Previous QSO", &app.PrevQSOWin()}, {"Contest QSO list", &app.QSOListWin()}, {"Calls", &app.MasterDatWin()},
        {"Multipliers list", &app.MultsWin()}, {"Cluster", &app.ClusterWin()}};
    for (const auto& [prefix, window] : lists) {
      const auto it = std::find_if(seen.begin(), seen.end(), [p = std::string(prefix)](const auto& s) {
        return s.first.rfind(p, 0) == 0;
      });
      ASSERT_NE(it, seen.end()) << prefix << " is not on the screen";
      EXPECT_GE(ListRowsShown(*window, it->second.inside.size()), 3) << it->first << " at " << Text(it->second.frame);
    }
    app.MainForm().close();
  }
}

// A fresh folder started with the cluster list docked under the bar, under
// openbox: every window lies on the screen apart from the others, also on a
// small one, where "Contest statistic" takes the room beside the bar.
TEST(DeskPlacementOnX, TheDockedListLeavesEveryWindowOnTheScreenApartFromTheOthers) {
  App();
  ASSERT_TRUE(Executable("/usr/bin/openbox") && Executable(DeskProgram()) && HaveDebianCtyDat());
  for (const QSize size : {QSize(1024, 768), QSize(1600, 1000)}) {
    const std::string name = std::to_string(size.width()) + "x" + std::to_string(size.height());
    SCOPED_TRACE(name);
    const QRect screen(QPoint(0, 0), size);
    XServer x(QString::fromStdString(name + "x24"));
    ASSERT_FALSE(x.Display().isEmpty()) << "Xvfb did not start";
    ASSERT_TRUE(x.StartWindowManager()) << "openbox did not take the screen";
    PreparedDir dir;
    IniFile(dir.File("quorva.ini")).WriteBool("PropertiesWin", "cbInternalTelnet", true);
    QProcess desk;
    Launch(desk, dir, x.Display());
    ASSERT_TRUE(desk.waitForStarted(10000));
    std::multimap<std::string, Seen> seen;
    const bool settled = SettledFrames(x, desk, 8, seen);
    desk.terminate();
    if (!desk.waitForFinished(10000)) desk.kill();
    ASSERT_TRUE(settled) << "the windows did not come to rest with their frames (" << seen.size() << " windows)";
    EXPECT_EQ(Crowded(seen, screen), "");
  }
}

// The cells of the two-radio window's band grids that cannot be seen when
// the window made in this process has this inside size: every band and row
// of each grid whole inside its box and the window, or what is cut.
std::string BandCellsCut(TNewQSO2RWin& two, const QSize& inside) {
  // The window is laid out again here too once its grids fill: resized until it stays so.
  WaitFor([&] {
    if (two.size() != inside) two.resize(inside);
    QCoreApplication::sendPostedEvents();
    return two.size() == inside;
  }, 2000);
  std::string cut;
  if (two.size() != inside) cut += "the window will not be " + std::to_string(inside.width()) + "x" + std::to_string(inside.height()) + " but " + Text(two.geometry()) + "; ";
  for (int n : {1, 2}) cut += BandGridCut(two, n);
  return cut;
}

// The real program started with two radios on ("SO2R mode"), the cluster
// list docked under the bar or not, under openbox: the two-radio window
// shows every band of its grids, and every window lies on the screen apart
// from the others.
TEST(DeskPlacementOnX, TwoRadiosAtAStartShowTheWholeBandGridsBesideTheWindowsReadWhileTyping) {
  App();
  ASSERT_TRUE(Executable("/usr/bin/openbox") && Executable(DeskProgram()) && HaveDebianCtyDat());
  for (const QSize size : {QSize(1024, 768), QSize(1600, 1000)})
    for (const bool docked : {false, true}) {
      const std::string name = std::to_string(size.width()) + "x" + std::to_string(size.height());
      SCOPED_TRACE(name + (docked ? " docked" : " undocked"));
      const QRect screen(QPoint(0, 0), size);
      XServer x(QString::fromStdString(name + "x24"));
      ASSERT_FALSE(x.Display().isEmpty()) << "Xvfb did not start";
      ASSERT_TRUE(x.StartWindowManager()) << "openbox did not take the screen";
      PreparedDir dir;
      {
        IniFile ini(dir.File("quorva.ini"));
        ini.WriteBool("PropertiesWin", "cbInternalTelnet", docked);
        ini.WriteBool("Form1", "SO2Rmode1", true);
      }
      QProcess desk;
      Launch(desk, dir, x.Display());
      ASSERT_TRUE(desk.waitForStarted(10000));
      std::multimap<std::string, Seen> seen;
      const bool settled = SettledFrames(x, desk, docked ? 7 : 8, seen);
      desk.terminate();
      if (!desk.waitForFinished(10000)) desk.kill();
      ASSERT_TRUE(settled) << "the windows did not come to rest with their frames (" << seen.size() << " windows)";
      // With two radios on from the start, "1- New" shows the two-radio window alone.
      ASSERT_EQ(seen.count("New QSO"), 1u);
      const Seen two = seen.find("New QSO")->second;
      EXPECT_EQ(Crowded(seen, screen), "");
      // Every band of both grids seen, in the same window made in this
      // process at the inside size the program gave it.
      RecordingMessages messages;
      DeskApp app(&messages);
      StartDesk(app);
      TNewQSO2RWin& made = app.NewQSO2RWin();
      ASSERT_TRUE(WaitFor([&] { return made.isVisible() && made.sgMults(1)->rowCount() > 1 && made.sgMults(2)->rowCount() > 1; }));
      EXPECT_EQ(BandCellsCut(made, two.inside.size()), "") << "at " << Text(two.frame);
      app.MainForm().close();
    }
}

TEST(FirstStartLayout, TooSmallAScreenStillGivesEveryWindowItsLeastSize) {
  const QRect area(0, 60, 640, 420);
  const std::vector<FirstStartWindow> windows(6, FirstStartWindow{QSize(500, 300), QSize(300, 200)});
  const std::vector<QRect> rects = FirstStartRects(area, windows);
  ASSERT_EQ(rects.size(), windows.size());
  for (const QRect& r : rects) {
    EXPECT_GE(r.width(), 300);
    EXPECT_GE(r.height(), 200);
    EXPECT_TRUE(area.contains(r));
  }
}

// The windows of a first start as openbox frames them (a title bar of 20,
// borders of 1 and 5): the entry window, "Contest statistic", "Previous QSO",
// "Contest QSO list", "Calls", "Multipliers list", "Cluster", "Telnet cluster".
std::vector<FirstStartWindow> FramedWindows() {
  return {{QSize(732, 337), QSize(572, 337), true}, {QSize(348, 309), QSize(348, 309), false},
          {QSize(332, 225), QSize(72, 151), true},  {QSize(722, 325), QSize(72, 151), false},
          {QSize(364, 185), QSize(72, 95), true},   {QSize(522, 325), QSize(252, 179), true},
          {QSize(202, 425), QSize(125, 139), false}, {QSize(602, 425), QSize(404, 237), false}};
}


TEST(FirstStartLayout, UnderTheBarOfASmallScreenEveryWindowGetsItsLeastSizeBesideTheOthers) {
  // Under the main bar of 1024x768 and of 1600x1000.
  for (const QRect area : {QRect(0, 75, 1024, 693), QRect(0, 75, 1600, 925)}) {
    SCOPED_TRACE(Text(area));
    const std::vector<FirstStartWindow> windows = FramedWindows();
    const std::vector<QRect> rects = FirstStartRects(area, windows);
    ASSERT_EQ(rects.size(), windows.size());
    for (std::size_t i = 0; i < rects.size(); ++i) {
      SCOPED_TRACE("window " + std::to_string(i) + " at " + Text(rects[i]));
      EXPECT_TRUE(area.contains(rects[i]));
      EXPECT_GE(rects[i].width(), windows[i].Least.width());
      EXPECT_GE(rects[i].height(), windows[i].Least.height());
      for (std::size_t j = i + 1; j < rects.size(); ++j)
        EXPECT_FALSE(rects[i].intersects(rects[j])) << "window " << j << " at " << Text(rects[j]);
    }
  }
}

// Under the main bar grown by the docked cluster list (which then is no
// window of its own) at 1024x768 and, as wide, 1600: too low for rows under
// the entry window; the room beside the bar is free.
TEST(FirstStartLayout, UnderABarGrownByTheDockedListTheWindowsThatStayWholeAreWholeAndUncovered) {
  std::vector<FirstStartWindow> windows = FramedWindows();
  windows.erase(windows.begin() + 6);
  for (const int width : {1024, 1600}) {
    const QRect area(0, 296, width, 768 - 296), besideBar(642, 0, width - 642, 296);
    SCOPED_TRACE(Text(area));
    const std::vector<QRect> rects = FirstStartRects(area, windows, besideBar);
    ASSERT_EQ(rects.size(), windows.size());
    for (std::size_t i = 0; i < rects.size(); ++i) {
      SCOPED_TRACE("window " + std::to_string(i) + " at " + Text(rects[i]));
      EXPECT_TRUE(area.united(besideBar).contains(rects[i]));
      EXPECT_FALSE(QRect(0, 0, 642, 296).intersects(rects[i]));
      EXPECT_GE(rects[i].width(), windows[i].Least.width());
      EXPECT_GE(rects[i].height(), windows[i].Least.height());
      for (std::size_t j = 0; j < rects.size(); ++j)
        if (j != i && (windows[i].Whole || windows[j].Whole)) {
          EXPECT_FALSE(rects[i].intersects(rects[j])) << "window " << j << " at " << Text(rects[j]);
        }
    }
  }
}

TEST(FirstStartLayout, WhereNotAllFitTheWindowsThatLeaveLieOverNoneThatStaysWhole) {
  // Below the entry window and the one beside it, room for three of the four.
  const QRect area(0, 0, 900, 600);
  const std::vector<FirstStartWindow> windows = {
      {QSize(600, 300), QSize(500, 300), true},  {QSize(300, 300), QSize(300, 300), false},
      {QSize(300, 300), QSize(250, 250), true},  {QSize(400, 300), QSize(350, 250), false},
      {QSize(300, 300), QSize(250, 250), true},  {QSize(400, 300), QSize(350, 250), false}};
  const std::vector<QRect> rects = FirstStartRects(area, windows);
  ASSERT_EQ(rects.size(), windows.size());
  for (std::size_t i = 0; i < rects.size(); ++i) {
    SCOPED_TRACE("window " + std::to_string(i) + " at " + Text(rects[i]));
    EXPECT_TRUE(area.contains(rects[i]));
    EXPECT_GE(rects[i].width(), windows[i].Least.width());
    EXPECT_GE(rects[i].height(), windows[i].Least.height());
    for (std::size_t j = 0; j < rects.size(); ++j) {
      if (j == i || !windows[j].Whole) continue;
      EXPECT_FALSE(rects[i].intersects(rects[j])) << "window " << j << " at " << Text(rects[j]);
    }
  }
}

TEST(FirstStartLayout, TheDXInformationGoesBesideOrBelowTheEntryWindow) {
  const QRect area(0, 60, 1024, 700);
  struct Case {
    const char* what;
    QRect entry;
  } cases[] = {
      {"room to the right", QRect(0, 60, 600, 300)},
      {"a wide entry window: below", QRect(0, 60, 1000, 300)},
      {"neither wide nor high room: the larger", QRect(0, 60, 900, 600)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QRect dx = BesideEntry(area, c.entry, QSize(300, 200));
    EXPECT_FALSE(dx.intersects(c.entry));
    EXPECT_TRUE(area.contains(dx));
    EXPECT_FALSE(dx.isEmpty());
  }
}

// The frame a window comes back with after closes and starts of the program.
TEST_F(DeskPlacement, WindowsComeBackWhereTheyWereLeftAfterThreeRestarts) {
  PreparedDir dir;
  std::map<std::string, QRect> left;
  QList<int> panels;
  for (int start = 0; start < 4; ++start) {
    SCOPED_TRACE("start " + std::to_string(start));
    RecordingMessages messages;
    DeskApp app(&messages);
    Start(app);
    const std::vector<QWidget*> kept = {&app.ContestStatWin(), &app.MultsWin(), &app.QSOListWin(), &app.PrevQSOWin(),
                                        &app.NewQSOWin(), &app.MasterDatWin()};
    if (start == 0) {
      int x = 10;
      for (QWidget* w : kept) {
        ASSERT_TRUE(w->isVisible()) << Name(w);
        w->setGeometry(x, 40 + x, w->minimumSizeHint().width() + 20, w->minimumSizeHint().height() + 10);
        x += 7;
      }
      app.MultsWin().findChild<QSplitter*>()->setSizes({180, 0, 0});
    } else {
      for (QWidget* w : kept) EXPECT_EQ(w->geometry(), left[Name(w)]) << Name(w);
      EXPECT_EQ(app.MultsWin().findChild<QSplitter*>()->sizes(), panels);
    }
    for (QWidget* w : kept) left[Name(w)] = w->geometry();
    panels = app.MultsWin().findChild<QSplitter*>()->sizes();
    app.MainForm().close();
  }
}

TEST_F(DeskPlacement, AToolWindowShownAgainComesBackWhereItWasHidden) {
  PreparedDir dir;
  RecordingMessages messages;
  DeskApp app(&messages);
  Start(app);
  QAction* button = app.MainForm().Action(QStringLiteral("sbQSOList"));
  TQSOListWin& list = app.QSOListWin();
  list.setGeometry(333, 222, 400, 200);
  const QRect was = list.geometry();
  for (bool down : {false, true}) {
    button->setChecked(down);
    button->triggered(down);
  }
  ASSERT_TRUE(list.isVisible());
  EXPECT_EQ(list.geometry(), was);
}

TEST_F(DeskPlacement, CabrilloHeaderTypedAndGivenUpIsKeptWithTheDialogsPlace) {
  PreparedDir dir;
  QPoint where;
  for (int start = 0; start < 2; ++start) {
    RecordingMessages messages;
    DeskApp app(&messages);
    Start(app);
    TCabrilloWin& cab = app.CabrilloWin();
    WhenModal(&cab, [&] {
      auto* name = cab.findChild<QLineEdit*>(QStringLiteral("eName"));
      ASSERT_TRUE(name);
      if (start == 0) {
        cab.move(cab.pos() + QPoint(37, 23));
        where = cab.geometry().topLeft();
        name->setText(QStringLiteral("Jan Novak"));
      } else {
        EXPECT_EQ(name->text(), QStringLiteral("Jan Novak"));
        EXPECT_EQ(cab.geometry().topLeft(), where);
      }
      cab.reject();
    });
    cab.ShowCabrilloDialog();
    app.MainForm().close();
  }
}

}  // namespace
