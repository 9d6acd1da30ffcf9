#!/usr/bin/env bash
# A data directory that turns read-only between two runs: the second run still plays, tells
# the player that the save fails, keeps the last good save as it was, and exits non-zero with
# a message that names it. Usage: readonly_data_dir.sh GAME DATA_DIR
set -euo pipefail
GAME="$1"
DATA="$2"
export KINDWATER_REGION=US
chmod -R u+w "$DATA" 2>/dev/null || true
rm -rf "$DATA"
mkdir -p "$DATA"
trap 'chmod -R u+w "$DATA" 2>/dev/null || true' EXIT

"$GAME" --headless --fast --start-battle --seconds 3 --data-dir "$DATA" >"$DATA.first.log" 2>&1
SAVE="$DATA/saves/Saves/save.dat"
[ -f "$SAVE" ] || { echo "the first run left no save" >&2; exit 1; }
before="$(cksum <"$SAVE")"

# Root writes through permission bits, so it gets a read-only mount of its own instead.
read_only() {
  if [ "$(id -u)" = 0 ]; then
    if ! unshare -m true 2>/dev/null; then
      echo "cannot make a read-only mount here (unshare -m refused); skipping" >&2
      exit 77
    fi
    unshare -m sh -c 'mount --bind "$1" "$1" && mount -o remount,bind,ro "$1" "$1" && shift && exec "$@"' sh "$DATA" "$@"
  else
    chmod -R a-w "$DATA"
    "$@"
  fi
}

set +e
read_only "$GAME" --headless --fast --start-battle --seconds 5 --data-dir "$DATA" >"$DATA.second.log" 2>&1
code=$?
set -e
fail() { echo "$1" >&2; echo "--- second run:" >&2; tail -40 "$DATA.second.log" >&2; exit 1; }
[ "$code" -ne 0 ] || fail "the run whose saves all failed exited 0"
grep -q "累计时间" "$DATA.second.log" || fail "the second run did not enter play"
grep -q "Notice to the player: Your progress cannot be saved" "$DATA.second.log" || fail "the player was not told"
grep -q "Cannot save save: open $SAVE.tmp: Read-only file system\|Permission denied" "$DATA.second.log" ||
  fail "the failure was not logged with its reason"
grep -q "^kindwater: the last save failed .*the last good save is $SAVE" "$DATA.second.log" ||
  fail "the exit message does not name the last good save"
[ "$(cksum <"$SAVE")" = "$before" ] || fail "the last good save changed"
echo "read-only data directory: exit $code, notice shown, last good save $SAVE kept"
