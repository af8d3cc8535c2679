#!/usr/bin/env bash
# Screenshots of what the board tells the player, for looking at one by one: a fresh game, a
# lifted run with the slots and locks that take it lit, a refused drop and a refused lock, two
# complete slots, their merge every three frames and the combo, boxes of two, six and twelve
# locks, a box fed, opening and showing its payout, a box whose other locks close up after one
# opened, a new kind's banner, a slot purchase, and the board after half an hour of autoplay
# (seed 2), with a run lifted and with the settings open, each at 540 x 960, 720 x 1280 and
# 360 x 640 and on landscape screens (960 x 540, 844 x 390); the boards also at 540 x 1260 and
# 600 x 800.
#     tools/look_screens.sh [BUILD_DIR] [OUT_DIR]
# The boards are written into the save (sqlite3) before the game starts from it; without a
# display it runs itself under Xvfb with Mesa's software renderer.
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "${1:-$repo/build/release}" && pwd)"
out="$(mkdir -p "${2:-$repo/build/screens}" && cd "${2:-$repo/build/screens}" && pwd)"
if [ -z "${DISPLAY:-}" ] && [ -z "${KK_SCREENS_XVFB:-}" ]; then
  exec env KK_SCREENS_XVFB=1 xvfb-run -a -s "-screen 0 1080x1920x24" "$0" "$build" "$out"
fi
export LIBGL_ALWAYS_SOFTWARE="${LIBGL_ALWAYS_SOFTWARE:-1}"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
game="$build/kestrune-keys"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"

# board SAVE DOLLARS BOX SLOT... : a save past the tutorial holding these slots (a JSON list of
# key kinds each, or L for a locked slot) and, unless BOX is empty, a box made by rule
# ('LOCKS TEMPLATE MONEY', LOCKS a JSON list of lock kinds).
board() {
  local save=$1 dollars=$2 box=$3
  shift 3
  rm -rf "$save"
  "$game" --headless --frames 2 --save-dir "$save" --quiet >/dev/null
  local q="insert or replace into save_values values('isOnboardCompleted',3,1);"
  q+="insert or replace into save_values values('dollarCurrencyAmount',2,$dollars);"
  local i=0 slot record
  for slot in "$@"; do
    if [ "$slot" = L ]; then
      record='{"isUnlocked":false,"keySlotKeyDataIndexList":[]}'
    else
      record="{\"isUnlocked\":true,\"keySlotKeyDataIndexList\":$slot}"
    fi
    q+="insert or replace into save_values values('keySlotData_$i',5,'$record');"
    i=$((i + 1))
  done
  if [ -n "$box" ]; then
    local locks template money
    read -r locks template money <<<"$box"
    q+="insert or replace into save_values values('preDefinedBoxIndex_',1,7);"
    q+="insert or replace into save_values values('generatedBoxCountByAlgorithm_',1,3);"
    q+="insert or replace into save_values values('generatedBoxData_',5,"
    q+="'{\"boxLockDataIndexList\":$locks,\"boxRewardDataIndexList\":[0,1,2],"
    q+="\"boxTypeIndex\":$template,\"earnedMoneyAmount\":$money}');"
  fi
  sqlite3 "$save/save.sqlite" "$q"
}

# shoot NAME SAVE SIZE SCRIPT-LINES...: plays the lines from the save, a picture at each dump.
shoot() {
  local name=$1 save=$2 size=$3
  shift 3
  printf '%s\n' "$@" quit >"$name.kks"
  mkdir -p "$out/$size"
  "$game" --script "$name.kks" --screenshot "$out/$size/$name.png" --save-dir "$save" \
    --width "${size%x*}" --height "${size#*x}" --quiet >/dev/null
}

full='[4,4,5,4,5,4,5,4,5,4]'
locked=(L L L L L)
merge_lines=("wait 1" "dump two-complete" "click MergeButton")
for f in 03 06 09 12 15 18 21 24 27 30 33 36; do merge_lines+=("frames 3" "dump merge-$f"); done
merge_lines+=("frames 20" "dump combo")

for size in 540x960 720x1280 360x640 540x1260 600x800 960x540 844x390; do
  rm -rf fresh
  shoot fresh fresh "$size" "wait 1" "dump start"

  board s 10 '[1,1,2,2] 0 40' '[0,1,1]' '[2,1]' '[1,0]' '[]' "$full" "${locked[@]}"
  shoot moves s "$size" "wait 1" "tap KeySlot_0" "frames 20" "dump lifted" "tap KeySlot_2" \
    "frames 6" "dump refused-drop" "wait 1" "tap KeySlotLock_5" "frames 10" "dump refused-lock"

  board c 50 '' "[$(printf '2,%.0s' {1..9})2]" "[$(printf '3,%.0s' {1..9})3]" '[0,1]' '[]' '[1]' \
    "${locked[@]}"
  shoot merge c "$size" "${merge_lines[@]}"

  board b2 10 '[1,1] 0 40' '[0,1,1]' '[2]' '[]' '[]' '[]' "${locked[@]}"
  shoot box2 b2 "$size" "wait 1" "dump standing" "tap KeySlot_0" "frames 3" "tap Box" \
    "frames 20" "dump fed" "frames 25" "dump opening" "frames 30" "dump payout" "frames 30" \
    "dump paid"
  board b6 10 '[3,3,2,2,1,1] 0 60' '[0,1,1]' '[2]' '[3]' '[]' '[]' "${locked[@]}"
  shoot box6 b6 "$size" "wait 1" "dump standing" "tap KeySlot_2" "frames 3" "tap Box" \
    "frames 40" "dump closing-up" "frames 40" "dump closed-up"
  board b12 10 '[5,5,5,4,4,4,3,3,3,2,2,2] 1 120' '[0,1,1]' '[2]' '[3]' '[4]' '[5]' \
    "${locked[@]}"
  shoot box12 b12 "$size" "wait 1" "dump standing"

  # A merge into a kind never seen: the new-kind banner as it grows and while it stands.
  board k 10 '' "[$(printf '2,%.0s' {1..9})2]" '[0,1]' '[]' '[]' '[]' "${locked[@]}"
  shoot newkind k "$size" "wait 1" "click MergeButton" "frames 40" "dump growing" "frames 30" \
    "dump banner"

  board p 1000 '' '[0,1]' '[1]' '[2]' '[3]' '[]' "${locked[@]}"
  shoot purchase p "$size" "wait 1" "tap KeySlotLock_5" "frames 8" "dump 08" "frames 20" \
    "dump 28"
done

rm -rf late
"$game" --headless --autoplay --seconds 1800 --seed 2 --save-dir late --quiet >/dev/null
for size in 540x960 720x1280 360x640 960x540 844x390; do
  cp -r late "late-$size"
  "$game" --autoplay --frames 60 --save-dir "late-$size" --screenshot "$out/$size/late.png" \
    --width "${size%x*}" --height "${size#*x}" --quiet >/dev/null
  # The same board with a front-row run lifted at the far end of its slot, and the settings
  # screen with its three switches.
  cp -r late "late-lift-$size"
  printf '%s\n' "frames 20" "tap KeySlot_4" "frames 30" "dump lifted" "click SettingsButton" \
    "frames 3" "dump settings" quit >late-lift.kks
  "$game" --script late-lift.kks --save-dir "late-lift-$size" --screenshot "$out/$size/late-at.png" \
    --width "${size%x*}" --height "${size#*x}" --quiet >/dev/null
done
echo "Screenshots in $out"
