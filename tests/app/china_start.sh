#!/usr/bin/env bash
# A --china run meets the real-name window at the start button instead of entering the game,
# and nothing it writes holds an identity number.
# Usage: china_start.sh GAME DATA_DIR
set -euo pipefail
GAME="$1" DIR="$2"
fail() { echo "china_start: $*" >&2; exit 1; }
rm -rf "$DIR"
"$GAME" --headless --fast --china --start-battle --seconds 3 --data-dir "$DIR"
LOG="$DIR/logs/kindwater.log"
grep -q '初始化防沉迷模块' "$LOG" || fail "the kit was not initialised"
grep -q '开始防沉迷' "$LOG" || fail "the check was not started"
grep -q '实名认证窗口已打开' "$LOG" || fail "the real-name window did not open"
if grep -q '可以进行游戏' "$LOG"; then fail "play began without the real-name step"; fi
# No run writes anything shaped like an identity number (17 digits and a digit or X).
if grep -rEq '[1-9][0-9]{16}[0-9Xx]' "$DIR"; then fail "a file under $DIR holds an identity-number-shaped text"; fi
echo "china_start: ok"
