#!/bin/sh
# Runs every fuzz target at once for a number of seconds each, from its seed
# corpus and what earlier runs found, and sums up: executions, coverage and
# any finding (a crash file under BUILD/fuzz/found/TARGET.crashes/).
# Usage: fuzz/run_all.sh BUILD SECONDS
set -u
build=$1 seconds=$2
here=$(dirname "$0")
status=0
pids=""
for target in full_name split_command_tail line_reader screen run; do
  found=$build/fuzz/found/$target
  mkdir -p "$found"
  "$here/run_fuzzer.sh" "$build/fuzz/${target}_fuzzer" "$here/corpus/$target" \
    "$found" "$seconds" >"$found.log" 2>&1 &
  pids="$pids $!:$target"
done
for entry in $pids; do
  pid=${entry%%:*} target=${entry#*:}
  if wait "$pid"; then result=ok; else result=FOUND; status=1; fi
  log=$build/fuzz/found/$target.log
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  cov=$(grep -o 'cov: [0-9]* ft: [0-9]*' "$log" | tail -1)
  echo "$target: $result, ${runs:-?} executions, $cov (log: $log)"
done
exit $status
