#!/usr/bin/env bash
# Runs every benchmark of the given benchmark programs once, at its smallest
# size and with a few iterations (QUORVA_BENCH_ONCE), to show that each one
# still works: a benchmark that reports an error (SkipWithError) or a program
# that fails fails the run. The figures of such a run mean nothing; meeting
# the targets is the benchmarks' business, not this run's.
#   bash scripts/bench_once.sh build/quorva_bench build/quorva_bench_x11 build/quorva_bench_typing_x11
set -euo pipefail
export QUORVA_BENCH_ONCE=1
failed=0
for program in "$@"; do
  # The first instance of each benchmark is its smallest size: the parts of a
  # name that are numbers are its sizes (BM_CheckQSO/5000/repeats:1).
  names=$("$program" --benchmark_list_tests | awk '{
    key = ""; n = split($0, part, "/")
    for (i = 1; i <= n; ++i) if (part[i] !~ /^[0-9]+$/) key = key "/" part[i]
    if (!(key in seen)) { seen[key] = 1; print }
  }')
  [ -n "$names" ] || { echo "FAILED: $program lists no benchmark"; failed=1; continue; }
  filter=$(printf '%s\n' "$names" | sed 's/[][().*+?^$|\\{}]/\\&/g' | paste -sd'|' -)
  out=$(mktemp)
  echo "== $program: $(printf '%s\n' "$names" | wc -l) benchmarks, once each"
  if ! "$program" --benchmark_filter="^($filter)\$" --benchmark_min_time=0.001 \
       --benchmark_out="$out" --benchmark_out_format=json; then
    echo "FAILED: $program ended with an error"
    failed=1
  fi
  # A benchmark that reports an error is one that no longer measures anything.
  errors=$(awk -F'"' '/"name":/ { name = $4 } /"error_occurred": true/ { bad = 1 }
                      /"error_message":/ && bad { print "  " name ": " $4; bad = 0 }' "$out")
  if [ -n "$errors" ]; then
    echo "FAILED: benchmarks of $program reported errors:"
    echo "$errors"
    failed=1
  fi
  ran=$(grep -c '"run_name":' "$out" || true)
  if [ "$ran" -lt "$(printf '%s\n' "$names" | wc -l)" ]; then
    echo "FAILED: $program ran $ran of its benchmarks"
    failed=1
  fi
  rm -f "$out"
done
exit "$failed"
