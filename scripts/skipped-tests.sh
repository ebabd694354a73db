#!/usr/bin/env bash
# Says how many tests GoogleTest skipped, and why, from the test programs' full output
# (not --gtest_brief, which names no skipped test). Each log's run is its file name up to
# the first "-" or ".": ctest-output.log is "ctest", whole-ticker_tests.log is "whole".
set -euo pipefail
# A skip is what stands between "FILE:LINE: Skipped" and "[  SKIPPED ] NAME (N ms)".
awk '
  FNR == 1 { run = FILENAME; sub(/.*\//, "", run); sub(/[-.].*/, "", run) }
  /^\[ RUN      \] / { skipping = 0 }
  /:[0-9]+: Skipped$/ { skipping = 1; reason = ""; next }
  skipping && /^\[  SKIPPED \] [^ ]+ \([0-9]+ ms\)$/ {
    print $4 "\t" run "\t" (reason == "" ? "no reason given" : reason)
    skipping = 0
    next
  }
  skipping {
    line = $0
    gsub(/[ \t]+/, " ", line); sub(/^ /, "", line); sub(/ $/, "", line)
    if (line != "") reason = reason (reason == "" ? "" : " ") line
  }
' "$@" | sort -s -t "$(printf '\t')" -k1,1 | awk -F '\t' '
  {
    key = $1 FS $3
    if (!(key in runs)) { order[++skips] = key; runs[key] = $2 }
    else if (index(", " runs[key] ", ", ", " $2 ", ") == 0) runs[key] = runs[key] ", " $2
    if (!($1 in seen)) { seen[$1] = 1; tests++ }
  }
  END {
    if (tests == 0) { print "No test was skipped."; exit }
    print tests (tests == 1 ? " test was" : " tests were") " skipped:"
    for (i = 1; i <= skips; i++) {
      split(order[i], part, FS)
      print "  " part[1] " (" runs[order[i]] "): " part[2]
    }
  }
'
