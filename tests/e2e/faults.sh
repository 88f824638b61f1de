#!/usr/bin/env bash
# End-to-end runs of flowshop that need the POSIX machinery: closed and full standard handles,
# a vanished pipe reader, an unreadable file, a memory limit, a console, a file watched while
# the tool waits for Enter. Usage: faults.sh EXECUTABLE
# FLOWSHOP_NO_MEMORY_LIMIT=1 skips the memory-limit run (sanitizers need the address space).
set -u
exe=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
example=$here/cases/example
work=$(mktemp -d)
chmod 755 "$work"
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

report() {  # the expected stderr of a failure, with the place left open
  printf 'Exception %s in module flowshop at XXXXXXXX.\r\n%s\r\n\r\n' "$1" "$2"
}

normalise() { LC_ALL=C sed -E 's/ at [0-9A-F]{8}\./ at XXXXXXXX./' "$1"; }

place() { LC_ALL=C grep -o -E ' at [0-9A-F]{8}\.' "$1" | head -n 1; }

# expect NAME STATUS STDOUT_FILE EXCEPTION MESSAGE: compares the last run's out, err and status.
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

cd "$work" || exit 1
cp "$example/data.txt" data.txt
: >empty

# Standard input closed: the whole output, then the wait for Enter fails.
"$exe" <&- >out 2>err
status=$?
expect "standard input closed" 1 "$example/stdout" EInOutError "I/O error 104."
place_wait=$(place err)

# Standard output closed: the first write fails.
"$exe" </dev/null >&- 2>err
status=$?
: >out
expect "standard output closed" 1 empty EInOutError "I/O error 105."
place_write=$(place err)

# A full disk.
"$exe" </dev/null >/dev/full 2>err
status=$?
: >out
expect "standard output full" 1 empty EInOutError "I/O error 112."

# The reader of the pipe is gone before the first write: a report, not a death by signal.
perl -e 'pipe(my $r, my $w) or die; close $r; open(STDOUT, ">&", $w) or die; exec @ARGV or die' "$exe" </dev/null 2>err
status=$?
: >out
expect "pipe reader gone" 1 empty EInOutError "I/O error 232."

# Memory runs out while the job list grows.
if [ "${FLOWSHOP_NO_MEMORY_LIMIT:-0}" != 1 ]; then
  mkdir big && yes '1 1 1' | head -n 3000000 >big/data.txt
  (cd big && prlimit --as=$((40 * 1024 * 1024)) "$exe" </dev/null >../out 2>../err)
  status=$?
  expect "out of memory" 1 empty EOutOfMemory "Out of memory."
  rm -rf big
fi

# The failing open and a bad number.
mkdir missing && (cd missing && "$exe" </dev/null >../out 2>../err)
status=$?
expect "data file missing" 1 empty EInOutError "File not found."
place_open=$(place err)
mkdir bad && printf '1 2 3\n4 5 x\n' >bad/data.txt && (cd bad && "$exe" </dev/null >../out 2>../err)
status=$?
expect "bad number" 1 empty EInOutError "Invalid numeric input."
place_number=$(place err)
places=$(printf '%s\n' "$place_open" "$place_number" "$place_wait" "$place_write" | sort -u | wc -l)
[ "$places" = 4 ] || fail "four failing statements share places: $place_open $place_number $place_wait $place_write"
echo "ran: four places differ"

# A data file its reader may not read. Root reads everything, so run as nobody.
if [ "$(id -u)" = 0 ]; then
  mkdir locked && cp data.txt locked/ && chmod 000 locked/data.txt && cp "$exe" locked/flowshop && chmod 755 locked locked/flowshop
  (cd locked && setpriv --reuid=nobody --regid=nogroup --clear-groups ./flowshop </dev/null >../out 2>../err)
else
  mkdir locked && cp data.txt locked/ && chmod 000 locked/data.txt
  (cd locked && "$exe" </dev/null >../out 2>../err)
fi
status=$?
expect "data file unreadable" 1 empty EInOutError "File access denied."

# Into a file: 128-byte writes; before Enter whole blocks only, after it every byte.
strace -f -qq -e trace=write -o trace "$exe" </dev/null >out 2>err
status=$?
expect "into a file" 0 "$example/stdout"
total=$(wc -c <"$example/stdout")
sizes=$(sed -n -E 's/^([0-9]+ +)?write\(1, .*\) += ([0-9]+)$/\2/p' trace)
blocks=$(echo "$sizes" | head -n -1 | sort -u)
[ "$blocks" = 128 ] || fail "into a file: writes of $(echo $sizes)"
[ "$(echo "$sizes" | wc -l)" = $(((total + 127) / 128)) ] || fail "into a file: $(echo "$sizes" | wc -l) writes"

rm -f fifo && mkfifo fifo
"$exe" <fifo >out 2>err &
pid=$!
exec 3>fifo
whole=$((total / 128 * 128))
for _ in $(seq 100); do
  [ "$(wc -c <out)" -ge "$whole" ] && break
  sleep 0.05
done
sleep 0.2  # anything beyond the whole blocks would have arrived by now
[ "$(wc -c <out)" = "$whole" ] || fail "waiting for Enter: the file holds $(wc -c <out) bytes, expected $whole"
echo >&3
exec 3>&-
wait $pid
status=$?
expect "file complete after Enter" 0 "$example/stdout"

# On a console every statement is one write.
script -qec "strace -f -qq -e trace=write -o $work/trace-console $exe" /dev/null </dev/null >console
writes=$(grep -c -E '^([0-9]+ +)?write\(1,' trace-console)
# Statements: 16 table lines, the empty line, per row its number, each cell and its end,
# the axis start, 76 axis cells and its end, the scale start and 15 numbers.
cells=$(tr -d '\r' <"$example/stdout" | sed -n '18,22p' | tr -d '\n ' | tr -d '|0-9' | wc -c)
[ "$writes" = $((16 + 1 + 5 * 2 + cells + 78 + 16)) ] || fail "console: $writes writes for $cells cells"
# The terminal turns each LF into CR LF on its way to us.
cmp -s <(sed 's/\r\r$/\r/' console) "$example/stdout" || fail "console: the screen shows other bytes"
echo "ran: console"

echo "$failures failed"
[ "$failures" = 0 ]
