#!/usr/bin/env bash
# Runs the unit tests of the Windows build in one wine process. Usage: unit_tests.sh EXECUTABLE WINE...
#
# Wine itself now and then ends a program before it starts: status 1, not a byte written, about
# once in a thousand starts. GoogleTest always writes its banner first, so that outcome is wine's,
# and only that outcome is tried again; any other result stands as it is.
set -u
exe=$1
shift
out=$(mktemp)
trap 'rm -f "$out"' EXIT
for attempt in 1 2 3; do
  "$@" "$exe" >"$out" 2>&1
  status=$?
  if [ "$status" != 1 ] || [ -s "$out" ]; then
    cat "$out"
    exit "$status"
  fi
  echo "wine ended the program before it started (attempt $attempt)" >&2
done
exit 1
