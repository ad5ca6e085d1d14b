// quorvadesk as the operator runs it: the whole program
// (DeskApp) on a prepared working directory with a CQ WW log of 50,000
// contacts, all with different calls, the known-calls database built from
// Debian's MASTER.SCP, and the windows a contest station has open: the entry
// window, the previous contacts, the log grid, DX info, the partial calls
// ("5 - Calls") and the cluster list. Every widget is painted (offscreen).
//
// A key goes to the call field through the application; the time until the
// events it posted are handled (the analysis, the partial-call refresh and
// the repaint) is key_to_repaint_us. The event loop then runs on for the rest
// of a typing interval, so that timers and the workers' answers are counted
// too; cpu_us is the main thread's CPU time over that interval less the same
// interval without a key. paints_per_key counts the paint events.
//
// EntryKeystroke: the log alone; targets at 50,000 contacts: key_to_repaint_us
// median at most 2,000, cpu_us median at most 1,000. EntryKeystrokeFloor types
// the same way into a bare window with a line edit and a label; when it ran
// before in the same process, EntryKeystroke's over_floor_us is its cpu_us
// less the floor's.
// Built with QUORVA_BENCH_X11 (quorva_bench_x11) this file measures the same
// keystroke on X11 instead (EntryKeystrokeOnX11): Qt's xcb platform on an
// Xvfb of the benchmark's own, each key sent through the X server, and
// beside it the floor, a bare window typed the same way
// (EntryKeystrokeFloorOnX11), and over_floor_us, the desk's part.
// SpotKeystroke: the same with 50 and 5,000 spots in the table by turns (each
// call typed once with each) and rig control on: every key the radio has
// moved (the on-frequency search of the entry window runs over the table) and
// a team spot has come in (the cluster window's list is refreshed on its poll).
// cpu_ratio and repaint_ratio, 5,000 spots over 50: at most 1.2.
//
// DeskUpdate: "Update" of the statistics window as its button runs it (the
// backup, the rescoring, the new log written and flushed, the windows told)
// at 50,000 and 200,000 contacts,
// against what the machine needs at least in the same run: reading the log
// file, the engine's rebuild of the totals, a link that keeps the old file
// under a second name and one whole-file write with flush and rename
// (limit_ms). update_to_limit at most 2. held_mb: the resident memory after
// the Updates less before them, at rest with the free memory of the start
// given back (what a finished Update did not give back).
// CabrilloSave: "Generate" of the Cabrillo window (the lines formatted, the
// answers kept in the settings), the preview shown with its first paint, and
// the save to a file flushed to disk, at 50,000 and 200,000 contacts.
// save_to_format (the save over the formatting) at most 3; settings_writes
// per Generate (the answers and the dialog's place, rewritten only when they
// changed) at most 1. held_mb: the resident memory after the Generates, each
// preview closed, less before them (at rest, as above); peak_mb: the most the process held
// while a preview was open, less before (what a report of that size takes).
// held_mb of both at most 10 at 200,000 contacts.
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTextDocument>
#include <QVBoxLayout>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <memory>
#include <random>
#include <set>

#include "bench/bench_app.h"
#include "bench/bench_once.h"
#include "contests/contest_selection.h"
#include "engine/contest_names.h"
#include "engine/country_list.h"
#include "engine/file_util.h"
#include "engine/log_file.h"
#include "engine/clock.h"
#include "engine/band_mode.h"
#include "tests/engine/call_sample.h"
#include "tests/engine/file_rewrites.h"
#include "tests/engine/master_dta_sample.h"
#include "tests/engine/start_dir_scope.h"
#include "tests/fake_rig.h"
#include "contests/rescore.h"
#include "desk/operator_messages.h"
#include "engine/log_edit.h"
#include "windows/cabrillo_win.h"
#include "windows/cluster_win.h"
#include "windows/contest_stat_win.h"
#include "windows/report_preview_win.h"
#include "windows/desk_app.h"
#include "windows/free_memory.h"
#include "windows/main_form.h"
#include "windows/new_qso_win.h"
#ifdef QUORVA_BENCH_X11
#include "bench/x11/x11_road.h"
#endif

namespace quorva {
namespace {

constexpr const char* kCtyDat = "/usr/share/hamradio-files/cty.dat";
constexpr const char* kMasterScp = "/usr/share/hamradio-files/MASTER.SCP";
constexpr int kIntervalMs = 300;  // one key per interval, so that the partial-call refresh after a pause comes too
constexpr int kKeys = 120;

using bench::App;

double ThreadCpuUs() {
  timespec t{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

// The process's resident memory in MiB.
[[maybe_unused]] double ResidentMb() {
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
  return v[v.size() / 2];
}

struct NoMessages : OperatorMessages {
  int errors = 0;
  void Error(const std::string&) override { ++errors; }
  bool Confirm(const std::string&) override { return true; }
};

// Counts the paint events of every widget.
struct PaintCounter : QObject {
  long paints = 0;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) ++paints;
    return false;
  }
};

// How a key reaches the program. Send is the operator's side (its CPU time is
// not the program's); Handle returns when the key and what it posted are
// handled, the repaint included, or false with error when the key was lost.
struct KeyRoad {
  virtual ~KeyRoad() = default;
  virtual void Send(QLineEdit*, QChar) {}
  virtual bool Handle(QLineEdit* field, QChar ch) = 0;
  std::string error;
};

// The key events sent to the call field through the application.
struct SentKeys : KeyRoad {
  bool Handle(QLineEdit* field, QChar ch) override {
    const int key = ch.isLetter() ? Qt::Key_A + (ch.unicode() - 'A') : ch.unicode();
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(field, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(field, &release);
    // What the key posted: deferred refreshes and the repaint.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents();
    return true;
  }
};

// quorvadesk on a working directory of its own.
class DeskWorld {
 public:
  DeskWorld(std::size_t contacts, std::size_t spots) {
    App();
    std::string tmpl = (std::filesystem::temp_directory_path() / "quorva-bench-desk-XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) {
      error = "no temporary directory";
      return;
    }
    dir_ = tmpl;
    namespace fs = std::filesystem;
    if (!fs::exists(kCtyDat) || !fs::exists(kMasterScp)) {
      error = "Debian's hamradio-files are not installed";
      return;
    }
    for (const auto& e : fs::directory_iterator(QUORVA_DATA_DIR)) fs::copy_file(e.path(), fs::path(dir_) / e.path().filename());
    fs::copy_file(kCtyDat, fs::path(dir_) / "CTY.DAT");
    scope_ = std::make_unique<test::StartDirScope>(dir_);
    const int contest = ContestListIndexOf(kCqWwDxCw);
    if (contest < 0) {
      error = "no CQ WW in the contest list";
      return;
    }
    // The keyer datagrams go to a port of the benchmark's own.
    WriteFileAtomically(dir_ + "/quorva.ini", "[PropertiesWin]\r\neKeyerPort=22828\r\n", false);
    WriteFileAtomically(dir_ + "/default.ini",
                        "[General]\r\nContest=" + std::to_string(contest) +
                            "\r\n[StationConfigWin]\r\neCall=DL1ABC\r\neCountry=DL\r\neITU=28\r\neCQ=14\r\neCont=EU\r\n",
                        false);
    // The known calls from MASTER.SCP, as the run command builds them.
    std::vector<std::string> master, lines;
    if (ReadTextLines(kMasterScp, lines))
      for (const std::string& l : lines)
        if (!l.empty() && l[0] != '#') master.push_back(l);
    WriteFileAtomically(dir_ + "/master.dta", testing::BuildMasterDta(master), false);
    // The log: every call different, over the six bands.
    CountryList countries;
    LoadPrefixListFromFile(countries, kCtyDat);
    std::set<std::string> seen;
    std::vector<std::string> calls;
    for (uint32_t seed = 1; calls.size() < contacts + 1000; ++seed)
      for (std::string& c : testing::MakeCallSample(countries, contacts + 1000, seed))
        if (c.size() >= 3 && seen.insert(c).second) calls.push_back(std::move(c));
    TQSODataArr log;
    static const char* const kBands[] = {"160m", "80m", "40m", "20m", "15m", "10m"};
    std::mt19937 rng(11);
    for (std::size_t i = 0; i < contacts; ++i) {
      TQSOData q;
      q.QSOId = "0_" + std::to_string(i);
      q.QSODate = 46088;
      q.QSOTime = "12:00";
      q.Call = calls[i];
      q.Band = kBands[rng() % 6];
      q.Mode = "CW";
      q.RSTSent = q.RSTRcvd = "599";
      q.SentExch = "14";
      q.RcvdExch = std::to_string(1 + rng() % 40);
      q.Points = 1;
      log.push_back(std::move(q));
    }
    if (!RewriteLogFile(dir_ + "/default.qdk", log, false)) {
      error = "the log could not be written";
      return;
    }
    // Half the typed calls are in the log, half are new.
    for (std::size_t i = 0; i < 400; ++i) typed_.push_back(i % 2 ? calls[(i * 37) % contacts] : calls[contacts + i]);

    app_ = std::make_unique<DeskApp>(&messages_);
    auto rig = std::make_unique<test::FakeRig>();
    rig_ = rig.get();
    app_->Devices().Rigs[0] = std::move(rig);
    app_->MainForm().show();
    if (!RunUntil([&] { return !app_->MainForm().FirstActivation; }, 60000) ||
        app_->Session().LogQSOs.size() != contacts) {
      error = "the program did not start with the log";
      return;
    }
    for (const char* button : {"sbNew", "sbPrev", "sbQSOList", "sbMaster", "sbDXinfo", "sbCluster"})
      if (QAction* a = app_->MainForm().Action(QString::fromLatin1(button)); a && !a->isChecked()) a->trigger();
    if (spots > 0) {
      app_->Session().Options.Properties.SpotWidthCW = 1000;
      app_->MainForm().Action(QStringLiteral("UseKelvado"))->setChecked(true);
      rig_->Connect(nullptr);
      rig_->freq = hz_;
      while (app_->Spots().Size() < spots) AddSpot();
    }
    TNewQSOWin& w = app_->NewQSOWin();
    w.raise();
    w.activateWindow();
    w.eCall()->setFocus();
    RunFor(500);
  }
  ~DeskWorld() {
    if (app_) {
      app_->MainForm().close();
      app_.reset();
    }
    scope_.reset();
    std::error_code ec;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
  }

  // A team station's spot somewhere in the CW segment of a band.
  void AddSpot() {
    static const int32_t kStarts[] = {1800000, 3500000, 7000000, 14000000, 21000000, 28000000};
    const int32_t start = kStarts[rng_() % 6];
    TSpot s;
    s.dx = typed_[rng_() % typed_.size()];
    s.freq = start + static_cast<int32_t>(rng_() % 400) * 100;
    s.band = BandOfFreq(app_->Session().BandPlan.BandPlan, s.freq);
    s.mode = "CW";
    const TDateTime at = UtcClock().NowUtc();
    s.dt = std::floor(at);
    s.rtm = at - s.dt;
    keys_.push_back(app_->Spots().Append(s));
  }

  bool RunUntil(const std::function<bool()>& cond, int ms) {
    QElapsedTimer t;
    t.start();
    while (!cond()) {
      if (t.elapsed() > ms) return false;
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
  }
  // Runs the event loop for ms, sleeping while nothing happens.
  static void RunFor(int ms) {
    if (ms <= 0) return;
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
  }

  // Main-thread CPU of an interval without keys (timers, polls), taken off
  // the figure of a key. Samples are taken before the typing and between the
  // typed calls, so that they see the machine as the keys do.
  static double IdleIntervalCpuUs() {
    const double c0 = ThreadCpuUs();
    RunFor(kIntervalMs);
    return ThreadCpuUs() - c0;
  }

  // Spots in the table: added or taken away, then the cluster list has
  // caught up (its poll) before the next key.
  void SetSpots(std::size_t n) {
    while (keys_.size() > n) {
      app_->Spots().Delete(keys_.back());
      keys_.pop_back();
    }
    while (keys_.size() < n) AddSpot();
    RunFor(600);
  }

  // The figures of typed keys, the idle rate already taken off cpu; with
  // turns also per turn.
  struct Typing {
    std::vector<double> repaint, cpu, idle;
    std::vector<std::vector<double>> repaintBy, cpuBy;
    long paints = 0;
    double idleUs = 0;
  };

  // Types the calls into field one key per interval, each key on the given
  // road; beforeKey runs before each key. With turns every call is typed once
  // in each turn (setTurn prepares it), the turns taking the first typing in
  // order, so that they compare the same keys. Sets the counters that every
  // keystroke benchmark has.
  static Typing TypeCalls(benchmark::State& state, QLineEdit* field, const std::vector<std::string>& calls,
                          KeyRoad& road, const std::function<void()>& beforeKey = {}, std::size_t turns = 0,
                          const std::function<void(std::size_t)>& setTurn = {}) {
    PaintCounter painter;
    qApp->installEventFilter(&painter);
    Typing t;
    for (int i = 0; i < 10; ++i) t.idle.push_back(IdleIntervalCpuUs());
    t.repaintBy.resize(turns);
    t.cpuBy.resize(turns);
    std::size_t call = 0, pos = 0, turn = 0, typings = 0;
    if (turns) setTurn(0);
    for (auto _ : state) {
      if (beforeKey) beforeKey();
      const std::string& c = calls[call];
      const QChar ch = QLatin1Char(c[pos]);
      const long paintsBefore = painter.paints;
      const auto t0 = std::chrono::steady_clock::now();
      road.Send(field, ch);
      const double c0 = ThreadCpuUs();
      if (!road.Handle(field, ch)) {
        state.SkipWithError(road.error.c_str());
        break;
      }
      const auto t1 = std::chrono::steady_clock::now();
      const double us = std::chrono::duration<double, std::micro>(t1 - t0).count();
      RunFor(kIntervalMs - static_cast<int>(us / 1000));
      t.cpu.push_back(ThreadCpuUs() - c0);
      t.repaint.push_back(us);
      if (turns) {
        t.cpuBy[turn].push_back(t.cpu.back());
        t.repaintBy[turn].push_back(us);
      }
      state.SetIterationTime(us / 1e6);
      t.paints += painter.paints - paintsBefore;
      if (++pos == c.size()) {
        field->clear();
        RunFor(kIntervalMs);
        t.idle.push_back(IdleIntervalCpuUs());
        pos = 0;
        if (!turns || ++typings == turns) {
          typings = 0;
          call = (call + 1) % calls.size();
        }
        if (turns) {
          state.PauseTiming();
          turn = (call + typings) % turns;
          setTurn(turn);
          state.ResumeTiming();
        }
      }
    }
    qApp->removeEventFilter(&painter);
    t.idleUs = Median(t.idle);
    for (double& v : t.cpu) v -= t.idleUs;
    for (auto& by : t.cpuBy)
      for (double& v : by) v -= t.idleUs;
    state.counters["key_to_repaint_us"] = Median(t.repaint);
    state.counters["cpu_us"] = Median(t.cpu);
    state.counters["idle_cpu_us"] = t.idleUs;
    state.counters["paints_per_key"] =
        t.repaint.empty() ? 0 : static_cast<double>(t.paints) / static_cast<double>(t.repaint.size());
    return t;
  }

  // Types the calls one key per interval; with moveRig the radio moves and a
  // spot comes in before each key. With spotCounts the table holds each
  // count in turn, a typed call at a time, and the figures are per count.
  void Type(benchmark::State& state, bool moveRig, const std::vector<std::size_t>& spotCounts = {},
            KeyRoad* road = nullptr) {
    SentKeys sent;
    std::function<void()> moveRadio;
    if (moveRig)
      moveRadio = [&] {
        rig_->freq = hz_ += 100;
        app_->Spots().Delete(keys_.front());
        keys_.erase(keys_.begin());
        AddSpot();
      };
    const Typing t = TypeCalls(state, app_->NewQSOWin().eCall(), typed_, road ? *road : sent, moveRadio,
                               spotCounts.size(), [&](std::size_t turn) { SetSpots(spotCounts[turn]); });
    state.counters["log_contacts"] = static_cast<double>(app_->Session().LogQSOs.size());
    state.counters["spots"] = static_cast<double>(app_->Spots().Size());
    for (std::size_t k = 0; k < spotCounts.size(); ++k) {
      const std::string n = std::to_string(spotCounts[k]);
      state.counters["key_to_repaint_us_" + n] = Median(t.repaintBy[k]);
      state.counters["cpu_us_" + n] = Median(t.cpuBy[k]);
    }
    if (spotCounts.size() == 2) {
      state.counters["repaint_ratio"] = Median(t.repaintBy[1]) / Median(t.repaintBy[0]);
      state.counters["cpu_ratio"] = Median(t.cpuBy[1]) / Median(t.cpuBy[0]);
    }
    if (messages_.errors) state.SkipWithError("the program reported an error");
  }

  DeskApp& Desk() { return *app_; }
  const std::string& Dir() const { return dir_; }
  std::string error;

 private:
  std::string dir_;
  std::unique_ptr<test::StartDirScope> scope_;
  NoMessages messages_;
  std::unique_ptr<DeskApp> app_;
  test::FakeRig* rig_ = nullptr;
  std::vector<std::string> typed_;
  std::vector<SpotKey> keys_;
  std::mt19937 rng_{5};
  int32_t hz_ = 14025000;
};

std::optional<double> floorCpuUs;  // of the floor run in this process

// The floor of a keystroke: a top-level window with a line edit and a label
// that shows its text, typed as the call field is. What any Qt program pays
// for a key on the same platform; over_floor_us of the desk is its own part.
struct FloorWindow {
  FloorWindow() {
    edit = new QLineEdit(&top);
    auto* label = new QLabel(&top);
    auto* layout = new QVBoxLayout(&top);
    layout->addWidget(edit);
    layout->addWidget(label);
    QObject::connect(edit, &QLineEdit::textChanged, label, &QLabel::setText);
    top.show();
    DeskWorld::RunFor(500);
  }
  void Type(benchmark::State& state, KeyRoad& road) {
    static const std::vector<std::string> kCalls = {"DL1ABC", "K3LR",  "OH2BH",   "9A1A",  "JA1XYZ",
                                                    "VE3EJ",  "G4ABC", "EA8/DJ5", "PY2ZZ", "ZS6AAA",
                                                    "UA9XYZ", "W1AW",  "LZ2HM",   "SP5XYZ", "I2ABC"};
    DeskWorld::TypeCalls(state, edit, kCalls, road);
    floorCpuUs = state.counters["cpu_us"];
  }
  struct AppFirst {
    AppFirst() { App(); }
  } app;  // the application before the window
  QWidget top;
  QLineEdit* edit = nullptr;
};

#ifndef QUORVA_BENCH_X11

// The least a keystroke costs any Qt program here (offscreen, keys through
// the application).
void BM_EntryKeystrokeFloor(benchmark::State& state) {
  FloorWindow floor;
  floor.edit->setFocus();
  SentKeys keys;
  floor.Type(state, keys);
}
BENCHMARK(BM_EntryKeystrokeFloor)->Iterations(bench::Iterations(kKeys))->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_EntryKeystroke(benchmark::State& state) {
  DeskWorld w(static_cast<std::size_t>(state.range(0)), 0);
  if (!w.error.empty()) {
    state.SkipWithError(w.error.c_str());
    return;
  }
  w.Type(state, false);
  if (floorCpuUs) state.counters["over_floor_us"] = state.counters["cpu_us"] - *floorCpuUs;
}
BENCHMARK(BM_EntryKeystroke)->Arg(50000)->Iterations(bench::Iterations(kKeys))->UseManualTime()->Unit(benchmark::kMicrosecond);

// The table holds 50 and 5,000 spots by turns, each call typed with both;
// twice the keys, as they are shared out between the two.
void BM_SpotKeystroke(benchmark::State& state) {
  DeskWorld w(50000, 50);
  if (!w.error.empty()) {
    state.SkipWithError(w.error.c_str());
    return;
  }
  w.Type(state, true, {50, 5000});
}
BENCHMARK(BM_SpotKeystroke)->Iterations(bench::Iterations(2 * kKeys))->UseManualTime()->Unit(benchmark::kMicrosecond);

double Ms(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
}

void BM_DeskUpdate(benchmark::State& state) {
  const auto contacts = static_cast<std::size_t>(state.range(0));
  DeskWorld w(contacts, 0);
  if (!w.error.empty()) {
    state.SkipWithError(w.error.c_str());
    return;
  }
  DeskApp& app = w.Desk();
  const std::string logFile = app.Session().LogFileName;
  std::vector<double> update, limit, ratio;
  // At rest, with what the start left over given back: what the log needs.
  GiveBackFreeMemory();
  const double heldBefore = ResidentMb();
  double heldAfter = heldBefore;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    app.ContestStatWin().Button1Click();  // a backup from before is replaced (the answer is yes)
    QCoreApplication::sendPostedEvents();
    const double u = Ms(t0);
    heldAfter = ResidentMb();  // before the yardstick below takes memory of its own
    // The least the machine needs for it.
    t0 = std::chrono::steady_clock::now();
    std::string bytes;
    ReadWholeFile(logFile, bytes);
    if (const LogIoResult r = RebuildLogTotals(app.Session().Scoring(), false); !r) {
      state.SkipWithError(r.error.c_str());
      return;
    }
    // The new log written once; the old one kept under a second name.
    std::error_code ec;
    std::filesystem::remove(w.Dir() + "/limit_backup.dat", ec);
    std::filesystem::create_hard_link(logFile, w.Dir() + "/limit_backup.dat", ec);
    WriteFileAtomically(w.Dir() + "/limit.dat", bytes);
    const double l = Ms(t0);
    update.push_back(u);
    limit.push_back(l);
    ratio.push_back(u / l);
    state.SetIterationTime(u / 1e3);
  }
  if (app.Session().LogQSOs.size() != contacts) state.SkipWithError("the rescoring lost contacts");
  state.counters["update_ms"] = Median(update);
  state.counters["limit_ms"] = Median(limit);
  state.counters["update_to_limit"] = Median(ratio);
  // What the program holds after the Updates more than before them: a
  // finished Update gives back what it took.
  state.counters["held_mb"] = heldAfter - heldBefore;
}
BENCHMARK(BM_DeskUpdate)->Arg(50000)->Arg(200000)->Iterations(bench::Iterations(7))->UseManualTime()->Unit(benchmark::kMillisecond);

// Saves to one file without asking.
struct FixedChooser : ReportFileChooser {
  std::string path;
  std::optional<std::string> ChooseSaveFile(QWidget*, const std::string&, const std::string&, int) override {
    return path;
  }
};

void BM_CabrilloSave(benchmark::State& state) {
  DeskWorld w(static_cast<std::size_t>(state.range(0)), 0);
  if (!w.error.empty()) {
    state.SkipWithError(w.error.c_str());
    return;
  }
  DeskApp& app = w.Desk();
  TCabrilloWin& cab = app.CabrilloWin();
  TReportPreviewWin& preview = app.ReportPreviewWin();
  FixedChooser chooser;
  chooser.path = w.Dir() + "/log.cbr";
  preview.SetFileChooser(&chooser);
  // Rewrites of the settings file.
  test::FileRewrites rewrites(w.Dir());
  auto settingsWrites = [&] { return rewrites.Take("quorva.ini"); };
  std::vector<double> format, shown, save, ratio;
  int writes = 0, generates = 0;
  GiveBackFreeMemory();
  const double heldBefore = ResidentMb();
  double peak = heldBefore;
  for (auto _ : state) {
    cab.Prefill();
    cab.show();  // as the menu shows it: closing, it keeps its place
    QCoreApplication::sendPostedEvents();
    settingsWrites();
    auto t0 = std::chrono::steady_clock::now();
    if (!cab.Button1Click()) {
      state.SkipWithError("Generate made no log");
      break;
    }
    const double f = Ms(t0);
    writes += settingsWrites();
    ++generates;
    t0 = std::chrono::steady_clock::now();
    preview.SetLines(cab.TakeGeneratedLines());  // as the menu hands them on
    preview.show();
    QCoreApplication::sendPostedEvents();  // the first paint
    const double p = Ms(t0);
    w.RunFor(300);  // the rest of the report comes in while the window runs
    t0 = std::chrono::steady_clock::now();
    if (!preview.SpeedButton1Click()) {
      state.SkipWithError("the save failed");
      break;
    }
    const double sv = Ms(t0);
    peak = std::max(peak, ResidentMb());
    preview.reject();  // closed as the operator closes it
    format.push_back(f);
    shown.push_back(p);
    save.push_back(sv);
    ratio.push_back(sv / f);
    state.SetIterationTime((f + p + sv) / 1e3);
  }
  state.counters["format_ms"] = Median(format);
  state.counters["preview_ms"] = Median(shown);
  state.counters["save_ms"] = Median(save);
  state.counters["save_to_format"] = Median(ratio);
  state.counters["settings_writes"] = generates ? static_cast<double>(writes) / generates : 0;
  // What the program holds after the Generates more than before them: a
  // closed preview and the dialog give back what the report took.
  state.counters["held_mb"] = ResidentMb() - heldBefore;
  state.counters["peak_mb"] = peak - heldBefore;
}
BENCHMARK(BM_CabrilloSave)->Arg(50000)->Arg(200000)->Iterations(bench::Iterations(7))->UseManualTime()->Unit(benchmark::kMillisecond);

#else  // QUORVA_BENCH_X11

// Keys through the X server: typed from a connection of their own (XTest,
// or XSendEvent to the window), read by the program's event loop as an
// operator's keys are. The
// key is handled when the field has taken it and painted its new text and
// the release has come; what the key posted is then handled as above.
class XKeys : public KeyRoad, public QObject {
 public:
  // The window active with the field focused, and a typed key seen in the
  // field: without it every figure would be of keys that went nowhere.
  bool Prepare(QWidget* window, QLineEdit* field) {
    window->raise();
    window->activateWindow();
    x11::Server::Get().Focus(window->winId());
    QElapsedTimer t;
    t.start();
    while (QApplication::activeWindow() != window && t.elapsed() < 5000)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    if (QApplication::activeWindow() != window) {
      error = "the window did not become active on the X server";
      return false;
    }
    field->setFocus();
    field->clear();
    DeskWorld::RunFor(100);
    Send(field, QLatin1Char('Q'));
    if (!Handle(field, QLatin1Char('Q')) || !field->text().contains(QLatin1Char('Q'), Qt::CaseInsensitive)) {
      error = "a key sent through the X server did not reach the field (" + error + ")";
      return false;
    }
    field->clear();
    DeskWorld::RunFor(kIntervalMs);
    return true;
  }
  static void Label(benchmark::State& state) { state.SetLabel(x11::Server::Get().Road()); }

  void Send(QLineEdit* field, QChar ch) override {
    before_ = field->text();
    released_ = painted_ = false;
    if (!x11::Server::Get().Type(field->window()->winId(), static_cast<char>(ch.unicode())))
      error = "the key could not be sent";
  }

  bool Handle(QLineEdit* field, QChar) override {
    if (!error.empty()) return false;  // the key was never sent
    field_ = field;
    field->installEventFilter(this);
    QEventLoop loop;
    loop_ = &loop;
    QTimer timeout;
    timeout.setSingleShot(true);
    QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
    timeout.start(2000);
    if (!(released_ && painted_)) loop.exec();
    loop_ = nullptr;
    field->removeEventFilter(this);
    if (!(released_ && painted_)) {
      error = !released_ ? "no key release within 2 s" : "the field did not paint the key within 2 s";
      return false;
    }
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents();
    return true;
  }

  bool eventFilter(QObject* o, QEvent* e) override {
    if (o == field_) {
      if (e->type() == QEvent::KeyRelease) released_ = true;
      if (e->type() == QEvent::Paint && field_->text() != before_) painted_ = true;
      // The loop ends after this event, so the paint's flush to the server is in.
      if (released_ && painted_ && loop_) loop_->quit();
    }
    return false;
  }

 private:
  QLineEdit* field_ = nullptr;
  QEventLoop* loop_ = nullptr;
  QString before_;
  bool released_ = false, painted_ = false;
};

// The least a keystroke costs any Qt program on this X server.
void BM_EntryKeystrokeFloorOnX11(benchmark::State& state) {
  if (!x11::Server::Get().error().empty()) {
    state.SkipWithError(x11::Server::Get().error().c_str());
    return;
  }
  FloorWindow floor;
  XKeys keys;
  if (!keys.Prepare(&floor.top, floor.edit)) {
    state.SkipWithError(keys.error.c_str());
    return;
  }
  floor.Type(state, keys);
  XKeys::Label(state);
}
BENCHMARK(BM_EntryKeystrokeFloorOnX11)->Iterations(bench::Iterations(kKeys))->UseManualTime()->Unit(benchmark::kMicrosecond);

// EntryKeystroke with the keys through the X server; over_floor_us is cpu_us
// over the floor's when the floor ran before in the same process.
void BM_EntryKeystrokeOnX11(benchmark::State& state) {
  if (!x11::Server::Get().error().empty()) {
    state.SkipWithError(x11::Server::Get().error().c_str());
    return;
  }
  DeskWorld w(static_cast<std::size_t>(state.range(0)), 0);
  if (!w.error.empty()) {
    state.SkipWithError(w.error.c_str());
    return;
  }
  XKeys keys;
  TNewQSOWin& entry = w.Desk().NewQSOWin();
  if (!keys.Prepare(&entry, entry.eCall())) {
    state.SkipWithError(keys.error.c_str());
    return;
  }
  w.Type(state, false, {}, &keys);
  XKeys::Label(state);
  if (floorCpuUs) state.counters["over_floor_us"] = state.counters["cpu_us"] - *floorCpuUs;
}
BENCHMARK(BM_EntryKeystrokeOnX11)->Arg(50000)->Iterations(bench::Iterations(kKeys))->UseManualTime()->Unit(benchmark::kMicrosecond);

#endif  // QUORVA_BENCH_X11

}  // namespace
}  // namespace quorva

#ifdef QUORVA_BENCH_X11
// The application goes before its X server does.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  delete qApp;
  quorva::x11::Server::Shutdown();
  return 0;
}
#endif
