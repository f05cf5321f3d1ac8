#!/usr/bin/env bash
# The settings file against the runtime its format comes from: its BinaryFormatter reads the files our
# writer made, and our reader decodes the files it wrote to the same entries in the same order.
# Usage: settings_interop.sh SETTINGS-FILE-TOOL. Skips (exit 77) only when Mono is not installed.
set -euo pipefail
tool="$1"
here="$(cd "$(dirname "$0")" && pwd)"
if ! command -v mcs >/dev/null || ! command -v mono >/dev/null; then
  echo "Mono (mcs, mono) is not installed: skipped"
  exit 77
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mcs -nologo -out:"$work/SettingsInterop.exe" "$here/SettingsInterop.cs"
mkdir "$work/theirs" "$work/ours"
mono "$work/SettingsInterop.exe" write "$work/theirs"
failures=0
for manifest in "$work"/theirs/*.manifest; do
  name="$(basename "$manifest" .manifest)"
  # Ours reads theirs.
  if ! "$tool" decode "$work/theirs/$name.dat" >"$work/ours/$name.read"; then
    echo "FAILED: our reader refused the runtime's '$name' file"; failures=$((failures + 1)); continue
  fi
  if ! diff -u "$manifest" "$work/ours/$name.read"; then
    echo "FAILED: our reader decoded the runtime's '$name' file differently"; failures=$((failures + 1))
  fi
  # Theirs reads ours.
  "$tool" encode "$manifest" "$work/ours/$name.dat"
  if ! mono "$work/SettingsInterop.exe" read "$work/ours/$name.dat" "$manifest"; then
    echo "FAILED: the runtime did not read our '$name' file back to the same entries"; failures=$((failures + 1))
  fi
done
[ "$failures" -eq 0 ] && echo "settings files agree with the runtime both ways: $(ls "$work"/theirs/*.dat | wc -l) cases"
exit "$failures"
