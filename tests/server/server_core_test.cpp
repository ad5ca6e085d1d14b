#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <random>

#include "engine/contest_names.h"
#include "engine/file_util.h"
#include "net/station_net.h"
#include "server/core/descriptor_limit.h"
#include "server/core/serial_counter.h"
#include "server/core/server_core.h"
#include "engine/temp_dir.h"
#include "server_fakes.h"

using namespace quorva;
using quorva::test::FakeConnection;

namespace {

TQSOData Contact(const std::string& id, const std::string& call, const std::string& sent = "001") {
  TQSOData q;
  q.QSOId = id;
  q.QSODate = EncodeDateTime(2024, 5, 18);
  q.QSOTime = "12:34";
  q.Call = call;
  q.Band = "20m";
  q.Mode = "CW";
  q.RSTSent = "599";
  q.SentExch = sent;
  q.RSTRcvd = "599";
  q.RcvdExch = "015";
  q.Points = 1;
  q.ModTime = EncodeDateTime(2024, 5, 18, 12, 34, 56);
  q.Mark = "C";
  return q;
}

class ServerCoreTest : public ::testing::Test {
 protected:
  ServerCoreTest() : clock(EncodeDateTime(2024, 5, 19, 8, 0, 0)) { NewCore(); }

  void NewCore() {
    core = std::make_unique<ServerCore>(dir.File("dorviksrv.dat"), &view);
    core->SetTimeText([] { return std::string("12:00:00"); });
    core->SetClock(&clock);
    ASSERT_TRUE(core->LoadServerLog());
  }

  FakeConnection& Connect(const std::string& address = "10.0.0.1") {
    conns.push_back(std::make_unique<FakeConnection>(address));
    core->MainConnected(conns.back().get());
    return *conns.back();
  }
  void Send(FakeConnection& c, const TNetMessage& m) { core->MainReceived(&c, m.data(), kNetMessageSize); }
  // Logs in; returns the answer's command word.
  std::string Login(FakeConnection& c, const std::string& text) {
    Send(c, TNetMessage::Text("L", text));
    auto got = c.Take();
    EXPECT_EQ(got.size(), 1u);
    return got.empty() ? std::string() : got[0].Cmd();
  }
  // A station as the logging program joins: L, then C with the L#OK record.
  FakeConnection& Join(const std::string& text) {
    FakeConnection& c = Connect();
    EXPECT_EQ(Login(c, text), "L#OK");
    Send(c, TNetMessage::Text("C", text));
    return c;
  }
  void TakeAll() {
    for (auto& c : conns) c->Take();
  }

  test::TempDir dir;
  FixedClock clock;
  test::RecordingView view;
  std::unique_ptr<ServerCore> core;
  std::vector<std::unique_ptr<FakeConnection>> conns;
};

// Points every descriptor this process holds on path at the full device, so
// that writes fail as on a full disk; returns how many there were.
int FillTheDiskOf(const std::string& path) {
  struct stat target {};
  if (::stat(path.c_str(), &target) != 0) return 0;
  int full = ::open("/dev/full", O_RDWR | O_CLOEXEC);
  if (full < 0) return 0;
  int replaced = 0;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    int fd = std::atoi(entry.path().filename().c_str());
    struct stat st {};
    if (fd == full || ::fstat(fd, &st) != 0) continue;
    if (st.st_dev == target.st_dev && st.st_ino == target.st_ino && ::dup3(full, fd, O_CLOEXEC) == fd) ++replaced;
  }
  ::close(full);
  return replaced;
}

// While it lives, no file of this process grows beyond bytes: a write that
// would is cut short or fails.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &old_);
    oldSignal_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit lim = old_;
    lim.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &lim);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, oldSignal_);
  }

 private:
  rlimit old_{};
  void (*oldSignal_)(int) = nullptr;
};

std::vector<std::string> Names(const TAliveList& list) {
  std::vector<std::string> n;
  for (const auto& s : list) n.push_back(s.Name + "," + s.ID);
  return n;
}

}  // namespace

// ------------------------------------------------------------------ admission

TEST_F(ServerCoreTest, AdmissionByNameAndId) {
  FakeConnection& a = Connect("192.168.1.5");
  EXPECT_EQ(Login(a, "a,1"), "L#OK");
  Send(a, TNetMessage::Text("C", "a,1"));
  EXPECT_EQ(Names(core->Stations()), (std::vector<std::string>{"a,1"}));
  EXPECT_EQ(view.listBox, (std::vector<std::string>{"a"}));

  struct Case {
    const char* login;
    const char* answer;
  } cases[] = {{"a,2", "ERR#NAME"}, {"b,1", "ERR#ID"}, {"a,1", "ERR#ID"}, {"b,7", "L#OK"}};
  for (const Case& c : cases) {
    FakeConnection& x = Connect("192.168.1.6");
    EXPECT_EQ(Login(x, c.login), c.answer) << c.login;
  }
  EXPECT_EQ(view.lines[0], "12:00:00 Connection from \"192.168.1.5\"");
  EXPECT_EQ(view.lines[1], "12:00:00 Logged from \"192.168.1.5\" as \"a\" ID=1");
  EXPECT_EQ(view.lines[3], "12:00:00 Refused connection from \"192.168.1.6\". Duplicate name \"a\"");
  EXPECT_EQ(view.lines[5], "12:00:00 Refused connection from \"192.168.1.6\". Duplicate ID=1");

  // The answer is the login record itself, text unchanged, to the sender alone.
  FakeConnection& y = Connect();
  TNetMessage l = TNetMessage::Text("L", "c,3");
  l.Record()[200] = 0x42;
  Send(y, l);
  auto got = y.Take();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].Cmd(), "L#OK");
  // ... but for bytes of padding that tell the station this server orders
  // versions and answers each K with the serial handed out.
  EXPECT_TRUE(got[0].StampsVersions());
  EXPECT_TRUE(got[0].AnswersSerials());
  EXPECT_FALSE(l.StampsVersions());
  EXPECT_FALSE(l.AnswersSerials());
  l.SetStampsVersions();
  l.SetAnswersSerials();
  EXPECT_EQ(std::memcmp(got[0].Record(), l.Record(), kQSORecordSize), 0);
  EXPECT_TRUE(a.Take().empty());

  // After a leaves, its name is free again.
  Send(a, TNetMessage::Text("D", "a"));
  EXPECT_TRUE(a.closed);
  EXPECT_FALSE(a.discarded);
  FakeConnection& z = Connect();
  EXPECT_EQ(Login(z, "a,2"), "L#OK");
}

TEST_F(ServerCoreTest, AdmissionWalkStopsAtFirstEntryAndComparesUntrimmed) {
  Join("a,1");
  Join("b,2");
  FakeConnection& x = Connect("10.0.0.9");
  EXPECT_EQ(Login(x, "a,2"), "ERR#NAME");  // the walk stops at the entry of a
  EXPECT_EQ(Login(x, "c,1 "), "L#OK");     // "1 " is not "1"
  EXPECT_EQ(view.lines.back(), "12:00:00 Logged from \"10.0.0.9\" as \"c\" ID=1");
  // No comma: empty name, the whole text is the ID.
  FakeConnection& y = Connect();
  EXPECT_EQ(Login(y, "2"), "ERR#ID");
  FakeConnection& w = Connect();
  EXPECT_EQ(Login(w, "9"), "L#OK");
  EXPECT_EQ(view.lines.back(), "12:00:00 Logged from \"10.0.0.1\" as \"\" ID=9");
}

TEST_F(ServerCoreTest, StationIsTiedToItsConnection) {
  FakeConnection& a = Join("a,1");
  Join("b,2");
  // A drop without D frees the name and ID.
  core->MainDisconnected(&a);
  EXPECT_EQ(Names(core->Stations()), (std::vector<std::string>{"b,2"}));
  EXPECT_EQ(view.listBox, (std::vector<std::string>{"b"}));
  EXPECT_EQ(view.lines.back(), "12:00:00 Disconnect from \"10.0.0.1\"");
  FakeConnection& again = Connect();
  EXPECT_EQ(Login(again, "a,1"), "L#OK");

  // An admitted login holds its identity until it registers (against
  // another address: from the same one a new login replaces it).
  FakeConnection& rival = Connect("10.0.0.2");
  EXPECT_EQ(Login(rival, "a,1"), "ERR#ID");
  Send(again, TNetMessage::Text("C", "a,1"));
  EXPECT_EQ(Names(core->Stations()), (std::vector<std::string>{"b,2", "a,1"}));

  // D takes the sender's own entry, whatever name its text gives.
  FakeConnection& c = Join("c,3");
  Send(c, TNetMessage::Text("D", "b"));
  EXPECT_EQ(Names(core->Stations()), (std::vector<std::string>{"b,2", "a,1"}));
  EXPECT_EQ(view.listBox, (std::vector<std::string>{"b", "a"}));
  EXPECT_TRUE(c.closed);
}

TEST_F(ServerCoreTest, RecordsOfConnectionsNotAdmittedAreIgnored) {
  FakeConnection& a = Join("a,1");
  FakeConnection& stranger = Connect();
  FakeConnection& refused = Connect();
  EXPECT_EQ(Login(refused, "a,5"), "ERR#NAME");
  TakeAll();

  for (FakeConnection* c : {&stranger, &refused}) {
    Send(*c, TNetMessage::Text("C", "x,9"));
    Send(*c, TNetMessage::Contact("N", Contact("9_1", "DL1AA")));
    Send(*c, TNetMessage::Text("K", "0"));
    Send(*c, TNetMessage::Text("M", "<x>:hello"));
  }
  EXPECT_TRUE(core->ServerQSOs().empty());
  EXPECT_EQ(core->SerialCounter(), 1);
  EXPECT_EQ(Names(core->Stations()), (std::vector<std::string>{"a,1"}));
  EXPECT_TRUE(a.Take().empty());

  // Nor do they receive the team's traffic.
  Send(a, TNetMessage::Text("M", "<a>:hi"));
  EXPECT_EQ(a.Take().size(), 1u);
  EXPECT_TRUE(stranger.Take().empty());
  EXPECT_TRUE(refused.Take().empty());

  // A refused login may be tried again; C must name the admitted identity.
  EXPECT_EQ(Login(refused, "r,5"), "L#OK");
  Send(refused, TNetMessage::Text("C", "other,5"));
  EXPECT_EQ(core->Stations().size(), 1u);
  Send(refused, TNetMessage::Text("C", "r,5"));
  Send(refused, TNetMessage::Text("C", "r,5"));  // registered once only
  EXPECT_EQ(Names(core->Stations()), (std::vector<std::string>{"a,1", "r,5"}));
}

// ------------------------------------------------------------------ relay rules

TEST_F(ServerCoreTest, RelayRuleOfEveryCommand) {
  FakeConnection& a = Join("a,1");
  FakeConnection& b = Join("b,2");
  FakeConnection& c = Join("c,3");
  core->MainReceived(&a, nullptr, 0);
  TakeAll();

  struct Case {
    TNetMessage msg;
    bool toSender, toOthers;
    const char* arrivesAs;  // unchanged when it is the word sent, except for the serial

    const char* protocolLine;  // nullptr: none
  };
  std::vector<Case> cases = {
      {TNetMessage::Text("TX", "0"), false, true, "TX", nullptr},
      {TNetMessage::Text("S", "DX de R1A: 14025.0 UA9ABC"), false, true, "S", "DX de R1A: 14025.0 UA9ABC"},
      {TNetMessage::Text("SD", "UA9ABC 14025.0"), false, true, "SD", "UA9ABC 14025.0"},
      {TNetMessage::Text("M", "<a>:hi"), true, true, "M", "<a>:hi"},
      {TNetMessage::Text("F", "  14025.000 - a"), true, true, "F", "  14025.000 - a"},
      {TNetMessage::Contact("N", Contact("1_1", "DL1AA")), true, true, "N", nullptr},
      {TNetMessage::Contact("N-", Contact("1_2", "DL2AA")), false, false, nullptr, nullptr},
      {TNetMessage::Contact("E", Contact("1_1", "DL1AB")), true, true, "E", nullptr},
      {TNetMessage::Text("K", "1"), true, true, "#", nullptr},
      {TNetMessage::Text("#", ""), true, true, "#", nullptr},
      {TNetMessage::Text("Z", "what"), false, false, nullptr, nullptr},
      {TNetMessage::Text("T", "0"), false, false, nullptr, nullptr},
      {TNetMessage(), false, false, nullptr, nullptr},
  };
  for (Case& cs : cases) {
    SCOPED_TRACE(cs.msg.Cmd());
    std::size_t lines = view.lines.size();
    cs.msg.Record()[qso_layout::Note.offset + 100] = 0x33;  // a byte behind the text, kept on relay
    Send(a, cs.msg);
    auto ga = a.Take(), gb = b.Take(), gc = c.Take();
    EXPECT_EQ(ga.size(), cs.toSender ? 1u : 0u);
    EXPECT_EQ(gb.size(), cs.toOthers ? 1u : 0u);
    EXPECT_EQ(gc.size(), cs.toOthers ? 1u : 0u);
    if (!gb.empty()) {
      EXPECT_EQ(gb[0].Cmd(), cs.arrivesAs);
      EXPECT_EQ(gb[0].Bytes(), gc[0].Bytes());
      EXPECT_EQ(gb[0].Record()[qso_layout::Note.offset + 100], 0x33);
      // The serial gets the counter, an edit the server's stamp.
      if (cs.arrivesAs == cs.msg.Cmd() && cs.msg.Cmd() != "#" && cs.msg.Cmd() != "E") {
        EXPECT_EQ(gb[0].Bytes(), cs.msg.Bytes());
      }
    }
    if (cs.protocolLine) {
      ASSERT_EQ(view.lines.size(), lines + 1);
      EXPECT_EQ(view.lines.back(), cs.protocolLine);
    } else {
      EXPECT_EQ(view.lines.size(), lines);
    }
  }
  // N, N- and the E of a held contact: two contacts, the first edited.
  ASSERT_EQ(core->ServerQSOs().size(), 2u);
  EXPECT_EQ(core->ServerQSOs()[0].Call, "DL1AB");
  EXPECT_EQ(core->ServerQSOs()[1].Call, "DL2AA");
  EXPECT_EQ(view.rows.size(), 2u);
  EXPECT_EQ(view.rows[0].Call, "DL1AB");
}

TEST_F(ServerCoreTest, SerialCounterAnswers) {
  FakeConnection& a = Join("a,1");
  FakeConnection& b = Join("b,2");
  TakeAll();
  Send(a, TNetMessage::Text("#", ""));
  EXPECT_EQ(a.Take().at(0).SentExch(), "001");
  EXPECT_EQ(b.Take().at(0).SentExch(), "001");
  Send(a, TNetMessage::Text("K", "0"));
  // The sender alone is told the serial it took; the others the next free one.
  auto ga = a.Take(), gb = b.Take();
  ASSERT_EQ(ga.size(), 1u);
  EXPECT_EQ(ga[0].Cmd(), "#K");
  EXPECT_EQ(ga[0].SentExch(), "001");
  ASSERT_EQ(gb.size(), 1u);
  EXPECT_EQ(gb[0].Cmd(), "#");
  EXPECT_EQ(gb[0].SentExch(), "002");
  EXPECT_EQ(gb[0].Note(), "0");  // the rest of the K record goes along
  EXPECT_EQ(view.lNum, "002");
  Send(b, TNetMessage::Text("#", ""));
  EXPECT_EQ(a.Take().at(0).SentExch(), "002");  // # does not move the counter
}

// Two stations that show the same serial take one at once: each is handed a
// number of its own, in the order the Ks arrive, and what the server shows
// the others is always the next free one.
TEST_F(ServerCoreTest, StationsTakingASerialAtOnceAreHandedOneEach) {
  FakeConnection& a = Join("a,1");
  FakeConnection& b = Join("b,2");
  FakeConnection& c = Join("c,3");
  TakeAll();
  std::vector<std::string> handed;
  for (int round = 0; round < 20; ++round) {
    const std::string k = round % 2 ? "1" : "0";
    // a's K arrives first; b's right behind it.
    Send(a, TNetMessage::Text("K", k));
    Send(b, TNetMessage::Text("K", k));
    auto ga = a.Take(), gb = b.Take(), gc = c.Take();
    ASSERT_EQ(ga.size(), 2u);
    ASSERT_EQ(gb.size(), 2u);
    ASSERT_EQ(gc.size(), 2u);
    EXPECT_EQ(ga[0].Cmd(), "#K");
    EXPECT_EQ(gb[1].Cmd(), "#K");
    handed.push_back(ga[0].SentExch());
    handed.push_back(gb[1].SentExch());
    // The other's K shows the next free serial, never one handed out.
    EXPECT_EQ(ga[1].Cmd(), "#");
    EXPECT_EQ(ga[1].SentExch(), SerialCounterText(2 * round + 3));
    EXPECT_EQ(gb[0].Cmd(), "#");
    EXPECT_EQ(gb[0].SentExch(), SerialCounterText(2 * round + 2));
    EXPECT_EQ(gc[1].SentExch(), ga[1].SentExch());
  }
  for (std::size_t i = 0; i < handed.size(); ++i) EXPECT_EQ(handed[i], SerialCounterText(static_cast<int32_t>(i + 1)));
  EXPECT_EQ(core->SerialCounter(), 41);
}

// A station cut off from the server logs serials of its own; once its
// contacts reach the server (sent, or uploaded by a synchronisation), the
// counter goes past them, so that no number logged is handed out again. A
// deleted contact or a lower number moves nothing.
TEST_F(ServerCoreTest, SerialsLoggedWhileCutOffAreNotHandedOutAgain) {
  FakeConnection& a = Join("a,1");
  FakeConnection& b = Join("b,2");
  Send(a, TNetMessage::Text("K", "0"));
  Send(a, TNetMessage::Contact("N", Contact("1_1", "DL1AA", "001")));
  Send(b, TNetMessage::Contact("N", Contact("2_1", "DL2AA", "002")));  // b was away
  Send(b, TNetMessage::Contact("N", Contact("2_2", "DL3AA", "003")));
  TQSOData deleted = Contact("2_3", "DL4AA", "050");
  deleted.Points = -1;
  Send(b, TNetMessage::Contact("N", deleted));
  Send(b, TNetMessage::Contact("N", Contact("2_4", "DL5AA", "002")));
  EXPECT_EQ(core->SerialCounter(), 4);
  EXPECT_EQ(view.lNum, "004");
  TakeAll();
  Send(a, TNetMessage::Text("K", "0"));
  EXPECT_EQ(a.Take().at(0).SentExch(), "004");
  EXPECT_EQ(b.Take().at(0).SentExch(), "005");
}

TEST_F(ServerCoreTest, EditOfUnknownContactIsAppendedAndLastEditWins) {
  FakeConnection& a = Join("a,1");
  FakeConnection& b = Join("b,2");
  Send(a, TNetMessage::Contact("N", Contact("1_1", "DL1AA")));
  Send(a, TNetMessage::Contact("N", Contact("1_1", "DL1AA")));  // the same contact again: held once
  TakeAll();
  TQSOData newer = Contact("1_1", "DL1AB");
  newer.ModTime += 1;
  TQSOData older = Contact("1_1", "DL1AC");
  Send(b, TNetMessage::Contact("E", newer));
  Send(b, TNetMessage::Contact("E", older));
  ASSERT_EQ(core->ServerQSOs().size(), 1u);
  EXPECT_EQ(core->ServerQSOs()[0].Call, "DL1AC");

  Send(b, TNetMessage::Contact("E", Contact("2_7", "OK1AA")));
  ASSERT_EQ(core->ServerQSOs().size(), 2u);
  EXPECT_EQ(view.rows.back().Call, "OK1AA");
  // Every version stored goes to every station, its sender too.
  EXPECT_EQ(a.Take().size(), 3u);
  EXPECT_EQ(b.Take().size(), 3u);
}

TEST_F(ServerCoreTest, DeletionMarksTheLastCopyAndAnnouncesTheSerialAfterTheLastContact) {
  FakeConnection& a = Join("a,1");
  FakeConnection& b = Join("b,2");
  Send(a, TNetMessage::Contact("N", Contact("1_1", "DL1AA")));
  TQSOData qtc = Contact("1_2", "DL2AA");
  qtc.Mark = "QTC";
  Send(a, TNetMessage::Contact("N", qtc));
  Send(a, TNetMessage::Text("K", "0"));
  TakeAll();

  TNetMessage r;
  r.SetCmd("R");
  r.SetText(qso_layout::QSOId, "1_1");
  Send(b, r);
  EXPECT_EQ(b.Take().size(), 1u);  // R only: not the last contact
  a.Take();
  const TQSOData& d = core->ServerQSOs()[0];
  EXPECT_EQ(d.Points, -1);
  EXPECT_EQ(d.Mark, "C*");
  EXPECT_EQ(d.ModTime, clock.NowUtc());
  EXPECT_EQ(d.Call, "DL1AA");
  EXPECT_EQ(view.rows[0].Points, -1);

  r.SetText(qso_layout::QSOId, "1_2");
  Send(b, r);
  auto got = a.Take();
  ASSERT_EQ(got.size(), 2u);
  // R goes on with the deleted version as stored.
  EXPECT_EQ(got[0].Cmd(), "R");
  EXPECT_EQ(got[0].QSOId(), "1_2");
  EXPECT_EQ(got[0].RecordBytes(), core->ServerRecords()[1]);
  EXPECT_EQ(got[1].Cmd(), "#");
  EXPECT_EQ(got[1].SentExch(), "002");  // the counter is not given back
  EXPECT_EQ(core->ServerQSOs()[1].Mark, "QTC*");
  Send(b, r);  // a second deletion: Mark is full
  EXPECT_EQ(core->ServerQSOs()[1].Mark, "QTC*");

  TakeAll();
  r.SetText(qso_layout::QSOId, "9_9");
  Send(b, r);
  EXPECT_TRUE(a.Take().empty());
  EXPECT_TRUE(b.Take().empty());
}

// The server orders the versions of a contact as they reach it: each one
// stored is stamped later than the one before, whatever the sender's clock,
// and goes to every station; a copy never edited since never replaces it.
TEST_F(ServerCoreTest, VersionsAreOrderedAsTheyReachTheServerWhateverTheClocks) {
  FakeConnection& a = Join("a,1");
  FakeConnection& b = Join("b,2");
  const TQSOData logged = Contact("1_1", "DL1AA");
  Send(a, TNetMessage::Contact("N", logged));
  TakeAll();
  const TDateTime hours2 = 2.0 / 24;
  auto held = [&] { return core->ServerQSOs()[0]; };
  auto edit = [&](const std::string& call, TDateTime mod) {
    TQSOData q = logged;
    q.Call = call;
    q.ModTime = mod;
    q.EditedHere = true;
    return TNetMessage::Contact("E", q);
  };

  // B's clock is two hours slow: its edit is stored, stamped by the server's
  // clock, and relayed to both without the mark of an edit awaiting its answer.
  Send(b, edit("DL1AB", clock.NowUtc() - hours2));
  EXPECT_EQ(held().Call, "DL1AB");
  EXPECT_EQ(held().ModTime, clock.NowUtc());
  EXPECT_FALSE(held().EditedHere);
  for (FakeConnection* c : {&a, &b}) {
    auto got = c->Take();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].Cmd(), "E");
    EXPECT_EQ(got[0].RecordBytes(), core->ServerRecords()[0]);
  }

  // A copy that was never edited, sent again or uploaded by a
  // synchronisation, changes nothing, however late its time.
  TQSOData stale = logged;
  stale.ModTime = clock.NowUtc() + 1;
  for (const char* cmd : {"N", "N-"}) Send(a, TNetMessage::Contact(cmd, stale));
  EXPECT_EQ(held().Call, "DL1AB");
  EXPECT_TRUE(a.Take().empty());
  EXPECT_TRUE(b.Take().empty());

  // An edit that says what is held already is no new version: only a station
  // that awaits the answer to its edit hears the version held.
  const TNetMessage same = edit("DL1AB", clock.NowUtc() + hours2);
  Send(a, same);
  auto got = a.Take();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].RecordBytes(), core->ServerRecords()[0]);
  EXPECT_TRUE(b.Take().empty());
  TNetMessage sameUnmarked = same;
  sameUnmarked.SetEditedHere(false);
  Send(a, sameUnmarked);
  EXPECT_TRUE(a.Take().empty());

  // A's clock is two hours fast: its edit keeps its time, and a correction
  // from a station with a right clock is still a later version.
  Send(a, edit("DL1AC", clock.NowUtc() + hours2));
  EXPECT_EQ(held().ModTime, clock.NowUtc() + hours2);
  Send(b, edit("DL1AD", clock.NowUtc()));
  EXPECT_EQ(held().Call, "DL1AD");
  EXPECT_GT(held().ModTime, clock.NowUtc() + hours2);
  EXPECT_FALSE(SameModTime(held().ModTime, clock.NowUtc() + hours2));
  // An edit sent as N by a station that holds it edited is an edit, too.
  TQSOData viaN = logged;
  viaN.Call = "DL1AE";
  viaN.EditedHere = true;
  Send(a, TNetMessage::Contact("N", viaN));
  EXPECT_EQ(held().Call, "DL1AE");
  // So is a deletion: after the latest version.
  const TDateTime before = held().ModTime;
  TNetMessage r;
  r.SetCmd("R");
  r.SetText(qso_layout::QSOId, "1_1");
  Send(b, r);
  EXPECT_EQ(held().Points, -1);
  EXPECT_GT(held().ModTime, before);
  ASSERT_EQ(core->ServerQSOs().size(), 1u);

  // The log file holds the same versions.
  std::vector<QSOBytes> stored;
  ASSERT_TRUE(LoadLogRecords(core->LogFileName(), stored));
  EXPECT_EQ(stored, core->ServerRecords());
}

// A contact whose dates or frequency the stations would refuse (a number
// that is none) is neither stored nor relayed, nor one dated before 1900.
TEST_F(ServerCoreTest, ContactsWithoutUsableDatesOrFrequencyAreDropped) {
  FakeConnection& a = Join("a,1");
  TakeAll();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const TDateTime day = EncodeDateTime(2024, 1, 1);
  struct Case {
    double date, mod, freq;
    bool kept;
  } cases[] = {
      {EncodeDateTime(1900, 1, 1), 45000, 14025000, true}, {EncodeDateTime(1899, 12, 31), 45000, 0, false},
      {0, 45000, 0, false},                                {nan, 45000, 0, false},
      {inf, 45000, 0, false},                              {1e300, 45000, 0, false},
      {day, nan, 0, false},                                {day, -1e300, 0, false},
      {EncodeDateTime(9999, 12, 31), 0, 0, true},          {day, 45000, inf, false},
      {day, 45000, -inf, false},                           {day, 45000, nan, false},
      {day, 45000, -1, true},  // no frequency recorded
  };
  std::size_t kept = 0;
  for (const Case& c : cases) {
    for (const char* cmd : {"N", "E"}) {
      TQSOData q = Contact("1_" + std::to_string(kept + 100), "DL1AA");
      q.QSODate = c.date;
      q.ModTime = c.mod;
      q.Freq = c.freq;
      // The station's own check of a record from the server agrees.
      EXPECT_EQ(TNetMessage::Contact(cmd, q).NumbersSound(), std::isfinite(c.date) && std::isfinite(c.mod) && std::isfinite(c.freq));
      Send(a, TNetMessage::Contact(cmd, q));
      if (c.kept) {
        ++kept;
      }
      EXPECT_EQ(core->ServerQSOs().size(), kept) << cmd << " " << c.date << " " << c.mod << " " << c.freq;
    }
  }
  EXPECT_EQ(a.Take().size(), 6u);  // the N and the E of each kept contact come back
}

// ------------------------------------------------------------------ log file

TEST_F(ServerCoreTest, FileKeepsTheBytesThatArrivedAndReloadsIdentically) {
  FakeConnection& a = Join("a,1");
  TNetMessage n = TNetMessage::Contact("N", Contact("1_1", "DL1AA"));
  n.Record()[qso_layout::Call.offset + 10] = 0x7E;  // behind the text
  n.Record()[13] = 0x01;                            // padding
  n.Record()[qso_layout::Note.offset] = 250;        // beyond capacity
  Send(a, n);
  Send(a, TNetMessage::Contact("N-", Contact("1_2", "DL2AA")));
  TNetMessage r;
  r.SetCmd("R");
  r.SetText(qso_layout::QSOId, "1_2");
  Send(a, r);

  std::string bytes;
  ASSERT_TRUE(ReadWholeFile(core->LogFileName(), bytes));
  ASSERT_EQ(bytes.size(), 2 * kQSORecordSize);
  QSOBytes expect = n.RecordBytes();
  expect[qso_layout::Note.offset] = 127;  // the only byte that changes
  EXPECT_EQ(std::memcmp(bytes.data(), expect.data(), kQSORecordSize), 0);

  auto before = core->ServerRecords();
  auto qsos = core->ServerQSOs();
  view = test::RecordingView();
  NewCore();
  EXPECT_EQ(core->ServerRecords(), before);
  EXPECT_EQ(core->ServerQSOs(), qsos);
  EXPECT_EQ(view.rows.size(), 2u);
  EXPECT_EQ(core->SerialCounter(), 1);

  // A sync transfer sends the stored bytes.
  FakeConnection s;
  core->SinhroConnected(&s);
  auto got = s.Take();
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0].Cmd(), "!!");
  EXPECT_EQ(got[0].RecordBytes(), before[0]);
  EXPECT_EQ(got[1].Points(), -1);
  EXPECT_EQ(got[2].Cmd(), "$$");
  EXPECT_EQ(got[2].RecordBytes(), QSOBytes{});
}

TEST_F(ServerCoreTest, TornTailIsOverwrittenByTheNextContact) {
  QSOBytes one = EncodeQSO(Contact("1_1", "DL1AA"));
  ASSERT_TRUE(WriteFileAtomically(dir.File("dorviksrv.dat"),
                                  std::string(reinterpret_cast<const char*>(one.data()), one.size()) + "torn"));
  NewCore();
  EXPECT_EQ(core->ServerQSOs().size(), 1u);
  FakeConnection& a = Join("a,1");
  Send(a, TNetMessage::Contact("N", Contact("1_2", "DL2AA")));
  std::string bytes;
  ASSERT_TRUE(ReadWholeFile(core->LogFileName(), bytes));
  EXPECT_EQ(bytes.size(), 2 * kQSORecordSize);
}

TEST_F(ServerCoreTest, RecordThatCannotBeStoredIsNotRelayed) {
  FakeConnection& a = Join("a,1");
  FakeConnection& b = Join("b,2");
  Send(a, TNetMessage::Contact("N", Contact("1_1", "DL1AA")));
  TakeAll();
  // The disk is full: nothing more can be written.
  ASSERT_GT(FillTheDiskOf(core->LogFileName()), 0);

  std::size_t lines = view.lines.size();
  Send(a, TNetMessage::Contact("N", Contact("1_2", "DL2AA")));
  Send(a, TNetMessage::Contact("E", Contact("1_1", "DL1AB")));
  TNetMessage r;
  r.SetCmd("R");
  r.SetText(qso_layout::QSOId, "1_1");
  Send(a, r);
  // The sender alone hears of each record refused, the record as it came.
  auto answers = a.Take();
  ASSERT_EQ(answers.size(), 3u);
  for (const TNetMessage& m : answers) EXPECT_EQ(m.Cmd(), "ERR#STORE");
  EXPECT_EQ(answers[0].RecordBytes(), EncodeQSO(Contact("1_2", "DL2AA")));
  EXPECT_EQ(answers[1].QSO().Call, "DL1AB");
  EXPECT_EQ(answers[2].QSOId(), "1_1");
  EXPECT_TRUE(b.Take().empty());
  // Said once, naming the station and the contact.
  ASSERT_EQ(view.lines.size(), lines + 1);
  EXPECT_EQ(view.lines[lines], "12:00:00 Contact \"DL2AA\" (ID \"1_2\") from station \"a\" at \"10.0.0.1\" not stored and "
                               "not relayed: Cannot write the log file \"" + core->LogFileName() +
                               "\": No space left on device; until the log file takes writes again, what it refuses is "
                               "counted and its station told");
  // Memory still matches what the file held.
  ASSERT_EQ(core->ServerQSOs().size(), 1u);
  EXPECT_EQ(core->ServerQSOs()[0].Call, "DL1AA");
  EXPECT_EQ(core->ServerQSOs()[0].Points, 1);
}

// The file refuses writes for a while (a size limit here, as a full disk):
// the senders are told of what was refused and the event log says it once;
// a refused contact is tried again at every tick, and the write that works is
// said once, with the count, and asks the stations told to send again what
// they owe, which then reaches everyone.
TEST_F(ServerCoreTest, RefusedContactsAreToldCountedAndAskedForOnceTheFileTakesWritesAgain) {
  FakeConnection& a = Join("a,1");
  FakeConnection& b = Join("b,2");
  FakeConnection& c = Join("c,3");
  Send(a, TNetMessage::Contact("N", Contact("1_1", "DL1AA")));
  TakeAll();
  auto words = [](FakeConnection& x) {
    std::vector<std::string> w;
    for (const TNetMessage& m : x.Take()) w.push_back(m.Cmd() + " " + m.QSOId());
    return w;
  };
  const std::size_t lines = view.lines.size();
  {
    FileSizeLimit limit(kQSORecordSize);
    std::vector<uint8_t> bytes;
    for (const char* id : {"1_2", "1_3"}) {
      TNetMessage m = TNetMessage::Contact("N", Contact(id, "DL2AA"));
      bytes.insert(bytes.end(), m.data(), m.data() + kNetMessageSize);
    }
    core->MainReceived(&a, bytes.data(), bytes.size());
    Send(b, TNetMessage::Contact("N", Contact("2_1", "OK1AA")));
    core->Tick();  // tried again and refused again: no news
    EXPECT_EQ(words(a), (std::vector<std::string>{"ERR#STORE 1_2", "ERR#STORE 1_3"}));
    EXPECT_EQ(words(b), (std::vector<std::string>{"ERR#STORE 2_1"}));
    EXPECT_TRUE(c.Take().empty());
    ASSERT_EQ(view.lines.size(), lines + 1);
    EXPECT_NE(view.lines[lines].find("Contact \"DL2AA\" (ID \"1_2\") from station \"a\" at \"10.0.0.1\" not stored"),
              std::string::npos)
        << view.lines[lines];
    EXPECT_EQ(core->ServerRecords().size(), 1u);
  }
  core->Tick();
  EXPECT_EQ(words(a), (std::vector<std::string>{"STORE#OK ", "N 1_2"}));
  EXPECT_EQ(words(b), (std::vector<std::string>{"STORE#OK ", "N 1_2"}));
  EXPECT_EQ(words(c), (std::vector<std::string>{"N 1_2"}));
  ASSERT_EQ(view.lines.size(), lines + 2);
  EXPECT_EQ(view.lines.back(), "12:00:00 The log file \"" + core->LogFileName() +
                                   "\" takes writes again: 3 contacts, edits or deletions were refused since 12:00:00; "
                                   "2 stations were asked to send again what was refused");
  core->Tick();
  EXPECT_EQ(view.lines.size(), lines + 2);

  // What they owe comes again, as their upload sends it.
  for (const char* id : {"1_2", "1_3"}) Send(a, TNetMessage::Contact("N", Contact(id, "DL2AA")));
  Send(b, TNetMessage::Contact("N", Contact("2_1", "OK1AA")));
  EXPECT_EQ(words(c), (std::vector<std::string>{"N 1_3", "N 2_1"}));
  std::vector<std::string> ids;
  for (const TQSOData& q : core->ServerQSOs()) ids.push_back(q.QSOId);
  EXPECT_EQ(ids, (std::vector<std::string>{"1_1", "1_2", "1_3", "2_1"}));
  std::vector<QSOBytes> stored;
  ASSERT_TRUE(LoadLogRecords(core->LogFileName(), stored));
  EXPECT_EQ(stored, core->ServerRecords());
  EXPECT_EQ(view.lines.size(), lines + 2);
}

// Each contact is written before it is relayed; the flush to disk is batched:
// the owner hears of the first unflushed write and flushes later, and a stop
// flushes whatever is left.
// The log moved away, deleted or replaced while the server runs: what was
// moved keeps what it had, and the server goes on in a new file at the log's
// name that holds the whole log.
TEST_F(ServerCoreTest, ALogMovedAwayDeletedOrReplacedGoesOnInANewFileAtItsName) {
  const std::string log = core->LogFileName();
  auto fileRecords = [](const std::string& path) {
    std::vector<QSOBytes> records;
    EXPECT_TRUE(LoadLogRecords(path, records));
    return records;
  };
  auto lastEvent = [this] { return view.lines.empty() ? std::string() : view.lines.back(); };
  FakeConnection& a = Join("a,1");
  Send(a, TNetMessage::Contact("N", Contact("1_1", "DL1AA")));
  Send(a, TNetMessage::Contact("N", Contact("1_2", "DL2AA")));
  const std::vector<QSOBytes> two(core->ServerRecords().begin(), core->ServerRecords().end());

  const std::string moved = dir.File("moved.dat");
  ASSERT_EQ(std::rename(log.c_str(), moved.c_str()), 0);
  Send(a, TNetMessage::Contact("N", Contact("1_3", "DL3AA")));
  EXPECT_EQ(lastEvent(), "12:00:00 The log file \"" + log +
                             "\" was deleted or moved away while the server was running; it goes on in a new file of "
                             "that name with the 2 contacts it holds");
  Send(a, TNetMessage::Contact("E", Contact("1_1", "DL1AB")));
  EXPECT_EQ(fileRecords(moved), two);
  ASSERT_EQ(core->ServerRecords().size(), 3u);
  EXPECT_EQ(core->ServerQSOs()[0].Call, "DL1AB");
  EXPECT_EQ(fileRecords(log), core->ServerRecords());

  ASSERT_EQ(::unlink(log.c_str()), 0);
  Send(a, TNetMessage::Contact("N", Contact("1_4", "DL4AA")));
  EXPECT_NE(lastEvent().find("with the 3 contacts it holds"), std::string::npos) << lastEvent();
  EXPECT_EQ(fileRecords(log), core->ServerRecords());

  QSOBytes other = EncodeQSO(Contact("9_9", "OTHER"));
  ASSERT_TRUE(WriteFileAtomically(log, std::string(reinterpret_cast<const char*>(other.data()), other.size())));
  TNetMessage r;
  r.SetCmd("R");
  r.SetText(qso_layout::QSOId, "1_2");
  Send(a, r);
  EXPECT_NE(lastEvent().find("was replaced by another file"), std::string::npos) << lastEvent();
  EXPECT_EQ(fileRecords(ChangeFileExt(log, ".old")), std::vector<QSOBytes>{other});
  ASSERT_EQ(core->ServerRecords().size(), 4u);
  EXPECT_EQ(core->ServerQSOs()[1].Points, -1);
  EXPECT_EQ(fileRecords(log), core->ServerRecords());
  EXPECT_EQ(fileRecords(moved), two);
}

// The log cut short, written past its end or written over at the same size by
// another program: nothing is written into the gap, over the record another
// program added or into its records; the server says so and goes on in a new
// file holding its whole log, the file found kept.
TEST_F(ServerCoreTest, ALogCutShortAppendedToOrWrittenOverGoesOnInANewFileAtItsName) {
  const std::string log = core->LogFileName();
  const std::string old = ChangeFileExt(log, ".old");
  auto fileRecords = [](const std::string& path) {
    std::vector<QSOBytes> records;
    EXPECT_TRUE(LoadLogRecords(path, records));
    return records;
  };
  FakeConnection& a = Join("a,1");
  for (const char* id : {"1_1", "1_2", "1_3"}) Send(a, TNetMessage::Contact("N", Contact(id, "DL1AA")));
  TakeAll();
  const QSOBytes foreign = EncodeQSO(Contact("9_9", "OTHER"));
  auto writeOver = [&](bool lastAtTheSameTime) {
    struct stat st {};
    ASSERT_EQ(::stat(log.c_str(), &st), 0);
    const int fd = ::open(log.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    const off_t last = (st.st_size / static_cast<off_t>(kQSORecordSize) - 1) * static_cast<off_t>(kQSORecordSize);
    ASSERT_EQ(::pwrite(fd, foreign.data(), foreign.size(), lastAtTheSameTime ? last : 0),
              static_cast<ssize_t>(foreign.size()));
    const timespec times[2] = {st.st_atim, {st.st_mtim.tv_sec + (lastAtTheSameTime ? 0 : 1), st.st_mtim.tv_nsec}};
    ASSERT_EQ(::futimens(fd, times), 0);
    ::close(fd);
  };
  struct Case {
    const char* what;
    std::function<void()> damage;
    const char* told;
  };
  const Case cases[] = {
      {"cut short", [&] { ASSERT_EQ(::truncate(log.c_str(), kQSORecordSize), 0); }, "was cut short by another program"},
      {"appended to",
       [&] {
         const int fd = ::open(log.c_str(), O_WRONLY | O_APPEND);
         ASSERT_GE(fd, 0);
         ASSERT_EQ(::write(fd, foreign.data(), foreign.size()), static_cast<ssize_t>(foreign.size()));
         ::close(fd);
       },
       "was written to by another program"},
      // Written over at the same size: the first record, the time moved on;
      // the last record within the same tick of the clock, its bytes tell.
      {"written over", [&] { writeOver(false); }, "was written over by another program"},
      {"written over at the same time", [&] { writeOver(true); }, "was written over by another program"},
  };
  int n = 3;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::size_t lines = view.lines.size();
    c.damage();
    const std::vector<QSOBytes> damaged = fileRecords(log);
    // An edit (written in place) and a new contact (appended).
    Send(a, TNetMessage::Contact("E", Contact("1_1", "DL1AB")));
    Send(a, TNetMessage::Contact("N", Contact(("1_" + std::to_string(++n)).c_str(), "DL2AA")));
    ASSERT_GT(view.lines.size(), lines);
    EXPECT_NE(view.lines[lines].find(c.told), std::string::npos) << view.lines[lines];
    EXPECT_NE(view.lines[lines].find("kept as \"" + old + "\""), std::string::npos) << view.lines[lines];
    EXPECT_EQ(fileRecords(old), damaged);
    EXPECT_EQ(fileRecords(log), core->ServerRecords());
    EXPECT_EQ(core->ServerRecords().size(), static_cast<std::size_t>(n));
    EXPECT_EQ(core->ServerQSOs()[0].Call, "DL1AB");
  }
}

TEST_F(ServerCoreTest, FlushToDiskIsBatchedAndDoneOnStop) {
  int told = 0;
  core->SetOnUnflushed([&] { ++told; });
  FakeConnection& a = Join("a,1");
  EXPECT_FALSE(core->HasUnflushed());
  TNetMessage r;
  r.SetCmd("R");
  r.SetText(qso_layout::QSOId, "1_1");
  const TNetMessage sent[] = {TNetMessage::Contact("N", Contact("1_1", "DL1AA")),
                              TNetMessage::Contact("E", Contact("1_1", "DL1AB")), r,
                              TNetMessage::Contact("N", Contact("1_2", "DL2AA"))};
  for (const TNetMessage& m : sent) {
    Send(a, m);
    EXPECT_EQ(told, 1);
    EXPECT_TRUE(core->HasUnflushed());
    std::vector<QSOBytes> stored;
    ASSERT_TRUE(LoadLogRecords(core->LogFileName(), stored));
    EXPECT_EQ(stored, core->ServerRecords()) << "the file holds what was relayed";
  }
  EXPECT_EQ(a.Take().size(), 5u);  // N, E, R, #, N
  EXPECT_TRUE(core->FlushPending());
  EXPECT_FALSE(core->HasUnflushed());
  EXPECT_TRUE(core->FlushPending());

  Send(a, TNetMessage::Contact("N", Contact("1_3", "DL3AA")));
  EXPECT_EQ(told, 2);
  core->CloseAll();
  EXPECT_FALSE(core->HasUnflushed());
  EXPECT_EQ(core->ServerRecords().size(), 3u);
}

TEST_F(ServerCoreTest, FailedFlushIsReported) {
  FakeConnection& a = Join("a,1");
  Send(a, TNetMessage::Contact("N", Contact("1_1", "DL1AA")));
  ASSERT_GT(FillTheDiskOf(core->LogFileName()), 0);  // a device that cannot be flushed
  std::size_t lines = view.lines.size();
  EXPECT_FALSE(core->FlushPending());
  ASSERT_EQ(view.lines.size(), lines + 1);
  EXPECT_NE(view.lines.back().find("Cannot flush the log file"), std::string::npos);
}

// Frames read together: the contacts among them are stored with one write,
// and everything reaches the stations in the order it came.
TEST_F(ServerCoreTest, RecordsReadTogetherKeepTheirOrder) {
  FakeConnection& a = Join("a,1");
  FakeConnection& b = Join("b,2");
  TakeAll();
  TQSOData undated = Contact("1_9", "DL9AA");
  undated.QSODate = 0;
  const TNetMessage frames[] = {
      TNetMessage::Contact("N", Contact("1_1", "DL1AA")), TNetMessage::Contact("N", Contact("1_2", "DL2AA")),
      TNetMessage::Text("K", "1"),                        TNetMessage::Contact("N-", Contact("1_3", "DL3AA")),
      TNetMessage::Contact("N", undated),                 TNetMessage::Contact("N", Contact("1_4", "DL4AA")),
      TNetMessage::Text("M", "<a>:hi")};
  std::vector<uint8_t> bytes;
  for (const TNetMessage& m : frames) bytes.insert(bytes.end(), m.data(), m.data() + kNetMessageSize);
  core->MainReceived(&a, bytes.data(), bytes.size());

  for (FakeConnection* c : {&a, &b}) {
    std::vector<std::string> got;
    for (const TNetMessage& m : c->Take()) got.push_back(m.Cmd() + " " + m.QSOId() + m.SentExch());
    // The sender of the K is told the serial it took, the other the next one.
    const std::string serial = c == &a ? "#K 001" : "# 002";
    EXPECT_EQ(got, (std::vector<std::string>{"N 1_1001", "N 1_2001", serial, "N 1_4001", "M "}));
  }
  std::vector<QSOBytes> stored;
  ASSERT_TRUE(LoadLogRecords(core->LogFileName(), stored));
  EXPECT_EQ(stored, core->ServerRecords());
  ASSERT_EQ(core->ServerQSOs().size(), 4u);
  EXPECT_EQ(core->ServerQSOs()[2].Call, "DL3AA");
  EXPECT_EQ(view.rows.size(), 4u);
}

// The file takes only part of a run of contacts (here: a size limit met in
// the middle of the second): what it took whole is kept and relayed, the rest
// is reported and relayed to no one, and the next contact goes over the piece.
TEST_F(ServerCoreTest, ContactsTheFileDidNotTakeAreNotRelayed) {
  FakeConnection& a = Join("a,1");
  FakeConnection& b = Join("b,2");
  Send(a, TNetMessage::Contact("N", Contact("1_1", "DL1AA")));
  TakeAll();
  std::vector<uint8_t> bytes;
  for (const char* id : {"1_2", "1_3", "1_4"}) {
    TNetMessage m = TNetMessage::Contact("N", Contact(id, "DL2AA"));
    bytes.insert(bytes.end(), m.data(), m.data() + kNetMessageSize);
  }
  std::size_t lines = view.lines.size();
  {
    FileSizeLimit limit(kQSORecordSize * 2 + kQSORecordSize / 2);
    core->MainReceived(&a, bytes.data(), bytes.size());
  }
  for (FakeConnection* c : {&a, &b}) {
    std::vector<std::string> got;
    for (const TNetMessage& m : c->Take()) got.push_back(m.Cmd() + " " + m.QSOId());
    const std::vector<std::string> relayed{"N 1_2"};
    const std::vector<std::string> answered{"ERR#STORE 1_3", "ERR#STORE 1_4", "N 1_2"};
    EXPECT_EQ(got, c == &a ? answered : relayed);
  }
  ASSERT_EQ(view.lines.size(), lines + 1);
  EXPECT_NE(view.lines.back().find("Contact \"DL2AA\" (ID \"1_3\") from station \"a\" at \"10.0.0.1\" not stored and not relayed"),
            std::string::npos)
      << view.lines.back();
  ASSERT_EQ(core->ServerRecords().size(), 2u);

  Send(a, TNetMessage::Contact("N", Contact("1_5", "DL5AA")));
  EXPECT_EQ(b.Take().size(), 1u);
  EXPECT_NE(view.lines.back().find("takes writes again: 2 contacts"), std::string::npos) << view.lines.back();
  std::vector<QSOBytes> stored;
  ASSERT_TRUE(LoadLogRecords(core->LogFileName(), stored));
  EXPECT_EQ(stored, core->ServerRecords());
  EXPECT_EQ(std::filesystem::file_size(core->LogFileName()), 3 * kQSORecordSize);
}

TEST_F(ServerCoreTest, MissingFileIsCreatedAndUnusablePathIsReported) {
  EXPECT_TRUE(FileExists(dir.File("dorviksrv.dat")));
  ServerCore bad(dir.File("no/such/dir/dorviksrv.dat"));
  LogIoResult r = bad.LoadServerLog();
  EXPECT_FALSE(r);
  EXPECT_NE(r.error.find("dorviksrv.dat"), std::string::npos);
}

// ------------------------------------------------------------------ serial counter

TEST(SerialCounter, TextAndRulesByContest) {
  EXPECT_EQ(SerialCounterText(1), "001");
  EXPECT_EQ(SerialCounterText(7), "007");
  EXPECT_EQ(SerialCounterText(1000), "1000");
  EXPECT_EQ(SerialCounterText(0), "000");

  struct Case {
    std::string_view contest;
    const char* exch;
    const char* serial;
  } cases[] = {
      {kRusChampCw, "0150123", "1501"},  {kRusChampSsb, "Ы15", "15"},
      {kRusCupCw, "015MO", "0"},         {kRusCupSsb, "1234", ""},
      {kRusCupSsb, "123ТЛЕГ", "123"},    {kIota, "015EU123", "15"},
      {kQvjn, "AB12", "12"},             {kUbaDxCw, "ABC", "-1"},
      {kHelvetia, "007", "7"},           {kUbaDxSsb, "", "-1"},
      {kCqWwDxCw, "015", "015"}, {"", "15 ZH", "15 ZH"},
  };
  for (const Case& c : cases) EXPECT_EQ(SerialTextOfExchange(c.contest, c.exch), c.serial) << c.exch;
}

TEST(SerialCounter, ComputedFromTheLogOfContactsNotDeleted) {
  TQSODataArr log;
  EXPECT_EQ(CalcSerialCounter(log, kQvjn), 1);
  for (int i = 1; i <= 15; ++i) log.push_back(Contact("1_" + std::to_string(i), "DL1AA", SerialCounterText(i)));
  EXPECT_EQ(CalcSerialCounter(log, kQvjn), 16);
  TQSOData deleted = Contact("1_99", "DL1AA", "099");
  deleted.Points = -1;
  log.push_back(deleted);
  EXPECT_EQ(CalcSerialCounter(log, kQvjn), 16);
  log.push_back(Contact("1_100", "DL1AA", "1234"));
  EXPECT_EQ(CalcSerialCounter(log, kRusCupCw), 1);  // 4 characters leave no serial
  EXPECT_EQ(CalcSerialCounter(log, kCqWwDxCw), 1235);
  log.push_back(Contact("1_101", "DL1AA", "2147483647"));
  EXPECT_EQ(CalcSerialCounter(log, kCqWwDxCw), std::numeric_limits<int32_t>::max());
}

TEST_F(ServerCoreTest, CounterAfterRestartFollowsTheChosenContest) {
  FakeConnection& a = Join("a,1");
  for (int i = 1; i <= 5; ++i)
    Send(a, TNetMessage::Contact("N", Contact("1_" + std::to_string(i), "DL1AA", SerialCounterText(i) + "MO")));
  NewCore();
  EXPECT_EQ(core->SerialCounter(), 1);
  core->ChooseContest(kIota);
  EXPECT_EQ(core->SerialCounter(), 6);
  EXPECT_EQ(view.lNum, "006");
  core->ChooseContest(kRusCupCw);
  EXPECT_EQ(core->SerialCounter(), 1);
}

// Serials handed out but not yet logged are not handed out again after a
// restart; a log begun anew begins the serials anew.
TEST_F(ServerCoreTest, SerialsHandedOutSurviveARestart) {
  FakeConnection& a = Join("a,1");
  Send(a, TNetMessage::Contact("N", Contact("1_1", "DL1AA", "001")));
  core->ChooseContest(kIota);
  EXPECT_EQ(core->SerialCounter(), 2);
  for (int i = 0; i < 5; ++i) Send(a, TNetMessage::Text("K", "0"));
  EXPECT_EQ(core->SerialCounter(), 7);
  std::string stored;
  ASSERT_TRUE(ReadWholeFile(dir.File("dorviksrv.serial"), stored));
  EXPECT_EQ(stored, "7\r\n");
  EXPECT_EQ(core->SerialFileName(), dir.File("dorviksrv.serial"));

  NewCore();
  EXPECT_EQ(core->SerialCounter(), 7);
  core->ChooseContest(kIota);
  EXPECT_EQ(core->SerialCounter(), 7);
  EXPECT_EQ(view.lNum, "007");
  FakeConnection& b = Join("b,2");
  b.Take();
  Send(b, TNetMessage::Text("K", "0"));
  EXPECT_EQ(b.Take().at(0).SentExch(), "007");  // handed out: the counter goes on to 8
  // A log with higher serials wins over the mark.
  for (int i = 2; i <= 3; ++i)
    Send(b, TNetMessage::Contact("N", Contact("2_" + std::to_string(i), "DL2AA", "020")));
  core->ChooseContest(kIota);
  EXPECT_EQ(core->SerialCounter(), 21);

  // The mark cannot be written: the answer still goes out, says so in the
  // event log, and the mark is stored at a later tick.
  {
    FileSizeLimit nothing(0);
    Send(b, TNetMessage::Text("K", "0"));
  }
  EXPECT_EQ(b.Take().back().SentExch(), "021");
  EXPECT_EQ(view.lines.back(), "12:00:00 The serial counter could not be stored in \"" + dir.File("dorviksrv.serial") +
                                   "\"; it is tried again");
  core->Tick();
  std::string mark;
  ASSERT_TRUE(ReadWholeFile(dir.File("dorviksrv.serial"), mark));
  EXPECT_EQ(mark, "22\r\n");

  // A new log (the old one removed) starts from 1.
  core.reset();
  std::filesystem::remove(dir.File("dorviksrv.dat"));
  NewCore();
  EXPECT_EQ(core->SerialCounter(), 1);
  EXPECT_FALSE(FileExists(dir.File("dorviksrv.serial")));
}

// ------------------------------------------------------------------ synchronisation

TEST_F(ServerCoreTest, SynchronisationGoesToTheAskerAndPastAFailedConnection) {
  FakeConnection& a = Join("a,1");
  Send(a, TNetMessage::Contact("N", Contact("1_1", "DL1AA")));
  Send(a, TNetMessage::Contact("N", Contact("1_2", "DL2AA")));

  FakeConnection first("10.0.0.7"), broken("10.0.0.8"), second("10.0.0.9");
  core->SinhroConnected(&first);
  EXPECT_EQ(first.Take().size(), 3u);
  EXPECT_EQ(view.lines.back(), "12:00:00 Sinhro-Connection from \"10.0.0.7\"");
  broken.failWrites = true;
  core->SinhroConnected(&broken);
  EXPECT_TRUE(broken.closed);
  EXPECT_EQ(view.lines.back(), "12:00:00 Dropped \"10.0.0.8\": it cannot be written to");
  core->SinhroConnected(&second);
  EXPECT_EQ(second.Take().size(), 3u);
  EXPECT_TRUE(first.Take().empty());  // one copy per asker
  core->SinhroDisconnected(&broken);
  core->SinhroDisconnected(&first);
  EXPECT_EQ(view.lines.back(), "12:00:00 Sinhro-disconnect from \"10.0.0.7\"");
  EXPECT_EQ(core->SinhroConnectionCount(), 1u);
}

TEST_F(ServerCoreTest, SynchronisationIsSentAsTheStationTakesIt) {
  int64_t now = 0;
  core->SetMonotonicMs([&] { return now; });
  ServerLimits limits;
  limits.sinhroQueueBytes = 4 * kNetMessageSize;
  limits.sinhroPerAddress = 2;
  limits.sinhroTotal = 3;
  limits.stallMs = 30000;
  core->SetLimits(limits);
  FakeConnection& a = Join("a,1");
  for (int i = 0; i < 10; ++i) Send(a, TNetMessage::Contact("N", Contact("1_" + std::to_string(i), "DL1AA")));

  FakeConnection s1("10.0.0.7"), s2("10.0.0.7"), s3("10.0.0.7"), s4("10.0.0.8"), s5("10.0.0.9");
  for (FakeConnection* s : {&s1, &s2, &s3, &s4, &s5}) s->stalled = true;
  core->SinhroConnected(&s1);
  EXPECT_EQ(s1.queued, 4 * kNetMessageSize);
  core->SinhroConnected(&s2);
  core->SinhroConnected(&s3);  // a third from one address
  EXPECT_TRUE(s3.closed);
  EXPECT_EQ(view.lines.back(), "12:00:00 Dropped \"10.0.0.7\": too many synchronisations from this address");
  core->SinhroConnected(&s4);
  core->SinhroConnected(&s5);  // a fourth in all
  EXPECT_TRUE(s5.closed);
  EXPECT_EQ(view.lines.back(), "12:00:00 Dropped \"10.0.0.9\": too many synchronisations at once");
  core->SinhroDisconnected(&s3);
  core->SinhroDisconnected(&s5);

  // Records appended after the connect are not part of this transfer; an edit is.
  Send(a, TNetMessage::Contact("N", Contact("1_99", "DL9AA")));
  Send(a, TNetMessage::Contact("E", Contact("1_9", "DL9ZZ")));
  std::vector<TNetMessage> got;
  for (int round = 0; round < 10 && !s1.closed; ++round) {
    auto part = s1.Take();
    got.insert(got.end(), part.begin(), part.end());
    if (!got.empty() && got.back().Cmd() == "$$") break;
    s1.queued = 0;
    core->SinhroWritten(&s1);
    EXPECT_LE(s1.queued, 4 * kNetMessageSize);
  }
  ASSERT_EQ(got.size(), 11u);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(got[i].QSOId(), "1_" + std::to_string(i));
  EXPECT_EQ(got[9].QSO().Call, "DL9ZZ");
  EXPECT_EQ(got[10].Cmd(), "$$");

  // One that takes nothing is closed after a while, like a station; one that
  // took everything but stays open, too.
  now = 29999;
  core->Tick();
  EXPECT_FALSE(s2.closed);
  s1.queued = 0;
  core->SinhroWritten(&s1);
  now = 30000;
  core->Tick();
  EXPECT_TRUE(s2.closed && s4.closed);
  EXPECT_FALSE(s1.closed);
  now = 60000;
  core->Tick();
  EXPECT_TRUE(s1.closed);
  EXPECT_EQ(view.lines.back(), "12:00:00 Dropped \"10.0.0.7\": it did not close after the log");
}

// ------------------------------------------------------------------ faults

// A burst is not thrown away: the sender waits while its relays wait for a
// reader, and goes on where it stopped once they drain.
TEST_F(ServerCoreTest, BurstSenderIsHeldBackUntilItsRelaysDrain) {
  ServerLimits limits;
  limits.relayBacklogBytes = 10 * kNetMessageSize;
  core->SetLimits(limits);
  FakeConnection& a = Join("a,1");
  FakeConnection& slow = Join("s,2");
  FakeConnection& c = Join("c,3");
  TakeAll();
  slow.stalled = true;

  std::vector<uint8_t> burst;
  for (int i = 0; i < 30; ++i) {
    TNetMessage m = TNetMessage::Text("M", "line " + std::to_string(i));
    burst.insert(burst.end(), m.data(), m.data() + kNetMessageSize);
  }
  core->MainReceived(&a, burst.data(), burst.size());
  // The eleventh relay went beyond the bound: a is not read further.
  EXPECT_TRUE(a.paused);
  EXPECT_TRUE(core->IsHeldBack(&a));
  EXPECT_EQ(c.Take().size(), 11u);
  EXPECT_EQ(slow.queued, 11 * kNetMessageSize);
  // Half of it taken is not enough; the rest is.
  slow.queued = 6 * kNetMessageSize;
  core->MainWritten(&slow);
  EXPECT_TRUE(a.paused);
  slow.queued = 5 * kNetMessageSize;
  core->MainWritten(&slow);
  EXPECT_EQ(c.Take().size(), 6u);  // the frames that waited, until held again
  EXPECT_TRUE(a.paused);
  slow.stalled = false;
  slow.queued = 0;
  core->MainWritten(&slow);
  EXPECT_FALSE(a.paused);
  EXPECT_FALSE(core->IsHeldBack(&a));

  std::vector<std::string> lines;
  for (const TNetMessage& m : slow.Take()) lines.push_back(m.Note());
  ASSERT_EQ(lines.size(), 30u);
  for (int i = 0; i < 30; ++i) EXPECT_EQ(lines[i], "line " + std::to_string(i));
  EXPECT_EQ(c.Take().size(), 13u);
  EXPECT_EQ(a.Take().size(), 30u);
  EXPECT_FALSE(slow.closed || a.closed || c.closed);

  // Contacts likewise: every one is stored and relayed, none is lost.
  slow.stalled = true;
  burst.clear();
  for (int i = 0; i < 200; ++i) {
    TNetMessage m = TNetMessage::Contact("N", Contact("1_" + std::to_string(i), "DL1AA"));
    burst.insert(burst.end(), m.data(), m.data() + kNetMessageSize);
  }
  core->MainReceived(&a, burst.data(), burst.size());
  EXPECT_TRUE(a.paused);
  EXPECT_LT(core->ServerQSOs().size(), 200u);
  for (int round = 0; round < 200 && a.paused; ++round) {
    slow.queued = 0;
    core->MainWritten(&slow);
  }
  EXPECT_EQ(core->ServerQSOs().size(), 200u);
  EXPECT_EQ(slow.Take().size(), 200u);
  EXPECT_EQ(c.Take().size(), 200u);

  // A station that goes while held back: what it sent before is still stored and relayed.
  FakeConnection& d = Join("d,5");
  TakeAll();
  burst.clear();
  for (int i = 0; i < 100; ++i) {
    TNetMessage m = TNetMessage::Contact("N", Contact("5_" + std::to_string(i), "DL5AA"));
    burst.insert(burst.end(), m.data(), m.data() + kNetMessageSize);
  }
  core->MainReceived(&d, burst.data(), burst.size());
  EXPECT_TRUE(d.paused);
  core->MainDisconnected(&d);
  EXPECT_EQ(core->ServerQSOs().size(), 300u);
  EXPECT_EQ(c.Take().size(), 100u);
}

TEST_F(ServerCoreTest, StationThatStopsReadingIsDroppedAfterAWhileAndTheOthersGoOn) {
  int64_t now = 1000;
  core->SetMonotonicMs([&] { return now; });
  ServerLimits limits;
  limits.relayBacklogBytes = 10 * kNetMessageSize;
  limits.stallMs = 30000;
  core->SetLimits(limits);
  FakeConnection& a = Join("a,1");
  FakeConnection& slow = Join("s,2");
  FakeConnection& broken = Join("x,3");
  FakeConnection& c = Join("c,4");
  TakeAll();
  slow.stalled = true;
  broken.failWrites = true;
  for (int i = 0; i < 20; ++i) Send(a, TNetMessage::Text("M", "line " + std::to_string(i)));
  EXPECT_TRUE(broken.closed);  // a write that fails ends it at once
  EXPECT_TRUE(a.paused);
  now += 29999;
  core->Tick();
  EXPECT_FALSE(slow.closed);
  // Taking something counts as reading.
  slow.queued -= kNetMessageSize;
  core->MainWritten(&slow);
  now += 29999;
  core->Tick();
  EXPECT_FALSE(slow.closed);
  now += 1;
  core->Tick();
  EXPECT_TRUE(slow.closed && slow.discarded);
  EXPECT_EQ(std::count(view.lines.begin(), view.lines.end(),
                       "12:00:00 Dropped \"10.0.0.1\": it does not read what is sent to it"),
            1);
  // Its end lets the sender go on.
  EXPECT_FALSE(a.paused);
  EXPECT_EQ(a.Take().size(), 20u);
  EXPECT_EQ(c.Take().size(), 20u);
  EXPECT_EQ(Names(core->Stations()), (std::vector<std::string>{"a,1", "c,4"}));
  // The dropped station can come back under its name.
  core->MainDisconnected(&slow);
  FakeConnection& back = Connect("10.0.0.5");
  EXPECT_EQ(Login(back, "s,2"), "L#OK");
  // An idle station with nothing waiting is never dropped.
  now += 1000000;
  core->Tick();
  EXPECT_FALSE(c.closed);
}

// A station gone before its last read is handled (the relays to it fail):
// every frame it sent is still handled, its contacts of every batch stored
// once and relayed to the others in order, its chat too; nothing more goes to it.
TEST_F(ServerCoreTest, WhatAGoneStationSentIsHandledWhole) {
  ServerLimits limits;
  limits.relayBacklogBytes = 16 * kNetMessageSize;  // four contacts a batch
  core->SetLimits(limits);
  FakeConnection& gone = Join("g,1");
  FakeConnection& other = Join("o,2");
  TakeAll();
  gone.failWrites = true;
  std::vector<uint8_t> read;
  std::vector<std::string> sent;
  for (int i = 0; i < 30; ++i) {
    sent.push_back("1_" + std::to_string(i));
    const TNetMessage m = i == 17 ? TNetMessage::Text("M", "<g>:bye") : TNetMessage::Contact("N", Contact(sent.back(), "DL1AA"));
    read.insert(read.end(), m.data(), m.data() + kNetMessageSize);
  }
  sent.erase(sent.begin() + 17);
  core->MainReceived(&gone, read.data(), read.size());
  EXPECT_TRUE(gone.closed);
  core->MainDisconnected(&gone);

  std::vector<std::string> relayed;
  bool chat = false;
  for (const TNetMessage& m : other.Take()) {
    if (m.Cmd() == "N") relayed.push_back(m.QSOId());
    chat = chat || m.Cmd() == "M";
  }
  EXPECT_EQ(relayed, sent);
  EXPECT_TRUE(chat);
  std::vector<std::string> ids;
  for (const TQSOData& q : core->ServerQSOs()) ids.push_back(q.QSOId);
  EXPECT_EQ(ids, sent);
  std::vector<QSOBytes> stored;
  ASSERT_TRUE(LoadLogRecords(core->LogFileName(), stored));
  EXPECT_EQ(stored, core->ServerRecords());
  EXPECT_EQ(std::count(view.lines.begin(), view.lines.end(), "12:00:00 Dropped \"10.0.0.1\": it cannot be written to"), 1);
  EXPECT_EQ(Names(core->Stations()), (std::vector<std::string>{"o,2"}));
}

TEST_F(ServerCoreTest, LoginsThatNeverComeOrNeverRegisterAreClosed) {
  int64_t now = 0;
  core->SetMonotonicMs([&] { return now; });
  ServerLimits limits;
  limits.loginMs = 30000;
  limits.registerMs = 5000;
  core->SetLimits(limits);
  FakeConnection& idle = Connect("10.0.0.2");
  FakeConnection& bare = Connect("10.0.0.3");
  FakeConnection& refused = Connect("10.0.0.4");
  FakeConnection& good = Connect("10.0.0.5");
  EXPECT_EQ(Login(bare, "bare,7"), "L#OK");
  EXPECT_EQ(Login(good, "good,1"), "L#OK");
  Send(good, TNetMessage::Text("C", "good,1"));
  EXPECT_EQ(Login(refused, "x,7"), "ERR#ID");  // the bare login holds ID 7
  now = 4999;
  core->Tick();
  EXPECT_FALSE(bare.closed);
  now = 5000;
  core->Tick();
  EXPECT_TRUE(bare.closed);
  EXPECT_EQ(view.lines.back(), "12:00:00 Dropped \"10.0.0.3\": it did not register its login");
  // Its ID is free again; a refused login that tries again keeps its connection.
  EXPECT_EQ(Login(refused, "good,9"), "ERR#NAME");
  now = 29999;
  core->Tick();
  EXPECT_FALSE(idle.closed);
  now = 30000;
  core->Tick();
  EXPECT_TRUE(idle.closed);
  EXPECT_EQ(view.lines.back(), "12:00:00 Dropped \"10.0.0.2\": it did not log in");
  EXPECT_FALSE(refused.closed);
  EXPECT_EQ(Login(refused, "x,7"), "L#OK");
  now = 34999;
  core->Tick();
  EXPECT_FALSE(refused.closed || good.closed);
  now = 100000;
  core->Tick();
  EXPECT_TRUE(refused.closed);
  EXPECT_FALSE(good.closed);
  EXPECT_EQ(Names(core->Stations()), (std::vector<std::string>{"good,1"}));
}

TEST_F(ServerCoreTest, StaleConnectionGivesWayToTheSameStationFromTheSameAddress) {
  FakeConnection& old = Connect("192.168.1.5");
  EXPECT_EQ(Login(old, "a,1"), "L#OK");
  Send(old, TNetMessage::Text("C", "a,1"));
  Join("b,2");

  struct Case {
    const char* address;
    const char* login;
    const char* answer;
  } refused[] = {
      {"192.168.1.6", "a,1", "ERR#ID"}, {"192.168.1.5", "a,3", "ERR#NAME"}, {"192.168.1.5", "c,1", "ERR#ID"}};
  for (const Case& c : refused) {
    FakeConnection& x = Connect(c.address);
    EXPECT_EQ(Login(x, c.login), c.answer) << c.address << " " << c.login;
  }
  EXPECT_FALSE(old.closed);

  FakeConnection& fresh = Connect("192.168.1.5");
  EXPECT_EQ(Login(fresh, "a,1"), "L#OK");
  EXPECT_TRUE(old.closed && old.discarded);
  EXPECT_EQ(view.lines[view.lines.size() - 2],
            "12:00:00 Dropped \"192.168.1.5\": the station \"a\" logged in again from there");
  Send(fresh, TNetMessage::Text("C", "a,1"));
  EXPECT_EQ(Names(core->Stations()), (std::vector<std::string>{"b,2", "a,1"}));
  TakeAll();
  Send(fresh, TNetMessage::Contact("N", Contact("1_1", "DL1AA")));
  EXPECT_EQ(fresh.Take().size(), 1u);
  EXPECT_TRUE(old.Take().empty());
  // A login admitted but not yet registered gives way too.
  FakeConnection& again = Connect("192.168.1.5");
  EXPECT_EQ(Login(again, "a,1"), "L#OK");
  EXPECT_TRUE(fresh.closed);
  FakeConnection& third = Connect("192.168.1.5");
  EXPECT_EQ(Login(third, "a,1"), "L#OK");
  EXPECT_TRUE(again.closed);
}

TEST_F(ServerCoreTest, ConnectionEndingInsideAnEventIsDetachedAfterIt) {
  FakeConnection& a = Join("a,1");
  FakeConnection& b = Join("b,2");
  FakeConnection& c = Join("c,3");
  TakeAll();
  // This transport reports the end at once, while the relay is under way.
  b.failWrites = true;
  b.onClose = [&] { core->MainDisconnected(&b); };
  Send(a, TNetMessage::Text("M", "hi"));
  EXPECT_EQ(c.Take().size(), 1u);
  EXPECT_EQ(core->MainConnectionCount(), 2u);
  EXPECT_EQ(view.lines.back(), "12:00:00 Disconnect from \"10.0.0.1\"");
}

TEST_F(ServerCoreTest, HostileBytesNeitherCrashNorCorruptTheFile) {
  FakeConnection& a = Join("a,1");
  FakeConnection& b = Join("b,2");
  std::mt19937 rng(12345);
  std::vector<uint8_t> junk(20000);
  const char cmds[] = "LCDNERKS#MFTZ!$";
  for (int round = 0; round < 200; ++round) {
    std::size_t n = rng() % junk.size() / kNetMessageSize * kNetMessageSize;  // frames stay aligned
    for (std::size_t i = 0; i < n; ++i) junk[i] = static_cast<uint8_t>(rng());
    // Let many frames start with a real command so that they reach the handlers.
    for (std::size_t at = 0; at < n; at += kNetMessageSize) {
      junk[at] = static_cast<uint8_t>(rng() % 12);
      junk[at + 1] = static_cast<uint8_t>(cmds[rng() % (sizeof cmds - 1)]);
      if (junk[at + 1] == 'D') junk[at + 1] = 'N';  // keep the connection
      if (rng() % 2) {
        // Usable dates, so that random contacts are stored.
        double date = 45000, mod = 45000.5;
        std::memcpy(&junk[at + 11 + qso_layout::QSODate], &date, 8);
        std::memcpy(&junk[at + 11 + qso_layout::ModTime], &mod, 8);
      }
    }
    std::size_t pos = 0;
    while (pos < n) {
      std::size_t k = std::min<std::size_t>(n - pos, rng() % 1000 + 1);
      core->MainReceived(&a, junk.data() + pos, k);
      pos += k;
    }
  }
  EXPECT_FALSE(a.closed);
  EXPECT_GT(b.Take().size(), 10u);
  // Whatever was stored is well formed and reads back as it is held.
  std::vector<QSOBytes> stored;
  ASSERT_TRUE(LoadLogRecords(core->LogFileName(), stored));
  EXPECT_EQ(stored, core->ServerRecords());
  EXPECT_GT(stored.size(), 10u);
  for (QSOBytes rec : stored) {
    QSOBytes clamped = rec;
    ClampRecordLengths(clamped.data());
    EXPECT_EQ(clamped, rec);
    TQSOData q = DecodeQSO(rec.data());
    EXPECT_TRUE(std::isfinite(q.QSODate));
  }
}

TEST_F(ServerCoreTest, ConnectionClosingMidRecordStoresNothing) {
  FakeConnection& a = Join("a,1");
  TNetMessage n = TNetMessage::Contact("N", Contact("1_1", "DL1AA"));
  core->MainReceived(&a, n.data(), 200);
  core->MainDisconnected(&a);
  EXPECT_TRUE(core->ServerQSOs().empty());
  core->MainReceived(&a, n.data() + 200, kNetMessageSize - 200);  // late bytes of a gone peer
  EXPECT_TRUE(core->ServerQSOs().empty());
}

TEST_F(ServerCoreTest, StopClosesEveryConnectionAndFreesTheStations) {
  FakeConnection& a = Join("a,1");
  FakeConnection s;
  core->SinhroConnected(&s);
  core->CloseAll();
  EXPECT_TRUE(a.closed && s.closed);
  EXPECT_TRUE(core->Stations().empty());
  core->MainDisconnected(&a);
  core->SinhroDisconnected(&s);
  EXPECT_EQ(core->MainConnectionCount(), 0u);
  EXPECT_EQ(core->SinhroConnectionCount(), 0u);
}

TEST(DescriptorLimit, SoftLimitIsRaisedToTheHardOne) {
  rlimit old{};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &old), 0);
  if (old.rlim_max < 512) GTEST_SKIP() << "hard limit too low to lower the soft one";
  rlimit low = old;
  low.rlim_cur = 256;
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
  const uint64_t now = RaiseDescriptorLimit();
  rlimit after{};
  ::getrlimit(RLIMIT_NOFILE, &after);
  ::setrlimit(RLIMIT_NOFILE, &old);
  EXPECT_EQ(after.rlim_cur, old.rlim_max);
  EXPECT_EQ(now, old.rlim_max == RLIM_INFINITY ? UINT64_MAX : old.rlim_max);
}
