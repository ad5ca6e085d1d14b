/*
 * Builds the state that log window tests run on, with fakes that record every message, team call
 * and host notification and answer from queues the test fills. LogWindowsFixture owns the session,
 * logs, band plan, ini file and fakes and ties them into one LogWindowsContext, so its members
 * must be declared before ctx. The constructor starts the application, fixes the UTC clock, sets
 * the multiplier rows and station, and loads the log file. Save adds contacts the way the entry
 * window does, and Disk reloads the file to check what was written. WhenModalOpens queues a
 * callback that runs once a modal dialog's event loop is going.
 */
#pragma once
// The state the log windows work on, built in a temporary directory: a CQ WW
// contest with the test multiplier rows, a log file, a band plan, "quorva.ini",
// and fakes for the operator's answers, the team link and the host windows.
#include <QApplication>
#include <QTimer>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/contest_names.h"
#include "engine/cq_ww_contest.h"
#include "engine/log_totals.h"
#include "engine/scoring_fixture.h"
#include "engine/test_mult_rows.h"
#include "qt_app.h"
#include "desk/log_views.h"
#include "desk/operator_messages.h"
#include "desk/team_link.h"

namespace quorva::test {

struct ScriptedMessages : OperatorMessages {
  std::vector<std::string> errors, questions;
  std::deque<bool> answers;  // then Yes
  std::deque<std::optional<std::string>> inputs;  // then Cancel
  std::optional<std::string> Input(const std::string&, const std::string& prompt) override {
    questions.push_back(prompt);
    if (inputs.empty()) return std::nullopt;
    std::optional<std::string> a = inputs.front();
    inputs.pop_front();
    return a;
  }
  void Error(const std::string& text) override { errors.push_back(text); }
  bool Confirm(const std::string& text) override {
    questions.push_back(text);
    if (answers.empty()) return true;
    bool a = answers.front();
    answers.pop_front();
    return a;
  }
};

struct FakeTeam : TeamLink {
  // sends is what both NetEditQSO and NetDeleteQSO return, while the contact is recorded in either
  // case.
  bool networkMode = false, connected = false, sends = true;
  std::vector<TQSOData> edits, deletes;
  bool NetworkMode() const override { return networkMode; }
  bool Connected() const override { return connected; }
  bool NetEditQSO(const TQSOData& q) override {
    edits.push_back(q);
    return sends;
  }
  bool NetDeleteQSO(const TQSOData& q) override {
    deletes.push_back(q);
    return sends;
  }
};

struct RecordingHost : LogWindowsHost {
  // Each counter counts calls to its host method, so a test can check how often the windows told
  // the host.
  int bandDown = 0, bandUp = 0, focusEntry = 0, logClosed = 0, prevClosed = 0, totals = 0, nextExchange = 0;
  std::string mode;
  void BandDown() override { ++bandDown; }
  void BandUp() override { ++bandUp; }
  void FocusEntryWindows() override { ++focusEntry; }
  void LogWindowClosed() override { ++logClosed; }
  void PrevWindowClosed() override { ++prevClosed; }
  void TotalsChanged() override { ++totals; }
  void NextSentExchange() override { ++nextExchange; }
  std::string EntryMode() const override { return mode; }
};

struct LogWindowsFixture {
  TempDir dir;
  ContestSession session;
  TQSODataArr log, prev;
  // Built from dir, which works only because members are initialized in declaration order and dir
  // comes first.
  std::string logFile = dir.File("test.qdk");
  BandPlanState plan;
  IniFile ini{dir.File("quorva.ini")};
  ScriptedMessages messages;
  FakeTeam team;
  RecordingHost host;
  // Built from the members above, so it must stay declared after all of them.
  LogWindowsContext ctx{session, log, prev, logFile, plan, ini, messages, team, host, TestMultRows};
  // Save takes ModTime from this fixed clock, so time stamps in the log are the same on every run.
  FixedClock clock{EncodeDateTime(2024, 3, 5, 14, 30)};

  LogWindowsFixture() {
    App();
    // The clock is installed before anything loads, and the destructor clears it so no later test
    // reads this fixture's clock.
    SetUtcClock(&clock);
    auto contest = CqWwContest();
    session.CurrentContest = contest;
    session.Scoring.Mults1 = {{"K", {}}, {"VE", {}}, {"DL", {}}, {"F", {}}, {"JA", {}}};
    session.Scoring.Mults2 = {{"05", {}}, {"14", {}}, {"25", {}}};
    LoadPrefixListFromText(session.Countries, CountryFixtureText());
    session.StationCFG.Call = "UA3AAA";
    session.StationCFG.Country = "UA";
    session.StationCFG.Cont = "EU";
    plan.BandPlan = {{"40m", 7000000, 7200000, 7000000, 7100000, 7040000, 7000000},
                     {"20m", 14000000, 14350000, 14000000, 14100000, 14070000, 14000000}};
    std::string name = logFile;
    EXPECT_TRUE(LoadLogFile(name, log));
  }
  ~LogWindowsFixture() { SetUtcClock(nullptr); }

  ScoringContext Ctx() { return *ctx.Scoring(); }

  // A contact saved as the entry window saves it: multipliers derived, committed.
  TQSOData Save(const std::string& call, const std::string& band = "20m", const std::string& mode = "CW",
                const std::string& rcvd = "05", int32_t points = 1) {
    TQSOData q;
    // The id and minute come from the log's size before the add: the third contact gets "1_2" at
    // 12:02, and the 61st wraps back to 12:00.
    q.QSOId = "1_" + std::to_string(log.size());
    q.QSODate = EncodeDateTime(2024, 3, 5);
    q.QSOTime = HhNn(12, static_cast<int>(log.size() % 60));
    q.Call = call;
    q.Band = band;
    // Any band other than 40m gets a 20m frequency.
    q.Freq = band == "40m" ? 7025000 : 14025000;
    q.Mode = mode;
    q.RSTSent = "599";
    q.SentExch = "16";
    q.RSTRcvd = "599";
    q.RcvdExch = rcvd;
    q.Points = points;
    q.DXPrefix = Ctx().Country(call).Prefix;
    q.ModTime = clock.NowUtc();
    q.Mark = "C";
    // A points value of -1 skips the multiplier check and saves an empty MultResult. Otherwise the
    // last logged contact, or null for an empty log, is passed to CheckNewMults.
    MultResult r = points == -1 ? MultResult{}
                                : CheckNewMults(Ctx(), q, log.empty() ? nullptr : &log.back(), TestMultRows);
    EXPECT_TRUE(AddQSO(Ctx(), q, r));
    return q;
  }

  // Reads the log file into a fresh array, to compare what is on disk with the log held in memory.
  TQSODataArr Disk() {
    TQSODataArr disk;
    std::string name = logFile;
    EXPECT_TRUE(LoadLogFile(name, disk));
    return disk;
  }
};

// Runs f on the modal dialog of type W once it is open; the dialog is closed
// afterwards if f left it open, so a failing test cannot hang.
template <typename W>
void WhenModalOpens(std::function<void(W&)> f) {
  // A zero-delay timer fires only once control is back in an event loop, so a test calls this just
  // before opening the dialog whose exec loop then runs f.
  QTimer::singleShot(0, [f] {
    // The cast yields null both when no modal window is open and when it has another type, and
    // either case is reported as a failure.
    auto* w = qobject_cast<W*>(QApplication::activeModalWidget());
    if (!w) {
      ADD_FAILURE() << "no modal window is open";
      return;
    }
    f(*w);
    // Only a dialog still open after f is rejected, on the next loop turn. A dialog that f closed
    // itself is left alone.
    if (QApplication::activeModalWidget() == w) QTimer::singleShot(0, w, [w] { w->reject(); });
  });
}

}  // namespace quorva::test
