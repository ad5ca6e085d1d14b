// From a keystroke in the call field to the entry window showing the analysis
// (country, log check, multipliers, previous contacts, keyer file), with a
// 20,000-contact log and the real CTY.DAT. The key events go through the
// window's key handling and the line edit as the operator's do; no display is
// needed. The median per keystroke is reported as median_us. The desk entry
// model alone is measured with the same neighbours at 5,000, 20,000 and 50,000
// contacts: the contest's country and zone lists filled and marked from the
// log, the previous contacts of every call computed.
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
#include "engine/log_totals.h"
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
  std::unique_ptr<EntryModel> model;
  std::vector<std::string> calls;
  std::string error;

  explicit EntryWorld(std::size_t contacts = 20000, bool window = true) {
    if (window) App();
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
    const std::vector<std::string> sample = testing::MakeCallSample(session.Countries, contacts + 500);
    std::mt19937 rng(7);
    for (std::size_t i = 0; i < contacts; ++i) {
      TQSOData q;
      q.QSOId = "0_" + std::to_string(i);
      q.Call = sample[i];
      q.Band = contest->Bands[rng() % contest->Bands.size()];
      q.Mode = "CW";
      q.QSOTime = "12:00";
      q.RcvdExch = std::to_string(1 + rng() % 40);
      {
        TCountry country;
        FindCountry(session.Countries, contest.get(), q.Call, country);
        q.DXPrefix = country.Prefix;
      }
      q.Points = 1;
      log.push_back(q);
    }
    // The lists a CQ WW definition builds (countries, zones 01 to 40), marked
    // from the log as after loading it.
    for (const TCountry& c : session.Countries.Countries) session.Scoring.Mults1.push_back({c.Prefix, {}});
    for (int z = 1; z <= 40; ++z) session.Scoring.Mults2.push_back({(z < 10 ? "0" : "") + std::to_string(z), {}});
    logFile = dir + "/bench.qdk";
    {
      TQSODataArr noPrev;
      const ScoringContext c{*contest,           session.Scoring,   log,   session.Countries, session.AltCountries,
                             session.DomesticList, session.StationCFG, noPrev, logFile};
      ResetLogTotals(session.Scoring);
      ClearMultBands(session.Scoring);
      RecalcLogTotals(c);
    }
    // Half the typed calls are in the log, half are new.
    for (std::size_t i = 0; i < 500; ++i)
      calls.push_back(i % 2 ? sample[(i * 37) % contacts] : sample[contacts + i]);
    ini = std::make_unique<IniFile>(dir + "/quorva.ini");
    keyer = std::make_unique<KeyerFileWriter>(dir);
    EntryPorts ports;
    if (!window) {
      if (!std::getenv("NOKEYER")) ports.KeyerFile = keyer.get();
      model = std::make_unique<EntryModel>(
          EntryEnvironment{session, log, prev, deleted, logFile, bandPlan, options, autoSend, switches}, ports);
      model->FormActivate(true);
      model->SelectBand(3);
      return;
    }
    if (!std::getenv("NOKEYER")) ports.KeyerFile = keyer.get();
    win = std::make_unique<TNewQSOWin>(
        EntryEnvironment{session, log, prev, deleted, logFile, bandPlan, options, autoSend, switches}, ports, *ini);
    win->show();
    win->FormActivate();
    win->cbBandChange(3);
  }
  ~EntryWorld() {
    win.reset();
    model.reset();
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

// The desk entry model alone: the same keystrokes without the widgets, on a
// log of the given length. 50,000 contacts may cost at most 1.5 times 5,000.
void BM_EntryModelKeystroke(benchmark::State& state) {
  EntryWorld w(static_cast<std::size_t>(state.range(0)), false);
  if (!w.error.empty()) {
    state.SkipWithError(w.error.c_str());
    return;
  }
  EntryModel& m = *w.model;
  std::vector<double> us;
  std::size_t call = 0, pos = 0, mostPrevious = 0;
  for (auto _ : state) {
    const std::string& c = w.calls[call];
    const auto start = std::chrono::steady_clock::now();
    m.SetCall(c.substr(0, ++pos));
    us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    mostPrevious = std::max(mostPrevious, w.prev.size());
    if (pos == c.size()) {
      state.PauseTiming();
      m.Clear();
      pos = 0;
      call = (call + 1) % w.calls.size();
      state.ResumeTiming();
    }
  }
  if (us.empty()) return;
  std::nth_element(us.begin(), us.begin() + static_cast<std::ptrdiff_t>(us.size() / 2), us.end());
  state.counters["median_us"] = us[us.size() / 2];
  state.counters["log_contacts"] = static_cast<double>(w.log.size());
  // The most previous contacts one typed call brought up (the entry is cleared after each call).
  state.counters["most_previous_contacts"] = static_cast<double>(mostPrevious);
}
BENCHMARK(BM_EntryModelKeystroke)->Arg(5000)->Arg(20000)->Arg(50000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quorva
