#!/usr/bin/env bash
# The native library on a real JVM. Usage: java_test.sh CASE JAVA BUILD_FOLDER PROBE_LIBRARY
set -euo pipefail
java=$2 build=$3 probe=$4
work=$(mktemp -d)
# The scratch folder goes at any end: bash runs its EXIT trap at a signal only if that is trapped.
trap 'kill -KILL $(jobs -p) 2>/dev/null || true; tail -n 20 out err; rm -rf "$work"' EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM
cd "$work"
touch out err
export SDL_VIDEODRIVER=dummy

exports() {
  nm -D --defined-only --format=just-symbols "$build/libwordsearch.so" | LC_ALL=C sort >out
  printf '%s\n' JNI_OnLoad Java_game_quorvin_plumefarrowen_AppActivity_{play,quit} \
    {load,show}AdmobJNI | diff - out
  # The host's allocator is left as the host tuned it.
  ! nm -D --undefined-only --format=just-symbols "$build/libwordsearch.so" | grep -E '^mallopt(@|$)'
}

requests() {
  "$java" -Xcheck:jni -cp "$build/wordsearch.jar:$(dirname "$probe")/probe.jar" Probe "$probe" \
    "$build/libwordsearch.so" >out 2>err
  # The probe's rounds, the method it kept for another thread, and the game's own requests.
  { printf 'ad load\nad show\n%.0s' {1..200} && printf 'ad load\nad load\nad show\n'; } |
    diff - out
  for line in 'find class no/such/Class' 'find method .*absent' 'exception in Probe.fail'; do
    [[ $(grep -c "$line" err) == 200 ]]
  done
  [[ $(grep -c 'this thread is not attached' err) == 1 ]]
}

# playing: the game in its activity on the JVM, with Ctrl-C its own to take, as in a terminal (a
# background job would otherwise ignore it). It is `$!`.
playing() {
  : >err # A game before it is no part of this one.
  env --default-signal=INT \
    "$java" -Xcheck:jni -Djava.library.path="$build" -jar "$build/wordsearch.jar" >out 2>err &
}

# awaitLine FILE PATTERN WHAT: the game's FILE holds PATTERN, for several times the slowest start
# seen on a machine whose every core is busy at most, and while the game runs.
awaitLine() {
  local deadline=$((SECONDS + 180))
  until grep -q "$2" "$1"; do
    kill -0 $!
    ((SECONDS < deadline)) || { echo "gave up waiting for $3" && exit 1; }
    sleep 0.05
  done
}

interrupt() {
  playing
  awaitLine out 'ad load' "the game's first request"
  kill -INT $!
  wait $!
  [[ $(<out) == 'ad load' && $(grep -c startApplication err) == 1 ]]
}

# Ctrl-C and SIGTERM end a game that waits for a font folder that never answers at once, and well:
# the JVM's shutdown hook asks the game to quit.
font_wait() {
  mkdir fonts
  cp "$(fc-match -f '%{file}' 'Liberation Sans:bold')" fonts/
  mkfifo fonts/AAA-Stalled.ttf # Read as a font, it waits for a writer that never comes.
  echo "<fontconfig><dir>$work/fonts</dir><cachedir>$work/cache</cachedir></fontconfig>" >fonts.conf
  local signal status
  for signal in INT TERM; do
    FONTCONFIG_FILE=$work/fonts.conf playing
    awaitLine err "^wait: Arial-BoldMT: the system's font folders are slow" "the wait for the font"
    kill "-$signal" $!
    status=0
    wait $! || status=$?
    ((status == 0)) || { echo "SIG$signal: status $status" && exit 1; }
  done
}

second_game() {
  "$java" -Xcheck:jni -Djava.library.path="$build" \
    -cp "$build/wordsearch.jar:$(dirname "$probe")/probe.jar" SecondGame >out 2>err
  printf '%s\n' 'ad load' 'second 1' 'first still running true' 'first 0' | diff - out
  [[ $(grep -c 'a game is running already' err) == 1 ]]
}

quit_storm() {
  "$java" -Xcheck:jni -Djava.library.path="$build" \
    -cp "$build/wordsearch.jar:$(dirname "$probe")/probe.jar" QuitStorm 5 >out 2>err
  # Whether a game got as far as its main menu, and asked for an advertisement, is up to the race.
  printf 'game 0\n%.0s' {1..5} | diff - <(grep -vx 'ad load' out)
  [[ $(grep -c startApplication err) == 1 ]]
  ! grep -vE '^(main: startApplication|debug: screen (width|height): [0-9.]+)$' err
}

missing_asset() {
  cp "$build"/{wordsearch,libwordsearch.so} .
  local plain=0 hosted=0
  ./wordsearch 2>expected || plain=$?
  "$java" -Xcheck:jni -Djava.library.path=. -jar "$build/wordsearch.jar" >out 2>err || hosted=$?
  ((plain != 0 && hosted == plain))
  diff <(tail -n 1 expected) <(tail -n 1 err)
}

"$1"
if grep -E 'WARNING|Warning|FATAL' out err; then exit 1; fi
