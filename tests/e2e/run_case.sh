#!/usr/bin/env bash
# Runs flowshop on one case folder in a temporary folder and compares stdout bytes, stderr and
# exit status exactly. Usage: run_case.sh CASE_DIR EXECUTABLE [EMULATOR...]
#
# A case folder holds:
#   data.txt       the data file (absent: no data file; see setup)
#   setup          optional: "dir" makes data.txt a folder
#   stdin          optional: standard input (default: empty, at its end at once)
#   stdout         the exact expected bytes
#   stderr         the expected report, with MODULE for the executable's name and XXXXXXXX for the place
#   status         the expected exit status
set -u
case_dir=$1
exe=$2
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

[ -f "$case_dir/data.txt" ] && cp "$case_dir/data.txt" "$work/data.txt"
[ -f "$case_dir/setup" ] && [ "$(cat "$case_dir/setup")" = dir ] && mkdir "$work/data.txt"
stdin=/dev/null
[ -f "$case_dir/stdin" ] && stdin=$case_dir/stdin

# Under an emulator a start that the emulator ends early is tried again; natively no run is.
retry=()
if [ $# -gt 0 ]; then
  # shellcheck source-path=SCRIPTDIR
  . "$(dirname "$0")/started.sh"
  started_log=$work/retries
  retry=(started)
fi
(cd "$work" && "${retry[@]}" "$@" "$exe" <"$stdin" >"$work/out" 2>"$work/err")
status=$?
[ -f "$work/retries" ] && cat "$work/retries"

module=$(basename "$exe")
failed=0
if ! cmp -s "$work/out" "$case_dir/stdout"; then
  echo "stdout differs:"
  diff <(od -c "$case_dir/stdout") <(od -c "$work/out") | head -20
  failed=1
fi
# The place changes with every build: only its form is fixed.
LC_ALL=C sed -E "s/ at [0-9A-F]{8}\./ at XXXXXXXX./; s/ module ${module//./\\.} / module MODULE /" "$work/err" >"$work/err.norm"
expected_err=/dev/null
[ -f "$case_dir/stderr" ] && expected_err=$case_dir/stderr
if ! cmp -s "$work/err.norm" "$expected_err"; then
  echo "stderr differs:"
  diff <(od -c "$expected_err") <(od -c "$work/err.norm") | head -20
  failed=1
fi
expected_status=$(cat "$case_dir/status")
if [ "$status" != "$expected_status" ]; then
  echo "exit status $status, expected $expected_status"
  failed=1
fi
exit $failed
