#pragma once
// Multiplier rows for exercising the common derivation steps: a country and
// zone pair in fixed lists, a growing prefix list, and three growing kinds.
#include <string_view>

#include "engine/contest_names.h"
#include "engine/mult_rules.h"
#include "engine/rule_text.h"

namespace quorva::test {

// Kind 1 the country prefix, kind 2 the exchange (a zone): fixed lists.
inline void CountryAndZone(const MultRuleInput& in, TQSOData& q, MultForm& out) {
  out.kinds = 2;
  out.kind[0] = {true, in.Country(q).Prefix, 0, false};
  out.kind[1] = {!Trim(q.RcvdExch).empty(), q.RcvdExch, 0, false};
}
// Kind 1 the first three characters of the call, growing.
inline void CallHead(const MultRuleInput&, TQSOData& q, MultForm& out) {
  out.kinds = 1;
  out.kind[0] = {true, rules::Head(q.Call, 3), 0, true};
}
// Three growing kinds from the blank-separated words of the exchange.
inline void ExchangeWords(const MultRuleInput&, TQSOData& q, MultForm& out) {
  out.kinds = 3;
  for (int k = 0; k < 3; ++k) out.kind[k] = {true, ExtractWord(k + 1, q.RcvdExch, " "), 0, true};
}

inline const MultRow* TestMultRows(std::string_view name) {
  static const MultRow rows[] = {
      {{kCqWwDxCw}, CountryAndZone},
      {{kCqWpxCw}, CallHead},
      {{kCqRjRtty}, ExchangeWords},
  };
  for (const MultRow& r : rows)
    if (r.names[0] == name) return &r;
  return FindMultRow(name);
}

}  // namespace quorva::test
