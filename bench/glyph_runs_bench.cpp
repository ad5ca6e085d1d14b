// The grids that change with every key draw their short texts as runs of
// glyphs looked up once per font (GlyphTable): the "Calls" grid its calls,
// the multiplier grid its marks. GlyphRuns draws the same 300 calls of a
// "Calls" grid both ways, by turns, into a window's picture in the grid's
// fonts: text_us is QPainter::drawText per call (the text laid out, shaped
// and drawn), run_us GlyphTable::Draw per call; run_to_text (run over text)
// is what keeps the runs: they stay while it is well below 1.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/bench_app.h"
#include "engine/country_list.h"
#include "tests/engine/call_sample.h"
#include "windows/glyph_table.h"

namespace quorva {
namespace {


void BM_GlyphRuns(benchmark::State& state) {
  bench::App();
  CountryList countries;
  if (!LoadPrefixListFromFile(countries, "/usr/share/hamradio-files/cty.dat")) {
    state.SkipWithError("no /usr/share/hamradio-files/cty.dat");
    return;
  }
  const std::vector<std::string> calls = testing::MakeCallSample(countries, 300);
  std::vector<QString> texts;
  for (const std::string& c : calls) texts.push_back(QString::fromStdString(c));
  QFont plain = QApplication::font(), bold = plain;
  bold.setBold(true);
  const GlyphTable plainRuns(plain), boldRuns(bold);
  QImage window(900, 500, QImage::Format_RGB32);  // as a window's backing store
  const auto at = [](std::size_t i) { return QPointF(3 + 90.0 * static_cast<double>(i % 10), 13 + 16.0 * static_cast<double>(i / 10 % 30)); };
  double textUs = 0, runUs = 0;
  bool drawn = true;
  for (auto _ : state) {
    window.fill(Qt::white);
    QPainter painter(&window);
    painter.setPen(Qt::blue);
    auto t0 = std::chrono::steady_clock::now();
    for (std::size_t i = 0; i < texts.size(); ++i) {
      painter.setFont(i % 3 ? plain : bold);
      painter.drawText(at(i), texts[i]);
    }
    auto t1 = std::chrono::steady_clock::now();
    for (std::size_t i = 0; i < calls.size(); ++i) drawn &= (i % 3 ? plainRuns : boldRuns).Draw(painter, at(i), calls[i]);
    auto t2 = std::chrono::steady_clock::now();
    painter.end();
    const double text = std::chrono::duration<double, std::micro>(t1 - t0).count();
    const double run = std::chrono::duration<double, std::micro>(t2 - t1).count();
    textUs += text;
    runUs += run;
    state.SetIterationTime(run / 1e6);
  }
  if (!drawn) state.SkipWithError("a call was left to Qt's text: the runs do not draw here");
  const double n = static_cast<double>(state.iterations() * static_cast<benchmark::IterationCount>(texts.size()));
  state.counters["text_us"] = textUs / n;
  state.counters["run_us"] = runUs / n;
  state.counters["run_to_text"] = textUs > 0 ? runUs / textUs : 0;
}
BENCHMARK(BM_GlyphRuns)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quorva
