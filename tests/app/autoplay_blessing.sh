#!/usr/bin/env bash
# Ten minutes of autoplay do good deeds in the Blessing window: the log tries adverts, the save
# counts the day's deeds, and the event log tells the deed's event.
# Usage: autoplay_blessing.sh GAME TOOL DATA_DIR ASSETS_DIR
set -euo pipefail
GAME="$1" TOOL="$2" DIR="$3" ASSETS="$4"
fail() { echo "autoplay_blessing: $*" >&2; exit 1; }
rm -rf "$DIR"
# A mainland region gives the new player Chinese texts, the language read back below.
KINDWATER_REGION=CN "$GAME" --headless --fast --autoplay --seconds 600 --data-dir "$DIR"
LOG="$DIR/logs/kindwater.log"
grep -q '尝试播放广告' "$LOG" || fail "no advert was tried"

ads="$("$TOOL" save decode "$DIR/saves/Saves/save.dat" | tr -d ' \n' | grep -o '"ads":{[^}]*}')" || fail "the save has no ads counters"
counted=0
for key in 0 1; do
  n="$(echo "$ads" | grep -o "\"$key\":[0-9]*" | cut -d: -f2)"
  [ "${n:-0}" -gt 0 ] && counted=1
done
[ "$counted" = 1 ] || fail "no deed was counted: $ads"

# Each deed's event, in the player's language, as the event log shows it.
shown=0
for deed in 行善积德 乐于助人; do
  term="$(awk -F'|' -v id="$deed" '$1 == id { print $5 }' "$ASSETS/Config/EventCfg.txt")"
  text="$(awk -F'\t' -v t="$term" '$1 == t { print $2 }' "$ASSETS/Localization/Terms.tsv")"
  [ -n "$text" ] || fail "no text for the event $deed"
  grep -qF "见闻：$text" "$LOG" && shown=1
done
[ "$shown" = 1 ] || fail "the event log never told a deed's event"
echo "autoplay_blessing: ok ($ads)"
