#include "net/station_net.h"

#include <gtest/gtest.h>

#include <chrono>
#include <limits>

#include "engine/clock.h"
#include "engine/contest_names.h"
#include "engine/log_file.h"
#include "engine/scoring_fixture.h"

namespace quorva {
namespace {

// A station without sockets or files: what is sent and shown is recorded,
// and the log file can be made to fail.
class FakeHost : public StationNetHost {
 public:
  bool Send(const TNetMessage& m) override {
    if (!sendOk) return false;
    sent.push_back(m);
    return true;
  }
  void ShowError(const std::string& text) override { errors.push_back(text); }
  TQSODataArr& Log() override { return log; }
  LogIoResult PutRecord(std::size_t index, const TQSOData& q) override {
    ++writes;
    if (failWrites > 0) {
      --failWrites;
      return {false, "disk full"};
    }
    if (index == log.size())
      log.push_back(q);
    else
      log.at(index) = q;
    return {};
  }
  void ShowQSO(const TQSOData&, int row) override { rows.push_back(row); }
  LogIoResult CommitTeamQSO(TQSOData& q) override {
    if (failCommit) return {false, "log not written"};
    q.Points = 7;  // scored here
    log.push_back(q);
    return {};
  }
  void SetSentExchange(const std::string& s) override { sentExch.push_back(s); }
  void TXBusyChanged(bool busy) override { txStates.push_back(busy); }
  void SyncDone() override { ++syncDone; }
  void SyncWaiting(bool on) override { waiting.push_back(on); }
  void SyncProgress(std::size_t done, std::size_t total) override { progress.emplace_back(done, total); }
  LogIoResult AppendRecords(const TQSODataArr& qs) override {
    batches.push_back(qs.size());
    if (failBatches > 0) {
      // Half the batch gets in before the disk gives up.
      --failBatches;
      for (std::size_t i = 0; i < qs.size() / 2; ++i) log.push_back(qs[i]);
      return {false, "disk full"};
    }
    log.insert(log.end(), qs.begin(), qs.end());
    return {};
  }
  void LoginAnswered(bool admitted, bool afterRefusal) override { answers.emplace_back(admitted, afterRefusal); }
  void ServerStoresAgain() override { ++storesAgain; }

  bool sendOk = true;
  int failWrites = 0;
  int writes = 0;
  bool failCommit = false;
  std::vector<TNetMessage> sent;
  std::vector<std::string> errors, sentExch;
  std::vector<int> rows;
  std::vector<bool> txStates;
  TQSODataArr log;
  int syncDone = 0;
  std::vector<bool> waiting;
  std::vector<std::pair<std::size_t, std::size_t>> progress;
  std::vector<std::size_t> batches;
  int failBatches = 0;
  std::vector<std::pair<bool, bool>> answers;
  int storesAgain = 0;
};

TQSOData Contact(const std::string& id, const std::string& call, TDateTime mod) {
  TQSOData q;
  q.QSOId = id;
  q.Call = call;
  q.Band = "14";
  q.Mode = "CW";
  q.QSODate = EncodeDateTime(2024, 3, 1);
  q.QSOTime = "12:00";
  q.Points = 1;
  q.ModTime = mod;
  return q;
}

class StationNetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    cfg.PCName = "PC1";
    cfg.StationID = 1;
  }
  std::vector<std::string> SentCmds() const {
    std::vector<std::string> v;
    for (const TNetMessage& m : host.sent) v.push_back(m.Cmd());
    return v;
  }
  // The end of the server's log: the merge begins and runs to its end.
  bool EndSync() {
    if (!net.HandleSyncRecord(TNetMessage::Text("$$", ""))) return false;
    while (!net.MergeStep(std::chrono::milliseconds(5))) {
    }
    return true;
  }
  TNetwork cfg;
  FakeHost host;
  StationNet net{cfg, host};
  const TDateTime t0 = EncodeDateTime(2024, 3, 1, 12, 0, 0);
  const TDateTime t1 = EncodeDateTime(2024, 3, 1, 12, 5, 0);
};

TEST_F(StationNetTest, OwnContactsAreIgnoredOthersCommitted) {
  net.HandleMessage(TNetMessage::Contact("N", Contact("1_5", "DL1AA", t0)));
  EXPECT_TRUE(host.log.empty());
  net.HandleMessage(TNetMessage::Contact("N", Contact("12_5", "DL1AB", t0)));
  ASSERT_EQ(host.log.size(), 1u);
  EXPECT_EQ(host.log[0].Points, 7);
  EXPECT_EQ(host.rows, std::vector<int>{-1});
  // A commit that fails is shown, not swallowed.
  host.failCommit = true;
  net.HandleMessage(TNetMessage::Contact("N", Contact("2_1", "DL1AC", t0)));
  EXPECT_EQ(host.log.size(), 1u);
  EXPECT_EQ(host.errors.size(), 1u);
}

TEST_F(StationNetTest, IdentifierFirstWord) {
  EXPECT_TRUE(IsOwnQSO("1_20240301", 1));
  EXPECT_FALSE(IsOwnQSO("12_20240301", 1));
  EXPECT_TRUE(IsOwnQSO("0", 0));
  EXPECT_FALSE(IsOwnQSO("", 0));
}

TEST_F(StationNetTest, MarkersOfRejectedContacts) {
  struct Case {
    std::string note;
    uint8_t check;
    std::string want;
  } cases[] = {
      {"", 1, "##Dupe##"},
      {"##Dupe## x", 1, "##Dupe##  x"},
      {" a ##Dupe##b", 1, "##Dupe##  a b"},
      {"hi", 2, "##Wrong country## hi"},
      {"hi", 3, "##Wrong continent## hi"},
      {"keep", 0, "keep"},
      {std::string(127, 'z'), 1, "##Dupe## " + std::string(118, 'z')},
  };
  for (const Case& c : cases) EXPECT_EQ(MarkedNote(c.note, c.check), c.want) << c.note;
}

TEST_F(StationNetTest, EditLaterModTimeWins) {
  host.log = {Contact("2_1", "DL1AA", t1)};
  TQSOData same = Contact("2_1", "DL1XX", t1);
  net.HandleMessage(TNetMessage::Contact("E", same));
  EXPECT_EQ(host.log[0].Call, "DL1AA");
  TQSOData older = Contact("2_1", "DL1XX", t0);
  net.HandleMessage(TNetMessage::Contact("E", older));
  EXPECT_EQ(host.log[0].Call, "DL1AA");
  TQSOData newer = Contact("2_1", "DL1XX", t1 + 0.01);
  net.HandleMessage(TNetMessage::Contact("E", newer));
  EXPECT_EQ(host.log[0].Call, "DL1XX");
  EXPECT_EQ(host.rows.back(), 0);
  // An edit of a contact not held here is appended.
  net.HandleMessage(TNetMessage::Contact("E", Contact("3_9", "OK1A", t0)));
  ASSERT_EQ(host.log.size(), 2u);
  EXPECT_EQ(host.rows.back(), -1);
}

// Edits find their contact by identifier also after the log changed under
// them: a record taken out, the log emptied, another log of the same length.
TEST_F(StationNetTest, EditsFindTheirContactWhateverHappenedToTheLogBetween) {
  host.log = {Contact("2_1", "A", t0), Contact("2_2", "B", t0), Contact("2_3", "C", t0)};
  net.HandleMessage(TNetMessage::Contact("E", Contact("2_3", "C1", t1)));
  EXPECT_EQ(host.log[2].Call, "C1");
  host.log.erase(host.log.begin());  // "Delete" of the first contact here
  net.HandleMessage(TNetMessage::Contact("E", Contact("2_3", "C2", t1 + 0.01)));
  ASSERT_EQ(host.log.size(), 2u);
  EXPECT_EQ(host.log[1].Call, "C2");
  host.log = {Contact("5_1", "X", t0), Contact("5_2", "Y", t0)};  // another log opened
  net.HandleMessage(TNetMessage::Contact("E", Contact("5_2", "Y1", t1)));
  net.HandleMessage(TNetMessage::Contact("E", Contact("2_2", "B1", t1)));
  ASSERT_EQ(host.log.size(), 3u);
  EXPECT_EQ(host.log[1].Call, "Y1");
  EXPECT_EQ(host.log[2].Call, "B1");
  host.log.clear();
  net.HandleMessage(TNetMessage::Contact("E", Contact("5_1", "X1", t1)));
  ASSERT_EQ(host.log.size(), 1u);
  EXPECT_EQ(host.log[0].Call, "X1");
}

// A contact of the team that is held already is stored once: an N for it is
// an edit at most, and a synchronisation does not add it a second time.
TEST_F(StationNetTest, AContactHeldAlreadyIsNotAddedAgain) {
  host.log = {Contact("2_1", "A", t1)};
  net.HandleMessage(TNetMessage::Contact("N", Contact("2_1", "A", t1)));
  net.HandleMessage(TNetMessage::Contact("N", Contact("2_1", "OLD", t0)));
  ASSERT_EQ(host.log.size(), 1u);
  EXPECT_EQ(host.log[0].Call, "A");
  net.HandleMessage(TNetMessage::Contact("N", Contact("2_1", "NEW", t1 + 0.01)));
  ASSERT_EQ(host.log.size(), 1u);
  EXPECT_EQ(host.log[0].Call, "NEW");
  net.HandleMessage(TNetMessage::Contact("N", Contact("2_2", "B", t0)));
  EXPECT_EQ(host.log.size(), 2u);

  // The server's log holds one contact twice and one logged here since the
  // merge began: each is held once afterwards.
  net.BeginSync();
  net.HandleSyncRecord(TNetMessage::Contact("!!", Contact("3_1", "C", t0)));
  net.HandleSyncRecord(TNetMessage::Contact("!!", Contact("3_1", "C", t0)));
  net.HandleSyncRecord(TNetMessage::Contact("!!", Contact("1_5", "MINE", t0)));
  ASSERT_TRUE(net.HandleSyncRecord(TNetMessage::Text("$$", "")));
  host.log.push_back(Contact("1_5", "MINE", t0));
  while (!net.MergeStep(std::chrono::milliseconds(5))) {
  }
  ASSERT_EQ(host.log.size(), 4u);
  EXPECT_EQ(host.log[3].QSOId, "3_1");
}

TEST_F(StationNetTest, DeleteMarksEveryCopyAndRetriesTheFile) {
  host.log = {Contact("2_1", "A", t0), Contact("2_2", "B", t0), Contact("2_1", "C", t0)};
  TNetMessage r;
  r.SetCmd("R");
  r.SetText(qso_layout::QSOId, "2_1");
  host.failWrites = 3;
  net.HandleMessage(r);
  EXPECT_EQ(host.log[0].Points, -1);
  EXPECT_EQ(host.log[1].Points, 1);
  EXPECT_EQ(host.log[2].Points, -1);
  EXPECT_EQ(host.writes, 5);
  // Ten failures leave the record as it was.
  host.log[0].Points = 1;
  host.failWrites = 10;
  host.writes = 0;
  net.HandleMessage(r);
  EXPECT_EQ(host.writes, 11);
  EXPECT_EQ(host.log[0].Points, 1);
}

TEST_F(StationNetTest, LoginReplySerialAndTX) {
  TNetMessage ok = TNetMessage::Text("L#OK", "PC2,1");
  net.HandleMessage(ok);
  EXPECT_TRUE(host.sent.empty());
  ok.SetNote("PC1,1");
  net.HandleMessage(ok);
  EXPECT_EQ(SentCmds(), (std::vector<std::string>{"C", "#"}));
  EXPECT_EQ(host.sent[0].Note(), "PC1,1");

  // A refused login is told to the operator once; the connection stays.
  net.HandleMessage(TNetMessage::Text("ERR#ID", "PC1,1"));
  net.HandleMessage(TNetMessage::Text("ERR#NAME", "PC1,1"));
  net.HandleMessage(TNetMessage::Text("ERR#NAME", "PC9,9"));
  EXPECT_EQ(host.errors,
            (std::vector<std::string>{"The server refused the login: another station has this computer ID"}));
  EXPECT_EQ(host.sent.size(), 2u);

  TNetMessage serial;
  serial.SetCmd("#");
  serial.SetSentExch("007");
  cfg.SerialLocked = true;
  net.HandleMessage(serial);
  EXPECT_TRUE(host.sentExch.empty());
  cfg.SerialLocked = false;
  net.HandleMessage(serial);
  EXPECT_EQ(host.sentExch, std::vector<std::string>{"007"});

  net.HandleMessage(TNetMessage::Text("TX", "0"));
  EXPECT_FALSE(net.TXBusy());  // software blocking off
  cfg.SoftTXBlock = true;
  net.HandleMessage(TNetMessage::Text("TX", "0"));
  EXPECT_TRUE(net.TXBusy());
  net.HandleMessage(TNetMessage::Text("TX", "1"));
  EXPECT_FALSE(net.TXBusy());
  EXPECT_EQ(host.txStates, (std::vector<bool>{true, false}));
}

// A "#" answer, a contact, an edit or a synchronised record whose date,
// frequency or modification time is no number is refused as damaged, and the
// operator is told once; sound records around it are taken as ever.
TEST_F(StationNetTest, RecordsWithDatesOrFrequenciesThatAreNoNumberAreRefused) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const auto damaged = [&](const char* cmd, int field, double value) {
    TQSOData q = Contact("2_9", "BAD", t1);
    (field == 0 ? q.QSODate : field == 1 ? q.Freq : q.ModTime) = value;
    TNetMessage m = TNetMessage::Contact(cmd, q);
    m.SetSentExch("999");
    return m;
  };
  host.log = {Contact("2_9", "GOOD", t0)};
  for (int field = 0; field < 3; ++field)
    for (double value : {nan, inf, -inf})
      for (const char* cmd : {"#", "N", "E"}) {
        SCOPED_TRACE(std::string(cmd) + " field " + std::to_string(field));
        net.HandleMessage(damaged(cmd, field, value));
        EXPECT_TRUE(host.sentExch.empty());
        ASSERT_EQ(host.log.size(), 1u);
        EXPECT_EQ(host.log[0].Call, "GOOD");
      }
  EXPECT_EQ(host.errors,
            std::vector<std::string>{"A damaged record from the server was refused: its date or frequency is not a number"});

  net.BeginSync();
  net.HandleSyncRecord(TNetMessage::Contact("!!", Contact("3_1", "THERE", t0)));
  net.HandleSyncRecord(damaged("!!", 1, nan));
  EXPECT_TRUE(EndSync());
  ASSERT_EQ(host.log.size(), 2u);
  EXPECT_EQ(host.log[1].Call, "THERE");
  EXPECT_EQ(host.errors.size(), 1u);
  // A sound edit still gets through.
  net.HandleMessage(TNetMessage::Contact("E", Contact("2_9", "FIXED", t1)));
  EXPECT_EQ(host.log[0].Call, "FIXED");
}

// The server refused to store contacts of this station (a full disk): told
// once for the whole run of refusals; the server's word that it stores again
// owes it an upload, once, and only after a refusal on this connection.
TEST_F(StationNetTest, ContactsTheServerCouldNotStoreAreToldOnceAndGoUpWhenItStoresAgain) {
  const TNetMessage again = TNetMessage::Text("STORE#OK", "");
  net.HandleMessage(again);
  EXPECT_EQ(host.storesAgain, 0);
  for (const char* call : {"DL1AA", "DL2AA", "DL3AA"})
    net.HandleMessage(TNetMessage::Contact("ERR#STORE", Contact("1_1", call, t0)));
  ASSERT_EQ(host.errors.size(), 1u);
  EXPECT_EQ(host.errors[0].find("The server could not store the contact with DL1AA"), 0u) << host.errors[0];
  EXPECT_TRUE(host.log.empty());  // nothing of the answer is taken into the log
  net.HandleMessage(again);
  net.HandleMessage(again);
  EXPECT_EQ(host.storesAgain, 1);

  // Told again in a later run of refusals; a connection that closed owes
  // nothing to the next one, whose synchronisation brings it all.
  net.HandleMessage(TNetMessage::Contact("ERR#STORE", Contact("1_2", "DL4AA", t0)));
  EXPECT_EQ(host.errors.size(), 2u);
  net.ConnectionClosed();
  net.HandleMessage(again);
  EXPECT_EQ(host.storesAgain, 1);
  EXPECT_TRUE(host.sent.empty());
}

TEST_F(StationNetTest, SendersReportFailures) {
  EXPECT_TRUE(net.NetAddQSO(Contact("1_1", "A", t0)));
  net.NetLockSerial(1);
  EXPECT_TRUE(cfg.SerialLocked);
  EXPECT_EQ(host.sent.back().Note(), "1");
  EXPECT_TRUE(net.NetAddQSO(Contact("1_2", "B", t0), "-"));
  EXPECT_FALSE(cfg.SerialLocked);
  EXPECT_EQ(host.sent.back().Cmd(), "N-");

  host.sendOk = false;
  net.NetLockSerial(0);
  EXPECT_FALSE(cfg.SerialLocked);
  EXPECT_FALSE(net.NetAddQSO(Contact("1_3", "C", t0)));
  EXPECT_FALSE(net.NetDeleteQSO(Contact("1_3", "C", t0)));
  EXPECT_FALSE(net.NetEditQSO(Contact("1_3", "C", t0)));
  EXPECT_FALSE(net.NetRequestSerial());
  EXPECT_EQ(host.errors, (std::vector<std::string>{"Error locking exchange serial number", "Net add QSO error!",
                                                   "Net delete error!", "Network exchange error!"}));
}

// Every station connected now hears what the server lacked, also when its
// log was empty (restarted, begun anew).
TEST_F(StationNetTest, SyncWithEmptyServerUploadsEverythingToTheTeam) {
  host.log = {Contact("1_1", "A", t0), Contact("1_2", "B", t0)};
  net.BeginSync();
  EXPECT_TRUE(EndSync());
  EXPECT_EQ(SentCmds(), (std::vector<std::string>{"N", "N"}));
  EXPECT_EQ(host.syncDone, 1);
  // A connection lost during the upload is reported once, not per contact.
  host.sendOk = false;
  net.BeginSync();
  EndSync();
  EXPECT_EQ(host.errors, std::vector<std::string>{"Net add QSO error!"});
}

TEST_F(StationNetTest, SyncReportsALostConnectionOnceAndStillTakesTheServersContacts) {
  host.log = {Contact("1_1", "A", t1), Contact("1_2", "B", t0), Contact("1_3", "C", t0)};
  net.BeginSync();
  net.HandleSyncRecord(TNetMessage::Contact("!!", Contact("1_1", "A", t0)));
  net.HandleSyncRecord(TNetMessage::Contact("!!", Contact("2_1", "THERE", t0)));
  host.sendOk = false;
  EndSync();
  EXPECT_EQ(host.errors, std::vector<std::string>{"Net edit QSO error!"});
  ASSERT_EQ(host.log.size(), 4u);
  EXPECT_EQ(host.log[3].Call, "THERE");
}

TEST_F(StationNetTest, SyncMergesBothWays) {
  TQSOData deletedOnServer = Contact("2_3", "D", t1);
  deletedOnServer.Points = -1;
  host.log = {Contact("1_1", "SAME", t0), Contact("1_2", "MINE-NEWER", t1), Contact("2_3", "D", t0),
              Contact("2_4", "SERVER-NEWER", t0), Contact("1_5", "ONLY-HERE", t0)};
  const TQSOData serverLog[] = {Contact("1_1", "SAME", t0 + 0.0000005), Contact("1_2", "OLD", t0), deletedOnServer,
                                Contact("2_4", "TAKEN", t1), Contact("3_6", "ONLY-THERE", t0),
                                [&] {
                                  TQSOData q = Contact("3_7", "GONE", t0);
                                  q.Points = -1;
                                  return q;
                                }()};
  net.BeginSync();
  for (const TQSOData& q : serverLog) EXPECT_FALSE(net.HandleSyncRecord(TNetMessage::Contact("!!", q)));
  EXPECT_TRUE(EndSync());

  // The server lacks 1_5 and has an older 1_2; a contact it lacks goes to the team.
  ASSERT_EQ(SentCmds(), (std::vector<std::string>{"E", "N"}));
  EXPECT_EQ(host.sent[0].QSO().Call, "MINE-NEWER");
  EXPECT_EQ(host.sent[1].QSO().Call, "ONLY-HERE");
  ASSERT_EQ(host.log.size(), 6u);
  EXPECT_EQ(host.log[0].Call, "SAME");
  EXPECT_EQ(host.log[2].Points, -1);  // the deletion is taken over
  EXPECT_EQ(host.log[3].Call, "TAKEN");
  EXPECT_EQ(host.log[5].Call, "ONLY-THERE");  // deleted contacts never had are not added
  EXPECT_EQ(host.rows, (std::vector<int>{2, 3, -1}));
}

// With a server that orders versions (its L#OK says so) the clocks decide
// nothing: its versions are taken as they come, an edit made here waits for
// the server's answer and goes up at every synchronisation until then, and a
// copy not edited here never goes up.
TEST_F(StationNetTest, AServerThatOrdersVersionsIsFollowedWhateverTheClocks) {
  ASSERT_TRUE(net.SendLogin());
  TNetMessage ok = TNetMessage::Text("L#OK", "PC1,1");
  ok.SetStampsVersions();
  net.HandleMessage(ok);
  ASSERT_TRUE(net.ServerStampsVersions());
  const TDateTime hours2 = 2.0 / 24;
  auto edited = [](TQSOData q, const std::string& call, TDateTime mod) {
    q.Call = call;
    q.ModTime = mod;
    q.EditedHere = true;
    return q;
  };
  auto answer = [](TQSOData q, TDateTime stamp) {
    q.EditedHere = false;
    q.ModTime = stamp;
    return TNetMessage::Contact("E", q);
  };
  // 2_1 edited here with a clock two hours fast; 2_2 not edited here.
  host.log = {edited(Contact("2_1", "DL1AA", t0), "DL1AB", t1 + hours2), Contact("2_2", "DL2AA", t1)};

  // Another station's version that the server ordered before this edit is passed over.
  net.HandleMessage(TNetMessage::Contact("E", Contact("2_1", "DL1XX", t1)));
  EXPECT_EQ(host.log[0].Call, "DL1AB");
  // The server's answer to the edit is taken although its time is earlier,
  // and so is the next version, which a two-hour-fast copy would pass over.
  net.HandleMessage(answer(host.log[0], t1));
  EXPECT_FALSE(host.log[0].EditedHere);
  EXPECT_EQ(host.log[0].ModTime, t1);
  net.HandleMessage(TNetMessage::Contact("E", Contact("2_1", "DL1AC", t1 + 0.001)));
  EXPECT_EQ(host.log[0].Call, "DL1AC");

  // An edit made here while the server was away (slow clock) and a deletion of 2_2.
  host.log[0] = edited(host.log[0], "DL1AD", t0 - hours2);
  TQSOData deleted = Contact("2_2", "DL2AA", t1 + 0.01);
  deleted.Points = -1;
  TNetMessage r = TNetMessage::Contact("R", deleted);
  net.HandleMessage(r);
  EXPECT_EQ(host.log[1].Points, -1);
  EXPECT_EQ(host.log[1].ModTime, t1 + 0.01);

  // A synchronisation: the server holds an older 2_1 with a later time, and an
  // older 2_2 with an earlier time (the deletion came after it was sent). The
  // edit goes up; the copy of 2_2 stays; a copy not edited here never goes up.
  host.log.push_back(Contact("3_1", "OK1AA", t1 + hours2));
  host.sent.clear();
  net.BeginSync();
  for (const TQSOData& q : {Contact("2_1", "DL1AC", t1 + 0.001), Contact("2_2", "DL2AA", t1), Contact("3_1", "OK1AB", t1)})
    net.HandleSyncRecord(TNetMessage::Contact("!!", q));
  ASSERT_TRUE(EndSync());
  ASSERT_EQ(SentCmds(), std::vector<std::string>{"E"});
  EXPECT_EQ(host.sent[0].QSO().Call, "DL1AD");
  EXPECT_TRUE(host.sent[0].EditedHere());
  EXPECT_EQ(host.log[1].Points, -1);
  EXPECT_EQ(host.log[2].Call, "OK1AA");
  EXPECT_TRUE(host.log[0].EditedHere);  // until the server answers
  // An own contact edited before the server first had it comes back as stored.
  host.log.push_back(edited(Contact("1_9", "UA1AA", t0), "UA1AB", t0));
  TQSOData stored = host.log.back();
  stored.EditedHere = false;
  net.HandleMessage(TNetMessage::Contact("N", stored));
  EXPECT_FALSE(host.log.back().EditedHere);
  EXPECT_EQ(host.log.size(), 4u);

  // The connection closes: a server met next is not known to order versions.
  net.ConnectionClosed();
  EXPECT_FALSE(net.ServerStampsVersions());
}

// A refused login is retried by the caller; the operator hears of it once per
// connection, and the admission after a refusal says that the station owes
// the server what it logged meanwhile.
TEST_F(StationNetTest, ARefusedLoginIsToldOnceAndItsAdmissionOwesAnUpload) {
  const std::string byId = "The server refused the login: another station has this computer ID";
  ASSERT_TRUE(net.SendLogin());
  EXPECT_EQ(net.Login(), LoginState::Waiting);
  net.HandleMessage(TNetMessage::Text("ERR#ID", "PC1,1"));
  EXPECT_EQ(net.Login(), LoginState::Refused);
  EXPECT_EQ(net.Refusal(), byId);
  for (int retry = 0; retry < 3; ++retry) {
    ASSERT_TRUE(net.SendLogin());
    EXPECT_EQ(net.Login(), LoginState::Refused);  // until the server says otherwise
    net.HandleMessage(TNetMessage::Text("ERR#ID", "PC1,1"));
  }
  EXPECT_EQ(host.errors, std::vector<std::string>{byId});
  net.HandleMessage(TNetMessage::Text("L#OK", "PC1,1"));
  EXPECT_EQ(net.Login(), LoginState::Admitted);
  EXPECT_EQ(net.Refusal(), "");
  EXPECT_EQ(SentCmds(), (std::vector<std::string>{"L", "L", "L", "L", "C", "#"}));
  EXPECT_EQ(host.answers, (std::vector<std::pair<bool, bool>>{
                              {false, false}, {false, true}, {false, true}, {false, true}, {true, true}}));

  // A plain admission owes nothing; a new connection tells a refusal again.
  net.ConnectionClosed();
  EXPECT_EQ(net.Login(), LoginState::None);
  net.HandleMessage(TNetMessage::Text("L#OK", "PC1,1"));
  EXPECT_EQ(host.answers.back(), std::make_pair(true, false));
  net.ConnectionClosed();
  net.HandleMessage(TNetMessage::Text("ERR#NAME", "PC1,1"));
  EXPECT_EQ(host.errors.size(), 2u);
}

// The merge goes by identifier: a server entry is matched once, entries that
// share an identifier are matched by the local copies in turn, a further one
// is not added to a log that holds the contact, and what is left is appended
// in batches, each written with one flush and shown once.
TEST_F(StationNetTest, SyncMatchesByIdentifierAndTakesOverInBatches) {
  host.log = {Contact("2_1", "TWICE", t0), Contact("2_1", "TWICE", t0)};
  net.BeginSync();
  net.HandleSyncRecord(TNetMessage::Contact("!!", Contact("2_1", "TWICE", t0)));
  net.HandleSyncRecord(TNetMessage::Contact("!!", Contact("2_1", "TWICE-NEWER", t1)));
  net.HandleSyncRecord(TNetMessage::Contact("!!", Contact("2_1", "THIRD", t1)));
  for (int i = 0; i < 1200; ++i)
    net.HandleSyncRecord(TNetMessage::Contact("!!", Contact("3_" + std::to_string(i), "C" + std::to_string(i), t0)));
  // The first batch gets only half way to disk: the retry brings the rest, none twice.
  host.failBatches = 1;
  ASSERT_TRUE(EndSync());
  EXPECT_TRUE(host.sent.empty());
  EXPECT_EQ(host.log[0].Call, "TWICE");
  EXPECT_EQ(host.log[1].Call, "TWICE-NEWER");
  ASSERT_EQ(host.log.size(), 2u + 1200);
  for (int i = 0; i < 1200; ++i) ASSERT_EQ(host.log[2 + i].Call, "C" + std::to_string(i));
  // Batches of 100, the first one written in two goes; each shown once.
  std::vector<std::size_t> batches{100, 50};
  batches.insert(batches.end(), 11, 100);
  EXPECT_EQ(host.batches, batches);
  std::vector<int> rows{1};
  rows.insert(rows.end(), 12, -1);
  EXPECT_EQ(host.rows, rows);
  EXPECT_EQ(host.waiting, (std::vector<bool>{true, false}));
  EXPECT_EQ(host.syncDone, 1);
  EXPECT_TRUE(net.SinhroQSOs().size() == 1201u);
  EXPECT_TRUE(host.errors.empty());  // the retry stored everything: nothing to tell
}

// Contacts of the team that the log file keeps refusing are not lost unseen.
TEST_F(StationNetTest, ASyncBatchTheLogKeepsRefusingIsTold) {
  net.BeginSync();
  net.HandleSyncRecord(TNetMessage::Contact("!!", Contact("3_1", "A1A", t0)));
  net.HandleSyncRecord(TNetMessage::Contact("!!", Contact("3_2", "B1B", t0)));
  host.failBatches = 100;  // half of the first attempt gets in, then nothing
  ASSERT_TRUE(EndSync());
  EXPECT_EQ(host.log.size(), 1u);
  EXPECT_EQ(host.errors, std::vector<std::string>{"disk full"});
  EXPECT_EQ(host.syncDone, 1);
}

// A merge run in slices: each slice gives the caller's loop back with the
// progress, and the whole merge ends as one run at once would.
TEST_F(StationNetTest, SyncMergesInSlicesWithProgress) {
  for (int i = 0; i < 1000; ++i) host.log.push_back(Contact("1_" + std::to_string(i), "L" + std::to_string(i), t0));
  net.BeginSync();
  ASSERT_TRUE(net.HandleSyncRecord(TNetMessage::Text("$$", "")));
  EXPECT_TRUE(net.Merging());
  EXPECT_FALSE(net.MergeStep(std::chrono::microseconds(0)));
  EXPECT_LT(host.sent.size(), 1000u);
  EXPECT_EQ(host.progress.back(), std::make_pair(host.sent.size(), std::size_t{1000}));
  EXPECT_EQ(host.syncDone, 0);
  int slices = 1;
  while (!net.MergeStep(std::chrono::microseconds(0))) ++slices;
  EXPECT_GT(slices, 1);
  EXPECT_FALSE(net.Merging());
  EXPECT_EQ(host.sent.size(), 1000u);
  EXPECT_EQ(host.sent.back().Cmd(), "N");
  EXPECT_EQ(host.progress.back(), std::make_pair(std::size_t{1000}, std::size_t{1000}));
  EXPECT_EQ(host.syncDone, 1);
}

// The upload half: what the server lacks or holds older goes up; the local
// log stays as it is and no wait window stands in the way.
TEST_F(StationNetTest, AnUploadOnlySyncLeavesTheLocalLogAlone) {
  host.log = {Contact("1_1", "MINE-NEWER", t1), Contact("1_2", "SERVER-NEWER", t0), Contact("1_3", "ONLY-HERE", t0)};
  const TQSODataArr before = host.log;
  net.BeginSync(SyncScope::UploadOnly);
  net.HandleSyncRecord(TNetMessage::Contact("!!", Contact("1_1", "OLD", t0)));
  net.HandleSyncRecord(TNetMessage::Contact("!!", Contact("1_2", "TAKEN", t1)));
  net.HandleSyncRecord(TNetMessage::Contact("!!", Contact("2_9", "ONLY-THERE", t0)));
  ASSERT_TRUE(EndSync());
  EXPECT_EQ(SentCmds(), (std::vector<std::string>{"E", "N"}));
  EXPECT_EQ(host.sent[1].QSO().Call, "ONLY-HERE");
  EXPECT_TRUE(host.log == before);
  EXPECT_TRUE(host.waiting.empty());
  EXPECT_EQ(host.syncDone, 1);
}

// Another station's contact under a real contest: points when the log check
// passes it, the marker and the sender's points when it is a duplicate; on
// disk and in the log either way.
TEST(CommitNetQSO, ScoresValidContactsAndMarksDuplicates) {
  test::ScoringFixture f;
  f.Select(kCqWwDxCw, 2);
  TQSOData first = f.Qso("K1ABC", "20m", "CW", "12:00", "05");
  first.QSOId = "2_1";
  first.Points = 0;
  ASSERT_TRUE(CommitNetQSO(f.Ctx(), first));
  EXPECT_GT(first.Points, 0);
  EXPECT_EQ(first.Note, "");

  TQSOData dupe = f.Qso("K1ABC", "20m", "CW", "12:05", "05");
  dupe.QSOId = "3_1";
  dupe.Points = 9;
  dupe.Note = "##Dupe## late";
  ASSERT_TRUE(CommitNetQSO(f.Ctx(), dupe));
  EXPECT_EQ(dupe.Points, 9);
  EXPECT_EQ(dupe.Note, "##Dupe##  late");

  ASSERT_EQ(f.log.size(), 2u);
  TQSODataArr disk;
  std::string name = f.logFile;
  ASSERT_TRUE(LoadLogFile(name, disk));
  ASSERT_EQ(disk.size(), 2u);
  EXPECT_EQ(disk[1].Note, "##Dupe##  late");
}

// A repeat that another station logged brings no multiplier here either,
// whatever its exchange says.
TEST(CommitNetQSO, ATeamRepeatBringsNoMultiplier) {
  test::ScoringFixture f;
  f.Select(kCqWwDxCw, 2);
  f.state.Mults1 = {{"K", {}}};
  f.state.Mults2 = {{"04", {}}, {"05", {}}};
  TQSOData first = f.Qso("K1ABC", "20m", "CW", "12:00", "05");
  first.QSOId = "2_1";
  ASSERT_TRUE(CommitNetQSO(f.Ctx(), first));
  EXPECT_EQ(f.state.TotalMults, 2);

  TQSOData again = f.Qso("K1ABC", "20m", "CW", "12:05", "04");
  again.QSOId = "3_1";
  ASSERT_TRUE(CommitNetQSO(f.Ctx(), again));
  EXPECT_EQ(again.MultString, "- -");
  EXPECT_EQ(f.state.TotalMults, 2);
  EXPECT_EQ(f.state.Mults2[0].Bands[0], 0) << "zone 04 stays unworked";
}

}  // namespace
}  // namespace quorva

namespace quorva {
namespace {

// With a server that answers K (its L#OK says so) the serial handed out is
// the one the station sends, even while its serial is locked; nothing else
// moves a locked serial, and the answer counts only while the contact it
// was taken for is still to be logged.
TEST_F(StationNetTest, TheSerialHandedOutForOwnKReplacesTheLockedOne) {
  auto serial = [](const char* cmd, const char* text) {
    TNetMessage m;
    m.SetCmd(cmd);
    m.SetSentExch(text);
    return m;
  };
  TNetMessage ok = TNetMessage::Text("L#OK", "PC1,1");
  ok.SetAnswersSerials();
  net.HandleMessage(ok);
  ASSERT_TRUE(net.ServerAnswersSerials());

  net.NetLockSerial(0);
  EXPECT_TRUE(net.SerialAwaited());
  net.HandleMessage(serial("#", "008"));  // another station's K: passed over
  EXPECT_TRUE(host.sentExch.empty());
  net.HandleMessage(serial("#K", "007"));
  EXPECT_EQ(host.sentExch, std::vector<std::string>{"007"});
  EXPECT_TRUE(cfg.SerialLocked);
  EXPECT_FALSE(net.SerialAwaited());
  net.HandleMessage(serial("#K", "009"));  // none awaited
  EXPECT_EQ(host.sentExch.size(), 1u);

  // Logged before the answer came: the late answer changes nothing.
  net.NetLockSerial(1);
  ASSERT_TRUE(net.NetAddQSO(Contact("1_1", "DL1AA", t0)));
  EXPECT_FALSE(net.SerialAwaited());
  net.HandleMessage(serial("#K", "010"));
  EXPECT_EQ(host.sentExch.size(), 1u);

  // "Never lock": K after the contact, the lock given up at once; and the
  // second radio's K after its contact. Neither is waited for or shown.
  net.NetLockSerial(0);
  cfg.SerialLocked = false;
  net.HandleMessage(serial("#K", "011"));
  net.NetLockSerial(2);
  EXPECT_FALSE(net.SerialAwaited());
  net.HandleMessage(serial("#K", "012"));
  EXPECT_EQ(host.sentExch.size(), 1u);

  // An older server says nothing of it: nothing is waited for.
  net.ConnectionClosed();
  net.HandleMessage(TNetMessage::Text("L#OK", "PC1,1"));
  EXPECT_FALSE(net.ServerAnswersSerials());
  cfg.SerialLocked = false;
  net.NetLockSerial(0);
  EXPECT_FALSE(net.SerialAwaited());
}

}  // namespace
}  // namespace quorva
