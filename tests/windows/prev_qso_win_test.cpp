#include "windows/prev_qso_win.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <algorithm>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "log_windows_fixture.h"
#include "windows/edit_qso_win.h"
#include "windows/qso_list_win.h"

namespace quorva {
namespace {

using test::Caption;
using test::WhenModalOpens;

class PrevQSOWinTest : public ::testing::Test {
 protected:
  PrevQSOWinTest() {
    f.session.CurrentContest->Bands = {"40m", "20m"};
    f.session.CurrentContest->Modes = {"CW", "SSB"};
  }

  static QString Cell(TPrevQSOWin& w, int row, int col) {
    return w.Grid()->model()->index(row, col).data().toString();
  }
  static int Rows(TPrevQSOWin& w) { return w.Grid()->model()->rowCount(); }
  // The rows as "band mode time" lines, "-" for an empty time.
  static std::vector<std::string> Lines(TPrevQSOWin& w) {
    std::vector<std::string> out;
    for (int r = 0; r < Rows(w); ++r) {
      QString time = Cell(w, r, 1);
      out.push_back((Cell(w, r, 2) + " " + Cell(w, r, 3) + " " + (time.isEmpty() ? "-" : time)).toStdString());
    }
    return out;
  }
  std::vector<std::string> PrevCalls() const {
    std::vector<std::string> out;
    for (const auto& q : f.prev) out.push_back(q.Call + " " + q.QSOTime);
    return out;
  }

  test::LogWindowsFixture f;
};

TEST_F(PrevQSOWinTest, MatrixOfBandsAndModes) {
  f.Save("DL1XX", "20m", "CW");   // 12:00
  f.Save("K1ABC", "20m", "CW");   // 12:01
  f.Save("DL1XX", "20m", "SSB");  // 12:02
  f.Save("DL1XX", "20m", "CW");   // 12:03, takes the row over
  f.Save("DL1XX", "15m", "CW");   // 12:04, no row in this contest
  f.Save("dl1xx", "40m", "CW");   // 12:05, another call
  TQSOListWin list(f.ctx);
  TPrevQSOWin w(f.ctx, list);
  EXPECT_EQ(Caption(w), "Previous QSO");
  EXPECT_EQ(Lines(w), (std::vector<std::string>{"40m CW -", "40m SSB -", "20m CW -", "20m SSB -"}));

  w.ShowPrevious("DL1XX");
  EXPECT_EQ(Caption(w), "Previous QSO - DL1XX (3)");
  EXPECT_EQ(Lines(w), (std::vector<std::string>{"40m CW -", "40m SSB -", "20m CW 12:03", "20m SSB 12:02"}));
  EXPECT_EQ(PrevCalls(), (std::vector<std::string>{"DL1XX 12:00", "DL1XX 12:02", "DL1XX 12:03"}));
  EXPECT_EQ(Cell(w, 2, 0), "05-Mar-2024");
  EXPECT_EQ(Cell(w, 2, 4), "599 16");
  EXPECT_EQ(Cell(w, 2, 5), "599 05");

  w.ShowPrevious("dl1xx");
  EXPECT_EQ(Caption(w), "Previous QSO - DL1XX (1)");
  EXPECT_EQ(Lines(w)[0], "40m CW 12:05");

  w.ShowPrevious("W1AW");
  EXPECT_EQ(Caption(w), "Previous QSO - W1AW (0)");
  EXPECT_EQ(Lines(w), (std::vector<std::string>{"40m CW -", "40m SSB -", "20m CW -", "20m SSB -"}));
  EXPECT_TRUE(f.prev.empty());
  EXPECT_EQ(w.LastCall(), "W1AW");

  // Clearing keeps PrevQSOs.
  w.ShowPrevious("K1ABC");
  w.ClearList();
  EXPECT_EQ(Caption(w), "Previous QSO");
  EXPECT_EQ(Cell(w, 2, 1), "");
  EXPECT_EQ(f.prev.size(), 1u);
}

// A cleared entry lists the contacts of no call and then empties the list:
// the caption is written once, with the last text, before the window repaints.
TEST_F(PrevQSOWinTest, TheCaptionIsWrittenOnceBeforeTheRepaint) {
  f.Save("DL1XX", "20m", "CW");
  TQSOListWin list(f.ctx);
  TPrevQSOWin w(f.ctx, list);
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  w.ShowPrevious("DL1XX");
  ASSERT_EQ(Caption(w), "Previous QSO - DL1XX (1)");

  struct Watch : QObject {
    std::vector<QString> seen;  // "paint", or the caption written
    bool eventFilter(QObject* o, QEvent* e) override {
      if (e->type() == QEvent::UpdateRequest) seen.push_back("paint");
      if (e->type() == QEvent::WindowTitleChange) seen.push_back(static_cast<QWidget*>(o)->windowTitle());
      return false;
    }
  } watch;
  w.installEventFilter(&watch);
  w.ShowPrevious("");
  w.ClearList();
  EXPECT_EQ(w.windowTitle(), "Previous QSO - DL1XX (1)");
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(watch.seen, (std::vector<QString>{"Previous QSO", "paint"}));
  // A caption set and set back before it is written is not written at all.
  w.ShowPrevious("DL1XX");
  w.ClearList();
  watch.seen.clear();
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(std::count(watch.seen.begin(), watch.seen.end(), "paint"), static_cast<long>(watch.seen.size()));
  EXPECT_EQ(w.windowTitle(), "Previous QSO");
}

// Typing goes through a call after another: the matrix keeps its rows, and a
// new call paints again only the rows that show another contact, not the
// header nor the rest; a row the operator had chosen is let go.
TEST_F(PrevQSOWinTest, ANewCallPaintsOnlyTheRowsThatChange) {
  f.Save("DL1XX", "20m", "CW");
  f.Save("K1ABC", "20m", "SSB");
  TQSOListWin list(f.ctx);
  TPrevQSOWin w(f.ctx, list);
  w.resize(500, 300);
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  QTableView* grid = w.Grid();
  struct Painted : QObject {
    QRegion region;
    int header = 0;
    QWidget* headerViewport = nullptr;
    bool eventFilter(QObject* o, QEvent* e) override {
      if (e->type() == QEvent::Paint) {
        if (o == headerViewport)
          ++header;
        else
          region += static_cast<QPaintEvent*>(e)->region();
      }
      return false;
    }
  } painted;
  painted.headerViewport = grid->horizontalHeader()->viewport();
  grid->viewport()->installEventFilter(&painted);
  painted.headerViewport->installEventFilter(&painted);
  const auto show = [&](const char* call) {
    w.ShowPrevious(call);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
  };
  const auto rowRect = [&](int row) {
    return QRect(0, grid->rowViewportPosition(row), grid->viewport()->width(), grid->rowHeight(row));
  };
  show("DL1XX");
  painted.region = {};
  painted.header = 0;

  show("K1ABC");  // 20m CW empties, 20m SSB fills
  EXPECT_EQ(Lines(w), (std::vector<std::string>{"40m CW -", "40m SSB -", "20m CW -", "20m SSB 12:01"}));
  EXPECT_FALSE(painted.region.isEmpty());
  EXPECT_TRUE((QRegion(rowRect(2)) + rowRect(3)).contains(painted.region.boundingRect()))
      << painted.region.boundingRect().y() << " " << painted.region.boundingRect().height();
  EXPECT_EQ(painted.header, 0);

  grid->selectRow(3);
  painted.region = {};
  show("K1AB");  // nothing for this call
  EXPECT_EQ(Lines(w), (std::vector<std::string>{"40m CW -", "40m SSB -", "20m CW -", "20m SSB -"}));
  EXPECT_FALSE(grid->selectionModel()->hasSelection());
  EXPECT_FALSE(painted.region.intersects(rowRect(0)));

  painted.region = {};
  painted.header = 0;
  show("K1AB");  // the same again: nothing painted
  EXPECT_TRUE(painted.region.isEmpty());
  EXPECT_EQ(painted.header, 0);
}

TEST_F(PrevQSOWinTest, ASingleModeContestShowsTheEntryWindowsMode) {
  f.session.CurrentContest->SingleMode = 1;
  f.host.mode = "SSB";
  f.Save("DL1XX", "20m", "CW");
  f.Save("DL1XX", "20m", "SSB");
  TQSOListWin list(f.ctx);
  TPrevQSOWin w(f.ctx, list);
  w.ShowPrevious("DL1XX");
  EXPECT_EQ(Lines(w), (std::vector<std::string>{"40m SSB -", "20m SSB 12:01"}));
  EXPECT_EQ(Caption(w), "Previous QSO - DL1XX (1)");
}

TEST_F(PrevQSOWinTest, ContestsWithToursListEveryContact) {
  f.session.CurrentContest->TourLength = 30;
  f.Save("DL1XX", "20m", "CW");
  f.Save("DL1XX", "15m", "CW");
  f.Save("K1ABC", "20m", "CW");
  f.Save("DL1XX", "20m", "CW");
  TQSOListWin list(f.ctx);
  TPrevQSOWin w(f.ctx, list);
  ASSERT_EQ(Rows(w), 1);
  EXPECT_EQ(Cell(w, 0, 0), " ");

  w.ShowPrevious("DL1XX");
  EXPECT_EQ(Lines(w), (std::vector<std::string>{"20m CW 12:00", "15m CW 12:01", "20m CW 12:03"}));
  EXPECT_EQ(Caption(w), "Previous QSO - DL1XX (3)");
  w.ShowPrevious("W1AW");
  ASSERT_EQ(Rows(w), 1);
  EXPECT_EQ(Cell(w, 0, 0), "");

  w.ShowMatches("dl*");
  EXPECT_EQ(Caption(w), "Previous QSO - DL* (3)");
  EXPECT_EQ(f.prev.size(), 3u);
}

TEST_F(PrevQSOWinTest, TheListingFollowsEditsAndNewContactsThroughTheCallIndex) {
  f.Save("DL1XX", "20m", "CW");
  f.Save("K1ABC", "20m", "CW");
  TQSOListWin list(f.ctx);
  TPrevQSOWin w(f.ctx, list);
  w.ShowPrevious("DL1XX");
  EXPECT_EQ(f.prev.size(), 1u);

  // Double click on the filled row: the editor opens on that contact; after
  // saving, the listing is made again.
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  const QRect cell = w.Grid()->visualRect(w.Grid()->model()->index(2, 0));
  bool opened = false;
  WhenModalOpens<TEditQSOWin>([&](TEditQSOWin& e) {
    opened = true;
    auto* call = e.findChild<QLineEdit*>("eCALL");
    EXPECT_EQ(call->text(), "DL1XX");
    call->clear();
    QTest::keyClicks(call, "K1ABC");
    e.findChild<QPushButton*>("Button1")->click();
  });
  QTest::mouseClick(w.Grid()->viewport(), Qt::LeftButton, {}, cell.center());
  QTest::mouseDClick(w.Grid()->viewport(), Qt::LeftButton, {}, cell.center());
  ASSERT_TRUE(opened);
  EXPECT_EQ(f.log[0].Call, "K1ABC");
  EXPECT_EQ(Caption(w), "Previous QSO - DL1XX (0)");
  EXPECT_TRUE(f.prev.empty());
  w.ShowPrevious("K1ABC");
  EXPECT_EQ(Caption(w), "Previous QSO - K1ABC (2)");

  // A double click on a row without a contact does nothing.
  const QPoint empty = w.Grid()->visualRect(w.Grid()->model()->index(0, 0)).center();
  QTest::mouseClick(w.Grid()->viewport(), Qt::LeftButton, {}, empty);
  QTest::mouseDClick(w.Grid()->viewport(), Qt::LeftButton, {}, empty);
  EXPECT_EQ(Caption(w), "Previous QSO - K1ABC (2)");

  f.Save("K1ABC", "40m", "CW");
  w.ShowPrevious("K1ABC");
  EXPECT_EQ(Caption(w), "Previous QSO - K1ABC (3)");
  EXPECT_EQ(Cell(w, 0, 1), "12:02");
}

TEST_F(PrevQSOWinTest, KeysAndSettings) {
  f.ini.WriteInteger("PrevQSOWin", "ColWidth1", 66);
  TQSOListWin list(f.ctx);
  TPrevQSOWin w(f.ctx, list);
  EXPECT_EQ(w.Grid()->columnWidth(1), 66);
  EXPECT_GT(w.Grid()->columnWidth(5), w.Grid()->fontMetrics().horizontalAdvance("599 1234"));
  w.show();
  QTest::keyClick(w.Grid(), Qt::Key_Down, Qt::ControlModifier);
  QTest::keyClick(w.Grid(), Qt::Key_Escape);
  QTest::keyClick(w.Grid(), Qt::Key_F4, Qt::AltModifier);
  EXPECT_TRUE(w.isVisible());
  EXPECT_EQ(f.host.bandDown, 1);
  EXPECT_EQ(f.host.focusEntry, 1);
  w.Grid()->setColumnWidth(5, 120);
  w.close();
  EXPECT_EQ(f.host.prevClosed, 1);
  EXPECT_EQ(f.ini.ReadInteger("PrevQSOWin", "ColWidth5", 0), 120);

  ProgramOptions o;
  o.ColorSettings[11] = 0x00FFFFFF;
  o.ColorSettings[13] = 0x00008000;
  w.ApplyColors(o);
  const QPalette p = w.Grid()->palette();
  EXPECT_EQ(p.color(QPalette::Active, QPalette::Highlight), QColor(0, 128, 0));
  // The selection is drawn only while the window is active.
  EXPECT_EQ(p.color(QPalette::Inactive, QPalette::Highlight), QColor(255, 255, 255));
}

}  // namespace
}  // namespace quorva
