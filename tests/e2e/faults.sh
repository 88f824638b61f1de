#!/usr/bin/env bash
# End-to-end runs of flowshop that need the POSIX machinery: closed, write-only and full standard
# handles, a vanished pipe reader, an unreadable file, a memory limit, a file-size limit, every
# write of a run failed and interrupted in turn, an executable removed while it runs, a console
# (one failed cell in each piece of a chart row), a file watched while the tool waits for Enter.
# Usage: faults.sh EXECUTABLE
# FLOWSHOP_NO_MEMORY_LIMIT=1 skips the memory-limit run (sanitizers need the address space).
set -u
exe=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
example=$here/cases/example
work=$(mktemp -d)
chmod 755 "$work"
trap 'rm -rf "$work"' EXIT
trap '' PIPE  # a tool that ended too early must fail a check here, not kill this script
module=flowshop
# shellcheck source-path=SCRIPTDIR
. "$here/expect.sh"

cd "$work" || exit 1
cp "$example/data.txt" data.txt
: >empty

# Standard input closed: the whole output, then the wait for Enter fails.
"$exe" <&- >out 2>err
status=$?
expect "standard input closed" 1 "$example/stdout" EInOutError "I/O error 104."
place_wait=$(place err)

# Standard input open for writing only: it cannot be read from either.
"$exe" 0>/dev/null >out 2>err
status=$?
expect "standard input write-only" 1 "$example/stdout" EInOutError "I/O error 104."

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
  mkdir big && yes '1 1 1' 2>/dev/null | head -n 3000000 >big/data.txt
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

# Each write into a file fails in turn, the last (after Enter) included: every time a report and
# status 1, and the output holds the blocks before the failed one, then at most the rest of the
# failed block's statement (never a later line). An interrupted write is simply written again.
writes=$(echo "$sizes" | wc -l)
sweep_places=()
for k in $(seq "$writes"); do
  strace -qq -o /dev/null -e trace=write -e inject=write:error=EIO:when="$k" "$exe" </dev/null >out 2>err
  status=$?
  before=$(((k - 1) * 128))
  tail -c +$((before + 1)) out >rest
  tail -c +$((k * 128 + 1)) "$example/stdout" | head -c "$(wc -c <rest)" >after
  # Allowed: the blocks before, then a piece of what follows the failed block that ends no line
  # but its last.
  if cmp -s rest after && [ "$(head -c -1 rest | tr -cd '\n' | wc -c)" = 0 ]; then
    head -c "$before" "$example/stdout" >want
    cat rest >>want
  else
    cp "$example/stdout" want  # cannot match: the output holds more than the failed statement
  fi
  [ "$k" = "$writes" ] && [ -s rest ] && fail "final hand-over failed: stdout holds more than the whole blocks"
  expect "write $k of $writes failed" 1 want EInOutError "I/O error 1005."
  sweep_places+=("$(place err)")
  strace -qq -o /dev/null -e trace=write -e inject=write:error=EINTR:when="$k" "$exe" </dev/null >out 2>err
  status=$?
  expect "write $k of $writes interrupted" 0 "$example/stdout"
done
place_final=${sweep_places[$((writes - 1))]}
for p in "${sweep_places[@]::$((writes - 1))}" "$place_open" "$place_number" "$place_wait" "$place_write"; do
  [ "$p" != "$place_final" ] || fail "the final hand-over shares its place with another statement"
done

# A file-size limit: the write past it fails (no death by SIGXFSZ), here the final hand-over.
prlimit --fsize=512 "$exe" </dev/null >out 2>err
status=$?
head -c 512 "$example/stdout" >want
expect "file-size limit" 1 want EInOutError "I/O error 1027."

# The executable removed while it runs: the report still names it plainly. The data file is a
# pipe, so the tool is surely running when its file goes.
mkdir gone && cp "$exe" gone/flowshop && mkfifo gone/data.txt
(cd gone && ./flowshop </dev/null >../out 2>../err) &
pid=$!
exec 3>gone/data.txt
rm gone/flowshop
printf '1 x 3\n' >&3
exec 3>&-
wait $pid
status=$?
expect "executable removed" 1 empty EInOutError "Invalid numeric input."

rm -f fifo && mkfifo fifo
"$exe" <fifo >out 2>err &
pid=$!
exec 3>fifo
whole=$((total / 128 * 128))
for _ in $(seq 100); do
  [ "$(wc -c <out)" -ge "$whole" ] && break
  sleep 0.05
done
# A carriage return alone is no Enter: only a line feed ends the wait.
printf '\r' >&3
sleep 0.3  # anything beyond the whole blocks would have arrived by now
[ "$(wc -c <out)" = "$whole" ] || fail "waiting for Enter: the file holds $(wc -c <out) bytes, expected $whole"
kill -0 $pid 2>/dev/null || fail "waiting for Enter: a carriage return ended the wait"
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

# On a console one failed write stops the run at that very cell, and every statement of the chart
# reports from a place of its own. Targets in the last row (" 3|", 21 dots, A, 3 dots, BB, 2 dots,
# 7 C), its line end, the axis and the scale; inside a run of cells the failure hits a middle one.
sed -n -E 's/^([0-9]+ +)?write\(1, .*\) += ([0-9]+)$/\2/p' trace-console >console-sizes
line_start() { tr -d '\r' <"$example/stdout" | head -n $(($1 - 1)) | wc -lc | awk '{ print $1 + $2 }'; }
row=$(line_start 22)
axis=$(line_start 23)
scale=$(line_start 24)
targets=("number $row" "dots $((row + 13))" "A $((row + 24))" "dots $((row + 26))" "B $((row + 29))"
  "dots $((row + 31))" "C $((row + 35))" "line-end $((row + 39))" "axis $((axis + 12))" "scale $((scale + 13))")
console_places=()
for target in "${targets[@]}"; do
  read -r piece offset <<<"$target"
  # The write that carries that byte, and where it starts.
  read -r k start < <(awk -v at="$offset" '{ if (at < sum + $1) { print NR, sum; exit } sum += $1 }' console-sizes)
  script -qec "strace -qq -o /dev/null -e trace=write -e inject=write:error=EIO:when=$k $exe 2>$work/err" /dev/null \
    </dev/null >console
  status=$?
  sed 's/\r\r$/\r/' console >out
  head -c "$start" "$example/stdout" >want
  expect "console, failed $piece at byte $offset" 1 want EInOutError "I/O error 1005."
  console_places+=("$(place err)")
done
[ "$(printf '%s\n' "${console_places[@]}" | sort -u | wc -l)" = ${#targets[@]} ] ||
  fail "chart statements share places: ${console_places[*]}"

echo "$failures failed"
[ "$failures" = 0 ]
