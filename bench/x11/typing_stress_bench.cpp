// Contacts typed at speed into the real quorvadesk, on an Xvfb of the
// benchmark's own, with the machine's CPU loaded: the log must hold every
// typed contact once, in order, each with its own exchange.
//
// TypedContactsOnX11/N/L starts quorvadesk (a process of its own) in a fresh
// working directory with a CQ WW log, starts L busy-loop processes per core,
// and types N contacts through XTest as an operator at speed does: the call,
// Enter (to the exchange), Enter (saved), the next call at once, 30 to 40 ms a
// key. The script mixes
// - calls of known countries saved with the zone the program proposes,
// - calls typed with an exchange of their own (the proposed one taken back),
// - calls again on the same band (repeats, saved as such),
// - calls of no country typed with their zone, and
// - calls of no country without one: the save asks "Received number is empty!
//   Save anyway?". The operator goes on typing the next call for a few keys
//   (typed ahead before the box is seen), notices the box, answers "Yes"
//   with the Y key a reaction time after the box came up, and types on at
//   once, without waiting for the box to go.
// Then the log file is read and compared with the script. Counters: contacts
// typed, logged, missing, extra, mixed (a call logged with another exchange),
// out_of_order, questions asked, unexpected_boxes (a box the script did not
// cause, closed with Escape), and ms_per_key. The run fails (the benchmark
// skipped with the differences, the program's exit status 1) when the log is
// not the script.
//
// A small run for CI: --benchmark_filter=TypedContactsOnX11/24/
// The full one: --benchmark_filter=TypedContactsOnX11/300/
// QUORVA_TYPING_SEED: another script; QUORVA_TYPING_KEYER_PORT: another
// keyer port; QUORVA_KEEP_TYPING_DIR: the working directory is kept.
#include <X11/keysym.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "bench/x11/x11_road.h"
#include "contests/contest_selection.h"
#include "engine/contest_names.h"
#include "engine/country_list.h"
#include "engine/file_util.h"
#include "engine/log_file.h"
#include "tests/engine/call_sample.h"
#include "tests/engine/master_dta_sample.h"
#include "tests/engine/start_dir_scope.h"

extern char** environ;

namespace quorva {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr const char* kCtyDat = "/usr/share/hamradio-files/cty.dat";
constexpr const char* kMasterScp = "/usr/share/hamradio-files/MASTER.SCP";
constexpr const char* kBoxTitle = "Quorva ";  // the title of the program's message boxes
constexpr const char* kEntryTitle = "New QSO";
constexpr int kReactionMs = 500;  // from a box seen to the answer typed

bool failed = false;

void SleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// One contact of the script and what the log must hold for it.
struct Contact {
  std::string call;
  std::string typedExch;  // typed over the proposed exchange; empty: the proposal is taken
  std::string expected;   // the received exchange the log must hold
  bool question = false;  // the save asks whether to save without an exchange
};

// A key of the script: a character, a keysym, or the operator's answer to
// the box that came up (typed once the box is seen).
struct Key {
  char ch = 0;
  unsigned long sym = 0;
  bool answer = false;
  bool asks = false;  // the Enter that saves a contact which asks
  std::size_t contact = 0;  // the script row it belongs to
};

// Busy loops, one process each, ended with the run.
class Load {
 public:
  explicit Load(int n) {
    for (int i = 0; i < n; ++i) {
      const pid_t pid = ::fork();
      if (pid == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlives the benchmark
        volatile unsigned long x = 0;
        for (;;) x = x + 1;
      }
      if (pid > 0) pids_.push_back(pid);
    }
  }
  ~Load() {
    for (pid_t p : pids_) ::kill(p, SIGKILL);
    for (pid_t p : pids_) ::waitpid(p, nullptr, 0);
  }

 private:
  std::vector<pid_t> pids_;
};

// quorvadesk in a working directory of its own, with a CQ WW log.
class Desk {
 public:
  Desk() {
    std::string tmpl = (fs::temp_directory_path() / "quorva-typing-XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) {
      error = "no temporary directory";
      return;
    }
    dir = tmpl;
    if (!fs::exists(kCtyDat) || !fs::exists(kMasterScp)) {
      error = "Debian's hamradio-files are not installed";
      return;
    }
    for (const auto& e : fs::directory_iterator(QUORVA_DATA_DIR)) fs::copy_file(e.path(), fs::path(dir) / e.path().filename());
    fs::copy_file(kCtyDat, fs::path(dir) / "CTY.DAT");
    const test::StartDirScope scope(dir);
    const int contest = ContestListIndexOf(kCqWwDxCw);
    if (contest < 0) {
      error = "no CQ WW in the contest list";
      return;
    }
    // The keyer datagrams go to a port of the benchmark's own (QUORVA_TYPING_KEYER_PORT: another one).
    const char* port = std::getenv("QUORVA_TYPING_KEYER_PORT");
    WriteFileAtomically(dir + "/quorva.ini",
                        std::string("[PropertiesWin]\r\neKeyerPort=") + (port && *port ? port : "22913") + "\r\n", false);
    WriteFileAtomically(dir + "/default.ini",
                        "[General]\r\nContest=" + std::to_string(contest) +
                            "\r\n[StationConfigWin]\r\neCall=DL1ABC\r\neCountry=DL\r\neITU=28\r\neCQ=14\r\neCont=EU\r\n",
                        false);
    std::vector<std::string> master, lines;
    if (ReadTextLines(kMasterScp, lines))
      for (const std::string& l : lines)
        if (!l.empty() && l[0] != '#') master.push_back(l);
    WriteFileAtomically(dir + "/master.dta", testing::BuildMasterDta(master), false);
  }

  // QUORVA_TYPING_DESK: another build of quorvadesk to type into.
  bool Start() {
    // The program notes its boxes, the keys it holds and where the keyboard goes
    // (a few lines a box), on its clock, which is the benchmark's.
    if (!std::getenv("QT_LOGGING_RULES")) ::setenv("QT_LOGGING_RULES", "quorva.keys.debug=true", 1);
    const char* other = std::getenv("QUORVA_TYPING_DESK");
    const char* exe = other && *other ? other : QUORVA_DESK_EXE;
    posix_spawn_file_actions_t io;
    posix_spawn_file_actions_init(&io);
    posix_spawn_file_actions_addchdir_np(&io, dir.c_str());
    const std::string out = dir + "/quorvadesk.out";
    posix_spawn_file_actions_addopen(&io, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&io, 1, 2);
    char* argv[] = {const_cast<char*>(exe), nullptr};
    const int rc = ::posix_spawn(&pid_, exe, &io, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&io);
    if (rc != 0) {
      error = "quorvadesk could not be started";
      return false;
    }
    x11::Server& x = x11::Server::Get();
    const auto until = Clock::now() + std::chrono::seconds(60);
    while (!(entry = x.ViewableWindow(kEntryTitle, true))) {
      if (Clock::now() > until || Exited()) {
        error = "quorvadesk showed no entry window";
        return false;
      }
      SleepMs(50);
    }
    // What the start may have to say stands in a box: none is wanted.
    SleepMs(1000);
    if (x.ViewableWindow(kBoxTitle)) {
      error = "quorvadesk started with a message box";
      return false;
    }
    x.Focus(entry);
    SleepMs(500);
    return true;
  }

  bool Exited() {
    int status = 0;
    if (pid_ > 0 && ::waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      ended = WIFSIGNALED(status) ? "quorvadesk ended by signal " + std::to_string(WTERMSIG(status))
                                  : "quorvadesk ended with exit status " + std::to_string(WEXITSTATUS(status));
    }
    return pid_ <= 0;
  }

  ~Desk() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      for (int i = 0; i < 100 && !Exited(); ++i) SleepMs(20);
      if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
      }
    }
    std::error_code ec;
    if (!dir.empty() && !keep && !std::getenv("QUORVA_KEEP_TYPING_DIR")) fs::remove_all(dir, ec);
  }

  std::string dir, error;
  unsigned long entry = 0;
  bool keep = false;  // a failed run keeps its folder as evidence
  std::string ended;  // how the program ended, should it end by itself

 private:
  pid_t pid_ = -1;
};

bool Typeable(const std::string& call) {
  if (call.size() < 3 || call.size() > 10 || call.front() == '/' || call.back() == '/') return false;
  return std::all_of(call.begin(), call.end(),
                     [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/'; });
}

// The script: n contacts over the kinds above, the calls from the country list.
std::vector<Contact> MakeScript(std::size_t n, const CountryList& countries, uint32_t seed) {
  std::mt19937 rng(seed);
  auto countryOf = [&](const std::string& call) {
    TCountry c;
    FindCountry(countries, nullptr, call, c);
    return c;
  };
  // Calls of known countries, each once, with a CQ zone.
  std::vector<std::string> known;
  std::set<std::string> seen;
  for (uint32_t s = seed; known.size() < n; ++s)
    for (std::string& c : testing::MakeCallSample(countries, n, s))
      if (Typeable(c) && !countryOf(c).Name.empty() && !countryOf(c).CQ.empty() && seen.insert(c).second)
        known.push_back(std::move(c));
  // Calls that no country list entry covers.
  std::vector<std::string> unknown;
  static const char* const kHeads[] = {"C7", "Q1", "Q5", "1B", "0Q"};
  for (int guard = 0; unknown.size() < n && guard < 100000; ++guard) {
    std::string c = kHeads[rng() % 5];
    for (int i = 0, len = 1 + static_cast<int>(rng() % 3); i < len; ++i) c += static_cast<char>('A' + rng() % 26);
    if (countryOf(c).Name.empty() && seen.insert(c).second) unknown.push_back(c);
  }
  std::vector<Contact> script;
  std::vector<std::size_t> repeatable;  // script rows a repeat may take its call from
  std::size_t k = 0, u = 0;
  for (std::size_t i = 0; i < n; ++i) {
    Contact c;
    const unsigned kind = rng() % 10;
    if (kind < 5 || u >= unknown.size()) {  // known country, the proposed zone
      c.call = known[k++];
      c.expected = countryOf(c.call).CQ;
    } else if (kind < 6) {  // known country, an exchange of its own
      c.call = known[k++];
      c.typedExch = std::to_string(1 + rng() % 40);
      c.expected = c.typedExch;
    } else if (kind < 7 && !repeatable.empty()) {  // a repeat: the exchange proposed is the first one's
      const Contact& first = script[repeatable[rng() % repeatable.size()]];
      c.call = first.call;
      c.expected = first.expected;
    } else if (kind < 8) {  // no country, its zone typed
      c.call = unknown[u++];
      c.typedExch = std::to_string(1 + rng() % 40);
      c.expected = c.typedExch;
    } else {  // no country, no zone: a question
      c.call = unknown[u++];
      c.question = true;
    }
    if (!c.question && !c.expected.empty()) repeatable.push_back(script.size());
    script.push_back(std::move(c));
  }
  return script;
}

std::vector<Key> KeysOf(const Contact& c) {
  std::vector<Key> keys;
  for (char ch : c.call) keys.push_back({ch});
  keys.push_back({0, XK_Return});
  if (!c.typedExch.empty()) {
    for (int i = 0; i < 3; ++i) keys.push_back({0, XK_BackSpace});
    for (char ch : c.typedExch) keys.push_back({ch});
  }
  keys.push_back({0, XK_Return, false, c.question});
  return keys;
}

// The keys of the whole script. After a contact that asks, the operator types
// a few keys of the next contact before the box is seen; the answer follows.
std::vector<Key> KeysOf(const std::vector<Contact>& script, uint32_t seed) {
  std::mt19937 rng(seed);
  std::vector<Key> keys;
  bool pending = false;
  std::size_t ahead = 0;
  for (const Contact& c : script) {
    const std::size_t row = static_cast<std::size_t>(&c - script.data());
    const std::vector<Key> own = KeysOf(c);
    for (std::size_t i = 0; i < own.size(); ++i) {
      if (pending && i == ahead) {
        keys.push_back({0, 0, true, false, row});
        pending = false;
      }
      keys.push_back(own[i]);
      keys.back().contact = row;
    }
    if (pending) {  // typed ahead the whole contact
      keys.push_back({0, 0, true, false, row});
      pending = false;
    }
    if (c.question) {
      pending = true;
      // Up to the whole call and its first Enter; never this contact's save
      // when the next contact asks too.
      ahead = rng() % (c.call.size() + 3);
    }
  }
  if (pending) keys.push_back({0, 0, true, false, script.size()});
  return keys;
}

// Received exchanges compare as zones: "05" is 5, and none is zone "00".
std::string Zone(const std::string& s) {
  std::string t = s;
  while (!t.empty() && t[0] == '0') t.erase(0, 1);
  return t.empty() ? "0" : t;
}

struct Comparison {
  int logged = 0, missing = 0, extra = 0, mixed = 0, outOfOrder = 0;
  std::vector<std::string> notes;
  std::size_t first = SIZE_MAX;  // the first script row that differs
  bool Equal() const { return missing == 0 && extra == 0 && mixed == 0 && outOfOrder == 0; }
};

Comparison Compare(const std::vector<Contact>& script, const TQSODataArr& log) {
  Comparison r;
  r.logged = static_cast<int>(log.size());
  auto note = [&r](std::string s) {
    if (r.notes.size() < 12) r.notes.push_back(std::move(s));
  };
  // Each call's contacts in order, script and log alike.
  std::map<std::string, std::vector<std::size_t>> want, have;
  for (std::size_t i = 0; i < script.size(); ++i) want[script[i].call].push_back(i);
  for (std::size_t i = 0; i < log.size(); ++i) have[log[i].Call].push_back(i);
  std::vector<long> logIndexOf(script.size(), -1);
  for (const auto& [call, rows] : want) {
    const std::vector<std::size_t>& got = have[call];
    for (std::size_t j = 0; j < rows.size(); ++j) {
      const Contact& c = script[rows[j]];
      if (j >= got.size()) {
        r.first = std::min(r.first, rows[j]);
        ++r.missing;
        note("#" + std::to_string(rows[j] + 1) + " " + call + " missing");
        continue;
      }
      logIndexOf[rows[j]] = static_cast<long>(got[j]);
      const std::string rcvd = log[got[j]].RcvdExch;
      if (Zone(rcvd) != Zone(c.expected)) {
        r.first = std::min(r.first, rows[j]);
        ++r.mixed;
        note("#" + std::to_string(rows[j] + 1) + " " + call + " logged with \"" + rcvd + "\", typed \"" + c.expected + "\"");
      }
    }
  }
  for (const auto& [call, rows] : have) {
    const std::size_t wanted = want.count(call) ? want[call].size() : 0;
    for (std::size_t j = wanted; j < rows.size(); ++j) {
      r.first = std::min(r.first, rows[j]);
      ++r.extra;
      note("log record " + std::to_string(rows[j] + 1) + " " + call + " \"" + log[rows[j]].RcvdExch + "\" not typed");
    }
  }
  long last = -1;
  for (std::size_t i = 0; i < script.size(); ++i) {
    if (logIndexOf[i] < 0) continue;
    if (logIndexOf[i] < last) {
      r.first = std::min(r.first, i);
      ++r.outOfOrder;
      note("#" + std::to_string(i + 1) + " " + script[i].call + " logged out of order");
    }
    last = std::max(last, logIndexOf[i]);
  }
  return r;
}

long long MonotonicMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count();
}

// What the operator did and saw, kept for a run that fails: each key with the
// window that had the keyboard after it, each box seen, answered and gone.
// The program's own notes (its output, on the same clock) go beside them.
struct Trace {
  struct Line {
    long long ms;
    std::size_t contact;
    std::string text;
  };
  std::vector<Line> lines;
  void Add(std::size_t contact, std::string text) { lines.push_back({MonotonicMs(), contact, std::move(text)}); }
};

std::string KeyName(const Key& k) {
  if (k.answer) return "Y (answer)";
  if (k.ch) return std::string(1, k.ch);
  return k.sym == XK_Return ? "Enter" : k.sym == XK_BackSpace ? "BackSpace" : "keysym " + std::to_string(k.sym);
}

// The program's notes: lines "quorva.keys: <ms> ..." of its output.
std::vector<std::pair<long long, std::string>> ProgramNotes(const std::string& dir) {
  std::vector<std::pair<long long, std::string>> notes;
  std::vector<std::string> lines;
  if (!ReadTextLines(dir + "/quorvadesk.out", lines)) return notes;
  const std::string head = "quorva.keys: ";
  for (const std::string& l : lines) {
    if (l.rfind(head, 0) != 0) continue;
    long long ms = 0;
    const char* p = l.c_str() + head.size();
    char* end = nullptr;
    ms = std::strtoll(p, &end, 10);
    if (end != p) notes.emplace_back(ms, l.substr(head.size()));
  }
  return notes;
}

// A failed run: the whole listing and trace go to the kept folder, the part
// around the first difference to the output.
void ReportFailure(const std::vector<Contact>& script, const TQSODataArr& log, const Comparison& r,
                   const Trace& trace, const std::string& dir) {
  const auto row = [&](std::size_t i) {
    char line[160];
    std::snprintf(line, sizeof line, "%4zu  %-12s %-5s %-3s | %-14s %s\n", i + 1, i < script.size() ? script[i].call.c_str() : "",
                  i < script.size() ? script[i].expected.c_str() : "", i < script.size() && script[i].question ? "?" : "",
                  i < log.size() ? log[i].Call.c_str() : "", i < log.size() ? log[i].RcvdExch.c_str() : "");
    return std::string(line);
  };
  std::string listing;
  for (std::size_t i = 0; i < std::max(script.size(), log.size()); ++i) listing += row(i);
  const auto notes = ProgramNotes(dir);
  // Both traces in one, by time.
  std::vector<std::pair<long long, std::string>> merged;
  std::vector<std::size_t> contactOf;
  for (const Trace::Line& l : trace.lines) {
    merged.emplace_back(l.ms, "#" + std::to_string(l.contact + 1) + " " + l.text);
    contactOf.push_back(l.contact);
  }
  for (const auto& n : notes) {
    merged.emplace_back(n.first, "   program: " + n.second.substr(n.second.find(' ') + 1));
    contactOf.push_back(SIZE_MAX);
  }
  std::vector<std::size_t> order(merged.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return merged[a].first < merged[b].first; });
  const long long t0 = trace.lines.empty() ? 0 : trace.lines.front().ms;
  const auto text = [&](std::size_t i) {
    return std::to_string(merged[i].first - t0) + " ms  " + merged[i].second + "\n";
  };
  std::string all;
  for (std::size_t i : order) all += text(i);
  WriteFileAtomically(dir + "/script-vs-log.txt", listing, false);
  WriteFileAtomically(dir + "/typing-trace.txt", all, false);
  // No contact differs (a box no one expected): where the first such box came.
  std::size_t differs = r.first;
  for (const Trace::Line& l : trace.lines)
    if (differs == SIZE_MAX && l.text.rfind("unexpected", 0) == 0) differs = l.contact;
  const std::size_t first = std::min(differs, script.size() ? script.size() - 1 : 0);
  std::fprintf(stderr, "kept: %s (quorvadesk.out, script-vs-log.txt, typing-trace.txt)\n", dir.c_str());
  std::fprintf(stderr, "script | log, around the first difference (#%zu):\n", first + 1);
  for (std::size_t i = first > 3 ? first - 3 : 0; i < std::min(std::max(script.size(), log.size()), first + 8); ++i)
    std::fprintf(stderr, "%s", row(i).c_str());
  // The keys of the two contacts before it to two after, with what the program noted meanwhile.
  const std::size_t from = first > 2 ? first - 2 : 0, to = first + 2;
  long long begin = -1, end = -1;
  for (const Trace::Line& l : trace.lines)
    if (l.contact >= from && l.contact <= to) {
      if (begin < 0) begin = l.ms;
      end = l.ms;
    }
  std::fprintf(stderr, "keys and boxes from #%zu to #%zu (ms from the first key):\n", from + 1, to + 1);
  int shown = 0;
  for (std::size_t i : order)
    if (merged[i].first >= begin && merged[i].first <= end + 200 && shown++ < 200) std::fprintf(stderr, "%s", text(i).c_str());
}

void BM_TypedContactsOnX11(benchmark::State& state) {
  x11::Server& x = x11::Server::Get();
  if (!x.error().empty()) {
    state.SkipWithError(x.error().c_str());
    return;
  }
  if (std::string(x.Road()) != "XTest") {
    state.SkipWithError("the X server has no XTest");
    return;
  }
  const std::size_t n = static_cast<std::size_t>(state.range(0));
  const int spinners = static_cast<int>(state.range(1)) * static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  Desk desk;
  if (!desk.error.empty()) {
    state.SkipWithError(desk.error.c_str());
    return;
  }
  CountryList countries;
  LoadPrefixListFromFile(countries, desk.dir + "/CTY.DAT");
  const uint32_t seed = static_cast<uint32_t>(std::getenv("QUORVA_TYPING_SEED") ? std::atoi(std::getenv("QUORVA_TYPING_SEED")) : 39);
  const std::vector<Contact> script = MakeScript(n, countries, seed);
  const std::vector<Key> keys = KeysOf(script, seed);
  if (!desk.Start()) {
    state.SkipWithError(desk.error.c_str());
    return;
  }
  std::mt19937 rng(seed);
  Trace trace;
  std::map<unsigned long, std::string> titles;
  // The window with the keyboard, as the trace names it.
  const auto focusName = [&](unsigned long box) {
    const unsigned long f = x.FocusedWindow();
    if (f == desk.entry) return std::string("entry");
    if (f && f == box) return std::string("box");
    if (f <= 1) return std::string(f ? "pointer-root" : "none");
    auto [it, added] = titles.emplace(f, "");
    if (added) it->second = "\"" + x.Title(f) + "\"";
    char id[24];
    std::snprintf(id, sizeof id, " 0x%lx", f);
    return it->second + id;
  };
  int questions = 0, unexpected = 0, answersAgain = 0, typed = 0;
  std::string logName = desk.dir + "/default.qdk";
  double seconds = 0;
  for (auto _ : state) {
    const Load load(spinners);
    SleepMs(300);
    const auto start = Clock::now();
    int awaiting = 0;  // questions typed and not answered yet
    // The box answered last, while it is still seen going, and when it was answered.
    unsigned long answered = 0;
    auto answeredAt = start;
    int answerTries = 0;
    for (const Key& k : keys) {
      if (k.answer) {
        awaiting = std::max(0, awaiting - 1);
        // The operator notices the box, then answers it.
        ++questions;
        const auto until = Clock::now() + std::chrono::seconds(10);
        // Seen: on the screen and given the keyboard (which the program does
        // once it is drawn); not the one answered before, still going.
        unsigned long box = 0;
        const auto looked = Clock::now();
        while (!((box = x.ViewableWindow(kBoxTitle)) && box != answered && x.FocusedWindow() == box) &&
               Clock::now() < until)
          SleepMs(5);
        char seen[96];
        std::snprintf(seen, sizeof seen, "box 0x%lx seen with the keyboard after %lld ms", box,
                      static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - looked).count()));
        trace.Add(k.contact, Clock::now() < until ? seen : "no box with the keyboard within 10 s");
        SleepMs(kReactionMs);
        // Y, and the next keys right after it, as an operator at speed types
        // on without waiting for the box to go.
        x.Type(desk.entry, 'Y');
        trace.Add(k.contact, KeyName(k) + "  focus " + focusName(box));
        answered = box;
        answeredAt = Clock::now();
        answerTries = 1;
        continue;
      }
      if (k.ch)
        x.Type(desk.entry, k.ch);
      else
        x.TypeKeysym(k.sym);
      ++typed;
      trace.Add(k.contact, KeyName(k) + "  focus " + focusName(answered));
      // A program that died takes no more keys: the trace says when.
      if (desk.ended.empty() && desk.Exited()) trace.Add(k.contact, desk.ended);
      awaiting += k.asks ? 1 : 0;
      SleepMs(30 + static_cast<int>(rng() % 11));
      if (answered && !x.Viewable(answered)) {
        trace.Add(k.contact, "box answered gone");
        answered = 0;
      }
      // The box answered still there a while later: the answer did not reach
      // it, and is typed again (the keys typed meanwhile wait with it).
      if (answered && Clock::now() - answeredAt > std::chrono::seconds(3) && answerTries < 5) {
        ++answersAgain;
        ++answerTries;
        x.Type(desk.entry, 'Y');
        trace.Add(k.contact, "Y again (the box answered still there)  focus " + focusName(answered));
        answeredAt = Clock::now();
      }
      // A box no one expected: seen, then closed (a question it asks is answered No).
      const auto unexpectedBox = [&] {
        const unsigned long b = x.ViewableWindow(kBoxTitle);
        return b && b != answered;
      };
      if (awaiting == 0 && unexpectedBox()) {
        SleepMs(kReactionMs);
        if (unexpectedBox()) {
          ++unexpected;
          char what[64];
          std::snprintf(what, sizeof what, "unexpected box 0x%lx: Escape", x.ViewableWindow(kBoxTitle));
          trace.Add(k.contact, what);
          x.TypeKeysym(XK_Escape);
          SleepMs(200);
        }
      }
    }
    seconds = std::chrono::duration<double>(Clock::now() - start).count();
    state.SetIterationTime(seconds);
  }
  // The last save is in the file within a few seconds.
  TQSODataArr log;
  for (int i = 0; i < 50; ++i) {
    log.clear();
    std::string name = logName;
    if (LoadLogFile(name, log) && log.size() >= script.size()) break;
    SleepMs(100);
  }
  const Comparison r = Compare(script, log);
  state.counters["contacts"] = static_cast<double>(script.size());
  state.counters["logged"] = r.logged;
  state.counters["missing"] = r.missing;
  state.counters["extra"] = r.extra;
  state.counters["mixed"] = r.mixed;
  state.counters["out_of_order"] = r.outOfOrder;
  state.counters["questions"] = questions;
  state.counters["answered_again"] = answersAgain;
  state.counters["unexpected_boxes"] = unexpected;
  state.counters["spinners"] = spinners;
  state.counters["ms_per_key"] = typed ? seconds * 1000 / typed : 0;
  if (!r.Equal() || unexpected > 0) {
    failed = true;
    // The counts too: a failed benchmark shows no counters, and the notes stop at twelve.
    std::string text = "the log is not the script: missing " + std::to_string(r.missing) + ", extra " +
                       std::to_string(r.extra) + ", mixed " + std::to_string(r.mixed) + ", out_of_order " +
                       std::to_string(r.outOfOrder) + " of " + std::to_string(script.size()) + ":";
    for (const std::string& s : r.notes) text += " [" + s + "]";
    if (unexpected) text += " [" + std::to_string(unexpected) + " unexpected boxes]";
    if (answersAgain) text += " [" + std::to_string(answersAgain) + " boxes answered again]";
    if (!desk.ended.empty()) text += " [" + desk.ended + "]";
    std::fprintf(stderr, "%s\n", text.c_str());
    desk.keep = true;
    ReportFailure(script, log, r, trace, desk.dir);
    state.SkipWithError(text.c_str());
  }
}
BENCHMARK(BM_TypedContactsOnX11)
    ->Args({24, 1})
    ->Args({300, 3})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

}  // namespace
}  // namespace quorva

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  quorva::x11::Server::Shutdown();
  return quorva::failed ? 1 : 0;
}
