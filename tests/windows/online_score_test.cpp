// The on-line score report against a small HTTP listener on loopback: the
// request carries the document, the window goes on while it travels, and
// every way of failing reaches the operator without the password.
#include "windows/online_score.h"

#include <gtest/gtest.h>

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <memory>

#include "desk_fixture.h"
#include "engine/codepage.h"
#include "engine/contest.h"
#include "qt_app.h"
#include "desk/desk_session.h"

using namespace quorva;
using namespace quorva::test;

namespace {

// Takes requests and gives each the answer set at the time; an empty answer
// keeps the connection open without a word.
class HttpListener {
 public:
  HttpListener() {
    server_.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&server_, &QTcpServer::newConnection, [this] {
      while (QTcpSocket* socket = server_.nextPendingConnection()) {
        auto buffer = std::make_shared<QByteArray>();
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
          buffer->append(socket->readAll());
          if (!buffer->contains("\r\n\r\n")) return;
          Requests.push_back(*buffer);
          buffer->clear();
          if (Answer.isEmpty()) return;
          socket->write(Answer);
          socket->disconnectFromHost();
        });
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
      }
    });
  }
  quint16 Port() const { return server_.serverPort(); }
  std::string Url(const std::string& userInfo = "") const {
    return "http://" + userInfo + "127.0.0.1:" + std::to_string(Port()) + "/post/";
  }

  QByteArray Answer = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nOK";
  std::vector<QByteArray> Requests;

 private:
  QTcpServer server_;
};

class OnlineScoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetUtcClock(&clock_);
    auto contest = std::make_shared<TContest>();
    contest->CabrilloName = "CQ-WW-CW";
    session_.Contest.CurrentContest = contest;
    TStationCFG& s = session_.Contest.StationCFG;
    s.Call = "DL1ABC";
    s.CatOperator = "SINGLE-OP";
    s.CatMode = "CW";
    s.CatPower = "LOW";
    s.CatBand = "ALL";
    for (const char* band : {"40m", "6m", "40m"}) {
      TQSOData q;
      q.Band = band;
      session_.LogQSOs.push_back(q);
    }
    ContestStatModel& stat = session_.Contest.Scoring.Stat;
    stat.QSOStatTotal = 3;
    stat.lblMults = "2";
    stat.lblScore = "6";
    session_.Options.Properties.ScoreReportURL = listener_.Url();
    report_.OnFinished = [this](const std::string& error) { finished_.push_back(error); };
  }
  void TearDown() override { SetUtcClock(nullptr); }

  bool WaitFinished(std::size_t n, int timeoutMs = 10000) {
    return WaitFor([&] { return finished_.size() >= n; }, timeoutMs);
  }
  // The document as the board decodes it from the request line.
  static std::string Document(const QByteArray& request) {
    const QByteArray line = request.left(request.indexOf("\r\n"));
    const qsizetype from = line.indexOf("?xml=") + 5;
    const QByteArray query = line.mid(from, line.lastIndexOf(' ') - from);
    return Cp1251ToUtf8(QByteArray::fromPercentEncoding(query).toStdString());
  }

  bool ready_ = (App(), true);
  TempDir dir_;
  StartDirScope scope_{dir_.Path()};
  FixedClock clock_{EncodeDateTime(2026, 12, 12, 21, 0, 30)};
  DeskSession session_;
  RecordingMessages messages_;
  HttpListener listener_;
  OnlineScoreReport report_{session_, messages_};
  std::vector<std::string> finished_;
};

TEST_F(OnlineScoreTest, TheBoardGetsTheDocumentWhileTheWindowsGoOn) {
  report_.mntmOnlinescore1Click();
  EXPECT_TRUE(report_.Busy());  // the command returned before the answer
  ASSERT_TRUE(WaitFinished(1));
  EXPECT_EQ(finished_[0], "");
  EXPECT_TRUE(messages_.Errors.empty());
  ASSERT_EQ(listener_.Requests.size(), 1u);
  const QByteArray& request = listener_.Requests[0];
  EXPECT_TRUE(request.startsWith("GET /post/?xml=")) << request.toStdString();
  EXPECT_TRUE(request.contains("\r\nUser-Agent: Quorva\r\n")) << request.toStdString();
  EXPECT_TRUE(request.contains("\r\nContent-Type: application/x-www-form-urlencoded\r\n"));
  const std::string document = Document(request);
  EXPECT_EQ(document, BuildScoreReportXml(GatherScoreReport(session_, clock_.NowUtc())));
  EXPECT_NE(document.find("<call>DL1ABC</call>"), std::string::npos);
  EXPECT_NE(document.find("<qso band=\"total\">3</qso>"), std::string::npos);
  EXPECT_NE(document.find("<qso band=\"40\">2</qso>"), std::string::npos);
  EXPECT_NE(document.find("<timestamp>2026-12-12 21:00:30</timestamp>"), std::string::npos);
}

TEST_F(OnlineScoreTest, CharactersThatMeanSomethingInAnAddressArriveAsTyped) {
  session_.Contest.StationCFG.Call = "A&B#1 <Ж>";
  report_.mntmOnlinescore1Click();
  ASSERT_TRUE(WaitFinished(1));
  ASSERT_EQ(listener_.Requests.size(), 1u);
  EXPECT_NE(Document(listener_.Requests[0]).find("<call>A&B#1 <Ж></call>"), std::string::npos);
}

TEST_F(OnlineScoreTest, EveryFailureIsShownWithoutThePassword) {
  QTcpServer closed;
  closed.listen(QHostAddress::LocalHost, 0);
  const std::string refusedUrl = "http://user:s3cret@127.0.0.1:" + std::to_string(closed.serverPort()) + "/post/";
  closed.close();
  struct Case {
    const char* name;
    QByteArray answer;
    std::string url;
    const char* says;
  } const cases[] = {
      {"error reply", "HTTP/1.1 500 Internal Server Error\r\nContent-Length: 0\r\n\r\n", listener_.Url("user:s3cret@"),
       "500"},
      {"silent server", "", listener_.Url("user:s3cret@"), "did not answer"},
      {"refused", "", refusedUrl, "could not be sent"},
      {"no address", "", "", "No score report address"},
      {"not http", "", "ftp://example.org/post", "not an http"},
  };
  report_.TimeoutMs = 500;
  for (const Case& c : cases) {
    messages_.Errors.clear();
    finished_.clear();
    listener_.Answer = c.answer;
    session_.Options.Properties.ScoreReportURL = c.url;
    report_.mntmOnlinescore1Click();
    ASSERT_TRUE(WaitFinished(1)) << c.name;
    ASSERT_EQ(messages_.Errors.size(), 1u) << c.name;
    const std::string& error = messages_.Errors[0];
    EXPECT_NE(error.find(c.says), std::string::npos) << c.name << ": " << error;
    EXPECT_EQ(error.find("s3cret"), std::string::npos) << c.name << ": " << error;
    EXPECT_EQ(error.find("xml"), std::string::npos) << c.name << ": " << error;
    EXPECT_EQ(finished_[0], error) << c.name;
    EXPECT_FALSE(report_.Busy()) << c.name;
  }
}

TEST_F(OnlineScoreTest, OneHourlyReportAnHourAndItsFailureToldOnce) {
  report_.HourlyReport();
  report_.HourlyReport();  // a second tick in the same minute
  ASSERT_TRUE(WaitFinished(1));
  clock_.Advance(30.0 / 86400);
  report_.HourlyReport();
  EXPECT_FALSE(report_.Busy());  // nothing went out
  QTest::qWait(100);
  EXPECT_EQ(listener_.Requests.size(), 1u);
  EXPECT_EQ(finished_.size(), 1u);

  // The board goes down for two hours, then comes back, then fails again.
  listener_.Answer = "HTTP/1.1 503 Service Unavailable\r\nContent-Length: 0\r\n\r\n";
  const char* const answers[] = {nullptr, nullptr, "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n",
                                 "HTTP/1.1 503 Service Unavailable\r\nContent-Length: 0\r\n\r\n"};
  const std::size_t shown[] = {1, 1, 1, 2};
  for (std::size_t hour = 0; hour < 4; ++hour) {
    if (answers[hour]) listener_.Answer = answers[hour];
    clock_.Advance(1.0 / 24);
    report_.HourlyReport();
    ASSERT_TRUE(WaitFinished(2 + hour)) << hour;
    EXPECT_EQ(messages_.Errors.size(), shown[hour]) << hour;
  }
  EXPECT_EQ(listener_.Requests.size(), 5u);
}

}  // namespace
