/*
 * Tests for the server main window. Each test builds the form on a fresh temporary directory and
 * collects error messages through the `showError` hook instead of dialogs. A port typed into
 * `Edit1` takes effect on the `Button1` click that starts the server, and the next click stops it.
 * `StationClient` sockets on loopback act as logging stations, and each test checks the grid, the
 * serial counter, the ini file, the log file and the sync port against what those stations sent.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTcpServer>
#include <QTest>
#include <memory>

#include "engine/codepage.h"
#include "engine/contest_names.h"
#include "engine/file_util.h"
#include "engine/ini_file.h"
#include "engine/log_file.h"
#include "engine/temp_dir.h"
#include "qt_app.h"
#include "server/ui/server_main_form.h"
#include "station_client.h"

using namespace quorva;
using quorva::test::StationClient;

namespace {


// Builds one fixed contact that differs only in id, call and sent exchange. The padded received
// fields (" 599", "014 ") and the separate points (3, bonus 5) let the grid row expectation show
// how the columns join and trim them, as "599 014" and "3  5".
TQSOData Contact(const std::string& id, const std::string& call, const std::string& sent) {
  TQSOData q;
  q.QSOId = id;
  q.QSODate = EncodeDateTime(2024, 1, 5);
  q.QSOTime = "07:09";
  q.Call = call;
  q.Band = "40m";
  q.Mode = "CW";
  q.RSTSent = "599";
  q.SentExch = sent;
  q.RSTRcvd = " 599";
  q.RcvdExch = "014 ";
  q.MultString = "DL";
  q.Points = 3;
  q.BonusPoints = 5;
  q.ModTime = EncodeDateTime(2024, 1, 5, 7, 9, 30);
  q.Note = "заметка";
  return q;
}

class ServerWindowTest : public ::testing::Test {
 protected:
  void SetUp() override { test::App(); }

  // Port 0 for synchronisation lets the system pick a free port, so tests can run side by side.
  // `flushDelayMs` sets the timer that the flush test varies.
  std::unique_ptr<TServerMainForm> Open(int flushDelayMs = 200) {
    ServerFormOptions o;
    o.workDir = dir.Path();
    o.sinhroPort = 0;
    o.flushDelayMs = flushDelayMs;
    o.showError = [this](const QString& e) { errors.push_back(e); };
    auto form = std::make_unique<TServerMainForm>(o);
    form->show();
    return form;
  }
  void Start(TServerMainForm& f) {
    // "0" likewise asks for any free main port, which is why the asserts below only require ports
    // above zero.
    f.Edit1->setText("0");
    QTest::mouseClick(f.Button1, Qt::LeftButton);
    ASSERT_TRUE(f.Running());
    ASSERT_GT(f.MainPort(), 0);
    ASSERT_GT(f.SinhroPort(), 0);
  }

  test::TempDir dir;
  std::vector<QString> errors;
};

}  // namespace

TEST_F(ServerWindowTest, ShowsContestsLogAndCounter) {
  // The contest list is written in the 1251 code page with CRLF line ends, and the log gets two
  // records before the form opens, so the form must read both at start.
  ASSERT_TRUE(WriteFileAtomically(dir.File("contests.DORVIK"),
                                  Utf8ToCp1251(std::string(kCqWwDxCw) + "\r\n" + std::string(kRusCupCw) + "\r\n" +
                                               std::string(kQvjn) + "\r\n")));
  ASSERT_TRUE(AppendLogRecord(dir.File("dorviksrv.dat"), Contact("1_1", "DL1AA", "005")));
  ASSERT_TRUE(AppendLogRecord(dir.File("dorviksrv.dat"), Contact("1_2", "DL2AA", "012")));

  auto form = Open();
  EXPECT_EQ(form->windowTitle(), "Quorva Server");
  ASSERT_EQ(form->cbContest->count(), 3);
  EXPECT_EQ(form->cbContest->itemText(1).toStdString(), kRusCupCw);
  EXPECT_EQ(form->lNum->text(), "013");  // whole text of the sent exchange under the first contest
  EXPECT_EQ(form->Edit1->text(), "1001");
  EXPECT_EQ(form->Button1->text(), "Start server");
  const QAbstractItemModel* grid = form->sgQSOList->model();
  ASSERT_EQ(grid->rowCount(), 2);
  ASSERT_EQ(grid->columnCount(), 10);
  EXPECT_EQ(grid->headerData(9, Qt::Horizontal).toString(), "Notes");
  // The current row is the last contact, row 1 of 0..1.
  EXPECT_EQ(form->sgQSOList->currentIndex().row(), 1);
  QStringList row;
  for (int c = 0; c < 10; ++c) row << grid->index(1, c).data().toString();
  EXPECT_EQ(row, (QStringList{"05-Jan-2024", "07:09", "DL2AA", "40m", "CW", "599 012", "599 014", "DL", "3  5",
                              QString::fromUtf8("заметка")}));

  form->cbContest->setCurrentIndex(1);  // four characters or fewer give no serial
  EXPECT_EQ(form->lNum->text(), "001");
  // The chosen contest is saved to the ini at once, before the form is closed.
  EXPECT_EQ(IniFile(dir.File("quorvahub.ini")).ReadString("Server", "Contest"), kRusCupCw);
  form.reset();

  // A restart shows the contest chosen before and its counter.
  form = Open();
  EXPECT_EQ(form->cbContest->currentText().toStdString(), kRusCupCw);
  EXPECT_EQ(form->lNum->text(), "001");
  EXPECT_TRUE(errors.empty());
}

TEST_F(ServerWindowTest, MissingContestListAndBadPorts) {
  auto form = Open();
  EXPECT_EQ(form->cbContest->count(), 0);
  EXPECT_EQ(form->lNum->text(), "001");
  // With no log present, opening the form creates an empty one.
  EXPECT_TRUE(FileExists(dir.File("dorviksrv.dat")));

  // Each rejected port text (non-number, above 65535, negative, empty) must report exactly one
  // error and leave the button unchanged, so four texts give four errors.
  for (const char* text : {"abc", "70000", "-1", ""}) {
    form->Edit1->setText(text);
    QTest::mouseClick(form->Button1, Qt::LeftButton);
    EXPECT_FALSE(form->Running()) << text;
    EXPECT_EQ(form->Button1->text(), "Start server");
  }
  EXPECT_EQ(errors.size(), 4u);

  // A port held by another listener makes the start fail at bind time rather than at parsing,
  // which adds a fifth error.
  QTcpServer busy;
  ASSERT_TRUE(busy.listen(QHostAddress::Any, 0));
  form->Edit1->setText(QString::number(busy.serverPort()));
  QTest::mouseClick(form->Button1, Qt::LeftButton);
  EXPECT_FALSE(form->Running());
  EXPECT_EQ(form->Button1->text(), "Start server");
  EXPECT_EQ(errors.size(), 5u);
  // The next click tries again.
  busy.close();
  QTest::mouseClick(form->Button1, Qt::LeftButton);
  EXPECT_TRUE(form->Running());
  EXPECT_EQ(form->Button1->text(), "Stop server");
}

TEST_F(ServerWindowTest, TwoStationsLogInAndAContactIsRelayed) {
  auto form = Open();
  Start(*form);

  StationClient a(form->MainPort()), b(form->MainPort());
  ASSERT_TRUE(a.WaitConnected());
  ASSERT_TRUE(b.WaitConnected());
  // Join sends L and then C, so both stations are fully logged in before the list count is
  // checked.
  ASSERT_TRUE(a.Join("ContestPC1,1"));
  ASSERT_TRUE(b.Join("ContestPC2,2"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return form->ListBox1->count() == 2; }, 5000));
  EXPECT_EQ(form->ListBox1->item(1)->text(), "ContestPC2");

  // A third station under a taken name is refused.
  StationClient c(form->MainPort());
  ASSERT_TRUE(c.WaitConnected());
  // A raw L with a name already in use, without Join's follow-up C, so the only reply expected is
  // the refusal.
  c.Send(TNetMessage::Text("L", "ContestPC1,3"));
  ASSERT_TRUE(c.WaitReceived(1));
  EXPECT_EQ(c.received[0].Cmd(), "ERR#NAME");

  // Counts are taken first because login traffic has already arrived. The waits below look only
  // for frames beyond these counts.
  std::size_t na = a.received.size(), nb = b.received.size();
  TNetMessage n = TNetMessage::Contact("N", Contact("1_45000.1", "DL1AA", "001"));
  a.Send(n);
  ASSERT_TRUE(a.WaitReceived(na + 1));
  ASSERT_TRUE(b.WaitReceived(nb + 1));
  // The sender gets its own contact back, byte for byte, just as the other station does.
  EXPECT_EQ(a.received[na].Bytes(), n.Bytes());
  EXPECT_EQ(b.received[nb].Bytes(), n.Bytes());
  EXPECT_TRUE(QTest::qWaitFor([&] { return form->sgQSOList->model()->rowCount() == 1; }, 5000));
  EXPECT_EQ(form->sgQSOList->currentIndex().row(), 0);
  // An edit changes its row in place, and the grid hears of it.
  QSignalSpy changed(form->sgQSOList->model(), &QAbstractItemModel::dataChanged);
  TNetMessage e = TNetMessage::Contact("E", Contact("1_45000.1", "DL1AB", "001"));
  a.Send(e);
  ASSERT_TRUE(b.WaitReceived(nb + 2));
  EXPECT_TRUE(QTest::qWaitFor([&] { return changed.count() == 1; }, 5000));
  EXPECT_EQ(changed.count() ? changed[0][0].toModelIndex().row() : -1, 0);
  EXPECT_EQ(form->sgQSOList->model()->index(0, 2).data().toString(), "DL1AB");
  EXPECT_EQ(form->sgQSOList->model()->rowCount(), 1);
  std::vector<QSOBytes> stored;
  ASSERT_TRUE(LoadLogRecords(dir.File("dorviksrv.dat"), stored));
  ASSERT_EQ(stored.size(), 1u);
  // Stored as relayed: the edit with the server's stamp.
  ASSERT_EQ(b.received[nb + 1].Cmd(), "E");
  // The file holds the record bytes of the E frame the server sent out, not of the frame station a
  // sent.
  EXPECT_EQ(stored[0], b.received[nb + 1].RecordBytes());
  EXPECT_EQ(DecodeQSO(stored[0].data()).Call, "DL1AB");
  EXPECT_TRUE(c.received.size() == 1u);  // a refused station gets no traffic

  // The log synchronisation port sends the log and "$$".
  StationClient sync(form->SinhroPort());
  // Waiting for two frames is enough: the log holds one record, and "$$" ends the transfer.
  ASSERT_TRUE(sync.WaitReceived(2));
  EXPECT_EQ(sync.received[0].Cmd(), "!!");
  EXPECT_EQ(sync.received[0].RecordBytes(), stored[0]);
  EXPECT_EQ(sync.received[1].Cmd(), "$$");

  // D: the station leaves and its connection is closed.
  b.Send(TNetMessage::Text("D", "ContestPC2"));
  ASSERT_TRUE(b.WaitDisconnected());
  ASSERT_TRUE(QTest::qWaitFor([&] { return form->ListBox1->count() == 1; }, 5000));

  // Stop closes every connection; start accepts again.
  QTest::mouseClick(form->Button1, Qt::LeftButton);
  EXPECT_EQ(form->Button1->text(), "Start server");
  EXPECT_TRUE(a.WaitDisconnected());
  EXPECT_TRUE(sync.WaitDisconnected());
  // Sockets close asynchronously, so the count is polled rather than read once.
  EXPECT_TRUE(QTest::qWaitFor([&] { return form->Core().MainConnectionCount() == 0; }, 5000));
  EXPECT_EQ(form->ListBox1->count(), 0);
  EXPECT_TRUE(form->Core().Stations().empty());
  EXPECT_TRUE(errors.empty());
}

// A relayed contact is in the file at once; its flush to disk follows on the
// timer, or on stop when that comes first.
TEST_F(ServerWindowTest, StoredContactsAreFlushedByTheTimerAndOnStop) {
  // A 50 ms delay flushes by timer within the wait. 600000 ms never fires during the test, so only
  // the stop can flush.
  for (int delay : {50, 600000}) {
    auto form = Open(delay);
    Start(*form);
    StationClient a(form->MainPort());
    ASSERT_TRUE(a.WaitConnected());
    ASSERT_TRUE(a.Join("ContestPC1,1"));
    std::size_t na = a.received.size();
    a.Send(TNetMessage::Contact("N", Contact("1_" + std::to_string(delay), "DL1AA", "001")));
    ASSERT_TRUE(a.WaitReceived(na + 1));
    std::vector<QSOBytes> stored;
    ASSERT_TRUE(LoadLogRecords(dir.File("dorviksrv.dat"), stored));
    // The file already matches the server's records right after the relay, before any flush.
    EXPECT_EQ(stored, form->Core().ServerRecords());
    if (delay == 50) {
      EXPECT_TRUE(QTest::qWaitFor([&] { return !form->Core().HasUnflushed(); }, 5000));
    } else {
      // 100 ms is well below the long delay, so the data must still be unflushed here.
      QTest::qWait(100);
      EXPECT_TRUE(form->Core().HasUnflushed());
      QTest::mouseClick(form->Button1, Qt::LeftButton);
      EXPECT_FALSE(form->Running());
      EXPECT_FALSE(form->Core().HasUnflushed());
    }
  }
  EXPECT_TRUE(errors.empty());
}
