// From a keystroke in the call field to the entry window showing the analysis
// (country, log check, multipliers, previous contacts, keyer file), with a
// 20,000-contact log and the real CTY.DAT. The key events go through the
// window's key handling and the line edit as the operator's do; no display is
// needed. The median per keystroke is reported as median_us.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>

#include "engine/contest_names.h"
#include "engine/file_util.h"
#include "engine/ini_file.h"
#include "platform/keyer/keyer_file_writer.h"
#include "tests/engine/call_sample.h"
#include "windows/new_qso_win.h"

namespace quorva {
namespace {

QApplication& App() {
  static int argc = 1;
  static char name[] = "quorva-bench";
  static char* argv[] = {name, nullptr};
  static QApplication* app = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    return new QApplication(argc, argv);
  }();
  return *app;
}

struct EntryWorld {
  std::string dir;
  ContestSession session;
  TQSODataArr log, prev, deleted;
  std::string logFile;
  BandPlanState bandPlan;
  ProgramOptions options = DefaultOptions();
  AutoSendSettings autoSend;
  EntrySwitches switches;
  std::unique_ptr<IniFile> ini;
  std::unique_ptr<KeyerFileWriter> keyer;
  std::unique_ptr<TNewQSOWin> win;
  std::vector<std::string> calls;
  std::string error;

  EntryWorld() {
    App();
    std::string tmpl = (std::filesystem::temp_directory_path() / "quorva-bench-XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) {
      error = "no temporary directory";
      return;
    }
    dir = tmpl;
    if (!LoadPrefixListFromFile(session.Countries, "/usr/share/hamradio-files/cty.dat") ||
        session.Countries.AddPrefixes.empty()) {
      error = "no country file /usr/share/hamradio-files/cty.dat";
      return;
    }
    auto contest = std::make_shared<TContest>();
    contest->Name = std::string(kCqWwDxCw);
    contest->Bands = {"160m", "80m", "40m", "20m", "15m", "10m"};
    contest->Modes = {"CW"};
    contest->MultCount = 2;
    contest->TourLength = -1;
    session.CurrentContest = contest;
    session.StationCFG.Call = "DL1ABC";
    session.StationCFG.Country = "DL";
    session.StationCFG.Cont = "EU";
    session.StationCFG.Lat = "51.0";
    session.StationCFG.Long = "-10.0";
    const std::vector<std::string> sample = testing::MakeCallSample(session.Countries, 20000 + 500);
    std::mt19937 rng(7);
    for (std::size_t i = 0; i < 20000; ++i) {
      TQSOData q;
      q.QSOId = "0_" + std::to_string(i);
      q.Call = sample[i];
      q.Band = contest->Bands[rng() % contest->Bands.size()];
      q.Mode = "CW";
      q.QSOTime = "12:00";
      q.RcvdExch = std::to_string(1 + rng() % 40);
      log.push_back(q);
    }
    // Half the typed calls are in the log, half are new.
    for (std::size_t i = 0; i < 500; ++i) calls.push_back(i % 2 ? sample[i * 37] : sample[20000 + i]);
    logFile = dir + "/bench.qdk";
    ini = std::make_unique<IniFile>(dir + "/quorva.ini");
    keyer = std::make_unique<KeyerFileWriter>(dir);
    EntryPorts ports;
    if (!std::getenv("NOKEYER")) ports.KeyerFile = keyer.get();
    win = std::make_unique<TNewQSOWin>(
        EntryEnvironment{session, log, prev, deleted, logFile, bandPlan, options, autoSend, switches}, ports, *ini);
    win->show();
    win->FormActivate();
    win->cbBandChange(3);
  }
  ~EntryWorld() {
    win.reset();
    std::error_code ec;
    if (!dir.empty()) std::filesystem::remove_all(dir, ec);
  }

  void Key(int key, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(win->eCall(), &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(win->eCall(), &release);
  }
};

void BM_EntryKeystroke(benchmark::State& state) {
  EntryWorld w;
  if (!w.error.empty()) {
    state.SkipWithError(w.error.c_str());
    return;
  }
  std::vector<double> us;
  std::size_t call = 0, pos = 0;
  for (auto _ : state) {
    const std::string& c = w.calls[call];
    const QChar ch = QLatin1Char(c[pos]);
    const auto start = std::chrono::steady_clock::now();
    w.Key(ch.isLetter() ? Qt::Key_A + (ch.toUpper().unicode() - 'A') : ch.unicode(), QString(ch));
    us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    if (++pos == c.size()) {
      state.PauseTiming();
      w.Key(Qt::Key_Pause, {});  // clears the entry for the next call
      pos = 0;
      call = (call + 1) % w.calls.size();
      state.ResumeTiming();
    }
  }
  if (us.empty()) return;
  std::nth_element(us.begin(), us.begin() + static_cast<std::ptrdiff_t>(us.size() / 2), us.end());
  state.counters["median_us"] = us[us.size() / 2];
  state.counters["log_contacts"] = static_cast<double>(w.log.size());
}
BENCHMARK(BM_EntryKeystroke)->Unit(benchmark::kMicrosecond);

// The model alone: the same keystrokes without the widgets.
void BM_EntryModelKeystroke(benchmark::State& state) {
  EntryWorld w;
  if (!w.error.empty()) {
    state.SkipWithError(w.error.c_str());
    return;
  }
  EntryModel& m = w.win->Model();
  std::size_t call = 0, pos = 0;
  for (auto _ : state) {
    const std::string& c = w.calls[call];
    m.SetCall(c.substr(0, ++pos));
    if (pos == c.size()) {
      state.PauseTiming();
      m.Clear();
      pos = 0;
      call = (call + 1) % w.calls.size();
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_EntryModelKeystroke)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quorva
