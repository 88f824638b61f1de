#!/usr/bin/env bash
# Runs the unit tests of the Windows build in one wine process, with the retry for wine's start-up
# fault. Usage: unit_tests.sh EXECUTABLE WINE...
set -u
exe=$1
shift
# shellcheck source-path=SCRIPTDIR
. "$(dirname "$0")/../e2e/started.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
started_log=$work/retries
started "$@" "$exe" >"$work/out" 2>&1
status=$?
cat "$work/out"
[ -f "$started_log" ] && cat "$started_log"
exit "$status"
