#!/usr/bin/env bash
# The PostgreSQL server of one test run: `start STATE` makes a cluster in a
# temporary folder, starts it and writes how to reach it to the file STATE;
# `stop STATE` stops it at once and removes the folder and STATE.
#
# The cluster belongs to an unprivileged user (the package's `postgres` user
# when run as root), listens on loopback and on a socket in its own folder,
# and lets its local users in without a password. A machine without the
# server's programs gets no STATE file, and the tests that need a server skip.
set -euo pipefail

action=${1:?start or stop}
state=${2:?the state file}

as_owner() {
  if [ "$(id -u)" -eq 0 ]; then
    runuser -u postgres -- "$@"
  else
    "$@"
  fi
}

# The newest installed server version's programs.
server_bin() {
  local newest
  newest=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
  if [ -n "$newest" ] && [ -x "$newest/initdb" ]; then
    echo "$newest"
  elif command -v initdb >/dev/null; then
    dirname "$(command -v initdb)"
  fi
}

port_in_use() {
  (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null
}

start() {
  rm -f "$state"
  local bin
  bin=$(server_bin)
  if [ -z "$bin" ]; then
    echo "No PostgreSQL server programs (scripts/install-deps.sh installs them): the tests that need a server skip."
    return 0
  fi
  if [ "$(id -u)" -eq 0 ] && ! id postgres >/dev/null 2>&1; then
    echo "Run as root without the user 'postgres' to own the test cluster." >&2
    return 1
  fi

  local folder
  folder=$(mktemp -d /tmp/kvf-pg-XXXXXX)
  chmod 700 "$folder"
  [ "$(id -u)" -eq 0 ] && chown postgres: "$folder"
  # The server's programs change into the current folder, which their user may not reach.
  cd "$folder"

  as_owner "$bin/initdb" -D "$folder/data" -U postgres -A trust -E UTF8 --locale=C --no-sync >"$folder/initdb.log" 2>&1 || {
    cat "$folder/initdb.log" >&2
    rm -rf "$folder"
    return 1
  }
  cat >>"$folder/data/postgresql.conf" <<EOF
listen_addresses = '127.0.0.1'
unix_socket_directories = '$folder'
max_connections = 100
fsync = off
synchronous_commit = off
full_page_writes = off
EOF

  # A port found free may be taken before the server binds it: try another.
  local port attempt
  for attempt in $(seq 1 20); do
    port=$((20000 + RANDOM % 40000))
    port_in_use "$port" && continue
    if as_owner "$bin/pg_ctl" -D "$folder/data" -l "$folder/server.log" -o "-p $port" -w -t 60 start >/dev/null; then
      as_owner "$bin/createdb" -h "$folder" -p "$port" -U postgres kvf_test
      cat >"$state" <<EOF
folder=$folder
port=$port
user=postgres
database=kvf_test
bin=$bin
EOF
      echo "$("$bin/postgres" --version) on port $port, socket in $folder"
      return 0
    fi
  done
  cat "$folder/server.log" >&2
  rm -rf "$folder"
  return 1
}

stop() {
  [ -f "$state" ] || return 0
  local folder bin
  folder=$(sed -n 's/^folder=//p' "$state")
  bin=$(sed -n 's/^bin=//p' "$state")
  cd "$folder"
  as_owner "$bin/pg_ctl" -D "$folder/data" -m immediate -w stop >/dev/null || true
  cd /
  rm -rf "$folder"
  rm -f "$state"
}

case "$action" in
  start) start ;;
  stop) stop ;;
  *) echo "usage: $0 start|stop STATE" >&2; exit 2 ;;
esac
