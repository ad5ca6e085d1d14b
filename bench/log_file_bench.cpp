// Log file speed: loading against a plain read of the same bytes, and the cost
// of one flushed append on a small and on a large log.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "bench/bench_once.h"
#include "engine/file_util.h"
#include "engine/log_file.h"

using namespace quorva;

namespace {

// A name of its own each call: a log name the program wrote before is held,
// and a file made anew under it would be refused as replaced.
std::string MakeLog(std::size_t records, const std::string& tag) {
  static int made = 0;
  std::string path =
      "/tmp/quorva-bench-" + tag + "-" + std::to_string(::getpid()) + "-" + std::to_string(++made) + ".qdk";
  TQSODataArr log(records);
  for (std::size_t i = 0; i < records; ++i) {
    TQSOData& q = log[i];
    q.QSOId = "1_01.52345" + std::to_string(i % 100);
    q.QSODate = 46001;
    q.QSOTime = "12:34";
    q.Call = "UA" + std::to_string(i % 10) + "ABC";
    q.Band = "20m";
    q.Freq = 14025000;
    q.Mode = "CW";
    q.RSTSent = "599";
    q.SentExch = std::to_string(i);
    q.RSTRcvd = "599";
    q.RcvdExch = "16";
    q.Points = 3;
    q.MultString = "UA 16";
    q.DXPrefix = "UA";
    q.ModTime = 46001.5;
    q.Mark = "C";
  }
  if (const LogIoResult r = RewriteLogFile(path, log, false); !r) throw std::runtime_error(r.error);
  return path;
}

// glibc raises its mmap threshold after a large block is freed, so a repeated
// read of the same file would reuse warm heap pages while the larger log array
// still gets fresh ones. A fixed threshold makes every iteration a first load,
// as it is when the program opens a log.
void FixMmapThreshold() { mallopt(M_MMAP_THRESHOLD, 1 << 20); }

void BM_ReadLogBytes(benchmark::State& state) {
  FixMmapThreshold();
  std::string path = MakeLog(100000, "read");
  // Both sides start from nothing, as a program does that opens the log.
  for (auto _ : state) {
    std::string bytes;
    ReadWholeFile(path, bytes);
    benchmark::DoNotOptimize(bytes.data());
  }
  std::filesystem::remove(path);
}
BENCHMARK(BM_ReadLogBytes)->Unit(benchmark::kMillisecond);

void BM_LoadLogFile(benchmark::State& state) {
  FixMmapThreshold();
  std::string path = MakeLog(100000, "load");
  for (auto _ : state) {
    TQSODataArr log;
    std::string name = path;
    if (const LogIoResult r = LoadLogFile(name, log); !r) {
      state.SkipWithError(r.error.c_str());
      break;
    }
    benchmark::DoNotOptimize(log.data());
  }
  std::filesystem::remove(path);
}
BENCHMARK(BM_LoadLogFile)->Unit(benchmark::kMillisecond);

void BM_AppendFlushed(benchmark::State& state) {
  std::string path = MakeLog(static_cast<std::size_t>(state.range(0)), "append" + std::to_string(state.range(0)));
  TQSOData q;
  q.Call = "DL1ABC";
  for (auto _ : state)
    if (const LogIoResult r = AppendLogRecord(path, q); !r) {
      state.SkipWithError(r.error.c_str());
      break;
    }
  std::filesystem::remove(path);
}
BENCHMARK(BM_AppendFlushed)->Arg(100)->Arg(100000)->Unit(benchmark::kMicrosecond)->Repetitions(bench::Repetitions(5))->ReportAggregatesOnly(true);

}  // namespace
