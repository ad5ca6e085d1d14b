#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need, when any is missing.
set -euo pipefail
# libx11-dev and libfontconfig-dev: how the desktop smooths fonts (the glyph runs of the grids).
# libxtst6 and xvfb: the keystroke benchmark on X11 (quorva_bench_x11) and the tests that start
# quorvadesk on an X server, which type into it with xdotool. openbox and x11-utils (xwininfo,
# xprop): the test that reads the frames a window manager puts around the program's windows.
# iproute2: tc, which shapes the loopback of the tests that run in a network of their own.
pkgs=(g++ cmake ninja-build pkg-config qt6-base-dev libgtest-dev libgmock-dev libbenchmark-dev
      libhamlib-utils hamradio-files cwdaemon libx11-dev libfontconfig-dev libxtst6 xvfb xdotool openbox x11-utils
      iproute2)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
