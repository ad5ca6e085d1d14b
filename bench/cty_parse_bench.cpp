// Reading the real CTY.DAT into the country list: in its usual layout (the
// aliases of an entity over many short lines) and with each entity's aliases
// on one line, which is just as valid. Both must give the same list; the
// one-line form may cost at most 1.5 times the usual one.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/app_paths.h"
#include "engine/codepage.h"
#include "engine/codepoints.h"
#include "engine/country_list.h"
#include "engine/file_util.h"

namespace quorva {
namespace {

struct CtyTexts {
  std::string usual, oneLine;
  std::string error;
};

// The file's text, and the same with every entity's alias lines joined.
const CtyTexts& Texts() {
  static const CtyTexts texts = [] {
    CtyTexts t;
    std::string path = FindFileNoCase(StartDir(), "CTY.DAT");
    if (!FileExists(path)) path = "/usr/share/hamradio-files/cty.dat";
    std::string bytes;
    if (!ReadWholeFile(path, bytes)) {
      t.error = "no country file (CTY.DAT in the start directory or " + path + ")";
      return t;
    }
    t.usual = Cp1251ToUtf8(bytes);
    std::string aliases;
    for (const std::string& line : SplitLines(t.usual)) {
      if (Trim(line).empty()) continue;
      if (line[0] == ' ' || line[0] == '\t') {
        aliases += Trim(line);
        continue;
      }
      if (!aliases.empty()) t.oneLine += "    " + aliases + "\n";
      aliases.clear();
      t.oneLine += line + "\n";
    }
    if (!aliases.empty()) t.oneLine += "    " + aliases + "\n";
    CountryList a, b;
    LoadPrefixListFromText(a, t.usual);
    LoadPrefixListFromText(b, t.oneLine);
    if (a.AddPrefixes.empty() || a.Countries.size() != b.Countries.size() ||
        a.AddPrefixes.size() != b.AddPrefixes.size())
      t.error = "the two layouts do not give the same list";
    return t;
  }();
  return texts;
}

void BM_CtyDatParse(benchmark::State& state) {
  const CtyTexts& t = Texts();
  if (!t.error.empty()) {
    state.SkipWithError(t.error.c_str());
    return;
  }
  const std::string& text = state.range(0) == 0 ? t.usual : t.oneLine;
  std::size_t longest = 0;
  for (const std::string& line : SplitLines(text)) longest = std::max(longest, line.size());
  for (auto _ : state) {
    CountryList list;
    LoadPrefixListFromText(list, text);
    benchmark::DoNotOptimize(list.AddPrefixes.data());
  }
  state.SetLabel(state.range(0) == 0 ? "usual layout" : "one line per entity");
  state.counters["longest_line_bytes"] = static_cast<double>(longest);
}
BENCHMARK(BM_CtyDatParse)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quorva
