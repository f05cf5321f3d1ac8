#!/usr/bin/env bash
# What the executable itself does with its command line, before and without any window.
# Usage: executable_checks.sh PATH-TO-GOALBOUND
set -uo pipefail
game="$1"
failures=0
check() {  # description, expected exit code, expected text, stream (out|err), command...
  local what="$1" code="$2" text="$3" stream="$4"
  shift 4
  local out err rc
  out="$(mktemp)"
  err="$(mktemp)"
  "$@" >"$out" 2>"$err"
  rc=$?
  local seen="$out"
  [ "$stream" = err ] && seen="$err"
  if [ "$rc" -ne "$code" ] || ! grep -qF -- "$text" "$seen"; then
    echo "FAILED: $what (exit $rc, expected $code; '$text' on std$stream)"
    echo "--- stdout"; cat "$out"; echo "--- stderr"; cat "$err"
    failures=$((failures + 1))
  fi
  rm -f "$out" "$err"
}
# With no display SDL may still load a GL driver while it probes; that driver's own allocations are
# never freed at exit, so the leak checker of the sanitizer build is told not to count them here.
no_display=(env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy
  "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0")

check "--help prints the usage to standard output" 0 "usage: goalbound" out "$game" --help
check "a bad number names the option and the value" 2 "--seconds: 'nan'" err "$game" --headless --seconds nan
check "an unknown scene is refused before a window opens" 2 "the scenes are Menu, Match, Targets" err \
  "${no_display[@]}" "$game" --scene Lobby
check "without a display the game says so and stops" 1 "no display" err \
  "${no_display[@]}" "$game" --scene Match --seconds 1
check "headless needs no display" 0 "" err "${no_display[@]}" "$game" --headless --scene match --seconds 1

[ "$failures" -eq 0 ] && echo "all executable checks passed"
exit "$failures"
