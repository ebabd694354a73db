#!/usr/bin/env bash
# Installs the Debian packages that building and running the ticker need; with --tests,
# also those that the tests and the benchmarks need.
set -euo pipefail
# The program, and the local quote service that scripts/run.sh starts beside it.
packages=(cmake ninja-build g++ pkg-config qt6-base-dev libcpp-httplib-dev fonts-liberation
          fonts-dejavu-core)
if [ "${1-}" = --tests ]; then
  # locales holds the definitions localedef builds the tests' decimal-comma locale from;
  # Google Benchmark, libxcb and Xvfb serve the benchmarks.
  packages+=(libgtest-dev libgmock-dev libbenchmark-dev locales xvfb libxcb1-dev)
  # The real-window tests: the window managers and the compositor they run under, and the
  # tools that move and read their windows.
  packages+=(openbox xfwm4 weston xdotool x11-utils)
  # Qt's Wayland platform, for the ticker's choice of display beside a weston, and the
  # session bus that xfwm4 reads its settings over.
  packages+=(qt6-wayland dbus-daemon)
fi
exec "$(dirname "$0")/install-packages.sh" "${packages[@]}"
