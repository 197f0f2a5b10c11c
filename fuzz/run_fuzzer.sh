#!/bin/sh
# Runs one fuzz target from its seed corpus for a number of seconds; new
# inputs go to the folder given, crashes next to it.
# Usage: fuzz/run_fuzzer.sh TARGET SEEDS FOUND SECONDS [libFuzzer options]
set -eu
target=$1 seeds=$2 found=$3 seconds=$4
shift 4
mkdir -p "$found" "$found.crashes"
exec "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
  -print_final_stats=1 -artifact_prefix="$found.crashes/" "$@" "$found" "$seeds"
