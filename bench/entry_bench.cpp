// A keystroke in the desk entry model with its real neighbours: the
// contest's country and zone lists filled and marked from the log, the
// previous contacts of every call computed, the keyer file written, the real
// CTY.DAT. The whole program's keystroke (windows, paint) is measured in
// desk_bench.cpp.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>

#include "bench/bench_once.h"
#include "engine/contest_names.h"
#include "engine/file_util.h"
#include "engine/ini_file.h"
#include "engine/log_totals.h"
#include "platform/keyer/keyer_file_writer.h"
#include "tests/engine/call_sample.h"
#include "tests/engine/cq_ww_contest.h"
#include "desk/new_qso_model.h"

namespace quorva {
namespace {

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
  std::unique_ptr<EntryModel> model;
  std::vector<std::string> calls;
  std::string error;

  explicit EntryWorld(std::size_t contacts) {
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
    auto contest = test::CqWwContest();
    contest->Modes = {"CW"};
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
    if (!std::getenv("NOKEYER")) ports.KeyerFile = keyer.get();
    model = std::make_unique<EntryModel>(
        EntryEnvironment{session, log, prev, deleted, logFile, bandPlan, options, autoSend, switches}, ports);
    model->FormActivate(true);
    model->SelectBand(3);
  }
  ~EntryWorld() {
    model.reset();
    std::error_code ec;
    if (!dir.empty()) std::filesystem::remove_all(dir, ec);
  }

};

// The desk entry model alone: the same keystrokes without the widgets, on
// logs of 5,000 and of 50,000 contacts by turns (a typed call each), so that
// both sizes meet the same moments of a shared machine. 50,000 contacts may
// cost at most 1.5 times 5,000 (size_ratio).
void BM_EntryModelKeystroke(benchmark::State& state) {
  EntryWorld small(5000), big(50000);
  for (EntryWorld* w : {&small, &big})
    if (!w->error.empty()) {
      state.SkipWithError(w->error.c_str());
      return;
    }
  std::vector<double> us[2];
  std::size_t call = 0, pos = 0, mostPrevious = 0;
  int turn = 0;
  for (auto _ : state) {
    EntryWorld& w = turn == 0 ? small : big;
    const std::string& c = w.calls[call];
    const auto start = std::chrono::steady_clock::now();
    w.model->SetCall(c.substr(0, ++pos));
    const double took = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    us[turn].push_back(took);
    state.SetIterationTime(took / 1e6);
    mostPrevious = std::max(mostPrevious, w.prev.size());
    if (pos == c.size()) {
      w.model->Clear();
      pos = 0;
      if (turn == 1) call = (call + 1) % w.calls.size();
      turn = 1 - turn;
    }
  }
  auto median = [](std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
  };
  state.counters["median_us_5000"] = median(us[0]);
  state.counters["median_us_50000"] = median(us[1]);
  state.counters["size_ratio"] = median(us[1]) / median(us[0]);
  // The most previous contacts one typed call brought up (the entry is cleared after each call).
  state.counters["most_previous_contacts"] = static_cast<double>(mostPrevious);
}
BENCHMARK(BM_EntryModelKeystroke)->Iterations(bench::Iterations(4000))->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quorva
