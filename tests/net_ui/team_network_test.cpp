// quorvahub and station clients together on loopback: what one station logs,
// edits and deletes reaches the others, serials come from the server, and a
// synchronisation brings a late station into step. Every wait is bounded.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAction>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressBar>
#include <QTableView>
#include <QTcpServer>
#include <QEventLoop>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "contests/rescore.h"
#include "engine/clock.h"
#include "engine/contest_names.h"
#include "engine/cq_ww_contest.h"
#include "engine/file_util.h"
#include "engine/log_edit.h"
#include "engine/log_totals.h"
#include "engine/numbers.h"
#include "engine/scoring_fixture.h"
#include "engine/temp_dir.h"
#include "net_ui/held_proxy.h"
#include "own_network.h"
#include "qt_app.h"
#include "server/ui/server_main_form.h"
#include "server_ui/raw_station.h"
#include "windows/contest_stat_win.h"
#include "windows/desk_app.h"
#include "windows/desk_fixture.h"
#include "windows/main_form.h"
#include "windows/new_qso_win.h"
#include "windows/qso_list_win.h"
#include "windows/repeat_deletion_cases.h"
#include "windows/team_client.h"
#include "windows/wait_win.h"

namespace quorva {
namespace {

constexpr int kWaitMs = 5000;

struct Messages : OperatorMessages {
  std::vector<std::string> errors;
  std::function<void()> whileShown;  // what happens while the box is up
  void Error(const std::string& text) override {
    errors.push_back(text);
    if (whileShown) whileShown();
  }
  bool Confirm(const std::string&) override { return true; }
  bool Has(const std::string& text) const { return std::find(errors.begin(), errors.end(), text) != errors.end(); }
};

// One station: its own log in its own directory, a scored contest and the client.
struct Station {
  Station(int id, quint16 port, quint16 syncPort) : client(session, messages) {
    auto contest = test::CqWwContest();
    session.Contest.CurrentContest = contest;
    LoadPrefixListFromText(session.Contest.Countries, test::CountryFixtureText());
    session.Contest.StationCFG.Call = "UA3AAA";
    session.Contest.StationCFG.Country = "UA";
    session.Contest.StationCFG.Cont = "EU";
    session.LogFileName = dir.File("station.qdk");

    TNetwork& cfg = client.Config();
    cfg.PCName = "PC" + std::to_string(id);
    cfg.StationID = id;
    cfg.ServerAddr = "127.0.0.1";
    cfg.Port = port;
    client.SyncPort = syncPort;
    client.SetNetworkMode(true);
    client.OnSentExchange = [this](const std::string& s) { serials.push_back(s); };
  }

  bool Join() {
    client.Connect1Click();
    // Logged in once the server's first serial has come back.
    return QTest::qWaitFor([&] { return client.Connected() && !serials.empty(); }, kWaitMs);
  }

  // Saved as the entry window saves: on disk first, then sent.
  TQSOData Save(const std::string& call, TDateTime mod, const std::string& sent = "16", std::string id = "") {
    TQSOData q;
    q.QSOId = !id.empty() ? std::move(id)
                          : std::to_string(client.Config().StationID) + "_" + std::to_string(session.LogQSOs.size() + 1);
    q.QSODate = EncodeDateTime(2024, 3, 5);
    q.QSOTime = "12:0" + std::to_string(session.LogQSOs.size() % 10);
    q.Call = call;
    q.Band = "20m";
    q.Mode = "CW";
    q.RSTSent = "599";
    q.SentExch = sent;
    q.RSTRcvd = "599";
    q.RcvdExch = "14";
    q.Points = 1;
    q.ModTime = mod;
    EXPECT_TRUE(AppendLogRecord(session.LogFileName, q));
    session.LogQSOs.push_back(AsStored(q));
    return q;
  }

  // Waits until every message sent to this station so far has been handled:
  // the server answers a serial request after everything it sent before.
  bool Settle() {
    const std::size_t before = serials.size();
    if (!client.NetRequestSerial()) return false;
    return QTest::qWaitFor([&] { return serials.size() > before && client.Pending() == 0; }, kWaitMs);
  }

  // Corrects the call of a contact as the edit window does, at this station's
  // clock: on disk first, marked as edited here, then sent.
  void Edit(const std::string& id, const std::string& call, TDateTime clock) {
    for (std::size_t i = 0; i < session.LogQSOs.size(); ++i) {
      if (session.LogQSOs[i].QSOId != id) continue;
      TQSOData q = session.LogQSOs[i];
      q.Call = call;
      q.ModTime = clock;
      q.EditedHere = true;
      ASSERT_TRUE(ReplaceLogRecord(session.LogQSOs, session.Contest.Scoring.LogIndex, session.LogFileName, i, q));
      ASSERT_TRUE(client.NetEditQSO(session.LogQSOs[i]));
      return;
    }
    ADD_FAILURE() << id << " is not held";
  }

  const TQSOData* Find(const std::string& id) const {
    for (const TQSOData& q : session.LogQSOs)
      if (q.QSOId == id) return &q;
    return nullptr;
  }

  TQSODataArr Disk() const {
    TQSODataArr disk;
    std::string name = session.LogFileName;
    EXPECT_TRUE(LoadLogFile(name, disk));
    return disk;
  }

  test::TempDir dir;
  DeskSession session;
  Messages messages;
  TeamClient client;
  std::vector<std::string> serials;
};

class TeamNetworkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::App();
    ServerFormOptions o;
    o.workDir = serverDir.Path();
    o.sinhroPort = 0;
    o.flushDelayMs = 20;
    o.showError = [this](const QString& e) { serverErrors.push_back(e.toStdString()); };
    server = std::make_unique<TServerMainForm>(o);
    server->Edit1->setText("0");
    server->Button1Click();
    ASSERT_TRUE(server->Running());
  }
  void TearDown() override {
    stations.clear();
    if (server->Running()) server->Button1Click();
    server.reset();
  }

  Station& Add(int id) {
    stations.push_back(std::make_unique<Station>(id, server->MainPort(), server->SinhroPort()));
    return *stations.back();
  }

  test::TempDir serverDir;
  std::unique_ptr<TServerMainForm> server;
  std::vector<std::string> serverErrors;
  std::vector<std::unique_ptr<Station>> stations;
  const TDateTime t0 = EncodeDateTime(2024, 3, 5, 12, 0, 0);
};

TEST_F(TeamNetworkTest, ContactsEditsAndDeletionsReachTheOtherStation) {
  Station& a = Add(1);
  Station& b = Add(2);
  ASSERT_TRUE(a.Join());
  ASSERT_TRUE(b.Join());
  EXPECT_EQ(a.serials.front().size(), 3u);  // "001" and so on

  const TQSOData q = a.Save("DL1AA", t0);
  ASSERT_TRUE(a.client.NetAddQSO(q));
  ASSERT_TRUE(QTest::qWaitFor([&] { return b.Find(q.QSOId) != nullptr; }, kWaitMs));
  EXPECT_EQ(b.Find(q.QSOId)->Call, "DL1AA");
  ASSERT_EQ(b.Disk().size(), 1u);  // on disk too
  EXPECT_EQ(b.Disk()[0].Call, "DL1AA");
  EXPECT_GE(b.session.Contest.Scoring.TotalPoints, 1);  // scored here
  // The sender's own copy comes back and is not logged twice.
  ASSERT_TRUE(a.Settle());
  EXPECT_EQ(a.session.LogQSOs.size(), 1u);

  // An edit with a later modification time replaces B's copy.
  TQSOData edited = q;
  edited.Call = "DL1AB";
  edited.ModTime = t0 + 0.01;
  ASSERT_TRUE(ReplaceLogRecord(a.session.LogQSOs, a.session.Contest.Scoring.LogIndex, a.session.LogFileName, 0,
                               edited));
  ASSERT_TRUE(a.client.NetEditQSO(edited));
  ASSERT_TRUE(QTest::qWaitFor([&] { return b.Find(q.QSOId)->Call == "DL1AB"; }, kWaitMs));
  EXPECT_EQ(b.Disk()[0].Call, "DL1AB");

  // A deletion marks B's copy in memory and in the file, and B's score follows.
  int totalsChanged = 0;
  b.client.OnTotalsChanged = [&] { ++totalsChanged; };
  ASSERT_TRUE(a.client.NetDeleteQSO(edited));
  ASSERT_TRUE(QTest::qWaitFor([&] { return b.Find(q.QSOId)->Points == -1; }, kWaitMs));
  EXPECT_EQ(b.Disk()[0].Points, -1);
  ASSERT_TRUE(QTest::qWaitFor([&] { return totalsChanged > 0; }, kWaitMs));
  EXPECT_EQ(b.session.Contest.Scoring.TotalPoints, 0);
  EXPECT_EQ(b.session.Contest.Scoring.TotalMults, 0);

  // Chat and spot lines reach the other station's windows.
  std::vector<std::string> chat, spots;
  b.client.OnChat = [&](const std::string& s) { chat.push_back(s); };
  b.client.OnSpot = [&](const std::string& s) { spots.push_back(s); };
  ASSERT_TRUE(a.client.NetSendChat("<PC1>:QRV 20m"));
  ASSERT_TRUE(a.client.NetSendSpot("DX de PC1: 14025.0 K1ABC"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return chat.size() == 1 && spots.size() == 1; }, kWaitMs));
  EXPECT_EQ(chat[0], "<PC1>:QRV 20m");
  EXPECT_EQ(spots[0], "DX de PC1: 14025.0 K1ABC");
  EXPECT_TRUE(a.messages.errors.empty());
  EXPECT_TRUE(b.messages.errors.empty());
}

// How many records of a log carry the identifier.
std::size_t CopiesOf(const TQSODataArr& log, const std::string& id) {
  return static_cast<std::size_t>(std::count_if(log.begin(), log.end(), [&](const TQSOData& q) { return q.QSOId == id; }));
}
std::size_t ServerCopiesOf(TServerMainForm& server, const std::string& id) {
  std::size_t n = 0;
  for (const QSOBytes& rec : server.Core().ServerRecords()) n += DecodeQSO(rec.data()).QSOId == id;
  return n;
}

// B's clock is two hours slow when it corrects A's contact; D, away meanwhile,
// holds the contact as first logged, synchronises and sends it again. Then A,
// its clock two hours fast, corrects it, and B corrects A at once. Every
// station and the server, in memory and on disk, end with the last correction.
TEST_F(TeamNetworkTest, AnEditIsKeptWhateverTheStationsClocks) {
  Station& a = Add(1);
  Station& b = Add(2);
  ASSERT_TRUE(a.Join());
  ASSERT_TRUE(b.Join());
  const TDateTime now = UtcClock().NowUtc(), hours2 = 2.0 / 24;
  const TQSOData q = a.Save("DL1AA", now);
  ASSERT_TRUE(a.client.NetAddQSO(q));
  ASSERT_TRUE(QTest::qWaitFor([&] { return b.Find(q.QSOId) != nullptr; }, kWaitMs));
  Station& d = Add(4);
  ASSERT_TRUE(AppendLogRecord(d.session.LogFileName, q));
  d.session.LogQSOs.push_back(AsStored(q));

  b.Edit(q.QSOId, "DL1AB", now - hours2);
  ASSERT_TRUE(QTest::qWaitFor([&] { return a.Find(q.QSOId)->Call == "DL1AB"; }, kWaitMs));
  // B's edit is answered: it is no longer waiting to go up.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !b.Find(q.QSOId)->EditedHere; }, kWaitMs));

  ASSERT_TRUE(d.Join());
  d.client.Sinhronize1Click();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !d.client.Synchronizing() && !d.client.Net().Merging(); }, kWaitMs));
  EXPECT_EQ(d.Find(q.QSOId)->Call, "DL1AB");
  ASSERT_TRUE(d.client.NetAddQSO(q));  // the unedited copy once more
  for (Station* s : {&a, &b, &d}) ASSERT_TRUE(s->Settle());
  auto everywhere = [&](const std::string& call) {
    for (Station* s : {&a, &b, &d}) {
      SCOPED_TRACE(s->client.Config().PCName);
      ASSERT_EQ(CopiesOf(s->session.LogQSOs, q.QSOId), 1u);
      EXPECT_EQ(s->Find(q.QSOId)->Call, call);
      const TQSODataArr disk = s->Disk();
      ASSERT_EQ(CopiesOf(disk, q.QSOId), 1u);
      for (const TQSOData& on : disk)
        if (on.QSOId == q.QSOId) {
          EXPECT_EQ(on.Call, call);
        }
    }
    ASSERT_EQ(ServerCopiesOf(*server, q.QSOId), 1u);
    EXPECT_EQ(server->Core().ServerQSOs()[0].Call, call);
    TQSODataArr file;
    std::string name = serverDir.File("dorviksrv.dat");
    ASSERT_TRUE(LoadLogFile(name, file));
    ASSERT_EQ(file.size(), 1u);
    EXPECT_EQ(file[0].Call, call);
  };
  everywhere("DL1AB");

  a.Edit(q.QSOId, "DL1AC", now + hours2);
  ASSERT_TRUE(QTest::qWaitFor([&] { return b.Find(q.QSOId)->Call == "DL1AC"; }, kWaitMs));
  b.Edit(q.QSOId, "DL1AD", now);
  ASSERT_TRUE(QTest::qWaitFor([&] { return a.Find(q.QSOId)->Call == "DL1AD" && d.Find(q.QSOId)->Call == "DL1AD"; },
                              kWaitMs));
  for (Station* s : {&a, &b, &d}) ASSERT_TRUE(s->Settle());
  everywhere("DL1AD");
  for (Station* s : {&a, &b, &d}) EXPECT_TRUE(s->messages.errors.empty());
}

// B holds a scored log as after loading it; A corrects a call. B's totals
// follow that one edit and come out as a rebuild of B's log makes them, and
// the contact that now brings the multiplier says so on disk too.
TEST_F(TeamNetworkTest, AnEditFromTheTeamMovesTheTotalsAsARebuildWould) {
  Station& a = Add(1);
  Station& b = Add(2);
  ASSERT_TRUE(a.Join());
  ASSERT_TRUE(b.Join());
  // The lists a CQ WW selection builds: countries and zones.
  ScoringState& lists = b.session.Contest.Scoring;
  for (const TCountry& country : b.session.Contest.Countries.Countries) lists.Mults1.push_back({country.Prefix, {}});
  for (int z = 1; z <= 40; ++z) lists.Mults2.push_back({(z < 10 ? "0" : "") + std::to_string(z), {}});
  for (const char* call : {"DL1AA", "DL1AB", "K1AA", "JA1AA", "DL1AC"}) b.Save(call, t0);
  for (TQSOData& q : b.session.LogQSOs) q.DXPrefix = b.session.Scoring().Country(q.Call).Prefix;
  ASSERT_TRUE(RewriteLogFile(b.session.LogFileName, b.session.LogQSOs, false));
  ASSERT_TRUE(RebuildLogTotals(b.session.Scoring(), false));
  const int32_t before = b.session.Contest.Scoring.TotalMults;
  int totalsChanged = 0;
  b.client.OnTotalsChanged = [&] { ++totalsChanged; };

  TQSOData edited = b.session.LogQSOs[0];
  edited.Call = "F1AA";
  edited.DXPrefix = "F";
  edited.ModTime = t0 + 0.01;
  ASSERT_TRUE(a.client.NetEditQSO(edited));
  ASSERT_TRUE(QTest::qWaitFor([&] { return b.session.LogQSOs[0].Call == "F1AA"; }, kWaitMs));
  ASSERT_TRUE(b.Settle());
  EXPECT_EQ(totalsChanged, 1);

  ScoringState rebuilt = b.session.Contest.Scoring;
  TQSODataArr records = b.session.LogQSOs;
  const ScoringContext c = b.session.Scoring();
  const ScoringContext r{c.CurrentContest, rebuilt, records, c.Countries, c.AltCountries, c.DomesticList,
                         c.StationCFG, c.PrevQSOs, c.LogFileName};
  ResetLogTotals(rebuilt);
  ClearMultBands(rebuilt);
  RecalcLogTotals(r);
  const ScoringState& live = b.session.Contest.Scoring;
  EXPECT_EQ(live.TotalPoints, rebuilt.TotalPoints);
  EXPECT_EQ(live.MultCounts, rebuilt.MultCounts);
  EXPECT_EQ(live.TotalMults, rebuilt.TotalMults);
  EXPECT_GT(live.TotalMults, 0);
  EXPECT_GE(live.TotalMults, before);  // the corrected call is a country of its own
  EXPECT_EQ(live.Stat.lblScore, rebuilt.Stat.lblScore);
  const TQSODataArr disk = b.Disk();
  ASSERT_EQ(disk.size(), records.size());
  for (std::size_t i = 0; i < records.size(); ++i) {
    EXPECT_EQ(b.session.LogQSOs[i].MultString, records[i].MultString) << i;
    EXPECT_EQ(disk[i].MultString, records[i].MultString) << i;
  }
  EXPECT_TRUE(b.messages.errors.empty());
}

// A team station deletes the first of two contacts with a call on a band:
// the second, its repeat until then, scores here as a rescoring scores it,
// in memory and on disk, and the totals are those "Update" gives, in a
// contest of two multipliers and of one.
TEST_F(TeamNetworkTest, TheRepeatOfAContactTheTeamDeletedScoresAsARescoringGives) {
  int id = 1;
  for (const test::RepeatDeletionCase& c : test::kRepeatDeletionCases) {
    SCOPED_TRACE(std::string(c.contest));
    if (id > 1) {
      // Every connection begins with the whole synchronisation: each contest
      // starts on a server with an empty log of its own.
      TearDown();
      std::filesystem::remove(std::filesystem::path(serverDir.Path()) / "dorviksrv.dat");
      SetUp();
    }
    Station& a = Add(id++);
    Station& b = Add(id++);
    ASSERT_TRUE(a.Join());
    ASSERT_TRUE(b.Join());
    TContest& contest = *b.session.Contest.CurrentContest;
    contest.Name = std::string(c.contest);
    contest.MultCount = c.multCount;
    TStationCFG& own = b.session.Contest.StationCFG;
    own.Call = c.own;
    own.Country = c.country;
    own.Cont = "EU";
    ScoringState& lists = b.session.Contest.Scoring;
    for (const TCountry& country : b.session.Contest.Countries.Countries) lists.Mults1.push_back({country.Prefix, {}});
    for (int z = 1; z <= 40; ++z) lists.Mults2.push_back({(z < 10 ? "0" : "") + std::to_string(z), {}});
    // A logs them and the team brings them to B, which scores its log.
    std::vector<TQSOData> sent;
    for (const char* call : {"K1ABC", "K1ABC", "JA1AA"}) {
      TQSOData q = a.Save(call, t0);
      q.RcvdExch = q.Call == "JA1AA" ? "25" : "05";
      ASSERT_TRUE(a.client.NetAddQSO(q));
      sent.push_back(q);
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return b.session.LogQSOs.size() == 3; }, kWaitMs));
    ASSERT_TRUE(b.Settle());
    const std::string backup = b.dir.File("Backup.dat");
    auto rescore = [&] {
      std::remove(backup.c_str());
      ASSERT_EQ(RescoreLog(b.session.Scoring(), backup, nullptr).Outcome, RescoreOutcome::Done);
    };
    rescore();
    ASSERT_EQ(b.session.LogQSOs[1].Points, 0);
    ASSERT_EQ(b.session.LogQSOs[1].Note, "##Dupe##");
    int totalsChanged = 0;
    b.client.OnTotalsChanged = [&] { ++totalsChanged; };

    ASSERT_EQ(b.session.LogQSOs[0].QSOId, sent[0].QSOId);
    ASSERT_TRUE(a.client.NetDeleteQSO(sent[0]));
    ASSERT_TRUE(QTest::qWaitFor([&] { return b.session.LogQSOs[0].Points == -1; }, kWaitMs));
    ASSERT_TRUE(b.Settle());
    ASSERT_TRUE(QTest::qWaitFor([&] { return totalsChanged > 0; }, kWaitMs));
    EXPECT_EQ(b.Disk(), b.session.LogQSOs);
    const TQSOData repeat = b.session.LogQSOs[1];
    EXPECT_EQ(repeat.Note, "");
    const ScoringState live = b.session.Contest.Scoring;
    EXPECT_EQ(live.Stat.lblScore, c.score);
    // "Update" leaves the deleted contact out and gives the others what they hold.
    rescore();
    ASSERT_EQ(b.session.LogQSOs.size(), 2u);
    EXPECT_EQ(b.session.LogQSOs[0], repeat);
    EXPECT_EQ(live.TotalPoints, b.session.Contest.Scoring.TotalPoints);
    EXPECT_EQ(live.TotalMults, b.session.Contest.Scoring.TotalMults);
    EXPECT_EQ(live.Stat.lblScore, b.session.Contest.Scoring.Stat.lblScore);
    EXPECT_TRUE(b.messages.errors.empty()) << b.messages.errors.front();
    stations.clear();
  }
}

TEST_F(TeamNetworkTest, AMessageBoxDuringOneRecordHoldsBackTheNext) {
  Station& a = Add(1);
  Station& b = Add(2);
  ASSERT_TRUE(a.Join());
  ASSERT_TRUE(b.Join());
  // B's log cannot be written: each contact that arrives raises a box, which
  // runs the event loop like a modal dialog does.
  b.session.LogFileName = b.dir.File("missing/station.qdk");
  int depth = 0, deepest = 0;
  bool secondSent = false;
  b.messages.whileShown = [&] {
    deepest = std::max(deepest, ++depth);
    // The next contact arrives while the box is up.
    if (!secondSent) secondSent = a.client.NetAddQSO(a.Save("DL2AA", t0));
    QEventLoop loop;
    QTimer::singleShot(100, &loop, &QEventLoop::quit);
    loop.exec();
    --depth;
  };
  ASSERT_TRUE(a.client.NetAddQSO(a.Save("DL1AA", t0)));
  ASSERT_TRUE(QTest::qWaitFor([&] { return b.messages.errors.size() >= 2 && depth == 0; }, kWaitMs));
  EXPECT_EQ(deepest, 1);
  EXPECT_TRUE(b.session.LogQSOs.empty());
}

TEST_F(TeamNetworkTest, ReconnectAfterANewSetUpLogsInAgain) {
  Station& a = Add(1);
  ASSERT_TRUE(a.Join());
  a.serials.clear();
  a.client.Reconnect();
  ASSERT_TRUE(QTest::qWaitFor([&] { return a.client.Connected() && !a.serials.empty(); }, kWaitMs));
  EXPECT_TRUE(a.messages.errors.empty());
  // Still one station of that name on the server: a contact goes round.
  Station& b = Add(2);
  ASSERT_TRUE(b.Join());
  ASSERT_TRUE(a.client.NetAddQSO(a.Save("DL1AA", t0)));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !b.session.LogQSOs.empty(); }, kWaitMs));
}

TEST_F(TeamNetworkTest, SerialsComeFromTheServer) {
  Station& a = Add(1);
  Station& b = Add(2);
  ASSERT_TRUE(a.Join());
  ASSERT_TRUE(b.Join());
  const std::string first = b.serials.back();
  // B takes the serial it shows; A is shown the next one, B keeps its own.
  const std::size_t aBefore = a.serials.size(), bBefore = b.serials.size();
  b.client.NetLockSerial(0);
  EXPECT_TRUE(b.client.SerialLocked());
  ASSERT_TRUE(QTest::qWaitFor([&] { return a.serials.size() > aBefore; }, kWaitMs));
  EXPECT_EQ(StrToIntDef(a.serials.back(), 0), StrToIntDef(first, 0) + 1);
  ASSERT_TRUE(QTest::qWaitFor([&] { return b.client.Pending() == 0; }, kWaitMs));
  EXPECT_EQ(b.serials.size(), bBefore);
  // Sending the contact frees the lock; the next request shows the new number.
  ASSERT_TRUE(b.client.NetAddQSO(b.Save("OK1AA", t0, first)));
  EXPECT_FALSE(b.client.SerialLocked());
  ASSERT_TRUE(b.Settle());
  EXPECT_EQ(b.serials.back(), a.serials.back());
}

TEST_F(TeamNetworkTest, SynchronisationBringsAStationIntoStep) {
  Station& a = Add(1);
  ASSERT_TRUE(a.Join());
  const TQSOData kept = a.Save("DL1AA", t0);
  ASSERT_TRUE(a.client.NetAddQSO(kept));
  const TQSOData gone = a.Save("DL2BB", t0);
  ASSERT_TRUE(a.client.NetAddQSO(gone));
  ASSERT_TRUE(a.client.NetDeleteQSO(gone));
  ASSERT_TRUE(a.Settle());

  // C logged a contact while it was away, and never saw A's.
  Station& c = Add(3);
  const TQSOData offline = c.Save("F5AA", t0);
  ASSERT_TRUE(c.Join());
  c.client.Sinhronize1Click();
  ASSERT_TRUE(QTest::qWaitFor([&] { return c.Find(kept.QSOId) != nullptr && !c.client.Synchronizing(); }, kWaitMs));
  EXPECT_EQ(c.Find(gone.QSOId), nullptr);  // deleted on the server, never held here
  EXPECT_EQ(c.Disk().size(), 2u);
  // C's own contact went to the server and on to A.
  ASSERT_TRUE(QTest::qWaitFor([&] { return a.Find(offline.QSOId) != nullptr; }, kWaitMs));
  ASSERT_TRUE(c.Settle());
  EXPECT_EQ(c.session.LogQSOs.size(), 2u);
  EXPECT_TRUE(c.messages.errors.empty());
}

TEST_F(TeamNetworkTest, ASecondStationWithTheSameIDIsTold) {
  Station& a = Add(1);
  ASSERT_TRUE(a.Join());
  Station& b = Add(1);
  b.client.Config().PCName = "Other";
  b.client.Connect1Click();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !b.messages.errors.empty(); }, kWaitMs));
  EXPECT_EQ(b.messages.errors[0], "The server refused the login: another station has this computer ID");
  EXPECT_TRUE(b.serials.empty());
}

// A station refused for a name in use keeps its connection and tries again
// by itself; while refused it counts as not connected (nothing it logs looks
// sent), the operator is told once, and once admitted what it logged
// meanwhile reaches the server and the team with no hand on it.
TEST_F(TeamNetworkTest, ARefusedStationRetriesAndUploadsWhatItLoggedMeanwhile) {
  Station& a = Add(1);
  ASSERT_TRUE(a.Join());
  const TQSOData first = a.Save("DL1AA", t0);
  ASSERT_TRUE(a.client.NetAddQSO(first));
  Station& c = Add(3);
  ASSERT_TRUE(c.Join());

  Station& b = Add(2);
  b.client.Config().PCName = "PC1";
  b.client.LoginRetryMs = 100;
  int loginChanges = 0;
  b.client.OnLoginChanged = [&] { ++loginChanges; };
  b.client.Connect1Click();
  ASSERT_TRUE(QTest::qWaitFor([&] { return b.client.Refused(); }, kWaitMs));
  EXPECT_TRUE(b.client.LinkUp());
  EXPECT_FALSE(b.client.Connected());
  EXPECT_EQ(loginChanges, 1);
  // Logged while refused: the entry windows see no connection and send nothing.
  const TQSOData q1 = b.Save("OK1AA", t0);
  const TQSOData q2 = b.Save("OK2AA", t0 + 0.001);
  // Refused again at every try, told once.
  QTest::qWait(600);
  EXPECT_TRUE(b.client.Refused());
  EXPECT_TRUE(b.client.LinkUp());
  EXPECT_EQ(b.messages.errors,
            std::vector<std::string>{"The server refused the login: another station has this computer name"});
  b.messages.errors.clear();

  // The name comes free: the next try gets in and the contacts go up.
  a.client.Leave();
  ASSERT_TRUE(QTest::qWaitFor([&] { return b.client.Connected(); }, kWaitMs));
  EXPECT_EQ(loginChanges, 2);
  ASSERT_TRUE(QTest::qWaitFor([&] { return c.Find(q1.QSOId) && c.Find(q2.QSOId); }, kWaitMs));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !b.client.Synchronizing(); }, kWaitMs));
  ASSERT_TRUE(b.Settle());
  ASSERT_TRUE(c.Settle());
  // Each once on the server and at every station: each connection brought the
  // server's whole log.
  std::vector<std::string> ids;
  for (const QSOBytes& rec : server->Core().ServerRecords()) ids.push_back(DecodeQSO(rec.data()).QSOId);
  EXPECT_EQ(ids, (std::vector<std::string>{first.QSOId, q1.QSOId, q2.QSOId}));
  for (Station* s : {&b, &c}) {
    EXPECT_EQ(s->session.LogQSOs.size(), 3u);
    for (const std::string& id : ids) EXPECT_EQ(CopiesOf(s->session.LogQSOs, id), 1u) << id;
  }
  EXPECT_TRUE(b.messages.errors.empty());
}

TEST_F(TeamNetworkTest, ServerAwayIsReportedWithoutBlocking) {
  Station& a = Add(1);
  a.client.Sinhronize1Click();
  EXPECT_TRUE(a.messages.Has("Please connect to server first"));
  ASSERT_TRUE(a.Join());

  server->Button1Click();  // the server stops
  ASSERT_TRUE(QTest::qWaitFor([&] { return !a.client.Connected(); }, kWaitMs));
  EXPECT_TRUE(a.messages.Has("Connection to network server closed!"));
  // A contact saved now stays on disk and its failed send is reported.
  const TQSOData q = a.Save("DL1AA", t0);
  EXPECT_FALSE(a.client.NetAddQSO(q));
  EXPECT_TRUE(a.messages.Has("Net add QSO error!"));
  EXPECT_EQ(a.Disk().size(), 1u);

  // A server that is not there: the connect gives up by itself.
  QTcpServer closed;
  ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
  a.client.Config().Port = closed.serverPort();
  closed.close();
  a.client.Connect1Click();
  ASSERT_TRUE(QTest::qWaitFor([&] { return a.messages.Has("Server is not available!"); }, kWaitMs));
  EXPECT_FALSE(a.client.Connected());
}

}  // namespace
}  // namespace quorva

namespace quorva {
namespace {

// The logging program, shown and past its first activation.
bool StartDesk(DeskApp& app) {
  app.MainForm().show();
  return test::WaitFor([&] { return !app.MainForm().FirstActivation; });
}

// The logging program in network mode with station ID id, connecting to the server.
void JoinDesk(DeskApp& app, int id, TServerMainForm& server, int loginRetryMs = 5000, int mergeSliceMs = 20) {
  TeamClient& team = app.Team();
  team.Config().ServerAddr = "127.0.0.1";
  team.Config().Port = server.MainPort();
  team.Config().StationID = id;
  team.SyncPort = server.SinhroPort();
  team.LoginRetryMs = loginRetryMs;
  team.MergeSliceMs = mergeSliceMs;
  app.MainForm().Action("Networkmode1")->trigger();
  app.MainForm().Action("Connecttoserver1")->trigger();
}

// The whole logging program as one of the stations: what the other station
// logs lands in its log grid.
TEST_F(TeamNetworkTest, TheLoggingProgramShowsTheTeamsContactsInItsGrid) {
  ASSERT_TRUE(test::HaveDebianCtyDat()) << "Debian's hamradio-files are not installed (scripts/deps.sh)";
  test::PreparedDir dir;
  test::RecordingMessages messages;
  DeskApp app(&messages);
  ASSERT_TRUE(StartDesk(app));
  JoinDesk(app, 2, *server);
  ASSERT_TRUE(QTest::qWaitFor([&] { return app.Team().Connected(); }, kWaitMs));

  Station& a = Add(1);
  ASSERT_TRUE(a.Join());
  const QAbstractItemModel* grid = app.QSOListWin().Grid()->model();
  auto rowShows = [grid](int row, const QString& text) {
    for (int c = 0; c < grid->columnCount(); ++c)
      if (grid->index(row, c).data().toString() == text) return true;
    return false;
  };
  const TQSOData q = a.Save("DL1AA", t0);
  ASSERT_TRUE(a.client.NetAddQSO(q));
  ASSERT_TRUE(QTest::qWaitFor([&] { return app.Session().LogQSOs.size() == 1; }, kWaitMs));
  ASSERT_TRUE(QTest::qWaitFor([&] { return rowShows(0, "DL1AA"); }, kWaitMs));
  EXPECT_EQ(app.Session().LogQSOs[0].Call, "DL1AA");

  // A deletion keeps the record, marked, in its row.
  ASSERT_TRUE(a.client.NetDeleteQSO(q));
  ASSERT_TRUE(QTest::qWaitFor([&] { return app.Session().LogQSOs[0].Points == -1; }, kWaitMs));
  EXPECT_EQ(grid->rowCount(), 1);
  EXPECT_TRUE(rowShows(0, "DL1AA"));
  app.MainForm().close();
  EXPECT_TRUE(messages.Errors.empty()) << messages.Errors.front();
}

// A station whose entry window still waits for the server's serial when the
// connection goes (a link found dead, the server gone) shows its own next
// serial at once rather than an empty exchange.
TEST_F(TeamNetworkTest, AStationThatLosesTheServerShowsItsOwnSerial) {
  ASSERT_TRUE(test::HaveDebianCtyDat()) << "Debian's hamradio-files are not installed (scripts/deps.sh)";
  test::PreparedDir dir;
  const int wpx = test::ContestIndexOf(kCqWpxCw);
  ASSERT_GE(wpx, 0);
  dir.Write("default.ini", "[General]\r\nContest=" + std::to_string(wpx) + "\r\n");
  test::RecordingMessages messages;
  DeskApp app(&messages);
  ASSERT_TRUE(StartDesk(app));
  ASSERT_EQ(app.Session().Contest.CurrentContest->Name, kCqWpxCw);
  JoinDesk(app, 2, *server);
  EntryModel& entry = app.NewQSOWin().Model();
  ASSERT_TRUE(QTest::qWaitFor([&] { return app.Team().Admitted() && entry.State().Sent == "001"; }, kWaitMs));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !app.Team().Synchronizing() && !app.Team().Net().Merging(); }, kWaitMs));
  entry.SetField(EntryField::Sent, "");  // asked for the next, its answer not yet here

  server->Button1Click();  // the server goes
  ASSERT_TRUE(QTest::qWaitFor([&] { return !app.Team().LinkUp(); }, kWaitMs));
  EXPECT_EQ(entry.State().Sent, "001");
  app.MainForm().close();
}

// A station that goes into network mode and connects: its sent exchange,
// and the first contact it logs and sends to the server, carry the server's
// serial where the contest takes its serial from the server, and the
// station's own CQ zone in CQ WW, whatever number the server hands out.
TEST_F(TeamNetworkTest, TheServersSerialIsSentOnlyWhereTheContestTakesItsSerialFromTheServer) {
  ASSERT_TRUE(test::HaveDebianCtyDat()) << "Debian's hamradio-files are not installed (scripts/deps.sh)";
  // The team has taken serials already: the server's next is not the station's own.
  Station& a = Add(1);
  ASSERT_TRUE(a.Join());
  for (int i = 0; i < 3; ++i) a.client.NetLockSerial(0);
  a.client.SetSerialLocked(false);  // shown the server's next from now on
  const struct {
    std::string_view contest;
    const char* call;
    const char* rcvd;
    bool fromServer;
  } cases[] = {{kCqWwDxCw, "DL5NET", "15", false}, {kCqWpxCw, "DL6NET", "7", true}};
  int id = 2;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.contest);
    ASSERT_TRUE(a.Settle());
    const std::string next = a.serials.back();
    ASSERT_GT(StrToIntDef(next, 0), 3);
    test::PreparedDir dir;
    const int index = test::ContestIndexOf(c.contest);
    ASSERT_GE(index, 0);
    dir.Write("default.ini", "[General]\r\nContest=" + std::to_string(index) +
                                 "\r\n[StationConfigWin]\r\neCall=DL1ABC\r\neCountry=DL\r\neCont=EU\r\neCQ=14\r\n"
                                 "eITU=28\r\n");
    test::RecordingMessages messages;
    DeskApp app(&messages);
    ASSERT_TRUE(StartDesk(app));
    ASSERT_EQ(app.Session().Contest.CurrentContest->Name, c.contest);
    // Counts the server's serials as they reach the windows.
    int heard = 0;
    const auto shown = app.Team().OnSentExchange;
    app.Team().OnSentExchange = [&heard, shown](const std::string& serial) {
      shown(serial);
      ++heard;
    };
    JoinDesk(app, id++, *server);
    ASSERT_TRUE(QTest::qWaitFor([&] { return app.Team().Admitted() && heard > 0; }, kWaitMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !app.Team().Synchronizing() && !app.Team().Net().Merging(); }, kWaitMs));
    const std::string sent = c.fromServer ? next : "14";
    TNewQSOWin& entry = app.NewQSOWin();
    EXPECT_EQ(entry.eSent()->text().toStdString(), sent);

    entry.eCall()->setText(QString::fromLatin1(c.call));
    entry.eRcvd()->setText(QString::fromLatin1(c.rcvd));
    ASSERT_TRUE(entry.bSaveClick());
    EXPECT_EQ(app.Session().LogQSOs.back().Call, c.call);
    EXPECT_EQ(app.Session().LogQSOs.back().SentExch, sent);
    std::optional<TQSOData> atServer;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
          for (const TQSOData q : server->Core().ServerQSOs())
            if (q.Call == c.call) atServer = q;
          return atServer.has_value();
        },
        kWaitMs));
    EXPECT_EQ(atServer->SentExch, sent);
    EXPECT_TRUE(messages.Errors.empty()) << messages.Errors.front();
    app.MainForm().close();
  }
}

// The logging program of station 2 on a prepared directory with CQ WW: the
// program restarted on the same directory finds its log and settings there.
struct DeskOnDir {
  DeskOnDir() {
    const int cqww = test::ContestIndexOf(kCqWwDxCw);
    EXPECT_GE(cqww, 0);
    dir.Write("default.ini", "[General]\r\nContest=" + std::to_string(cqww) +
                                 "\r\n[StationConfigWin]\r\neCall=UA3AAA\r\neCountry=UA\r\neCont=EU\r\n");
  }
  // Starts the program and connects it, without "Sinhronize!"; false when it
  // was not admitted.
  bool Start(TServerMainForm& server) {
    app = std::make_unique<DeskApp>(&messages);
    if (!StartDesk(*app)) return false;
    TeamClient& team = app->Team();
    team.Config().ServerAddr = "127.0.0.1";
    team.Config().Port = server.MainPort();
    team.Config().StationID = 2;
    team.SyncPort = server.SinhroPort();
    if (QAction* mode = app->MainForm().Action("Networkmode1"); !mode->isChecked()) mode->trigger();
    app->MainForm().Action("Connecttoserver1")->trigger();
    return QTest::qWaitFor([&] { return team.Admitted(); }, kWaitMs);
  }
  // The program closes as the operator closes it, while connected.
  void Close() {
    app->MainForm().close();
    app.reset();
  }
  bool Idle() {
    TeamClient& team = app->Team();
    return team.Admitted() && !team.Synchronizing() && !team.Net().Merging() && team.Pending() == 0;
  }
  // The figures the statistics window shows are those counted.
  void ExpectTotalsShown(const char* where) {
    const DeskSession& s = app->Session();
    const ContestStatModel& m = s.Contest.Scoring.Stat;
    TContestStatWin& w = app->ContestStatWin();
    EXPECT_EQ(m.lblTotalQSO, std::to_string(s.LogQSOs.size())) << where;
    EXPECT_EQ(w.lblTotalQSO->text().toStdString(), m.lblTotalQSO) << where;
    EXPECT_EQ(w.lblPoints->text().toStdString(), m.lblPoints) << where;
    EXPECT_EQ(w.lblMults->text().toStdString(), m.lblMults) << where;
    EXPECT_EQ(w.lblScore->text().toStdString(), m.lblScore) << where;
  }

  test::PreparedDir dir;
  test::RecordingMessages messages;
  std::unique_ptr<DeskApp> app;
};

// Another station's contacts, numbered from first on, sent as N.
void SendContacts(Station& s, int first, int count, TDateTime mod) {
  for (int k = first; k < first + count; ++k) {
    const TQSOData q = s.Save("DL" + std::to_string(k % 10) + "A" + std::string(1, static_cast<char>('A' + k % 26)) +
                                  std::string(1, static_cast<char>('A' + k / 26 % 26)),
                              mod, "16", std::to_string(s.client.Config().StationID) + "_r" + std::to_string(k));
    ASSERT_TRUE(s.client.NetAddQSO(q));
  }
}

// The logging program closed while connected and started again, the team
// having logged on meanwhile (between two contacts of another station, or in
// the middle of a burst): once it is connected it holds the server's whole
// log, each contact once, without "Sinhronize!".
TEST_F(TeamNetworkTest, AStationStartedAgainCatchesUpWithTheServersWholeLog) {
  ASSERT_TRUE(test::HaveDebianCtyDat()) << "Debian's hamradio-files are not installed (scripts/deps.sh)";
  struct Case {
    const char* name;
    int before, burst;  // sent before the close, sent while it closes
  };
  const Case cases[] = {{"between two contacts", 5, 0}, {"during a burst", 0, 3000}};
  int next = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    stations.clear();
    Station& b = Add(1);
    ASSERT_TRUE(b.Join());
    DeskOnDir desk;
    ASSERT_TRUE(desk.Start(*server));
    ASSERT_TRUE(QTest::qWaitFor([&] { return desk.Idle(); }, kWaitMs));
    const std::size_t held = desk.app->Session().LogQSOs.size();
    SendContacts(b, next, c.before, t0);
    next += c.before;
    ASSERT_TRUE(QTest::qWaitFor([&] { return desk.app->Session().LogQSOs.size() == held + c.before; }, kWaitMs));
    if (c.burst > 0) {
      SendContacts(b, next, c.burst, t0);
      next += c.burst;
      ASSERT_TRUE(QTest::qWaitFor([&] { return desk.app->Session().LogQSOs.size() > held; }, kWaitMs));
    }
    desk.Close();
    SendContacts(b, next, 10, t0);  // logged while the program is closed
    next += 10;
    ASSERT_TRUE(b.Settle());
    const std::size_t onServer = static_cast<std::size_t>(next);
    ASSERT_TRUE(QTest::qWaitFor([&] { return server->Core().ServerRecords().size() == onServer; }, kWaitMs));

    ASSERT_TRUE(desk.Start(*server));
    ASSERT_TRUE(QTest::qWaitFor([&] { return desk.app->Session().LogQSOs.size() >= onServer && desk.Idle(); }, 30000))
        << desk.app->Session().LogQSOs.size() << " of " << onServer;
    const TQSODataArr& log = desk.app->Session().LogQSOs;
    EXPECT_EQ(log.size(), onServer);
    for (const QSOBytes& rec : server->Core().ServerRecords()) {
      const std::string id = DecodeQSO(rec.data()).QSOId;
      ASSERT_EQ(CopiesOf(log, id), 1u) << id;
    }
    TQSODataArr disk;
    std::string name = desk.app->Session().LogFileName;
    ASSERT_TRUE(LoadLogFile(name, disk));
    EXPECT_EQ(disk.size(), onServer);
    desk.ExpectTotalsShown(c.name);
    EXPECT_TRUE(desk.messages.Errors.empty()) << desk.messages.Errors.front();
    desk.Close();
  }
}

// Every road of the team that moves the totals redraws them: one relayed
// contact, a burst and an edit each leave "Contest statistic" showing what
// is counted.
TEST_F(TeamNetworkTest, TheStatisticsWindowShowsTheTotalsOfTheTeamsContacts) {
  ASSERT_TRUE(test::HaveDebianCtyDat()) << "Debian's hamradio-files are not installed (scripts/deps.sh)";
  Station& b = Add(1);
  ASSERT_TRUE(b.Join());
  DeskOnDir desk;
  ASSERT_TRUE(desk.Start(*server));
  ASSERT_TRUE(QTest::qWaitFor([&] { return desk.Idle(); }, kWaitMs));
  TContestStatWin& w = desk.app->ContestStatWin();
  auto shown = [&](std::size_t n) {
    return QTest::qWaitFor(
        [&] { return desk.app->Session().LogQSOs.size() == n && desk.Idle() && w.lblTotalQSO->text() == QString::number(n); },
        30000);
  };

  SendContacts(b, 0, 1, t0);
  EXPECT_TRUE(shown(1)) << w.lblTotalQSO->text().toStdString();
  desk.ExpectTotalsShown("one relayed contact");

  SendContacts(b, 1, 2000, t0);
  EXPECT_TRUE(shown(2001)) << w.lblTotalQSO->text().toStdString();
  desk.ExpectTotalsShown("a burst");

  b.Edit("1_r0", "JA1AA", t0 + 0.01);  // another country and zone
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        const TQSOData* q = nullptr;
        for (const TQSOData& h : desk.app->Session().LogQSOs)
          if (h.QSOId == "1_r0") q = &h;
        return q && q->Call == "JA1AA" && desk.Idle();
      },
      kWaitMs));
  desk.ExpectTotalsShown("an edit");
  EXPECT_TRUE(desk.messages.Errors.empty()) << desk.messages.Errors.front();
  desk.Close();
}

// A burst of the team's contacts: every one reaches memory and the file, in
// order, and the station tells that it is behind while it is, and when it has
// caught up.
TEST_F(TeamNetworkTest, ABurstOfTheTeamIsTakenInWholeAndToldWhileBehind) {
  Station& a = Add(1);
  Station& b = Add(2);
  ASSERT_TRUE(a.Join());
  ASSERT_TRUE(b.Join());
  a.client.BacklogShown = 1;
  std::vector<std::size_t> told;
  a.client.OnBacklog = [&](std::size_t waiting) { told.push_back(waiting); };
  constexpr int kBurst = 1500;
  for (int k = 0; k < kBurst; ++k) {
    TQSOData q = b.Save("DL" + std::to_string(k % 10) + "A" + std::string(1, static_cast<char>('A' + k % 26)), t0);
    q.QSOId = "2_b" + std::to_string(k);
    ASSERT_TRUE(b.client.NetAddQSO(q));
  }
  ASSERT_TRUE(QTest::qWaitFor([&] { return a.session.LogQSOs.size() == kBurst && a.client.Pending() == 0; }, 30000));
  ASSERT_TRUE(a.Settle());
  const TQSODataArr disk = a.Disk();
  ASSERT_EQ(disk.size(), std::size_t{kBurst});
  for (int k = 0; k < kBurst; ++k) {
    ASSERT_EQ(disk[k].QSOId, "2_b" + std::to_string(k));
    ASSERT_EQ(a.session.LogQSOs[k].QSOId, disk[k].QSOId);
  }
  // Scored and counted as they came: the totals are those of a rebuild.
  const int64_t points = a.session.Contest.Scoring.TotalPoints;
  ASSERT_TRUE(RebuildLogTotals(a.session.Scoring(), false));
  EXPECT_EQ(a.session.Contest.Scoring.TotalPoints, points);
  if (!told.empty()) {
    EXPECT_EQ(told.back(), 0u);
  }
  EXPECT_TRUE(a.messages.errors.empty());
}

// The program closes while contacts of the team wait to be taken in: they
// reach the log before it goes, not a later synchronisation.
TEST_F(TeamNetworkTest, ClosingTakesInWhatTheTeamSentBeforeItGoes) {
  Station& a = Add(1);
  Station& b = Add(2);
  ASSERT_TRUE(a.Join());
  ASSERT_TRUE(b.Join());
  constexpr int kBurst = 1000;
  for (int k = 0; k < kBurst; ++k) {
    TQSOData q = b.Save("K" + std::to_string(k % 10) + "AB", t0);
    q.QSOId = "2_c" + std::to_string(k);
    ASSERT_TRUE(b.client.NetAddQSO(q));
  }
  ASSERT_TRUE(QTest::qWaitFor([&] { return a.client.Pending() > 0; }, kWaitMs));
  a.client.Leave();
  EXPECT_EQ(a.client.Pending(), 0u);
  EXPECT_GT(a.session.LogQSOs.size(), 0u);
  EXPECT_EQ(a.Disk().size(), a.session.LogQSOs.size());
  EXPECT_TRUE(a.messages.errors.empty());
}

}  // namespace
}  // namespace quorva

namespace quorva {
namespace {

// The logging program's network indicator tells a refused login plainly and
// comes back to "connected" by itself once the login is admitted.
TEST_F(TeamNetworkTest, TheNetworkIndicatorShowsARefusedLoginUntilItIsAdmitted) {
  ASSERT_TRUE(test::HaveDebianCtyDat()) << "Debian's hamradio-files are not installed (scripts/deps.sh)";
  Station& a = Add(2);
  ASSERT_TRUE(a.Join());
  test::PreparedDir dir;
  test::RecordingMessages messages;
  DeskApp app(&messages);
  ASSERT_TRUE(StartDesk(app));
  JoinDesk(app, 2, *server, 100);
  TeamClient& team = app.Team();
  auto* indicator = app.NewQSOWin().findChild<QLabel*>(QStringLiteral("shNetwork"));
  ASSERT_NE(indicator, nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return team.Refused(); }, kWaitMs));
  EXPECT_EQ(indicator->text(), "REFUSED");
  EXPECT_TRUE(indicator->toolTip().contains("computer ID"));
  EXPECT_TRUE(app.MainForm().Action("Connecttoserver1")->isChecked());  // the connection stays
  EXPECT_EQ(messages.Errors, std::vector<std::string>{"The server refused the login: another station has this computer ID"});

  a.client.Leave();
  ASSERT_TRUE(QTest::qWaitFor([&] { return team.Connected(); }, kWaitMs));
  EXPECT_EQ(indicator->text(), "NET");
  ASSERT_TRUE(QTest::qWaitFor([&] { return !team.Synchronizing(); }, kWaitMs));
  EXPECT_EQ(messages.Errors.size(), 1u);
  app.MainForm().close();
}

// "Sinhronize!" in the logging program: the wait window stands with its text
// and a title that fits for the whole merge, while the event loop keeps
// going and the window's bar moves on; what is taken over is in the file, in
// the log and in the grid at the end.
TEST_F(TeamNetworkTest, TheWaitWindowStandsWhileTheMergeLetsTheWindowsRun) {
  ASSERT_TRUE(test::HaveDebianCtyDat()) << "Debian's hamradio-files are not installed (scripts/deps.sh)";
  constexpr std::size_t kContacts = 3000;
  Station& a = Add(1);
  ASSERT_TRUE(a.Join());
  TQSOData q;
  q.QSODate = EncodeDateTime(2024, 3, 5);
  q.QSOTime = "12:00";
  q.Band = "20m";
  q.Mode = "CW";
  q.RSTSent = q.RSTRcvd = "599";
  q.RcvdExch = "14";
  q.Points = 1;
  q.ModTime = t0;
  for (std::size_t i = 0; i < kContacts; ++i) {
    q.QSOId = "1_" + std::to_string(i);
    q.Call = "DL" + std::to_string(i % 10) + "A" + static_cast<char>('A' + i % 26) + static_cast<char>('A' + i / 26 % 26);
    ASSERT_TRUE(a.client.NetAddQSO(q));
  }
  ASSERT_TRUE(QTest::qWaitFor([&] { return server->Core().ServerRecords().size() == kContacts; }, kWaitMs * 4));

  test::PreparedDir dir;
  test::RecordingMessages messages;
  DeskApp app(&messages);
  ASSERT_TRUE(StartDesk(app));
  JoinDesk(app, 2, *server, 5000, 2);
  TeamClient& team = app.Team();
  ASSERT_TRUE(QTest::qWaitFor([&] { return team.Connected(); }, kWaitMs));

  TWaitWin& wait = app.WaitWin();
  int ticksWhileMerging = 0, shownWrong = 0;
  std::vector<int> bar, ticksAtSlice;
  // Each slice ends with its progress; a timer of the window must come round
  // before the next slice.
  auto showProgress = team.OnSyncProgress;
  team.OnSyncProgress = [&](std::size_t done, std::size_t total) {
    if (team.Net().Merging()) ticksAtSlice.push_back(ticksWhileMerging);
    showProgress(done, total);
  };
  QTimer tick;
  QObject::connect(&tick, &QTimer::timeout, [&] {
    if (!team.Net().Merging()) return;
    ++ticksWhileMerging;
    if (!wait.isVisible() || wait.Label1->text() != "Sinhronizing with server") ++shownWrong;
    if (wait.Progress->isVisible()) bar.push_back(wait.Progress->value());
  });
  tick.setTimerType(Qt::PreciseTimer);
  tick.start(1);
  app.MainForm().Action("Sinhronize1")->trigger();
  ASSERT_TRUE(QTest::qWaitFor([&] { return app.Session().LogQSOs.size() == kContacts && !team.Synchronizing(); },
                              kWaitMs * 4))
      << app.Session().LogQSOs.size() << " contacts, merging " << team.Net().Merging() << " sync "
      << team.Synchronizing() << " errors " << messages.Errors.size() << (messages.Errors.empty() ? "" : messages.Errors[0]);
  tick.stop();
  EXPECT_GT(ticksWhileMerging, 2);
  EXPECT_EQ(shownWrong, 0);
  ASSERT_FALSE(bar.empty());
  // The merge starts with its first slice in the turn that shows 0.
  ASSERT_GT(ticksAtSlice.size(), 3u);
  for (std::size_t i = 2; i < ticksAtSlice.size(); ++i)
    EXPECT_GT(ticksAtSlice[i], ticksAtSlice[i - 1]) << "slice " << i << " of " << ticksAtSlice.size();
  EXPECT_TRUE(std::is_sorted(bar.begin(), bar.end()));
  EXPECT_LT(bar.front(), wait.Progress->maximum());
  EXPECT_FALSE(wait.isVisible());
  // The title is not cut: the window is far wider than its text.
  EXPECT_GT(wait.width(), wait.fontMetrics().horizontalAdvance(wait.windowTitle()) * 2);

  TQSODataArr disk;
  std::string name = app.Session().LogFileName;
  ASSERT_TRUE(LoadLogFile(name, disk));
  EXPECT_EQ(disk.size(), kContacts);
  EXPECT_EQ(app.QSOListWin().Grid()->model()->rowCount(), static_cast<int>(kContacts));
  EXPECT_EQ(disk.back().Call, app.Session().LogQSOs.back().Call);
  app.MainForm().close();
  EXPECT_TRUE(messages.Errors.empty()) << messages.Errors.front();
}

}  // namespace
}  // namespace quorva

namespace quorva {
namespace {

// The server's log file written as a station's contacts, before the server loads it.
void WriteServerLog(const std::string& file, int station, int count, TDateTime mod) {
  std::string bytes;
  QSOBytes rec;
  for (int n = 0; n < count; ++n) {
    TQSOData q;
    q.QSOId = std::to_string(station) + "_" + std::to_string(n + 1);
    q.QSODate = EncodeDateTime(2024, 3, 5);
    q.QSOTime = "11:00";
    q.Call = "OK" + std::to_string(n % 10) + "A" + static_cast<char>('A' + n % 26) + static_cast<char>('A' + n / 26 % 26);
    q.Band = "20m";
    q.Mode = "CW";
    q.Points = 1;
    q.ModTime = mod;
    EncodeQSO(q, rec.data());
    bytes.append(reinterpret_cast<const char*>(rec.data()), rec.size());
  }
  ASSERT_TRUE(WriteFileAtomically(file, bytes));
}

class TeamSyncTest : public TeamNetworkTest {
 protected:
  // The server starts again on its directory, with these bounds.
  void RestartServer(const ServerLimits& limits = {}, const std::string& workDir = {}) {
    stations.clear();
    if (server->Running()) server->Button1Click();
    server.reset();
    ServerFormOptions o;
    o.workDir = workDir.empty() ? serverDir.Path() : workDir;
    o.sinhroPort = 0;
    o.flushDelayMs = 20;
    o.limits = limits;
    o.showError = [this](const QString& e) { serverErrors.push_back(e.toStdString()); };
    server = std::make_unique<TServerMainForm>(o);
    server->Edit1->setText("0");
    server->Button1Click();
    ASSERT_TRUE(server->Running());
  }
  bool SyncDone(Station& s, int ms = kWaitMs) {
    return QTest::qWaitFor([&] { return !s.client.Synchronizing() && !s.client.Net().Merging(); }, ms);
  }
};

// A contact logged while "Sinhronize!" runs: the server took its copy of the
// log for the synchronisation before it read the contact's N. The merge then
// finds the contact here and not in the server's copy and sends it again;
// the server and the other station still hold it once.
TEST_F(TeamSyncTest, AContactLoggedDuringASynchronisationIsStoredOnce) {
  test::HeldProxy proxy(server->SinhroPort());
  Station& a = Add(1);
  Station& b = Add(2);
  ASSERT_TRUE(a.Join());
  ASSERT_TRUE(b.Join());
  const TQSOData before = b.Save("DL1AA", t0);
  ASSERT_TRUE(b.client.NetAddQSO(before));
  ASSERT_TRUE(QTest::qWaitFor([&] { return a.Find(before.QSOId) != nullptr; }, kWaitMs));

  a.client.SyncPort = proxy.Port();
  proxy.Hold(true);
  a.client.Sinhronize1Click();
  // The server has sent its log (and its end); it waits in the proxy.
  ASSERT_TRUE(QTest::qWaitFor([&] { return proxy.HeldBytes() >= 2 * kNetMessageSize; }, kWaitMs));
  const TQSOData during = a.Save("DL2BB", t0 + 0.001);
  ASSERT_TRUE(a.client.NetAddQSO(during));
  ASSERT_TRUE(QTest::qWaitFor([&] { return b.Find(during.QSOId) != nullptr; }, kWaitMs));
  proxy.Hold(false);
  ASSERT_TRUE(SyncDone(a));
  ASSERT_TRUE(a.Settle());
  ASSERT_TRUE(b.Settle());

  EXPECT_EQ(ServerCopiesOf(*server, during.QSOId), 1u);
  EXPECT_EQ(server->Core().ServerRecords().size(), 2u);
  EXPECT_EQ(CopiesOf(b.session.LogQSOs, during.QSOId), 1u);
  EXPECT_EQ(CopiesOf(b.Disk(), during.QSOId), 1u);
  EXPECT_EQ(CopiesOf(a.session.LogQSOs, during.QSOId), 1u);
  EXPECT_EQ(a.session.LogQSOs.size(), 2u);
  EXPECT_TRUE(a.messages.errors.empty());
  EXPECT_TRUE(b.messages.errors.empty());

  // An edit of it made meanwhile and sent again as N is one: stored in place, and heard.
  TQSOData edited = during;
  edited.Call = "DL2BC";
  edited.ModTime = t0 + 0.01;
  edited.EditedHere = true;
  ASSERT_TRUE(a.client.NetAddQSO(edited));
  ASSERT_TRUE(QTest::qWaitFor([&] { return b.Find(during.QSOId)->Call == "DL2BC"; }, kWaitMs));
  ASSERT_TRUE(b.Settle());
  EXPECT_EQ(ServerCopiesOf(*server, during.QSOId), 1u);
  EXPECT_EQ(CopiesOf(b.session.LogQSOs, during.QSOId), 1u);
}

// A merge that replaced counted contacts counts the totals again, and the
// multiplier texts that changed go back into the log file as it is, record
// by record between turns of the event loop: no rewrite of the whole log
// (a pause of its own) and no new file. A contact the team relays and one
// the operator saves while it runs are each in the log once, on disk as in
// memory.
TEST_F(TeamSyncTest, AMergesRecountWritesTheChangedMultipliersBackIntoTheSameFile) {
  // Five bands, eight countries: each contact brings a country of its band.
  const char* calls[][2] = {{"DL1AA", "14"}, {"K1AA", "05"}, {"JA1AA", "25"}, {"F1AA", "14"},
                            {"SP1AA", "15"}, {"VK1AA", "30"}, {"PY1AA", "11"}, {"G1AA", "14"}};
  const char* bands[] = {"80m", "40m", "20m", "15m", "10m"};
  TQSODataArr serverLog;
  for (const char* band : bands)
    for (const auto& [call, zone] : calls) {
      TQSOData q;
      q.QSOId = "3_" + std::to_string(serverLog.size() + 1);
      q.QSODate = EncodeDateTime(2024, 3, 5);
      q.QSOTime = "11:00";
      q.Call = call;
      q.Band = band;
      q.Mode = "CW";
      q.RSTSent = q.RSTRcvd = "599";
      q.RcvdExch = zone;
      q.Points = 1;
      q.ModTime = t0 + 0.01;  // later than the station's copies
      serverLog.push_back(q);
    }
  ASSERT_TRUE(RewriteLogFile(serverDir.File("dorviksrv.dat"), serverLog, false));
  RestartServer();

  Station& a = Add(1);
  Station& b = Add(2);
  ASSERT_TRUE(a.Join());
  ASSERT_TRUE(SyncDone(a));
  // B holds every contact in an older version, counted, with its multipliers.
  ScoringState& lists = b.session.Contest.Scoring;
  for (const TCountry& country : b.session.Contest.Countries.Countries) lists.Mults1.push_back({country.Prefix, {}});
  for (int z = 1; z <= 40; ++z) lists.Mults2.push_back({(z < 10 ? "0" : "") + std::to_string(z), {}});
  for (TQSOData q : serverLog) {
    q.ModTime = t0;
    q.DXPrefix = b.session.Scoring().Country(q.Call).Prefix;
    b.session.LogQSOs.push_back(q);
  }
  ASSERT_TRUE(RewriteLogFile(b.session.LogFileName, b.session.LogQSOs, false));
  ASSERT_TRUE(RebuildLogTotals(b.session.Scoring(), false));
  std::size_t counted = 0;
  for (const TQSOData& q : b.Disk()) counted += !q.MultString.empty();
  ASSERT_GT(counted, 16u);  // more than a few records to write back
  struct stat before {};
  ASSERT_EQ(::stat(b.session.LogFileName.c_str(), &before), 0);

  // The server's newer versions carry no multiplier texts: the count after
  // the merge gives them back. Meanwhile A logs one and B's operator one.
  TQSOData relayed, saved;
  b.client.OnSyncWaiting = [&](bool on) {
    if (!on || !saved.QSOId.empty()) return;
    relayed = a.Save("ON4AA", t0 + 0.02);
    EXPECT_TRUE(a.client.NetAddQSO(relayed));
    saved = b.Save("HB9AA", t0 + 0.02);
  };
  ASSERT_TRUE(b.Join());
  ASSERT_TRUE(SyncDone(b));
  ASSERT_TRUE(b.Settle());
  ASSERT_FALSE(saved.QSOId.empty());

  struct stat after {};
  ASSERT_EQ(::stat(b.session.LogFileName.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  const TQSODataArr disk = b.Disk();
  ASSERT_EQ(disk.size(), b.session.LogQSOs.size());
  EXPECT_EQ(disk.size(), serverLog.size() + 2);
  std::size_t written = 0;
  for (std::size_t i = 0; i < disk.size(); ++i) {
    EXPECT_EQ(disk[i].MultString, b.session.LogQSOs[i].MultString) << i;
    EXPECT_EQ(disk[i].ModTime, b.session.LogQSOs[i].ModTime) << i;
    written += !disk[i].MultString.empty();
  }
  EXPECT_GE(written, counted);
  for (const TQSOData* q : {&relayed, &saved}) {
    EXPECT_EQ(CopiesOf(disk, q->QSOId), 1u) << q->Call;
    EXPECT_EQ(CopiesOf(b.session.LogQSOs, q->QSOId), 1u) << q->Call;
  }
  EXPECT_TRUE(b.messages.errors.empty()) << b.messages.errors.front();
}

// A synchronisation whose link dies without a word (nothing comes, nothing
// closes) does not hang: a new "Sinhronize!" starts afresh at once, and one
// left alone ends with a message after its time of silence; a later one, also
// after connecting again, brings the server's log as usual.
TEST_F(TeamSyncTest, ASynchronisationCutByTheNetworkEndsWithAMessageAndStartsAfresh) {
  // The server keeps the cut synchronisations open until it notices them.
  ServerLimits limits;
  limits.sinhroPerAddress = 8;
  RestartServer(limits);
  test::HeldProxy proxy(server->SinhroPort());
  Station& a = Add(1);
  Station& b = Add(2);
  ASSERT_TRUE(a.Join());
  ASSERT_TRUE(b.Join());
  a.client.SyncPort = proxy.Port();
  a.client.SyncSilenceMs = 60000;
  const TQSOData first = b.Save("DL1AA", t0);
  ASSERT_TRUE(b.client.NetAddQSO(first));
  ASSERT_TRUE(QTest::qWaitFor([&] { return a.Find(first.QSOId) != nullptr; }, kWaitMs));
  a.session.LogQSOs.clear();  // as after another log was opened
  ASSERT_TRUE(RewriteLogFile(a.session.LogFileName, a.session.LogQSOs, false));

  auto cutNextSync = [&] {
    const std::size_t links = proxy.Links();
    proxy.Hold(true);
    a.client.Sinhronize1Click();
    const bool cut = QTest::qWaitFor([&] { return proxy.Links() > links && proxy.HeldBytes() > 0; }, kWaitMs);
    proxy.CutAll();
    proxy.Hold(false);
    return cut;
  };
  ASSERT_TRUE(cutNextSync());
  QTest::qWait(300);
  EXPECT_TRUE(a.client.Synchronizing());
  a.client.Sinhronize1Click();  // afresh, on a link that works
  ASSERT_TRUE(SyncDone(a));
  EXPECT_NE(a.Find(first.QSOId), nullptr);
  EXPECT_TRUE(a.messages.errors.empty());

  a.client.SyncSilenceMs = 500;
  a.session.LogQSOs.clear();
  ASSERT_TRUE(RewriteLogFile(a.session.LogFileName, a.session.LogQSOs, false));
  ASSERT_TRUE(cutNextSync());
  ASSERT_TRUE(QTest::qWaitFor([&] { return !a.messages.errors.empty(); }, kWaitMs));
  EXPECT_EQ(a.messages.errors, std::vector<std::string>{"Synchronisation failed: nothing came from the server for 1 s"});
  EXPECT_FALSE(a.client.Synchronizing());
  EXPECT_TRUE(a.session.LogQSOs.empty());

  // "Connect to server" off and on again, then "Sinhronize!".
  a.messages.errors.clear();
  a.client.Connect1Click();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !a.client.LinkUp(); }, kWaitMs));
  a.serials.clear();
  ASSERT_TRUE(a.Join());
  a.client.Sinhronize1Click();
  ASSERT_TRUE(SyncDone(a));
  EXPECT_NE(a.Find(first.QSOId), nullptr);
  EXPECT_EQ(a.messages.errors, std::vector<std::string>{"Connection to network server closed!"});
}

// A synchronisation neither merges into nor reads back a log file another
// program changed: the file is checked when it starts and again when the
// server's log has come; the log in memory and the file stay as they are and
// the operator is told. Written back, the log synchronises as usual.
TEST_F(TeamSyncTest, ALogFileChangedBehindTheStationsBackIsNotMergedInto) {
  test::HeldProxy proxy(server->SinhroPort());
  Station& a = Add(1);
  Station& b = Add(2);
  ASSERT_TRUE(a.Join());
  ASSERT_TRUE(b.Join());
  const TQSOData fromB = b.Save("DL1AA", t0);
  ASSERT_TRUE(b.client.NetAddQSO(fromB));
  ASSERT_TRUE(QTest::qWaitFor([&] { return a.Find(fromB.QSOId) != nullptr; }, kWaitMs));
  ASSERT_TRUE(a.Settle());
  // A's log holds one contact of its own, not the one the server has.
  a.session.LogQSOs.clear();
  ASSERT_TRUE(RewriteLogFile(a.session.LogFileName, a.session.LogQSOs, false));
  a.Save("SP1AA", t0);
  const std::string name = a.session.LogFileName;
  const std::string other = [] {
    TQSOData q;
    q.Call = "OTHER";
    return std::string(reinterpret_cast<const char*>(EncodeQSO(q).data()), kQSORecordSize);
  }();
  struct Damage {
    const char* what;
    std::function<void()> apply;
  };
  const Damage damages[] = {
      {"replaced", [&] { ASSERT_TRUE(WriteFileAtomically(name, other)); }},
      {"cut short", [&] { ASSERT_EQ(::truncate(name.c_str(), 0), 0); }},
      {"grown",
       [&] {
         std::string bytes;
         ASSERT_TRUE(ReadWholeFile(name, bytes));
         bytes += other;
         const int fd = ::open(name.c_str(), O_WRONLY);
         ASSERT_TRUE(WriteAllAt(fd, bytes.data(), bytes.size(), 0));
         ::close(fd);
       }},
      {"overwritten in place",
       [&] {
         const int fd = ::open(name.c_str(), O_WRONLY | O_TRUNC);
         ASSERT_TRUE(WriteAllAt(fd, other.data(), other.size(), 0));
         ::close(fd);
       }},
  };
  auto expectLeftAlone = [&](const std::string& fileBefore) {
    ASSERT_TRUE(QTest::qWaitFor([&] { return !a.messages.errors.empty(); }, kWaitMs));
    EXPECT_NE(a.messages.errors[0].find("The logs were not synchronised"), std::string::npos) << a.messages.errors[0];
    EXPECT_TRUE(SyncDone(a));
    ASSERT_EQ(a.session.LogQSOs.size(), 1u);
    EXPECT_EQ(a.session.LogQSOs[0].Call, "SP1AA");
    std::string fileAfter;
    EXPECT_TRUE(ReadWholeFile(name, fileAfter));
    EXPECT_EQ(fileAfter, fileBefore);
  };
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.what);
    // Changed before the synchronisation starts.
    d.apply();
    std::string fileBefore;
    ASSERT_TRUE(ReadWholeFile(name, fileBefore));
    a.messages.errors.clear();
    a.client.Sinhronize1Click();
    expectLeftAlone(fileBefore);
    ASSERT_TRUE(WriteLogBack(name, a.session.LogQSOs));

    // Changed while the server's log comes.
    a.client.SyncPort = proxy.Port();
    proxy.Hold(true);
    a.messages.errors.clear();
    a.client.Sinhronize1Click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return proxy.HeldBytes() > 0; }, kWaitMs));
    d.apply();
    ASSERT_TRUE(ReadWholeFile(name, fileBefore));
    proxy.Hold(false);
    expectLeftAlone(fileBefore);
    a.client.SyncPort = server->SinhroPort();
    ASSERT_TRUE(WriteLogBack(name, a.session.LogQSOs));
  }

  a.messages.errors.clear();
  a.client.Sinhronize1Click();
  ASSERT_TRUE(SyncDone(a));
  ASSERT_TRUE(QTest::qWaitFor([&] { return a.Find(fromB.QSOId) != nullptr; }, kWaitMs));
  EXPECT_TRUE(a.messages.errors.empty());
  EXPECT_EQ(a.Disk().size(), 2u);
}

// The server runs as many synchronisations as it can take; the next station
// is told that it is busy (once) and its synchronisation is tried again by
// itself until it gets in.
TEST_F(TeamSyncTest, ABusyServerIsToldAndTheSynchronisationIsTriedAgain) {
  WriteServerLog(serverDir.File("dorviksrv.dat"), 3, 3000, t0);
  ServerLimits limits;
  limits.sinhroTotal = 1;
  RestartServer(limits);
  Station& a = Add(1);
  ASSERT_TRUE(a.Join());
  ASSERT_TRUE(SyncDone(a, 4 * kWaitMs));  // the connection's own synchronisation
  ASSERT_EQ(a.session.LogQSOs.size(), 3000u);
  // A synchronisation from the station's address that takes its log slowly holds the one place.
  test::RawStation slow;
  ASSERT_TRUE(slow.Connect(server->SinhroPort(), "127.0.0.1", 4096));
  ASSERT_TRUE(QTest::qWaitFor([&] { return server->Core().SinhroConnectionCount() == 1; }, kWaitMs));

  a.client.SyncBusyRetryMs = 200;
  a.client.Sinhronize1Click();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !a.messages.errors.empty(); }, kWaitMs));
  EXPECT_EQ(a.messages.errors,
            std::vector<std::string>{"The server is busy with other synchronisations: it is tried again every 1 s"});
  QTest::qWait(700);  // tried again a few times meanwhile, told once
  EXPECT_TRUE(a.client.Synchronizing());
  EXPECT_EQ(a.messages.errors.size(), 1u);

  slow.Close();
  ASSERT_TRUE(SyncDone(a, 4 * kWaitMs));
  EXPECT_EQ(a.session.LogQSOs.size(), 3000u);
  EXPECT_EQ(a.messages.errors.size(), 1u);
}

// A station refused at first and admitted to a server with an empty log
// uploads what it logged meanwhile; the other stations receive it.
TEST_F(TeamSyncTest, UploadsReachTheTeamWhenTheServersLogIsEmpty) {
  Station& squatter = Add(9);
  squatter.client.Config().PCName = "PC1";
  ASSERT_TRUE(squatter.Join());
  Station& c = Add(3);
  ASSERT_TRUE(c.Join());
  Station& b = Add(2);
  b.client.Config().PCName = "PC1";
  b.client.LoginRetryMs = 100;
  b.client.Connect1Click();
  ASSERT_TRUE(QTest::qWaitFor([&] { return b.client.Refused(); }, kWaitMs));
  const TQSOData q1 = b.Save("OK1AA", t0);
  const TQSOData q2 = b.Save("OK2AA", t0 + 0.001);
  squatter.client.Leave();
  ASSERT_TRUE(QTest::qWaitFor([&] { return b.client.Connected(); }, kWaitMs));
  ASSERT_TRUE(SyncDone(b));
  ASSERT_TRUE(QTest::qWaitFor([&] { return c.Find(q1.QSOId) && c.Find(q2.QSOId); }, kWaitMs));
  ASSERT_TRUE(c.Settle());
  EXPECT_EQ(c.session.LogQSOs.size(), 2u);
  EXPECT_EQ(server->Core().ServerRecords().size(), 2u);
}

// As the race above, on a link of 40 Mbit/s (traffic shaping on the loopback
// of a network of the test's own): the station logs a contact while the
// server's log of 20,000 contacts is still on its way.
TEST_F(TeamSyncTest, AtFortyMegabitsAContactLoggedDuringASynchronisationIsStoredOnce) {
  if (!test::InOwnNetwork()) {
    const test::OwnNetworkRun run = test::RunInOwnNetwork(
        "TeamSyncTest.AtFortyMegabitsAContactLoggedDuringASynchronisationIsStoredOnce", "in a network of its own",
        120000);
    // Without user namespaces (a container that forbids them) there is no
    // network to shape; a network that tc cannot shape fails below.
    if (!run.ran) GTEST_SKIP() << "no network namespace for this test: " << run.output;
    std::printf("%s", run.output.c_str());
    EXPECT_TRUE(run.ok);
    return;
  }
  ASSERT_TRUE(test::SetLoopbackUp(true));
  // A 40 Mbit/s link carries frames of 1,500 bytes, not the loopback's 64 KiB.
  ASSERT_EQ(QProcess::execute("ip", {"link", "set", "dev", "lo", "mtu", "1500"}), 0);
  std::printf("in a network of its own\n");
  std::fflush(stdout);
  // netem where the kernel has it, else a token bucket of the same rate
  // (tc comes with iproute2, which scripts/deps.sh installs).
  if (QProcess::execute("tc", {"qdisc", "add", "dev", "lo", "root", "netem", "rate", "40mbit"}) != 0) {
    ASSERT_EQ(QProcess::execute("tc", {"qdisc", "add", "dev", "lo", "root", "tbf", "rate", "40mbit", "burst", "32kb",
                                       "latency", "400ms"}),
              0);
  }
  std::printf("shaped to 40 Mbit/s\n");
  std::fflush(stdout);

  WriteServerLog(serverDir.File("dorviksrv.dat"), 3, 20000, t0);
  RestartServer();
  Station& a = Add(1);
  Station& b = Add(2);
  ASSERT_TRUE(a.Join());
  ASSERT_TRUE(b.Join());
  // Each connection's own synchronisation of the 20,000 ends first: the
  // contact is logged during the one "Sinhronize!" starts.
  ASSERT_TRUE(SyncDone(a, 60000));
  ASSERT_TRUE(SyncDone(b, 60000));
  ASSERT_TRUE(a.Settle());
  ASSERT_TRUE(b.Settle());
  QElapsedTimer t;
  t.start();
  a.client.Sinhronize1Click();
  ASSERT_TRUE(QTest::qWaitFor([&] { return server->Core().SinhroConnectionCount() == 1; }, kWaitMs));
  const TQSOData during = a.Save("DL2BB", t0 + 0.001);
  ASSERT_TRUE(a.client.NetAddQSO(during));
  ASSERT_TRUE(QTest::qWaitFor([&] { return b.Find(during.QSOId) != nullptr; }, kWaitMs));
  EXPECT_TRUE(a.client.Synchronizing());  // the log was still on its way
  ASSERT_TRUE(SyncDone(a, 60000));
  std::printf("synchronisation of 20,000 contacts at 40 Mbit/s took %lld ms\n", static_cast<long long>(t.elapsed()));
  ASSERT_TRUE(a.Settle());
  ASSERT_TRUE(b.Settle());
  EXPECT_EQ(ServerCopiesOf(*server, during.QSOId), 1u);
  EXPECT_EQ(CopiesOf(b.session.LogQSOs, during.QSOId), 1u);
  EXPECT_EQ(CopiesOf(a.session.LogQSOs, during.QSOId), 1u);
  EXPECT_EQ(a.session.LogQSOs.size(), 20001u);
  EXPECT_EQ(a.messages.errors, std::vector<std::string>{});
}

}  // namespace
}  // namespace quorva

namespace quorva {
namespace {

// The hub stops and starts again on the same ports with the log it holds.
void StartServerAgain(std::unique_ptr<TServerMainForm>& server, const std::string& dir, quint16 port,
                      quint16 syncPort, std::vector<std::string>& errors) {
  server.reset();
  ServerFormOptions o;
  o.workDir = dir;
  o.showError = [&errors](const QString& e) { errors.push_back(e.toStdString()); };
  o.sinhroPort = syncPort;
  o.flushDelayMs = 20;
  server = std::make_unique<TServerMainForm>(o);
  server->Edit1->setText(QString::number(port));
  server->Button1Click();
}

// A hub that stops and comes back: each station is told once, makes the
// connection again by itself with its back-off, logs in and is complete
// again both ways: what the other station logged while it was away arrives
// through the synchronisation, and what it logged while away goes up.
// The server's disk is full (a small file system of the test's own, filled
// up): three contacts a station logs meanwhile are refused and the station is
// told; once the disk has room again they reach the server and every station
// by themselves, and the server's event log said each once.
TEST_F(TeamSyncTest, ContactsRefusedOnAFullDiskReachTheTeamOnceItHasRoom) {
  if (!test::InOwnNetwork()) {
    const test::OwnNetworkRun run = test::RunInOwnNetwork(
        "TeamSyncTest.ContactsRefusedOnAFullDiskReachTheTeamOnceItHasRoom", "on a disk of its own", 120000, "-rm");
    if (!run.ran) GTEST_SKIP() << "no mount namespace for this test: " << run.output;
    std::printf("%s", run.output.c_str());
    EXPECT_TRUE(run.ok);
    return;
  }
  const std::string disk = serverDir.File("disk");
  ASSERT_EQ(::mkdir(disk.c_str(), 0755), 0);
  ASSERT_EQ(::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=256k"), 0) << std::strerror(errno);
  std::printf("on a disk of its own\n");
  std::fflush(stdout);
  // Thirteen contacts fill the log's first page: the next one needs room.
  WriteServerLog(disk + "/dorviksrv.dat", 9, 13, t0);
  RestartServer({}, disk);
  Station& a = Add(1);
  Station& b = Add(2);
  ASSERT_TRUE(a.Join());
  ASSERT_TRUE(b.Join());

  const std::string filler = disk + "/filler";
  {
    const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    const std::string page(4096, 'x');
    while (::write(fd, page.data(), page.size()) > 0) {
    }
    ::close(fd);
  }
  std::vector<TQSOData> sent;
  for (const char* call : {"OK1AA", "OK2AA", "OK3AA"}) {
    sent.push_back(a.Save(call, t0));
    ASSERT_TRUE(a.client.NetAddQSO(sent.back()));
  }
  auto refusedTold = [&] {
    return std::count_if(a.messages.errors.begin(), a.messages.errors.end(),
                         [](const std::string& e) { return e.find("The server could not store the contact") == 0; });
  };
  ASSERT_TRUE(QTest::qWaitFor([&] { return refusedTold() > 0; }, kWaitMs));
  ASSERT_TRUE(a.Settle());
  EXPECT_EQ(refusedTold(), 1);
  EXPECT_EQ(server->Core().ServerRecords().size(), 13u);
  for (const TQSOData& q : sent) EXPECT_FALSE(b.Find(q.QSOId));

  ASSERT_EQ(::unlink(filler.c_str()), 0);
  auto everywhere = [&] {
    for (const TQSOData& q : sent) {
      if (!b.Find(q.QSOId)) return false;
      bool held = false;
      for (const QSOBytes& rec : server->Core().ServerRecords()) held = held || DecodeQSO(rec.data()).QSOId == q.QSOId;
      if (!held) return false;
    }
    return true;
  };
  ASSERT_TRUE(QTest::qWaitFor(everywhere, 3 * kWaitMs));
  ASSERT_TRUE(SyncDone(a));
  ASSERT_TRUE(a.Settle());
  ASSERT_TRUE(b.Settle());
  // Each once on the server and in its file, and told once.
  std::vector<std::string> ids;
  for (const QSOBytes& rec : server->Core().ServerRecords()) ids.push_back(DecodeQSO(rec.data()).QSOId);
  for (const TQSOData& q : sent) EXPECT_EQ(std::count(ids.begin(), ids.end(), q.QSOId), 1) << q.QSOId;
  std::vector<QSOBytes> file;
  ASSERT_TRUE(LoadLogRecords(disk + "/dorviksrv.dat", file));
  EXPECT_EQ(file, server->Core().ServerRecords());
  EXPECT_EQ(refusedTold(), 1);
  const std::string events = server->Protocol->toPlainText().toStdString();
  auto times = [&](const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = events.find(what); at != std::string::npos; at = events.find(what, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(times("not stored and not relayed"), 1u) << events;
  EXPECT_EQ(times("takes writes again: 3 contacts"), 1u) << events;
  EXPECT_EQ(times("Contact \"OK1AA\" (ID \"" + sent[0].QSOId + "\") from station \"PC1\""), 1u) << events;

  // The file system goes before the directory it is mounted on.
  RestartServer();
  ASSERT_EQ(::umount2(disk.c_str(), MNT_DETACH), 0);
}

TEST_F(TeamNetworkTest, ARestartedServerIsPickedUpAndWhatWasMissedGoesBothWays) {
  Station& a = Add(1);
  Station& b = Add(2);
  a.client.ReconnectMinMs = 100;
  a.client.ReconnectMaxMs = 400;
  // B comes back well after A, so that it misses what A logs meanwhile.
  b.client.ReconnectMinMs = 2500;
  b.client.ReconnectMaxMs = 2500;
  ASSERT_TRUE(a.Join());
  ASSERT_TRUE(b.Join());
  const TQSOData before = a.Save("DL1AA", t0);
  ASSERT_TRUE(a.client.NetAddQSO(before));
  ASSERT_TRUE(QTest::qWaitFor([&] { return b.Find(before.QSOId) != nullptr; }, kWaitMs));

  const quint16 port = server->MainPort();
  const quint16 syncPort = server->SinhroPort();
  server->Button1Click();  // the hub stops
  ASSERT_TRUE(QTest::qWaitFor([&] { return !a.client.LinkUp() && !b.client.LinkUp(); }, kWaitMs));
  EXPECT_TRUE(a.client.Reconnecting());
  // Logged while away: the entry window sees no connection and sends nothing.
  ASSERT_FALSE(b.client.Connected());
  const TQSOData away = b.Save("OK1AA", t0 + 0.001);
  QTest::qWait(700);  // several tries of A fail meanwhile

  StartServerAgain(server, serverDir.Path(), port, syncPort, serverErrors);
  ASSERT_TRUE(server->Running());
  ASSERT_TRUE(QTest::qWaitFor([&] { return a.client.Admitted(); }, kWaitMs));
  ASSERT_FALSE(b.client.LinkUp());
  const TQSOData missed = a.Save("DL2BB", t0 + 0.002);
  ASSERT_TRUE(a.client.NetAddQSO(missed));

  ASSERT_TRUE(QTest::qWaitFor([&] { return b.client.Admitted(); }, 2 * kWaitMs));
  ASSERT_TRUE(QTest::qWaitFor([&] { return b.Find(missed.QSOId) != nullptr && a.Find(away.QSOId) != nullptr; },
                              kWaitMs));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !b.client.Synchronizing() && !b.client.Net().Merging(); }, kWaitMs));
  ASSERT_TRUE(a.Settle());
  ASSERT_TRUE(b.Settle());
  for (const TQSOData* q : {&before, &away, &missed}) {
    EXPECT_EQ(ServerCopiesOf(*server, q->QSOId), 1u) << q->Call;
    EXPECT_EQ(CopiesOf(a.session.LogQSOs, q->QSOId), 1u) << q->Call;
    EXPECT_EQ(CopiesOf(b.session.LogQSOs, q->QSOId), 1u) << q->Call;
    EXPECT_EQ(CopiesOf(b.Disk(), q->QSOId), 1u) << q->Call;
  }
  EXPECT_EQ(server->Core().ServerRecords().size(), 3u);
  for (Station* s : {&a, &b})
    EXPECT_EQ(s->messages.errors, std::vector<std::string>{"Connection to network server closed!"});
}

// A server that takes the connection but never answers the login: the
// station does not count as connected, says so once, and drops and makes the
// connection again until a server admits it.
TEST_F(TeamNetworkTest, ALoginWithoutAnAnswerIsToldAndTriedAgain) {
  QTcpServer silent;
  ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
  int accepted = 0;
  QObject::connect(&silent, &QTcpServer::newConnection, [&] {
    while (silent.nextPendingConnection()) ++accepted;  // held by the server, never answered
  });
  Station& a = Add(1);
  a.client.Config().Port = silent.serverPort();
  a.client.LoginAnswerMs = 300;
  a.client.ReconnectMinMs = 100;
  a.client.ReconnectMaxMs = 200;
  a.client.Connect1Click();
  ASSERT_TRUE(QTest::qWaitFor([&] { return a.client.LinkUp(); }, kWaitMs));
  EXPECT_FALSE(a.client.Admitted());
  ASSERT_TRUE(QTest::qWaitFor([&] { return accepted >= 3; }, kWaitMs));
  EXPECT_FALSE(a.client.Admitted());
  EXPECT_EQ(a.messages.errors, std::vector<std::string>{"The server does not answer the login: it is tried again"});

  // A server that answers takes its place: the next try gets in.
  a.client.Config().Port = server->MainPort();
  ASSERT_TRUE(QTest::qWaitFor([&] { return a.client.Admitted() && !a.serials.empty(); }, kWaitMs));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !a.client.Synchronizing() && !a.client.Net().Merging(); }, kWaitMs));
  EXPECT_EQ(a.messages.errors.size(), 1u);
}

// The logging program's network indicator says "NET" only once the server
// has admitted the login, not while a silent server holds it.
TEST_F(TeamNetworkTest, TheNetworkIndicatorSaysConnectedOnlyOnceTheLoginIsAdmitted) {
  ASSERT_TRUE(test::HaveDebianCtyDat()) << "Debian's hamradio-files are not installed (scripts/deps.sh)";
  QTcpServer silent;
  ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
  int accepted = 0;
  QObject::connect(&silent, &QTcpServer::newConnection, [&] {
    while (silent.nextPendingConnection()) ++accepted;
  });
  test::PreparedDir dir;
  test::RecordingMessages messages;
  DeskApp app(&messages);
  ASSERT_TRUE(StartDesk(app));
  TeamClient& team = app.Team();
  team.Config().ServerAddr = "127.0.0.1";
  team.Config().Port = silent.serverPort();
  team.Config().StationID = 1;
  team.SyncPort = server->SinhroPort();
  team.LoginAnswerMs = 300;
  team.ReconnectMinMs = 100;
  team.ReconnectMaxMs = 200;
  app.MainForm().Action("Networkmode1")->trigger();
  app.MainForm().Action("Connecttoserver1")->trigger();
  auto* indicator = app.NewQSOWin().findChild<QLabel*>(QStringLiteral("shNetwork"));
  ASSERT_NE(indicator, nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return team.LinkUp(); }, kWaitMs));
  EXPECT_EQ(indicator->text(), "net");
  ASSERT_TRUE(QTest::qWaitFor([&] { return accepted >= 2; }, kWaitMs));
  EXPECT_EQ(indicator->text(), "net");
  EXPECT_EQ(messages.Errors, std::vector<std::string>{"The server does not answer the login: it is tried again"});

  team.Config().Port = server->MainPort();
  ASSERT_TRUE(QTest::qWaitFor([&] { return team.Admitted(); }, kWaitMs));
  EXPECT_EQ(indicator->text(), "NET");
  ASSERT_TRUE(QTest::qWaitFor([&] { return !team.Synchronizing() && !team.Net().Merging(); }, kWaitMs));
  EXPECT_EQ(messages.Errors.size(), 1u);
  app.MainForm().close();
}

// Two stations that show the same serial take it within the same moment,
// round after round, as the entry window does: K, the wait for the server's
// answer, the contact logged with the exchange shown, then the next serial
// asked for. Every serial handed out is logged once, by one station, with
// none left out.
TEST_F(TeamNetworkTest, TwoStationsTakingASerialAtOnceLogOneNumberEach) {
  Station& a = Add(1);
  Station& b = Add(2);
  // A contest whose exchange is the server's serial.
  for (Station* s : {&a, &b}) s->session.Contest.CurrentContest->Name = std::string(kCqWpxCw);
  ASSERT_TRUE(a.Join());
  ASSERT_TRUE(b.Join());
  ASSERT_TRUE(a.Settle());
  ASSERT_TRUE(b.Settle());
  std::vector<int> logged;
  constexpr int kRounds = 20;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE(round);
    ASSERT_EQ(a.serials.back(), b.serials.back());  // both show the same number
    // Both Ks leave before either station hears from the server.
    a.client.NetLockSerial(0);
    b.client.NetLockSerial(round % 2);
    for (Station* s : {&a, &b}) {
      s->client.AwaitSerial();
      const TQSOData q = s->Save("DL" + std::to_string(round % 10) + "AA", t0, s->serials.back());
      ASSERT_TRUE(s->client.NetAddQSO(q));
      logged.push_back(StrToIntDef(q.SentExch, 0));
    }
    ASSERT_TRUE(a.Settle());
    ASSERT_TRUE(b.Settle());
  }
  std::vector<int> sorted = logged;
  std::sort(sorted.begin(), sorted.end());
  std::vector<int> expected(2 * kRounds);
  for (int i = 0; i < 2 * kRounds; ++i) expected[i] = i + 1;
  EXPECT_EQ(sorted, expected);
  // The server's log holds each number once too.
  ASSERT_TRUE(QTest::qWaitFor([&] { return server->Core().ServerQSOs().size() == 2 * kRounds; }, kWaitMs));
  EXPECT_TRUE(a.messages.errors.empty());
  EXPECT_TRUE(b.messages.errors.empty());

  // In a contest that sends no serial the exchange shown stays as it is.
  a.session.Contest.CurrentContest->Name = std::string(kCqWwDxCw);
  const std::size_t shown = a.serials.size();
  a.client.NetLockSerial(0);
  a.client.AwaitSerial();
  ASSERT_TRUE(b.Settle());
  ASSERT_TRUE(QTest::qWaitFor([&] { return a.client.Pending() == 0; }, kWaitMs));
  EXPECT_EQ(a.serials.size(), shown);
}

}  // namespace
}  // namespace quorva
