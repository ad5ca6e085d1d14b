#pragma once
// A reproducible mix of calls over a loaded country list: ordinary calls built
// on its prefixes, exact-call entries, portable forms and noise. Shared by the
// lookup tests and the lookup benchmark.
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/country_list.h"

namespace quorva::testing {

inline std::vector<std::string> MakeCallSample(const CountryList& list, std::size_t count, uint32_t seed = 20240501) {
  std::vector<std::string> prefixes, exact;
  for (const TAddPrefix& a : list.AddPrefixes) (a.Alias.starts_with("=") ? exact : prefixes).push_back(a.Alias);
  std::mt19937 rng(seed);
  auto pick = [&](const std::vector<std::string>& v) { return v.empty() ? std::string("K") : v[rng() % v.size()]; };
  auto letters = [&](int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += static_cast<char>('A' + rng() % 26);
    return s;
  };
  auto ordinary = [&] {
    std::string p = pick(prefixes);
    if (p.empty() || p.back() < '0' || p.back() > '9') p += static_cast<char>('0' + rng() % 10);
    return p + letters(1 + static_cast<int>(rng() % 3));
  };
  std::vector<std::string> calls;
  calls.reserve(count);
  while (calls.size() < count) {
    switch (rng() % 10) {
      case 6:
        calls.push_back(exact.empty() ? ordinary() : pick(exact).substr(1));
        break;
      // The draws one after the other: the operands of + are evaluated in an
      // order of the compiler's choosing, and the sample is the same for every one.
      case 7: {
        std::string call = ordinary() + "/";
        call += rng() % 2 ? std::string("P") : ordinary().substr(0, 3);
        calls.push_back(std::move(call));
        break;
      }
      case 8: {
        std::string call = pick(prefixes) + "/";
        call += ordinary();
        calls.push_back(std::move(call));
        break;
      }
      case 9: {
        std::string junk;
        for (int i = 0, n = 1 + static_cast<int>(rng() % 8); i < n; ++i) junk += "ABCXYZ0123456789/ ="[rng() % 19];
        calls.push_back(junk);
        break;
      }
      default:
        calls.push_back(ordinary());
        break;
    }
  }
  return calls;
}

}  // namespace quorva::testing
