#!/usr/bin/env bash
# Runs faults.sh on a Linux executable built for another processor, through its user-mode
# emulator (qemu-user). Usage: faults_emulated.sh EXECUTABLE EMULATOR...
#
# faults.sh gets a launcher of the executable's name that starts the emulator on a copy of it.
# The emulator passes the tool's system calls through one by one, so strace's counts and injected
# failures, the console and the closed handles all reach the tool as on a native run. Two checks
# see the emulator rather than the tool and are left to the native run:
# - the memory limit: it bounds the emulator's address space, and its own code buffer alone is
#   larger than the limit (FLOWSHOP_NO_MEMORY_LIMIT=1);
# - the executable removed while it runs: faults.sh removes the launcher, never the executable.
set -u
exe=$1
shift
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# faults.sh also runs the launcher as nobody: both folders must be open to every user.
chmod 755 "$work"
mkdir -m 755 "$work/target" "$work/launcher"
name=$(basename "$exe")
cp "$exe" "$work/target/$name"
{
  echo '#!/usr/bin/env bash'
  printf 'exec'
  printf ' %q' "$@" "$work/target/$name"
  echo ' "$@"'
} >"$work/launcher/$name"
chmod 755 "$work/launcher/$name"
FLOWSHOP_NO_MEMORY_LIMIT=1 bash "$here/faults.sh" "$work/launcher/$name"
