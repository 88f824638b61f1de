#!/usr/bin/env bash
# End-to-end runs of the Windows build under wine where a standard handle, the disk or a pipe
# fails, and the hand-over after Enter. Usage: faults_wine.sh EXECUTABLE LAUNCHER EMULATOR...
# LAUNCHER is launch_win32.exe, which starts the tool with a standard handle missing; EMULATOR is
# wine. The data file's own failures are case folders, which run under wine as well.
set -u
exe=$(realpath "$1")
launcher=$(realpath "$2")
shift 2
here=$(cd "$(dirname "$0")" && pwd)
example=$here/cases/example
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
module=flowshop.exe
# shellcheck source-path=SCRIPTDIR
. "$here/expect.sh"
# shellcheck source-path=SCRIPTDIR
. "$here/started.sh"
started_log=$work/retries

cd "$work" || exit 1
cp "$example/data.txt" data.txt
: >empty
total=$(wc -c <"$example/stdout")
whole=$((total / 128 * 128))
head -c "$whole" "$example/stdout" >before-enter

# A standard handle missing: the launcher gives the tool a null handle (see launch_win32.cpp).
program=$("$@" winepath -w "$exe" 2>/dev/null)
started "$@" "$launcher" stdout "$program" </dev/null >out 2>err
status=$?
expect "standard output missing" 1 empty EInOutError "I/O error 105."
place_write=$(place err)
started "$@" "$launcher" stdin "$program" </dev/null >out 2>err
status=$?
expect "standard input missing" 1 "$example/stdout" EInOutError "I/O error 104."
place_wait=$(place err)

# A full disk: wine turns the system's "no space" into ERROR_DISK_FULL, as Windows reports it.
started "$@" "$exe" </dev/null >/dev/full 2>err
status=$?
: >out
expect "standard output full" 1 empty EInOutError "I/O error 112."

# The reader of the pipe is gone before the first write. Windows reports ERROR_NO_DATA (232, "the
# pipe is being closed"); wine reports ERROR_PIPE_NOT_CONNECTED (233) for the same write.
started perl -e 'pipe(my $r, my $w) or die; close $r; open(STDOUT, ">&", $w) or die; exec @ARGV or die' "$@" "$exe" \
  </dev/null 2>err
status=$?
: >out
expect "pipe reader gone" 1 empty EInOutError "I/O error 233."

# The hand-over after Enter fails: the reader takes exactly the whole blocks, which the tool
# writes before it waits, closes the pipe and only then types Enter. Standard input is the FIFO
# opened for reading and writing, so that opening it waits for nobody. Wine's code is 233 again.
[ "$whole" -lt "$total" ] || fail "the example's output must end in a partial block"
mkfifo enter
"$@" "$exe" <>enter 2>err | perl -e '
  my ($count, $fifo) = @ARGV;
  for (my $got = 0; $got < $count;) {
    my $size = sysread(STDIN, my $chunk, $count - $got) or die "the pipe ended after $got bytes\n";
    print $chunk;
    $got += $size;
  }
  close STDIN;
  open(my $keys, ">", $fifo) or die;
  print $keys "\n";' "$whole" enter >out
status=${PIPESTATUS[0]}
expect "hand-over after Enter fails" 1 before-enter EInOutError "I/O error 233."
place_final=$(place err)

# Every failing statement has a place of its own.
mkdir missing && (cd missing && started "$@" "$exe" </dev/null >../out 2>../err)
status=$?
expect "data file missing" 1 empty EInOutError "File not found."
place_open=$(place err)
mkdir bad && printf '1 2 3\n4 5 x\n' >bad/data.txt && (cd bad && started "$@" "$exe" </dev/null >../out 2>../err)
status=$?
expect "bad number" 1 empty EInOutError "Invalid numeric input."
place_number=$(place err)
places=$(printf '%s\n' "$place_open" "$place_number" "$place_wait" "$place_write" "$place_final" | sort -u | grep -c .)
[ "$places" = 5 ] ||
  fail "five failing statements share places: $place_open $place_number $place_wait $place_write $place_final"
echo "ran: five places differ"

[ -f "$started_log" ] && cat "$started_log"
echo "$failures failed"
[ "$failures" = 0 ]
