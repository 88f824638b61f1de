# shellcheck shell=bash disable=SC2154
# The checks the fault scripts share. The script that sources it sets work (its scratch folder,
# holding out and err of the last run), status (that run's exit status) and module (the name the
# report gives the executable).
failures=0

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

report() {  # the expected stderr of a failure, with the place left open
  printf 'Exception %s in module %s at XXXXXXXX.\r\n%s\r\n\r\n' "$1" "$module" "$2"
}

normalise() { LC_ALL=C sed -E 's/ at [0-9A-F]{8}\./ at XXXXXXXX./' "$1"; }

place() { LC_ALL=C grep -o -E ' at [0-9A-F]{8}\.' "$1" | head -n 1; }

# expect NAME STATUS STDOUT_FILE [EXCEPTION MESSAGE]: compares the last run's out, err and
# status; without EXCEPTION, standard error must be empty.
expect() {
  local name=$1 want_status=$2 want_out=$3
  [ "$status" = "$want_status" ] || fail "$name: exit status $status, expected $want_status"
  cmp -s "$work/out" "$want_out" || fail "$name: stdout differs ($(wc -c <"$work/out") bytes)"
  if [ $# -ge 5 ]; then
    cmp -s <(normalise "$work/err") <(report "$4" "$5") || fail "$name: stderr is '$(cat -A "$work/err")'"
  else
    [ -s "$work/err" ] && fail "$name: unexpected stderr '$(cat "$work/err")'"
  fi
  echo "ran: $name"
}
