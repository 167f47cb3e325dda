# Sourced by test.sh: runs the steps of a test run, times each, and prints
# the times at the end.
#   step NAME COMMAND [ARG...]         runs it now
#   step_beside NAME COMMAND [ARG...]  runs it beside the steps that follow, its
#                                      output kept apart and printed when it
#                                      ends (seen at the end of a step)
# A failed step ends the run at the end of the step that sees it.
#   steps_finish                       waits for the steps beside, prints the
#                                      times; exits 1 if any step failed
# A step runs in a subshell with errexit on. Its CPU time is that of the
# processes it waited for (user + system): a daemon it leaves running, such as
# wineserver, is not counted.

steps_dir=$(mktemp -d /tmp/pirolan-steps.XXXXXX)
steps_names=()   # by step number
steps_beside=()  # the number of each step running beside, by its pid
steps_failed=0
steps_started=$EPOCHREALTIME

_steps_elapsed() { awk -v a="$1" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.1f", b - a }'; }

# Runs the step, then writes "status wall cpu" to its record. Called in a
# subshell, so `times` counts this step's processes alone.
_steps_run() {
  local number=$1
  shift
  local started=$EPOCHREALTIME status
  set +e
  (
    set -e
    "$@"
  )
  status=$?
  times >"$steps_dir/$number.times"  # here, not in a subshell, whose count starts at 0
  # Its second line, the waited-for processes: "1m2.500s 0m3.250s", user and system.
  printf '%s %s %s\n' "$status" "$(_steps_elapsed "$started")" \
    "$(awk 'NR == 2 { gsub(/s/, ""); split($0, f, /[m ]/);
      printf "%.1f", f[1] * 60 + f[2] + f[3] * 60 + f[4] }' "$steps_dir/$number.times")" \
    >"$steps_dir/$number.record"
}

step() {
  local name=$1 number=${#steps_names[@]} status
  shift
  steps_names+=("$name")
  printf '\n== %s\n' "$name"
  (_steps_run "$number" "$@")
  read -r status _ <"$steps_dir/$number.record"
  if [ "$status" -ne 0 ]; then
    printf '\n== FAILED: %s (exit code %s)\n' "$name" "$status"
    steps_failed=1
  fi
  _steps_report_ended
  # The first failure ends the run, once the steps beside are done.
  [ "$steps_failed" -eq 0 ] || steps_finish
}

step_beside() {
  local name=$1 number=${#steps_names[@]}
  shift
  steps_names+=("$name")
  printf '\n== %s: runs beside the next steps\n' "$name"
  (_steps_run "$number" "$@") >"$steps_dir/$number.log" 2>&1 </dev/null &
  steps_beside[$!]=$number
}

# Prints the output of each step beside that has ended, once.
_steps_report_ended() {
  local pid number status
  for pid in "${!steps_beside[@]}"; do
    number=${steps_beside[pid]}
    # Its record is written last; without one, it still runs or was killed.
    if [ ! -s "$steps_dir/$number.record" ] && kill -0 "$pid" 2>/dev/null; then continue; fi
    wait "$pid" 2>/dev/null || true
    unset "steps_beside[pid]"
    status=1
    [ -s "$steps_dir/$number.record" ] && read -r status _ <"$steps_dir/$number.record"
    printf '\n== %s (ran beside; its output)\n' "${steps_names[number]}"
    cat "$steps_dir/$number.log"
    if [ "$status" -ne 0 ]; then
      printf '== FAILED: %s (exit code %s)\n' "${steps_names[number]}" "$status"
      steps_failed=1
    fi
  done
}

steps_finish() {
  while [ ${#steps_beside[@]} -gt 0 ]; do
    wait -n 2>/dev/null || sleep 1  # at once when none is left to wait for
    _steps_report_ended
  done
  local number status wall cpu
  printf '\n== step times (wall; CPU: user + system of its processes)\n'
  for number in "${!steps_names[@]}"; do
    if [ -s "$steps_dir/$number.record" ]; then
      read -r status wall cpu <"$steps_dir/$number.record"
      printf '%7.0f s %7.0f s  %s%s\n' "$wall" "$cpu" "${steps_names[number]}" \
        "$([ "$status" -eq 0 ] || echo "  FAILED")"
    else
      printf '%9s %9s  %s  (did not finish)\n' - - "${steps_names[number]}"
    fi
  done
  printf '%7.0f s            the whole run\n' "$(_steps_elapsed "$steps_started")"
  if [ "$steps_failed" -ne 0 ]; then
    echo "== the run FAILED"
    exit 1
  fi
  echo "== all tests passed"
}

# A process and every process below it.
_steps_kill_tree() {
  local child
  for child in $(ps -o pid= --ppid "$1"); do _steps_kill_tree "$child"; done
  kill -TERM "$1" 2>/dev/null
}

# Interrupted: the steps beside end too, with what they started.
_steps_interrupted() {
  local pid
  for pid in "${!steps_beside[@]}"; do _steps_kill_tree "$pid"; done
  exit 130
}

trap _steps_interrupted INT TERM
trap 'rm -rf "$steps_dir"' EXIT
