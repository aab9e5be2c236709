# Sourced by the web test scripts: start_server LOG COMMAND... runs a server that prints
# "serving ... at URL" in the background, stopped when the script exits, and sets $url. It may
# be called more than once; every server started is stopped.
server_pids=()
server_logs=()
stop_servers() {
  for pid in "${server_pids[@]}"; do kill "${pid}" 2>/dev/null || true; done
  for pid in "${server_pids[@]}"; do wait "${pid}" 2>/dev/null || true; done
  rm -f "${server_logs[@]}"
}
start_server() {
  local log=$1
  shift
  "$@" >"${log}" 2>&1 &
  server_pids+=($!)
  server_logs+=("${log}")
  trap stop_servers EXIT
  url=""
  for _ in $(seq 100); do
    url=$(sed -n 's/^serving .*at \(http[^ ]*\).*/\1/p' "${log}")
    [ -n "${url}" ] && return 0
    sleep 0.1
  done
  echo "the test's server did not start:" >&2
  cat "${log}" >&2
  return 1
}
