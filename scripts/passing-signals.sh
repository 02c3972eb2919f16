# shellcheck shell=bash
# For a script that runs long commands and must not leave them running when it is stopped. `run`
# starts each in a session of its own. A SIGTERM, SIGINT or SIGHUP to the script goes on to the
# whole of that session; and once the command has ended, the script ends with the signal's status,
# through its own EXIT trap. What takes the signal as a request and goes on (apt, installing, and
# so the scripts that wait for it, do with SIGINT) has SIGTERM 10 seconds later; a second signal to
# the script kills the session outright.

running=

# passOn SIGNAL STATUS
passOn() {
  local deadline=$((SECONDS + 10))
  trap '[[ -z $running ]] || kill -s KILL -- "-$running" 2>/dev/null || true' INT TERM HUP
  if [[ $running ]]; then
    kill -s "$1" -- "-$running" 2>/dev/null || true
    while kill -0 "$running" 2>/dev/null && ((SECONDS < deadline)); do sleep 0.1; done
    kill -s TERM -- "-$running" 2>/dev/null || true
    wait "$running" || true
  fi
  exit "$2"
}
trap 'passOn INT 130' INT
trap 'passOn TERM 143' TERM
trap 'passOn HUP 129' HUP

# run COMMAND...: runs it, and gives its status.
run() {
  local status=0
  # Started in the background, it would ignore SIGINT and SIGQUIT and read nothing.
  env --default-signal=INT,QUIT setsid "$@" <&0 &
  running=$!
  wait "$running" || status=$?
  running=
  return "$status"
}
