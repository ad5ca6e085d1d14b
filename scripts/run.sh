#!/usr/bin/env bash
# Builds quorvadesk, prepares a working directory with the reference data and starts it there.
# Usage: scripts/run.sh [working directory]   (default: ~/quorva)
set -euo pipefail
cd "$(dirname "$0")/.."
src=$(pwd)
bash scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$(nproc)" --target quorvadesk quorvamaster
work=${1:-$HOME/quorva}; [ $# -gt 0 ] && shift
mkdir -p "$work"
# Shipped reference files are copied only where the operator has none, so edited lists survive.
for f in "$src"/data/*; do
  [ -e "$f" ] || continue
  [ -e "$work/$(basename "$f")" ] || cp "$f" "$work/"
done
if ! ls "$work" | grep -qi '^cty\.dat$'; then
  cp /usr/share/hamradio-files/cty.dat "$work/CTY.DAT"
fi
# The calls window's database of known calls, from Debian's MASTER.SCP; an operator's own stays.
scp=/usr/share/hamradio-files/MASTER.SCP
if ! ls "$work" | grep -qi '^master\.dta$' && [ -r "$scp" ]; then
  "$src/build/quorvamaster" "$scp" "$work/master.dta"
fi
cd "$work"
exec "$src/build/quorvadesk" "$@"
