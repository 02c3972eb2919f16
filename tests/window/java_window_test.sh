#!/usr/bin/env bash
# java_window_test.sh JAVA BUILD_FOLDER CLASSES ASSETS: the Java side in a real window, which is
# found by the game's own name and class. In one JVM the first game's window is destroyed by another
# program, which ends that game alone; the second game then plays as the first would have.
set -euo pipefail
java=$1 build=$2 classes=$3 assets=$4
# shellcheck source=tests/window/screen.sh
source "$(dirname "$0")/screen.sh"

openDisplay 24
"$java" -Xcheck:jni -Djava.library.path="$build" -cp "$build/wordsearch.jar:$classes" PlayAgain \
  >"$scratch/out" 2>"$scratch/err" &
jvm=$! playing=$!
placeWindow
xprop -id "$window" WM_CLASS | grep -qx 'WM_CLASS(STRING) = "wordsearch", "wordsearch"'
await shows playbutton.png 384 559
xdotool windowclose "$window"
await grep -qx 'game 1' "$scratch/out"

# The second game's window, which X may give the first one's id.
placeWindow
press playbutton.png 384 559
press easy.png 384 293
press 1.png 384 260
press menutop.png 384 67
await shows playbutton.png 384 559
xdotool key space
endOf "$jvm"
cat "$scratch/err"
[[ $(grep -vx 'ad load' "$scratch/out") == $'game 1\ngame 0' ]]
[[ $(grep -c '^error: ' "$scratch/err") == 1 ]]
grep -qx 'error: the window was destroyed by another program' "$scratch/err"
! grep -E 'WARNING|Warning|FATAL' "$scratch/out" "$scratch/err"
