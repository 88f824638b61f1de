# shellcheck shell=bash
# The retry for wine's start-up fault, shared by the scripts that run a build under an emulator.
#
# Wine now and then ends a program before it starts: status 1 and not a byte written, about once
# in a thousand starts. Neither the tool (status 1 always comes with its report) nor the unit tests
# (GoogleTest writes its banner first) end so, so only that outcome is tried again.

# started COMMAND...: runs COMMAND, up to three times while it ends with status 1 and its standard
# output and error, files opened by the caller's redirections, stay empty. The redirections stay
# open across the attempts, and a failed start wrote nothing to them. Each retry is noted in the
# file started_log, which the sourcing script names and shows: a descriptor kept open for the
# notes would be inherited by wine's lasting helper processes and hold the test's output open.
started() {
  local attempt status
  for attempt in 1 2 3; do
    "$@"
    status=$?
    [ "$status" = 1 ] && [ ! -s /dev/stdout ] && [ ! -s /dev/stderr ] || return "$status"
    echo "the emulator ended the program before it started (attempt $attempt)" >>"$started_log"
  done
  return "$status"
}
