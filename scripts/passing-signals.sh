# shellcheck shell=bash
# For a script that runs long commands and must not leave them running when it is stopped. A
# SIGTERM, SIGINT or SIGHUP to the script goes on to the command that `run` runs, and to all that it
# has started; and once the command has ended, the script ends with the signal's status, through its
# own EXIT trap. What takes the signal as a request and goes on (apt, installing, and so the scripts
# that wait for it, do with SIGINT) has SIGTERM 10 seconds later; a second signal to the script
# kills them outright. The command stays in the script's terminal, for sudo to ask for a password.

running=

# tree PID: that process and all that descend from it, the parents first.
tree() {
  local children child
  echo "$1"
  read -ra children < <(cat /proc/"$1"/task/*/children 2>/dev/null) || true
  for child in "${children[@]}"; do tree "$child"; done
}

# signal SIGNAL PID: sends it to that process and all that descend from it, at once, so that none
# of them starts another before it has the signal itself.
signal() {
  local pids
  mapfile -t pids < <(tree "$2")
  kill -s "$1" "${pids[@]}" 2>/dev/null || true
}

# passOn SIGNAL STATUS
passOn() {
  local deadline=$((SECONDS + 10))
  trap '[[ -z $running ]] || signal KILL "$running"' INT TERM HUP
  if [[ $running ]]; then
    signal "$1" "$running"
    while kill -0 "$running" 2>/dev/null && ((SECONDS < deadline)); do sleep 0.1; done
    signal TERM "$running"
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
  env --default-signal=INT,QUIT "$@" <&0 &
  running=$!
  wait "$running" || status=$?
  running=
  return "$status"
}
